// Real-time cost of the directory search on the headless backend: one
// whole listing (FindFirst, then FindNext to the end) of a folder of N
// plain files, as ListDataFiles and the file choosers make it. The counters
// give the host time and the emulated time per name found; both should stay
// flat as the folder grows.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "pc/dos.h"
#include "pc/headless.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder of `files` empty files "F0000000.KOH", ..., current while
// the object lives.
class FolderOfFiles {
 public:
  explicit FolderOfFiles(int64_t files) : previous_(fs::current_path()) {
    std::random_device rd;
    path_ = fs::temp_directory_path() /
            ("rn-bench-dos-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    fs::create_directories(path_);
    fs::current_path(path_);
    for (int64_t i = 0; i < files; ++i) {
      std::string name = std::to_string(10'000'000 + i);  // eight digits, the first made an F
      name[0] = 'F';
      name.append(".KOH");
      std::ofstream(name, std::ios::binary);
    }
  }
  ~FolderOfFiles() {
    std::error_code ec;
    fs::current_path(previous_, ec);
    fs::remove_all(path_, ec);
  }
  FolderOfFiles(const FolderOfFiles&) = delete;
  FolderOfFiles& operator=(const FolderOfFiles&) = delete;

 private:
  fs::path previous_, path_;
};

void BM_ListFolder(benchmark::State& state) {
  const int64_t files = state.range(0);
  FolderOfFiles folder(files);
  pc::HeadlessMachine hm;
  int64_t found = 0;
  double emulated_ms = 0;
  std::chrono::steady_clock::duration host{};
  hm.Run([&] {
    for (auto _ : state) {
      const double before = hm.EmulatedMs();
      const auto start = std::chrono::steady_clock::now();
      pc::SearchRec rec;
      for (int r = pc::FindFirst("*.koh", pc::attr::Archive, rec); r == 0; r = pc::FindNext(rec))
        ++found;
      host += std::chrono::steady_clock::now() - start;
      emulated_ms += hm.EmulatedMs() - before;
    }
  });
  if (found != files * static_cast<int64_t>(state.iterations())) {
    state.SkipWithError("the listing did not find every file once");
    return;
  }
  state.SetItemsProcessed(found);
  state.counters["host_us_per_name"] = std::chrono::duration<double, std::micro>(host).count() /
                                       static_cast<double>(found);
  state.counters["emulated_us_per_name"] = emulated_ms * 1000.0 / static_cast<double>(found);
}
BENCHMARK(BM_ListFolder)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
