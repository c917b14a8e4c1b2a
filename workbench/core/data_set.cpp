#include "workbench/core/data_set.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "common/numform.h"
#include "common/safe_file.h"

namespace sorvani {

namespace {

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {
    // A character of code 26 marks the end of the file.
    const size_t eof = text_.find('\x1A');
    if (eof != std::string_view::npos) text_ = text_.substr(0, eof);
  }

  bool AtEnd() const { return pos_ >= text_.size(); }
  int Line() const { return line_; }

  // Skips blanks, control characters and line ends, counting the lines.
  void SkipSeparators() {
    while (!AtEnd() && static_cast<unsigned char>(text_[pos_]) <= 32) {
      if (!SkipLineEnd()) ++pos_;
    }
  }

  // Skips the rest of the current line through its line end.
  void SkipRestOfLine() {
    while (!AtEnd()) {
      if (SkipLineEnd()) return;
      ++pos_;
    }
  }

  // Reads the next number; 0 when only separators remain. False (with the
  // bad number's line in *line) when the text there is no number.
  bool ReadNumber(double* value, int* line) {
    SkipSeparators();
    *value = 0;
    if (AtEnd()) return true;
    const size_t start = pos_;
    while (!AtEnd() && static_cast<unsigned char>(text_[pos_]) > 32) ++pos_;
    const std::optional<double> v = rn::ParseReal(text_.substr(start, pos_ - start));
    if (!v) {
      *line = line_;
      return false;
    }
    *value = *v;
    return true;
  }

 private:
  // A line feed, a carriage return with a line feed, or a carriage return
  // alone at the position: skips it and counts the line.
  bool SkipLineEnd() {
    const char c = text_[pos_];
    if (c == '\n') {
      ++pos_;
    } else if (c == '\r') {
      ++pos_;
      if (!AtEnd() && text_[pos_] == '\n') ++pos_;
    } else {
      return false;
    }
    ++line_;
    return true;
  }

  std::string_view text_;
  size_t pos_ = 0;
  int line_ = 1;
};

}  // namespace

DataSetReadResult ParseDataSetText(std::string_view text) {
  DataSetReadResult result;
  Reader reader(text);
  std::vector<TSample> samples;
  for (;;) {
    // Only separators left: the file holds no further pair.
    reader.SkipSeparators();
    if (reader.AtEnd()) break;
    TSample s;
    int line = 0;
    if (!reader.ReadNumber(&s.X, &line) || !reader.ReadNumber(&s.Y, &line)) {
      result.status = DataSetReadResult::Status::BadNumber;
      result.Line = line;
      result.Message = "Invalid numeric input (line " + std::to_string(line) + ")";
      return result;
    }
    reader.SkipRestOfLine();
    samples.push_back(s);
  }
  result.Samples = std::move(samples);
  return result;
}

DataSetReadResult ReadDataSetFile(const std::filesystem::path& path) {
  DataSetReadResult result;
  // What the name is, is asked before anything is opened, and the file is
  // opened without blocking: a pipe or a device is never waited for.
  rn::ReadFailure why;
  std::optional<std::string> text =
      rn::ReadWholeFile(path, kDataSetFileLimit + 1, rn::Links::kFollow, &why);
  if (!text) {
    using Kind = rn::ReadFailure::Kind;
    // Like the file dialog's existence test: a folder is no file.
    if (why.kind == Kind::kMissing || why.error == EISDIR) {
      result.status = DataSetReadResult::Status::Missing;
      return result;
    }
    result.status = DataSetReadResult::Status::OpenFailed;
    if (why.kind == Kind::kRead) {
      result.Message = "Disk read error";
    } else if (why.kind == Kind::kNotPlainFile || why.error == EACCES || why.error == EPERM) {
      result.Message = "File access denied";
    } else {
      result.Message = std::string("I/O error: ") + std::strerror(why.error);
    }
    return result;
  }
  if (text->size() > kDataSetFileLimit) {
    result.status = DataSetReadResult::Status::OpenFailed;
    result.Message = "File too large";
    return result;
  }
  return ParseDataSetText(*text);
}

std::string AutoTestFileName(std::string_view trainFileName) {
  // Drop three code points from the end (continuation bytes 10xxxxxx belong
  // to the code point before them).
  size_t end = trainFileName.size();
  for (int dropped = 0; dropped < 3 && end > 0; ++dropped) {
    --end;
    while (end > 0 && (static_cast<unsigned char>(trainFileName[end]) & 0xC0) == 0x80) --end;
  }
  return std::string(trainFileName.substr(0, end)) + "tst";
}

}  // namespace sorvani
