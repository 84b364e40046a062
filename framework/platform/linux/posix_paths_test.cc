#include "framework/platform/linux/posix_paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace checker::posix_paths {
namespace {

namespace fs = std::filesystem;

// The programs no longer link <filesystem>, but names must compare as they did when they did:
// each function is held against the library's own on the spellings that matter and on random
// ones.
std::vector<std::string> spellings() {
  std::vector<std::string> all = {
      "",        "/",      "//",    ".",        "..",       "./",     "../",   "a",
      "a/",      "a//",    "/a",    "//a",      "a/.",      "a/..",   "a/../", "/..",
      "/../a",   "a/b/..", "../..", "a/../..",  "./a/./b/", "a//b",   "/a/b/", "a/./b/..",
      "x/../y/", "/./",    "a/.b",  "a/..b/..", "...",      ".../..", "a/b/.", "a/b/./"};
  std::mt19937 random(20261224);
  const char kBytes[] = {'/', '.', 'a'};
  for (int i = 0; i < 5000; ++i) {
    std::string path(random() % 9, ' ');
    for (char& byte : path) byte = kBytes[random() % 3];
    all.push_back(path);
  }
  return all;
}

TEST(PosixPathsTest, NamesTakeTheLibrarysForms) {
  for (const std::string& path : spellings()) {
    SCOPED_TRACE(path);
    EXPECT_EQ(lexically_normal(path), fs::path(path).lexically_normal().string());
    EXPECT_EQ(parent_folder(path), fs::path(path).parent_path().string());
    EXPECT_EQ(joined(path, "x"), (fs::path(path) / "x").string());
  }
}

TEST(PosixPathsTest, AbsoluteIsAfterTheCurrentFolder) {
  EXPECT_EQ(absolute("/a/../b"), "/a/../b");
  EXPECT_EQ(absolute("a/./b"), fs::absolute("a/./b").string());
  EXPECT_EQ(absolute(""), std::nullopt);
}

// Links in the folders and at the end, dangling ones, names that do not exist and names under a
// file, in a folder of the test's own.
TEST(PosixPathsTest, WeaklyCanonicalResolvesWhatExistsAsTheLibraryDoes) {
  const fs::path top = fs::temp_directory_path() / ("posix-paths-" + std::to_string(::getpid()));
  fs::remove_all(top);
  fs::create_directories(top / "real/inner");
  fs::create_symlink("real", top / "to-real");
  fs::create_symlink(top / "real/inner", top / "to-inner");
  fs::create_symlink("missing/file", top / "dangling");
  std::ofstream(top / "real/file").put('x');
  const std::string t = top.string();
  for (const std::string& path :
       {t, t + "/", t + "/to-real/inner/../file", t + "/to-real/nothing/../x", t + "/to-inner/..",
        t + "/dangling", t + "/dangling/x", t + "/real/file/", t + "/real/file/x",
        t + "/nothing/../../x", t + "/real/./inner/", t + "/to-real//inner//", t + "/real/file/.",
        t + "/real/file/../inner"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(weakly_canonical(path), fs::weakly_canonical(path).string());
  }
  EXPECT_EQ(link_target(t + "/dangling"), "missing/file");
  EXPECT_EQ(link_target(t + "/real"), std::nullopt);
  const std::string long_target(300, 'n');
  fs::create_symlink(long_target, top / "long");
  EXPECT_EQ(link_target(t + "/long"), long_target);
  fs::remove_all(top);
}

}  // namespace
}  // namespace checker::posix_paths
