// The damage simulation of digbp without its screen: synapses cut at
// random or disturbed by random factors, hidden neurons killed, or every
// neuron's incoming weights disturbed. Only the used neurons are touched.
//
// The generator is reseeded from the clock before every draw named below;
// the caller gives a function that reads the clock (rn::ClockSeed of the
// DOS time of day), so that the core stays free of the machine. Cuts of
// one run compare a draw only with the pair cut just before: a draw equal
// to it is drawn again (after a new reseed), so the clock must move on for
// the run to go on, as it does on the machine.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "common/random.h"
#include "common/real6.h"
#include "digbp/core/network.h"

namespace digbp {

using ClockSeedSource = std::function<uint32_t()>;

// The number of cuts that a percentage asks for: Trunc(p / 100 * (55 *
// hidden)) in layer 1, Trunc(p / 100 * (outputs * (hidden + 1))) in layer 2;
// 0 for any negative percentage (nothing is cut). nullopt when the count
// would pass 32767, the largest 16-bit count: such a percentage is asked
// again, every other one is used as typed. The bound thus depends on the
// layer's size: with 10 hidden neurons layer 1 takes up to 5957.8 %.
std::optional<int> CutCountLayer1(const NetworkBlock& b, Real6 p);
std::optional<int> CutCountLayer2(const NetworkBlock& b, Real6 p);

// Whether disturbing the network by p (partial damage of the synapses or
// uniform damage of the neurons, which multiply the same values) keeps
// every value within kMaxNetworkValue (network.h), the largest value a
// network may hold and still compute with: the largest magnitude among
// the used weights and biases, times the largest factor p can draw
// (1 + |p| / 100), must stay within it. 0 % changes nothing and is always
// taken; so is any percentage on a network whose used values are all 0.
bool DisturbPercentAccepted(const NetworkBlock& b, Real6 p);

// The last cut of a run: false when count is 0, otherwise whether (a, b) is
// the pair cut last.
struct CutPair {
  uint8_t a = 0, b = 0;
};
bool IsCutInLayer1(const CutPair& last, uint8_t source, uint8_t neuron, int count);
bool IsCutInLayer2(const CutPair& last, uint8_t hidden, uint8_t output, int count);

// n cuts: layer 1 sets hiddenWeights[input][hidden] to 0, layer 2
// outputWeights[hidden][output]. Returns the last cut pair.
CutPair CutLayer1(NetworkBlock& b, int n, rn::Random& rng, const ClockSeedSource& clock);
CutPair CutLayer2(NetworkBlock& b, int n, rn::Random& rng, const ClockSeedSource& clock);

// A damage factor: reseed, e := random real * p / 100, then 1 - e or 1 + e
// as a draw below 2 gives 0 or 1.
Real6 DamageFactor(Real6 p, rn::Random& rng, uint32_t clockSeed);

// Both disturbances hold a product beyond kMaxNetworkValue (network.h) at
// that bound, with its sign.
// Partial damage: every used value times its own factor, in the order
// hidden biases, output biases, hidden weights (neuron-major), output
// weights (output-major).
void DisturbSynapses(NetworkBlock& b, Real6 p, rn::Random& rng, const ClockSeedSource& clock);

// Kills hidden neuron h (1..hiddenNeuronCount): its bias, its 54 input
// weights and its weights to the used outputs become 0.
void KillHiddenNeuron(NetworkBlock& b, int h);
// Kills two different random hidden neurons and returns them (first,
// second). A network of a single hidden neuron has no second one to draw:
// that one neuron is killed and second is 0.
std::pair<int, int> KillTwoRandomNeurons(NetworkBlock& b, rn::Random& rng,
                                         const ClockSeedSource& clock);

// One factor per neuron: each hidden neuron's 54 input weights and bias,
// then each output's weights from the used hidden neurons and its bias.
void DisturbNeurons(NetworkBlock& b, Real6 p, rn::Random& rng, const ClockSeedSource& clock);

}  // namespace digbp
