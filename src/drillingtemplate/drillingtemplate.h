#pragma once

#include "drillingtemplate/paper.h"

#include "fabrication/fabrication.h"

#include <string>
#include <string_view>

class QPagedPaintDevice;
class QPageLayout;

// The drilling template: the plate and its holes at 1:1 as a vector PDF, tiled over sheets of
// paper, to tape on the plate and centre-punch every hole.
namespace cercles::drilling {

struct TemplatePlan;

// The PDF of the template of `model`, whose lengths are in `unit`, on sheets of `paper`;
// `arrangement` names the layout in the title ("Concentrique", say). Needs a running
// QGuiApplication for the fonts. Raises Error when the model cannot be exported or the
// template would take more than kMaxSheets sheets.
std::string drillingTemplatePdf(const FabricationModel& model, LengthUnit unit, Paper paper,
                                std::string_view arrangement);

// The same PDF written as the file at `path`, replacing it only once complete.
void writeDrillingTemplate(const std::string& path, const FabricationModel& model,
                           LengthUnit unit, Paper paper, std::string_view arrangement);

// The page layout the plan's sheets are printed on: the paper, oriented, without margins.
QPageLayout templatePageLayout(const TemplatePlan& plan);

// Paints every sheet of the plan, one a page, on a device already set to
// templatePageLayout(plan) whose origin is the paper's corner: a QPdfWriter, or a QPrinter
// with setFullPage(true).
void paintTemplate(QPagedPaintDevice& device, const TemplatePlan& plan);

} // namespace cercles::drilling
