#pragma once

#include "drillingtemplate/paper.h"

#include <optional>
#include <string>

namespace cercles::cli {

// The drilling template the command line asks for; an empty path asks for none. Its lengths
// are in the fabrication exports' unit (--unite).
struct TemplateFile {
    std::string path;                           // --gabarit
    drilling::Paper paper = drilling::Paper::A4; // --papier
};

// Applies --papier; why the value does not fit, if it does not.
std::optional<std::string> setTemplatePaper(TemplateFile& file, const std::string& value);

} // namespace cercles::cli
