// VELT's set-up files ("*.vlt"): a refused file leaves the whole state as
// it was; an accepted one, saved and read again, gives the same state (with
// every real as the file holds it: a file may carry more digits than the
// program writes) and the same text; and a simulation runs on the set-up
// loaded. The input also goes through the file read, with a limit that it
// reaches: within the limit a file reads as its bytes do, beyond it as they
// do or refused as incomplete, leaving the state as it was.
#include <string>

#include "common/numform.h"
#include "fuzz/check.h"
#include "fuzz/file_read.h"
#include "fuzz/samples.h"
#include "velt/core/clusters.h"
#include "velt/core/regions.h"
#include "velt/core/setup_file.h"
#include "velt/core/simulation.h"
#include "velt/core/state.h"

namespace {

// The state with the reals that a set-up file holds rounded as the file
// holds them.
velt::State AsStored(velt::State st) {
  velt::ClusterSet& c = st.clusters;
  velt::Network& net = st.net;
  auto stored = [](rn::Real6& v) { v = rn::Real17Value(v); };
  const int last = velt::LastSlot(c.count);
  for (int i = velt::kFirstOutput; i <= last; ++i) {
    if (c.shape[i] == velt::Shape::Circle) {
      for (rn::Real6* v : {&c.circleX[i], &c.circleY[i], &c.circleRadius[i]}) stored(*v);
    } else {
      for (rn::Real6* v : {&c.rectX[i], &c.rectY[i], &c.rectWidth[i], &c.rectHeight[i]}) stored(*v);
    }
  }
  for (int i = 1; i <= last; ++i) {
    if (st.flags.biasesEntered) {
      stored(c.probability[i]);
      stored(net.initialW0[i]);
    }
    if (st.flags.synapsesEntered) {
      stored(net.initialWx[i]);
      stored(net.initialWy[i]);
    }
  }
  return st;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const velt::State base = rn::fuzz::VeltSample();
  velt::State st = base;
  const velt::SetupFileError parsed = velt::ParseSetupFile(rn::fuzz::AsText(data, size), st);
  rn::fuzz::CheckFileRead("input.vlt", rn::fuzz::AsText(data, size), base, parsed, st,
                          velt::SetupFileError::Truncated, &velt::ReadSetupFile);
  if (parsed != velt::SetupFileError::None) {
    FUZZ_REQUIRE(st == base, "a refused set-up file leaves the state as it was");
    return 0;
  }
  const int n = st.clusters.count;
  FUZZ_REQUIRE(n >= 0 && n <= velt::kMaxClusters, "count within 0 to 5");
  FUZZ_REQUIRE(st.flags.saved && !st.flags.simulationHasRun,
               "a load marks the set-up saved and fresh");
  if (st.flags.clustersDefined) {
    for (int k = 1; k <= n; ++k) {
      FUZZ_REQUIRE(st.clusters.classOf[k] >= 1 && st.clusters.classOf[k] <= velt::kMaxClusters,
                   "defined clusters have classes 1 to 5");
    }
  }

  const std::string text = velt::FormatSetupFile(st);
  velt::State again = st;
  FUZZ_REQUIRE(velt::ParseSetupFile(text, again) == velt::SetupFileError::None,
               "the program reads the file it writes");
  FUZZ_REQUIRE(again == AsStored(st), "saved and read again: the same state");
  FUZZ_REQUIRE(velt::FormatSetupFile(again) == text, "saved and read again: the same text");
  velt::State fromFile = st;
  FUZZ_REQUIRE(velt::ReadSetupFile(fromFile, rn::fuzz::ScratchFile("saved.vlt", text)) ==
                       velt::SetupFileError::None &&
                   fromFile == again,
               "the program reads the file it writes from the disk");

  // Menu S on the loaded set-up: a random set first when none is defined,
  // then a fresh start and some iterations, and the decision regions.
  velt::State run = st;
  if (velt::NeedsRandomClusters(run)) velt::RandomClusters(run, 12345);
  velt::StartFresh(run);
  for (int i = 0; i < 8; ++i) {
    if (velt::Iterate(run) == velt::IterationResult::Overflow) break;
  }
  velt::EndRun(run);
  for (int i = -2; i <= 2; ++i)
    velt::RegionShadeAt(run, rn::Real6(0.4 * i), rn::Real6(-0.3 * i), 3);
  return 0;
}
