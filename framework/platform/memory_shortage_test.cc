#include "framework/platform/memory_shortage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace checker {
namespace {

// The state is the process's: each test that changes it runs in a process of its own, a death
// test started afresh, and ends there.
class MemoryShortageTest : public testing::Test {
 protected:
  MemoryShortageTest() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// What operator new does when an allocation fails: it calls the new-handler, and retries when
// the handler returns.
void allocation_fails() { std::get_new_handler()(); }

[[noreturn]] void report_by_exit_9() { std::_Exit(9); }

// A report that runs short itself.
[[noreturn]] void report_running_short() {
  allocation_fails();
  std::_Exit(9);
}

TEST_F(MemoryShortageTest, AShortageOnceTheProgramCanReportIsReportedAtOnce) {
  EXPECT_EXIT(
      {
        set_memory_aside({5, "short of memory\n"});
        report_shortage_with(report_by_exit_9);
        allocation_fails();
      },
      testing::ExitedWithCode(9), "");
}

// Before the start-up knows where a report goes, the reserve is given back so that the start-up
// can go on, and the shortage is reported as soon as it can be.
TEST_F(MemoryShortageTest, AShortageBeforeTheProgramCanReportIsReportedWhenItCan) {
  EXPECT_EXIT(
      {
        set_memory_aside({5, "short of memory\n"});
        allocation_fails();  // returns: the allocation is retried
        report_shortage_with(report_by_exit_9);
        std::_Exit(0);
      },
      testing::ExitedWithCode(9), "");
}

TEST_F(MemoryShortageTest, ASecondShortageBeforeTheProgramCanReportEndsItByItsLastWords) {
  EXPECT_EXIT(
      {
        set_memory_aside({5, "short of memory\n"});
        allocation_fails();
        allocation_fails();  // nothing left to give back
        std::_Exit(0);
      },
      testing::ExitedWithCode(5), "^short of memory\n$");
}

TEST_F(MemoryShortageTest, AShortageWhileReportingOneEndsTheProgramByItsLastWords) {
  EXPECT_EXIT(
      {
        set_memory_aside({5, "short of memory\n"});
        report_shortage_with(report_running_short);
        allocation_fails();
      },
      testing::ExitedWithCode(5), "^short of memory\n$");
}

TEST_F(MemoryShortageTest, AFailedMallocIsReportedAsAShortage) {
  EXPECT_EXIT(
      {
        set_memory_aside({5, "short of memory\n"});
        report_shortage_with(report_by_exit_9);
        report_shortage();
      },
      testing::ExitedWithCode(9), "");
  EXPECT_EXIT(
      {
        set_memory_aside({5, "short of memory\n"});
        report_shortage();
      },
      testing::ExitedWithCode(5), "^short of memory\n$");
}

// A program that names its report without having set memory aside still has a reserve and its
// handler.
TEST_F(MemoryShortageTest, NamingTheReportSetsTheReserveAsideWhenTheProgramDidNot) {
  EXPECT_EXIT(
      {
        report_shortage_with(report_by_exit_9);
        if (std::get_new_handler() == nullptr) std::_Exit(1);
        allocation_fails();
      },
      testing::ExitedWithCode(9), "");
}

}  // namespace
}  // namespace checker
