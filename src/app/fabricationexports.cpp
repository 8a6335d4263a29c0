/*
 * Writes a model's holes, picture or table to a file along one path: check what can be refused,
 * ask for a file name, hand the bytes to the format's SaveDialog, then remember the folder. The
 * DXF, SVG and CSV exports share exportWith and differ only in the dialog and the writer function
 * they pass. A cancelled dialog returns nothing and leaves the remembered folder alone. Errors are
 * not caught here, so they reach the caller.
 */
#include "fabricationexports.h"

#include "dialogs.h"
#include "drillprogramsettings.h"
#include "exportchoices.h"

#include "drawing/pngbytes.h"
#include "drillprogram/drillprogram.h"
#include "drillingtemplate/drillingtemplate.h"
#include "drillingtemplate/templateplan.h"
#include "drillingtemplate/templatetexts.h"
#include "engine/numbertext.h"
#include "fabrication/chunkedtext.h"
#include "fabrication/dxfwriter.h"
#include "fabrication/holecsv.h"
#include "fabrication/svgwriter.h"
#include "qtsupport/qtext.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

namespace cercles {

// Three zero lengths mean that there is no run. Otherwise lengths of 200, 12 and 1.5 give
// "plaque_200_12_1,5", without an extension; choosePath adds the dialog's own.
QString exportBaseName(const FabricationModel& model)
{
    if (model.plateDiameter == 0 && model.holeDiameter == 0 && model.gap == 0)
        return QStringLiteral("plaque");
    QString name = QStringLiteral("plaque");
    for (const double length : {model.plateDiameter, model.holeDiameter, model.gap})
        name += QLatin1Char('_') + toQString(generalText(length, ","));
    return name;
}

QString savedNote(const QString& path)
{
    return QStringLiteral("Enregistré : %1").arg(QFileInfo(path).fileName());
}

std::optional<QString> FabricationExports::exportDxf(QWidget* parent,
                                                     const FabricationModel& model)
{
    return exportWith(dxf_, &dxfBytes, parent, model);
}

std::optional<QString> FabricationExports::exportSvg(QWidget* parent,
                                                     const FabricationModel& model)
{
    return exportWith(svg_, &svgBytes, parent, model);
}

std::optional<QString> FabricationExports::exportCsv(QWidget* parent,
                                                     const FabricationModel& model)
{
    return exportWith(csv_, &holeCsvBytes, parent, model);
}

std::optional<QString> FabricationExports::exportDrillingTemplate(QWidget* parent,
                                                                  const FabricationModel& model)
{
    const std::string_view arrangement = drilling::arrangementName(model);
    // Unit and paper are read once, so that the plan checked below and the PDF written after the
    // dialog use the same values.
    const LengthUnit unit = choices_.unit();
    const drilling::Paper paper = choices_.paper();
    // Planned before a path is asked for, so that a plate too large for the sheet bound is
    // refused first.
    drilling::planTemplate(model, unit, paper, arrangement);
    if (!choosePath(pdf_, parent, model))
        return std::nullopt;
    pdf_.save(drilling::drillingTemplatePdf(model, unit, paper, arrangement));
    return saved(pdf_);
}

std::optional<QString> FabricationExports::exportDrillProgram(QWidget* parent,
                                                              const FabricationModel& model)
{
    // Checked before the parameters are asked for, so that nobody fills them in for a model that
    // cannot be exported.
    requireExportable(model);
    const LengthUnit unit = choices_.unit();
    const auto parameters = dialogs_.askDrillParameters(parent, loadDrillParameters(unit), unit);
    if (!parameters)
        return std::nullopt;
    // Kept before the path is asked for: cancelling the file dialog does not lose the parameters
    // just accepted.
    saveDrillParameters(*parameters, unit);
    if (!choosePath(nc_, parent, model))
        return std::nullopt;
    // The whole program is gathered in memory first, so an error while writing it is raised before
    // save() runs.
    nc_.save(collectBytes([&](const ByteWriter& writer) {
        drill::writeDrillProgram(model, drill::fixingHoles(model), *parameters, unit, writer);
    }));
    return saved(nc_);
}

std::optional<QString> FabricationExports::savePicture(QWidget* parent, const QImage& picture,
                                                       const FabricationModel& model)
{
    // No requireExportable here: the model only serves to name the file. The same holds for
    // saveTable.
    if (!choosePath(png_, parent, model))
        return std::nullopt;
    png_.save(pngBytes(picture));
    return saved(png_);
}

std::optional<QString> FabricationExports::saveTable(QWidget* parent, const std::string& bytes,
                                                     const FabricationModel& model)
{
    if (!choosePath(table_, parent, model))
        return std::nullopt;
    table_.save(bytes);
    return saved(table_);
}

std::optional<QString> FabricationExports::exportWith(SaveDialog& dialog, Writer write,
                                                      QWidget* parent,
                                                      const FabricationModel& model)
{
    // Said before a path is asked for: there is nothing to choose a file for.
    requireExportable(model);
    if (!choosePath(dialog, parent, model))
        return std::nullopt;
    dialog.save(write(model, choices_.unit()));
    return saved(dialog);
}

bool FabricationExports::choosePath(SaveDialog& dialog, QWidget* parent,
                                    const FabricationModel& model)
{
    const QString folder = choices_.folder().isEmpty() ? QDir::homePath() : choices_.folder();
    return dialog.execute(dialogs_, parent,
                          QDir(folder).filePath(exportBaseName(model) + QLatin1Char('.') +
                                                dialog.defaultExtension()));
}

// Called only after save() has returned, so a save that throws leaves the remembered folder as it
// was. The folder comes from the file finally chosen, not from the one proposed.
QString FabricationExports::saved(const SaveDialog& dialog)
{
    choices_.setFolder(QFileInfo(dialog.fileName()).absolutePath());
    return dialog.fileName();
}

} // namespace cercles
