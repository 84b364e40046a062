/*
 * Plays the platform out of maps that a test fills and reads back. An open follows `links` to a
 * resolved name, and that name keys the maps, the identity and the writer's later changes. Readers
 * draw on the fake's input files, while writers change `written` or `devices` through a reference
 * to the fake, so a test sees each write at once. The write fault is looked up at each call and
 * can be set while a file is open.
 */
#include "testing/fake_platform.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <utility>

#include "framework/input/new_run.h"
#include "framework/report/report.h"

namespace checker {
namespace {

// A file's identity is its resolved name's: one file, one identity.
FileIdentity identity_of(const std::string& resolved_name) {
  return {1, std::hash<std::string>{}(resolved_name)};
}

// Holds a copy of the file, so a test may change or drop the entry in `files` meanwhile. The open
// count is a reference into the fake, so a reader must be gone before its fake.
class FakeReader final : public ReadableFile {
 public:
  FakeReader(const FakeFile& file, FileIdentity identity, int& open_count)
      : file_(file), identity_(identity), open_count_(open_count) {
    ++open_count_;
  }
  ~FakeReader() override { --open_count_; }
  FakeReader(const FakeReader&) = delete;
  FakeReader& operator=(const FakeReader&) = delete;

  std::optional<FileIdentity> identity() const override { return identity_; }

  ReadResult read(std::span<unsigned char> block) override {
    // A reader that reads on after a failure or after the end is broken, whatever it would get.
    if (finished_) {
      std::fputs("FakeReader: read after a failure or after the end\n", stderr);
      std::abort();
    }
    const ReadResult result = next_block(block);
    finished_ = result.failed || result.count == 0;
    return result;
  }

 private:
  ReadResult next_block(std::span<unsigned char> block) {
    std::size_t count =
        std::min({block.size(), file_.bytes.size() - offset_, file_.bytes_per_read});
    // With "0123456789", a failure at 4 and 3 bytes per read, the first read gives "012", the
    // second is cut to "3", and the third starts at 4 and fails. Taking at least 1 lets an offset
    // equal to the file's size fail the read that would have found the end.
    if (file_.fail_read_at && *file_.fail_read_at < offset_ + std::max<std::size_t>(count, 1)) {
      if (*file_.fail_read_at <= offset_) return {0, true};
      count = *file_.fail_read_at - offset_;
    }
    std::copy_n(file_.bytes.begin() + static_cast<std::ptrdiff_t>(offset_), count, block.begin());
    offset_ += count;
    return {count, false};
  }

  FakeFile file_;
  FileIdentity identity_;
  std::size_t offset_ = 0;
  bool finished_ = false;
  int& open_count_;
};

class FakeWriter final : public WritableFile {
 public:
  FakeWriter(FakePlatform& fake, std::string name) : fake_(fake), name_(std::move(name)) {}

  std::optional<FileIdentity> identity() const override { return identity_of(name_); }
  bool is_regular() const override { return fake_.devices.count(name_) == 0; }

  FileStatus truncate(std::uint64_t length) override {
    if (fake_.write_fault == WriteFault::Truncate) return {EIO};
    if (is_regular()) fake_.written[name_].resize(length);
    return {};
  }

  FileStatus lock(int /*wait_milliseconds*/) override {
    if (fake_.write_fault == WriteFault::Lock) return {ENOLCK};
    fake_.locked.insert(name_);
    return {};
  }

  FileStatus write(std::string_view bytes) override {
    if (fake_.write_fault == WriteFault::Write) {
      put(bytes.substr(0, bytes.size() / 2));
      return {ENOSPC};
    }
    put(bytes);
    return {};
  }

  FileStatus close() override {
    if (fake_.write_fault != WriteFault::Close) return {};
    if (is_regular()) fake_.written[name_].clear();
    return {EIO};
  }

 private:
  // A regular file is written from its start over what it held; a device keeps every byte.
  void put(std::string_view bytes) {
    if (!is_regular()) {
      fake_.devices[name_].append(bytes);
      return;
    }
    std::string& file = fake_.written[name_];
    // A truncate may have left the file shorter than the position; the gap is filled with zero
    // bytes, since replace throws for a start past the end.
    if (file.size() < position_) file.resize(position_);
    // Overwrites only as many bytes as are there and grows for the rest: "XYZ" at position 2 of
    // "abcd" replaces "cd" and gives "abXYZ".
    file.replace(position_, std::min(bytes.size(), file.size() - position_), bytes);
    position_ += bytes.size();
  }

  FakePlatform& fake_;
  std::string name_;
  std::size_t position_ = 0;
};

}  // namespace

FakePlatform::FakePlatform()
    : previous_(install_platform(this)), delivery_before_(installed_delivery()) {
  start_new_run();
  // No protocol is assumed: a report with no delivery chosen aborts the test rather than reaching
  // one by default.
  install_delivery(nullptr);
}

FakePlatform::~FakePlatform() {
  // Comes first, while this fake is still the installed platform and its members are alive:
  // readers closed here still lower `open_readers`.
  start_new_run();
  // A run in the test may have installed its protocol's delivery: it ends with the fake.
  install_delivery(delivery_before_);
  install_platform(previous_);
}

std::string FakePlatform::resolved(const std::string& name) const {
  std::string at = name;
  // A chain of links, as far as it leads; a loop stops after going round once.
  for (std::size_t hops = 0; hops <= links.size(); ++hops) {
    // A chain without a loop needs at most one hop for each link, so the bound never cuts one
    // short. With a to b and b to a, three hops from a end at b.
    const auto link = links.find(at);
    if (link == links.end()) break;
    at = link->second;
  }
  return at;
}

Platform::Opened FakePlatform::open_for_reading(const std::string& name) {
  // Faults go by the name as given, before links: a fault on a file's own name does not reach an
  // open through a link.
  if (const auto fault = open_faults.find(name); fault != open_faults.end()) {
    return {nullptr, fault->second};
  }
  const std::string file_name = resolved(name);
  // Only `files` is searched: what a writer put in `written` cannot be read back through here.
  const auto found = files.find(file_name);
  if (found == files.end()) return {nullptr, OpenFailure::NotReadable};
  return {std::make_unique<FakeReader>(found->second, identity_of(file_name), open_readers),
          OpenFailure::NotReadable};
}

Platform::Opened FakePlatform::open_standard_input() {
  if (standard_input_fault) return {nullptr, *standard_input_fault};
  if (!standard_input) return {nullptr, OpenFailure::Closed};
  return {
      std::make_unique<FakeReader>(*standard_input, identity_of("<standard input>"), open_readers),
      OpenFailure::NotReadable};
}

std::optional<FileIdentity> FakePlatform::identify_file(const std::string& name) {
  const std::string file_name = resolved(name);
  if (!exists(file_name)) return std::nullopt;
  return identity_of(file_name);
}

std::string FakePlatform::normal_path(const std::string& name) {
  return (std::filesystem::path("/fake") / name).lexically_normal().string();
}

std::string FakePlatform::resolved_path(const std::string& name) {
  // Normalised before the lookup, since `links` is searched by exact spelling, and again after it,
  // since a link may map to any spelling: "./a" with a link from "a" to "d/../b" gives "b".
  return std::filesystem::path(
             resolved(std::filesystem::path(name).lexically_normal().generic_string()))
      .lexically_normal()
      .generic_string();
}

bool FakePlatform::exists(const std::string& resolved_name) const {
  return files.count(resolved_name) != 0 || written.count(resolved_name) != 0 ||
         devices.count(resolved_name) != 0;
}

Platform::OpenedForWriting FakePlatform::open_for_writing(const std::string& name,
                                                          Creation creation) {
  // Counted before any check, so a refused open adds an entry too.
  readers_open_at_each_write.push_back(open_readers);
  const std::string file_name = resolved(name);
  for (const std::string& each : {name, file_name}) {
    if (const auto error = write_open_errors.find(each); error != write_open_errors.end()) {
      return {nullptr, {error->second}};
    }
  }
  if (write_fault == WriteFault::Create) return {nullptr, {EACCES}};
  if (folders.count(file_name) != 0) return {nullptr, {EISDIR}};
  const bool there = exists(file_name);
  if (creation == Creation::OpenExisting && !there) return {nullptr, {ENOENT}};
  // A link's own name counts as taken even where it leads nowhere, so nothing is created through a
  // dangling link.
  if (creation == Creation::CreateNew &&
      (there || links.count(name) != 0 || write_fault == WriteFault::NameTaken)) {
    return {nullptr, {EEXIST}};
  }
  // A name known only from `files` gets no entry here; the writer makes one at its first change,
  // and it starts empty, without the bytes in `files`.
  if (!there) written[file_name];  // created, empty
  return {std::make_unique<FakeWriter>(*this, file_name), {}};
}

Platform::FileKind FakePlatform::file_kind(const std::string& name) {
  const std::string file_name = resolved(name);
  if (folders.count(file_name) != 0) return FileKind::Directory;
  if (devices.count(file_name) != 0) return FileKind::Other;
  return exists(file_name) ? FileKind::Regular : FileKind::Missing;
}

std::string FakePlatform::path_beside(const std::string& path, const std::string& file_name) {
  return (std::filesystem::path(path).parent_path() / file_name).generic_string();
}

FileStatus FakePlatform::rename_file(const std::string& from, const std::string& to) {
  if (write_fault == WriteFault::Rename) return {EIO};
  if (const auto error = rename_errors.find(to); error != rename_errors.end()) {
    return {error->second};
  }
  const auto file = written.find(from);
  if (file == written.end()) return {ENOENT};
  // Taken out before it is put in, so that renaming a file to its own name keeps its bytes; `to`
  // loses what it held.
  std::string bytes = std::move(file->second);
  written.erase(file);
  written[to] = std::move(bytes);
  return {};
}

FileStatus FakePlatform::remove_file(const std::string& name) {
  if (write_fault == WriteFault::Remove) return {EIO};
  if (written.erase(resolved(name)) == 0) return {ENOENT};
  return {};
}

FileStatus FakePlatform::link_file(const std::string& name, const std::string& link) {
  if (!hard_links) return {EPERM};
  const std::string file_name = resolved(name);
  if (exists(resolved(link))) return {EEXIST};
  // The new name gets a copy of the bytes: later writes through one name do not show under the
  // other.
  if (const auto file = written.find(file_name); file != written.end()) {
    written[link] = file->second;
  } else if (const auto read = files.find(file_name); read != files.end()) {
    written[link] = read->second.bytes;
  } else {
    return {ENOENT};
  }
  return {};
}

namespace {

// The log is the fake's own, so a lock must be given back before the fake is destroyed.
class FakeFolderLock final : public Platform::FolderLock {
 public:
  FakeFolderLock(std::vector<std::string>& log, std::string folder)
      : log_(log), folder_(std::move(folder)) {
    log_.push_back("lock " + folder_);
  }
  ~FakeFolderLock() override { log_.push_back("unlock " + folder_); }
  FakeFolderLock(const FakeFolderLock&) = delete;
  FakeFolderLock& operator=(const FakeFolderLock&) = delete;

 private:
  std::vector<std::string>& log_;
  std::string folder_;
};

}  // namespace

std::unique_ptr<Platform::FolderLock> FakePlatform::lock_folder(const std::string& folder) {
  if (!folder_locks) return nullptr;
  return std::make_unique<FakeFolderLock>(lock_log, folder);
}

}  // namespace checker
