/*
 * Makes the drilling template as a single attempt under the file's path: the model is checked
 * first, then the GUI application is obtained, and only then is the PDF laid out and written.
 */
#include "templateoutput.h"

#include "guiapplication.h"

#include "drillingtemplate/drillingtemplate.h"
#include "drillingtemplate/templatetexts.h"

namespace cercles::cli {

void writeTemplateFile(const TemplateFile& file, const FabricationModel& model, LengthUnit unit,
                       RunFailures& failures)
{
    if (file.path.empty())
        return;
    failures.attempt(file.path, [&] {
        requireExportable(model);
        needGuiApplication();
        drilling::writeDrillingTemplate(file.path, model, unit, file.paper,
                                        drilling::arrangementName(model));
    });
}

} // namespace cercles::cli
