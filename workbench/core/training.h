// The training loop and the error measure of the workbench, and the
// workbench's state object (network, sets, error curves, flags).
#pragma once

#include <stdexcept>
#include <vector>

#include "workbench/core/mlp.h"

namespace sorvani {

// A run that leaves the range of a double ends with this error; what() is
// "Floating point overflow", the text the error box shows.
class FloatingPointOverflow : public std::runtime_error {
 public:
  FloatingPointOverflow() : std::runtime_error("Floating point overflow") {}
};

// The error measure: the plain mean of the squared errors (output - Y) over
// the set, in the data scale, each sample evaluated on its own forward pass.
// Changes no weight. An empty set gives 0. Throws FloatingPointOverflow when
// a value leaves the range of a double.
double MeanSquaredError(TMLP& net, const std::vector<TSample>& set);

// The training loop. With an empty training set it does nothing and returns
// false. Otherwise trainError gets E div 10 entries and testError as many
// when testSet is not empty (none when it is), all 0 at first, where E is
// net.GetEpochs(); then for step i from 1 to E the training samples are
// presented in file order, cyclically, one TrainStep each; after every step
// i that is a multiple of 10, entry i/10 - 1 of trainError (and of testError
// when there is a test set) gets the MeanSquaredError of its set. Returns
// true.
// When a value leaves the range of a double it throws FloatingPointOverflow
// at that step; the curves then hold the entries computed so far and 0
// beyond, and the network the weights of that moment.
bool TrainRun(TMLP& net, const std::vector<TSample>& trainSet,
              const std::vector<TSample>& testSet, std::vector<double>& trainError,
              std::vector<double>& testError);

// What a training command did.
enum class TrainOutcome {
  Skipped,   // already trained, or no training set: nothing happened
  Trained,   // ran to its end: Trained is now true
  Overflow,  // stopped by "Floating point overflow"; the window reset has run
};

// The workbench's state: one object, made fresh for each run of the program.
// Start-up: construct, then StartupReset (the network's first Init).
struct SorvaniState {
  TMLP Net;
  std::vector<TSample> TrainSet;  // in file order
  std::vector<TSample> TestSet;   // in file order, may be empty
  std::vector<double> TrainError;  // entry k: error after step 10 * (k + 1)
  std::vector<double> TestError;
  bool ShowHidden = false;
  bool Trained = false;

  // The start-up reset: Net.Init, both sets and curves emptied, Trained and
  // ShowHidden false.
  void StartupReset();
  // The reset after the data-set window's or the parameter window's OK:
  // Net.Init (new weights), Trained false, curves emptied; sets and
  // ShowHidden stay. The menu follows Trained: "&Treinar" enabled while it is
  // false, "Gráfico do Erro" while it is true.
  void WindowReset();
  // The "&Treinar" command: nothing while Trained or without a training set;
  // else TrainRun and Trained := true. On an overflow it runs WindowReset,
  // so that the next run starts from fresh weights, and returns Overflow:
  // the caller shows FloatingPointOverflow().what() in the error box.
  TrainOutcome Train();
};

}  // namespace sorvani
