#pragma once

#include "report/textmeasure.h"

// Round figures so that the page positions can be checked by hand.
class FixedMeasure final : public cercles::report::TextMeasure {
public:
    explicit FixedMeasure(double lineHeightMm, double characterWidthMm = 1.5)
        : lineHeight_(lineHeightMm), characterWidth_(characterWidthMm)
    {
    }
    double lineHeightMm() const override { return lineHeight_; }
    double widthMm(std::string_view utf8) const override
    {
        return characterWidth_ * static_cast<double>(utf8.size());
    }

private:
    double lineHeight_;
    double characterWidth_;
};
