// The Windows platform against the real system (under Wine on a Linux machine): files by wide
// names, the result file's guarantees through the writers' room, names in comments and the key.
#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "framework/output/write_in_place.h"
#include "framework/platform/os_platform.h"
#include "framework/platform/platform.h"
#include "framework/platform/windows/windows_text.h"
#include "framework/text/cp866.h"

namespace checker {
namespace {

Platform& windows_platform() {
  install_os_platform(0, nullptr);
  return platform();
}

// Whether a write through the writers' room went through.
bool written(const std::optional<WriteFailure>& failure) { return !failure.has_value(); }

std::string read_all(ReadableFile& file) {
  std::string bytes;
  std::array<unsigned char, 7> block{};  // small, so that a file takes several reads
  for (;;) {
    const ReadResult got = file.read(block);
    if (got.failed) return bytes + "<failed>";
    if (got.count == 0) return bytes;
    bytes.append(reinterpret_cast<const char*>(block.data()), got.count);
  }
}

// A fresh folder under the system's temporary folder, removed with everything in it. Its path is
// UTF-8, as names cross the seam.
class TempFolder final {
 public:
  TempFolder() {
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (unsigned n = GetCurrentProcessId();; ++n) {
      path_ = base / (L"cellcheck-" + std::to_wstring(n));
      if (std::filesystem::create_directory(path_)) break;
    }
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string file(const std::string& name) const {
    return wide_to_utf8((path_ / utf8_to_wide(name)).wstring());
  }

 private:
  std::filesystem::path path_;
};

class WindowsPlatformTest : public testing::Test {
 protected:
  Platform& os_ = windows_platform();
  TempFolder folder_;
};

TEST_F(WindowsPlatformTest, ReplacedFileReadsBackExactlyByItsWideName) {
  const std::string bytes = "line\r\nnext\n\x1a after\r\n";
  for (const std::string name : {"res.txt", "ответ.txt", "日本.txt"}) {
    SCOPED_TRACE(name);
    const std::string path = folder_.file(name);
    ASSERT_TRUE(written(write_in_place(path, "an older and longer content", {})));
    ASSERT_TRUE(written(write_in_place(path, bytes, {})));
    EXPECT_NE(GetFileAttributesW(utf8_to_wide(path).c_str()), INVALID_FILE_ATTRIBUTES)
        << "the file has its name in characters, not in the ANSI code page";
    Platform::Opened opened = os_.open_for_reading(path);
    ASSERT_NE(opened.file, nullptr);
    EXPECT_EQ(read_all(*opened.file), bytes) << "binary: CR LF and byte 26 as written";
  }
}

TEST_F(WindowsPlatformTest, WhatCannotBeOpenedIsNotReadable) {
  for (const std::string& path :
       {folder_.file("missing.txt"), folder_.file("no-folder/x.txt"), folder_.file("")}) {
    SCOPED_TRACE(path);
    const Platform::Opened opened = os_.open_for_reading(path);
    EXPECT_EQ(opened.file, nullptr);
    EXPECT_EQ(opened.failure, Platform::OpenFailure::NotReadable);
  }
}

TEST_F(WindowsPlatformTest, AResultFileThatIsAFileBeingReadIsRefusedAndLeftAlone) {
  const std::string answer = folder_.file("ans.txt");
  ASSERT_TRUE(written(write_in_place(answer, "3\r\n", {})));
  Platform::Opened opened = os_.open_for_reading(answer);
  ASSERT_NE(opened.file, nullptr);
  const std::optional<FileIdentity> identity = opened.file->identity();
  ASSERT_TRUE(identity.has_value());
  EXPECT_EQ(os_.identify_file(answer), identity);
  EXPECT_EQ(os_.identify_file(folder_.file("ANS.TXT")), identity) << "names are case-blind";
  EXPECT_NE(os_.identify_file(folder_.file("other.txt")), identity);

  // Known by its identity alone, as the file on standard input is.
  const std::vector<FileBeingRead> being_read = {{std::string(), identity, false}};
  const std::optional<WriteFailure> refused = write_in_place(answer, "verdict", being_read);
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(refused->step, WriteFailure::Step::Refused);
  opened.file.reset();
  EXPECT_EQ(read_all(*os_.open_for_reading(answer).file), "3\r\n");
  EXPECT_TRUE(written(write_in_place(folder_.file("res.txt"), "verdict", being_read)));
}

TEST_F(WindowsPlatformTest, AResultFileThatCannotBeCreatedIsAFailure) {
  EXPECT_FALSE(written(write_in_place(folder_.file("no-folder/res.txt"), "x", {})));
  const std::string sub = folder_.file("sub");
  ASSERT_TRUE(CreateDirectoryW(utf8_to_wide(sub).c_str(), nullptr));
  const std::optional<WriteFailure> folder = write_in_place(sub, "x", {});
  ASSERT_TRUE(folder.has_value()) << "a folder";
  EXPECT_EQ(folder->error, EISDIR) << "told as a folder, not as access denied";
}

// The primitives the writers' room stands on: a file opened for writing is not cut, the three
// ways of opening keep their word, and the kinds, the rename and the name beside are Windows's.
TEST_F(WindowsPlatformTest, WritingPrimitivesKeepTheirContracts) {
  const std::string file = folder_.file("res.txt");
  ASSERT_TRUE(written(write_in_place(file, "0123456789", {})));
  {
    Platform::OpenedForWriting opened =
        os_.open_for_writing(file, Platform::Creation::OpenExisting);
    ASSERT_NE(opened.file, nullptr);
    EXPECT_TRUE(opened.file->is_regular());
    EXPECT_TRUE(opened.file->write("ab").ok());
    EXPECT_TRUE(opened.file->close().ok());
  }
  EXPECT_EQ(read_all(*os_.open_for_reading(file).file), "ab23456789") << "opened without a cut";
  EXPECT_EQ(os_.open_for_writing(file, Platform::Creation::CreateNew).status.error, EEXIST);
  EXPECT_EQ(os_.open_for_writing(folder_.file("missing.txt"), Platform::Creation::OpenExisting)
                .status.error,
            ENOENT);
  EXPECT_EQ(
      os_.open_for_writing(folder_.file("no-folder/x"), Platform::Creation::CreateNew).status.error,
      ENOENT);

  EXPECT_EQ(os_.file_kind(file), Platform::FileKind::Regular);
  EXPECT_EQ(os_.file_kind(folder_.file("missing.txt")), Platform::FileKind::Missing);
  EXPECT_EQ(os_.file_kind(folder_.file("")), Platform::FileKind::Directory);
  EXPECT_EQ(os_.file_kind("NUL"), Platform::FileKind::Other);

  const std::string beside = os_.path_beside(file, "другой.txt");
  EXPECT_EQ(os_.normal_path(beside), os_.normal_path(folder_.file("другой.txt")));
  ASSERT_TRUE(written(write_in_place(beside, "new", {})));
  EXPECT_TRUE(os_.rename_file(beside, file).ok()) << "over a file that exists";
  EXPECT_EQ(read_all(*os_.open_for_reading(file).file), "new");
  EXPECT_EQ(os_.file_kind(beside), Platform::FileKind::Missing);
  EXPECT_TRUE(os_.remove_file(file).ok());
  EXPECT_EQ(os_.remove_file(file).error, ENOENT);
  EXPECT_EQ(os_.resolved_path(folder_.file("sub/../res.txt")), os_.resolved_path(file));
}

TEST_F(WindowsPlatformTest, NormalPathsOfOneNameAreEqual) {
  const std::string plain = os_.normal_path(folder_.file("ans.txt"));
  for (const std::string& spelling : {folder_.file("./ans.txt"), folder_.file("sub/../ans.txt"),
                                      folder_.file("ANS.txt"), folder_.file("sub\\..\\ans.txt")}) {
    SCOPED_TRACE(spelling);
    EXPECT_EQ(os_.normal_path(spelling), plain);
  }
  EXPECT_NE(os_.normal_path(folder_.file("res.txt")), plain);
  EXPECT_TRUE(std::filesystem::path(utf8_to_wide(plain)).is_absolute());
}

TEST_F(WindowsPlatformTest, ArgumentsAreTheCommandLineAfterTheProgramName) {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  ASSERT_NE(wide, nullptr);
  ASSERT_EQ(os_.arguments().size(), static_cast<std::size_t>(count - 1));
  for (int i = 1; i < count; ++i) {
    EXPECT_EQ(os_.arguments()[static_cast<std::size_t>(i - 1)], wide_to_utf8(wide[i]));
  }
  LocalFree(wide);
}

TEST_F(WindowsPlatformTest, NamesInCommentsAreCp866) {
  EXPECT_EQ(os_.display_name("in.txt"), "in.txt");
  EXPECT_EQ(os_.display_name("ответ.txt"), utf8_to_cp866("ответ") + ".txt");
  EXPECT_EQ(os_.display_name("café"), "caf?");
}

TEST_F(WindowsPlatformTest, RandomKeysDiffer) { EXPECT_NE(os_.random_key(), os_.random_key()); }

TEST_F(WindowsPlatformTest, StandardInputOpensAgainAfterItsReaderCloses) {
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    const Platform::Opened opened = os_.open_standard_input();
    if (opened.file == nullptr) GTEST_SKIP() << "this test runs with no standard input";
  }
  EXPECT_TRUE(GetStdHandle(STD_INPUT_HANDLE) != INVALID_HANDLE_VALUE);
}

// A testing system may hand its pipe over set not to wait (PIPE_NOWAIT): a read of it while it is
// empty fails with ERROR_NO_DATA, which is no end and no error.
TEST_F(WindowsPlatformTest, AStandardInputPipeSetNotToWaitIsWaitedFor) {
  const std::wstring name = L"\\\\.\\pipe\\cellcheck-" + std::to_wstring(GetCurrentProcessId());
  const HANDLE server = CreateNamedPipeW(name.c_str(), PIPE_ACCESS_OUTBOUND,
                                         PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr);
  ASSERT_NE(server, INVALID_HANDLE_VALUE);
  const HANDLE client = CreateFileW(name.c_str(), GENERIC_READ | FILE_WRITE_ATTRIBUTES, 0, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(client, INVALID_HANDLE_VALUE);
  DWORD mode = PIPE_READMODE_BYTE | PIPE_NOWAIT;
  ASSERT_TRUE(SetNamedPipeHandleState(client, &mode, nullptr, nullptr));
  char byte = 0;
  DWORD got = 0;
  if (ReadFile(client, &byte, 1, &got, nullptr) || GetLastError() != ERROR_NO_DATA) {
    CloseHandle(client);
    CloseHandle(server);
    GTEST_SKIP() << "this system waits for an empty pipe even when it is set not to";
  }
  const HANDLE previous = GetStdHandle(STD_INPUT_HANDLE);
  SetStdHandle(STD_INPUT_HANDLE, client);
  const Platform::Opened opened = os_.open_standard_input();
  SetStdHandle(STD_INPUT_HANDLE, previous);
  ASSERT_NE(opened.file, nullptr);
  std::thread writer([server] {
    Sleep(100);
    DWORD written = 0;
    (void)WriteFile(server, "12 34", 5, &written, nullptr);
    Sleep(50);
    (void)WriteFile(server, " 56", 3, &written, nullptr);
    CloseHandle(server);
  });
  EXPECT_EQ(read_all(*opened.file), "12 34 56");
  writer.join();
  CloseHandle(client);
}

}  // namespace
}  // namespace checker
