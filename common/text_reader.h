// Reading a DOS text file the way the DOS programs' text-file reads do:
// numbers are tokens separated by characters of code 32 and below, lines
// end with CR LF (LF or CR alone are taken too), a line read as a string
// keeps its first 255 characters and skips the rest, and a Ctrl-Z ends the
// text. A file is read piece by piece, only as far as the reads ask; a line
// may be of any length.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "common/numform.h"
#include "common/real6.h"

namespace rn {

class TextReader {
 public:
  // Gives the next bytes of the text, at most size of them, into data: how
  // many it gave, 0 at the end.
  using Source = std::function<size_t(char* data, size_t size)>;

  // The longest line a read as a string keeps (a Pascal string's).
  static constexpr size_t kLineKept = 255;

  // A text held whole.
  explicit TextReader(std::string_view text) : piece_(text) {}
  // A text taken from source, of which at most limit bytes are used: a read
  // that needs a byte beyond them finds the end there, and Overran() tells
  // that it did (a text that ends at the limit is no overrun).
  TextReader(Source source, size_t limit) : source_(std::move(source)), limit_(limit) {}
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  // Nothing is left to read.
  bool AtEnd() {
    Settle();
    return Peek() < 0;
  }
  // A token after characters of code 32 and below; empty at the end. Valid
  // until the next read.
  std::string_view Token();
  // The rest of the current line, at most kLineKept characters of it, and
  // past its end (CR LF, LF or CR). Valid until the next read.
  std::string_view Line();
  // Skips the rest of the current line and its end. The skip is made by the
  // next read: what nothing reads after is not read.
  void SkipLine() { ++lines_to_skip_; }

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

  // A read needed more than the limit's bytes: what it gave since is not the
  // text's.
  bool Overran() const { return overran_; }

 private:
  // The next byte, -1 at the end of the text.
  int Peek() {
    if (i_ == piece_.size() && !Fill()) return -1;
    const auto c = static_cast<unsigned char>(piece_[i_]);
    if (c == 0x1a) {
      piece_ = piece_.substr(0, i_);
      ended_ = true;
      return -1;
    }
    return c;
  }
  bool Fill();
  // Makes the skips still pending: the lines of SkipLine, and the LF that
  // may follow a line's CR.
  void Settle();
  // Reads to the end of the line and past it; keeps what kLineKept allows
  // in *kept when that is given.
  void EndLine(std::string* kept);

  std::string_view piece_;  // the text at hand; i_ indexes it
  size_t i_ = 0;
  Source source_;
  size_t limit_ = 0;
  size_t taken_ = 0;  // bytes taken from source_
  bool ended_ = false;
  bool overran_ = false;
  unsigned lines_to_skip_ = 0;
  bool lf_may_follow_ = false;
  std::string token_;
  std::string line_;
  char buffer_[512];
};

// The most of a text file that a reader of the DOS programs' text formats
// takes: a file whose format is not complete within it is refused.
inline constexpr size_t kTextFileLimit = size_t{16} << 20;

enum class TextFileRead {
  kRead,        // read as far as `read` asked, within the limit
  kCannotRead,  // the file cannot be opened (as rn::FileReader opens one) or read
  kOverLimit,   // `read` asked for more than the limit's bytes
};
// Opens the file and lets read take what it needs from its text, through a
// TextReader that uses at most limit bytes of it. What read found is the
// file's only when the answer is kRead.
TextFileRead ReadTextFile(const std::filesystem::path& path, size_t limit,
                          const std::function<void(TextReader&)>& read);

}  // namespace rn
