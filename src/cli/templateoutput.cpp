#include "templateoutput.h"

#include "guiapplication.h"

#include "drillingtemplate/drillingtemplate.h"
#include "drillingtemplate/templatetexts.h"
#include "engine/error.h"


namespace cercles::cli {

std::optional<std::string> writeTemplateFile(const TemplateFile& file,
                                             const FabricationModel& model, LengthUnit unit)
{
    if (file.path.empty())
        return std::nullopt;
    try {
        requireExportable(model);
        const auto application = startGuiApplication();
        drilling::writeDrillingTemplate(file.path, model, unit, file.paper,
                                        drilling::arrangementName(model));
    } catch (const Error& error) {
        return std::string(error.what());
    }
    return std::nullopt;
}

} // namespace cercles::cli
