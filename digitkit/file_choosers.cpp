#include "digitkit/file_choosers.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "digitkit/windows.h"
#include "pc/crt.h"
#include "pc/dos.h"

namespace digitkit {

namespace {

constexpr int kPageLines = 21;     // names shown at a time by ChooseFile
constexpr size_t kShortList = 20;  // names kept by ChooseFileShortList

// Geometry of one chooser: the list window's columns and where the bar lies.
struct ListGeometry {
  int left;       // frame's left screen column
  int right;      // frame's right screen column
  int bar_left;   // bar's screen columns
  int bar_right;
};
constexpr ListGeometry kLongList{27, 50, 29, 48};
constexpr ListGeometry kShortGeometry{22, 45, 24, 43};

// The names of the current folder's plain files matching "*." + ext, in
// the order of the directory search; at most `limit` of them.
std::vector<std::string> FindNames(std::string_view ext, size_t limit) {
  std::vector<std::string> names;
  std::string mask = "*." + std::string(ext.substr(0, 63));
  pc::SearchRec rec;
  for (int r = pc::FindFirst(mask, pc::attr::Archive, rec); r == 0 && names.size() < limit;
       r = pc::FindNext(rec)) {
    names.push_back(rec.name);
  }
  return names;
}

using pc::Blanks;

// Frames the list window on rows 1 to bottom, clears it and writes the
// empty first line, so that the first name stands on screen row 3.
void OpenListWindow(const ListGeometry& g, int bottom) {
  pc::Window(g.left, 1, g.right, bottom);
  FrameWindow(" Arquivos Disponiveis ", DoubleFrame, 31, 31);
  pc::TextAttr() = 31;
  pc::ClrScr();
  pc::WriteLn();
}

// One name per line, its last character at window column 17.
void WriteNames(const std::vector<std::string>& names, size_t first, size_t count) {
  for (size_t i = first; i < first + count && i < names.size(); ++i) {
    pc::WriteBytes(Blanks(17 - static_cast<int>(names[i].size())) + names[i]);
    pc::WriteLn();
  }
}

void DrawBar(const ListGeometry& g, int row, const std::string& name, bool highlighted) {
  pc::Window(g.bar_left, row + 2, g.bar_right, row + 2);
  pc::TextAttr() = highlighted ? 78 : 31;
  pc::ClrScr();
  pc::WriteBytes(Blanks(16 - static_cast<int>(name.size())) + name);
  if (highlighted) {
    pc::TextAttr() = 68;
    pc::ClrEol();
  }
}

// "Nenhum" in an empty list, until the key `until` comes.
void ShowNoFiles(const ListGeometry& g, uint8_t until) {
  OpenListWindow(g, 5);
  pc::Write("        Nenhum");
  pc::TextAttr() = 17;
  pc::ClrEol();
  while (pc::ReadKey() != until) {
  }
}

// The next key among Up, Down, Enter and Esc; the 0 in front of a cursor
// key is ignored like every other key.
uint8_t ReadChooserKey() {
  for (;;) {
    uint8_t k = pc::ReadKey();
    if (k == pc::key::Up || k == pc::key::Down || k == pc::key::Enter || k == pc::key::Esc) {
      return k;
    }
  }
}

}  // namespace

std::string ChooseFile(std::string_view ext) {
  pc::TextAttr() = 15;
  pc::Window(1, 1, 80, 25);
  pc::ClrScr();
  const std::vector<std::string> names = FindNames(ext, SIZE_MAX);
  const int n = static_cast<int>(names.size());
  if (n == 0) {
    ShowNoFiles(kLongList, pc::key::Esc);
    return {};
  }
  const int page = std::min(n, kPageLines);
  const int bottom = n <= kPageLines ? n + 4 : 25;
  auto show_page = [&](int first) {
    OpenListWindow(kLongList, bottom);
    WriteNames(names, static_cast<size_t>(first), static_cast<size_t>(page));
  };
  show_page(0);
  int row = 1;      // the bar's line, 1 to page
  int current = 0;  // the name under the bar (0-based)
  DrawBar(kLongList, row, names[current], true);
  for (;;) {
    uint8_t k = ReadChooserKey();
    if (k == pc::key::Enter) return names[current].substr(0, 63);
    if (k == pc::key::Esc) return {};
    DrawBar(kLongList, row, names[current], false);
    if (k == pc::key::Up) {
      if (row > 1) {
        --row;
        --current;
      } else if (n <= kPageLines) {
        row = n;
        current = n - 1;
      } else if (current == 0) {
        row = kPageLines;
        current = n - 1;
        show_page(n - kPageLines);
      } else {
        --current;
        show_page(current);
      }
    } else {  // Down
      if (n <= kPageLines && row == n) {
        row = 1;
        current = 0;
      } else if (n > kPageLines && row == kPageLines) {
        if (current == n - 1) {
          row = 1;
          current = 0;
          show_page(0);
        } else {
          ++current;
          show_page(current - (kPageLines - 1));
        }
      } else {
        ++row;
        ++current;
      }
    }
    DrawBar(kLongList, row, names[current], true);
  }
}

std::string ChooseFileShortList(std::string_view ext) {
  pc::TextAttr() = 15;
  pc::Window(1, 1, 80, 25);
  pc::ClrScr();
  const std::vector<std::string> names = FindNames(ext, kShortList);
  const int n = static_cast<int>(names.size());
  if (n == 0) {
    ShowNoFiles(kShortGeometry, pc::key::Enter);
    return {};
  }
  OpenListWindow(kShortGeometry, n + 4);
  WriteNames(names, 0, names.size());
  int row = 1;
  DrawBar(kShortGeometry, row, names[row - 1], true);
  for (;;) {
    uint8_t k = ReadChooserKey();
    if (k == pc::key::Enter) return names[row - 1].substr(0, 63);
    if (k == pc::key::Esc) return {};
    DrawBar(kShortGeometry, row, names[row - 1], false);
    if (k == pc::key::Up) {
      row = row == 1 ? n : row - 1;
    } else {
      row = row == n ? 1 : row + 1;
    }
    DrawBar(kShortGeometry, row, names[row - 1], true);
  }
}

}  // namespace digitkit
