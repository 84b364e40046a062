#include "framework/output/write_in_place.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "testing/fake_platform.h"

namespace checker {
namespace {

using Step = WriteFailure::Step;

// What a write must leave: its outcome, the regular files' bytes and the devices' bytes.
struct Outcome {
  std::optional<Step> failed_at;  // nothing: written
  int error = 0;
  std::map<std::string, std::string> written;
  std::map<std::string, std::string> devices;
};

TEST(WriteInPlaceTest, WholeOrEmptyAndNeverAFileBeingRead) {
  struct Case {
    const char* what;
    std::string target;
    WriteFault fault;
    Outcome outcome;
    int open_error = 0;
  };
  const std::map<std::string, std::string> before = {{"res", "an older, longer verdict"}};
  const std::vector<Case> cases = {
      {"a new file",
       "new",
       WriteFault::None,
       {std::nullopt,
        0,
        {{"res", "an older, longer verdict"}, {"new", "verdict"}},
        {{"dev", "!"}}}},
      {"an older, longer file: written over and cut",
       "res",
       WriteFault::None,
       {std::nullopt, 0, {{"res", "verdict"}}, {{"dev", "!"}}}},
      {"a device, never cut",
       "dev",
       WriteFault::None,
       {std::nullopt, 0, before, {{"dev", "!verdict"}}}},
      {"no file can be created",
       "new",
       WriteFault::Create,
       {Step::Create, EACCES, before, {{"dev", "!"}}}},
      {"this name cannot be opened",
       "res",
       WriteFault::None,
       {Step::Create, ENXIO, before, {{"dev", "!"}}},
       ENXIO},
      {"the cut fails, and so does emptying: the new verdict first, the failure told",
       "res",
       WriteFault::Truncate,
       {Step::Write, EIO, {{"res", "verdictr, longer verdict"}}, {{"dev", "!"}}}},
      {"a write fails half way: left empty",
       "res",
       WriteFault::Write,
       {Step::Write, ENOSPC, {{"res", ""}}, {{"dev", "!"}}}},
      {"a write to a device fails: what reached it stays",
       "dev",
       WriteFault::Write,
       {Step::Write, ENOSPC, before, {{"dev", "!ver"}}}},
      {"the close fails: left empty",
       "res",
       WriteFault::Close,
       {Step::Write, EIO, {{"res", ""}}, {{"dev", "!"}}}},
      {"the file system has no lock: written all the same",
       "res",
       WriteFault::Lock,
       {std::nullopt, 0, {{"res", "verdict"}}, {{"dev", "!"}}}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.what);
    FakePlatform fake;
    fake.written = before;
    fake.devices["dev"] = "!";
    fake.write_fault = row.fault;
    if (row.open_error != 0) fake.write_open_errors[row.target] = row.open_error;
    const std::optional<WriteFailure> failure = write_in_place(row.target, "verdict", {});
    ASSERT_EQ(failure.has_value(), row.outcome.failed_at.has_value());
    if (failure) {
      EXPECT_EQ(failure->step, *row.outcome.failed_at);
      EXPECT_EQ(failure->error, row.outcome.error);
    }
    EXPECT_EQ(fake.written, row.outcome.written);
    EXPECT_EQ(fake.devices, row.outcome.devices);
  }
}

// Two runs on one report file write it in turn: each holds the file's lock while it writes and
// cuts it. A device or a pipe has no length to cut, and is not locked.
TEST(WriteInPlaceTest, AReportFileIsWrittenUnderItsLock) {
  FakePlatform fake;
  fake.devices["dev"] = "";
  EXPECT_FALSE(write_in_place("res", "verdict", {}).has_value());
  EXPECT_FALSE(write_in_place("dev", "verdict", {}).has_value());
  EXPECT_EQ(fake.locked, std::set<std::string>{"res"});
}

// A file being read is refused with every file as it was: by its name in any spelling (also where
// it does not exist, which the write would create), and by the identity of what the target leads
// to (a link, another name of it).
TEST(WriteInPlaceTest, AFileBeingReadIsRefusedAndLeftAlone) {
  struct Case {
    const char* what;
    std::string target;
    bool opened;  // refused only once open, by the identity of what opened
  };
  const std::vector<Case> cases = {
      {"the answer by its name", "ans", false},
      {"the answer by another spelling", "sub/../ans", false},
      {"a missing input file by its name", "./in", false},
      {"the answer through a link", "link-to-ans", false},
      {"a dangling link to the missing input", "dangling", false},
      {"a chain of links that ends at the missing input", "link-to-dangling", false},
      {"the output, guarded by identity alone", "out", true},
      {"standard input, known by identity alone", "link-to-stdin", true},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.what);
    FakePlatform fake;
    fake.files = {{"ans", {"3"}}, {"out", {"4 3"}}, {"<standard input>", {"1"}}};
    fake.links = {{"link-to-ans", "ans"},
                  {"link-to-stdin", "<standard input>"},
                  {"dangling", "in"},
                  {"link-to-dangling", "dangling"}};
    const std::vector<FileBeingRead> being_read = {
        {"in", std::nullopt, true},
        file_being_read("ans"),
        {"out", fake.identify_file("out"), false},
        {"", fake.identify_file("<standard input>"), false}};
    const std::optional<WriteFailure> failure = write_in_place(row.target, "verdict", being_read);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->step, Step::Refused);
    EXPECT_EQ(fake.readers_open_at_each_write.size(), row.opened ? 1u : 0u);
    EXPECT_TRUE(fake.written.empty());
    EXPECT_EQ(fake.files["ans"].bytes, "3");
    EXPECT_EQ(fake.files["out"].bytes, "4 3");
  }
}

// A dangling link that leads to no file being read is written through, as the system writes it:
// the file it names is created.
TEST(WriteInPlaceTest, ADanglingLinkElsewhereIsWrittenThrough) {
  FakePlatform fake;
  fake.links["res"] = "elsewhere";
  const std::vector<FileBeingRead> being_read = {{"in", std::nullopt, true}};
  EXPECT_FALSE(write_in_place("res", "verdict", being_read).has_value());
  EXPECT_EQ(fake.written, (std::map<std::string, std::string>{{"elsewhere", "verdict"}}));
}

TEST(WriteInPlaceTest, AMissingOutputFileIsNoJuryFile) {
  FakePlatform fake;
  const std::vector<FileBeingRead> being_read = {{"out", std::nullopt, false}};
  EXPECT_FALSE(write_in_place("out", "verdict", being_read).has_value());
  EXPECT_EQ(fake.written["out"], "verdict");
}

}  // namespace
}  // namespace checker
