/*
 * Converts digit patterns to and from raw file bytes; FromBytes keeps every value as read, so a
 * caller needing only -1 and +1 applies LitOrDark afterwards.
 */
#include "digitkit/core/patterns.h"

namespace digitkit {

Pattern Pattern::AllDark() {
  Pattern p;
  p.cells.fill(kDark);
  return p;
}

std::string PatternSet::ToBytes() const {
  std::string out;
  out.reserve(kPatternFileSize);
  for (const Pattern& p : digits) {
    for (int8_t v : p.cells) out.push_back(static_cast<char>(v));
  }
  return out;
}

std::optional<PatternSet> PatternSet::FromBytes(std::string_view bytes) {
  if (bytes.size() < kPatternFileSize) return std::nullopt;
  PatternSet set;
  size_t i = 0;
  for (Pattern& p : set.digits) {
    // Byte FFh becomes -1, which equals kDark; 00h stays 0 until LitOrDark makes it +1.
    for (int8_t& v : p.cells) v = static_cast<int8_t>(static_cast<uint8_t>(bytes[i++]));
  }
  return set;
}

PatternSet PatternSet::LitOrDark() const {
  PatternSet set = *this;
  for (Pattern& p : set.digits) {
    for (int8_t& v : p.cells) v = v == kDark ? kDark : kLit;
  }
  return set;
}

}  // namespace digitkit
