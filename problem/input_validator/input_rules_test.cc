/*
 * Gives whole inputs to input_fault and checks that it accepts them or names the expected reason.
 * The rows go from valid inputs through faults of form and range to the two rules on the cells
 * themselves, their number and their 32-bit measure. As input_fault returns at the first fault it
 * meets, a row also pins the order of its checks.
 */
#include "problem/input_validator/input_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace package_input {
namespace {

// The reason is matched as a prefix, so a row spells just enough of it to tell which value and
// which rule stopped the input.
struct Row {
  const char* what;
  std::string input;
  const char* fault;  // the reason's start, or nullptr for an input of the package
};

TEST(InputRules, FormRangesMeasureAndBound) {
  // A token runs to the next space or line feed. So a tab or a carriage return stays inside its
  // token and spoils the integer, and a second space makes an empty token. With four values the
  // centre x itself is good, and the fault is the line feed found where a space belongs. Seven
  // digits are refused as a form, before the range is looked at.
  const Row rows[] = {
      {"the shipped example", "2 3 3 5 4\n", nullptr},
      {"radius 0 on a corner", "3 2 0 6 4\n", nullptr},
      {"the ranges' ends", "1 1 0 -32768 32767\n", nullptr},
      {"the largest sizes", "32767 32767 0 -32768 -32768\n", nullptr},
      {"empty", "", "the input ends before the cell width's end"},
      {"no line feed", "2 3 3 5 4", "the input ends before the centre y's end"},
      {"four values", "2 3 3 5\n", "after the centre x comes byte 10, not one space"},
      {"two spaces", "2  3 3 5 4\n", "the cell height \"\" is not an integer"},
      {"a tab", "2\t3 3 5 4\n", "the cell width \"2\t3\" is not an integer"},
      {"a leading space", " 2 3 3 5 4\n", "the cell width \"\" is not an integer"},
      {"a space at the end", "2 3 3 5 4 \n", "after the centre y comes byte 32, not the line"},
      {"CR LF", "2 3 3 5 4\r\n", "the centre y \"4\r\" is not an integer"},
      {"a second line", "2 3 3 5 4\n\n", "the line is followed by byte 10"},
      {"a leading zero", "02 3 3 5 4\n", "the cell width \"02\" is not an integer"},
      {"minus zero", "2 3 3 -0 4\n", "the centre x \"-0\" is not an integer"},
      {"a plus", "+2 3 3 5 4\n", "the cell width \"+2\" is not an integer"},
      {"hexadecimal", "$2 3 3 5 4\n", "the cell width \"$2\" is not an integer"},
      {"seven digits", "2 3 3 5 1000000\n", "the centre y \"1000000\" is not an integer"},
      {"width 0", "0 3 3 5 4\n", "the cell width 0 is outside 1..32767"},
      {"negative height", "2 -3 3 5 4\n", "the cell height -3 is outside 1..32767"},
      {"negative radius", "2 3 -1 5 4\n", "the radius -1 is outside 0..32767"},
      {"centre past 16 bits", "2 3 3 32768 4\n", "the centre x 32768 is outside -32768..32767"},
      {"centre below 16 bits", "2 3 3 5 -32769\n", "the centre y -32769 is outside"},
      // The largest radius on unit cells whose cells number no more than the bound, and the next.
      {"the bound's radius", "1 1 563 0 0\n", nullptr},
      {"one radius more", "1 1 564 0 0\n", "1001548 cells lie within the radius, more than"},
      {"three thousand million cells", "1 1 32767 0 0\n", "3373"},
      {"a corner square past 31 bits", "32767 32767 32767 0 0\n", "the check measures the cell"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const std::optional<std::string> fault = input_fault(row.input);
    if (row.fault == nullptr) {
      EXPECT_EQ(fault, std::nullopt);
    } else {
      // ASSERT rather than EXPECT: it leaves the test here, before the empty optional would be
      // dereferenced below.
      ASSERT_TRUE(fault.has_value());
      // substr stops at the message's end, so a message shorter than the expected start simply
      // compares unequal. The whole message is printed on a mismatch.
      EXPECT_EQ(fault->substr(0, std::string(row.fault).size()), row.fault) << *fault;
    }
  }
}

}  // namespace
}  // namespace package_input
