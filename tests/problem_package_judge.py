#!/usr/bin/env python3
"""Plays a problem-package testing system over cellcheck-validator.

For every shipped example it does what such a system does with a custom output validator: makes
an empty feedback directory, runs `VALIDATOR input answer feedback_dir/ [validator flags]` with
the contestant's output piped into standard input, and judges by the exit code alone (42
accepted, 43 rejected, anything else a judge error), then reads judgemessage.txt for the jury.
It also plays the judge errors a system must see: a feedback directory that is not there, and a
jury answer file that does not exist.

With --package it judges a whole problem package the same way, as a judge that imports it does:
every input through the package's input validator and every answer file through the output
validator, as an output that must be accepted; then every submission compiled with `c++` and run
on the tests in order, under the package's memory limit and the time limit a judge sets from the
accepted submissions, stopped at its first rejection, each run judged by the validator with the
package's flags. Each must get the verdict of its folder, at the time limit and at the safety
margin alike; each wrong answer must be rejected as its way of going wrong is (the shipped
examples' comments), and between them they must go wrong in every way the examples do. Where
one is rejected, the output visualizer runs on its output as the format calls it (`VISUALIZER
input answer feedback_dir < output`) and must draw the same verdict into judgeimage.svg.

usage: problem_package_judge.py VALIDATOR EXAMPLES_DIR
       problem_package_judge.py --package PACKAGE_DIR VALIDATOR INPUT_VALIDATOR VISUALIZER EXAMPLES_DIR
Exits 0 when every run is judged as expected, 1 otherwise (77 when PyYAML, which reads the
package's problem.yaml, is missing).
"""

import concurrent.futures
import math
import os
import pathlib
import re
import resource
import signal
import subprocess
import sys
import tempfile
import threading


def expected(examples):
    """What a judge must conclude for each example, and the two lines of its judge message, from
    the examples' table (folder, verdict, comment, the checker's exit code; one tab between)."""
    rows = {}
    table = pathlib.Path(examples) / "verdicts.tsv"
    for line in table.read_text(encoding="utf-8").splitlines():
        if line and not line.startswith("#"):
            folder, verdict, comment, exit_code = line.split("\t")
            judged = {"0": "accepted", "4": "judge error"}.get(exit_code, "rejected")
            rows[folder] = (judged, verdict, comment)
    return rows


# Flags a problem's `output_validator_args` may hold; the validator must ignore them.
VALIDATOR_FLAGS = ["case_sensitive", "space_change_sensitive"]


def judgement(exit_code):
    return {42: "accepted", 43: "rejected"}.get(exit_code, "judge error")


def run_validator(validator, input_file, answer_file, feedback_dir, output_bytes):
    """One run as a judge makes it: the output through a pipe, a time limit, no terminal."""
    completed = subprocess.run(
        [validator, str(input_file), str(answer_file), feedback_dir, *VALIDATOR_FLAGS],
        input=output_bytes, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60,
        start_new_session=True)
    return completed.returncode, completed.stdout, completed.stderr


def main(validator, examples):
    failures = []

    def expect(what, actual, wanted):
        if actual != wanted:
            failures.append(f"{what}: got {actual!r}, expected {wanted!r}")

    table = expected(examples)
    shipped = sorted(p.name for p in pathlib.Path(examples).iterdir() if p.is_dir())
    expect("example folders", shipped, sorted(table))
    for name, (verdict, first_line, second_line) in table.items():
        example = pathlib.Path(examples) / name
        with tempfile.TemporaryDirectory() as work:
            feedback = pathlib.Path(work) / "feedback"
            feedback.mkdir()
            code, stdout, stderr = run_validator(
                validator, example / "input.txt", example / "answer.txt", f"{feedback}/",
                (example / "output.txt").read_bytes())
            expect(f"{name}: judgement", judgement(code), verdict)
            expect(f"{name}: judge message",
                   (feedback / "judgemessage.txt").read_bytes().decode("utf-8"),
                   f"{first_line}\n{second_line}\n")
            expect(f"{name}: feedback files", sorted(p.name for p in feedback.iterdir()),
                   ["judgemessage.txt"])
            expect(f"{name}: standard output and error", (stdout, stderr), (b"", b""))
            print(f"{name}: {judgement(code)} ({code}), {first_line!r} / {second_line!r}")

    accepted = pathlib.Path(examples) / "accepted"
    output = (accepted / "output.txt").read_bytes()
    with tempfile.TemporaryDirectory() as work:
        code, _, stderr = run_validator(validator, accepted / "input.txt", accepted / "answer.txt",
                                        f"{work}/no-such-feedback/", output)
        expect("missing feedback directory: judgement", judgement(code), "judge error")
        expect("missing feedback directory: reason on standard error", stderr.decode("utf-8"),
               f"Облом\nНевозможно создать файл результатов ({work}/no-such-feedback/"
               "judgemessage.txt)\n")
        print(f"missing feedback directory: {judgement(code)} ({code})")

        feedback = pathlib.Path(work) / "feedback"
        feedback.mkdir()
        code, _, _ = run_validator(validator, accepted / "input.txt", f"{work}/no-answer.txt",
                                   f"{feedback}/", output)
        expect("missing answer file: judgement", judgement(code), "judge error")
        expect("missing answer file: judge message",
               (feedback / "judgemessage.txt").read_bytes().decode("utf-8"),
               f"Облом\nPE Неожиданный конец файла ({work}/no-answer.txt)\n")
        print(f"missing answer file: {judgement(code)} ({code})")

    for failure in failures:
        print(f"FAIL {failure}", file=sys.stderr)
    return 1 if failures else 0


# The exit code of a run that cannot judge here (ctest's SKIP_RETURN_CODE).
SKIPPED = 77

# The wrong answers of the package, each with the shipped example that goes wrong the same way (its
# comment is the one the submission must get), or the comment itself where no example shows it.
WRONG_ANSWERS = {
    "corner_order": "wrong-order",
    "count_first": "beyond-radius",
    "centre_column_twice": "repeated-cell",
    "short_reach": "too-few",
    "count_last": "trailing-data",
    "fixed_point": "malformed-token",
    "centre_point": "=Точка не в узле сетки",
}


def comment_shape(comment):
    """A comment with the parts that name a token or a number taken out, so that a comment on one
    test compares with the same comment on another."""
    return re.sub(r'"[^"]*"|\$[^$]*\$', "…", comment)


def run_limited(command, input_file, output_file, cpu_seconds, memory_mib):
    """Runs a submission as a judge does: the test's input on standard input, standard output to a
    file, the CPU time limited to `cpu_seconds` (a SIGXCPU past it) and the address space to the
    package's memory limit. Returns the wait status and the CPU time used."""
    def limits():
        hard = resource.getrlimit(resource.RLIMIT_AS)[1]
        resource.setrlimit(resource.RLIMIT_AS, (memory_mib << 20, hard))
        resource.setrlimit(resource.RLIMIT_CPU, (cpu_seconds, cpu_seconds + 1))
    with open(input_file, "rb") as stdin, open(output_file, "wb") as stdout:
        process = subprocess.Popen(command, stdin=stdin, stdout=stdout,
                                   stderr=subprocess.DEVNULL, preexec_fn=limits)
    # A submission that sleeps uses no CPU: the wall clock stops it too.
    timer = threading.Timer(2 * cpu_seconds + 5, process.kill)
    timer.start()
    _, status, usage = os.wait4(process.pid, 0)
    timer.cancel()
    process.returncode = status
    return status, usage.ru_utime + usage.ru_stime


def validate(validator, flags, input_file, answer_file, output_file, work):
    """The output validator on one output: 'AC', 'WA' or 'JE', and the judge message."""
    feedback = pathlib.Path(work) / "feedback"
    feedback.mkdir(exist_ok=True)
    message = feedback / "judgemessage.txt"
    message.unlink(missing_ok=True)
    with open(output_file, "rb") as output:
        code = subprocess.run([validator, str(input_file), str(answer_file), f"{feedback}/",
                               *flags], stdin=output, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL, timeout=60).returncode
    text = message.read_text(encoding="utf-8") if message.exists() else ""
    return {42: "AC", 43: "WA"}.get(code, "JE"), text


def visualize(visualizer, input_file, answer_file, output_file, work):
    """The output visualizer on one output: the title of the judgeimage.svg it draws, or None."""
    feedback = pathlib.Path(work) / "visualized"
    feedback.mkdir(exist_ok=True)
    image = feedback / "judgeimage.svg"
    image.unlink(missing_ok=True)
    with open(output_file, "rb") as output:
        subprocess.run([visualizer, str(input_file), str(answer_file), f"{feedback}/"],
                       stdin=output, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=60)
    if not image.exists():
        return None
    title = re.search(r"<title>([^<]*)</title>", image.read_text(encoding="utf-8"))
    return title.group(1) if title else ""


def judge_package(package, validator, input_validator, visualizer, examples):
    try:
        import yaml
    except ImportError:
        print("skipped: problem.yaml is read with PyYAML (python3-yaml), which is missing")
        return SKIPPED
    failures = []

    def expect(what, actual, wanted):
        if actual != wanted:
            failures.append(f"{what}: got {actual!r}, expected {wanted!r}")

    package = pathlib.Path(package)
    config = yaml.safe_load((package / "problem.yaml").read_text(encoding="utf-8"))
    flags = config.get("validator_flags", "").split()
    limits = config["limits"]
    tests = [path.with_suffix("") for group in ("sample", "secret")
             for path in sorted((package / "data" / group).glob("*.in"))]

    with tempfile.TemporaryDirectory() as work:
        output = pathlib.Path(work) / "output"
        for test in tests:
            name = test.relative_to(package / "data")
            with open(f"{test}.in", "rb") as stdin:
                code = subprocess.run([input_validator], stdin=stdin,
                                      stdout=subprocess.DEVNULL, stderr=subprocess.PIPE).returncode
            expect(f"input validator on {name}.in", code, 42)
            verdict, message = validate(validator, flags, f"{test}.in", f"{test}.ans",
                                        f"{test}.ans", work)
            expect(f"{name}.ans as an output", (verdict, message), ("AC", "ok\n\n"))

        # Every submission compiled first, as a judge does, each alone in a folder.
        sources = sorted((package / "submissions").glob("*/*.cc"))

        def compile_one(source):
            binary = pathlib.Path(work) / source.parent.name / source.stem
            binary.parent.mkdir(exist_ok=True)
            built = subprocess.run(["c++", "-std=c++20", "-O2", "-o", str(binary), str(source)],
                                   stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
            return binary, built.returncode, built.stdout.decode("utf-8", "replace")

        with concurrent.futures.ThreadPoolExecutor() as pool:
            binaries = dict(zip(sources, pool.map(compile_one, sources)))
        for source, (_, code, said) in binaries.items():
            expect(f"compiling {source.relative_to(package)}", (code, said), (0, ""))

        def judge(source, time_limit, safety_margin):
            """The submission's verdict at the time limit and at the safety margin, from one run
            per test up to its first rejection at the margin; the test and judge message that
            decided it and the slowest run's CPU time."""
            verdicts = {"limit": None, "margin": None}
            slowest = 0.0
            binary = binaries[source][0]
            for test in tests:
                status, cpu = run_limited([str(binary)], f"{test}.in", output,
                                          math.ceil(safety_margin) + 1, limits["memory"])
                slowest = max(slowest, cpu)
                if os.WIFSIGNALED(status) and os.WTERMSIG(status) == signal.SIGXCPU:
                    found = {"limit": ("TLE", ""), "margin": ("TLE", "")}
                elif not os.WIFEXITED(status) or os.WEXITSTATUS(status) != 0:
                    found = {"limit": ("RTE", ""), "margin": ("RTE", "")}
                else:
                    found = dict.fromkeys(verdicts, validate(validator, flags, f"{test}.in",
                                                             f"{test}.ans", output, work))
                    verdict, message = found["limit"]
                    if verdict == "WA" and verdicts["limit"] is None:
                        title = visualize(visualizer, f"{test}.in", f"{test}.ans", output, work)
                        named = message.split("\n")[0]
                        expect(f"{source.name}: the visualizer's picture of {verdict}",
                               (title or "").startswith(named + "  "), True)
                for limit, seconds in (("limit", time_limit), ("margin", safety_margin)):
                    if cpu > seconds:
                        found[limit] = ("TLE", "")
                    if verdicts[limit] is None and found[limit][0] != "AC":
                        verdicts[limit] = (found[limit][0], test.relative_to(package / "data"),
                                           found[limit][1])
                if verdicts["margin"] is not None:
                    break
            return ({limit: verdict or ("AC", None, "") for limit, verdict in verdicts.items()},
                    slowest)

        folders = {"accepted": "AC", "wrong_answer": "WA", "time_limit_exceeded": "TLE",
                   "run_time_error": "RTE"}
        expect("submission folders", sorted({s.parent.name for s in sources}), sorted(folders))
        # The time limit a judge sets: the slowest accepted run times the multiplier, rounded up
        # to whole seconds, at least 1; a too-slow submission must be too slow at the margin too.
        accepted = [s for s in sources if s.parent.name == "accepted"]
        slowest = 0.0
        results = {}
        for source in accepted:
            results[source] = judge(source, 60, 60)
            slowest = max(slowest, results[source][1])
        time_limit = max(1, math.ceil(slowest * limits["time_multiplier"]))
        safety_margin = time_limit * limits["time_safety_margin"]
        print(f"slowest accepted run {slowest:.2f} s: time limit {time_limit} s, "
              f"safety margin {safety_margin} s")
        for source in sources:
            if source not in results:
                results[source] = judge(source, time_limit, safety_margin)

        table = expected(examples)
        ways = {}
        for source, (verdicts, cpu) in results.items():
            name = source.relative_to(package / "submissions")
            verdict, test, message = verdicts["limit"]
            decided = f" at {test}: {message.strip()!r}" if test else ""
            print(f"{name}: {verdict}{decided}, slowest run {cpu:.2f} s")
            expect(f"{name}: verdict", verdict, folders[source.parent.name])
            expect(f"{name}: verdict at the safety margin", verdicts["margin"][0], verdict)
            if source.parent.name == "wrong_answer":
                way = WRONG_ANSWERS.get(source.stem)
                if way is None:
                    failures.append(f"{name}: a wrong answer of no way this judge knows")
                    continue
                wanted = way[1:] if way.startswith("=") else table[way][2]
                shown = message.split("\n")[1] if message.count("\n") == 2 else message
                expect(f"{name}: comment", comment_shape(shown), comment_shape(wanted))
                ways[way] = name
        rejected = sorted(f for f, (verdict, _, _) in table.items() if verdict != "accepted")
        expect("the examples' ways of going wrong that a wrong answer takes",
               sorted(way for way in ways if not way.startswith("=")), rejected)

    for failure in failures:
        print(f"FAIL {failure}", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) == 7 and sys.argv[1] == "--package":
        sys.exit(judge_package(*sys.argv[2:]))
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
