// Menu item 2: the choice of the pattern file, the four set-up boxes, the
// training stages on the training screen, the performance table, the
// damage question and the network save step.
#include <optional>
#include <string>

#include "common/numform.h"
#include "digbp/core/training.h"
#include "digbp/program.h"
#include "digitkit/core/by_extension.h"
#include "digitkit/file_choosers.h"
#include "digitkit/line_editor.h"
#include "digitkit/pattern_editor.h"
#include "digitkit/windows.h"
#include "pc/crt.h"

namespace digbp {

namespace {

// A box drawn straight on the screen, its window shrunk to the inner line.
void Box(int x1, int y1, int x2, int y2, std::string_view title) {
  // A box three rows high leaves one inner row for the question. These boxes are not put on the
  // window stack, so nothing closes them and the earlier answers stay visible while the next
  // question is asked.
  pc::Window(x1, y1, x2, y2);
  digitkit::FrameWindow(title, digitkit::SingleFrame, 31, 31);
  pc::TextAttr() = 31;
}

// A whole number in low..high typed in the current box; an empty answer
// gives def.
int ReadIntInRange(std::string_view prompt, int low, int high, int def, std::string& inputLine) {
  pc::TextAttr() = 31;
  for (;;) {
    pc::ClrScr();
    WriteAt(2, 1, prompt);
    // The typed text goes back to the caller through inputLine, which is how AskHiddenCount tells
    // an empty answer from a typed 10. For the range 1 to 30, "7" is returned as 7 and "31" asks
    // again.
    inputLine = digitkit::ReadLine(2);
    if (inputLine.empty()) return def;
    if (const std::optional<int> v = WholeNumberIn(inputLine, low, high)) return *v;
  }
}

void AskHiddenCount(Program& p, std::string& inputLine) {
  Box(15, 3, 65, 5, " Camada Escondida ");
  const int h =
      ReadIntInRange("No. de neuronios de 1 `a 30 (Default = 10) : ", 1, 30, 10, inputLine);
  p.net.block.hiddenNeuronCount = static_cast<uint8_t>(h);
  // The default is written into the box so that the screen shows the value in use.
  if (inputLine.empty()) pc::Write("10");
}

void AskOutputCount(Program& p, std::string& inputLine) {
  Box(15, 8, 65, 10, " Camada de Saida ");
  for (;;) {
    pc::ClrScr();
    WriteAt(2, 1, "Numero de neuronios (4 ou [10]) : ");
    inputLine = digitkit::ReadLine(2);
    // The answer is compared as text, so "04" is refused and asked again although it stands for 4.
    if (inputLine == "4") {
      p.net.block.outputNeuronCount = 4;
      return;
    }
    if (inputLine == "10") {
      p.net.block.outputNeuronCount = 10;
      return;
    }
    if (inputLine.empty()) {
      p.net.block.outputNeuronCount = 10;
      pc::Write("10");
      return;
    }
  }
}

void AskNoise(Program& p, std::string& inputLine) {
  Box(15, 13, 65, 15, " Ruido no Treinamento ");
  for (;;) {
    pc::ClrScr();
    WriteAt(2, 1, "Valor entre [0] e 20% : ");
    inputLine = digitkit::ReadLine(12);
    // Nothing is stored for an empty answer: the 0 shown is the value that TrainNetwork set before
    // the questions.
    if (inputLine.empty()) {
      pc::Write("0");
      return;
    }
    const std::optional<Real6> v = rn::ParseReal6(inputLine);
    if (v && *v >= Real6(0.0) && *v <= Real6(20.0)) {
      p.trainer.noise = *v;
      return;
    }
  }
}

void AskTable(Program& p) {
  Box(15, 18, 65, 20, " Analise de Desempenho ");
  for (;;) {
    pc::ClrScr();
    WriteAt(2, 1, "Gerar tabela de desempenho (S/[N]) ? ");
    const uint8_t k = ReadUpperKey();
    if (k == 'S' || k == 'N' || k == pc::key::Enter) {
      // Only S stores anything; N and Enter rely on makeTable having been cleared by TrainNetwork.
      if (k == 'S') p.trainer.makeTable = true;
      pc::WriteChar(k == pc::key::Enter ? 'N' : k);
      return;
    }
  }
}

// Both texts are 11 characters long, so one fully overwrites the other in the same field. The
// brackets mark the current setting.
std::string OptionState(bool on) { return on ? "[Sim]/ Nao " : " Sim /[Nao]"; }

}  // namespace

// The training screen of a stage. After the neuron table (fromTable) the
// hit field shows the hits of the current block and the two option fields
// show a fixed pair until the next presentation rewrites them.
void DrawTrainingScreen(Program& p, int hitsShown, bool fromTable) {
  // The neuron table uses all 80 columns, while the window set next has only 79. This extra
  // clearing removes what the table left in column 80.
  if (fromTable) {
    pc::Window(1, 1, 80, 25);
    pc::TextAttr() = 15;
    pc::ClrScr();
  }
  pc::Window(1, 1, 79, 25);
  pc::TextAttr() = 15;
  pc::ClrScr();
  pc::TextAttr() = 31;
  WriteAt(19, 1, "     ****   MODO DE TREINAMENTO  ****      ");
  WriteAt(19, 24, "    <A>  -  Próxima Etapa do Treinamento   ");
  WriteAt(19, 25, "        <ESC> - Termina Treinamento        ");
  pc::TextAttr() = 112;
  pc::Window(19, 2, 61, 23);
  // The title depends on p.trainer.stage, so the stage must have been started before the screen is
  // drawn.
  digitkit::FrameWindow(p.trainer.stage == 1 ? " Informacoes: 1o. Etapa "
                                             : " Informacoes: 2o. Etapa ",
                        digitkit::SingleFrame, 116, 16);
  pc::TextAttr() = 112;
  pc::ClrScr();
  const NetworkBlock& b = p.net.block;
  WriteAt(3, 1, "Camada Escondida  :  " + rn::FormatInt(b.hiddenNeuronCount));
  WriteAt(29, 1, "Neuronios");
  WriteAt(3, 2, "Camada de Saida   :  " + rn::FormatInt(b.outputNeuronCount));
  WriteAt(29, 2, "Neuronios");
  WriteAt(3, 3, "Ruido Treinamento :  ");
  WriteAt(24, 3, rn::FormatReal(p.trainer.noise.Value(), 4, 2));
  WriteAt(31, 3, "%");
  WriteAt(3, 5, "No. de Iteracoes  :  ");
  WriteAt(3, 7, "Taxa Treinamento  :  ");
  WriteAt(3, 9, "Taxa de Acerto    :  ");
  // The hit count goes into the percent field as it is, without a division.
  WriteAt(24, 9, rn::FormatReal(hitsShown, 4, 2));
  WriteAt(31, 9, "%");
  WriteAt(3, 11, "Erro Quadratico   :  ");
  WriteAt(3, 13, "Média  |Zi|       :  ");
  WriteAt(3, 15, "Mínimo |Zi|       :  ");
  WriteAt(1, 17, "  <E> -  Entropia         :  ");
  WriteAt(29, 17, " Sim /[Nao]");
  WriteAt(1, 19, "  <V> -  Verif. Neuronios :  ");
  WriteAt(29, 19, fromTable ? "[Sim]/ N╞o " : " Sim /[Nao]");
}

namespace {

void TrainStage(Program& p, int stage) {
  Trainer& t = p.trainer;
  // StartStage comes before the drawing, which reads the stage and noise from the trainer. The
  // generator is seeded again after the drawing, so the presentations start from a later reading
  // of the clock.
  StartStage(t, p.net, stage, p.rng, ClockSeed());
  DrawTrainingScreen(p, 0, false);
  p.rng.SetSeed(ClockSeed());
  while (!t.stageOver) {
    pc::TextAttr() = 112;
    WriteAt(29, 17, OptionState(t.entropy));
    WriteAt(29, 19, OptionState(t.verify));
    const Presentation r = Present(t, p.net, p.patterns, p.rng);
    // The neuron table ends by redrawing the training screen with most value fields empty. It
    // therefore comes before the writes below, which fill in the figures of this presentation.
    if (r.blockEnd && t.verify) ShowNeuronTable(p, r.blockHits);
    pc::TextAttr() = 112;
    WriteAt(24, 5, rn::FormatInt(r.number));
    WriteAt(24, 7, rn::FormatReal(r.rate.Value(), 6, 4));
    WriteAt(24, 13, rn::FormatReal(p.net.block.meanAbsHidden.Value(), 5, 5));
    WriteAt(24, 15, rn::FormatReal(p.net.block.minAbsHidden.Value(), 5, 5));
    // Between block ends the field keeps the hits of the last complete block.
    if (r.blockEnd) WriteAt(24, 9, rn::FormatReal(r.blockHits, 4, 2));
    WriteAt(24, 11, rn::FormatReal(r.error.Value(), 6, 4));
    // Grey on grey clears the rest of the line behind the error value without a visible trace.
    pc::TextAttr() = 119;
    pc::ClrEol();
    // Once the stage is over no key is read here, so a key still waiting is left for whatever
    // reads the keyboard next. KeyPressed keeps training from pausing when no key is there.
    if (!t.stageOver && pc::KeyPressed()) TrainingKey(t, p.net, pc::ReadKey());
  }
}

}  // namespace

void TrainNetwork(Program& p) {
  // The name chosen here also names the results: "A.PAD" leads to "A.TAB" for the table and
  // "A.RED" for the network, the pair of names that the operation mode looks for being "A.RED" and
  // "A.PAD".
  p.chosenFileName = digitkit::ChooseFile("PAD");
  if (p.chosenFileName.empty()) return;
  // The patterns are read first, so that a refused file leaves the network
  // in memory as it was.
  if (!LoadFile(p, p.chosenFileName)) return;
  NetworkBlock& b = p.net.block;
  // These values must be set before the questions. AskNoise and AskTable leave their fields alone
  // on a default answer, so without the reset the settings of an earlier training would carry
  // over.
  b.hiddenNeuronCount = 10;
  b.outputNeuronCount = 10;
  b.layerCount = 2;
  p.trainer.noise = Real6(0.0);
  p.trainer.makeTable = false;
  p.net.trainingStage = 1;

  pc::TextAttr() = 0;
  pc::Window(1, 1, 80, 25);
  pc::ClrScr();
  std::string inputLine;
  AskHiddenCount(p, inputLine);
  AskOutputCount(p, inputLine);
  AskNoise(p, inputLine);
  AskTable(p);

  TrainStage(p, 1);
  // trainingStage was set to 1 above, so a second stage runs only if the first one has moved it to
  // 2 and nextStage is set as well.
  if (p.trainer.nextStage && p.net.trainingStage == 2) TrainStage(p, 2);

  // The table is written before the damage question, while p.trainer.table still holds what
  // training left. An existing table file is replaced without a question.
  if (p.trainer.makeTable) {
    const std::string name = digitkit::NameWithExtension(p.chosenFileName, "TAB");
    if (digitkit::DataFileExists(name)) {
      WriteFile(p, name);
    } else {
      WriteNewFile(p, name, kTableFileSize);
    }
  }

  pc::Window(1, 1, 80, 25);
  pc::TextAttr() = 0;
  pc::ClrScr();
  pc::TextAttr() = 31;
  Box(19, 13, 61, 15, " DANOS NA REDE ");
  bool damage = false;
  for (;;) {
    pc::ClrScr();
    WriteAt(1, 1, " Deseja simular danos na rede ? (S/[N]) ");
    const uint8_t k = ReadUpperKey();
    if (k == 'S') {
      damage = true;
      break;
    }
    // Enter takes the bracketed default and skips the damage; other keys ask again.
    if (k == 'N' || k == pc::key::Enter) break;
  }
  if (damage) DamageDialog(p);

  pc::Window(1, 1, 80, 25);
  pc::TextAttr() = 0;
  pc::ClrScr();
  pc::TextAttr() = 31;
  // The save step follows whether or not damage was chosen. After a damage dialog it stores the
  // network as that dialog left it.
  SaveNetworkFile(p);
}

}  // namespace digbp
