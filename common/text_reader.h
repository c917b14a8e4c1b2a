// Reading a DOS text file the way the DOS programs' text-file reads do:
// numbers are tokens separated by characters of code 32 and below, lines
// end with CR LF (LF or CR alone are taken too), and a Ctrl-Z ends the text.
#pragma once

#include <cstddef>
#include <string_view>

#include "common/numform.h"
#include "common/real6.h"

namespace rn {

class TextReader {
 public:
  explicit TextReader(std::string_view text) : s_(text.substr(0, text.find('\x1a'))) {}

  bool AtEnd() const { return i_ >= s_.size(); }
  // Only blanks and line ends are left.
  bool OnlyBlanksLeft() const {
    for (size_t j = i_; j < s_.size(); ++j) {
      if (static_cast<unsigned char>(s_[j]) > 32) return false;
    }
    return true;
  }
  // A token after characters of code 32 and below; empty at the end.
  std::string_view Token() {
    while (i_ < s_.size() && static_cast<unsigned char>(s_[i_]) <= 32) ++i_;
    const size_t start = i_;
    while (i_ < s_.size() && static_cast<unsigned char>(s_[i_]) > 32) ++i_;
    return s_.substr(start, i_ - start);
  }
  // The rest of the current line, and past its end (CR LF, LF or CR).
  std::string_view Line() {
    const size_t start = i_;
    while (i_ < s_.size() && s_[i_] != '\r' && s_[i_] != '\n') ++i_;
    const std::string_view l = s_.substr(start, i_ - start);
    if (i_ < s_.size() && s_[i_] == '\r') ++i_;
    if (i_ < s_.size() && s_[i_] == '\n') ++i_;
    return l;
  }
  void SkipLine() { Line(); }

  enum class RealResult { Ok, Missing, NotANumber };
  // The next token as a Real6 (a number beyond its range is no number).
  RealResult ReadReal6(Real6& v) {
    const std::string_view tok = Token();
    if (tok.empty()) return RealResult::Missing;
    const auto parsed = ParseReal6(tok);
    if (!parsed) return RealResult::NotANumber;
    v = *parsed;
    return RealResult::Ok;
  }

 private:
  std::string_view s_;
  size_t i_ = 0;
};

}  // namespace rn
