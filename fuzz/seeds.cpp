// The seed corpus of the fuzz targets, written at build time by the
// programs' own writers: rn_fuzz_seeds <folder> writes <folder>/<target>/*
// for every target. Sorvani writes no data files, so its seeds are texts in
// the forms its users' files take.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/numform.h"
#include "common/random.h"
#include "digbp/core/damage.h"
#include "digbp/core/network.h"
#include "digbp/core/training.h"
#include "digcpn/core/network_file.h"
#include "fuzz/samples.h"
#include "kohsim/core/cluster_file.h"
#include "kohsim/core/clusters.h"
#include "velt/core/clusters.h"
#include "velt/core/setup_file.h"

namespace {

namespace fs = std::filesystem;

// One target's folder of seeds. Each Add makes one file in it, and adding the same name again
// replaces that file's content. Files left there by an earlier run under other names stay.
class Corpus {
 public:
  Corpus(fs::path root, const std::string& target) : dir_(std::move(root) / target) {
    // Missing parent folders are made too, and a folder that already exists is no error, so the
    // generator can run again on the same root.
    fs::create_directories(dir_);
  }
  void Add(const std::string& name, const std::string& bytes) {
    std::ofstream out(dir_ / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A file that could not be opened is caught here as well, since the write leaves its stream
    // failed. Nothing catches the exception, so the program ends there instead of going on with
    // the next seed.
    if (!out) throw std::runtime_error("cannot write " + (dir_ / name).string());
  }

 private:
  fs::path dir_;
};

using rn::Real6;

// A writer's text with blanks after the numbers of each line, more than a
// line read as a string keeps: the same content in a longer file.
std::string WithLongLines(const std::string& text) {
  std::string out;
  size_t start = 0;
  // Only CR LF ends a line here; text without one goes through unchanged by way of the final
  // return.
  for (size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
    // A line counts as numbers by its first character alone: "-0.5" grows to 304 characters before
    // its CR LF, while a line starting with a letter, or an empty one, stays as it is. The empty
    // test must come first, as line[0] is read after it.
    const std::string line = text.substr(start, end - start);
    const bool numbers =
        !line.empty() && std::string(" -0123456789").find(line[0]) != std::string::npos;
    out += line + (numbers ? std::string(300, ' ') : "") + "\r\n";
    start = end + 2;
  }
  return out + text.substr(start);
}

void DataSets(const fs::path& root) {
  Corpus c(root, "sorvani_data_set");
  std::string crlf, lf, sci;
  for (int i = 0; i <= 20; ++i) {
    // 21 points of a cubic, x from -1 to 1: the first pair is (-1, -0.5), the last about (1, 0.5).
    const double x = -1 + i * 0.1, y = x * x * x - 0.5 * x;
    char line[80];
    std::snprintf(line, sizeof line, "%.6f %.6f\r\n", x, y);
    crlf += line;
    std::snprintf(line, sizeof line, "%g\t%g\n", x, y);
    lf += line;
    std::snprintf(line, sizeof line, "%.17g  %.17E\r\n", x, y);
    sci += line;
  }
  c.Add("pairs_crlf.trn", crlf);
  c.Add("pairs_lf.tst", lf);
  c.Add("pairs_17_digits.trn", sci);
  // One number on a line, three on a line, and a pair after the DOS end-of-file byte 1Ah. The
  // literal is split after \x1a because the hex escape would otherwise take in the digit 8.
  c.Add("blank_lines_and_eof.trn", "\r\n1 2\r\n\r\n.5 -3.\r\n4\r\n5 6 7\r\n\x1a" "8 9\r\n");
  c.Add("bad_number.trn", "1 2\r\n3 1,5\r\n");
  c.Add("empty.trn", "");
}

void ClusterFiles(const fs::path& root) {
  Corpus c(root, "kohsim_cluster_file");
  const kohsim::State sample = rn::fuzz::KohsimSample();
  c.Add("typed.koh", kohsim::FormatClusterFile(sample));
  c.Add("typed_long_lines.koh", WithLongLines(kohsim::FormatClusterFile(sample)));
  // Only the flag is cleared; the percentages themselves stay in the copied table.
  kohsim::State noShares = sample;
  noShares.probabilitiesDefined = false;
  c.Add("without_probabilities.koh", kohsim::FormatClusterFile(noShares));
  c.Add("before_any_cluster.koh", kohsim::FormatClusterFile(kohsim::State()));
  kohsim::State drawn;
  drawn.clusters.count = 7;
  // A fixed seed, so that every build writes the same file.
  rn::Random rng(31);
  kohsim::RandomClusters(drawn, rng, Real6(0.4));
  c.Add("seven_drawn.koh", kohsim::FormatClusterFile(drawn));
  // A rectangle whose corner touches the circle, as the dialog takes it.
  kohsim::State edge;
  edge.clusters.count = 2;
  kohsim::SetRectangle(edge, 1, Real6(0.5), Real6(0), Real6(1), Real6(0));
  // The circle just reaches distance 1 from the origin: 0.75 + 0.25.
  kohsim::SetCircle(edge, 2, Real6(0), Real6(-0.75), Real6(0.25));
  c.Add("touching_the_circle.koh", kohsim::FormatClusterFile(edge));
  kohsim::State counted;  // a count typed, no cluster entered
  counted.clusters.count = 3;
  c.Add("count_only.koh", kohsim::FormatClusterFile(counted));
}

void SetupFiles(const fs::path& root) {
  Corpus c(root, "velt_setup_file");
  const velt::State sample = rn::fuzz::VeltSample();
  c.Add("typed.vlt", velt::FormatSetupFile(sample));
  c.Add("typed_long_lines.vlt", WithLongLines(velt::FormatSetupFile(sample)));
  c.Add("before_any_cluster.vlt", velt::FormatSetupFile(velt::State()));
  velt::State counted;
  velt::SetClusterCount(counted, 3);
  c.Add("count_only.vlt", velt::FormatSetupFile(counted));
  velt::State drawn;
  velt::SetClusterCount(drawn, 5);
  // Constant clock values in place of the real time keep this seed the same from build to build.
  velt::RandomClusters(drawn, rn::ClockSeed(10, 20, 30, 40));
  c.Add("five_drawn.vlt", velt::FormatSetupFile(drawn));
  // Takes the values 1, 4 and 7: probabilities alone, biases alone, then all three flags.
  for (int flags = 1; flags < 8; flags += 3) {
    velt::State st = sample;
    st.flags.probabilitiesEntered = flags & 1;
    st.flags.synapsesEntered = flags & 2;
    st.flags.biasesEntered = flags & 4;
    c.Add("flags_" + std::to_string(flags) + ".vlt", velt::FormatSetupFile(st));
  }
}

void PatternFiles(const fs::path& root) {
  Corpus c(root, "digitkit_pattern_file");
  c.Add("digits.pad", rn::fuzz::SampleDigits().ToBytes());
  digitkit::PatternSet dark;
  for (auto& p : dark.digits) p = digitkit::Pattern::AllDark();
  c.Add("untouched.pad", dark.ToBytes());  // the editor's ten untouched grids
}

void DigbpNetworks(const fs::path& root) {
  Corpus c(root, "digbp_network_file");
  digbp::Network net = rn::fuzz::DigbpSample();
  c.Add("trained.red", digbp::EncodeNetworkBlock(net.block));
  digbp::NetworkBlock fresh;
  fresh.layerCount = 2;
  fresh.hiddenNeuronCount = 30;
  fresh.outputNeuronCount = 4;
  // This generator goes on from the initial weights into the damage below, so another draw in
  // between would change damaged.red too.
  rn::Random rng(3);
  digbp::InitWeights(fresh, rng, 777);
  c.Add("random_30_4.red", digbp::EncodeNetworkBlock(fresh));
  uint32_t seed = 5;
  // A clock that can be repeated: the first call gives 7924, the next 15843. It holds seed by
  // reference, so seed must outlive it.
  const digbp::ClockSeedSource clock = [&seed] { return seed += 7919; };
  digbp::NetworkBlock damaged = net.block;
  digbp::DisturbSynapses(damaged, Real6(1000), rng, clock);
  digbp::CutLayer1(damaged, 100, rng, clock);
  digbp::KillTwoRandomNeurons(damaged, rng, clock);
  c.Add("damaged.red", digbp::EncodeNetworkBlock(damaged));
  // Every weight at the largest value that a network file may hold.
  digbp::NetworkBlock bound = fresh;
  const Real6 b(digbp::kMaxNetworkValue);
  for (auto& row : bound.hiddenWeights) row.fill(b);
  for (auto& row : bound.outputWeights) row.fill(-b);
  bound.hiddenLayerBias.fill(-b);
  bound.outputLayerBias.fill(b);
  c.Add("at_the_bound.red", digbp::EncodeNetworkBlock(bound));
}

void DigcpnFiles(const fs::path& root) {
  Corpus c(root, "digcpn_network_file");
  const digcpn::ClassLayer sample = rn::fuzz::DigcpnSample();
  c.Add("classes.red", digcpn::FormatNetworkFile(sample.block));
  c.Add("empty.red", digcpn::FormatNetworkFile(digcpn::PrototypeBlock{}));
  // Pattern bytes among the network files, so this target also starts from content of the other
  // kind.
  c.Add("digits.pad", sample.patterns.ToBytes());
}

void Numbers(const fs::path& root) {
  Corpus c(root, "numbers");
  // 9.99999999995 rounds up to 10.000 at three decimals and so gains a digit before the point.
  const double reals[] = {0.0,           0.5,   -0.25,       100.0,       1.0 / 3,
                          9.99999999995, 1e-39, Real6::kMax, -Real6::kMin};
  // Runs on through all three loops: the reals take 0 to 8, the integers 9 to 12, the typed texts
  // 13 to 22.
  int n = 0;
  for (double v : reals) {
    c.Add("real17_" + std::to_string(n) + ".txt", rn::Real17(v));
    c.Add("fixed_" + std::to_string(n) + ".txt", rn::FormatReal(v, 9, 3));
    c.Add("width_" + std::to_string(n) + ".txt", rn::FormatReal(v, 12));
    ++n;
  }
  const long long ints[] = {0, 7, -32768, 9223372036854775807LL};
  for (long long v : ints) c.Add("int_" + std::to_string(n++) + ".txt", rn::FormatInt(v));
  // Stored as they stand, without a writer, so forms that are no plain decimal number get in too,
  // such as "abc" and "0x10".
  const char* typed[] = {"12",      "-0.5", ".5",  "1.", "2.5E-3",
                         "  3e+38", "1E39", "abc", "+7", "0x10"};
  for (const char* t : typed) c.Add("typed_" + std::to_string(n++) + ".txt", t);
}

void Names(const fs::path& root) {
  Corpus c(root, "names");
  const char* names[] = {"DADOS.KOH", "teste",        "rede1.vlt", "DIGITOS.PAD",
                         "a.b.c",     "..",           "sub/x.red", "c:autoexec",
                         "*.pad",     "NOME1234.RED", "dados.trn", "ação.txt"};
  int n = 0;
  // The name under test is the file's content; the file itself is called name_0, name_1 and so on,
  // since texts such as ".." or "sub/x.red" could not serve as plain file names.
  for (const char* name : names) c.Add("name_" + std::to_string(n++), name);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const fs::path root(argv[1]);
  // Each function makes its own folder and its own generators, so their order does not affect what
  // is written.
  DataSets(root);
  ClusterFiles(root);
  SetupFiles(root);
  PatternFiles(root);
  DigbpNetworks(root);
  DigcpnFiles(root);
  Numbers(root);
  Names(root);
  return 0;
}
