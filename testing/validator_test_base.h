// A test base for the problem-package validator's protocol: its delivery installed for the length
// of a test (the checker's own again after it), and a run whose standard error is kept, since
// that is where a judge error with no feedback file goes. The test's FakePlatform must be the
// installed platform while it runs.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "framework/protocols/problem_package/validator_delivery.h"
#include "framework/protocols/result_file/result_file_delivery.h"
#include "framework/report/report.h"
#include "testing/fake_platform.h"

namespace checker_test {

class ValidatorTestBase : public testing::Test {
 protected:
  ValidatorTestBase() { checker::install_delivery(checker::deliver_judge_message); }
  ~ValidatorTestBase() override { checker::install_delivery(checker::deliver_report); }

  // Runs `body`, which must end the run, and keeps what it wrote to standard error; returns the
  // exit code.
  template <typename Body>
  int run(Body&& body) {
    auto& fake = dynamic_cast<checker::FakePlatform&>(checker::platform());
    fake.standard_error.clear();
    const int code = checker::exit_code_of(std::forward<Body>(body));
    standard_error_ = fake.standard_error;
    return code;
  }

  std::string standard_error_;
};

}  // namespace checker_test
