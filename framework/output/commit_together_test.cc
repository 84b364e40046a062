#include "framework/output/commit_together.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "testing/fake_platform.h"

namespace checker {
namespace {

using Files = std::map<std::string, std::string>;

// Two files put in place as one: both new, or both as they were, and where even putting back
// fails, the new file and the kept one named. No temporary or kept file is left beside them but
// the one named.
TEST(CommitTogetherTest, BothNewOrBothAsTheyWere) {
  struct Case {
    const char* what;
    Files before;
    bool hard_links;
    // Renames to these names fail once the first file is in place.
    std::map<std::string, int> failing_after_first;
    std::optional<std::size_t> failed;
    // The files not put back, each with "kept" where the old one is kept aside.
    std::vector<CommitTogetherFailure::Unrestored> unrestored;
    Files after;  // but for the kept ones
  };
  const Files old = {{"out", "old output"}, {"dir/ans", "old answer"}};
  const Files both_new = {{"out", "new output"}, {"dir/ans", "new answer"}};
  const std::vector<Case> cases = {
      {"both put in place", old, true, {}, std::nullopt, {}, both_new},
      {"no file there before", {}, true, {}, std::nullopt, {}, both_new},
      {"the answer's rename fails: the old output is put back",
       old,
       true,
       {{"dir/ans", EBUSY}},
       1,
       {},
       old},
      {"the answer's rename fails where there was no output: the new one is removed",
       {{"dir/ans", "old answer"}},
       true,
       {{"dir/ans", EBUSY}},
       1,
       {},
       {{"dir/ans", "old answer"}}},
      {"putting the old output back fails too: both named",
       old,
       true,
       {{"dir/ans", EBUSY}, {"out", EBUSY}},
       1,
       {{"out", "kept"}},
       {{"out", "new output"}, {"dir/ans", "old answer"}}},
      {"no second names on this file system: the old output cannot be kept",
       old,
       false,
       {{"dir/ans", EBUSY}},
       1,
       {{"out", ""}},
       {{"out", "new output"}, {"dir/ans", "old answer"}}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.what);
    FakePlatform fake;
    fake.written = row.before;
    fake.folders = {"dir"};
    fake.hard_links = row.hard_links;
    std::vector<bool> held_between;
    fake.at_stop_point = [&](const std::string& point) {
      if (point != "between-renames") return;
      held_between.push_back(fake.end_requests_held);
      fake.rename_errors = row.failing_after_first;
    };
    WholeFileWriter output("out", {});
    WholeFileWriter answer("dir/ans", {});
    ASSERT_TRUE(output.write("new output") && output.finish());
    ASSERT_TRUE(answer.write("new answer") && answer.finish());
    WholeFileWriter* const writers[] = {&output, &answer};
    const std::optional<CommitTogetherFailure> failure = commit_together(writers);
    ASSERT_EQ(failure.has_value(), row.failed.has_value());
    if (failure) {
      EXPECT_EQ(failure->failed, *row.failed);
      ASSERT_EQ(failure->unrestored.size(), row.unrestored.size());
      for (std::size_t i = 0; i < row.unrestored.size(); ++i) {
        EXPECT_EQ(failure->unrestored[i].target, row.unrestored[i].target);
        const std::string& backup = failure->unrestored[i].backup;
        EXPECT_EQ(backup.empty(), row.unrestored[i].backup.empty());
        if (!backup.empty()) {
          EXPECT_TRUE(backup.starts_with(".cellcheck-") && backup.ends_with(".old")) << backup;
          EXPECT_EQ(fake.written[backup], row.before.at(row.unrestored[i].target));
          fake.written.erase(backup);
        }
      }
      for (WholeFileWriter* writer : writers) {
        if (!writer->committed()) writer->discard();
      }
    }
    EXPECT_EQ(fake.written, row.after);
    EXPECT_EQ(held_between, std::vector<bool>{true}) << "requests to end held between the renames";
    EXPECT_FALSE(fake.end_requests_held) << "and served once both are done";
    EXPECT_EQ(fake.lock_log,
              (std::vector<std::string>{"lock .", "lock dir/.", "unlock dir/.", "unlock ."}));
  }
}

// The lock is taken only across the renames, once per folder, and a folder that cannot be locked
// changes nothing but the lock.
TEST(CommitTogetherTest, TheFoldersAreLockedOnlyAcrossTheRenames) {
  for (const bool locks : {true, false}) {
    SCOPED_TRACE(locks ? "locks to be had" : "no lock to be had");
    FakePlatform fake;
    fake.folder_locks = locks;
    std::vector<std::string> locked_while_writing;
    WholeFileWriter output("out", {});
    WholeFileWriter answer("ans", {});
    locked_while_writing = fake.lock_log;
    ASSERT_TRUE(output.write("4 3\n") && output.finish() && answer.write("1\n") && answer.finish());
    WholeFileWriter* const writers[] = {&output, &answer};
    EXPECT_FALSE(commit_together(writers).has_value());
    EXPECT_TRUE(locked_while_writing.empty());
    const std::vector<std::string> taken = {"lock .", "unlock ."};
    EXPECT_EQ(fake.lock_log, locks ? taken : std::vector<std::string>());
    EXPECT_EQ(fake.written, (Files{{"out", "4 3\n"}, {"ans", "1\n"}}));
  }
}

// A writer's temporary file goes when the program is asked to end before the commit: the cleanup
// it installs removes it, and leaves the file there as it was.
TEST(CommitTogetherTest, ARequestToEndRemovesTheTemporaryFiles) {
  FakePlatform fake;
  fake.written = {{"out", "old output"}};
  WholeFileWriter output("out", {});
  ASSERT_TRUE(output.write("new output"));
  ASSERT_NE(fake.end_cleanup, nullptr);
  EXPECT_EQ(fake.written.size(), 2u) << "the temporary file beside the old one";
  fake.end_cleanup();
  EXPECT_EQ(fake.written, (Files{{"out", "old output"}}));
}

}  // namespace
}  // namespace checker
