// The checks of file names: the rule for names typed by the user
// (rn::IsPlainFileName and the kohsim and VELT names built on it), the
// extension rule of the digit programs, and the DOS name form of the
// directory search. They hold no state; each accepted name is checked for
// what its acceptance promises.
#include <cstring>
#include <filesystem>
#include <string>

#include "common/safe_file.h"
#include "digitkit/core/by_extension.h"
#include "fuzz/check.h"
#include "kohsim/core/cluster_file.h"
#include "pc/dos_names.h"
#include "velt/core/setup_file.h"
#include "workbench/core/data_set.h"

namespace {

void CheckPlainName(std::string_view name) {
  if (!rn::IsPlainFileName(name)) return;
  FUZZ_REQUIRE(!name.empty() && name.size() <= 255, "a plain name has 1 to 255 bytes");
  bool onlyDots = true;
  for (char c : name) {
    const auto b = static_cast<unsigned char>(c);
    FUZZ_REQUIRE(b >= 32 && b != 127, "no control characters");
    FUZZ_REQUIRE(c != '/' && c != '\\' && c != ':' && c != '*' && c != '?',
                 "no folder, drive or wildcard");
    onlyDots = onlyDots && c == '.';
  }
  FUZZ_REQUIRE(!onlyDots, "not a name of dots");
  const std::filesystem::path p{std::string(name)};
  FUZZ_REQUIRE(!p.has_parent_path() && p.filename() == p, "a name of the current folder");
}

void CheckTypedNames(std::string_view typed) {
  if (const auto koh = kohsim::ClusterFileName(typed)) {
    FUZZ_REQUIRE(*koh == std::string(typed) + ".koh" && rn::IsPlainFileName(*koh),
                 "a cluster file name");
  }
  if (const auto vlt = velt::SetupFileName(typed)) {
    FUZZ_REQUIRE(*vlt == std::string(typed) + ".vlt" && rn::IsPlainFileName(*vlt),
                 "a set-up file name");
  }
  for (const char* ext : {"RED", "PAD", "TAB", "EST"}) {
    const std::string named = digitkit::NameWithExtension(typed, ext);
    FUZZ_REQUIRE(digitkit::FileExtension(named) == ext, "a name given an extension has it");
  }
  FUZZ_REQUIRE(digitkit::FileExtension(typed).size() <= 3,
               "an extension of at most three characters");
  sorvani::AutoTestFileName(typed);
}

void CheckDosName(std::string_view name) {
  char fcb[11];
  if (!pc::DosNameToFcb(name, fcb)) return;
  // Rebuilt from its directory entry, the name has the same entry.
  auto trimmed = [](std::string s) {
    const size_t last = s.find_last_not_of(' ');
    s.erase(last == std::string::npos ? 0 : last + 1);
    return s;
  };
  const std::string base = trimmed(std::string(fcb, 8)), ext = trimmed(std::string(fcb + 8, 3));
  FUZZ_REQUIRE(!base.empty() && base.find(' ') == std::string::npos, "a base without blanks");
  const std::string rebuilt = ext.empty() ? base : base + "." + ext;
  char again[11];
  FUZZ_REQUIRE(pc::DosNameToFcb(rebuilt, again) && std::memcmp(again, fcb, 11) == 0,
               "a DOS name rebuilt from its entry gives the same entry");
  // A name is matched by itself as a mask, and by "*.*".
  char mask[11];
  FUZZ_REQUIRE(pc::DosMaskToFcb(name, mask) && pc::DosFcbMatch(mask, fcb), "a name matches itself");
  FUZZ_REQUIRE(pc::DosMaskToFcb("*.*", mask) && pc::DosFcbMatch(mask, fcb),
               "every name matches *.*");
  FUZZ_REQUIRE(rn::IsPlainFileName(name), "a DOS name is a plain name of the folder");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view name = rn::fuzz::AsText(data, size);
  CheckPlainName(name);
  CheckTypedNames(name);
  CheckDosName(name);
  // A mask of the input against a name of the input: never more than a yes or no.
  const size_t half = size / 2;
  char mask[11], fcb[11];
  if (pc::DosMaskToFcb(name.substr(0, half), mask) && pc::DosNameToFcb(name.substr(half), fcb)) {
    pc::DosFcbMatch(mask, fcb);
  }
  return 0;
}
