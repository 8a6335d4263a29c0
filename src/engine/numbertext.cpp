/*
 * Turns numbers into the text of tables, reports and captions, appending to a string the caller
 * owns. Fixed-point text first tries appendFixedFast, which works on whole hundredths, and falls
 * back to appendFixedSlow, which goes through a Decimal: decimal18 expands the value,
 * roundHalfAway shortens it and digitAt reads it back. A value too long for the fixed form passes
 * on to appendGeneral. Integers go through appendInteger, and the grouped forms insert separators
 * into its result.
 */
#include "numbertext.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace cercles {

namespace {

// A decimal number as 0.d1d2d3... × 10^exponent, digits without trailing zeros; no digits
// means zero.
struct Decimal {
    bool negative = false;
    std::string digits;
    // For values from 1 up this is the number of integer digits: 12.5 is "125" with exponent 2,
    // while 0.05 is "5" with exponent -1.
    int exponent = 0;

    bool isZero() const { return digits.empty(); }
};

void stripTrailingZeros(Decimal& d)
{
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    // Zero has a single form, no digits and exponent 0, which isZero and the callers' arithmetic
    // on the exponent rely on.
    if (d.digits.empty())
        d.exponent = 0;
}

// The value's exact expansion rounded to 18 significant digits, halfway to even: glibc's
// printf converts exactly and rounds in the current (nearest-even) mode.
Decimal decimal18(long double value)
{
    Decimal d;
    d.negative = std::signbit(value);
    char buffer[64];
    const int length = std::snprintf(buffer, sizeof buffer, "%.17Le", std::fabs(value));
    int i = 0;
    // Only digits are kept, so the decimal separator of the current locale does not matter.
    for (; i < length && buffer[i] != 'e'; ++i) {
        if (buffer[i] >= '0' && buffer[i] <= '9')
            d.digits += buffer[i];
    }
    int exponent = 0;
    // from_chars does not accept a leading plus, so it is skipped. printf puts one digit before
    // the point and Decimal none, hence the 1 added below: 1.25e+01 becomes 0.125 × 10^2.
    std::from_chars(buffer + i + 1 + (buffer[i + 1] == '+'), buffer + length, exponent);
    d.exponent = exponent + 1;
    stripTrailingZeros(d);
    return d;
}

// Keeps `keep` significant digits, a 5 in the first dropped digit rounding up.
void roundHalfAway(Decimal& d, int keep)
{
    if (static_cast<int>(d.digits.size()) <= keep)
        return;
    // The first dropped place lies before the first digit and so holds a zero: 0.0004 to two
    // decimals asks for -1 digits and becomes zero.
    if (keep < 0) {
        d.digits.clear();
        d.exponent = 0;
        return;
    }
    const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        // Nines turn to zeros until a digit can take the carry. 9.996 kept to 3 digits runs out of
        // digits, gains a leading 1 and a higher exponent, and reads 10. With `keep` 0 the same
        // path turns 0.006 into 0.01.
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
            d.digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++d.digits[static_cast<std::size_t>(i)];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent;
        }
    }
    stripTrailingZeros(d);
}

// Places outside the stored digits read as zero, which restores both stripped trailing zeros and
// the zeros just after the decimal point.
char digitAt(const Decimal& d, int index)
{
    return index >= 0 && index < static_cast<int>(d.digits.size())
               ? d.digits[static_cast<std::size_t>(index)]
               : '0';
}

void appendGeneral(std::string& out, long double value, std::string_view separator, int precision)
{
    Decimal d = decimal18(value);
    roundHalfAway(d, precision);
    if (d.isZero()) {
        out += '0';
        return;
    }
    if (d.negative)
        out += '-';
    const int count = static_cast<int>(d.digits.size());
    if (d.exponent >= -3 && d.exponent <= precision) {
        if (d.exponent <= 0)
            out += '0';
        for (int i = 0; i < d.exponent; ++i)
            out += digitAt(d, i);
        if (count > d.exponent) {
            out += separator;
            // A negative exponent starts the loop before the first digit: 0.0001 has exponent -3
            // and gets three zeros, then its 1.
            for (int i = d.exponent; i < count; ++i)
                out += digitAt(d, i);
        }
        return;
    }
    out += d.digits[0];
    if (count > 1) {
        out += separator;
        out.append(d.digits, 1);
    }
    out += 'E';
    appendInteger(out, d.exponent - 1);
}

void appendFixedSlow(std::string& out, long double value, int precision,
                     std::string_view separator)
{
    Decimal d = decimal18(value);
    // exponent + 2 digits reach the hundredths. 1234.567 keeps 6 and gives 1234,57; at precision 5
    // it keeps 5 and gives 1234,60.
    roundHalfAway(d, std::min(d.exponent + 2, precision));
    if (d.isZero()) {
        out += '0';
        out += separator;
        out += "00";
        return;
    }
    // Tested after rounding, as a carry can add an integer digit. appendGeneral gets the original
    // value, so it is not rounded twice.
    if (d.exponent > precision) {
        appendGeneral(out, value, separator, precision);
        return;
    }
    if (d.negative)
        out += '-';
    if (d.exponent <= 0)
        out += '0';
    for (int i = 0; i < d.exponent; ++i)
        out += digitAt(d, i);
    out += separator;
    out += digitAt(d, d.exponent);
    out += digitAt(d, d.exponent + 1);
}

// The common case without any decimal expansion: |value| × 100 is exact in the 64-bit
// significand when the value itself fits a double, and the 18-digit intermediate can only
// matter when the hundredths lie within a hair of a halfway case.
bool appendFixedFast(std::string& out, long double value, int precision,
                     std::string_view separator)
{
    static constexpr long double kLimits[] = {0, 0, 0, 9, 99, 999, 9999, 99999, 999999,
                                               9999999, 99999999};
    if (precision < 3 || precision > 10)
        return false;
    const long double magnitude = std::fabs(value);
    // Below these limits two integer places fewer than `precision` suffice, so both decimals
    // always fit within it.
    if (!(magnitude < kLimits[precision]) ||
        static_cast<long double>(static_cast<double>(value)) != value)
        return false;
    const long double hundredths = magnitude * 100.0L;
    const long double whole = std::floor(hundredths);
    const long double fraction = hundredths - whole;
    const long double margin = hundredths * 1e-16L + 1e-30L;
    // Too close to a half to decide here: 0.125 gives 12.5 hundredths and is left to the slow
    // path, which writes 0,13.
    if (std::fabs(fraction - 0.5L) <= margin)
        return false;
    const auto rounded = static_cast<std::int64_t>(whole) + (fraction > 0.5L ? 1 : 0);
    // The sign waits for the rounded value, so -0.004 gives "0,00".
    if (rounded != 0 && std::signbit(value))
        out += '-';
    appendInteger(out, rounded / 100);
    out += separator;
    out += static_cast<char>('0' + rounded % 100 / 10);
    out += static_cast<char>('0' + rounded % 10);
    return true;
}

} // namespace

void appendInteger(std::string& out, std::int64_t value)
{
    // The longest 64-bit value takes 20 characters with its sign, so to_chars cannot run out of
    // room. It writes no terminating null, hence the append by range.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

std::string integerText(std::int64_t value)
{
    std::string text;
    appendInteger(text, value);
    return text;
}

void appendFixed(std::string& out, long double value, int precision,
                 std::string_view decimalSeparator)
{
    // The fast path refuses before writing anything, so the slow one starts from an unchanged
    // `out`.
    if (!appendFixedFast(out, value, precision, decimalSeparator))
        appendFixedSlow(out, value, precision, decimalSeparator);
}

std::string fixedText(long double value, int precision, std::string_view decimalSeparator)
{
    std::string text;
    appendFixed(text, value, precision, decimalSeparator);
    return text;
}

std::string generalText(long double value, std::string_view decimalSeparator, int precision)
{
    std::string text;
    appendGeneral(text, value, decimalSeparator, precision);
    return text;
}

std::string countCaption(std::int64_t count)
{
    std::string text = integerText(count);
    text += count <= 1 ? " trou" : " trous";
    return text;
}

std::string groupedIntegerText(std::int64_t value)
{
    const std::string plain = integerText(value);
    const std::size_t sign = value < 0 ? 1 : 0;
    const std::size_t digits = plain.size() - sign;
    if (digits < 4)
        return plain;
    std::string grouped = plain.substr(0, sign);
    for (std::size_t i = 0; i < digits; ++i) {
        // Counts the digits still to come: 11750 gets its separator before the 7, with three left.
        // The test on `i` keeps one from leading a six-digit number.
        if (i > 0 && (digits - i) % 3 == 0)
            grouped += kDigitGroupSeparator;
        grouped += plain[sign + i];
    }
    return grouped;
}

std::string groupedCountCaption(std::int64_t count)
{
    std::string text = groupedIntegerText(count);
    text += count <= 1 ? " trou" : " trous";
    return text;
}

} // namespace cercles
