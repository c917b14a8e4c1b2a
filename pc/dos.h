// The DOS services the programs use: clock, delays, speaker, directory
// search, the PATH search, free space and program exit.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pc {

// Time of day as DOS gives it: it moves with the 18.2 Hz timer tick, so two
// reads within one tick are equal. It is read from the emulated clock.
void GetTime(uint16_t& hour, uint16_t& minute, uint16_t& second, uint16_t& sec100);

// The timer ticks since midnight (18.2 per second, 1573040 a day) and the
// time of day that DOS computes from them.
constexpr uint32_t kTicksPerDay = 0x1800B0;
uint32_t TimeOfDayToTicks(unsigned hour, unsigned minute, unsigned second, unsigned sec100);
void TicksToTimeOfDay(uint32_t ticks, uint16_t& hour, uint16_t& minute, uint16_t& second,
                      uint16_t& sec100);

void Delay(unsigned ms);     // waits ms milliseconds of emulated time
void Sound(unsigned hz);     // starts a speaker tone
void NoSound();              // stops it

// Directory search in the current folder. Attributes as DOS numbers them.
namespace attr {
constexpr uint8_t ReadOnly = 0x01, Hidden = 0x02, SysFile = 0x04,
                  VolumeId = 0x08, Directory = 0x10, Archive = 0x20,
                  AnyFile = 0x3F;
}
// The folder's entries that a search took at FindFirst (dos.cpp).
struct SearchListing;
struct SearchRec {
  uint8_t attr = 0;
  uint32_t time = 0;   // packed DOS date and time
  int32_t size = 0;
  std::string name;    // as DOS shows it: in capitals, code page 860, e.g. "DADOS.KOH"
  // the search in progress
  std::string mask_;
  uint8_t want_ = 0;
  size_t next_ = 0;    // names handed out so far
  std::string last_;   // the last name handed out; FindNext goes on after it
  // What FindFirst took, shared by the record's copies (each goes on by
  // itself) and let go when the search reaches its end.
  std::shared_ptr<SearchListing> listing_;
  size_t at_ = 0;      // the listing's entry that FindNext hands out next
};
// 0 when a name was found; 18 (no more files) at the end, 2 or 3 when the
// mask names no file or folder. The result is also kept in DosError().
// DOS names are code page 860 bytes; the host's names are UTF-8: a folder
// entry is seen under its name in code page 860, and only when the code
// page holds every character of it and it has DOS form (up to 8 name
// characters, optional dot and up to 3; accented letters count, see
// rn::IsDosNameChar). Names are shown in capitals ("a.koh" as "A.KOH",
// "ação.koh" as "AÇÃO.KOH", see UpperCp860) and matched without regard to
// case with DOS wildcards (* ?); entries that differ only in case are one
// DOS name, seen once. Order: by that name, byte-wise, so that it is stable.
// Attribute 20h (Archive) finds plain files only: no folders, no hidden ones.
// The mask works as on DOS: name and extension are matched apart, "*" fills
// the rest of its part with "?", "?" also matches the end of a short part;
// so "*.*" finds every name and "*" only those without extension. A folder
// may stand in front ("sub/*.pad"). Folders are seen with the Directory
// bit; names starting with a dot (hidden), names not of DOS form, and
// symbolic links that lead out of the folder never. A write-protected file
// (rn::IsWriteProtected, for root too) shows the ReadOnly bit.
// As a DOS FindNext goes on with the scan that FindFirst began, FindFirst
// reads the folder once and FindNext hands out what it took; each call
// costs a search call and FindFirst each entry of the folder (pc/costs.h).
// When the folder changes between two calls, FindNext takes it again and
// goes on after the last name handed out: no name is handed out twice, and
// none that is still there and comes after it is skipped.
int FindFirst(std::string_view mask, uint8_t attr, SearchRec& rec);
int FindNext(SearchRec& rec);
int& DosError();

// Searches for a DOS name first as given (relative to the current folder),
// then in each folder of the list (host paths, separated by ';' or ':');
// in each place the name is matched without regard to case as by
// HostFileName, so "kohsim.cfg" finds KOHSIM.CFG. Returns the host path
// found, or an empty string. Folders do not count, and in the current
// folder neither does a link leading out of it.
std::string FSearch(std::string_view name, std::string_view dir_list);
std::string GetEnv(std::string_view name);  // "" when unset

// Free bytes on the drive of the current folder (drive 0), -1 when unknown
// or for any other drive. A test may stand in for the disk with
// Machine::dos.free_space.
int64_t DiskFree(uint8_t drive = 0);

// DOS file names do not tell upper from lower case; the host's do, and
// the host spells them in UTF-8 where DOS has code page 860 bytes. The
// host path under which to open a file that a program names (a DOS name,
// perhaps with folders in front): the name in UTF-8 when that names an
// entry of its folder, else the folder's entry whose DOS name matches it
// without regard to case (UpperCp860; the first in directory search
// order), else the name in UTF-8 (which then names a new file). So
// "DIGITS.RED" opens the file "digits.red" that the folder holds, and
// "TR\x89S.PAD" (TRÊS) the file "três.pad". Costs a DOS open's look-up.
std::string HostFileName(std::string_view name);
// True when a plain file of that name exists, the name matched without
// regard to case as above; a link leading out of its folder is none.
bool FileExists(std::string_view name);

// Ends the program with an exit code (the classic Halt).
class ProgramExit : public std::exception {
 public:
  explicit ProgramExit(int code) : code_(code) {}
  int Code() const { return code_; }
  const char* what() const noexcept override { return "program exit"; }
 private:
  int code_;
};
[[noreturn]] void Halt(int code = 0);

// A run-time error: the program stops with "Runtime error N". RunError
// throws RunTimeError; the runners (window and headless) catch it, show
// the message on the screen and end the run with exit code N.
class RunTimeError : public std::runtime_error {
 public:
  explicit RunTimeError(int code)
      : std::runtime_error("Runtime error " + std::to_string(code)), code_(code) {}
  int Code() const { return code_; }
 private:
  int code_;
};
[[noreturn]] void RunError(int code);

}  // namespace pc
