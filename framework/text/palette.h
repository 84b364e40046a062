// The colours of the 16-colour text palette that the checker's reports use.
#pragma once

namespace checker::palette {

inline constexpr int light_grey = 7;  // the console's default text colour
inline constexpr int light_green = 10;
inline constexpr int light_cyan = 11;
inline constexpr int light_red = 12;
inline constexpr int yellow = 14;

}  // namespace checker::palette
