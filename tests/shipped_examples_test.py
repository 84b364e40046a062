#!/usr/bin/env python3
"""The shipped examples are true, and their table is the README's.

usage: shipped_examples_test.py CELLGEN EXAMPLES_DIR README

- examples/verdicts.tsv (folder, verdict, comment, exit code; one tab between) names every
  folder of EXAMPLES_DIR once, and the README's table under "## Examples" says the same in its
  columns of those names (a leading space of a comment written there as "␠").
- Every answer.txt is what cellgen writes for its input.txt: the real count of cells.
- An accepted example's output.txt is cellgen's list; a rejected one differs from that list in
  one place: past the lines both share at the start and at the end, at most two lines remain on
  either side.

The verdicts themselves are the end-to-end tests' to check: they run every example of the table.
Exits 0 when all holds, 1 otherwise.
"""

import pathlib
import subprocess
import sys
import tempfile

COLUMNS = ["folder", "verdict", "comment", "exit code"]


def table_rows(examples):
    rows = []
    for line in (examples / "verdicts.tsv").read_text(encoding="utf-8").splitlines():
        if line and not line.startswith("#"):
            rows.append(line.split("\t"))
    return rows


def readme_rows(readme):
    """The rows of the first table under "## Examples", in the table's columns."""
    lines = readme.read_text(encoding="utf-8").splitlines()
    start = lines.index("## Examples")
    cells = []
    for line in lines[start + 1:]:
        if line.startswith("## "):
            break
        if line.startswith("|"):
            cells.append([cell.strip() for cell in line.strip().strip("|").split("|")])
        elif cells:
            break
    if len(cells) < 2:
        return None
    header, body = cells[0], cells[2:]
    if not all(name in header for name in COLUMNS):
        return None
    at = [header.index(name) for name in COLUMNS]
    return [[row[i].replace("␠", " ") for i in at] for row in body]


def differs_in_one_place(lines, correct):
    start = 0
    while start < min(len(lines), len(correct)) and lines[start] == correct[start]:
        start += 1
    end = 0
    while (end < min(len(lines), len(correct)) - start
           and lines[-1 - end] == correct[-1 - end]):
        end += 1
    return lines != correct and len(lines) - start - end <= 2 and len(correct) - start - end <= 2


def main(cellgen, examples, readme):
    failures = []

    def expect(what, actual, wanted):
        if actual != wanted:
            failures.append(f"{what}: got {actual!r}, expected {wanted!r}")

    rows = table_rows(examples)
    for row in rows:
        expect(f"fields of {row!r}", len(row), len(COLUMNS))
    rows = [row for row in rows if len(row) == len(COLUMNS)]
    folders = [row[0] for row in rows]
    expect("the table's folders", sorted(folders),
           sorted(p.name for p in examples.iterdir() if p.is_dir()))
    expect("the README's examples table", readme_rows(readme), rows)

    with tempfile.TemporaryDirectory() as work:
        for folder, _, _, exit_code in rows:
            example = examples / folder
            output, answer = pathlib.Path(work, folder + ".out"), pathlib.Path(work, folder + ".ans")
            subprocess.run([cellgen, example / "input.txt", output, answer], check=True,
                           timeout=60)
            expect(f"{folder}: answer.txt", (example / "answer.txt").read_bytes(),
                   answer.read_bytes())
            given = (example / "output.txt").read_bytes()
            if exit_code == "0":
                expect(f"{folder}: output.txt", given, output.read_bytes())
            elif not differs_in_one_place(given.splitlines(), output.read_bytes().splitlines()):
                failures.append(f"{folder}: output.txt differs from cellgen's list in more "
                                "than one place, or not at all")
            print(f"{folder}: answer {answer.read_text().strip()}, exit code {exit_code}")

    for failure in failures:
        print(f"FAIL {failure}", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3])))
