// What the forms take from the workbench's core, and the small conversions
// between its UTF-8 texts and the windows' strings: numbers in the general
// format with the locale's decimal separator, data-set files by the names
// the file dialog gives.
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "workbench/core/data_set.h"
#include "workbench/core/mlp.h"
#include "workbench/core/number_format.h"
#include "workbench/core/training.h"

namespace sorvani {

// The decimal separator of the user's locale ('.' or ',').
char LocaleDecimalSeparator();

// A number in the general format with the locale's separator.
QString GeneralText(double v);
// A grid cell's text back as a number; a text that is no number fails with
// the run time's message.
double GeneralValue(const QString& text);

// The automatic test-file name of a training file.
QString AutomaticTestName(const QString& trainFileName);

// Reads a data-set file. nullopt when the file does not exist; a file that
// cannot be read or holds a malformed number fails with the reader's message
// (all or nothing: no sample of it is given).
std::optional<std::vector<TSample>> ReadSamples(const QString& fileName);

}  // namespace sorvani
