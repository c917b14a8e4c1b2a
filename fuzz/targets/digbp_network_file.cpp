// digbp's network files ("*.RED"), read through the toolkit's load by
// extension: a refused file leaves the network as it was; an accepted one,
// saved and read again, gives the same network; and every computation of
// the program runs on it without leaving the real's range (the operation
// mode, the neuron table, training presentations of both stages, every
// kind of damage), after which what the program would store is read again.
#include <span>
#include <string>

#include "digbp/core/damage.h"
#include "digbp/core/network.h"
#include "digbp/core/operation.h"
#include "digbp/core/training.h"
#include "digitkit/core/by_extension.h"
#include "fuzz/check.h"
#include "fuzz/samples.h"

namespace {

// The toolkit's targets as digbp sets them for a network file.
digitkit::ByExtensionTargets NetworkTargets(digbp::NetworkBlock& into) {
  digitkit::ByExtensionTargets t;
  t.take_network_record = [&into](std::span<const uint8_t> record) {
    const std::string_view bytes(reinterpret_cast<const char*>(record.data()), record.size());
    const std::optional<digbp::NetworkBlock> b = digbp::DecodeNetworkBlock(bytes);
    if (!b) return false;
    into = *b;
    return true;
  };
  return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const digbp::Network base = rn::fuzz::DigbpSample();
  static const digitkit::PatternSet digits = rn::fuzz::SampleDigits();
  digbp::Network net = base;
  if (digitkit::LoadFromBytes("rede.red", rn::fuzz::AsText(data, size),
                              NetworkTargets(net.block)) != digitkit::FileResult::kOk) {
    FUZZ_REQUIRE(net.block == base.block, "a refused network file leaves the network as it was");
    return 0;
  }
  FUZZ_REQUIRE(digbp::CountsWithinLimits(net.block) && digbp::ValuesWithinLimits(net.block),
               "an accepted network keeps to the limits");
  const std::string saved = digbp::EncodeNetworkBlock(net.block);
  digbp::NetworkBlock again = base.block;
  FUZZ_REQUIRE(digitkit::LoadFromBytes("rede.red", saved, NetworkTargets(again)) ==
                   digitkit::FileResult::kOk,
               "the program reads the file it writes");
  FUZZ_REQUIRE(again == net.block, "saved and read again: the same network");

  // The operation mode, with noise, and its statistics (hidden neurons as
  // sign units).
  rn::Random rng(7);
  net.trainingStage = 2;
  digbp::StatisticsRun run;
  for (int d = 0; d <= 9; d += 3) {
    digbp::RecordPresentation(run,
                              digbp::PresentDigit(net, digits, d, rn::Real6(20.0), rng, 100u + d));
  }
  digbp::PerformanceTable table{};
  digbp::StoreRates(run, table);
  digbp::FormatStatisticsBlock(table);
  // The neuron table during the first stage (sigmoid hidden neurons).
  net.trainingStage = 1;
  digbp::BuildNeuronTable(net, digits);
  // A training step from the loaded weights: a presentation of the first
  // stage (sigmoid hidden neurons) with and without the entropy option, and
  // one of the second. (The program itself trains from random weights
  // only, but a step from any accepted network must be carried.)
  const digbp::NetworkBlock loaded = net.block;
  for (int mode = 0; mode < 3; ++mode) {
    digbp::Network step = net;
    digbp::Trainer t;
    digbp::StartStage(t, step, 2, rng, 11);  // keeps the weights
    if (mode < 2) {
      t.stage = 1;
      step.trainingStage = 1;
    }
    if (mode == 1) digbp::TrainingKey(t, step, 'E');
    digbp::Present(t, step, digits, rng);
  }

  // Every kind of damage (disturbances at 1000 %), then a forward pass;
  // the damaged network, stored, is read again.
  net.block = loaded;
  uint32_t seed = 1;
  const digbp::ClockSeedSource clock = [&seed] { return seed += 7919; };
  digbp::DisturbSynapses(net.block, rn::Real6(1000.0), rng, clock);
  digbp::DisturbNeurons(net.block, rn::Real6(-1000.0), rng, clock);
  digbp::CutLayer1(net.block, 20, rng, clock);
  digbp::CutLayer2(net.block, 5, rng, clock);
  digbp::KillHiddenNeuron(net.block, 1);
  digbp::KillTwoRandomNeurons(net.block, rng, clock);
  net.trainingStage = 1;
  digbp::ForwardPass(net, digits[3]);
  net.trainingStage = 2;
  digbp::ForwardPass(net, digits[8]);
  FUZZ_REQUIRE(digbp::DecodeNetworkBlock(digbp::EncodeNetworkBlock(net.block)).has_value(),
               "a damaged network is read again");
  return 0;
}
