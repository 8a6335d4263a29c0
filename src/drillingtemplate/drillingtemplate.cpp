/*
 * Turns a fabrication model into a PDF held in memory, then into a file. The model is first
 * planned as sheets, and the plan fixes both the page layout and the number of pages painted.
 * Painting works on any paged device, so the PDF path only has to set up its writer before handing
 * it over.
 */
#include "drillingtemplate.h"

#include "sheetpainter.h"
#include "templateplan.h"

#include "engine/error.h"
#include "qtsupport/fontcheck.h"
#include "engine/messages.h"
#include "fileio/atomicfile.h"
#include "drillingtemplate/templatemessages.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

namespace cercles::drilling {

namespace {

// Fine enough that the PDF's coordinates keep well under a hundredth of a millimetre.
constexpr int kPdfDotsPerInch = 1200;

QPageSize::PageSizeId pageSizeId(Paper paper)
{
    switch (paper) {
    case Paper::A3:
        return QPageSize::A3;
    case Paper::Letter:
        return QPageSize::Letter;
    case Paper::A4:
        break;
    }
    // Reached for A4, and also for a value outside the enumeration.
    return QPageSize::A4;
}

} // namespace

QPageLayout templatePageLayout(const TemplatePlan& plan)
{
    return QPageLayout(QPageSize(pageSizeId(plan.sheets.paper)),
                       plan.sheets.orientation == Orientation::Landscape
                           ? QPageLayout::Landscape
                           : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

void paintTemplate(QPagedPaintDevice& device, const TemplatePlan& plan)
{
    QPainter painter;
    if (!painter.begin(&device))
        throw Error(std::string(messages::kTemplateCannotStart));
    // Taken from the device, so the scale stays 1:1 at any resolution: 1200 dots per inch gives
    // about 47.24 dots per millimetre.
    const double dotsPerMm = device.logicalDpiX() / 25.4;
    for (std::size_t sheet = 0; sheet < plan.sheets.sheetCount(); ++sheet) {
        // Beginning the painter already opens the first page, so a new one is asked for only from
        // the second sheet on.
        if (sheet > 0 && !device.newPage())
            throw Error(std::string(messages::kTemplateCannotTurnSheet));
        paintSheet(painter, plan, sheet, dotsPerMm);
    }
    if (!painter.end())
        throw Error(std::string(messages::kTemplateNotFinished));
}

std::string drillingTemplatePdf(const FabricationModel& model, LengthUnit unit, Paper paper,
                                std::string_view arrangement)
{
    const TemplatePlan plan = planTemplate(model, unit, paper, arrangement);
    requireLoadedFont(templateFont(false), "du gabarit de perçage");
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The block destroys the writer before the buffer's bytes are read.
        QPdfWriter writer(&buffer);
        writer.setResolution(kPdfDotsPerInch);
        // The layout must be set before painting begins, since the first page takes its size from
        // it.
        writer.setPageLayout(templatePageLayout(plan));
        writer.setTitle(QStringLiteral("Gabarit de perçage"));
        writer.setCreator(QStringLiteral("Cercles"));
        paintTemplate(writer, plan);
    }
    return buffer.data().toStdString();
}

void writeDrillingTemplate(const std::string& path, const FabricationModel& model,
                           LengthUnit unit, Paper paper, std::string_view arrangement)
{
    // The whole PDF is built before the file is touched, so an error while planning or painting
    // leaves the destination as it was.
    writeFileReplacing(path, drillingTemplatePdf(model, unit, paper, arrangement));
}

} // namespace cercles::drilling
