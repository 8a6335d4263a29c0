#pragma once

#include "layouttargets.h"

#include <string_view>

namespace cercles {

// A table nobody asked for: every line is ignored.
class DiscardingTable final : public TextTable {
public:
    void clear() override {}
    void appendLine(std::string_view) override {}
};

} // namespace cercles
