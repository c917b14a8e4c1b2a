/*
 * Turns the cluster table into text and back, and moves that text to and from a file. Loading runs
 * in two stages: Parse fills a separate result from the text, then Take copies it into the state
 * only when no error was recorded. Reading from a path and loading from a string share both
 * stages, so the same checks apply to each. Parse must consume lines in exactly the order
 * FormatClusterFile emits them; a change to one needs the matching change in the other.
 */
#include "kohsim/core/cluster_file.h"

#include <cctype>

#include "common/numform.h"
#include "common/safe_file.h"
#include "common/text_reader.h"
#include "kohsim/core/clusters.h"

namespace kohsim {

std::optional<std::string> ClusterFileName(std::string_view typed) {
  if (typed.empty()) return std::nullopt;
  std::string name(typed);
  name += ".koh";
  // As on the PC: the typed text and the extension must make a DOS name.
  if (!rn::IsDosFileName(name)) return std::nullopt;
  return name;
}

const char* ClusterFileMessage(ClusterFileError e) {
  switch (e) {
    case ClusterFileError::None: return "";
    case ClusterFileError::NotFound: return "Arquivo nao encontrado";
    case ClusterFileError::BadCount: return "Numero de clusters invalido";
    case ClusterFileError::BadNumber: return "Numero invalido no arquivo";
    case ClusterFileError::Truncated: return "Arquivo incompleto";
    case ClusterFileError::OutOfCircle: return "Cluster fora do circulo";
    case ClusterFileError::WriteFailed: return "Erro ao gravar o arquivo";
  }
  // Reached only by a value outside the enumerators, since each of them returns inside the switch.
  return "";
}

std::string FormatClusterFile(const State& st) {
  const ClusterTable& t = st.clusters;
  const int count = t.count;
  // The cap keeps the loops below within entries 1 to kMaxClusters, whatever count holds.
  const int last = count < kMaxClusters ? count : kMaxClusters;
  std::string out;
  auto line = [&out](const std::string& s) {
    out += s;
    out += "\r\n";
  };
  auto r17 = [](Real6 v) { return rn::Real17(v.Value()); };
  line(std::to_string(count));
  line(st.probabilitiesDefined ? "TRUE" : "FALSE");
  for (int k = 1; k <= last; ++k) line(t.kind[k] == ClusterKind::Circle ? "circle" : "rectangle");
  for (int k = 1; k <= last; ++k) {
    if (t.kind[k] == ClusterKind::Circle) {
      line(r17(t.circleX[k]) + " " + r17(t.circleY[k]));
      line(r17(t.circleRadius[k]));
    } else {
      line(r17(t.rectX[k]) + " " + r17(t.rectY[k]));
      line(r17(t.rectWidth[k]) + " " + r17(t.rectHeight[k]));
    }
  }
  // Percentages not marked as defined are left out. Four clusters saved this way load back with 25
  // each, and the load then marks them as defined.
  if (st.probabilitiesDefined) {
    for (int k = 1; k <= last; ++k) line(r17(t.probability[k]));
  }
  return out;
}

namespace {

using Reader = rn::TextReader;

// One real; false with the error set when it is missing or not a number.
bool ReadReal(Reader& r, Real6& v, ClusterFileError& error) {
  switch (r.ReadReal6(v)) {
    case Reader::RealResult::Ok:
      return true;
    case Reader::RealResult::Missing:
      error = ClusterFileError::Truncated;
      return false;
    case Reader::RealResult::NotANumber:
      break;
  }
  error = ClusterFileError::BadNumber;
  return false;
}

ClusterFileContents Parse(Reader& r, const ClusterTable& current) {
  ClusterFileContents res;
  // Work happens on a copy, so an early return leaves half-read fields in res only, never in the
  // caller's table.
  res.table = current;
  ClusterTable& t = res.table;

  // Count 0 is what a save before any cluster was defined writes.
  const auto count = rn::ParseInt(r.Token());
  // The range test comes before the cast to int16_t and before count is used as a loop bound for
  // the table's entries.
  if (!count || *count < 0 || *count > kMaxClusters) {
    res.error = ClusterFileError::BadCount;
    return res;
  }
  r.SkipLine();
  t.count = static_cast<int16_t>(*count);
  const int n = t.count;

  const std::string_view second = r.Line();
  // The length test guards second[c]: "TRU" is too short and means no percentages, while "true"
  // and "TRUEX" both pass. The cast to unsigned char is needed because toupper is undefined for
  // negative values.
  bool withProbabilities = second.size() >= 4;
  for (size_t c = 0; c < 4 && withProbabilities; ++c) {
    withProbabilities = std::toupper(static_cast<unsigned char>(second[c])) == "TRUE"[c];
  }
  res.probabilitiesInFile = withProbabilities;

  for (int k = 1; k <= n; ++k) {
    t.kind[k] = r.Line() == "circle" ? ClusterKind::Circle : ClusterKind::Rectangle;
  }
  ClusterFileError& e = res.error;
  for (int k = 1; k <= n; ++k) {
    if (t.kind[k] == ClusterKind::Circle) {
      if (!ReadReal(r, t.circleX[k], e) || !ReadReal(r, t.circleY[k], e)) return res;
      r.SkipLine();
      if (!ReadReal(r, t.circleRadius[k], e)) return res;
      r.SkipLine();
    } else {
      if (!ReadReal(r, t.rectX[k], e) || !ReadReal(r, t.rectY[k], e)) return res;
      r.SkipLine();
      if (!ReadReal(r, t.rectWidth[k], e) || !ReadReal(r, t.rectHeight[k], e)) return res;
      r.SkipLine();
    }
  }
  if (withProbabilities) {
    for (int k = 1; k <= n; ++k) {
      if (!ReadReal(r, t.probability[k], e)) return res;
      r.SkipLine();
    }
  } else {
    // With n = 0 the loop body never runs, so there is no division by zero.
    for (int k = 1; k <= n; ++k) t.probability[k] = Real6(100) / Real6(n);
  }
  // Geometry is tested only after every number has been read, so a file that is both cut short and
  // out of the circle reports the reading error.
  for (int k = 1; k <= n; ++k) {
    if (!ClusterInsideUnitCircle(t, k)) {
      e = ClusterFileError::OutOfCircle;
      return res;
    }
  }
  return res;
}

// Takes what a file holds into st, when it holds clusters.
ClusterFileError Take(const ClusterFileContents& c, State& st) {
  // This test must stay ahead of the assignments; it is what leaves st untouched after a failed
  // parse.
  if (c.error != ClusterFileError::None) return c.error;
  st.clusters = c.table;
  // A file of count 0 holds no cluster: the set is as before any was
  // defined. Otherwise the probabilities come from the file, or are equal
  // shares.
  const bool any = c.table.count >= 1;
  st.clustersDefined = any;
  st.probabilitiesDefined = any;
  st.dataFileUsed = true;
  return ClusterFileError::None;
}

}  // namespace

ClusterFileContents ParseClusterFile(std::string_view text, const ClusterTable& current) {
  Reader r(text);
  return Parse(r, current);
}

ClusterFileError LoadClusterText(State& st, std::string_view text) {
  return Take(ParseClusterFile(text, st.clusters), st);
}

ClusterFileError ReadClusterFile(State& st, const std::filesystem::path& path, size_t limit) {
  ClusterFileContents c;
  // The callback only reads st.clusters and writes to c. The two failure cases return before Take,
  // so anything already parsed into c is dropped.
  switch (rn::ReadTextFile(path, limit, [&](Reader& r) { c = Parse(r, st.clusters); })) {
    case rn::TextFileRead::kRead: break;
    case rn::TextFileRead::kCannotRead: return ClusterFileError::NotFound;
    case rn::TextFileRead::kOverLimit: return ClusterFileError::Truncated;
  }
  return Take(c, st);
}

ClusterFileError WriteClusterFile(State& st, const std::filesystem::path& path) {
  if (!rn::WriteFileSafely(path, FormatClusterFile(st))) return ClusterFileError::WriteFailed;
  st.dataFileUsed = true;
  return ClusterFileError::None;
}

}  // namespace kohsim
