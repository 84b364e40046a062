#include "framework/platform/windows/windows_text.h"

#include <windows.h>

#include "framework/text/cp866.h"

namespace checker {
namespace {

constexpr UINT kCp866 = 866;

int length_of(std::size_t size) { return static_cast<int>(size); }

}  // namespace

std::wstring utf8_to_wide(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length_of(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length_of(utf8.size()), wide.data(), size);
  return wide;
}

std::string wide_to_utf8(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), length_of(wide.size()), nullptr, 0,
                                       nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), length_of(wide.size()), utf8.data(), size, nullptr,
                      nullptr);
  return utf8;
}

std::string utf8_to_cp866_or_question(std::string_view utf8) {
  // A character beyond the 16-bit range is two UTF-16 units: one '?' for it, not two.
  std::wstring wide;
  for (const wchar_t unit : utf8_to_wide(utf8)) {
    const bool low_surrogate = unit >= 0xDC00 && unit <= 0xDFFF;
    if (low_surrogate && !wide.empty() && wide.back() >= 0xD800 && wide.back() <= 0xDBFF) {
      wide.back() = L'?';
    } else {
      wide.push_back(unit);
    }
  }
  if (wide.empty()) return {};
  // Without WC_NO_BEST_FIT_CHARS an "é" would show as "e", naming a file that is not there.
  const DWORD flags = WC_NO_BEST_FIT_CHARS;
  const int size = WideCharToMultiByte(kCp866, flags, wide.data(), length_of(wide.size()), nullptr,
                                       0, "?", nullptr);
  std::string text(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(kCp866, flags, wide.data(), length_of(wide.size()), text.data(), size, "?",
                      nullptr);
  return text;
}

std::wstring cp866_to_wide(std::string_view cp866_text) {
  // The project's own table rather than the system's, so that the console shows each byte as the
  // result file's readers take it.
  std::wstring wide;
  wide.reserve(cp866_text.size());
  for (const char c : cp866_text) {
    const auto byte = static_cast<unsigned char>(c);
    wide.push_back(byte < 128 ? static_cast<wchar_t>(byte)
                              : static_cast<wchar_t>(cp866_upper_half[byte - 128]));
  }
  return wide;
}

}  // namespace checker
