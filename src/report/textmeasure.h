#pragma once

#include <string_view>

namespace cercles::report {

// The report font's measures, in millimetres on paper, at the resolution of the output being
// laid out.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual double lineHeightMm() const = 0;
    virtual double widthMm(std::string_view utf8) const = 0;
};

} // namespace cercles::report
