#pragma once

#include "deferredfile.h"

#include "engine/layouttargets.h"

#include <string>
#include <string_view>
#include <vector>

namespace cercles::cli {

// A table saved as the window's "Enregistrer" saves it (Windows-1252, CR LF after every
// line), each line encoded and written as the run makes it (or held until commit(), see
// DeferredFile).
class TableFileSink final : public TextTable {
public:
    TableFileSink(const std::string& path, bool held);

    void clear() override;
    void appendLine(std::string_view line) override;
    const std::string& path() const { return file_.path(); }
    void commit() { file_.commit(); }

private:
    DeferredFile file_;
    std::string encoded_;
};

// Every line to each of the tables, in order.
class TableTee final : public TextTable {
public:
    explicit TableTee(std::vector<TextTable*> tables) : tables_(std::move(tables)) {}

    void clear() override
    {
        for (TextTable* table : tables_)
            table->clear();
    }
    void appendLine(std::string_view line) override
    {
        for (TextTable* table : tables_)
            table->appendLine(line);
    }

private:
    std::vector<TextTable*> tables_;
};

} // namespace cercles::cli
