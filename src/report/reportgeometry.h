#pragma once

#include <array>

// The report's page and bands, in millimetres from the paper's top-left corner or from the
// top-left corner of a band.
namespace cercles::report {

inline constexpr double kPaperWidthMm = 210.0; // A4 portrait
inline constexpr double kPaperHeightMm = 297.0;
inline constexpr double kMarginMm = 10.0;      // on all four sides
inline constexpr double kBandWidthMm = kPaperWidthMm - 2 * kMarginMm;
inline constexpr double kContentTopMm = kMarginMm;
inline constexpr double kContentBottomMm = kPaperHeightMm - kMarginMm;

inline constexpr double kFontPointSize = 10.0; // Arial, regular, black

// PageHeaderBand1, printed at the top of every page, holds QRLabel1..QRLabel3.
inline constexpr double kPageHeaderBand1HeightMm = 7.14;
inline constexpr double kLabelTopMm = 2.12;
inline constexpr std::array<double, 3> kLabelLeftMm{2.12, 29.63, 59.27};

// DetailBand1: an empty strip printed once, on the first page.
inline constexpr double kDetailBand1HeightMm = 2.12;

// QRSubDetail1 (QrM1, the ring table) and QRSubDetail2 (QrM2, the coordinate table). Each is
// at least its design height; the text grows downward from its design height, and the band
// with it, so the strip under the text keeps its design size.
inline constexpr double kSubDetailHeightMm = 10.58;
inline constexpr double kMemoLeftMm = 4.23;
inline constexpr double kMemoTopMm = 2.12;
inline constexpr double kMemoDesignHeightMm = 4.50;
inline constexpr double kMemoBottomPaddingMm =
    kSubDetailHeightMm - kMemoTopMm - kMemoDesignHeightMm;

// A sub-detail band linked to DetailBand1 starts on a page only when the room left holds its
// own design height and the detail band's.
inline constexpr double kSubDetailRoomNeededMm = kSubDetailHeightMm + kDetailBand1HeightMm;

} // namespace cercles::report
