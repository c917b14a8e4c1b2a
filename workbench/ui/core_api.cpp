/*
 * Bridges the windows' QString values and the core's std::string, std::filesystem and status
 * results. Formatting and parsing ask for the separator at each call, so both follow the locale
 * then in force, and failures reach the caller as std::runtime_error.
 */
#include "workbench/ui/core_api.h"

#include <QFile>
#include <QLocale>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace sorvani {

char LocaleDecimalSeparator() {
  const QString sep = QLocale().decimalPoint();
  // Anything but a comma becomes a dot, so a locale with some other separator still yields one of
  // these two.
  return sep == "," ? ',' : '.';
}

QString GeneralText(double v) {
  return QString::fromStdString(FormatGeneral(v, LocaleDecimalSeparator()));
}

double GeneralValue(const QString& text) {
  const std::string s = text.toStdString();
  const auto v = ParseGeneral(s, LocaleDecimalSeparator());
  if (!v) throw std::runtime_error("'" + s + "' is not a valid floating point value");
  return *v;
}

QString AutomaticTestName(const QString& trainFileName) {
  return QString::fromStdString(AutoTestFileName(trainFileName.toStdString()));
}

std::optional<std::vector<TSample>> ReadSamples(const QString& fileName) {
  const QByteArray encoded = QFile::encodeName(fileName);
  DataSetReadResult r = ReadDataSetFile(std::filesystem::path(encoded.toStdString()));
  // A missing file is kept apart from the failures, so callers can pass over it quietly while the
  // other two statuses throw.
  switch (r.status) {
    case DataSetReadResult::Status::Ok:
      return std::move(r.Samples);
    case DataSetReadResult::Status::Missing:
      return std::nullopt;
    case DataSetReadResult::Status::OpenFailed:
    case DataSetReadResult::Status::BadNumber:
      break;
  }
  throw std::runtime_error(r.Message);
}

}  // namespace sorvani
