#include "framework/output/whole_file_writer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "testing/fake_platform.h"

namespace checker {
namespace {

using Step = WriteFailure::Step;

TEST(WholeFileWriterTest, WrittenWholeOrNotAtAll) {
  struct Case {
    const char* what;
    std::string target;
    WriteFault fault;
    std::optional<Step> failed_at;
    int error;
    std::map<std::string, std::string> written;
    std::string device;
  };
  const std::map<std::string, std::string> before = {{"out", "an earlier output"}};
  const std::vector<Case> cases = {
      {"a new file",
       "new",
       WriteFault::None,
       std::nullopt,
       0,
       {{"out", "an earlier output"}, {"new", "1 2\n3 4\n"}},
       ""},
      {"an earlier file", "out", WriteFault::None, std::nullopt, 0, {{"out", "1 2\n3 4\n"}}, ""},
      {"a device", "dev", WriteFault::None, std::nullopt, 0, before, "1 2\n3 4\n"},
      {"nothing can be created", "new", WriteFault::Create, Step::Create, EACCES, before, ""},
      {"a write fails", "new", WriteFault::Write, Step::Write, ENOSPC, before, ""},
      {"the close fails", "new", WriteFault::Close, Step::Write, EIO, before, ""},
      {"a write to a device fails: the device stays", "dev", WriteFault::Write, Step::Write, ENOSPC,
       before, "1 "},  // half the first write
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.what);
    FakePlatform fake;
    fake.written = before;
    fake.devices["dev"] = "";
    fake.write_fault = row.fault;
    WholeFileWriter writer(row.target, {});
    const bool done =
        writer.write("1 2\n") && writer.write("3 4\n") && writer.finish() && writer.commit();
    EXPECT_EQ(done, !row.failed_at.has_value());
    if (!done) writer.discard();
    ASSERT_EQ(writer.failure().has_value(), row.failed_at.has_value());
    if (row.failed_at) {
      EXPECT_EQ(writer.failure()->step, *row.failed_at);
      EXPECT_EQ(writer.failure()->error, row.error);
    }
    EXPECT_EQ(fake.written, row.written);
    EXPECT_EQ(fake.devices["dev"], row.device);
  }
}

TEST(WholeFileWriterTest, AFileBeingReadIsRefusedBeforeAnythingIsWritten) {
  FakePlatform fake;
  fake.files["in"] = {"2 3 3 5 4"};
  fake.links["link-to-in"] = "in";
  const std::vector<FileBeingRead> being_read = {file_being_read("in")};
  for (const char* target : {"in", "./in", "link-to-in"}) {
    SCOPED_TRACE(target);
    WholeFileWriter writer(target, being_read);
    EXPECT_FALSE(writer.write("x"));
    EXPECT_FALSE(writer.finish());
    EXPECT_FALSE(writer.commit());
    writer.discard();
    ASSERT_TRUE(writer.failure().has_value());
    EXPECT_EQ(writer.failure()->step, Step::Refused);
    EXPECT_EQ(reason_of(*writer.failure()), "it is a file being read");
    EXPECT_EQ(fake.files["in"].bytes, "2 3 3 5 4");
    EXPECT_TRUE(fake.written.empty());
  }
}

TEST(WholeFileWriterTest, WriteWholeFileInOneCall) {
  FakePlatform fake;
  EXPECT_FALSE(write_whole_file("picture", "<svg/>", {}).has_value());
  EXPECT_EQ(fake.written["picture"], "<svg/>");
  fake.write_fault = WriteFault::Write;
  const std::optional<WriteFailure> failure = write_whole_file("picture", "<svg/>", {});
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(reason_of(*failure), std::strerror(ENOSPC));
  EXPECT_EQ(fake.written.count("picture"), 0u) << "a failed picture is not left half-written";
}

}  // namespace
}  // namespace checker
