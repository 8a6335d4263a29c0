#pragma once

#include <optional>
#include <string_view>

namespace cercles::drilling {

// The sheets a drilling template is printed on.
enum class Paper { A4, A3, Letter };

// A sheet's size in millimetres, in portrait.
struct PaperSize {
    double widthMm = 0;
    double heightMm = 0;
};

PaperSize paperSize(Paper paper);

// "A4", "A3", "Letter": the names the command line takes and the sheets are called by.
std::string_view paperName(Paper paper);
std::optional<Paper> paperFromName(std::string_view name);
// The name French texts give it: "A4", "A3", "Lettre US (Letter)".
std::string_view paperTitle(Paper paper);

} // namespace cercles::drilling
