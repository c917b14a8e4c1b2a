#include "velt/core/setup_file.h"

#include <cctype>

#include "common/numform.h"
#include "common/safe_file.h"
#include "common/text_reader.h"

namespace velt {

std::optional<std::string> SetupFileName(std::string_view typed) {
  if (typed.empty()) return std::nullopt;
  std::string name(typed);
  name += ".vlt";
  // As on the PC: the typed text and the extension must make a DOS name.
  if (!rn::IsDosFileName(name)) return std::nullopt;
  return name;
}

namespace {

// The text centred in the 33 columns of a message box (one blank more on
// the right when the margins differ).
std::string Centred33(std::string_view text) {
  const size_t width = 33;
  if (text.size() >= width) return std::string(text.substr(0, width));
  const size_t left = (width - text.size()) / 2;
  std::string out(left, ' ');
  out += text;
  out.append(width - out.size(), ' ');
  return out;
}

}  // namespace

std::string SetupFileMessage(SetupFileError e) {
  switch (e) {
    case SetupFileError::None: return Centred33("");
    case SetupFileError::NotFound: return "     Arquivo nao encontrado      ";
    case SetupFileError::BadCount: return Centred33("Numero de clusters invalido");
    case SetupFileError::BadNumber: return Centred33("Numero invalido no arquivo");
    case SetupFileError::BadClass: return Centred33("Classe invalida no arquivo");
    case SetupFileError::Truncated: return Centred33("Arquivo incompleto");
    case SetupFileError::WriteFailed: return Centred33("Erro ao gravar o arquivo");
    case SetupFileError::BadName: return Centred33("Nome de arquivo invalido");
  }
  return Centred33("");
}

std::string FormatSetupFile(const State& st) {
  const ClusterSet& c = st.clusters;
  const Network& net = st.net;
  const SetupFlags& f = st.flags;
  const int n = c.count <= kMaxClusters ? c.count : kMaxClusters;
  std::string out;
  auto line = [&out](const std::string& s) {
    out += s;
    out += "\r\n";
  };
  auto r17 = [](Real6 v) { return rn::Real17(v.Value()); };
  auto flag = [](bool b) { return std::string(b ? "TRUE" : "FALSE"); };
  line(std::to_string(n));
  line(flag(f.probabilitiesEntered));
  line(flag(f.synapsesEntered));
  line(flag(f.biasesEntered));
  for (int i = kFirstOutput; i <= LastSlot(n); ++i) {
    line(c.shape[i] == Shape::Circle ? "circulo" : "retangulo");
  }
  for (int i = kFirstOutput; i <= LastSlot(n); ++i) {
    if (c.shape[i] == Shape::Circle) {
      line(r17(c.circleX[i]) + " " + r17(c.circleY[i]));
      line(r17(c.circleRadius[i]));
    } else {
      line(r17(c.rectX[i]) + " " + r17(c.rectY[i]));
      line(r17(c.rectWidth[i]) + " " + r17(c.rectHeight[i]));
    }
  }
  if (f.biasesEntered) {
    for (int i = 1; i <= LastSlot(n); ++i) line(r17(c.probability[i]));
  }
  if (f.synapsesEntered) {
    for (int i = 1; i <= LastSlot(n); ++i)
      line(r17(net.initialWx[i]) + " " + r17(net.initialWy[i]));
  }
  if (f.biasesEntered) {
    for (int i = 1; i <= LastSlot(n); ++i) line(r17(net.initialW0[i]));
  }
  for (int k = 1; k <= n; ++k) line(std::to_string(c.classOf[k]));
  return out;
}

namespace {

using Reader = rn::TextReader;

bool ReadReal(Reader& r, Real6& v, SetupFileError& error) {
  switch (r.ReadReal6(v)) {
    case Reader::RealResult::Ok:
      return true;
    case Reader::RealResult::Missing:
      error = SetupFileError::Truncated;
      return false;
    case Reader::RealResult::NotANumber:
      break;
  }
  error = SetupFileError::BadNumber;
  return false;
}

// One real on its own line, or a pair on one line.
bool ReadRealLine(Reader& r, Real6& v, SetupFileError& error) {
  if (!ReadReal(r, v, error)) return false;
  r.SkipLine();
  return true;
}
bool ReadPairLine(Reader& r, Real6& a, Real6& b, SetupFileError& error) {
  if (!ReadReal(r, a, error) || !ReadReal(r, b, error)) return false;
  r.SkipLine();
  return true;
}

// A class read as tok, and the rest of its line skipped.
bool TakeClass(Reader& r, std::string_view tok, uint8_t& cls, SetupFileError& error) {
  if (tok.empty()) {
    error = SetupFileError::Truncated;
    return false;
  }
  // 0 is the class of a cluster that no entry has given one yet.
  const auto v = rn::ParseInt(tok);
  if (!v || *v < 0 || *v > kMaxClusters) {
    error = SetupFileError::BadClass;
    return false;
  }
  cls = static_cast<uint8_t>(*v);
  r.SkipLine();
  return true;
}

bool FlagLine(std::string_view line) {
  if (line.size() < 4) return false;
  for (size_t i = 0; i < 4; ++i) {
    if (std::toupper(static_cast<unsigned char>(line[i])) != "TRUE"[i]) return false;
  }
  return true;
}

// Reads a set-up into next (a copy of the state, taken only when the whole
// file is read).
SetupFileError Parse(Reader& r, State& next) {
  ClusterSet& c = next.clusters;
  Network& net = next.net;
  SetupFlags& f = next.flags;
  SetupFileError e = SetupFileError::None;

  const std::string_view countText = r.Token();
  if (countText.empty()) return SetupFileError::Truncated;
  // Count 0 is what a save before any cluster was defined writes.
  const auto count = rn::ParseInt(countText);
  if (!count || *count < 0 || *count > kMaxClusters) return SetupFileError::BadCount;
  r.SkipLine();
  const int n = static_cast<int>(*count);
  c.count = static_cast<uint8_t>(n);

  bool* const lineFlags[3] = {&f.probabilitiesEntered, &f.synapsesEntered, &f.biasesEntered};
  for (bool* flag : lineFlags) {
    if (r.AtEnd()) return SetupFileError::Truncated;
    *flag = FlagLine(r.Line());
  }
  for (int i = kFirstOutput; i <= LastSlot(n); ++i) {
    if (r.AtEnd()) return SetupFileError::Truncated;
    c.shape[i] = r.Line() == "circulo" ? Shape::Circle : Shape::Rectangle;
  }
  for (int i = kFirstOutput; i <= LastSlot(n); ++i) {
    if (c.shape[i] == Shape::Circle) {
      if (!ReadPairLine(r, c.circleX[i], c.circleY[i], e)) return e;
      if (!ReadRealLine(r, c.circleRadius[i], e)) return e;
    } else {
      if (!ReadPairLine(r, c.rectX[i], c.rectY[i], e)) return e;
      if (!ReadPairLine(r, c.rectWidth[i], c.rectHeight[i], e)) return e;
    }
  }
  if (f.biasesEntered) {
    for (int i = 1; i <= LastSlot(n); ++i) {
      if (!ReadRealLine(r, c.probability[i], e)) return e;
    }
  }
  if (f.synapsesEntered) {
    for (int i = 1; i <= LastSlot(n); ++i) {
      if (!ReadPairLine(r, net.initialWx[i], net.initialWy[i], e)) return e;
    }
  }
  if (f.biasesEntered) {
    for (int i = 1; i <= LastSlot(n); ++i) {
      if (!ReadRealLine(r, net.initialW0[i], e)) return e;
    }
  }
  // Classes: when no whole number stands where the first class belongs (the
  // file ends there, or other text stands there), the clusters get the
  // classes 1 to n; otherwise it is class 1 and the others follow.
  if (n >= 1) {
    const std::string_view firstClass = r.Token();
    if (firstClass.empty() || !rn::ParseInt(firstClass)) {
      for (int k = 1; k <= n; ++k) c.classOf[k] = static_cast<uint8_t>(k);
    } else {
      if (!TakeClass(r, firstClass, c.classOf[1], e)) return e;
      for (int k = 2; k <= n; ++k) {
        if (!TakeClass(r, r.Token(), c.classOf[k], e)) return e;
      }
    }
  }

  // A file of count 0 holds no cluster: it loads as no clusters defined
  // and no count chosen, as before the save that wrote it. One with a class
  // 0 was saved with the count chosen but the clusters not entered: it
  // loads as such.
  bool classed = true;
  for (int k = 1; k <= n; ++k) classed = classed && c.classOf[k] >= 1;
  f.clustersDefined = n >= 1 && classed;
  f.countChosen = n >= 1;
  f.saved = true;
  f.simulationHasRun = false;
  return SetupFileError::None;
}

}  // namespace

SetupFileError ParseSetupFile(std::string_view text, State& st) {
  State next = st;
  Reader r(text);
  const SetupFileError e = Parse(r, next);
  if (e == SetupFileError::None) st = next;
  return e;
}

SetupFileError ReadSetupFile(State& st, const std::filesystem::path& path, size_t limit) {
  State next = st;
  SetupFileError e = SetupFileError::None;
  switch (rn::ReadTextFile(path, limit, [&](Reader& r) { e = Parse(r, next); })) {
    case rn::TextFileRead::kRead: break;
    case rn::TextFileRead::kCannotRead: return SetupFileError::NotFound;
    case rn::TextFileRead::kOverLimit: return SetupFileError::Truncated;
  }
  if (e == SetupFileError::None) st = next;
  return e;
}

SetupFileError WriteSetupFile(State& st, const std::filesystem::path& path) {
  if (!rn::WriteFileSafely(path, FormatSetupFile(st))) return SetupFileError::WriteFailed;
  st.flags.saved = true;
  return SetupFileError::None;
}

}  // namespace velt
