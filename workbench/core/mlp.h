// The workbench's network: a perceptron with one input, one hidden layer of
// hyperbolic-tangent neurons and one linear output, trained on-line (one
// sample per step) by backpropagation. It also holds the training
// parameters that the parameter window edits, and writes its weights into
// the synapse window's table.
//
// All arithmetic runs in double. A value that leaves the range of a double
// (an infinity or a NaN in any stored value, or the hyperbolic tangent's
// exponential overflowing, which in double begins for net inputs below about
// -354.9) sets the overflow flag; the training loop turns it into the
// "Floating point overflow" error (see training.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/random.h"

namespace sorvani {

// One (x, y) pair of a data set.
struct TSample {
  double X = 0;  // input value
  double Y = 0;  // target value
};

// One hidden neuron.
struct THiddenNeuron {
  double Value = 0;         // net input during the forward pass, then the output
  double Delta = 0;         // error term of the last training step
  double Bias = 0;          // weight table column "Bias"
  double InputWeight = 0;   // column "Entrada"
  double OutputWeight = 0;  // column "Saída"
};

// A table of text cells addressed by column and row, both from 0, such as the
// synapse window's grid. Texts are UTF-8.
class TextCellTable {
 public:
  virtual ~TextCellTable() = default;
  virtual void SetRowCount(int rows) = 0;
  virtual void SetCell(int col, int row, const std::string& text) = 0;
};

// A plain in-memory TextCellTable (rows of cells), for tests and for copying
// into a window's grid. Reading a cell never written gives "".
class VectorCellTable : public TextCellTable {
 public:
  explicit VectorCellTable(int columns = 5) : columns_(columns) {}
  void SetRowCount(int rows) override;
  void SetCell(int col, int row, const std::string& text) override;
  int RowCount() const { return static_cast<int>(cells_.size()); }
  int ColumnCount() const { return columns_; }
  const std::string& Cell(int col, int row) const;

 private:
  int columns_;
  std::vector<std::vector<std::string>> cells_;
};

class TMLP {
 public:
  // Create: the defaults (Epochs 100000, InitRange 0.2, HiddenCount 3,
  // LearningRate 0.1, bounds -1..1, everything else 0), no neurons yet; the
  // owner calls Init next. The network owns the program's one random
  // generator, which starts at seed 0 and is never reseeded, so the first
  // network after start is the same at every start and every later Init
  // continues the sequence.
  TMLP() = default;
  TMLP(const TMLP&) = delete;
  TMLP& operator=(const TMLP&) = delete;

  // Sets the number of neurons to HiddenCount (neurons already present keep
  // their fields, new ones start at zero), then RandomizeWeights. Also clears
  // the overflow flag.
  void Init();
  // Draws every weight anew: for each neuron its InputWeight, OutputWeight,
  // Bias, then OutputBias; each r / 1000 * 2 * InitRange - InitRange with r a
  // whole number below 1000 from the generator.
  void RandomizeWeights();

  void SetInput(double x);   // Input := x mapped into the working scale
  void SetTarget(double y);  // Target := y mapped into the working scale
  void Evaluate();           // forward pass on the current Input
  void TrainStep();          // forward pass, deltas, weight update
  double GetOutput() const;  // Output mapped into the data scale
  // Neuron j's output times its output weight (no output bias), mapped into
  // the data scale, from the last forward pass. j outside 0..HiddenCount-1
  // gives 0.
  double GetHiddenOutput(int32_t j) const;

  // Writes the weight table: row 0 the headers "Neurônio", "Entrada",
  // "Saída", "Bias", "Bias de Saída"; row count HiddenCount + 1; row i + 1
  // the neuron number i + 1 and its three weights; column 4 of row 1 the
  // output bias. Weights are cut (toward zero) to 8 decimals and written in
  // the general number format with the given decimal separator.
  void FillSynapsisGrid(TextCellTable& grid, char decimalSeparator) const;

  int32_t GetEpochs() const { return Epochs; }
  void SetEpochs(int32_t v) { Epochs = v; }
  int32_t GetHiddenCount() const { return HiddenCount; }
  // Only stores the number; Init must follow before the network is used.
  void SetHiddenCount(int32_t v) { HiddenCount = v; }
  // LearningRate * 1000 and InitRange * 100, rounded halves to even; the
  // setters store v / 1000 and v / 100.
  int32_t GetLearningRate1000() const;
  void SetLearningRate1000(int32_t v);
  int32_t GetInitRange100() const;
  void SetInitRange100(int32_t v);
  double GetInputMin() const { return InputMin; }
  double GetInputMax() const { return InputMax; }
  double GetOutputMax() const { return OutputMax; }

  // Read access to the registers and weights (tests, benchmarks).
  const std::vector<THiddenNeuron>& GetNeurons() const { return Neurons; }
  double GetOutputBias() const { return OutputBias; }
  double GetLearningRate() const { return LearningRate; }
  double GetInitRange() const { return InitRange; }
  double GetRawInput() const { return Input; }
  double GetRawTarget() const { return Target; }
  double GetRawOutput() const { return Output; }
  double GetError() const { return Error; }

  // True once a forward pass or training step since the last Init produced a
  // value outside the range of a double.
  bool Overflowed() const { return overflow_; }

  // The program's random generator (read access, for tests).
  const rn::Random& GetRandom() const { return random_; }

 private:
  void Forward();
  void ComputeDeltas();
  void UpdateWeights();
  static double Activation(double x);
  int ActiveCount() const;

  int32_t Epochs = 100000;
  std::vector<THiddenNeuron> Neurons;
  double InitRange = 0.2;
  int32_t HiddenCount = 3;
  double OutputBias = 0;
  double Output = 0;
  double Error = 0;
  double Target = 0;
  double Input = 0;
  double InputMax = 1.0;
  double OutputMax = 1.0;
  double InputMin = -1.0;
  double OutputMin = -1.0;
  double LearningRate = 0.1;

  rn::Random random_;
  bool overflow_ = false;
};

}  // namespace sorvani
