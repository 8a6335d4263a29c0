#pragma once

#include <QFont>

#include <cstddef>

class QPainter;

namespace cercles::drilling {

struct TemplatePlan;

// The template's lettering: Arial or its metric twin, regular or bold.
QFont templateFont(bool bold);

// Draws one sheet of the template: the part of the plate it shows (outline, axes, every hole
// with its centre cross and, when it fits, its number), the registration marks, and the
// strip with the title, the sheet's name, the scale bar and, on the first of several sheets,
// the assembly map. The device's origin is the paper's top-left corner, with `dotsPerMm`
// device pixels to the millimetre and no world transform. The PDF, a printer and the tests'
// images all go through it, so what prints is what they show.
void paintSheet(QPainter& painter, const TemplatePlan& plan, std::size_t sheet,
                double dotsPerMm);

} // namespace cercles::drilling
