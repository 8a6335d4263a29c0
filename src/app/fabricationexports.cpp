#include "fabricationexports.h"

#include "dialogs.h"
#include "drillprogramsettings.h"

#include "drawing/pngbytes.h"
#include "drillprogram/drillprogram.h"
#include "drillingtemplate/drillingtemplate.h"
#include "drillingtemplate/templateplan.h"
#include "drillingtemplate/templatetexts.h"
#include "fabrication/dxfwriter.h"
#include "fabrication/holecsv.h"
#include "fabrication/svgwriter.h"

#include <QImage>

namespace cercles {

void FabricationExports::exportDxf(QWidget* parent, const FabricationModel& model,
                                   LengthUnit unit)
{
    exportWith(dxf_, &dxfBytes, parent, model, unit);
}

void FabricationExports::exportSvg(QWidget* parent, const FabricationModel& model,
                                   LengthUnit unit)
{
    exportWith(svg_, &svgBytes, parent, model, unit);
}

void FabricationExports::exportCsv(QWidget* parent, const FabricationModel& model,
                                   LengthUnit unit)
{
    exportWith(csv_, &holeCsvBytes, parent, model, unit);
}

void FabricationExports::exportDrillingTemplate(QWidget* parent, const FabricationModel& model,
                                                LengthUnit unit, drilling::Paper paper)
{
    const std::string_view arrangement = drilling::arrangementName(model);
    // Planned before a path is asked for, so that a plate too large for the sheet bound is
    // refused first.
    drilling::planTemplate(model, unit, paper, arrangement);
    if (pdf_.execute(dialogs_, parent))
        pdf_.save(drilling::drillingTemplatePdf(model, unit, paper, arrangement));
}

void FabricationExports::savePicture(QWidget* parent, const QImage& picture)
{
    if (png_.execute(dialogs_, parent))
        png_.save(pngBytes(picture));
}

void FabricationExports::exportDrillProgram(QWidget* parent, const FabricationModel& model,
                                            LengthUnit unit)
{
    requireExportable(model);
    const auto parameters = dialogs_.askDrillParameters(parent, loadDrillParameters(unit), unit);
    if (!parameters)
        return;
    saveDrillParameters(*parameters, unit);
    if (nc_.execute(dialogs_, parent))
        nc_.save(collectBytes([&](const ByteWriter& writer) {
            drill::writeDrillProgram(model, {}, *parameters, unit, writer);
        }));
}

void FabricationExports::exportWith(SaveDialog& dialog, Writer write, QWidget* parent,
                                    const FabricationModel& model, LengthUnit unit)
{
    // Said before a path is asked for: there is nothing to choose a file for.
    requireExportable(model);
    if (dialog.execute(dialogs_, parent))
        dialog.save(write(model, unit));
}

} // namespace cercles
