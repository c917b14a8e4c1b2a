// The program body: the count question on the text screen, and for every
// answer from 3 to 50 one map in graphics mode, placed, bordered and
// coloured sweep by sweep until a sweep changes nothing or Esc is pressed.
#include <cstdint>
#include <optional>
#include <string>

#include "hopmap/core/network.h"
#include "hopmap/core/state.h"
#include "hopmap/program.h"
#include "pc/crt.h"
#include "pc/graph.h"

namespace hopmap {

bool AskCountryCount(MapState& st) {
  pc::TextBackground(1);
  pc::ClrScr();
  pc::WriteLn("Coloração de mapas com quatro cores");
  pc::WriteLn("por uma rede de Hopfield de neurônios de dois estados:");
  pc::WriteLn("um neurônio para cada país e cada cor, e o mar como mais um país.");
  pc::WriteLn("ESC interrompe o mapa e volta a esta pergunta.");
  pc::WriteLn();
  pc::WriteLn("Trabalho de Redes Neurais - Rede Hopfield");
  pc::WriteLn("Curso de Redes Neurais");
  ClearTables(st);
  std::optional<uint8_t> answer;
  while (!answer) {
    pc::GotoXY(10, 15);
    pc::ClrEol();
    pc::Write("Numero de paises (min: 3, max: ");
    pc::WriteInt(kMaxCountries);
    pc::Write(", fim: 0): ");
    answer = ParseCountAnswer(pc::ReadLn());
  }
  st.countryCount = *answer;
  pc::TextBackground(0);
  pc::ClrScr();
  return st.countryCount > 0;
}

bool StartGraphics(MapState& st) {
  int driver = pc::Detect, mode = 0;
  pc::DetectGraph(driver, mode);
  int result = pc::GraphResult();  // grNotDetected when there is no adapter
  if (driver >= 0) {
    pc::InitGraph(driver, mode, "");
    result = pc::GraphResult();
  }
  if (result != pc::grOk) {
    // No graphics: say why on the (black) text screen and go back to the
    // question after a key.
    pc::GotoXY(10, 12);
    pc::Write("Modo gráfico indisponível: " + pc::GraphErrorMsg(result));
    pc::GotoXY(10, 14);
    pc::Write("Pressione uma tecla para continuar.");
    if (pc::ReadKey() == 0) pc::ReadKey();
    return false;
  }
  uint16_t xasp = 0, yasp = 0;
  pc::GetAspectRatio(xasp, yasp);
  st.xScale = Real6(1);
  st.yScale = Real6(xasp) / Real6(yasp);
  return true;
}

void StopGraphics() { pc::CloseGraph(); }

MapGeometry GeometryOf(const MapState& st) {
  return MapGeometry{pc::GetMaxX(), pc::GetMaxY(), st.xScale, st.yScale};
}

void MapColouringMain() {
  Program p;
  MapColouringMain(p);
}

void MapColouringMain(Program& p) {
  MapState& st = p.st;
  while (AskCountryCount(st)) {
    if (!StartGraphics(st)) continue;
    st.running = PlaceCountries(p) && WaitForKey('C', true);
    st.stableSweeps = 0;
    const int n = st.countryCount;
    while (st.running) {
      BuildWeights(n, st.weights, st.adjacency);
      const bool changed = UpdateNetwork(n, st.weights, st.neurons, st.countries);
      st.running = changed;
      RedrawMap(st);
      st.stableSweeps = changed ? 0 : static_cast<uint16_t>(st.stableSweeps + 1);
      if (st.stableSweeps == 0) {
        ShowHeading(kColouringHeading, false);
        ShowErrors(st);
        st.running = WaitForKey('C', false);
      } else {
        ShowHeading(kColouringHeading, true);
        ShowHeading(kFinalHeading, false);
        ShowErrors(st);
        WaitForKey(pc::key::Esc, true);
        ShowHeading(kFinalHeading, true);
        st.running = false;
      }
    }
    StopGraphics();
  }
}

}  // namespace hopmap
