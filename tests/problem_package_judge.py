#!/usr/bin/env python3
"""Plays a problem-package testing system over cellcheck-validator.

For every shipped example it does what such a system does with a custom output validator: makes
an empty feedback directory, runs `VALIDATOR input answer feedback_dir/ [validator flags]` with
the contestant's output piped into standard input, and judges by the exit code alone (42
accepted, 43 rejected, anything else a judge error), then reads judgemessage.txt for the jury.
It also plays the judge errors a system must see: a feedback directory that is not there, and a
jury answer file that does not exist.

usage: problem_package_judge.py VALIDATOR EXAMPLES_DIR
Exits 0 when every run is judged as expected, 1 otherwise.
"""

import pathlib
import subprocess
import sys
import tempfile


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


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
