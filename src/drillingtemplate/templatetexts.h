#pragma once

#include "fabrication/fabrication.h"
#include "engine/layout.h"

#include <string>
#include <string_view>

// The words printed on every sheet of a drilling template.
namespace cercles::drilling {

// The arrangement's name as the window offers it: "Concentrique", "Nid d'abeilles".
std::string_view arrangementName(Arrangement arrangement);
// The model's: its arrangement's, or "Le plus de trous" for a searched layout.
std::string_view arrangementName(const FabricationModel& model);

// Millimetres on paper per unit of length: 1, or 25.4 for inches.
double millimetresPer(LengthUnit unit);

// A length for a person to read: the shortest text that gives the number back, with a
// decimal comma ("12", "7,5").
std::string readableLength(double value);

// "Gabarit de perçage 1:1 — plaque Ø 250 mm, trous Ø 12 mm, écart 1 mm — Concentrique —
// 361 trous — imprimer à 100 %, sans ajustement à la page".
std::string titleLine(const FabricationModel& model, LengthUnit unit,
                      std::string_view arrangement);

// The bar that checks the printer kept the scale: 100 mm, or 4 in under inches.
struct ScaleBar {
    double lengthMm = 0;
    int divisions = 0; // ticks along the bar: every 10 mm or every inch
    std::string label; // "100 mm"
    std::string check; // what to do with it
};

ScaleBar scaleBar(LengthUnit unit);

} // namespace cercles::drilling
