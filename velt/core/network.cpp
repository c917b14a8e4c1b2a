/*
 * Carries out one training step of a tanh network on the given State. ForwardSample leaves the
 * neuron outputs and the inputs of the output layer in st.net, and PropagateErrors reads them
 * back, so it must follow for the same sample and layer choice.
 */
#include "velt/core/network.h"

namespace velt {

Real6 GainTanh(Real6 x, Real6 g) {
  // A product far beyond the limit (a huge gain or net input) gives the
  // limit at once, also where 2gx itself would leave the range of a Real6.
  const double rough = 2.0 * x.Value() * g.Value();
  if (rough >= 1e30) return Real6(1);
  if (rough <= -1e30) return Real6(-1);
  const Real6 t = Real6(2) * x * g;
  // With e = exp(-2gx) the quotient equals tanh(gx): x = 0.5, g = 1 gives e = 0.368 and 0.462.
  // From 40 on, e is below 1E-17 and the result is taken as 1 or -1.
  if (Abs(t) < Real6(40)) {
    const Real6 e = rn::Exp(-t);
    return (Real6(1) - e) / (Real6(1) + e);
  }
  return t < Real6(0) ? Real6(-1) : Real6(1);
}

Real6 NeuronOutput(Real6 in1, Real6 in2, Real6 wx, Real6 wy, Real6 w0, Real6 g) {
  return GainTanh(in1 * wx + in2 * wy + w0, g);
}

void ForwardSample(State& st) {
  Network& net = st.net;
  const TrainingParameters& p = st.live;
  const int n = st.clusters.count;
  net.errorSum = 0;
  if (p.twoLayers) {
    for (int j = kHidden1; j <= kHidden2; ++j) {
      net.output[j] =
          NeuronOutput(net.sampleX, net.sampleY, net.wx[j], net.wy[j], net.w0[j], p.gainA);
    }
    net.input1 = net.output[kHidden1];
    net.input2 = net.output[kHidden2];
  } else {
    net.input1 = net.sampleX;
    net.input2 = net.sampleY;
  }
  for (int i = kFirstOutput; i <= LastSlot(n); ++i) {
    net.output[i] = NeuronOutput(net.input1, net.input2, net.wx[i], net.wy[i], net.w0[i], p.gainB);
    net.errorSum = net.errorSum + Abs(net.target[i] - net.output[i]);
  }
  // A decaying sum, not an average: a steady mean error of 0.2 settles at 0.2 / (1 - 0.9) = 2. The
  // count must not be 0.
  net.smoothedError = net.errorSum / Real6(n) + Real6(0.9) * net.smoothedError;
}

void PropagateErrors(State& st) {
  Network& net = st.net;
  const TrainingParameters& p = st.live;
  const int n = st.clusters.count;
  const int last = LastSlot(n);
  const Real6 one(1);
  const Real6 mu = p.momentum;
  const Real6 eta = p.learningRate;
  const Real6 keep = one - mu;

  SlotArray<Real6> delta{}, cx{}, cy{}, c0{};
  for (int i = kFirstOutput; i <= last; ++i) {
    const Real6 y = net.output[i];
    // The slope of the tanh is gain * (1 - y * y), so an output of exactly 1 or -1 gets delta 0
    // and learns nothing, however wrong it is.
    delta[i] = (net.target[i] - y) * (one - y * y) * p.gainB;
  }
  if (p.twoLayers) {
    Real6 s1 = 0, s2 = 0;
    for (int i = kFirstOutput; i <= last; ++i) {
      // Uses the output weights from before this step, which is why all weights are changed only
      // in the last loop.
      s1 = s1 + delta[i] * net.wx[i];
      s2 = s2 + delta[i] * net.wy[i];
    }
    const Real6 h1 = net.output[kHidden1];
    const Real6 h2 = net.output[kHidden2];
    delta[kHidden1] = (one - h1 * h1) * s1 * p.gainA;
    delta[kHidden2] = (one - h2 * h2) * s2 * p.gainA;
    for (int j = kHidden1; j <= kHidden2; ++j) {
      cx[j] = keep * net.sampleX * delta[j] + mu * net.dWx[j];
      cy[j] = keep * net.sampleY * delta[j] + mu * net.dWy[j];
      c0[j] = keep * delta[j] + mu * net.dW0[j];
    }
  }
  for (int i = kFirstOutput; i <= last; ++i) {
    // With momentum 0.9, a new term of 1 and a previous change of 0.5 this gives 0.1 + 0.45 =
    // 0.55. The learning rate is left out of the stored change, so a damped rate scales the
    // momentum part as well.
    cx[i] = keep * net.input1 * delta[i] + mu * net.dWx[i];
    cy[i] = keep * net.input2 * delta[i] + mu * net.dWy[i];
    c0[i] = keep * delta[i] + mu * net.dW0[i];
  }
  for (int i = p.twoLayers ? kHidden1 : kFirstOutput; i <= last; ++i) {
    net.wx[i] = net.wx[i] + eta * cx[i];
    net.wy[i] = net.wy[i] + eta * cy[i];
    net.w0[i] = net.w0[i] + eta * c0[i];
    net.dWx[i] = cx[i];
    net.dWy[i] = cy[i];
    net.dW0[i] = c0[i];
  }
}

void DampLearningRate(State& st) {
  st.live.learningRate = st.live.learningRate * st.live.damping;
}

}  // namespace velt
