// DOS services: the clock, delays, the speaker, the directory search, the
// PATH search, the environment, free space and program exit.
#include "pc/dos.h"
#include "pc/dos_names.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "common/safe_file.h"
#include "common/warnings.h"
#include "pc/costs.h"
#include "pc/cp860.h"
#include "pc/folder_watch.h"
#include "pc/machine.h"

namespace pc {

// ---- clock ---------------------------------------------------------------

namespace {
// The timer runs at 1193180 / 65536 Hz.
constexpr int64_t kPitHz = 1193180;
constexpr int64_t kTickDivisor = 65536;
}  // namespace

uint32_t TimeOfDayToTicks(unsigned hour, unsigned minute, unsigned second, unsigned sec100) {
  const int64_t cs = ((static_cast<int64_t>(hour) * 60 + minute) * 60 + second) * 100 + sec100;
  // The first tick at or after that moment, so that GetTime reads it back
  // as that time or a few hundredths later.
  const int64_t num = cs * kPitHz;
  const int64_t den = kTickDivisor * 100;
  return static_cast<uint32_t>(((num + den - 1) / den) % kTicksPerDay);
}

void TicksToTimeOfDay(uint32_t ticks, uint16_t& hour, uint16_t& minute, uint16_t& second,
                      uint16_t& sec100) {
  const int64_t cs = static_cast<int64_t>(ticks % kTicksPerDay) * kTickDivisor * 100 / kPitHz;
  hour = static_cast<uint16_t>(cs / 360000);
  minute = static_cast<uint16_t>(cs / 6000 % 60);
  second = static_cast<uint16_t>(cs / 100 % 60);
  sec100 = static_cast<uint16_t>(cs % 100);
}

void GetTime(uint16_t& hour, uint16_t& minute, uint16_t& second, uint16_t& sec100) {
  Machine& m = CurrentMachine();
  m.Charge(cost::kGetTime);
  // Whole timer ticks since time 0; wide, as nanoseconds times the timer's
  // rate outgrow 64 bits after about two hours.
  const auto ns = static_cast<__int128>(m.clock.Now().count());
  const auto ticks_run =
      static_cast<int64_t>(ns * kPitHz / (static_cast<__int128>(kTickDivisor) * std::nano::den));
  const auto ticks = static_cast<uint32_t>((m.clock.start_ticks + ticks_run) % kTicksPerDay);
  TicksToTimeOfDay(ticks, hour, minute, second, sec100);
}

void Delay(unsigned ms) {
  Machine& m = CurrentMachine();
  m.backend().Wait(m, std::chrono::milliseconds(ms));
}

void Sound(unsigned hz) {
  if (hz == 0) {
    NoSound();
    return;
  }
  Machine& m = CurrentMachine();
  m.speaker.hz = hz;
  m.backend().SpeakerChanged(m);
  m.Charge(cost::kSpeaker);
}

void NoSound() {
  Machine& m = CurrentMachine();
  m.speaker.hz = 0;
  m.backend().SpeakerChanged(m);
  m.Charge(cost::kSpeaker);
}

// ---- directory search -----------------------------------------------------

namespace {

// A folder entry that a DOS program sees as a file: not a symbolic link
// that leads out of the folder.
bool StaysInFolder(const std::string& path) { return rn::ResolveInFolder(path).has_value(); }

uint32_t PackDosTime(time_t t) {
  struct tm tm {};
  localtime_r(&t, &tm);
  int year = tm.tm_year + 1900;
  if (year < 1980) return (1u << 5 | 1u) << 16;  // 1 January 1980, 00:00
  if (year > 2107) year = 2107;
  const uint32_t date =
      static_cast<uint32_t>(((year - 1980) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
  const uint32_t time =
      static_cast<uint32_t>((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
  return date << 16 | time;
}

// The folder (as the host names it) and the name mask of a search mask
// ("DIR\*.KOH", "*.koh").
void SplitMask(std::string_view mask, std::string& folder, std::string& name_mask) {
  const size_t slash = mask.find_last_of("/\\");
  if (slash == std::string_view::npos) {
    folder = ".";
    name_mask = std::string(mask);
  } else {
    folder = HostSpelling(mask.substr(0, slash));
    RN_GCC12_FALSE_RESTRICT(if (folder.empty()) folder = "/";)
    std::replace(folder.begin(), folder.end(), '\\', '/');
    name_mask = std::string(mask.substr(slash + 1));
  }
}

// The emulated time of a search call that examines `entries` folder
// entries. Every charge of FindFirst and FindNext goes through here.
void ChargeSearch(Machine& m, int64_t entries) {
  m.Charge(cost::kDirSearchCall + entries * cost::kDirEntry);
}

// One entry that the search sees.
struct SearchEntry {
  std::string name;  // the DOS name in capitals, the sort key
  std::string host;  // the folder entry that gave it
  uint8_t attr;
  uint32_t time;
  int32_t size;
  bool operator<(const SearchEntry& o) const {
    return name != o.name ? name < o.name : host < o.host;
  }
};

}  // namespace

struct SearchListing {
  explicit SearchListing(const std::string& folder) : watch(folder) {}
  FolderWatch watch;
  std::vector<SearchEntry> entries;  // in search order, each DOS name once
};

namespace {

// Takes every entry of the mask's folder that the search sees, in search
// order; error 3 when the folder cannot be read, 2 when the mask cannot
// name a file. `examined` counts the folder's entries read. Host entries
// whose names are not DOS names in code page 860 are not seen; of entries
// that differ only in case (one DOS name), the first by host name stands
// for all, as HostFileName picks it.
int TakeFolder(std::string_view mask, uint8_t want, std::shared_ptr<SearchListing>& out,
               int64_t& examined) {
  out.reset();
  examined = 0;
  std::string folder, name_mask;
  SplitMask(mask, folder, name_mask);
  if (folder.find_first_of("*?") != std::string::npos) return 3;
  char mfcb[11];
  if (!DosMaskToFcb(name_mask, mfcb)) return 2;
  auto listing = std::make_shared<SearchListing>(folder);  // watching before reading
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec), end;
  if (ec) return 3;
  std::vector<SearchEntry>& found = listing->entries;
  for (; it != end; it.increment(ec)) {
    if (ec) break;
    ++examined;
    const std::string host = it->path().filename().string();
    const std::optional<std::string> dos = DosSpelling(host);
    char nfcb[11];
    if (!dos || !DosNameToFcb(*dos, nfcb) || !DosFcbMatch(mfcb, nfcb)) continue;
    const std::string full = it->path().string();
    // The entry's type comes with the folder's read; only a link needs a
    // look where it leads.
    std::error_code type_ec;
    const bool link = it->is_symlink(type_ec) || type_ec;
    struct stat st {};
    if ((link && !StaysInFolder(full)) || ::stat(full.c_str(), &st) != 0) continue;
    uint8_t a = 0;
    if (S_ISDIR(st.st_mode)) {
      if (!(want & attr::Directory)) continue;
      a = attr::Directory;
    } else if (S_ISREG(st.st_mode)) {
      a = attr::Archive;
    } else {
      continue;  // devices, sockets, pipes
    }
    if (rn::IsWriteProtected(st)) a |= attr::ReadOnly;
    const int32_t size = S_ISREG(st.st_mode)
                             ? static_cast<int32_t>(std::min<off_t>(st.st_size, INT32_MAX))
                             : 0;
    found.push_back(SearchEntry{UpperCp860(*dos), host, a, PackDosTime(st.st_mtime), size});
  }
  std::sort(found.begin(), found.end());
  auto same_name = [](const SearchEntry& a, const SearchEntry& b) { return a.name == b.name; };
  found.erase(std::unique(found.begin(), found.end(), same_name), found.end());
  out = std::move(listing);
  return 0;
}

// Hands out the listing's next entry.
int Deliver(SearchRec& rec) {
  const SearchEntry& f = rec.listing_->entries[rec.at_++];
  rec.attr = f.attr;
  rec.time = f.time;
  rec.size = f.size;
  rec.name = f.name;
  rec.last_ = f.name;
  ++rec.next_;
  return CurrentMachine().dos.error = 0;
}

}  // namespace

int& DosError() { return CurrentMachine().dos.error; }

int FindFirst(std::string_view mask, uint8_t attr, SearchRec& rec) {
  Machine& m = CurrentMachine();
  rec.mask_ = std::string(mask);
  rec.want_ = attr;
  rec.next_ = 0;
  rec.last_.clear();
  rec.at_ = 0;
  int64_t examined = 0;
  const int err = TakeFolder(mask, attr, rec.listing_, examined);
  ChargeSearch(m, examined);
  if (err != 0) return m.dos.error = err;
  if (rec.listing_->entries.empty()) {
    rec.listing_.reset();
    return m.dos.error = 2;
  }
  return Deliver(rec);
}

int FindNext(SearchRec& rec) {
  Machine& m = CurrentMachine();
  ChargeSearch(m, 0);  // the entries were charged once, by FindFirst
  if (rec.next_ == 0) return m.dos.error = 18;
  if (!rec.listing_ || rec.listing_->watch.Changed()) {
    // Files created or removed meanwhile (or a search already at its end):
    // take the folder again and go on after the last name handed out, so
    // that no name repeats and none that is still there is skipped.
    int64_t examined = 0;
    if (TakeFolder(rec.mask_, rec.want_, rec.listing_, examined) != 0) return m.dos.error = 18;
    const std::vector<SearchEntry>& entries = rec.listing_->entries;
    auto before = [](const std::string& name, const SearchEntry& f) { return name < f.name; };
    const auto next = std::upper_bound(entries.begin(), entries.end(), rec.last_, before);
    rec.at_ = static_cast<size_t>(next - entries.begin());
  }
  if (rec.at_ >= rec.listing_->entries.size()) {
    rec.listing_.reset();  // the end: nothing is kept
    return m.dos.error = 18;
  }
  return Deliver(rec);
}

// ---- PATH, environment, files ---------------------------------------------

namespace {

bool IsPlainFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The host path of a DOS name in a folder that the host names (with its
// '/' at the end, or empty for the current folder): the host form of the
// name when that names an entry, else the entry whose DOS name matches it
// without regard to case (the first in directory search order), else the
// host form unchanged (a new file).
std::string ResolveIn(const std::string& folder, std::string_view dos_name) {
  const std::string given = folder + HostSpelling(dos_name);
  std::error_code ec;
  if (std::filesystem::symlink_status(given, ec).type() != std::filesystem::file_type::not_found &&
      !ec) {
    return given;
  }
  const std::string key = UpperCp860(dos_name);
  std::string best;
  std::filesystem::directory_iterator it(folder.empty() ? std::string(".") : folder, ec), end;
  if (ec) return given;
  for (; it != end; it.increment(ec)) {
    if (ec) break;
    const std::string entry = it->path().filename().string();
    const std::optional<std::string> dos = DosSpelling(entry);
    if (!dos || UpperCp860(*dos) != key) continue;
    // The first in search order: by name, byte-wise (the DOS names in
    // capitals are equal here).
    if (best.empty() || entry < best) best = entry;
  }
  return best.empty() ? given : folder + best;
}

// HostFileName without the charge.
std::string ResolveName(std::string_view name) {
  if (name.empty()) return std::string();
  const size_t slash = name.find_last_of("/\\");
  if (slash == std::string_view::npos) return ResolveIn(std::string(), name);
  const std::string_view base = name.substr(slash + 1);
  if (base.empty()) return HostSpelling(name);
  return ResolveIn(HostSpelling(name.substr(0, slash + 1)), base);
}

// A plain file that a DOS program may open under that host path.
bool IsFolderFile(const std::string& path) { return StaysInFolder(path) && IsPlainFile(path); }

}  // namespace

std::string FSearch(std::string_view name, std::string_view dir_list) {
  Machine& m = CurrentMachine();
  if (name.empty()) {
    m.Charge(cost::kDosCall);
    return {};
  }
  std::chrono::nanoseconds spent = cost::kFileOpen;
  std::string found;
  if (const std::string here = ResolveName(name); IsFolderFile(here)) {
    found = here;
  } else {
    size_t start = 0;
    while (start <= dir_list.size()) {
      size_t end = dir_list.find_first_of(";:", start);
      if (end == std::string_view::npos) end = dir_list.size();
      std::string dir(dir_list.substr(start, end - start));
      start = end + 1;
      if (dir.empty()) continue;
      std::replace(dir.begin(), dir.end(), '\\', '/');
      if (dir.back() != '/') dir += '/';
      spent += cost::kFileOpen;
      const std::string candidate = ResolveIn(dir, name);
      if (IsPlainFile(candidate)) {
        found = candidate;
        break;
      }
    }
  }
  m.Charge(spent);
  return found;
}

std::string GetEnv(std::string_view name) {
  CurrentMachine().Charge(cost::kGetEnv);
  const char* v = std::getenv(std::string(name).c_str());
  return v ? std::string(v) : std::string();
}

int64_t DiskFree(uint8_t drive) {
  Machine& m = CurrentMachine();
  m.Charge(cost::kDiskFree);
  if (drive != 0) return -1;
  if (m.dos.free_space) return m.dos.free_space();
  struct statvfs vfs {};
  if (::statvfs(".", &vfs) != 0) return -1;
  const unsigned __int128 bytes = static_cast<unsigned __int128>(vfs.f_bavail) * vfs.f_frsize;
  return bytes > static_cast<unsigned __int128>(INT64_MAX) ? INT64_MAX
                                                           : static_cast<int64_t>(bytes);
}

std::string HostFileName(std::string_view name) {
  CurrentMachine().Charge(cost::kFileOpen);
  return ResolveName(name);
}

bool FileExists(std::string_view name) {
  CurrentMachine().Charge(cost::kFileOpen);
  return !name.empty() && IsFolderFile(ResolveName(name));
}

// ---- exit ----------------------------------------------------------------

void Halt(int code) { throw ProgramExit(code); }

void RunError(int code) { throw RunTimeError(code); }

}  // namespace pc
