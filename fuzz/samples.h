// The states that the fuzz targets load into and that the seed generator
// writes with the programs' own writers: each as a program holds it after
// some use (clusters typed, a network trained), so that a load that
// changes anything it should not is seen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/random.h"
#include "common/real6.h"
#include "digbp/core/network.h"
#include "digbp/core/training.h"
#include "digcpn/core/class_layer.h"
#include "digitkit/core/patterns.h"
#include "kohsim/core/clusters.h"
#include "kohsim/core/state.h"
#include "velt/core/clusters.h"
#include "velt/core/state.h"

namespace rn::fuzz {

// Ten digits that differ from one another, every cell lit or dark.
inline digitkit::PatternSet SampleDigits() {
  digitkit::PatternSet set;
  for (int d = 0; d < digitkit::kDigitCount; ++d) {
    rn::Random r(static_cast<uint32_t>(d * 7919 + 1));
    for (int k = 1; k <= digitkit::kPatternCells; ++k) {
      set[d].Cell(k) = r.Below(2) ? digitkit::kLit : digitkit::kDark;
    }
  }
  return set;
}

// kohsim with three typed clusters and their percentages, five neurons
// with initial weights, and the parameters of a run.
inline kohsim::State KohsimSample() {
  using rn::Real6;
  kohsim::State st;
  kohsim::ClusterTable& t = st.clusters;
  t.count = 3;
  kohsim::SetCircle(st, 1, Real6(0.5), Real6(0.25), Real6(0.2));
  kohsim::SetRectangle(st, 2, Real6(-0.3), Real6(-0.2), Real6(0.4), Real6(0.3));
  kohsim::SetCircle(st, 3, Real6(-0.1), Real6(0.6), Real6(0.15));
  t.rectX[1] = Real6(0.125);  // the other kind's fields, kept by a load
  t.probability[1] = Real6(20);
  t.probability[2] = Real6(30);
  t.probability[3] = Real6(50);
  st.clustersDefined = true;
  st.probabilitiesDefined = true;
  st.neurons.count = 5;
  for (int i = 1; i <= 5; ++i) {
    st.neurons.initialWx[i] = st.neurons.wx[i] = Real6(0.1 * i);
    st.neurons.initialWy[i] = st.neurons.wy[i] = Real6(-0.05 * i);
  }
  st.weightsDefined = true;
  st.trainingKind = kohsim::TrainingKind::Kohonen;
  st.training.stepRate = Real6(0.1);
  st.training.learningRate = Real6(0.5);
  st.training.radius = Real6(2);
  st.training.minDistance = Real6(0.05);
  st.training.minRadius = Real6(0.1);
  st.plotScale = 380;
  return st;
}

// VELT with two typed clusters of their own classes, probabilities,
// synapses and biases entered.
inline velt::State VeltSample() {
  using rn::Real6;
  velt::State st;
  velt::ClusterSet& c = st.clusters;
  velt::SetClusterCount(st, 2);
  velt::BeginClusterEntry(st);
  c.shape[3] = velt::Shape::Circle;
  c.circleX[3] = Real6(0.5);
  c.circleY[3] = Real6(-0.25);
  c.circleRadius[3] = Real6(0.1);
  c.shape[4] = velt::Shape::Rectangle;
  c.rectX[4] = Real6(-0.5);
  c.rectY[4] = Real6(0.75);
  c.rectWidth[4] = Real6(0.2);
  c.rectHeight[4] = Real6(0.3);
  for (int k = 1; k <= 2; ++k) {
    velt::OfferClass(st, k);
    velt::EndCluster(st, k);
  }
  c.probability[3] = Real6(40);
  c.probability[4] = Real6(60);
  st.flags.probabilitiesEntered = true;
  st.flags.synapsesEntered = true;
  st.flags.biasesEntered = true;
  for (int i = 1; i <= 4; ++i) {
    st.net.initialWx[i] = Real6(0.125 * i);
    st.net.initialWy[i] = Real6(-0.5 * i);
    st.net.initialW0[i] = Real6(0.25 * i);
  }
  st.initial.twoLayers = true;
  st.live = st.initial;
  return st;
}

// digbp after a short training of 12 hidden neurons and 10 outputs.
inline digbp::Network DigbpSample() {
  digbp::Network net;
  net.block.layerCount = 2;
  net.block.hiddenNeuronCount = 12;
  net.block.outputNeuronCount = 10;
  rn::Random rng(5);
  digbp::Trainer t;
  digbp::StartStage(t, net, 1, rng, 4242);
  const digitkit::PatternSet digits = SampleDigits();
  for (int i = 0; i < 300; ++i) digbp::Present(t, net, digits, rng);
  return net;
}

// digcpn with the sample digits as patterns and a few classes founded from
// them, their prototypes moved and made binary.
inline digcpn::ClassLayer DigcpnSample() {
  digcpn::ClassLayer L;
  L.patterns = SampleDigits();
  L.hammingThreshold = digcpn::ThresholdFromPercent(10);
  L.noiseCells = digcpn::NoiseCellsFromPercent(10);
  L.adaptationRate = rn::Real6(0.2);
  for (int d = 0; d < 6; ++d) digcpn::AddClass(L, L.patterns[d]);
  digcpn::MovePrototype(L, 2, L.patterns[7]);
  digcpn::BinarisePrototypes(L);
  L.winningClass = 2;
  return L;
}

}  // namespace rn::fuzz
