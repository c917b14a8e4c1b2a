// The runner of both backends (see runner.h).
#include "pc/runner.h"

#include <new>

#include "common/real6.h"
#include "pc/crt.h"
#include "pc/dos.h"

namespace pc {

namespace {

constexpr size_t kMaxDetail = 120;

// What an exception says, fit for a line on the screen.
std::string Detail(const char* what) {
  std::string text = what != nullptr ? what : "";
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  }
  if (text.size() > kMaxDetail) {
    size_t cut = kMaxDetail;
    // Not inside a UTF-8 sequence.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text.resize(cut);
    text += "...";
  }
  return text.empty() ? "unknown exception" : text;
}

std::string RunTimeMessage(int code) { return "Runtime error " + std::to_string(code); }

// The message on the text screen, as DOS writes it through the BIOS.
void WriteStopMessage(Machine& m, const std::string& message) {
  if (m.display != DisplayMode::Text) {
    m.display = DisplayMode::Text;
    m.backend().DisplayChanged(m);
  }
  m.text.wind_min = 0;
  m.text.wind_max = ((kTextRows - 1) << 8) | (kTextCols - 1);
  TextAttr() = 7;
  if (WhereX() != 1) WriteLn();
  WriteLn(message);
}

}  // namespace

RunEnd EndOf(const std::exception_ptr& e) {
  try {
    std::rethrow_exception(e);
  } catch (const ProgramExit& x) {
    return RunEnd{x.Code(), "", nullptr};
  } catch (const RunTimeError& x) {
    return RunEnd{x.Code(), RunTimeMessage(x.Code()), nullptr};
  } catch (const rn::Real6Overflow&) {
    return RunEnd{205, RunTimeMessage(205), nullptr};  // floating point overflow
  } catch (const std::bad_alloc&) {
    return RunEnd{203, RunTimeMessage(203) + ": out of memory", e};  // heap overflow
  } catch (const std::exception& x) {
    return RunEnd{217, RunTimeMessage(217) + ": " + Detail(x.what()), e};  // unhandled exception
  } catch (...) {
    return RunEnd{217, RunTimeMessage(217) + ": " + Detail(nullptr), e};
  }
}

int RunProgram(Machine& m, const std::function<void()>& body) {
  const CurrentMachineScope current(m);
  RunEnd end;
  try {
    body();
    return 0;
  } catch (const ScriptExhausted&) {
    throw;
  } catch (...) {
    end = EndOf(std::current_exception());
  }
  if (end.message.empty()) return end.code;
  try {
    WriteStopMessage(m, end.message);
  } catch (...) {
    // The window closed or the key script ran out while the message was
    // written: the run's end stands as it is.
  }
  m.backend().ProgramStopped(m, end);
  return end.code;
}

}  // namespace pc
