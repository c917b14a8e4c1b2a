// Whole runs of digbp on the headless machine, driven by key scripts: the
// title and the menu, a training from a pattern file to the network file,
// the neuron table, the operation mode with its statistics file, the
// damage of a stored network, and refused files.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/numform.h"
#include "digbp/core/network.h"
#include "digbp/core/training.h"
#include "digbp/program.h"
#include "harness.h"
#include "pc/crt.h"
#include "pc/headless.h"
#include "pc/machine.h"

namespace digbp {
namespace {

using pc::KeyScript;
using testing::KnowingNetwork;
using testing::ReadText;
using testing::RunProgram;
using testing::RunUntilKeysEnd;
using testing::Shot;
using testing::TempFolder;
using testing::WriteText;

constexpr uint8_t kUp = 72, kDown = 80;

Pattern PanelOnScreen(const pc::HeadlessMachine& hm, int panel);

void WritePatterns(const std::string& name) { WriteText(name, testing::DistinctDigits().ToBytes()); }

// The keys of the training set-up: the chooser's first file, the hidden
// count, the output count, the noise and the table answer.
KeyScript& TrainingSetup(KeyScript& k, const std::string& hidden, const std::string& outputs,
                         const std::string& noise, char table) {
  k.Enter().Ext(kDown).Enter();  // title, item 2
  k.Enter();                     // the first "*.PAD" file
  k.Text(hidden).Enter().Text(outputs).Enter().Text(noise).Enter().Key(static_cast<uint8_t>(table));
  return k;
}

TEST(ProgramTest, TitleWaitsForEnterOnly) {
  pc::HeadlessMachine hm(testing::Quick());
  Program p;
  RunUntilKeysEnd(hm, KeyScript().Key('x').Esc().Key(' '), p);
  EXPECT_NE(hm.Row(5).find("Trabalho PrÁtico de Redes Neurais - V2.2"), std::string::npos);
  // The line end after the last credit line (the inner area's last row)
  // scrolls the inner area up by one row.
  EXPECT_NE(hm.Row(7).find("Reconhecimento de Algarismos pelo Método de Backpropagation"), std::string::npos);
  EXPECT_NE(hm.Row(8).find("Com Opção de Simulação de Danos na Rede Neuronal"), std::string::npos);
  EXPECT_EQ(hm.Attr(7, 19), 17);  // the row after the last credit line
  EXPECT_EQ(hm.Attr(71, 19), 17);
  EXPECT_EQ(hm.Char(6, 5), 0xDA);       // frame corner
  EXPECT_EQ(hm.Attr(10, 10), 31);       // inside
  EXPECT_EQ(hm.Attr(74, 21), 51);       // shadow
  EXPECT_EQ(hm.Char(21, 11), 26) << testing::Screen(hm);  // the arrow at column 15 of the inner area
  Shot(hm, "title");
}

TEST(ProgramTest, MenuMovesTheBarAndEscEnds) {
  pc::HeadlessMachine hm(testing::Quick());
  Program p;
  RunUntilKeysEnd(hm, KeyScript().Enter(), p);
  EXPECT_EQ(hm.Text(30, 11, 19), "Entrar com o Padráo");
  EXPECT_EQ(hm.Text(30, 13, 14), "Treinar a Rede");
  EXPECT_EQ(hm.Text(30, 15, 8), "Operaçáo");
  EXPECT_EQ(hm.Text(30, 17, 14), "Danificar Rede");
  EXPECT_NE(hm.Row(9).find("Opçòes"), std::string::npos);
  EXPECT_EQ(hm.Attr(30, 11), 78);
  EXPECT_EQ(hm.Attr(50, 11), 68);  // the rest of the bar
  EXPECT_EQ(hm.Attr(51, 11), 31);
  EXPECT_EQ(hm.Attr(30, 17), 31);
  Shot(hm, "menu");

  struct Case { std::function<void(KeyScript&)> keys; int item; };
  const Case cases[] = {
      {[](KeyScript& k) { k.Ext(kUp); }, 4},
      {[](KeyScript& k) { k.Ext(kDown).Ext(kDown); }, 3},
      {[](KeyScript& k) { k.Key('P'); }, 2},
      {[](KeyScript& k) { k.Key('H').Key('H'); }, 3},
      {[](KeyScript& k) { k.Key('p').Key('h').Key('x'); }, 1},
      {[](KeyScript& k) { k.Ext(kUp).Ext(kDown); }, 1},
      {[](KeyScript& k) { k.Ext(kDown).Ext(kDown).Ext(kDown).Ext(kDown); }, 1},
  };
  for (const Case& c : cases) {
    pc::HeadlessMachine m(testing::Quick());
    Program q;
    KeyScript keys = KeyScript().Enter();
    c.keys(keys);
    RunUntilKeysEnd(m, keys, q);
    EXPECT_EQ(q.current, c.item);
    for (int item = 1; item <= 4; ++item)
      EXPECT_EQ(m.Attr(30, 2 * item + 9), item == c.item ? 78 : 31) << c.item << " " << item;
  }

  pc::HeadlessMachine end(testing::Quick());
  Program q;
  EXPECT_EQ(RunProgram(end, KeyScript().Enter().Esc(), q), 0);
  EXPECT_EQ(end.Attr(30, 11), 15);
  EXPECT_EQ(end.Char(30, 11), ' ');
}

TEST(ProgramTest, TrainingSetupBoxes) {
  TempFolder tmp;
  WritePatterns("digits.pad");
  pc::HeadlessMachine hm(testing::Quick());
  Program p;
  KeyScript k;
  // Hidden: 0, 31 and "ab" are asked again, 3 is taken; outputs: 5 again,
  // then 4; noise: 20.5 again, then 12.5.
  k.Enter().Ext(kDown).Enter().Enter();
  k.Text("0").Enter().Text("31").Enter().Text("ab").Enter().Text("3").Enter();
  k.Text("5").Enter().Text("4").Enter();
  k.Text("20.5").Enter().Text("12.5").Enter();
  RunUntilKeysEnd(hm, k, p);
  EXPECT_EQ(p.net.block.hiddenNeuronCount, 3);
  EXPECT_EQ(p.net.block.outputNeuronCount, 4);
  EXPECT_EQ(p.trainer.noise.Value(), 12.5);
  EXPECT_NE(hm.Row(3).find("Camada Escondida"), std::string::npos);
  EXPECT_NE(hm.Row(4).find("No. de neuronios de 1 `a 30 (Default = 10) : 3"), std::string::npos);
  EXPECT_NE(hm.Row(9).find("Numero de neuronios (4 ou [10]) : 4"), std::string::npos);
  EXPECT_NE(hm.Row(14).find("Valor entre [0] e 20% : 12.5"), std::string::npos);
  EXPECT_NE(hm.Row(19).find("Gerar tabela de desempenho (S/[N]) ? "), std::string::npos);
  Shot(hm, "training_setup");
}

TEST(ProgramTest, TrainingDefaultsAreShownAndAThirdDigitCannotBeTyped) {
  TempFolder tmp;
  WritePatterns("digits.pad");
  pc::HeadlessMachine hm(testing::Quick());
  Program p;
  KeyScript k;
  k.Enter().Ext(kDown).Enter().Enter().Text("123").Key(8).Key(8).Enter();  // "1": 3 ignored, then erased
  RunUntilKeysEnd(hm, k, p);
  // "12" with the third digit ignored, two Backspaces: empty, so 10.
  EXPECT_EQ(p.net.block.hiddenNeuronCount, 10);
  EXPECT_NE(hm.Row(4).find("(Default = 10) : 10"), std::string::npos);
}

TEST(ProgramTest, TrainingWritesTheTableAndTheNetwork) {
  TempFolder tmp;
  WritePatterns("digits.pad");
  pc::HeadlessMachine hm(testing::Quick());
  Program p;
  KeyScript k;
  TrainingSetup(k, "4", "", "", 'S');
  // The stage runs its 5000 presentations; then no damage, the network is
  // stored as a new file, and the menu ends.
  k.Pause(3'600'000).Key('N').Esc();
  EXPECT_EQ(RunProgram(hm, k, p), 0);
  const std::string red = ReadText("DIGITS.RED");
  ASSERT_EQ(red.size(), 11787u);
  EXPECT_TRUE(red == EncodeNetworkBlock(p.net.block));
  EXPECT_EQ(red[0], 2);
  EXPECT_EQ(red[1], 10);
  EXPECT_EQ(red[2], 4);
  const std::string tab = ReadText("DIGITS.TAB");
  EXPECT_EQ(tab.size(), 1245u);
  EXPECT_EQ(tab, FormatPerformanceTable(p.trainer.table));
  EXPECT_GT(p.trainer.table[50].Value(), 50);
  EXPECT_EQ(p.net.trainingStage, 1);
  EXPECT_EQ(p.trainer.n, 5001);

  // The stored network loads in the operation mode, with the patterns of
  // the same name, and answers as the trained one does.
  pc::HeadlessMachine hm2(testing::Quick());
  Program q;
  KeyScript k2;
  k2.Enter().Ext(kDown).Ext(kDown).Enter().Enter().Key('O').Key('6');
  RunUntilKeysEnd(hm2, k2, q);
  // All but the running statistics of the hidden outputs, which the
  // presentation has moved on.
  EXPECT_TRUE(EncodeNetworkBlock(q.net.block).substr(0, kSumAbsHiddenRunOffset) ==
              red.substr(0, kSumAbsHiddenRunOffset));
  EXPECT_EQ(q.patterns, testing::DistinctDigits());
  Network trained = p.net;
  trained.trainingStage = 2;
  ForwardPass(trained, testing::DistinctDigits()[6]);
  const std::optional<int> answer = AnswerOf(trained);
  EXPECT_EQ(PanelOnScreen(hm2, 3), answer ? testing::DistinctDigits()[*answer] : Pattern::AllDark());
}

TEST(ProgramTest, AnExistingTableIsReplacedAndEscBeforeTheFirstBlockZeroesIt) {
  TempFolder tmp;
  WritePatterns("digits.pad");
  WriteText("digits.tab", "old table");
  pc::HeadlessMachine hm(testing::Quick());
  Program p;
  p.trainer.table.fill(42.0);  // rows of an older training
  KeyScript k;
  TrainingSetup(k, "2", "4", "", 's').Esc().Key('n').Esc();  // Esc after presentation 1
  EXPECT_EQ(RunProgram(hm, k, p), 0);
  EXPECT_EQ(p.trainer.n, 2);
  const std::string tab = ReadText("digits.tab");
  ASSERT_EQ(tab.size(), 1245u);
  EXPECT_EQ(tab.substr(4, 24), "100\r\n 0.0000000000E+00\r\n");
  EXPECT_EQ(tab.substr(tab.size() - 25), "5000\r\n 0.0000000000E+00\r\n");
  EXPECT_EQ(ReadText("DIGITS.RED").size(), 11787u);
  EXPECT_EQ(static_cast<uint8_t>(ReadText("DIGITS.RED")[1]), 4);
}

TEST(ProgramTest, TrainingScreenStageTwoAndEsc) {
  TempFolder tmp;
  WritePatterns("digits.pad");
  pc::HeadlessMachine hm(testing::Quick());
  Program p;
  KeyScript k;
  TrainingSetup(k, "3", "10", "5", 'N');
  k.Pause(2000).Key('A');  // stage 1 for a while, then stage 2
  RunUntilKeysEnd(hm, k, p);
  EXPECT_NE(hm.Row(2).find("Informacoes: 2o. Etapa"), std::string::npos);
  EXPECT_NE(hm.Row(1).find("****   MODO DE TREINAMENTO  ****"), std::string::npos);
  EXPECT_NE(hm.Row(3).find("Camada Escondida  :  3"), std::string::npos);
  EXPECT_NE(hm.Row(5).find("Ruido Treinamento :  5.00"), std::string::npos);
  EXPECT_NE(hm.Row(19).find("<E> -  Entropia         :  Sim /[Nao]"), std::string::npos)
      << testing::Screen(hm);
  EXPECT_EQ(hm.Attr(30, 7), 112);
  EXPECT_EQ(hm.Attr(60, 13), 119);  // the rest of the error line
  EXPECT_EQ(hm.Attr(20, 2), 16);    // the frame
  EXPECT_EQ(p.net.trainingStage, 2);
  EXPECT_GT(p.trainer.n, 100);
  Shot(hm, "training_screen");

  // Esc in stage 2 ends the training: the damage question comes next.
  pc::HeadlessMachine hm2(testing::Quick());
  Program q;
  KeyScript k2;
  TrainingSetup(k2, "3", "10", "", 'N');
  k2.Pause(500).Key('A').Pause(500).Key('e').Pause(200).Esc();
  RunUntilKeysEnd(hm2, k2, q);
  EXPECT_NE(hm2.Row(14).find("Deseja simular danos na rede ? (S/[N])"), std::string::npos);
  EXPECT_TRUE(q.trainer.entropy);
  EXPECT_EQ(q.net.trainingStage, 2);
}

TEST(ProgramTest, NeuronTableDuringTraining) {
  TempFolder tmp;
  WritePatterns("digits.pad");
  pc::HeadlessMachine hm(testing::Quick());
  Program p;
  KeyScript k;
  TrainingSetup(k, "4", "", "", 'N').Key('V');
  RunUntilKeysEnd(hm, k, p);  // the table waits for a key
  EXPECT_NE(hm.Row(1).find("****  SITUACAO DOS  NEURONIOS  ****"), std::string::npos);
  EXPECT_EQ(hm.Text(1, 5, 11), "           ");  // the 81st character of row 4 fell here
  EXPECT_EQ(hm.Text(12, 5, 5), "/PAD0");
  EXPECT_EQ(hm.Text(1, 7, 9), "Neur[1] :");
  EXPECT_EQ(hm.Text(1, 10, 9), "Neur[4] :");
  EXPECT_EQ(hm.Text(1, 11, 9), "         ");
  EXPECT_NE(hm.Row(25).find("TECLE qqTECLA PARA VOLTAR AO PROCESSO"), std::string::npos);
  // The values are those of the clean digits, 6 characters each.
  const NeuronTable t = BuildNeuronTable(p.net, p.patterns);
  for (int d = 1; d <= 10; ++d) {
    const Real6 v = t[d - 1][1];
    EXPECT_EQ(hm.Text(12 + 7 * (d - 1), 7, 6), rn::FormatReal(v.Value(), 0, v < Real6(0.0) ? 3 : 4));
  }
  EXPECT_EQ(p.trainer.n, 101);
  Shot(hm, "neuron_table");

  // After a key the training screen comes back and the training goes on;
  // v right after it switches the check off, so no table comes again.
  pc::HeadlessMachine hm2(testing::Quick());
  Program q;
  KeyScript k2;
  // Keys typed while the training runs are its commands: the key for the
  // table comes once the table waits.
  TrainingSetup(k2, "4", "", "", 'N').Key('V').Pause(5000).Key(' ').Key('v');
  RunUntilKeysEnd(hm2, k2, q);
  EXPECT_NE(hm2.Row(1).find("MODO DE TREINAMENTO"), std::string::npos) << testing::Screen(hm2);
  EXPECT_NE(hm2.Row(21).find("Verif. Neuronios :  Sim /[Nao]"), std::string::npos);
  EXPECT_FALSE(q.trainer.verify);
  EXPECT_GT(q.trainer.n, 300);
}

TEST(ProgramTest, NeuronTableOfSixteenNeuronsHasTwoPages) {
  TempFolder tmp;
  WritePatterns("digits.pad");
  pc::HeadlessMachine hm(testing::Quick());
  Program p;
  KeyScript k;
  TrainingSetup(k, "16", "", "", 'N').Key('V');
  RunUntilKeysEnd(hm, k, p);
  EXPECT_NE(hm.Row(25).find("TECLE qqTECLA  "), std::string::npos);
  EXPECT_EQ(hm.Text(1, 21, 8), "Neur[15]");

  pc::HeadlessMachine hm2(testing::Quick());
  Program q;
  KeyScript k2;
  TrainingSetup(k2, "16", "", "", 'N').Key('V').Pause(5000).Key(' ');
  RunUntilKeysEnd(hm2, k2, q);
  EXPECT_EQ(hm2.Text(1, 7, 9), "Neur[16]:");
  EXPECT_EQ(hm2.Text(1, 8, 9), "         ");
  EXPECT_NE(hm2.Row(25).find("PARA VOLTAR AO PROCESSO"), std::string::npos);
}

// Writes a network that knows the fixture digits as digits.red, with the
// patterns as digits.pad.
void WriteKnowingNetwork() {
  WritePatterns("digits.pad");
  WriteText("digits.red", EncodeNetworkBlock(KnowingNetwork(testing::DistinctDigits())));
}

// The colour of the cell pairs of panel k, as a pattern.
Pattern PanelOnScreen(const pc::HeadlessMachine& hm, int panel) {
  Pattern out;
  for (int r = 1; r <= 9; ++r)
    for (int c = 1; c <= 6; ++c) {
      const int col = 17 * panel + 2 * c - 1;
      const uint8_t a = hm.Attr(col, r + 8);
      EXPECT_EQ(a, hm.Attr(col + 1, r + 8));
      out.At(r, c) = a == 68 ? -1 : (a == 119 ? 1 : 0);
    }
  return out;
}

TEST(ProgramTest, OperationModeAnswersTheDigits) {
  TempFolder tmp;
  WriteKnowingNetwork();
  const PatternSet digits = testing::DistinctDigits();
  pc::HeadlessMachine hm(testing::Quick());
  Program p;
  KeyScript k;
  k.Enter().Ext(kDown).Ext(kDown).Enter().Enter().Key('o').Key('3');
  RunUntilKeysEnd(hm, k, p);
  EXPECT_NE(hm.Row(1).find("****  MODO DE OPERACAO ****"), std::string::npos);
  EXPECT_NE(hm.Row(24).find("MODO DE OPERACAO"), std::string::npos);
  EXPECT_EQ(hm.Text(21, 6, 6), "Padrao");
  EXPECT_EQ(hm.Text(36, 20, 11), "Ruido :  0%");
  EXPECT_EQ(PanelOnScreen(hm, 1), digits[3]);
  EXPECT_EQ(PanelOnScreen(hm, 2), digits[3]);
  EXPECT_EQ(PanelOnScreen(hm, 3), digits[3]);
  EXPECT_EQ(p.net.trainingStage, 2);
  Shot(hm, "operation");

  // With 20 % noise the input differs and no neuron knows it.
  pc::HeadlessMachine hm2(testing::Quick());
  Program q;
  KeyScript k2;
  k2.Enter().Ext(kDown).Ext(kDown).Enter().Enter().Key('R').Text("25").Enter().Text("20").Enter();
  k2.Key('O').Key('7');
  RunUntilKeysEnd(hm2, k2, q);
  EXPECT_EQ(q.operationNoise.Value(), 20.0);
  EXPECT_EQ(hm2.Text(36, 20, 11), "Ruido : 20%");
  EXPECT_EQ(PanelOnScreen(hm2, 1), digits[7]);
  EXPECT_NE(PanelOnScreen(hm2, 2), digits[7]);
  EXPECT_EQ(PanelOnScreen(hm2, 3), Pattern::AllDark());
}

TEST(ProgramTest, StatisticsRunShowsAndAppendsItsTable) {
  TempFolder tmp;
  WriteKnowingNetwork();
  pc::HeadlessMachine hm(testing::Quick());
  Program p;
  KeyScript k;
  k.Enter().Ext(kDown).Ext(kDown).Enter().Enter().Key('E').Esc();
  RunUntilKeysEnd(hm, k, p);  // the table waits for a key
  EXPECT_NE(hm.Row(6).find("Tabela  Estatística"), std::string::npos);
  EXPECT_EQ(hm.Text(26, 10, 23), "   Padrao[0]        100");
  EXPECT_NE(hm.Row(21).find("   Média Geral      100%"), std::string::npos);
  EXPECT_NE(hm.Row(24).find("GERA ESTATISTICA DE OPERACAO     N =  11"), std::string::npos);
  Shot(hm, "statistics");
  for (int k2 = 1; k2 <= 10; ++k2) EXPECT_EQ(p.trainer.table[k2].Value(), 1.0);

  // Saved twice: two blocks in the file. Enter does not answer the question.
  pc::HeadlessMachine hm2(testing::Quick());
  Program q;
  KeyScript k2;
  k2.Enter().Ext(kDown).Ext(kDown).Enter().Enter();
  // Keys typed while the run goes on are read by it: the key that closes
  // the table comes once the run has ended.
  k2.Key('E').Esc().Pause(5000).Key(' ').Enter().Key('s');
  k2.Key('E').Esc().Pause(5000).Key(' ').Key('S');
  k2.Esc().Esc();
  EXPECT_EQ(RunProgram(hm2, k2, q), 0);
  const std::string est = ReadText("DIGITS.EST");
  EXPECT_EQ(est.size(), 448u);
  EXPECT_EQ(est.substr(0, 26), "10\r\n0\r\n 1.0000000000E+00\r\n");
  EXPECT_EQ(est.substr(224), est.substr(0, 224));
}

TEST(ProgramTest, DamageOfAStoredNetwork) {
  TempFolder tmp;
  WriteKnowingNetwork();
  const NetworkBlock before = KnowingNetwork(testing::DistinctDigits());
  pc::HeadlessMachine hm(testing::Quick());
  Program p;
  KeyScript k;
  k.Enter().Ext(kUp).Enter().Enter();    // item 4, the first "*.red" file
  k.Key('s').Key('T').Key('1').Text("10").Enter();  // 55 cuts in layer 1
  k.Key('S').Key('a').Text("0").Enter().Text("11").Enter().Text("2").Enter();
  RunUntilKeysEnd(hm, k, p);
  EXPECT_NE(hm.Row(1).find("DANOS NA REDE : "), std::string::npos);
  EXPECT_NE(hm.Row(3).find("DESEJA CAUSAR DANOS NAS SINAPSES (S/[N]) ? S"), std::string::npos);
  EXPECT_EQ(hm.Char(4, 3), 26);
  EXPECT_NE(hm.Row(4).find("Deseja causar danos [T]otais ou [P]arcias ? "), std::string::npos);
  EXPECT_NE(hm.Row(6).find("1ª,2ª ou de ambas as camadas (1,2,3) ? 1"), std::string::npos);
  EXPECT_NE(hm.Row(7).find("Qual a percentagem de sinapses a serem eliminadas (%) ? 10"), std::string::npos);
  EXPECT_NE(hm.Row(8).find("DESEJA CAUSAR DANOS NOS NEURONIOS (S/[N]) ? S"), std::string::npos);
  EXPECT_NE(hm.Row(12).find("Qual o neurônio a ser eliminado [1..10] ? 0"), std::string::npos);
  EXPECT_NE(hm.Row(14).find("Qual o neurônio a ser eliminado [1..10] ? 2"), std::string::npos);
  EXPECT_NE(hm.Row(15).find("TODOS OS DANOS DESEJADOS JA FORAM IMPLEMENTADOS !!"), std::string::npos);
  Shot(hm, "damage");
  int cut = 0;
  for (int j = 1; j <= 54; ++j)
    for (int h = 1; h <= 10; ++h) cut += h != 2 && p.net.block.hiddenWeights[j][h] == Real6(0.0);
  EXPECT_GE(cut, 20);
  EXPECT_LE(cut, 55);
  EXPECT_EQ(p.net.block.hiddenLayerBias[2].Value(), 0.0);
  EXPECT_EQ(p.net.block.outputWeights[2][2].Value(), 0.0);
  EXPECT_EQ(p.net.block.outputWeights, [&] {
    auto w = before.outputWeights;
    w[2][2] = 0.0;
    return w;
  }());

  // The whole path: the file is overwritten only on S.
  for (char answer : {'N', 'S'}) {
    TempFolder t2;
    WriteKnowingNetwork();
    pc::HeadlessMachine m(testing::Quick());
    Program q;
    KeyScript k2;
    k2.Enter().Ext(kUp).Enter().Enter();
    k2.Key('N').Key('S').Key('B').Key(' ');
    RunUntilKeysEnd(m, k2, q);
    EXPECT_NE(m.Row(13).find("OVERWRITE DIGITS.RED ? (S/[N])"), std::string::npos);
    if (answer == 'N') Shot(m, "overwrite");
    pc::HeadlessMachine m2(testing::Quick());
    Program q2;
    KeyScript k3 = k2;
    k3.Key(static_cast<uint8_t>(answer)).Esc();
    EXPECT_EQ(RunProgram(m2, k3, q2), 0);
    const std::string file = ReadText("digits.red");
    if (answer == 'S') {
      EXPECT_TRUE(file == EncodeNetworkBlock(q2.net.block));
      int killed = 0;
      for (int h = 1; h <= 10; ++h) killed += q2.net.block.hiddenLayerBias[h] == Real6(0.0);
      EXPECT_EQ(killed, 2);
    } else {
      EXPECT_TRUE(file == EncodeNetworkBlock(before));
    }
  }
}

TEST(ProgramTest, DamageQuestionsAskAgainAndZeroChangesNothing) {
  TempFolder tmp;
  WriteKnowingNetwork();
  const std::string original = ReadText("digits.red");
  pc::HeadlessMachine hm(testing::Quick());
  Program p;
  KeyScript k;
  k.Enter().Ext(kUp).Enter().Enter();
  // Partial damage: a text, and a percentage that would carry the largest
  // value (a bias of -6.625) past a 64th of the real's range, are asked
  // again.
  k.Key('x').Key('S').Key('q').Key('P').Text("abc").Enter().Text("1e38").Enter().Text("0").Enter();
  // Every neuron disturbed by 0 %.
  k.Key('s').Key('C').Text("0").Enter();
  RunUntilKeysEnd(hm, k, p);
  EXPECT_NE(hm.Row(3).find("(S/[N]) ? S"), std::string::npos) << testing::Screen(hm);
  EXPECT_NE(hm.Row(5).find("Qual o erro mÁximo das sinapses (%) ? abc"), std::string::npos)
      << testing::Screen(hm);
  EXPECT_NE(hm.Row(6).find("Qual o erro mÁximo das sinapses (%) ? 1e38"), std::string::npos);
  EXPECT_NE(hm.Row(7).find("Qual o erro mÁximo das sinapses (%) ? 0"), std::string::npos);
  EXPECT_NE(hm.Row(12).find("Qual a margem de erro dos neurônios (%) ? 0"), std::string::npos);
  EXPECT_TRUE(EncodeNetworkBlock(p.net.block) == original);
}

// Percentages far beyond 100 are used as typed; a cut count that does not
// fit its 16 bits, or a disturbance that would carry a value past a 64th of
// the real's range, is asked again.
TEST(ProgramTest, LargeDamagePercentagesAreUsedAsTyped) {
  TempFolder tmp;
  WriteKnowingNetwork();
  const NetworkBlock before = KnowingNetwork(testing::DistinctDigits());
  pc::HeadlessMachine hm(testing::Quick());
  Program p;
  KeyScript k;
  k.Enter().Ext(kUp).Enter().Enter();
  // Layer 2 (110 synapses): 29790 % would be 32769 cuts; 1500 % is 1650.
  k.Key('S').Key('T').Key('2').Text("29790").Enter().Text("1500").Enter();
  // Every neuron disturbed by up to 10^37 %: the largest value, a bias of
  // -6.625, may grow to about 6.6e35.
  k.Key('S').Key('C').Text("1e37").Enter();
  RunUntilKeysEnd(hm, k, p);
  const std::string cutQuestion = "Qual a percentagem de sinapses a serem eliminadas (%) ? ";
  EXPECT_NE(hm.Row(7).find(cutQuestion + "29790"), std::string::npos) << testing::Screen(hm);
  EXPECT_NE(hm.Row(8).find(cutQuestion + "1500"), std::string::npos) << testing::Screen(hm);
  EXPECT_NE(hm.Row(13).find("Qual a margem de erro dos neurônios (%) ? 1e37"), std::string::npos)
      << testing::Screen(hm);
  EXPECT_NE(hm.Row(14).find("TODOS OS DANOS DESEJADOS JA FORAM IMPLEMENTADOS !!"), std::string::npos)
      << testing::Screen(hm);
  int cut = 0;
  for (int h = 1; h <= 10; ++h)
    for (int o = 1; o <= 10; ++o) cut += p.net.block.outputWeights[h][o] == Real6(0.0);
  EXPECT_EQ(cut, 100) << "1650 cuts among 100 synapses leave none";
  double largest = 0;
  for (int h = 1; h <= 10; ++h) largest = std::max(largest, std::fabs(p.net.block.hiddenLayerBias[h].Value()));
  EXPECT_GT(largest, 1e30) << "10^37 % was used";

  // 5000 % of partial damage (factors up to 51) makes some bias larger
  // than 26.6; then 10^37 % of neuron damage is too much, 10^30 % is not.
  pc::HeadlessMachine hm2(testing::Quick());
  Program q;
  KeyScript k2;
  k2.Enter().Ext(kUp).Enter().Enter();
  k2.Key('S').Key('P').Text("5000").Enter();
  k2.Key('S').Key('C').Text("1e37").Enter().Text("1e30").Enter();
  RunUntilKeysEnd(hm2, k2, q);
  const std::string neuronQuestion = "Qual a margem de erro dos neurônios (%) ? ";
  EXPECT_NE(hm2.Row(5).find("Qual o erro mÁximo das sinapses (%) ? 5000"), std::string::npos)
      << testing::Screen(hm2);
  EXPECT_NE(hm2.Row(10).find(neuronQuestion + "1e37"), std::string::npos) << testing::Screen(hm2);
  EXPECT_NE(hm2.Row(11).find(neuronQuestion + "1e30"), std::string::npos) << testing::Screen(hm2);
  EXPECT_NE(hm2.Row(12).find("TODOS OS DANOS DESEJADOS JA FORAM IMPLEMENTADOS !!"), std::string::npos)
      << testing::Screen(hm2);
  EXPECT_EQ(q.net.block.outputWeights, [&] {
    auto w = before.outputWeights;
    for (int h = 1; h <= 10; ++h)
      for (int o = 1; o <= 10; ++o) w[h][o] = q.net.block.outputWeights[h][o];
    return w;
  }()) << "only used synapses changed";
}

// Menu item 4 on the stored network that knows the digits, in a fresh
// folder, with the damage keys that `keys` adds; runs until they run out.
void DamageKnowingNetwork(pc::HeadlessMachine& hm, Program& p,
                          const std::function<void(KeyScript&)>& keys) {
  TempFolder tmp;
  WriteKnowingNetwork();
  KeyScript k;
  k.Enter().Ext(kUp).Enter().Enter();
  keys(k);
  RunUntilKeysEnd(hm, k, p);
}

// A negative cut percentage cuts nothing, however large; only a count that
// would pass 32767 is asked again. Layer 1 of 10 hidden neurons counts 550
// synapses (32767 cuts at 5957.8 %), layer 2 110 (32767 at 29789 %).
TEST(ProgramTest, NegativeCutPercentagesCutNothing) {
  struct Case {
    char layers;
    std::vector<std::string> answers;  // the last one is taken
    int cutLayer1, cutLayer2;          // weights at 0 afterwards
  };
  const Case cases[] = {
      {'1', {"-5958"}, 0, 0},
      {'1', {"-1E6"}, 0, 0},
      {'3', {"-1E6"}, 0, 0},
      {'2', {"-29790"}, 0, 0},
      {'3', {"-1.7E38"}, 0, 0},
      {'1', {"5957.82", "1E6", "-1E6"}, 0, 0},
      {'2', {"29790", "-5958"}, 0, 0},
      {'1', {"5957.8"}, 540, 0},  // 32767 cuts among 540 weights leave none
  };
  const NetworkBlock before = KnowingNetwork(testing::DistinctDigits());
  const std::string question = "Qual a percentagem de sinapses a serem eliminadas (%) ? ";
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.layers << " " << c.answers.back());
    pc::HeadlessMachine hm(testing::Quick());
    Program p;
    DamageKnowingNetwork(hm, p, [&](KeyScript& k) {
      k.Key('S').Key('T').Key(static_cast<uint8_t>(c.layers));
      for (const std::string& a : c.answers) k.Text(a).Enter();
    });
    for (size_t i = 0; i < c.answers.size(); ++i) {
      EXPECT_NE(hm.Row(7 + static_cast<int>(i)).find(question + c.answers[i]), std::string::npos)
          << testing::Screen(hm);
    }
    EXPECT_NE(hm.Row(7 + static_cast<int>(c.answers.size())).find("DANOS NOS NEURONIOS"),
              std::string::npos)
        << testing::Screen(hm);
    int zeros1 = 0, zeros2 = 0;
    for (int h = 1; h <= 10; ++h) {
      for (int j = 1; j <= kInputs; ++j) zeros1 += p.net.block.hiddenWeights[j][h] == Real6(0.0);
      for (int o = 1; o <= 10; ++o) {
        zeros2 += before.outputWeights[h][o] != Real6(0.0) &&
                  p.net.block.outputWeights[h][o] == Real6(0.0);
      }
    }
    EXPECT_EQ(zeros1, c.cutLayer1);
    EXPECT_EQ(zeros2, c.cutLayer2);
    if (c.cutLayer1 == 0 && c.cutLayer2 == 0) {
      EXPECT_TRUE(EncodeNetworkBlock(p.net.block) == EncodeNetworkBlock(before));
    }
  }
}

// The neuron number of the damage dialog is read on a whole line: numbers
// far beyond any whole type are asked again like any other out of range.
TEST(ProgramTest, HugeNeuronNumbersAreAskedAgain) {
  const std::vector<std::string> answers = {"1E30", "-1E30", "99999999999999999999",
                                            "-9223372036854775809", "4294967299", "3"};
  pc::HeadlessMachine hm(testing::Quick());
  Program p;
  DamageKnowingNetwork(hm, p, [&](KeyScript& k) {
    k.Key('N').Key('S').Key('A');
    for (const std::string& a : answers) k.Text(a).Enter();
  });
  for (size_t i = 0; i < answers.size(); ++i) {
    EXPECT_NE(hm.Row(8 + static_cast<int>(i)).find("[1..10] ? " + answers[i]), std::string::npos)
        << testing::Screen(hm);
  }
  EXPECT_NE(hm.Row(8 + static_cast<int>(answers.size())).find("TODOS OS DANOS"), std::string::npos)
      << testing::Screen(hm);
  for (int h = 1; h <= 10; ++h) {
    EXPECT_EQ(p.net.block.hiddenLayerBias[h] == Real6(0.0), h == 3) << h;
  }
}

TEST(ProgramTest, RefusedNetworkFilesLeaveTheNetwork) {
  struct Case { std::string bytes; const char* what; };
  std::string badCounts = EncodeNetworkBlock(KnowingNetwork(testing::DistinctDigits()));
  badCounts[2] = 31;
  std::string badOutputs = badCounts;
  badOutputs[2] = 10;
  badOutputs[1] = 7;
  // Weights that no training makes: the largest real, which a forward pass
  // cannot add up.
  NetworkBlock huge = KnowingNetwork(testing::DistinctDigits());
  for (auto& row : huge.hiddenWeights) row.fill(Real6(Real6::kMax));
  const Case cases[] = {
      {EncodeNetworkBlock(huge), "weights of the largest real"},
      {std::string(19440, '\1'), "network file of another program"},
      {std::string(11786, '\0'), "short"},
      {badCounts, "31 hidden"},
      {badOutputs, "7 outputs"},
  };
  for (const Case& c : cases) {
    TempFolder tmp;
    WriteText("bad.red", c.bytes);
    for (int item : {3, 4}) {
      pc::HeadlessMachine hm(testing::Quick());
      Program p;
      p.net.block.hiddenNeuronCount = 5;
      p.net.block.hiddenWeights[1][1] = 0.25;
      const NetworkBlock before = p.net.block;
      KeyScript k;
      k.Enter();
      if (item == 3) k.Ext(kDown).Ext(kDown); else k.Ext(kUp);
      k.Enter().Enter();
      RunUntilKeysEnd(hm, k, p);
      EXPECT_NE(hm.Row(13).find("BAD.RED"), std::string::npos) << c.what;
      EXPECT_NE(hm.Row(13).find("Arquivo invalido <ESC>"), std::string::npos) << c.what;
      EXPECT_NE(hm.Row(12).find(" Erro "), std::string::npos);
      if (item == 4 && c.bytes.size() == 19440) Shot(hm, "refused_network");
      EXPECT_TRUE(EncodeNetworkBlock(p.net.block) == EncodeNetworkBlock(before)) << c.what;
      // Esc closes the box: the menu (item 4) or the chooser again (item 3).
      pc::HeadlessMachine hm2(testing::Quick());
      Program q;
      KeyScript k2 = k;
      k2.Esc();
      RunUntilKeysEnd(hm2, k2, q);
      if (item == 4) {
        EXPECT_EQ(hm2.Attr(30, 17), 78) << c.what;
      } else {
        EXPECT_NE(hm2.Row(1).find("Arquivos Disponiveis"), std::string::npos) << c.what;
      }
      EXPECT_TRUE(ReadText("bad.red") == c.bytes);
    }
  }
}

// A network at the largest values the reader takes runs the operation mode
// and its statistics, and is damaged and stored; the stored file is read
// again.
TEST(ProgramTest, LargestAcceptedNetworkRunsEveryMode) {
  TempFolder tmp;
  WritePatterns("big.pad");
  NetworkBlock big = KnowingNetwork(testing::DistinctDigits());
  const Real6 bound(kMaxNetworkValue);
  int n = 0;
  for (auto& row : big.hiddenWeights)
    for (Real6& w : row) w = n++ % 2 ? bound : -bound;
  for (auto& row : big.outputWeights) row.fill(bound);
  big.hiddenLayerBias.fill(-bound);
  big.outputLayerBias.fill(-bound);
  WriteText("big.red", EncodeNetworkBlock(big));

  pc::HeadlessMachine hm(testing::Quick());
  Program p;
  KeyScript k;
  k.Enter().Ext(kDown).Ext(kDown).Enter().Enter().Key('O').Key('1').Key('8').Esc();
  k.Key('E').Esc();
  RunUntilKeysEnd(hm, k, p);  // the table waits for a key
  EXPECT_NE(hm.Row(6).find("Tabela  Estatística"), std::string::npos) << testing::Screen(hm);
  EXPECT_NE(hm.Row(24).find("N =  11"), std::string::npos) << testing::Screen(hm);

  // Item 4: half the synapses of both layers cut and hidden neuron 3
  // killed, stored over the old file; then the operation mode reads it.
  pc::HeadlessMachine hm2(testing::Quick());
  Program q;
  KeyScript k2;
  k2.Enter().Ext(kUp).Enter().Enter();
  k2.Key('S').Key('T').Key('3').Text("50").Enter().Key('S').Key('A').Text("3").Enter().Key(' ');
  k2.Key('S');                                  // overwrite big.RED
  k2.Ext(kUp).Enter().Enter().Key('E').Esc();  // from item 4 up to item 3
  RunUntilKeysEnd(hm2, k2, q);
  EXPECT_NE(hm2.Row(6).find("Tabela  Estatística"), std::string::npos) << testing::Screen(hm2);
  const std::optional<NetworkBlock> stored = DecodeNetworkBlock(ReadText("big.red"));
  ASSERT_TRUE(stored);
  EXPECT_FALSE(EncodeNetworkBlock(*stored) == EncodeNetworkBlock(big));
}

TEST(ProgramTest, ShortPatternFileIsRefused) {
  TempFolder tmp;
  WriteText("short.pad", std::string(539, '\1'));
  pc::HeadlessMachine hm(testing::Quick());
  Program p;
  KeyScript k;
  k.Enter().Ext(kDown).Enter().Enter();
  RunUntilKeysEnd(hm, k, p);
  EXPECT_NE(hm.Row(13).find("Arquivo invalido <ESC>"), std::string::npos);
  EXPECT_EQ(p.net.block.hiddenNeuronCount, 0);  // the set-up never started
  EXPECT_EQ(p.patterns, PatternSet{});

  // In the operation mode a network without its pattern file gets the
  // missing-file box.
  TempFolder t2;
  WriteText("alone.red", EncodeNetworkBlock(KnowingNetwork(testing::DistinctDigits())));
  pc::HeadlessMachine hm2(testing::Quick());
  Program q;
  KeyScript k2;
  k2.Enter().Ext(kDown).Ext(kDown).Enter().Enter();
  RunUntilKeysEnd(hm2, k2, q);
  EXPECT_NE(hm2.Row(13).find("ALONE.PAD"), std::string::npos);
  EXPECT_NE(hm2.Row(13).find("Nao encontrado ! <ESC>"), std::string::npos);
}

TEST(ProgramTest, FullDiskBringsTheDiskFullDialog) {
  TempFolder tmp;
  WritePatterns("digits.pad");
  pc::HeadlessMachine hm(testing::Quick());
  int64_t free = 1000;  // room for the table (1245 bytes) only after a retry
  hm.machine().dos.free_space = [&free] { return free; };
  Program p;
  KeyScript k;
  TrainingSetup(k, "2", "", "", 'S').Key('a');  // stage 2 at once
  k.Pause(500).Esc();                            // then end it
  RunUntilKeysEnd(hm, k, p);
  EXPECT_NE(hm.Row(12).find("Disco Cheio"), std::string::npos);
  EXPECT_NE(hm.Row(13).find("DIGITS.TAB"), std::string::npos);
  Shot(hm, "disk_full");

  pc::HeadlessMachine hm2(testing::Quick());
  Program q;
  int64_t free2 = 1000;
  hm2.machine().dos.free_space = [&free2] { return free2; };
  KeyScript k2 = k;
  k2.Key('r').Key('A').Key('n');
  // [R] with the disk still full asks again; [A] gives the table up; no
  // damage; the network's 11787 bytes do not fit either: [A] again.
  k2.Key('a');
  RunUntilKeysEnd(hm2, k2, q);
  EXPECT_FALSE(std::filesystem::exists("DIGITS.TAB"));
  EXPECT_FALSE(std::filesystem::exists("DIGITS.RED"));
  EXPECT_NE(hm2.Row(9).find("Opçòes"), std::string::npos) << testing::Screen(hm2);
}

TEST(ProgramTest, PatternEditorSavesThroughTheToolkit) {
  TempFolder tmp;
  pc::HeadlessMachine hm(testing::Quick());
  Program p;
  KeyScript k;
  k.Enter().Enter();  // item 1
  k.Enter();          // digit 0: its first cell lit
  for (int d = 0; d < 10; ++d) k.Key(9);
  k.Text("novo").Enter().Esc();
  EXPECT_EQ(RunProgram(hm, k, p), 0);
  const std::string pad = ReadText("novo.pad");
  ASSERT_EQ(pad.size(), 540u);
  EXPECT_EQ(pad[0], 1);
  EXPECT_EQ(static_cast<uint8_t>(pad[1]), 0xFF);
  EXPECT_EQ(p.patterns[0].Cell(1), 1);
}

}  // namespace
}  // namespace digbp
