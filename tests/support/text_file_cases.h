// Files for the readers of kohsim's and VELT's text files, which read a file
// only as far as its format goes and refuse one whose format is not
// complete within a limit: lines ending in CR LF, a file after a run of NUL
// bytes, the check that a file reads as its text held whole, and a table
// of files round the limit that every such reader must answer alike.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/text_reader.h"
#include "tests/support/hostile_files.h"

namespace rn::testing {

// Lines ending in CR LF, the last one too.
inline std::string CrLfLines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

// A file of `zeros` NUL bytes (sparse where the file system allows), then
// text.
inline void WriteAfterZeros(const std::filesystem::path& p, size_t zeros, const std::string& text) {
  ASSERT_TRUE(MakeSparseFile(p, static_cast<int64_t>(zeros))) << p;
  std::ofstream(p, std::ios::binary | std::ios::app) << text;
}

// Writes text to a file and reads it with read(state, path) into a fresh
// state: it must read as parse(state, text) reads the text held whole, with
// the error `none`. Returns the state read.
template <class State, class Error, class Read, class Parse>
State ReadAsTheWholeText(const std::string& text, Error none, Read read, Parse parse) {
  const std::filesystem::path file = "texto.txt";
  WriteText(file, text);
  State st;
  EXPECT_EQ(read(st, file), none);
  State whole;
  EXPECT_EQ(parse(whole, text), none);
  EXPECT_TRUE(st == whole);
  return st;
}

// A file round a reader's limit: `zeros` NUL bytes (blanks to the readers)
// and text, read with limit (0: the reader's own); read tells whether the
// reader reads it, else it refuses it as incomplete.
struct LimitCase {
  const char* what;
  size_t zeros;
  std::string text;
  size_t limit;
  bool read;
};

// The files round the limit for a body that ends with the last number its
// reader needs, with no line end after it.
inline std::vector<LimitCase> LimitCases(const std::string& body) {
  const size_t at = body.size();
  const size_t own = kTextFileLimit;
  return {
      {"the file ends at the limit", 0, body, at, true},
      {"the limit one byte short", 0, body, at - 1, false},
      {"the end of the last number beyond the limit", 0, body + "\r\n", at, false},
      {"what follows the last number is not read", 0, body + "\r\n" + std::string(100000, 'x'), at + 1,
       true},
      {"one blank more pushes the last number across", 0, " " + body, at, false},
      {"blanks up to the limit", 0, std::string(at + 1, ' '), at, false},
      {"16 MiB with the last number", own - at, body, 0, true},
      {"the first line crossing 16 MiB", own - 1, body, 0, false},
  };
}

// Reads each file of LimitCases(body) with read(state, path, limit) into a
// copy of `before`: a file to be read gives the error `none` and `loaded`
// checks the state; any other gives `incomplete` and leaves the state as it
// was.
template <class State, class Error, class Read, class Loaded>
void CheckLimitCases(const std::string& body, const State& before, Error none, Error incomplete,
                     Read read, Loaded loaded) {
  ASSERT_EQ(kTextFileLimit, size_t{16} << 20);
  const std::filesystem::path file = "limite.txt";
  for (const LimitCase& c : LimitCases(body)) {
    SCOPED_TRACE(c.what);
    WriteAfterZeros(file, c.zeros, c.text);
    State st = before;
    const Error e = read(st, file, c.limit);
    if (c.read) {
      EXPECT_EQ(e, none);
      loaded(st);
    } else {
      EXPECT_EQ(e, incomplete);
      EXPECT_TRUE(st == before);
    }
  }
}

}  // namespace rn::testing
