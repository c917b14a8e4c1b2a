// hopmap as a program: its state (the tables, the scales, the colouring's
// progress) and the random generator, made fresh for every run, and the
// screens that the program body calls.
//
// Screen layout of a map (screen pixels, y downwards): the heading centred
// at y = 5; the map viewport (50, 50) to (MaxX - 50, MaxY - 50) inside a
// frame 3 pixels wide in colour 15; status lines at x = 200, y = MaxY - 45,
// MaxY - 35 and MaxY - 25. Country coordinates are relative to the map
// viewport. Every routine that writes outside the map sets the viewport to
// the whole screen and sets the map viewport again before it returns.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/random.h"
#include "hopmap/core/placement.h"
#include "hopmap/core/state.h"

namespace hopmap {

struct Program {
  MapState st;
  rn::Random rng;  // reseeded from the clock at the start of every map
};

// The program body: the count question, one map for each answer 3 to 50,
// the end at the answer 0. Runs with a fresh state each time it is called.
void MapColouringMain();
// The same with a given state, which the caller can look at afterwards.
void MapColouringMain(Program& p);

// The title screen and the count question. Clears the weights, the borders
// and the neuron states first; stores the answer in st.countryCount; true
// for 3 to 50, false for 0.
bool AskCountryCount(MapState& st);

// Enters the adapter's best graphics mode and sets the scales (xScale 1,
// yScale Xasp / Yasp). When graphics cannot be entered, says why on the text
// screen, waits for a key and returns false.
bool StartGraphics(MapState& st);
// Leaves graphics mode for the text screen.
void StopGraphics();

// The screen as the placement sees it.
MapGeometry GeometryOf(const MapState& st);

// Places and draws countries 1 to N, then finds the borders. False when Esc
// was read during the placement or the border finding.
bool PlaceCountries(Program& p);
// The border finding with its progress on the screen; false on Esc.
bool FindNeighbours(MapState& st);

void DrawCountry(Country country);
void DrawMapFrame(const MapState& st, int sea_colour);
void RedrawMap(const MapState& st);
void ShowHeading(std::string_view text, bool erase);
void ShowRemaining(int n, bool erase);
// key is 'C' or Esc (27). Shows the prompts; with wait, reads keys until the
// key or Esc and erases the prompts; without, takes one waiting key if there
// is one. False when the key taken was Esc.
bool WaitForKey(uint8_t key, bool wait);
// The error count of the current colours below the map; returns it.
int ShowErrors(const MapState& st);

// The headings and prompts.
inline constexpr std::string_view kPlacingHeading = "Escolhendo posicao dos paises...";
inline constexpr std::string_view kBordersHeading = "Identificando paises vizinhos...";
inline constexpr std::string_view kColouringHeading = "Escolhendo cores...";
inline constexpr std::string_view kFinalHeading = "Situacao final.";

}  // namespace hopmap
