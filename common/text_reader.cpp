/*
 * Feeds a TextReader from its source and cuts the text into tokens and lines. Peek calls Fill once
 * the piece at hand is used up, and each piece from a source overwrites the one before in the same
 * buffer. Token and Line call Settle first, because earlier reads leave their skips pending.
 * ReadTextFile joins a reader to a FileReader and sorts the outcome.
 */
#include "common/text_reader.h"

#include <algorithm>
#include <optional>

#include "common/safe_file.h"

namespace rn {

bool TextReader::Fill() {
  if (ended_ || !source_) return false;
  const size_t room = limit_ - taken_;
  if (room == 0) {
    // At the limit: a text that ends here is whole, one that goes on is not.
    char probe = 0;
    // With a limit of 100, a text of 100 bytes gives 0 here and is whole; one of 101 gives 1 and
    // has overrun.
    overran_ = source_(&probe, 1) != 0;
    ended_ = true;
    return false;
  }
  const size_t n = source_(buffer_, std::min(sizeof buffer_, room));
  if (n == 0) {
    ended_ = true;
    return false;
  }
  taken_ += n;
  piece_ = std::string_view(buffer_, n);
  i_ = 0;
  return true;
}

void TextReader::Settle() {
  // Loops because a skipped line that ends in CR leaves an LF pending in its turn.
  for (;;) {
    if (lf_may_follow_) {
      lf_may_follow_ = false;
      if (Peek() == '\n') ++i_;
    }
    if (lines_to_skip_ == 0) return;
    --lines_to_skip_;
    EndLine(nullptr);
  }
}

void TextReader::EndLine(std::string* kept) {
  for (int c = Peek(); c >= 0; c = Peek()) {
    ++i_;
    if (c == '\r') {
      lf_may_follow_ = true;
      return;
    }
    if (c == '\n') return;
    if (kept && kept->size() < kLineKept) kept->push_back(static_cast<char>(c));
  }
}

std::string_view TextReader::Token() {
  Settle();
  int c = Peek();
  while (c >= 0 && c <= 32) {
    ++i_;
    c = Peek();
  }
  token_.clear();
  while (c > 32) {
    token_.push_back(static_cast<char>(c));
    ++i_;
    c = Peek();
  }
  return token_;
}

std::string_view TextReader::Line() {
  Settle();
  line_.clear();
  EndLine(&line_);
  return line_;
}

TextFileRead ReadTextFile(const std::filesystem::path& path, size_t limit,
                          const std::function<void(TextReader&)>& read) {
  std::optional<FileReader> file = FileReader::Open(path);
  if (!file) return TextFileRead::kCannotRead;
  bool failed = false;
  TextReader reader(
      [&](char* data, size_t size) -> size_t {
        const std::optional<size_t> n = file->Read(data, size);
        // To the reader a failed read looks like the end of the text, so this flag is tested
        // before Overran.
        if (!n) failed = true;
        return n.value_or(0);
      },
      limit);
  read(reader);
  if (failed) return TextFileRead::kCannotRead;
  if (reader.Overran()) return TextFileRead::kOverLimit;
  return TextFileRead::kRead;
}

}  // namespace rn
