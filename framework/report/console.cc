#include "framework/report/console.h"

namespace checker {

std::string visible_text(std::string_view cp866_text) {
  std::string out;
  out.reserve(cp866_text.size());
  for (char c : cp866_text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32) {
      out.push_back('^');
      out.push_back(static_cast<char>(byte + 64));
    } else if (byte == 127) {
      out += "^?";
    } else {
      out.push_back(c);
    }
  }
  return out;
}

void Console::set_colour(int palette_colour) {
  // A console that never changed colour is left alone, so a report that shows nothing in colour
  // writes nothing at all for it.
  if (palette_colour == colour_) return;
  colour_ = palette_colour;
  platform_.set_console_colour(palette_colour);
}

void Console::write(std::string_view cp866_text) {
  platform_.write_console(visible_text(cp866_text));
}

}  // namespace checker
