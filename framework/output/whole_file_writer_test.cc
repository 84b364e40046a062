#include "framework/output/whole_file_writer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "testing/fake_platform.h"

namespace checker {
namespace {

using Step = WriteFailure::Step;
using Files = std::map<std::string, std::string>;

// Every way a whole file can end: in place under its name, or the file that was there left whole
// and no temporary file beside it.
TEST(WholeFileWriterTest, WrittenWholeOrNotAtAll) {
  struct Case {
    const char* what;
    std::string target;
    WriteFault fault;
    std::optional<Step> failed_at;
    int error;
    Files written;       // the regular files afterwards: no temporary one among them
    std::string device;  // what reached the device
  };
  const Files before = {{"dir/out", "an earlier output"}};
  const std::vector<Case> cases = {
      {"a new file", "dir/new", WriteFault::None, std::nullopt, 0,
       Files{{"dir/out", "an earlier output"}, {"dir/new", "1 2\n3 4\n"}}, ""},
      {"an earlier file", "dir/out", WriteFault::None, std::nullopt, 0,
       Files{{"dir/out", "1 2\n3 4\n"}}, ""},
      {"through a link, to where it leads", "link-to-out", WriteFault::None, std::nullopt, 0,
       Files{{"dir/out", "1 2\n3 4\n"}}, ""},
      {"a device, in place", "dev", WriteFault::None, std::nullopt, 0, before, "1 2\n3 4\n"},
      {"nothing can be created", "dir/out", WriteFault::Create, Step::Create, EACCES, before, ""},
      {"a folder", "dir", WriteFault::None, Step::Create, EISDIR, before, ""},
      {"a write fails", "dir/out", WriteFault::Write, Step::Write, ENOSPC, before, ""},
      {"the close fails", "dir/out", WriteFault::Close, Step::Write, EIO, before, ""},
      {"the rename fails", "dir/out", WriteFault::Rename, Step::Write, EIO, before, ""},
      {"every new name is taken", "dir/out", WriteFault::NameTaken, Step::Create, EEXIST, before,
       ""},
      {"a device that cannot be opened", "closed-dev", WriteFault::None, Step::Create, ENXIO,
       before, ""},
      {"a write to a device fails: what reached it stays", "dev", WriteFault::Write, Step::Write,
       ENOSPC, before, "1 "},  // half the first write
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.what);
    FakePlatform fake;
    fake.written = before;
    fake.devices["dev"] = "";
    fake.devices["closed-dev"] = "";  // a FIFO that nobody reads
    fake.write_open_errors["closed-dev"] = ENXIO;
    fake.folders = {"dir"};
    fake.links["link-to-out"] = "dir/out";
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

// Until it is committed the file that was there stays as it was, and a reader never sees part of
// the new one; a writer given up or destroyed early leaves nothing of its own.
TEST(WholeFileWriterTest, TheNewFileStaysBesideItsPlaceUntilCommitted) {
  FakePlatform fake;
  fake.written = {{"dir/out", "old"}};
  {
    WholeFileWriter writer("dir/out", {});
    ASSERT_TRUE(writer.write("new"));
    ASSERT_TRUE(writer.finish());
    EXPECT_EQ(fake.written["dir/out"], "old");
    ASSERT_EQ(fake.written.size(), 2u);
    const std::string temporary = fake.written.begin()->first == "dir/out"
                                      ? std::next(fake.written.begin())->first
                                      : fake.written.begin()->first;
    EXPECT_EQ(temporary.rfind("dir/.cellcheck-", 0), 0u) << temporary;
    EXPECT_EQ(fake.written[temporary], "new");
  }
  EXPECT_EQ(fake.written, (Files{{"dir/out", "old"}})) << "destroyed before its commit";
}

// A second file that fails after the first was committed: giving the first up removes the new
// file, so that it does not stand beside an old one it was made to go with.
TEST(WholeFileWriterTest, ACommittedFileGivenUpIsRemoved) {
  FakePlatform fake;
  fake.written = {{"out", "old output"}, {"ans", "old answer"}};
  WholeFileWriter output("out", {});
  ASSERT_TRUE(output.write("new output") && output.finish());
  WholeFileWriter answer("ans", {});
  ASSERT_TRUE(answer.write("new answer") && answer.finish());
  ASSERT_TRUE(output.commit());
  fake.write_fault = WriteFault::Rename;
  EXPECT_FALSE(answer.commit());
  fake.write_fault = WriteFault::None;
  answer.discard();
  output.discard();
  EXPECT_EQ(fake.written, (Files{{"ans", "old answer"}}));
}

TEST(WholeFileWriterTest, ATakenTemporaryNameIsPassedOver) {
  FakePlatform fake;
  WholeFileWriter first("out", {});
  WholeFileWriter second("out", {});  // the same key: only the number tells the names apart
  EXPECT_TRUE(first.ok());
  EXPECT_TRUE(second.ok());
  ASSERT_TRUE(second.write("2") && second.finish() && second.commit());
  ASSERT_TRUE(first.write("1") && first.finish() && first.commit());
  EXPECT_EQ(fake.written, (Files{{"out", "1"}}));
}

TEST(WholeFileWriterTest, AFileBeingReadIsRefusedBeforeAnythingIsWritten) {
  FakePlatform fake;
  fake.files["in"] = {"2 3 3 5 4"};
  fake.files["other-name-of-in"] = {"2 3 3 5 4"};
  fake.links["link-to-in"] = "in";
  fake.devices["dev"] = "";
  const std::vector<FileBeingRead> being_read = {
      file_being_read("in"),
      {"", fake.identify_file("other-name-of-in"), false},
      {"", fake.identify_file("dev"), false}};
  for (const char* target : {"in", "./in", "link-to-in", "other-name-of-in", "dev"}) {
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
    EXPECT_EQ(fake.devices["dev"], "");
  }
}

TEST(WholeFileWriterTest, WriteWholeFileInOneCall) {
  FakePlatform fake;
  fake.written["picture"] = "an older picture";
  EXPECT_FALSE(write_whole_file("picture", "<svg/>", {}).has_value());
  EXPECT_EQ(fake.written, (Files{{"picture", "<svg/>"}}));
  fake.write_fault = WriteFault::Write;
  const std::optional<WriteFailure> failure = write_whole_file("picture", "<svg>...</svg>", {});
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(reason_of(*failure), std::strerror(ENOSPC));
  EXPECT_EQ(fake.written, (Files{{"picture", "<svg/>"}})) << "the picture there stays whole";
}

}  // namespace
}  // namespace checker
