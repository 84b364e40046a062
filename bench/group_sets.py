#!/usr/bin/env python3
"""Times the equal-distance group on pair sets a contestant shapes, with a secret and a known key.

Builds the release preset, writes each shape of pairs of one distance with group_sets (into
build-release/bench-data/groups, kept for the next run), and times cellcheck, whose hash key is
drawn anew in every run, and cellcheck_pinned_key, whose key is a constant the crafted set was
searched against. The runs are interleaved: each round runs every shape on both programs once,
starting one run further along each round. Prints a table of medians and their ratio to the
benign set of the same program and count, then per shape whether the real checker stays within
2x of benign.

    bench/group_sets.py [--rounds N] [--cap SECONDS]

A run that takes longer than the cap (default 120 s) is stopped, reported as over the cap, and
not run again in later rounds. A set the generator cannot make (the crafted set beyond what
one window of the table can hold) is reported as not available.
"""

import argparse
import hashlib
import os
import statistics
import subprocess
import sys
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, "build-release")
DATA = os.path.join(BUILD, "bench-data", "groups")
GENERATOR = os.path.join(BUILD, "modules", "bench", "group_sets")
PROGRAMS = {
    "cellcheck": os.path.join(BUILD, "cellcheck"),
    "cellcheck_pinned_key": os.path.join(BUILD, "modules", "bench", "cellcheck_pinned_key"),
}
INPUT = "1 1 10 0 0"
SHAPES = ["benign", "x-progression", "y-progression", "grid", "few-bits", "crafted"]
COUNTS = [128000, 256000]
# The crafted search walks about a billion candidates; a search slower than this is given up.
GENERATION_LIMIT = 60


def build():
    for command in (["cmake", "--preset", "release"], ["cmake", "--build", "--preset", "release"]):
        subprocess.run(command, cwd=ROOT, check=True, stdout=subprocess.DEVNULL)


def generator_digest():
    """The generator's bytes stand for its recipe: a change to the shapes, the measure, the hash
    or the pinned key rebuilds it, and the release build is reproducible otherwise."""
    with open(GENERATOR, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def generate(shape, count, digest):
    """The (input, output, answer) files of one set, or a string saying why there is none."""
    folder = os.path.join(DATA, f"{shape}-{count}")
    os.makedirs(folder, exist_ok=True)
    files = [os.path.join(folder, f) for f in ("input.txt", "output.txt", "answer.txt")]
    stamp = os.path.join(folder, "made-with")
    unavailable = os.path.join(folder, "unavailable")
    recipe = f"{INPUT}\n{shape} {count}\n{digest}\n"
    if os.path.exists(stamp) and open(stamp).read() == recipe:
        if os.path.exists(unavailable):
            return open(unavailable).read()
        return files
    for name in files + [stamp, unavailable]:
        if os.path.exists(name):
            os.remove(name)
    with open(files[0], "w") as f:
        f.write(INPUT + "\n")
    start = time.perf_counter()
    try:
        made = subprocess.run([GENERATOR, shape, str(count), files[1], files[2]],
                              stderr=subprocess.PIPE, text=True, timeout=GENERATION_LIMIT)
        why = made.stderr.strip().splitlines()[-1] if made.returncode != 0 else None
        if made.stderr:
            print(made.stderr.strip(), file=sys.stderr)
    except subprocess.TimeoutExpired:
        why = f"group_sets: the search took more than {GENERATION_LIMIT} s"
    print(f"generated {shape} {count} in {time.perf_counter() - start:.1f} s", file=sys.stderr)
    if why is not None:
        with open(unavailable, "w") as f:
            f.write(why)
    with open(stamp, "w") as f:
        f.write(recipe)
    return why if why is not None else files


def run_once(program, path, files, cap):
    """Wall seconds of one run with the result file named, or None when it passed the cap.

    The wait blocks rather than polls (subprocess's own timeout polls with growing sleeps, which
    rounds short runs up to its steps); a timer stops a run that passes the cap. The run gets a
    session of its own, so the checker has no controlling terminal to write its line end to and
    the report goes to the discarded standard error instead."""
    result = os.path.join(os.path.dirname(files[0]), "result.txt")
    start = time.perf_counter()
    child = subprocess.Popen([path] + files + [result], stdin=subprocess.DEVNULL,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                             start_new_session=True)
    stopped = threading.Event()

    def stop():
        stopped.set()
        child.kill()

    timer = threading.Timer(cap, stop)
    timer.start()
    returncode = child.wait()
    seconds = time.perf_counter() - start
    timer.cancel()
    if stopped.is_set():
        return None
    verdict = open(result, "rb").read().split(b"\r\n")[0]
    if returncode != 0 or verdict != b".Quorvex Result Number = 0":
        sys.exit(f"{program} did not accept {files[1]}: {verdict!r}")
    return seconds


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=7, help="rounds (default 7)")
    parser.add_argument("--cap", type=float, default=120, help="seconds one run may take")
    args = parser.parse_args()
    if args.rounds < 1:
        parser.error("--rounds wants at least 1")

    build()
    digest = generator_digest()
    sets = {}  # (shape, count): files
    missing = {}  # (shape, count): why not
    for count in COUNTS:
        for shape in SHAPES:
            made = generate(shape, count, digest)
            if isinstance(made, str):
                missing[(shape, count)] = made
            else:
                sets[(shape, count)] = made

    runs = [(key, program) for key in sets for program in PROGRAMS]
    seconds = {run: [] for run in runs}
    capped = set()
    for round_number in range(args.rounds):
        shift = round_number % len(runs)
        for run in runs[shift:] + runs[:shift]:
            if run in capped:
                continue
            key, program = run
            taken = run_once(program, PROGRAMS[program], sets[key], args.cap)
            if taken is None:
                capped.add(run)
            else:
                seconds[run].append(taken)
        print(f"round {round_number + 1} of {args.rounds} done", file=sys.stderr)

    medians = {run: statistics.median(done) for run, done in seconds.items() if done}
    print(f"Pairs of one distance on \"{INPUT}\"; medians of {args.rounds} interleaved rounds,"
          f" a run capped at {args.cap:.0f} s.")
    print()
    print("| shape | count | program | median s | × benign |")
    print("|---|---:|---|---:|---:|")
    for count in COUNTS:
        for shape in SHAPES:
            if (shape, count) in missing:
                print(f"| {shape} | {count} | both | not available | |")
                continue
            for program in PROGRAMS:
                run = ((shape, count), program)
                if run in capped and run not in medians:
                    print(f"| {shape} | {count} | {program} | over {args.cap:.0f} s | |")
                    continue
                benign = medians.get((("benign", count), program))
                ratio = f"{medians[run] / benign:.2f}" if benign else ""
                note = f" ({len(seconds[run])} runs, then over the cap)" if run in capped else ""
                print(f"| {shape} | {count} | {program} | {medians[run]:.3f}{note} | {ratio} |")
    print()
    for (shape, count), why in missing.items():
        print(f"{shape} at {count} pairs: not available: {why}")
    if missing:
        print()
    for shape in SHAPES[1:]:
        ratios = [(count, medians[((shape, count), "cellcheck")] /
                   medians[(("benign", count), "cellcheck")]) for count in COUNTS
                  if ((shape, count), "cellcheck") in medians and
                  (("benign", count), "cellcheck") in medians]
        if not ratios:
            print(f"{shape}, cellcheck: within 2x of benign: not measured")
            continue
        within = "yes" if all(r <= 2 for _, r in ratios) else "no"
        figures = ", ".join(f"{r:.2f} at {count}" for count, r in ratios)
        print(f"{shape}, cellcheck: within 2x of benign: {within} ({figures})")


if __name__ == "__main__":
    main()
