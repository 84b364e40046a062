#!/usr/bin/env python3
"""Benchmarks cellcheck on the project's own cases, then against the shared yardsticks.

Builds the release preset, generates the project's cases with cellgen (into
build-release/bench-data), and times every program on every case: N rounds per case, each
round running every program once, starting one program further along each round, so machine
noise hits all programs alike. Prints a table: case, program, median seconds, MB/s of output
read, peak resident memory, and the ratios to the scalar sum's median (the project's own scalar
read-and-parse, bench/scalar_sum.cc) and to cat's (cat only reads the output: the limit).

Then it runs the shared yardsticks, ../shared/bench/compare.py, on the same build: the floor,
the reference checker, cat and the iostream checker on their own cases (they take other
arguments than cellcheck's, so --compare cannot run them), and prints their table as it is.

    bench/run.py [--repeat N] [--only CASE ...] [--compare NAME=PATH ...]
                 [--yardsticks DIR | --no-yardsticks] [--yardstick-runs N]

--compare adds a program row NAME (say before=/tmp/cellcheck-before), run with cellcheck's
arguments and, like cellcheck, required to accept; a second table then gives per case the
median of cellcheck, of each such program, and the ratio cellcheck/other.

--yardsticks names the folder of compare.py (default ../shared/bench beside the project's root);
--yardstick-runs its rounds per case (default 15, as its README asks for the short cases).

The generated data stays in build-release/bench-data for the next run (about 400 MB).

Peak memory is the child's maximum resident set size as the kernel reports it at exit (the same
figure /usr/bin/time -v prints). The baseline's linear search is quadratic on the one-distance
cases: it runs there in the first round only, and not at all on the largest, where it would
take hours.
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

CELLGEN = os.path.join(BUILD, "cellgen")
PROGRAMS = {
    "cellcheck": os.path.join(BUILD, "cellcheck"),
    "scalar sum": os.path.join(BUILD, "modules", "bench", "scalar_sum"),
    "cat": "/bin/cat",
    "baseline": os.path.join(BUILD, "modules", "bench", "baseline"),
}

# How a program's run is checked: "result" wants the result file to say accepted, "stdout"
# wants "ok" printed, None checks nothing (the scalar sum, cat). --compare programs get "result".
CHECKS = {"cellcheck": "result", "scalar sum": None, "cat": None, "baseline": "stdout"}

YARDSTICKS = os.path.join(os.path.dirname(ROOT), "shared", "bench")

# The limit row: cat reads the output alone and writes it to /dev/null, the least any reader of
# the whole file can cost. Every other program gets the checker's arguments (the scalar sum reads
# the second, the output, alone).
def arguments(name, files, result):
    return [files[1]] if name == "cat" else files + [result]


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
    subprocess.run([CELLGEN] + files + options, check=True)
    with open(stamp, "w") as f:
        f.write(recipe)
    return files


def run_once(name, path, check, files):
    """Wall seconds and peak RSS in KiB of one run of program NAME, with the result file named.

    The peak comes from /usr/bin/time: a child forked by this Python process would count the
    interpreter's own pages in its maximum resident set."""
    folder = os.path.dirname(files[0])
    result = os.path.join(folder, "result.txt")
    measured = os.path.join(folder, "time.txt")
    start = time.perf_counter()
    completed = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", measured, path] +
                               arguments(name, files, result),
                               stdout=subprocess.PIPE if check == "stdout" else subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
    seconds = time.perf_counter() - start
    peak = int(open(measured).read().split()[-1])
    if check == "result":
        verdict = open(result, "rb").read().split(b"\r\n")[0]
        if completed.returncode != 0 or not verdict.endswith(b"= 0"):
            sys.exit(f"{name} did not accept {files[1]}: {verdict!r}")
    if check == "stdout" and completed.stdout.strip() != b"ok":
        sys.exit(f"{name} did not accept {files[1]}: {completed.stdout!r}")
    return seconds, peak


def measure(programs, baseline, repeat, files):
    """{program: (median seconds, peak KiB)}, or None for a program not run, over REPEAT rounds.

    Each round runs every program once, the starting program moving one along per round."""
    names = list(programs)
    runs = {name: [] for name in names}
    for round_number in range(repeat):
        shift = round_number % len(names)
        for name in names[shift:] + names[:shift]:
            if name == "baseline" and (baseline == "no" or baseline == "once" and round_number):
                continue
            path, check = programs[name]
            runs[name].append(run_once(name, path, check, files))
    return {name: (statistics.median(s for s, _ in done), max(m for _, m in done)) if done
            else None for name, done in runs.items()}


def parse_compare(parser, values):
    """{NAME: PATH} from the --compare NAME=PATH values."""
    compare = {}
    for value in values:
        name, _, path = value.partition("=")
        if not name or not path:
            parser.error(f"--compare wants NAME=PATH, not {value!r}")
        if name in PROGRAMS or name in compare:
            parser.error(f"--compare {name}: the name is already taken")
        path = os.path.abspath(path)
        if not os.access(path, os.X_OK):
            parser.error(f"--compare {name}: {path} is not an executable file")
        compare[name] = path
    return compare


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--repeat", type=int, default=5, help="rounds per case (default 5)")
    parser.add_argument("--only", nargs="*", default=None, metavar="CASE",
                        help="run only these cases, named as in the table")
    parser.add_argument("--compare", action="append", default=[], metavar="NAME=PATH",
                        help="an extra program run and checked like cellcheck (repeatable)")
    parser.add_argument("--yardsticks", default=YARDSTICKS, metavar="DIR",
                        help="the folder of the shared compare.py (default ../shared/bench)")
    parser.add_argument("--no-yardsticks", action="store_true",
                        help="the project's own cases only")
    parser.add_argument("--yardstick-runs", type=int, default=15, metavar="N",
                        help="compare.py's rounds per case (default 15)")
    args = parser.parse_args()
    compare_script = os.path.join(args.yardsticks, "compare.py")
    if not args.no_yardsticks and not os.path.isfile(compare_script):
        parser.error(f"no {compare_script}: name its folder with --yardsticks, or --no-yardsticks")
    if args.repeat < 1:
        parser.error("--repeat wants at least 1")
    compare = parse_compare(parser, args.compare)
    programs = {name: (path, CHECKS[name]) for name, path in PROGRAMS.items()}
    programs.update((name, (path, "result")) for name, path in compare.items())

    build()
    rows = []
    medians = []  # (case, {program: median seconds}) for the second table
    for name, (input_text, options, baseline) in CASES.items():
        if args.only and name not in args.only:
            continue
        files = generate(name, input_text, options)
        size_mb = os.path.getsize(files[1]) / 1e6
        results = measure(programs, baseline, args.repeat, files)
        sum_seconds = results["scalar sum"][0]
        cat_seconds = results["cat"][0]
        for program, result in results.items():
            if result is None:
                rows.append((name, program, None, None, None, None, None))
            else:
                seconds, peak = result
                rows.append((name, program, seconds, size_mb / seconds, peak,
                             seconds / sum_seconds, seconds / cat_seconds))
        medians.append((name, {program: r[0] for program, r in results.items() if r}))
        print(f"done: {name} ({size_mb:.1f} MB)", file=sys.stderr)

    print("| case | program | median s | MB/s | peak RSS KiB | × scalar sum | × cat |")
    print("|---|---|---:|---:|---:|---:|---:|")
    for name, program, seconds, rate, peak, ratio, cat_ratio in rows:
        if seconds is None:
            print(f"| {name} | {program} | not run (quadratic) | | | | |")
        else:
            print(f"| {name} | {program} | {seconds:.3f} | {rate:.0f} | {peak} | {ratio:.2f} |"
                  f" {cat_ratio:.2f} |")

    if compare:
        print()
        print("cellcheck against each --compare program (cellcheck / other above 1: cellcheck"
              " slower):")
        print()
        print("| case | cellcheck median s | " +
              " | ".join(f"{other} median s | cellcheck / {other}" for other in compare) + " |")
        print("|---|---:|" + "---:|---:|" * len(compare))
        for name, seconds in medians:
            mine = seconds["cellcheck"]
            cells = [f"{seconds[other]:.3f} | {mine / seconds[other]:.2f}" for other in compare]
            print(f"| {name} | {mine:.3f} | " + " | ".join(cells) + " |")

    if not args.no_yardsticks:
        print()
        print("The shared yardsticks (compare.py), on the same build:")
        print()
        sys.stdout.flush()
        subprocess.run([sys.executable, compare_script, os.path.join(BUILD, "cellcheck"),
                        "--runs", str(args.yardstick_runs)], cwd=ROOT, check=True)


if __name__ == "__main__":
    main()
