// The digit patterns of the digit programs and their "*.pad" file.
//
// Usage:
//   digitkit::PatternSet set;                  // all cells 0 until filled
//   set[3].At(2, 5) = digitkit::kLit;          // digit 3, row 2, column 5
//   std::string bytes = set.ToBytes();         // the 540 bytes of a .pad file
//   auto loaded = digitkit::PatternSet::FromBytes(bytes);  // nullopt if short
//
// A Pattern is one digit on the grid of 9 rows by 6 columns, 54 signed
// bytes row by row: +1 for a lit cell, -1 for a dark one. Readers treat -1
// as dark and every other value as lit. A PatternSet holds the ten digits
// 0 to 9 in digit order, indexed by the digit (0-based: set[d] is digit d).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace digitkit {

inline constexpr int kPatternRows = 9;
inline constexpr int kPatternColumns = 6;
inline constexpr int kPatternCells = kPatternRows * kPatternColumns;  // 54
inline constexpr int kDigitCount = 10;
inline constexpr size_t kPatternRecordSize = kPatternCells;               // 54 bytes
inline constexpr size_t kPatternFileSize = kPatternRecordSize * kDigitCount;  // 540 bytes
inline constexpr int8_t kLit = 1;
inline constexpr int8_t kDark = -1;

struct Pattern {
  // Cell k (1 to 54) is cells[k - 1]: row (k - 1) / 6 + 1, column (k - 1) % 6 + 1.
  std::array<int8_t, kPatternCells> cells{};

  // Row 1-9, column 1-6.
  int8_t& At(int row, int column) { return cells[(row - 1) * kPatternColumns + column - 1]; }
  int8_t At(int row, int column) const { return cells[(row - 1) * kPatternColumns + column - 1]; }
  // Cell k from 1 to 54.
  int8_t& Cell(int k) { return cells[k - 1]; }
  int8_t Cell(int k) const { return cells[k - 1]; }
  // Every value but -1 counts as lit.
  bool IsLit(int k) const { return cells[k - 1] != kDark; }

  static Pattern AllDark();
  bool operator==(const Pattern&) const = default;
};

struct PatternSet {
  std::array<Pattern, kDigitCount> digits{};  // digits[d] is digit d

  Pattern& operator[](int digit) { return digits[digit]; }
  const Pattern& operator[](int digit) const { return digits[digit]; }

  // The "*.pad" layout: digit 0 to 9, 54 bytes each (01h lit, FFh dark, the
  // bytes as they are), no header: exactly 540 bytes.
  std::string ToBytes() const;
  // Reads the first 540 bytes; a longer input is read only in its first
  // part, a shorter one gives nullopt.
  static std::optional<PatternSet> FromBytes(std::string_view bytes);
  // The set as the programs take it from a file: every cell but a dark one
  // (-1) made lit (+1), so that each cell is one of the two values.
  PatternSet LitOrDark() const;

  bool operator==(const PatternSet&) const = default;
};

}  // namespace digitkit
