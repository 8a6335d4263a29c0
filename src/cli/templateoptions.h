#pragma once

#include "drillingtemplate/paper.h"

#include <string>
#include <string_view>

namespace cercles::cli {

// The drilling template the command line asks for; an empty path asks for none. Its lengths
// are in the fabrication exports' unit (--unite).
struct TemplateFile {
    std::string path;                           // --gabarit
    drilling::Paper paper = drilling::Paper::A4; // --papier
};

// Whether `name` is one of the options above, both of which take a value.
bool isTemplateOption(std::string_view name);

// Applies one of them; false, with the reason in `problem`, when the value does not fit.
bool setTemplateOption(TemplateFile& file, std::string_view name, const std::string& value,
                       std::string& problem);

} // namespace cercles::cli
