#include "templateoutput.h"

#include "drillingtemplate/drillingtemplate.h"
#include "drillingtemplate/templatetexts.h"
#include "engine/error.h"

#include <QGuiApplication>

#include <memory>

namespace cercles::cli {

std::optional<std::string> writeTemplateFile(const TemplateFile& file,
                                             const FabricationModel& model, LengthUnit unit)
{
    if (file.path.empty())
        return std::nullopt;
    try {
        requireExportable(model);
        std::unique_ptr<QGuiApplication> application;
        if (!QGuiApplication::instance()) {
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            static int argc = 1;
            static char name[] = "cercles-cli";
            static char* argv[] = {name, nullptr};
            application = std::make_unique<QGuiApplication>(argc, argv);
        }
        drilling::writeDrillingTemplate(file.path, model, unit, file.paper,
                                        drilling::arrangementName(model));
    } catch (const Error& error) {
        return std::string(error.what());
    }
    return std::nullopt;
}

} // namespace cercles::cli
