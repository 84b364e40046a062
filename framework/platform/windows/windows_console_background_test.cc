// A Windows-side check that the console report keeps the console's background: it sets a blue
// background, runs the console code over the Windows platform and reads the attributes back.
// Exit code 0 when every step kept it, 1 when one did not, 77 when the process has no console
// (run it on a terminal; under Wine, a pseudo-terminal is one).
#include <windows.h>

#include <cstdio>
#include <utility>
#include <vector>

#include "framework/platform/os_platform.h"
#include "framework/platform/platform.h"
#include "framework/report/console.h"

int main(int argc, char** argv) {
  const HANDLE console =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  CONSOLE_SCREEN_BUFFER_INFO before{};
  if (console == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(console, &before)) return 77;
  const auto attributes = [&] {
    CONSOLE_SCREEN_BUFFER_INFO now{};
    GetConsoleScreenBufferInfo(console, &now);
    return static_cast<unsigned>(now.wAttributes & 0xFF);
  };
  SetConsoleTextAttribute(console, BACKGROUND_BLUE | 7);

  checker::install_os_platform(argc, argv);
  checker::platform().prepare_console();
  checker::Console report(checker::platform());
  // Blue background (0x10) under each foreground the reports use, back to light grey.
  const std::vector<std::pair<int, unsigned>> steps = {
      {10, 0x1A}, {14, 0x1E}, {12, 0x1C}, {11, 0x1B}, {7, 0x17}};
  int failures = 0;
  for (const auto& [colour, expected] : steps) {
    report.set_colour(colour);
    const unsigned after_colour = attributes();
    report.write("text ");
    const unsigned after_text = attributes();
    if (after_colour != expected || after_text != expected) {
      std::fprintf(stderr, "colour %d: attributes %02X, after text %02X, expected %02X\n", colour,
                   after_colour, after_text, expected);
      ++failures;
    }
  }
  report.line_end();
  SetConsoleTextAttribute(console, before.wAttributes);
  return failures == 0 ? 0 : 1;
}
