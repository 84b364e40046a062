#include "framework/output/write_guard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/fake_platform.h"

namespace checker {
namespace {

TEST(MayBeOneFileTest, EqualOrOfOneIndexWhereAVolumeIsUnknown) {
  struct Case {
    FileIdentity a;
    FileIdentity b;
    bool one;
  };
  const std::vector<Case> cases = {
      {{1, 7}, {1, 7}, true}, {{1, 7}, {2, 7}, false}, {{1, 7}, {1, 8}, false},
      {{0, 7}, {2, 7}, true},  // an unknown volume (a handle that Wine could not place)
      {{2, 7}, {0, 7}, true}, {{0, 7}, {0, 8}, false},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(std::to_string(row.a.device) + ":" + std::to_string(row.a.inode) + " " +
                 std::to_string(row.b.device) + ":" + std::to_string(row.b.inode));
    EXPECT_EQ(may_be_one_file(row.a, row.b), row.one);
  }
}

TEST(WriteGuardTest, ANameLeadsToAFileBeingReadInAnySpelling) {
  FakePlatform fake;
  const std::vector<FileBeingRead> files = {{"dir/ans", std::nullopt, true},
                                            {"out", std::nullopt, false},
                                            {"", FileIdentity{1, 2}, true}};
  struct Case {
    const char* target;
    bool names_one;
  };
  const std::vector<Case> cases = {
      {"dir/ans", true}, {"./dir/ans", true}, {"dir/x/../ans", true}, {"dir//ans", true},
      {"ans", false},    {"dir/ans2", false}, {"out", false},  // guarded by identity alone
      {"", false},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.target);
    EXPECT_EQ(names_a_file_being_read(row.target, files), row.names_one);
  }
}

TEST(WriteGuardTest, ALinkNamesWhereItLeadsEvenWhereNothingIsThere) {
  FakePlatform fake;
  fake.links = {
      {"dangling", "dir/ans"}, {"chain", "dangling"}, {"loop-a", "loop-b"}, {"loop-b", "loop-a"}};
  const std::vector<FileBeingRead> files = {{"dir/ans", std::nullopt, true}};
  for (const char* target : {"dangling", "chain", "./chain"}) {
    SCOPED_TRACE(target);
    EXPECT_TRUE(names_a_file_being_read(target, files));
  }
  EXPECT_FALSE(names_a_file_being_read("loop-a", files)) << "a loop leads nowhere";
  const std::vector<FileBeingRead> by_link = {{"chain", std::nullopt, true}};
  EXPECT_TRUE(names_a_file_being_read("dir/ans", by_link)) << "a file being read by a link";
}

// Where the name leads to a file, the file is what counts: every name of it, no other file.
TEST(WriteGuardTest, AnExistingFileIsNamedByEveryNameOfIt) {
  FakePlatform fake;
  fake.files = {{"dir/ans", {"3"}}, {"other", {""}}};
  fake.links = {{"to-ans", "dir/ans"}, {"chain", "to-ans"}, {"to-other", "other"}};
  const std::vector<FileBeingRead> files = {{"dir/ans", fake.identify_file("dir/ans"), true}};
  struct Case {
    const char* target;
    bool names_one;
  };
  const std::vector<Case> cases = {{"to-ans", true},   {"chain", true},     {"./dir/ans", true},
                                   {"other", false},   {"to-other", false}, {"missing", false},
                                   {"dir/ans2", false}};
  for (const Case& row : cases) {
    SCOPED_TRACE(row.target);
    EXPECT_EQ(names_a_file_being_read(row.target, files), row.names_one);
  }
}

TEST(WriteGuardTest, AFileBeingReadIsKnownByWhatItsNameLeadsTo) {
  FakePlatform fake;
  fake.files["ans"] = {"3"};
  fake.links["link"] = "ans";
  const FileBeingRead answer = file_being_read("link");
  EXPECT_EQ(answer.name, "link");
  EXPECT_TRUE(answer.guard_name);
  ASSERT_TRUE(answer.identity.has_value());
  EXPECT_EQ(answer.identity, fake.identify_file("ans"));
  EXPECT_TRUE(is_a_file_being_read(*fake.identify_file("ans"), {&answer, 1}));
  fake.files["other"] = {""};
  EXPECT_FALSE(is_a_file_being_read(*fake.identify_file("other"), {&answer, 1}));
  EXPECT_FALSE(file_being_read("missing").identity.has_value());
}

}  // namespace
}  // namespace checker
