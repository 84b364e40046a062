// ForwardingPlatform: a platform that hands every call to another one. A program that needs the
// operating system's platform with one thing changed (its arguments, its key) overrides just that.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "framework/platform/platform.h"

namespace checker {

class ForwardingPlatform : public Platform {
 public:
  explicit ForwardingPlatform(Platform& inner) : inner_(inner) {}

  std::span<const std::string> arguments() const override { return inner_.arguments(); }
  std::string display_name(const std::string& name) override { return inner_.display_name(name); }
  Opened open_for_reading(const std::string& name) override {
    return inner_.open_for_reading(name);
  }
  Opened open_standard_input() override { return inner_.open_standard_input(); }
  std::optional<FileIdentity> identify_file(const std::string& name) override {
    return inner_.identify_file(name);
  }
  std::string normal_path(const std::string& name) override { return inner_.normal_path(name); }
  std::string resolved_path(const std::string& name) override { return inner_.resolved_path(name); }
  std::string place_key(const std::string& name) override { return inner_.place_key(name); }
  std::uint64_t random_key() override { return inner_.random_key(); }
  OpenedForWriting open_for_writing(const std::string& name, Creation creation) override {
    return inner_.open_for_writing(name, creation);
  }
  OpenedForWriting open_inherited_descriptor(const std::string& name) override {
    return inner_.open_inherited_descriptor(name);
  }
  FileKind file_kind(const std::string& name) override { return inner_.file_kind(name); }
  std::string path_beside(const std::string& path, const std::string& file_name) override {
    return inner_.path_beside(path, file_name);
  }
  FileStatus rename_file(const std::string& from, const std::string& to) override {
    return inner_.rename_file(from, to);
  }
  FileStatus remove_file(const std::string& name) override { return inner_.remove_file(name); }
  FileStatus link_file(const std::string& name, const std::string& link) override {
    return inner_.link_file(name, link);
  }
  std::unique_ptr<FolderLock> lock_folder(const std::string& folder) override {
    return inner_.lock_folder(folder);
  }
  void on_end_request(void (*cleanup)()) override { inner_.on_end_request(cleanup); }
  void hold_end_requests() override { inner_.hold_end_requests(); }
  void release_end_requests() override { inner_.release_end_requests(); }
  void test_stop_point(const char* point) override { inner_.test_stop_point(point); }
  void prepare_console() override { inner_.prepare_console(); }
  void set_console_colour(int palette_colour) override {
    inner_.set_console_colour(palette_colour);
  }
  void write_console(std::string_view cp866_text) override { inner_.write_console(cp866_text); }
  void write_console_line_end() override { inner_.write_console_line_end(); }
  std::optional<FileIdentity> console_file() override { return inner_.console_file(); }
  void write_standard_error(std::string_view bytes) override { inner_.write_standard_error(bytes); }
  void sound_tone(int hertz, int milliseconds) override { inner_.sound_tone(hertz, milliseconds); }
  [[noreturn]] void exit_process(int code) override {
    inner_.exit_process(code);
    std::abort();  // a virtual call is not known not to return
  }

 private:
  Platform& inner_;
};

}  // namespace checker
