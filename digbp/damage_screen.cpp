// The damage screen: synapses cut or disturbed, hidden neurons killed or
// every neuron disturbed, asked one after the other on one framed screen.
#include <functional>
#include <optional>
#include <string>

#include "common/numform.h"
#include "digbp/core/damage.h"
#include "digbp/program.h"
#include "digitkit/windows.h"
#include "pc/crt.h"

namespace digbp {

namespace {

// A prompt at column x of the line below the last text written.
void Prompt(int x, std::string_view text) {
  if (pc::WhereX() != 1) pc::WriteLn();
  pc::GotoXY(x, pc::WhereY());
  pc::Write(text);
}

// A yes-or-no question of the screen: S, N or Enter (taken as N), echoed,
// then the line ends. True for S.
bool YesNo(std::string_view text) {
  Prompt(3, "");
  pc::WriteChar(26);
  pc::Write(text);
  uint8_t k = 0;
  do {
    k = ReadUpperKey();
  } while (k != 'S' && k != 'N' && k != pc::key::Enter);
  pc::WriteChar(k == pc::key::Enter ? 'N' : k);
  pc::WriteLn();
  return k == 'S';
}

// A percentage typed at the cursor; a text that is not a number, or a
// percentage that `usable` refuses, asks the same question again on the
// next line.
Real6 ReadPercent(std::string_view question, const std::function<bool(Real6)>& usable) {
  for (;;) {
    Prompt(8, question);
    const std::optional<Real6> v = rn::ParseReal6(pc::ReadLn());
    if (v && usable(*v)) return *v;
  }
}

uint8_t KeyOf(std::initializer_list<uint8_t> keys, bool upper) {
  for (;;) {
    const uint8_t k = upper ? ReadUpperKey() : pc::ReadKey();
    for (uint8_t want : keys)
      if (k == want) return k;
  }
}

void DamageSynapses(Program& p) {
  NetworkBlock& b = p.net.block;
  const ClockSeedSource clock = [] { return ClockSeed(); };
  Prompt(6, "Deseja causar danos [T]otais ou [P]arcias ? ");
  const uint8_t kind = KeyOf({'T', 'P'}, true);
  if (kind == 'T') {
    Prompt(8, "Danificar totalmente as sinapses da ");
    Prompt(8, "1ª,2ª ou de ambas as camadas (1,2,3) ? ");
    const uint8_t layer = KeyOf({'1', '2', '3'}, false);
    pc::WriteChar(layer);
    const bool first = layer == '1' || layer == '3';
    const bool second = layer == '2' || layer == '3';
    // Asked again only when a count of the layers to cut would pass 32767.
    const Real6 percent =
        ReadPercent("Qual a percentagem de sinapses a serem eliminadas (%) ? ", [&](Real6 v) {
          return (!first || CutCountLayer1(b, v)) && (!second || CutCountLayer2(b, v));
        });
    if (first) CutLayer1(b, *CutCountLayer1(b, percent), p.rng, clock);
    if (second) CutLayer2(b, *CutCountLayer2(b, percent), p.rng, clock);
  } else {
    const Real6 percent = ReadPercent("Qual o erro mÁximo das sinapses (%) ? ",
                                      [&](Real6 v) { return DisturbPercentAccepted(b, v); });
    DisturbSynapses(b, percent, p.rng, clock);
  }
}

void DamageNeurons(Program& p) {
  NetworkBlock& b = p.net.block;
  const ClockSeedSource clock = [] { return ClockSeed(); };
  Prompt(6, "Opções : [A] Dano total em 1 neurônio  da camada escondida !");
  Prompt(6, "         [B] Dano total em 2 neurônios da camada escondida !");
  Prompt(6, "         [C] Dano uniforme em todos os neurônios da rede !");
  const uint8_t kind = KeyOf({'A', 'B', 'C'}, true);
  if (kind == 'A') {
    for (;;) {
      Prompt(8,
             "Qual o neurônio a ser eliminado [1.." + rn::FormatInt(b.hiddenNeuronCount) + "] ? ");
      const std::optional<int64_t> h = rn::ParseInt(pc::ReadLn());
      if (h && *h >= 1 && *h <= b.hiddenNeuronCount) {
        KillHiddenNeuron(b, static_cast<int>(*h));
        return;
      }
    }
  }
  if (kind == 'B') {
    KillTwoRandomNeurons(b, p.rng, clock);
    return;
  }
  const Real6 percent = ReadPercent("Qual a margem de erro dos neurônios (%) ? ",
                                    [&](Real6 v) { return DisturbPercentAccepted(b, v); });
  DisturbNeurons(b, percent, p.rng, clock);
}

}  // namespace

void DamageDialog(Program& p) {
  pc::Window(1, 1, 80, 25);
  pc::ClrScr();
  digitkit::FrameWindow(" DANOS NA REDE : ", digitkit::SingleFrame, 31, 31);
  pc::TextAttr() = 31;
  pc::GotoXY(3, 2);
  pc::WriteChar(26);
  pc::Write("DESEJA CAUSAR DANOS NAS SINAPSES (S/[N]) ? ");
  uint8_t k = 0;
  do {
    k = ReadUpperKey();
  } while (k != 'S' && k != 'N' && k != pc::key::Enter);
  pc::WriteChar(k == pc::key::Enter ? 'N' : k);
  pc::WriteLn();
  if (k == 'S') DamageSynapses(p);
  if (YesNo("DESEJA CAUSAR DANOS NOS NEURONIOS (S/[N]) ? ")) DamageNeurons(p);
  Prompt(3, "");
  pc::WriteChar(26);
  pc::Write("TODOS OS DANOS DESEJADOS JA FORAM IMPLEMENTADOS !!");
  pc::ReadKey();
}

}  // namespace digbp
