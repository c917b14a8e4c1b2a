// The fixed screens, the error boxes and the number field.
#include "kohsim/screens.h"

#include <gtest/gtest.h>

#include <string>

#include "harness.h"
#include "pc/crt.h"

namespace kohsim {
namespace {

using testing::RunWith;

// A refused entry does not return to the caller; the field starts over. Those scripts therefore
// carry a second, valid entry, and the expected value is that of the second. With nine digits
// typed the ninth is dropped, giving 12345678.
TEST(ReadNumberFieldTest, AcceptsNumbersAndAsksAgainForTheRest) {
  struct Case {
    const char* name;
    pc::KeyScript keys;
    double value;
  };
  const Case cases[] = {
      {"plain", pc::KeyScript().Text("0.5").Enter(), 0.5},
      {"leading blanks", pc::KeyScript().Text("   0.5").Enter(), 0.5},
      {"negative", pc::KeyScript().Text("-0.25").Enter(), -0.25},
      {"exponent", pc::KeyScript().Text("1E-2").Enter(), 0.01},
      {"only 8 characters count", pc::KeyScript().Text("123456789").Enter(), 12345678},
      {"trailing blank refused", pc::KeyScript().Text("0.5 ").Enter().Text("1").Enter(), 1},
      {"comma refused", pc::KeyScript().Text("0,5").Enter().Text("2").Enter(), 2},
      {"Enter alone refused", pc::KeyScript().Enter().Text("3").Enter(), 3},
      {"letters refused", pc::KeyScript().Text("abc").Enter().Text("4").Enter(), 4},
      {"Esc clears the line", pc::KeyScript().Text("xyz").Esc().Text("5").Enter(), 5},
      {"too large for a real refused", pc::KeyScript().Text("1E99").Enter().Text("6").Enter(), 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pc::HeadlessMachine hm;
    // 99 is not the result of any case, so a field that returns without storing a value is
    // noticed.
    rn::Real6 v = 99;
    RunWith(hm, c.keys, [&] {
      pc::GotoXY(41, 8);
      ReadNumberField(BlankWidth::Wide, v);
    });
    // The expected value is converted to Real6 as well, because a fraction such as 0.01 is rounded
    // differently in a double.
    EXPECT_EQ(v, rn::Real6(c.value));
    // No key may be left: had a wrong entry been accepted, the second entry would still be waiting
    // here.
    EXPECT_EQ(hm.KeysLeft(), 0u);
  }
}

TEST(ReadNumberFieldTest, WrongEntryIsBlankedAtItsPlace) {
  // Code 1 blanks 12 columns, code 2 only 4: the tail of a longer wrong
  // entry stays visible while the field is typed again from its start.
  struct Case {
    BlankWidth blank;
    std::string shown;
  };
  // Both runs first show "123456x". Wide blanks the whole entry before the 7 is typed. Narrow
  // blanks "1234" and leaves "56x" in columns 14 to 16, so the 7 is followed by three blanks and
  // that tail.
  const Case cases[] = {{BlankWidth::Wide, "7           "}, {BlankWidth::Narrow, "7   56x     "}};
  for (const Case& c : cases) {
    pc::HeadlessMachine hm;
    rn::Real6 v;
    RunWith(hm, pc::KeyScript().Text("123456x").Enter().Text("7").Enter(), [&] {
      pc::GotoXY(10, 12);
      ReadNumberField(c.blank, v);
    });
    // The leftover characters are on the screen only; the value is 7 in both cases.
    EXPECT_EQ(v, rn::Real6(7));
    EXPECT_EQ(hm.Text(10, 12, 12), c.shown);
  }
}

// The attribute and cursor left behind are checked as well as the picture, since whatever writes
// next inherits them.
TEST(MainScreenTest, FrameHeaderAndMenuBar) {
  pc::HeadlessMachine hm;
  uint8_t attr = 0;
  RunWith(hm, {}, [&] {
    DrawMainScreen();
    attr = pc::TextAttr();
  });
  EXPECT_EQ(attr, 0x17) << "paper 1, ink 7 left";
  EXPECT_EQ(hm.machine().text.cursor_start, 32) << "cursor hidden";
  EXPECT_EQ(hm.Char(2, 1), 201);
  EXPECT_EQ(hm.Char(79, 25), 188);
  EXPECT_EQ(hm.Text(18, 1, 43), " Simulador de aprendizado de REDES NEURAIS ");
  EXPECT_EQ(hm.Attr(20, 1), 0x07);
  EXPECT_EQ(hm.Text(5, 3, 72),
            "   Cluster      Pesos Iniciais       Simulação       Visual       Fim   ");
  // These columns hold the first letters of the five menu entries, in ink 15 on paper 1. The bar's
  // text starts at column 5 with three blanks, so the C of Cluster is at 5 + 3 = 8.
  for (int x : {8, 21, 42, 58, 71}) EXPECT_EQ(hm.Attr(x, 3), 0x1F) << x;
  EXPECT_EQ(hm.Attr(9, 3), 0x17);
  EXPECT_EQ(hm.Char(4, 2), 213);
  EXPECT_EQ(hm.Char(77, 4), 190);
  EXPECT_EQ(hm.Char(3, 3), ' ');
  EXPECT_EQ(hm.Attr(3, 3), 0x17) << "blue band one column outside the bar's frame";
  EXPECT_EQ(hm.Attr(40, 12), 0x07) << "black interior";
}

TEST(TitleScreenTest, WaitsForAKeyAndLeavesItUnread) {
  pc::HeadlessMachine hm;
  uint8_t key = 0;
  // The key comes after 3000 ms, so the title has to stand that long. ReadKey then still gets the
  // 'c', which shows that the title only looks for a key and does not take it.
  RunWith(hm, pc::KeyScript().Pause(3000).Key('c'), [&] {
    DrawMainScreen();
    ShowTitleScreen();
    key = pc::ReadKey();
  });
  EXPECT_EQ(key, 'c');
  EXPECT_GE(hm.EmulatedMs(), 3000.0);
  EXPECT_EQ(hm.Attr(30, 14), 0x07) << "the title window's area is black again";
}

TEST(TitleScreenTest, ShowsItsTexts) {
  pc::HeadlessMachine hm;
  // Without keys the wait ends in ScriptExhausted and the title stays on the screen for the
  // checks. FAIL is reached only if the title returns by itself.
  try {
    RunWith(hm, {}, [&] {
      DrawMainScreen();
      ShowTitleScreen();
    });
    FAIL() << "the title waits for a key";
  } catch (const pc::ScriptExhausted&) {
  }
  EXPECT_EQ(hm.Char(18, 8), 201);
  EXPECT_EQ(hm.Char(62, 21), 188);
  EXPECT_EQ(hm.Text(22, 10, 36), " Simulador Gráfico do aprendizado de");
  EXPECT_EQ(hm.Text(32, 13, 15), "  REDES NEURAIS");
  EXPECT_EQ(hm.Attr(34, 13), 0x1F);
  EXPECT_EQ(hm.Text(34, 17, 11), " Versao 2.0");
}

// The key that closes this box also works as the next menu choice, unlike the boxes below, which
// use up keys until Esc.
TEST(ErrorBoxTest, WeightsUndefinedLeavesTheKeyForTheMenu) {
  pc::HeadlessMachine hm;
  uint8_t key = 0;
  RunWith(hm, pc::KeyScript().Key('V'), [&] {
    DrawMainScreen();
    ShowWeightsUndefined();
    key = pc::ReadKey();
  });
  EXPECT_EQ(key, 'V');
  EXPECT_EQ(hm.Tones(), std::vector<unsigned>{1000});
  // Shifting by 4 drops the ink, so just the paper is compared.
  EXPECT_EQ(hm.Attr(30, 7) >> 4, 0) << "box area cleared to black paper";
  EXPECT_EQ(hm.Char(30, 7), ' ');
}

TEST(ErrorBoxTest, ClusterErrorStandsBesideTheFieldsAndWantsEsc) {
  struct Case {
    ClusterKind kind;
    // Left column of the box, which is 36 columns wide: 43 to 78 for the rectangle, 3 to 38 for
    // the circle.
    int left;
  };
  for (const Case c : {Case{ClusterKind::Rectangle, 43}, Case{ClusterKind::Circle, 3}}) {
    SCOPED_TRACE(c.left);
    pc::HeadlessMachine hm;
    // Enter and other keys do not close the box.
    try {
      RunWith(hm, pc::KeyScript().Enter().Key('x'), [&] { ShowClusterError(c.kind); });
      FAIL() << "the box must wait for Esc";
    } catch (const pc::ScriptExhausted&) {
    }
    EXPECT_EQ(hm.Char(c.left, 17), 201);
    EXPECT_EQ(hm.Char(c.left + 35, 24), 188);
    EXPECT_EQ(hm.Attr(c.left, 17), 0x4E);
    // The frame stands on the box's outer cells.
    EXPECT_EQ(hm.Text(c.left + 1, 18, 34), "               ERRO               ");
    EXPECT_EQ(hm.Text(c.left + 1, 20, 34), " Definicao do Cluster incorreta   ");
    EXPECT_EQ(hm.Text(c.left + 1, 21, 34), " Cluster fora do circulo de raio 1");
    EXPECT_EQ(hm.Text(c.left + 1, 23, 34), " Tecle <ESC> e redefina o Cluster ");
    EXPECT_EQ(hm.Char(c.left, 20), 186);
    EXPECT_EQ(hm.Attr(c.left + 5, 20), 0x4E);
    // A column in the half without the box: 50 lies right of the circle's box, 10 left of the
    // rectangle's.
    const int other = c.kind == ClusterKind::Circle ? 50 : 10;
    EXPECT_EQ(hm.Attr(other, 20), 0x07) << "the other half is untouched";

    // The second run adds Esc, so the box closes: Enter is used up, the area is cleared to black,
    // and paper 1 with ink 7 is left set for the caller.
    pc::HeadlessMachine hm2;
    uint8_t attr = 0;
    RunWith(hm2, pc::KeyScript().Enter().Esc(), [&] {
      ShowClusterError(c.kind);
      attr = pc::TextAttr();
    });
    EXPECT_EQ(hm2.KeysLeft(), 0u);
    EXPECT_EQ(attr, 0x17);
    EXPECT_EQ(hm2.Char(c.left, 17), ' ');
    EXPECT_EQ(hm2.Attr(c.left, 17) >> 4, 0);
  }
}

TEST(ErrorBoxTest, WeightErrorWantsEscAndShowsTheCursorAgain) {
  pc::HeadlessMachine hm;
  RunWith(hm, pc::KeyScript().Enter().Key('a').Esc(), [&] {
    pc::TextBackground(1);
    ShowWeightError();
  });
  EXPECT_EQ(hm.KeysLeft(), 0u);
  EXPECT_EQ(hm.machine().text.cursor_start, 6);
  EXPECT_EQ(hm.Char(56, 9), ' ');
  // The first run shows the state after Esc. This one gets no Esc, so the box is still standing
  // when the checks read it.
  pc::HeadlessMachine hm2;
  try {
    RunWith(hm2, pc::KeyScript().Enter(), [&] { ShowWeightError(); });
  } catch (const pc::ScriptExhausted&) {
  }
  EXPECT_EQ(hm2.Char(56, 9), 201);
  EXPECT_EQ(hm2.Text(57, 12, 21), "   Peso incorreto    ");
  EXPECT_EQ(hm2.Text(57, 16, 21), "     Tecle <ESC>     ");
  EXPECT_EQ(hm2.Attr(60, 12), 0x4E);
  EXPECT_EQ(hm2.machine().text.cursor_start, 32) << "hidden while the box stands";
}


TEST(ErrorBoxTest, NotFoundBoxHasItsOwnColumns) {
  // "   Arquivo nao encontrado  " from column 26 on rows 6 to 8, a double
  // frame from column 27 to 51, yellow on red.
  pc::HeadlessMachine hm;
  RunWith(hm, pc::KeyScript(), [&] {
    // Painting the screen with paper 1 first makes the edges of the red box and of the area
    // cleared later visible in the attributes.
    pc::TextBackground(1);
    pc::ClrScr();
    DrawFileMessage("Arquivo nao encontrado");
  });
  // The text is 3 + 22 + 2 = 27 columns wide, 26 to 52. The frame is drawn over columns 27 and 51,
  // so one blank and the 22 letters remain from column 28.
  EXPECT_EQ(hm.Text(28, 7, 23), " Arquivo nao encontrado");
  EXPECT_EQ(hm.Text(52, 7, 1), " ");
  for (int row = 6; row <= 8; ++row) {
    EXPECT_EQ(hm.Attr(26, row), 0x4E) << row;
    EXPECT_EQ(hm.Attr(52, row), 0x4E) << row;
    EXPECT_EQ(hm.Attr(25, row), 0x17) << row;
    EXPECT_EQ(hm.Attr(53, row), 0x17) << "the box ends at column 52";
  }
  EXPECT_EQ(hm.Char(27, 6), 201);
  EXPECT_EQ(hm.Char(50, 6), 205);
  EXPECT_EQ(hm.Char(51, 6), 187);
  EXPECT_EQ(hm.Char(51, 7), 186);
  EXPECT_EQ(hm.Char(51, 8), 188);
  // The frame has ink 15, the cells around it ink 14, both on paper 4.
  EXPECT_EQ(hm.Attr(27, 6), 0x4F);

  // After 2.5 s columns 25 to 52, rows 5 to 9 are cleared with paper 0.
  pc::HeadlessMachine hm2;
  // The script is empty, so the message has to go away by time alone; waiting for a key would end
  // in ScriptExhausted.
  RunWith(hm2, pc::KeyScript(), [&] {
    pc::TextBackground(1);
    pc::ClrScr();
    ShowFileMessage("Arquivo nao encontrado");
  });
  EXPECT_GE(hm2.EmulatedMs(), 2500.0);
  // The cleared area reaches one row above and below the box and one column to its left, but on
  // the right it stops with the box at 52.
  for (int row = 5; row <= 9; ++row) {
    EXPECT_EQ(hm2.Attr(25, row) >> 4, 0) << row;
    EXPECT_EQ(hm2.Attr(52, row) >> 4, 0) << row;
    EXPECT_EQ(hm2.Attr(53, row), 0x17) << row;
  }
}

}  // namespace
}  // namespace kohsim
