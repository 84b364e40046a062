#include "testing/fake_platform.h"

#include <gtest/gtest.h>

#include <array>

#include "framework/input/check_stream.h"
#include "framework/report/report.h"
#include "testing/kept_report.h"

namespace checker {
namespace {

std::string read_all_of(ReadableFile& file, std::size_t block_size) {
  std::string bytes;
  std::array<unsigned char, 16> block{};
  for (;;) {
    const ReadResult got = file.read(std::span(block).first(block_size));
    if (got.failed || got.count == 0) return got.failed ? bytes + "<failed>" : bytes;
    bytes.append(reinterpret_cast<const char*>(block.data()), got.count);
  }
}

TEST(FakePlatformTest, ReadsInBlocksAndFailsAtTheGivenOffset) {
  FakePlatform fake;
  fake.files["whole"] = {"0123456789"};
  fake.files["small"] = {"0123456789", std::nullopt, 3};
  fake.files["faulty"] = {"0123456789", 4, 3};
  fake.files["at once"] = {"0123456789", 0};
  EXPECT_EQ(read_all_of(*fake.open_for_reading("whole").file, 16), "0123456789");
  EXPECT_EQ(read_all_of(*fake.open_for_reading("small").file, 16), "0123456789");
  EXPECT_EQ(read_all_of(*fake.open_for_reading("faulty").file, 16), "0123<failed>");
  EXPECT_EQ(read_all_of(*fake.open_for_reading("at once").file, 16), "<failed>");
  EXPECT_EQ(fake.open_for_reading("missing").file, nullptr);
}

// A stream must stop reading once a read failed or found the end; one that does not is caught.
TEST(FakePlatformDeathTest, ReadingAfterTheEndOrAFailureIsABug) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const FakeFile& file : {FakeFile{"ab"}, FakeFile{"ab", 1}}) {
    FakePlatform fake;
    fake.files["f"] = file;
    const std::unique_ptr<ReadableFile> reader = fake.open_for_reading("f").file;
    (void)read_all_of(*reader, 16);
    std::array<unsigned char, 4> block{};
    EXPECT_DEATH((void)reader->read(block), "read after a failure or after the end");
  }
}

}  // namespace
}  // namespace checker

namespace checker {
namespace {

// Each fake begins a new run, and so does its end: the streams closed and every record of the run
// forgotten, with no list of them kept in the fake. It assumes no protocol: no delivery is
// installed in it, and one that a run installed ends with it.
TEST(FakePlatformTest, EveryFakeStartsANewRun) {
  {
    FakePlatform fake;
    EXPECT_EQ(installed_delivery(), nullptr);
    fake.files = {{"in", {""}}, {"out", {"1 2"}}};
    output_stream.open("out", StreamRole::OutputFile);
    ASSERT_TRUE(report_of([] {
      input_stream.open("in", StreamRole::InputFile);
      (void)input_stream.read_long();
    }));
    install_delivery(keep_report);
    ASSERT_EQ(fake.open_readers, 2);
  }
  EXPECT_FALSE(kept_report().has_value());
  EXPECT_EQ(output_stream.path(), "");
  EXPECT_TRUE(output_stream.at_end());
  EXPECT_EQ(installed_delivery(), nullptr);
  FakePlatform fake;
  EXPECT_EQ(fake.open_readers, 0);
}

}  // namespace
}  // namespace checker
