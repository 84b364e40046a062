#!/usr/bin/env python3
"""Benchmarks cellcheck against the reading floor and a hand-written baseline checker.

Builds the release preset, generates the cases with cellgen (into build-release/bench-data),
runs every program on every case several times, and prints a table: case, program, median
seconds, MB/s of output read, peak resident memory, and the ratio to the floor's median.

    bench/run.py [--repeat N] [--only CASE ...]

The generated data stays in build-release/bench-data for the next run (about 400 MB).

Peak memory is the child's maximum resident set size as the kernel reports it at exit (the same
figure /usr/bin/time -v prints). The baseline's linear search is quadratic on the one-distance
cases: it runs there once only, and not at all on the largest, where it would take hours.
"""

import argparse
import os
import statistics
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, "build-release")
DATA = os.path.join(BUILD, "bench-data")

# name: (input file, cellgen options, run the baseline: "yes", "once" or "no")
CASES = {
    "tiny": ("2 3 3 5 4", [], "yes"),
    "3M pairs": ("1 1 977 0 0", [], "yes"),
    "20M pairs": ("1 1 2500 0 0", [], "yes"),
    "200K one distance": ("1 1 10 0 0", ["--one-distance", "200000"], "once"),
    "2M one distance": ("1 1 10 0 0", ["--one-distance", "2000000"], "no"),
    "255-byte tokens": ("1 1 178 0 0", ["--zeros", "255"], "yes"),
    "blank-heavy lines": ("1 1 564 0 0", ["--blanks", "40", "--tabs", "--crlf"], "yes"),
}

PROGRAMS = {
    "cellcheck": os.path.join(BUILD, "cellcheck"),
    "floor": os.path.join(BUILD, "bench", "floor"),
    "baseline": os.path.join(BUILD, "bench", "baseline"),
}


def build():
    for command in (["cmake", "--preset", "release"], ["cmake", "--build", "--preset", "release"]):
        subprocess.run(command, cwd=ROOT, check=True, stdout=subprocess.DEVNULL)


def generate(name, input_text, options):
    folder = os.path.join(DATA, name.replace(" ", "-"))
    os.makedirs(folder, exist_ok=True)
    files = [os.path.join(folder, f) for f in ("input.txt", "output.txt", "answer.txt")]
    stamp = os.path.join(folder, "made-with")
    recipe = input_text + " " + " ".join(options)
    if os.path.exists(stamp) and open(stamp).read() == recipe:
        return files
    with open(files[0], "w") as f:
        f.write(input_text + "\n")
    subprocess.run([os.path.join(BUILD, "cellgen"), files[0], files[2], files[1]] + options,
                   check=True)
    with open(stamp, "w") as f:
        f.write(recipe)
    return files


def run_once(program, files):
    """Wall seconds and peak RSS in KiB of one run, with the result file named.

    The peak comes from /usr/bin/time: a child forked by this Python process would count the
    interpreter's own pages in its maximum resident set."""
    folder = os.path.dirname(files[0])
    result = os.path.join(folder, "result.txt")
    measured = os.path.join(folder, "time.txt")
    start = time.perf_counter()
    completed = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", measured, program] + files +
                               [result], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                               stdin=subprocess.DEVNULL)
    seconds = time.perf_counter() - start
    peak = int(open(measured).read().split()[-1])
    if program == PROGRAMS["cellcheck"]:
        verdict = open(result, "rb").read().split(b"\r\n")[0]
        if completed.returncode != 0 or not verdict.endswith(b"= 0"):
            sys.exit(f"cellcheck did not accept {files[1]}: {verdict!r}")
    if program == PROGRAMS["baseline"] and completed.stdout.strip() != b"ok":
        sys.exit(f"the baseline did not accept {files[1]}: {completed.stdout!r}")
    return seconds, peak


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--repeat", type=int, default=5)
    parser.add_argument("--only", nargs="*", default=None)
    args = parser.parse_args()

    build()
    rows = []
    for name, (input_text, options, baseline) in CASES.items():
        if args.only and name not in args.only:
            continue
        files = generate(name, input_text, options)
        size_mb = os.path.getsize(files[1]) / 1e6
        results = {}  # program: (median seconds, peak KiB), or None when not run
        for program, path in PROGRAMS.items():
            repeat = args.repeat
            if program == "baseline" and baseline != "yes":
                if baseline == "no":
                    results[program] = None
                    continue
                repeat = 1
            runs = [run_once(path, files) for _ in range(repeat)]
            results[program] = (statistics.median(s for s, _ in runs), max(m for _, m in runs))
        floor_seconds = results["floor"][0]
        for program, result in results.items():
            if result is None:
                rows.append((name, program, None, None, None, None))
            else:
                seconds, peak = result
                rows.append((name, program, seconds, size_mb / seconds, peak,
                             seconds / floor_seconds))
        print(f"done: {name} ({size_mb:.1f} MB)", file=sys.stderr)

    print("| case | program | median s | MB/s | peak RSS KiB | × floor |")
    print("|---|---|---:|---:|---:|---:|")
    for name, program, seconds, rate, peak, ratio in rows:
        if seconds is None:
            print(f"| {name} | {program} | not run (quadratic) | | | |")
        else:
            print(f"| {name} | {program} | {seconds:.3f} | {rate:.0f} | {peak} | {ratio:.2f} |")


if __name__ == "__main__":
    main()
