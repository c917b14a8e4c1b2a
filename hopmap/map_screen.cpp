// The map on the graphics screen: the placement of the countries one by
// one, the frame and the map area, the countries as discs with their
// letters, the heading, the status lines, the key prompts and the error
// count.
#include <cctype>
#include <cstdint>
#include <string>

#include "common/numform.h"
#include "hopmap/core/network.h"
#include "hopmap/core/placement.h"
#include "hopmap/program.h"
#include "pc/crt.h"
#include "pc/dos.h"
#include "pc/graph.h"

namespace hopmap {

namespace {

constexpr int kMapMargin = 50;

void WholeScreen() { pc::SetViewPort(0, 0, pc::GetMaxX(), pc::GetMaxY(), true); }

// Makes the map area's corner the origin, so a country at (0, 0) lands on screen pixel (50, 50),
// and clips drawing at the area's edges.
void MapViewport() {
  pc::SetViewPort(kMapMargin, kMapMargin, pc::GetMaxX() - kMapMargin,
                  pc::GetMaxY() - kMapMargin, true);
}

// Writes a text, or erases it by writing it again in colour 0.
void WriteOrErase(int x, int y, std::string_view text, bool erase) {
  // Erasing blackens only the glyph pixels, so position and text must equal those written before.
  if (erase) {
    const int colour = pc::GetColor();
    pc::SetColor(0);
    pc::OutTextXY(x, y, text);
    pc::SetColor(colour);
  } else {
    pc::OutTextXY(x, y, text);
  }
}

uint8_t Upper(uint8_t k) { return k >= 'a' && k <= 'z' ? static_cast<uint8_t>(k - 'a' + 'A') : k; }

std::string ContinuePrompt(uint8_t key) {
  return std::string("Pressione \"") + static_cast<char>(key) + "\" para continuar.";
}

constexpr std::string_view kEndPrompt = "Pressione ESC para terminar.";
constexpr std::string_view kInterruptPrompt = "Pressione ESC para interromper.";

}  // namespace

void DrawCountry(Country country) {
  int remembered = pc::GetColor();
  // A coloured disc gets a rim in its own colour; an uncoloured one keeps the current colour for
  // the rim around its black fill.
  if (country.Colour > 0) pc::SetColor(country.Colour);
  pc::SetFillStyle(pc::SolidFill, country.Colour);
  pc::PieSlice(country.X, country.Y, 0, 360, country.Radius);
  if (country.Colour == 0) {
    remembered = pc::GetColor();
    pc::SetColor(0);
  }
  // Hide the radius that the full slice drew towards angle 0; the outline
  // point at (X + Radius, Y) stays.
  pc::Line(country.X, country.Y, country.X + country.Radius - 1, country.Y);
  // Restored before the letter is written, which would vanish into the fill in the disc's own
  // colour.
  pc::SetColor(remembered);
  pc::OutTextXY(country.X - 4, country.Y - 4, std::string(1, static_cast<char>(country.Label)));
}

void DrawMapFrame(const MapState& st, int sea_colour) {
  const int max_x = pc::GetMaxX(), max_y = pc::GetMaxY();
  WholeScreen();
  for (int k = 1; k <= kColours; ++k) pc::SetPalette(k, st.mapPalette[k]);
  const int colour = pc::GetColor();
  pc::SetColor(15);
  // The rectangles grow outwards, with left sides at x = 49, 48 and 47, so the bar below does not
  // overwrite them.
  for (int t = 1; t <= 3; ++t) {
    pc::Rectangle(kMapMargin - t, kMapMargin - t, max_x - kMapMargin + t, max_y - kMapMargin + t);
  }
  pc::SetColor(colour);
  pc::SetFillStyle(pc::SolidFill, sea_colour);
  // Filling the whole area also removes the discs of an earlier drawing.
  pc::Bar(kMapMargin, kMapMargin, max_x - kMapMargin, max_y - kMapMargin);
  MapViewport();
}

void RedrawMap(const MapState& st) {
  DrawMapFrame(st, st.countries[0].Colour);
  for (int i = 1; i <= st.countryCount; ++i) DrawCountry(st.countries[i]);
}

void ShowHeading(std::string_view text, bool erase) {
  WholeScreen();
  // Centres the text at 8 pixels per character: 15 characters with a largest x of 639 start at
  // (639 - 120) / 2 = 259.
  WriteOrErase((pc::GetMaxX() - 8 * static_cast<int>(text.size())) / 2, 5, text, erase);
  MapViewport();
}

// An erasing call needs the same n as the call that wrote the line, or digits stay behind.
void ShowRemaining(int n, bool erase) {
  const int max_y = pc::GetMaxY();
  WholeScreen();
  WriteOrErase(200, max_y - 45, "Falta(m) " + rn::FormatInt(n, 3) + " pais(es).", erase);
  WriteOrErase(200, max_y - 35, kInterruptPrompt, erase);
  MapViewport();
}

bool WaitForKey(uint8_t key, bool wait) {
  const int max_y = pc::GetMaxY();
  WholeScreen();
  // Without a waiting key this value stands, so the non-waiting call returns true and colouring
  // goes on.
  uint8_t taken = 'C';
  const bool prompt = key != pc::key::Esc && wait;
  if (prompt) pc::OutTextXY(200, max_y - 35, ContinuePrompt(key));
  pc::OutTextXY(200, max_y - 25, kEndPrompt);
  if (wait) {
    do {
      taken = Upper(pc::ReadKey());
    } while (taken != key && taken != pc::key::Esc);
    if (prompt) WriteOrErase(200, max_y - 35, ContinuePrompt(key), true);
    // Only the waiting form erases; otherwise the end prompt stays on screen between sweeps.
    WriteOrErase(200, max_y - 25, kEndPrompt, true);
  } else if (pc::KeyPressed()) {
    taken = Upper(pc::ReadKey());
  }
  MapViewport();
  return taken != pc::key::Esc;
}

int ShowErrors(const MapState& st) {
  const int errors = ErrorCount(st.countryCount, st.countries, st.adjacency);
  const int max_y = pc::GetMaxY();
  WholeScreen();
  pc::OutTextXY(200, max_y - 45, "Erros: ");
  pc::SetFillStyle(pc::SolidFill, 0);
  // The label's 7 characters end at 200 + 56 = 256. The old number must be wiped there, since text
  // output leaves the background untouched.
  pc::Bar(256, max_y - 45, 304, max_y - 37);
  pc::OutTextXY(256, max_y - 45, rn::FormatInt(errors, 5));
  MapViewport();
  return errors;
}

bool PlaceCountries(Program& p) {
  MapState& st = p.st;
  uint16_t h = 0, m = 0, s = 0, hs = 0;
  pc::GetTime(h, m, s, hs);
  p.rng.SetSeed(rn::ClockSeed(h, m, s, hs));
  DrawMapFrame(st, 3);
  ShowHeading(kPlacingHeading, false);
  const MapGeometry geometry = GeometryOf(st);
  const int n = st.countryCount;
  uint8_t last_key = ' ';
  int i = 0;
  while (i < n && last_key != pc::key::Esc) {
    ShowRemaining(n - i, false);
    ++i;
    CountryPlacement place(i, st.countries, geometry);
    for (;;) {
      const bool accepted = place.Attempt(p.rng);
      if (pc::KeyPressed()) last_key = pc::ReadKey();
      // Esc also ends the attempts, possibly with the country at a rejected place; it is still
      // drawn, but the map is then abandoned.
      if (accepted || last_key == pc::key::Esc) break;
    }
    DrawCountry(st.countries[i]);
    // i has grown by one since the line was written: with n = 5 the first pass writes 5 - 0 and
    // erases 5 - 1 + 1.
    ShowRemaining(n - i + 1, true);
  }
  ShowHeading(kPlacingHeading, true);
  if (last_key == pc::key::Esc) return false;
  return FindNeighbours(st);
}

}  // namespace hopmap
