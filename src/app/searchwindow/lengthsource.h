#pragma once

#include "engine/canvas.h"

#include <QString>

namespace cercles {

// The three lengths as they stand in a window's fields, typed text and all.
struct TypedLengths {
    QString outer;
    QString hole;
    QString gap;
};

// What the window "Le plus de trous" takes from the window it is opened from: the lengths to
// start with, the decimal separator they are typed with and the colour holes are drawn in.
class LengthSource {
public:
    virtual ~LengthSource() = default;

    virtual TypedLengths typedLengths() const = 0;
    virtual QString typedDecimalSeparator() const = 0;
    virtual Colour drawnHoleColour() const = 0;
};

} // namespace cercles
