#include "workbench/core/mlp.h"

#include <algorithm>
#include <cmath>

#include "common/rounding.h"
#include "workbench/core/number_format.h"

namespace sorvani {

void VectorCellTable::SetRowCount(int rows) {
  cells_.resize(static_cast<size_t>(std::max(0, rows)),
                std::vector<std::string>(static_cast<size_t>(columns_)));
}

void VectorCellTable::SetCell(int col, int row, const std::string& text) {
  if (col < 0 || col >= columns_ || row < 0 || row >= RowCount()) return;
  cells_[static_cast<size_t>(row)][static_cast<size_t>(col)] = text;
}

const std::string& VectorCellTable::Cell(int col, int row) const {
  static const std::string kEmpty;
  if (col < 0 || col >= columns_ || row < 0 || row >= RowCount()) return kEmpty;
  return cells_[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

// Loops over the hidden layer run to HiddenCount - 1; the neurons exist up to
// the last Init, so a count raised without Init never reads past them.
int TMLP::ActiveCount() const {
  return std::min<int>(HiddenCount, static_cast<int>(Neurons.size()));
}

void TMLP::Init() {
  Neurons.resize(static_cast<size_t>(std::max<int32_t>(0, HiddenCount)));
  overflow_ = false;
  RandomizeWeights();
}

void TMLP::RandomizeWeights() {
  auto draw = [this] {
    const double r = static_cast<double>(random_.Below(1000));
    return r / 1000 * 2 * InitRange - InitRange;
  };
  const int n = ActiveCount();
  for (int i = 0; i < n; ++i) {
    THiddenNeuron& h = Neurons[static_cast<size_t>(i)];
    h.InputWeight = draw();
    h.OutputWeight = draw();
    h.Bias = draw();
  }
  OutputBias = draw();
}

// The working scale is [-1, 1]. The mappings are written around the middle
// of each range, (max + min) / 2, and its half width, (max - min) / 2: the
// same linear maps as (x - max) * 2 / (max - min) + 1 and
// max + (v - 1) * (max - min) / 2, but with the fixed bounds -1..1 they are
// exactly the identity (the other form loses the low bits of small values
// in the subtraction of 1) and never overflow on the doubling.
void TMLP::SetInput(double x) {
  Input = (x - (InputMax + InputMin) / 2) * (2 / (InputMax - InputMin));
}

void TMLP::SetTarget(double y) {
  Target = (y - (OutputMax + OutputMin) / 2) * (2 / (OutputMax - OutputMin));
}

double TMLP::GetOutput() const {
  return (OutputMax + OutputMin) / 2 + Output * ((OutputMax - OutputMin) / 2);
}

double TMLP::GetHiddenOutput(int32_t j) const {
  if (j < 0 || j >= ActiveCount()) return 0;
  const THiddenNeuron& h = Neurons[static_cast<size_t>(j)];
  return (OutputMax + OutputMin) / 2 + h.Value * h.OutputWeight * ((OutputMax - OutputMin) / 2);
}

// tanh written as (1 - e^(-2x)) / (1 + e^(-2x)). For x below about -354.9 the
// exponential overflows and the quotient is NaN, which the forward pass sees
// in Output.
double TMLP::Activation(double x) {
  const double e = std::exp(-2 * x);
  return (1 - e) / (1 + e);
}

void TMLP::Forward() {
  double out = OutputBias;
  bool finite = true;
  const int n = ActiveCount();
  for (int i = 0; i < n; ++i) {
    THiddenNeuron& h = Neurons[static_cast<size_t>(i)];
    // The net input is a stored value of its own: one beyond the range of a
    // double is an overflow even where the activation would hide it (the
    // hyperbolic tangent of +infinity is a plain 1).
    const double net = Input * h.InputWeight + h.Bias;
    finite &= std::isfinite(net);
    const double v = Activation(net);
    h.Value = v;
    out = v * h.OutputWeight + out;
  }
  Output = out;
  // A non-finite activation or product reaches Output as an infinity or a
  // NaN (0 times either is NaN).
  if (!finite || !std::isfinite(out)) overflow_ = true;
}

void TMLP::Evaluate() { Forward(); }

void TMLP::ComputeDeltas() {
  Error = Target - Output;
  bool finite = std::isfinite(Error);
  const int n = ActiveCount();
  for (int i = 0; i < n; ++i) {
    THiddenNeuron& h = Neurons[static_cast<size_t>(i)];
    h.Delta = Error * h.OutputWeight * (1 - h.Value * h.Value);
    finite &= std::isfinite(h.Delta);
  }
  if (!finite) overflow_ = true;
}

void TMLP::UpdateWeights() {
  OutputBias = OutputBias + LearningRate * Error;
  bool finite = std::isfinite(OutputBias);
  const int n = ActiveCount();
  for (int i = 0; i < n; ++i) {
    THiddenNeuron& h = Neurons[static_cast<size_t>(i)];
    h.Bias += LearningRate * h.Delta;
    h.OutputWeight += LearningRate * Error * h.Value;
    h.InputWeight += LearningRate * h.Delta * Input;
    finite &= std::isfinite(h.Bias) && std::isfinite(h.OutputWeight) &&
              std::isfinite(h.InputWeight);
  }
  if (!finite) overflow_ = true;
}

void TMLP::TrainStep() {
  Forward();
  ComputeDeltas();
  UpdateWeights();
}

int32_t TMLP::GetLearningRate1000() const {
  return static_cast<int32_t>(rn::RoundHalfEven(LearningRate * 1000));
}

void TMLP::SetLearningRate1000(int32_t v) { LearningRate = static_cast<double>(v) / 1000; }

int32_t TMLP::GetInitRange100() const {
  return static_cast<int32_t>(rn::RoundHalfEven(InitRange * 100));
}

void TMLP::SetInitRange100(int32_t v) { InitRange = static_cast<double>(v) / 100; }

void TMLP::FillSynapsisGrid(TextCellTable& grid, char decimalSeparator) const {
  grid.SetRowCount(HiddenCount + 1);
  grid.SetCell(0, 0, "Neurônio");
  grid.SetCell(1, 0, "Entrada");
  grid.SetCell(2, 0, "Saída");
  grid.SetCell(3, 0, "Bias");
  grid.SetCell(4, 0, "Bias de Saída");
  const int n = ActiveCount();
  for (int i = 0; i < n; ++i) {
    const THiddenNeuron& h = Neurons[static_cast<size_t>(i)];
    grid.SetCell(0, i + 1, std::to_string(i + 1));
    grid.SetCell(1, i + 1, WeightCellText(h.InputWeight, decimalSeparator));
    grid.SetCell(2, i + 1, WeightCellText(h.OutputWeight, decimalSeparator));
    grid.SetCell(3, i + 1, WeightCellText(h.Bias, decimalSeparator));
  }
  grid.SetCell(4, 1, WeightCellText(OutputBias, decimalSeparator));
}

}  // namespace sorvani
