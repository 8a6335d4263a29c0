/*
 * Looks up the paper by name and stores it only when known, so a refused value leaves the setting
 * unchanged.
 */
#include "templateoptions.h"

namespace cercles::cli {

std::optional<std::string> setTemplatePaper(TemplateFile& file, const std::string& value)
{
    const auto paper = drilling::paperFromName(value);
    if (!paper)
        return "papier inconnu : " + value + " (A4, A3 ou Letter)";
    file.paper = *paper;
    return std::nullopt;
}

} // namespace cercles::cli
