// kohsim's cluster files ("*.koh"): a refused file leaves the whole state
// as it was; an accepted one, saved and read again, gives the same state
// (with every real as the file holds it) and the same text; and the
// clusters loaded can be trained on under every rule. The input also goes
// through the file read, with a limit that it reaches: within the limit a
// file reads as its bytes do, beyond it as they do or refused as
// incomplete, leaving the state as it was.
#include <string>

#include "common/numform.h"
#include "common/random.h"
#include "fuzz/check.h"
#include "fuzz/file_read.h"
#include "fuzz/samples.h"
#include "kohsim/core/cluster_file.h"
#include "kohsim/core/learning.h"

namespace {

// The state with the reals that a cluster file holds rounded as the file
// holds them.
kohsim::State AsStored(kohsim::State st) {
  kohsim::ClusterTable& t = st.clusters;
  for (int k = 1; k <= t.count && k <= kohsim::kMaxClusters; ++k) {
    if (t.kind[k] == kohsim::ClusterKind::Circle) {
      for (rn::Real6* v : {&t.circleX[k], &t.circleY[k], &t.circleRadius[k]})
        *v = rn::Real17Value(*v);
    } else {
      for (rn::Real6* v : {&t.rectX[k], &t.rectY[k], &t.rectWidth[k], &t.rectHeight[k]}) {
        *v = rn::Real17Value(*v);
      }
    }
    if (st.probabilitiesDefined) t.probability[k] = rn::Real17Value(t.probability[k]);
  }
  return st;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const kohsim::State base = rn::fuzz::KohsimSample();
  kohsim::State st = base;
  const kohsim::ClusterFileError parsed = kohsim::LoadClusterText(st, rn::fuzz::AsText(data, size));
  rn::fuzz::CheckFileRead("input.koh", rn::fuzz::AsText(data, size), base, parsed, st,
                          kohsim::ClusterFileError::Truncated, &kohsim::ReadClusterFile);
  if (parsed != kohsim::ClusterFileError::None) {
    FUZZ_REQUIRE(st == base, "a refused cluster file leaves the state as it was");
    return 0;
  }
  FUZZ_REQUIRE(st.dataFileUsed, "a load marks the file used");
  FUZZ_REQUIRE(st.clusters.count >= 0 && st.clusters.count <= kohsim::kMaxClusters,
               "count within 0 to 7");
  FUZZ_REQUIRE(st.clustersDefined == (st.clusters.count >= 1),
               "clusters defined unless the count is 0");
  for (int k = 1; k <= st.clusters.count; ++k) {
    FUZZ_REQUIRE(kohsim::ClusterInsideUnitCircle(st.clusters, k),
                 "a loaded cluster lies in the circle");
  }

  const std::string text = kohsim::FormatClusterFile(st);
  kohsim::State again = st;
  FUZZ_REQUIRE(kohsim::LoadClusterText(again, text) == kohsim::ClusterFileError::None,
               "the program reads the file it writes");
  FUZZ_REQUIRE(again == AsStored(st), "saved and read again: the same state");
  FUZZ_REQUIRE(kohsim::FormatClusterFile(again) == text, "saved and read again: the same text");
  kohsim::State fromFile = st;
  FUZZ_REQUIRE(kohsim::ReadClusterFile(fromFile, rn::fuzz::ScratchFile("saved.koh", text)) ==
                       kohsim::ClusterFileError::None &&
                   fromFile == again,
               "the program reads the file it writes from the disk");

  // A run on the loaded clusters, under each rule: nothing leaves the
  // real's range.
  rn::Random rng(1);
  for (kohsim::TrainingKind kind : {kohsim::TrainingKind::Simples, kohsim::TrainingKind::Convexa,
                                    kohsim::TrainingKind::Kohonen, kohsim::TrainingKind::ART}) {
    kohsim::State run = st;
    run.trainingKind = kind;
    kohsim::StartRun(run);
    for (unsigned i = 0; i < 12; ++i) kohsim::Present(run, rng, kohsim::ClockTime{1, 2, i % 60, i});
  }
  return 0;
}
