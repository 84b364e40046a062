// The console as a report uses it, over whatever platform is installed. The rules that every
// platform must keep alike live here: bytes from the files reach the console only in a safe,
// visible form, and a colour is written only when it changes.
#pragma once

#include <string>
#include <string_view>

#include "framework/platform/platform.h"
#include "framework/text/palette.h"

namespace checker {

// Replaces every control byte (0..31 and 127) by a visible caret form (^[ for escape, ^? for
// 127), so that bytes from a contestant's file cannot drive the terminal. Other bytes stay.
std::string visible_text(std::string_view cp866_text);

class Console final {
 public:
  // A console that shows its default colour, light grey, as a prepared console does.
  explicit Console(Platform& platform) : platform_(platform) {}

  // Sets the text colour; nothing reaches the platform when the colour does not change.
  void set_colour(int palette_colour);
  // Writes code page 866 text without a line end, control bytes made visible.
  void write(std::string_view cp866_text);
  void line_end() { platform_.write_console_line_end(); }

 private:
  Platform& platform_;
  int colour_ = palette::light_grey;
};

}  // namespace checker
