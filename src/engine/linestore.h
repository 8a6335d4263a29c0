#pragma once

#include "layouttargets.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cercles {

// The lines of a table, packed: text in fixed 64 KiB blocks (no reallocation, no copy as the
// table grows) and a 2-byte start offset per line, so that a table of a million short lines
// costs little more than its characters.
class LineStore final : public TextTable {
public:
    LineStore() = default;
    LineStore(const LineStore&) = delete;
    LineStore& operator=(const LineStore&) = delete;
    LineStore(LineStore&&) noexcept = default;
    LineStore& operator=(LineStore&&) noexcept = default;

    void clear() override;
    void appendLine(std::string_view line) override;

    std::size_t size() const { return starts_.size(); }
    bool empty() const { return starts_.empty(); }
    std::string_view line(std::size_t index) const;

    // Every line followed by `ending`, as one text.
    std::string joined(std::string_view ending = "\n") const;
    std::vector<std::string> lines() const;

    // Bytes held for the lines, for measuring.
    std::size_t memoryBytes() const;

private:
    static constexpr std::size_t kBlockBytes = std::size_t{1} << 16;

    struct Block {
        std::unique_ptr<char[]> data;
        std::size_t capacity = 0;
        std::size_t used = 0;
        std::size_t firstLine = 0;
    };

    std::size_t blockOf(std::size_t index) const;

    std::vector<Block> blocks_;
    std::vector<std::uint16_t> starts_;
};

} // namespace cercles
