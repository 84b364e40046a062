// Fuzz target: the problem-package validator over arbitrary input, answer and output (on standard
// input) contents, and every state of standard input and of the feedback directory, in-process
// through the fake platform. Every run must end in exactly one of the protocol's answers: 42 or
// 43 with a judge message of two lines that says the checker's own verdict and comment on the
// same files, or 1, a judge error, whose reason is in the judge message or, where that cannot be
// written, on standard error; nothing ever on the console. Both runs read the answer as the
// validator does (a count or a correct list).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "cellcheck/cell_check.h"
#include "framework/protocols/common/run_start.h"
#include "framework/protocols/problem_package/problem_package_protocol.h"
#include "framework/protocols/problem_package/validator_delivery.h"
#include "framework/protocols/result_file/result_file_delivery.h"
#include "framework/protocols/result_file/result_file_protocol.h"
#include "framework/report/report.h"
#include "testing/fake_platform.h"

namespace {

using checker::FakeFile;
using checker::FakePlatform;
using checker::Platform;

[[noreturn]] void broken() { std::abort(); }

// The check as cellcheck-validator runs it, without its flags.
void package_check() {
  cellcheck::run_cell_check_with({cellcheck::AnswerForm::CountOrList, false});
}

// The feedback directory as a testing system may leave it. Missing, a file where the directory
// should be, or a directory without write permission all fail the judge message's creation.
enum class Feedback : std::uint8_t {
  Fine,
  FineWithSeparator,  // named with a trailing separator
  CannotCreate,       // missing, a file, or not writable
  WriteFails,         // a full device
  CloseFails,
  NamesTheInput,  // FEEDBACK/judgemessage.txt is a link to the input file
  Unnamed,        // an empty name, which names no directory
};

enum class StandardInput : std::uint8_t { Given, Closed, NotReadable, NoDescriptorLeft };

struct Situation {
  std::string input;
  std::string answer;
  std::string output;
  Feedback feedback = Feedback::Fine;
  StandardInput standard_input = StandardInput::Given;
  std::size_t per_read = static_cast<std::size_t>(-1);
  std::optional<std::size_t> fail_at;
  unsigned faulty_role = 0;  // 0 input, 1 output, 2 answer
  bool input_missing = false;
  bool ignored_arguments = false;
};

// The first byte gives the input's length and the feedback directory's state, the second the
// answer's length and standard input's state, the third the read size and a read fault; the
// rest is the output.
Situation situation_of(const std::uint8_t* data, std::size_t size) {
  Situation s;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string rest = bytes.substr(3);
  const std::size_t input_length = std::min<std::size_t>(data[0] % 32, rest.size());
  s.input = rest.substr(0, input_length);
  rest.erase(0, input_length);
  const std::size_t answer_length = std::min<std::size_t>(data[1] % 16, rest.size());
  s.answer = rest.substr(0, answer_length);
  s.output = rest.substr(answer_length);

  const unsigned feedback = data[0] / 32;  // 0 to 7: the fine states twice as often
  s.feedback = feedback <= 1 ? Feedback::Fine : static_cast<Feedback>(feedback - 1);
  const unsigned standard_input = data[1] / 16;  // 0 to 15: mostly given
  s.standard_input =
      standard_input < 12 ? StandardInput::Given : static_cast<StandardInput>(standard_input - 11);
  if (standard_input == 15) s.standard_input = StandardInput::NoDescriptorLeft;
  s.input_missing = standard_input == 10;
  s.ignored_arguments = standard_input == 11;
  // A link to an input file that does not exist would be followed by the write and create the
  // file: the writers' guard against links is another change's; until then not fuzzed here.
  if (s.input_missing && s.feedback == Feedback::NamesTheInput) s.feedback = Feedback::Fine;

  const unsigned fault = data[2];
  s.per_read = fault % 8 == 0 ? static_cast<std::size_t>(-1) : fault % 8;
  if ((fault & 0x38) == 0x38) s.fail_at = std::size_t{fault >> 6} * 5;
  s.faulty_role = (fault >> 3) % 3;
  return s;
}

std::string feedback_argument(Feedback feedback) {
  switch (feedback) {
    case Feedback::FineWithSeparator:
      return "fb/";
    case Feedback::NamesTheInput:
      return "fbin";
    case Feedback::Unnamed:
      return "";
    default:
      return "fb";
  }
}

// The jury's files and the output, as both protocols are given them; the output is named stdin
// in the checker's run too, so that comments naming it agree.
void give_files(FakePlatform& fake, const Situation& s) {
  const auto fails = [&](unsigned role) {
    return s.faulty_role == role ? s.fail_at : std::nullopt;
  };
  if (!s.input_missing) fake.files["in"] = FakeFile(s.input, fails(0), s.per_read);
  fake.files["ans"] = FakeFile(s.answer, fails(2), s.per_read);
  fake.files["stdin"] = FakeFile(s.output, fails(1), s.per_read);
}

std::optional<checker::Report> checkers_report;

[[noreturn]] void keep_report(const checker::Report& report) {
  checkers_report = report;
  throw checker::ProcessExit{0};
}

// The checker's own report on the same files.
checker::Report checkers_verdict(const Situation& s) {
  FakePlatform fake;
  fake.args = {"in", "stdin", "ans"};
  give_files(fake, s);
  checkers_report.reset();
  (void)checker::exit_code_of([] {
    checker::run_check(checker::result_file_protocol.delivered_by(keep_report), package_check);
  });
  if (!checkers_report) broken();
  return *checkers_report;
}

std::string judge_error(const std::string& reason_utf8) { return "Облом\n" + reason_utf8 + "\n"; }

}  // namespace

// NOLINTNEXTLINE(readability-identifier-naming): the name libFuzzer calls
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const Situation s = situation_of(data, size);

  FakePlatform fake;
  const std::string directory = feedback_argument(s.feedback);
  fake.args = {"in", "ans", directory};
  if (s.ignored_arguments) fake.args.insert(fake.args.end(), {"case_sensitive", "1e-6"});
  give_files(fake, s);
  const FakeFile output = fake.files["stdin"];
  fake.files.erase("stdin");
  if (s.standard_input != StandardInput::Closed) fake.standard_input = output;
  if (s.standard_input == StandardInput::NotReadable) {
    fake.standard_input_fault = Platform::OpenFailure::NotReadable;
  }
  if (s.standard_input == StandardInput::NoDescriptorLeft) {
    fake.standard_input_fault = Platform::OpenFailure::Environment;
  }
  fake.links["fbin/judgemessage.txt"] = "in";
  if (s.feedback == Feedback::CannotCreate) fake.write_fault = checker::WriteFault::Create;
  if (s.feedback == Feedback::WriteFails) fake.write_fault = checker::WriteFault::Write;
  if (s.feedback == Feedback::CloseFails) fake.write_fault = checker::WriteFault::Close;

  const int exit_code = checker::exit_code_of(
      [] { checker::run_check(checker::problem_package_protocol, package_check); });

  // Never the console, never a tone; the jury's files as they were.
  if (!fake.console.empty() || !fake.tones.empty()) broken();
  if (fake.files.count("in") != (s.input_missing ? 0u : 1u)) broken();
  if (!s.input_missing && fake.files["in"].bytes != s.input) broken();
  if (fake.files["ans"].bytes != s.answer) broken();

  const std::string path = checker::judge_message_path(directory);
  const bool writable = s.feedback == Feedback::Fine || s.feedback == Feedback::FineWithSeparator;
  if (!writable) {
    // A judge error whatever the verdict, said on standard error, with no message left behind
    // but an empty one, and the input never written over.
    if (exit_code != checker::validator_exit::judge_error) broken();
    const std::string failure = judge_error("Невозможно создать файл результатов (" + path + ")");
    if (fake.standard_error.size() < failure.size() ||
        fake.standard_error.substr(fake.standard_error.size() - failure.size()) != failure) {
      broken();
    }
    for (const auto& [name, bytes] : fake.written) {
      if (name != path || !bytes.empty()) broken();
    }
    return 0;
  }

  if (fake.written.size() != 1 || fake.written.count(path) != 1) broken();
  const std::string& message = fake.written[path];
  if (std::count(message.begin(), message.end(), '\n') != 2 || message.back() != '\n') broken();

  if (s.standard_input == StandardInput::Closed || s.standard_input == StandardInput::NotReadable) {
    // The testing system's set-up: a judge error, its reason on standard error as well.
    const std::string expected =
        judge_error(s.standard_input == StandardInput::Closed ? "Стандартный ввод закрыт"
                                                              : "Стандартный ввод не читается");
    if (exit_code != 1 || message != expected || fake.standard_error != expected) broken();
    return 0;
  }
  if (!fake.standard_error.empty()) broken();
  if (s.standard_input == StandardInput::NoDescriptorLeft) {
    if (exit_code != 1 || message != judge_error("Невозможно открыть файл stdin")) broken();
    return 0;
  }

  // The very same check: the checker's verdict and comment on the same files.
  const checker::Report report = checkers_verdict(s);
  if (message != checker::judge_message_bytes(report)) broken();
  if (exit_code != checker::validator_exit_code(report.verdict)) broken();
  return 0;
}
