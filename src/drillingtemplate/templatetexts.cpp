/*
 * Builds the French wording of a drilling template from a fabrication model and a length unit: the
 * title line, and a scale bar with its printed instruction. titleLine() sends its lengths through
 * readableLength() and takes the arrangement's wording from its caller, not from the model. No
 * state is kept between calls, so the functions can be called in any order.
 */
#include "templatetexts.h"

#include "engine/numbertext.h"

#include <array>
#include <charconv>

namespace cercles::drilling {

std::string_view arrangementName(Arrangement arrangement)
{
    return arrangement == Arrangement::Honeycomb ? "Nid d'abeilles" : "Concentrique";
}

std::string_view arrangementName(const FabricationModel& model)
{
    return model.searched ? "Le plus de trous" : arrangementName(model.arrangement);
}

double millimetresPer(LengthUnit unit)
{
    return unit == LengthUnit::Inch ? 25.4 : 1.0;
}

std::string readableLength(double value)
{
    std::array<char, 64> buffer{};
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // 24 characters at most, so the buffer cannot run out.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    std::string text(buffer.data(), result.ptr);
    for (char& c : text)
        if (c == '.')
            c = ',';
    return text;
}

std::string titleLine(const FabricationModel& model, LengthUnit unit,
                      std::string_view arrangement)
{
    const std::string symbol(unitSymbol(unit));
    const std::size_t count = model.holes.size();
    std::string features;
    if (model.margin)
        features += ", marge " + readableLength(*model.margin) + " " + symbol;
    if (model.openingDiameter)
        features += ", ouverture \u00D8 " + readableLength(*model.openingDiameter) + " " + symbol;
    // The first fixing's diameter is printed for the whole set; front() needs the empty test
    // before it.
    if (!model.fixings.empty())
        features += ", " + std::to_string(model.fixings.size()) +
                    (model.fixings.size() > 1 ? " fixations" : " fixation") + " \u00D8 " +
                    readableLength(model.fixings.front().diameter) + " " + symbol;
    return "Gabarit de perçage 1:1 \u2014 plaque \u00D8 " + readableLength(model.plateDiameter) +
           " " + symbol + ", trous \u00D8 " + readableLength(model.holeDiameter) + " " +
           symbol + ", écart " + readableLength(model.gap) + " " + symbol + features + " \u2014 " +
           std::string(arrangement) + " \u2014 " +
           groupedCountCaption(static_cast<std::int64_t>(count)) +
           " \u2014 imprimer à 100 %, sans ajustement à la page";
}

ScaleBar scaleBar(LengthUnit unit)
{
    ScaleBar bar;
    if (unit == LengthUnit::Inch) {
        // 101.6 mm in all, so each of the 4 divisions is 25.4 mm.
        bar.lengthMm = 4 * 25.4;
        bar.divisions = 4;
        bar.label = "4 in";
    } else {
        bar.lengthMm = 100;
        bar.divisions = 10;
        bar.label = "100 mm";
    }
    // Built after the branches because it quotes the label they set.
    bar.check = "Avant de percer, vérifier à la règle que cette barre mesure " + bar.label +
                " d'un bout à l'autre ; sinon, réimprimer à 100 %.";
    return bar;
}

} // namespace cercles::drilling
