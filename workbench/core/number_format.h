// The workbench's number texts: the general number format in which the data
// grids, the weight table and the error labels show reals, and the reading
// of a grid cell back into a number.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sorvani {

// The general format of 15 significant digits: the value rounded to 15
// significant digits, trailing zeros dropped; zero (and -0) is "0"; a
// negative value starts with "-". Fixed notation when the rounded magnitude
// is at least 0.0001 and below 10^15 ("0" before the separator below 1, no
// separator when nothing follows it); otherwise scientific: one digit, the
// separator and further digits if any, "E", "-" for a negative exponent and
// the exponent without leading zeros (2.5E-6, 1E15). Infinities are "INF"
// and "-INF", NaN is "NAN". decimalSeparator is the locale's ('.' or ',').
std::string FormatGeneral(double v, char decimalSeparator);

// Reads a text written by FormatGeneral (or typed in the same manner) with
// the given decimal separator: optional blanks, optional sign, digits with an
// optional separator and fraction, optional exponent (E or e, optional sign,
// digits), optional blanks. nullopt when it is no number or beyond a double.
std::optional<double> ParseGeneral(std::string_view text, char decimalSeparator);

// A weight as the weight table shows it: multiplied by 100000000, cut toward
// zero to a whole number, divided by 100000000, in the general format; so a
// magnitude below 0.00000001 is "0".
std::string WeightCellText(double w, char decimalSeparator);

// An error as the error chart's labels show it: v * 100000 rounded to the
// nearest whole number (halves to even), divided by 100000, in the general
// format (0.0123456 -> "0.01235", below 0.000005 -> "0").
std::string ErrorLabelText(double v, char decimalSeparator);

}  // namespace sorvani
