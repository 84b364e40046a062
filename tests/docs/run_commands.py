#!/usr/bin/env python3
"""Runs every command that README.md and docs/*.md show, as written, and compares what each prints.

A command is a line of a code block that begins with "$ " (a line ending in a backslash goes on
to the next). The lines after it, up to the next command or the block's end, are what it prints,
standard output and standard error together, compared line by line (blanks at a line's end
aside); a command shown with nothing after it must exit 0. Each block runs in a shell of its own
from the tree's top, with no terminal, so a block's "cd" holds for the rest of that block alone.

The README's quick start is left out (.ci/run runs it first, and the commands here assume it has
run), and so is a block marked on the line before it, in the Markdown source, with one of
    <!-- needs root -->      <!-- needs Windows -->      <!-- needs minutes -->
for a command this test cannot or should not run. Any other block of the documents, one added
later too, is run.

    tests/docs/run_commands.py [TREE]
        TREE: a tree where the README's quick start has run (by default the one holding this
        script); .ci/run runs it in a fresh clone.
    tests/docs/run_commands.py --fresh-clone
        clones the committed tree into a temporary folder, runs the README's quick start there in
        its order, then the documents' commands.
"""

import glob
import os
import re
import subprocess
import sys
import tempfile

MARK = re.compile(r"<!--\s*needs\s+(root|Windows|minutes)\s*-->")
SEPARATOR = "@@cellcheck-doc-command@@"


def blocks(path):
    """Yields (line number, lines, mark) for each code block of a Markdown file; mark is the
    needs-mark on the line before the block (blank lines between aside), or None."""
    with open(path, encoding="utf-8") as markdown:
        lines = markdown.read().split("\n")
    section = None
    index = 0
    previous = ""  # the last line before the block that was not blank
    while index < len(lines):
        line = lines[index]
        if line.startswith("## "):
            section = line[3:].strip()
        if line.startswith("```"):
            start = index + 1
            index = start
            while index < len(lines) and not lines[index].startswith("```"):
                index += 1
            yield start + 1, lines[start:index], MARK.search(previous), section
            previous = ""
            index += 1
            continue
        if line.startswith("    ") and (index == 0 or not lines[index - 1].strip() or
                                       MARK.search(lines[index - 1])):
            start = index
            while index < len(lines) and (lines[index].startswith("    ") or (
                    lines[index] == "" and index + 1 < len(lines) and
                    lines[index + 1].startswith("    "))):
                index += 1
            yield start + 1, [l[4:] for l in lines[start:index]], MARK.search(previous), section
            previous = ""
            continue
        if line.strip():
            previous = line
        index += 1


def commands(block):
    """(command, expected output lines) for each "$ " line of a block."""
    result = []
    index = 0
    while index < len(block):
        line = block[index]
        if not line.startswith("$ "):
            index += 1
            continue
        command = line[2:]
        while command.endswith("\\") and index + 1 < len(block):
            index += 1
            command = command + "\n" + block[index]
        index += 1
        expected = []
        while index < len(block) and not block[index].startswith("$ "):
            expected.append(block[index])
            index += 1
        while expected and not expected[-1].strip():
            expected.pop()
        result.append((command, expected))
    return result


def run_block(tree, shown):
    """Runs a block's commands in one shell; returns each command's (status, output lines)."""
    # Each command's exit status is printed after it and then given back to the next one, so
    # that "echo $?" shows the command before it.
    script = ["__doc_status=0"]
    for command, _ in shown:
        script.append(f"printf '%s\\n' '{SEPARATOR}'; (exit $__doc_status)")
        script.append(command)
        script.append(f"__doc_status=$?; printf '%s %d\\n' '{SEPARATOR}' $__doc_status")
    # No controlling terminal: a report the checker would write to the terminal goes to
    # standard error, which is captured with standard output.
    finished = subprocess.run(["setsid", "-w", "bash", "-c", "exec 2>&1\n" + "\n".join(script)],
                              cwd=tree, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT)
    text = finished.stdout.decode("utf-8", errors="replace")
    results = []
    for part in text.split(SEPARATOR + "\n")[1:]:
        body, _, status = part.rpartition(SEPARATOR + " ")
        lines = body.split("\n")
        if lines and lines[-1] == "":
            lines.pop()
        results.append((int(status.split()[0]) if status.strip() else None, lines))
    return results


def quick_start(tree):
    """The README's quick-start commands: its indented lines that begin with cmake."""
    found = []
    for _, block, _, section in blocks(os.path.join(tree, "README.md")):
        if section == "Quick start":
            found += [line.strip() for line in block if line.strip().startswith("cmake ")]
    return found


def check_documents(tree):
    documents = [os.path.join(tree, "README.md")] + sorted(glob.glob(os.path.join(tree, "docs",
                                                                                  "*.md")))
    failures = 0
    ran = skipped = 0
    for document in documents:
        name = os.path.relpath(document, tree)
        for line, block, mark, section in blocks(document):
            shown = commands(block)
            if not shown or (name == "README.md" and section == "Quick start"):
                continue
            if mark:
                skipped += len(shown)
                print(f"skipped ({mark.group(0)}): {name}:{line}: {shown[0][0].splitlines()[0]}")
                continue
            results = run_block(tree, shown)
            for number, (command, expected) in enumerate(shown):
                ran += 1
                status, got = results[number] if number < len(results) else (None, [])
                where = f"{name}:{line}: $ {command}"
                if status is None:
                    problem = "did not finish (the block's shell ended before it)"
                elif expected:
                    problem = None if [l.rstrip() for l in got] == [l.rstrip() for l in expected] \
                        else "printed other lines than the document shows"
                else:
                    problem = None if status == 0 else f"exited {status}"
                if problem:
                    failures += 1
                    print(f"FAILED: {where}\n  {problem}")
                    print("  shown:\n" + "".join(f"    {l}\n" for l in expected), end="")
                    print("  printed:\n" + "".join(f"    {l}\n" for l in got), end="")
                else:
                    print(f"ok: {where}")
    print(f"{ran} commands ran, {failures} failed; {skipped} marked as needing root, Windows "
          "or minutes")
    return failures == 0 and ran > 0


def main():
    here = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    if sys.argv[1:] == ["--fresh-clone"]:
        with tempfile.TemporaryDirectory() as folder:
            tree = os.path.join(folder, "cellcheck")
            subprocess.run(["git", "clone", "--quiet", here, tree], check=True)
            for command in quick_start(tree):
                print(f"$ {command}", flush=True)
                subprocess.run(command, shell=True, cwd=tree, check=True)
            return 0 if check_documents(tree) else 1
    tree = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else here
    return 0 if check_documents(tree) else 1


if __name__ == "__main__":
    sys.exit(main())
