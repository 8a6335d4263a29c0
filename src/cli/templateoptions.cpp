#include "templateoptions.h"

namespace cercles::cli {

bool isTemplateOption(std::string_view name)
{
    return name == "--gabarit" || name == "--papier";
}

bool setTemplateOption(TemplateFile& file, std::string_view name, const std::string& value,
                       std::string& problem)
{
    if (name == "--papier") {
        const auto paper = drilling::paperFromName(value);
        if (!paper) {
            problem = "papier inconnu : " + value + " (A4, A3 ou Letter)";
            return false;
        }
        file.paper = *paper;
        return true;
    }
    if (value.empty()) {
        problem = "l'option --gabarit attend un nom de fichier";
        return false;
    }
    file.path = value;
    return true;
}

} // namespace cercles::cli
