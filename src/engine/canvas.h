#pragma once

#include <cstdint>

namespace cercles {

// A colour as the 32-bit value 0x00BBGGRR, red in the lowest byte.
using Colour = std::uint32_t;

constexpr Colour rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return static_cast<Colour>(red) | static_cast<Colour>(green) << 8 |
           static_cast<Colour>(blue) << 16;
}
constexpr std::uint8_t redOf(Colour c) { return static_cast<std::uint8_t>(c); }
constexpr std::uint8_t greenOf(Colour c) { return static_cast<std::uint8_t>(c >> 8); }
constexpr std::uint8_t blueOf(Colour c) { return static_cast<std::uint8_t>(c >> 16); }

inline constexpr Colour kWhite = rgb(255, 255, 255);
inline constexpr Colour kBlack = rgb(0, 0, 0);
inline constexpr Colour kRed = rgb(255, 0, 0);

// The plate canvas: 500 × 500 pixels, origin top-left, y downward, the plate centre at
// (250, 250), two pixels per unit of length. The pen is always black, one pixel, solid.
class Canvas {
public:
    virtual ~Canvas() = default;

    // Clears the whole surface to white; everything drawn before is gone.
    virtual void repaint() = 0;
    // Fill colour of the following ellipses.
    virtual void setBrushColour(Colour colour) = 0;
    // The ellipse inscribed in the box, outlined with the pen and filled with the brush; the
    // box's right column and bottom row are not part of it.
    virtual void ellipse(std::int32_t left, std::int32_t top, std::int32_t right,
                         std::int32_t bottom) = 0;
    virtual void moveTo(std::int32_t x, std::int32_t y) = 0;
    // A line from the current position up to, but not including, (x, y).
    virtual void lineTo(std::int32_t x, std::int32_t y) = 0;
};

} // namespace cercles
