#!/usr/bin/env python3
"""The problem package as the legacy problem-package format has it: its folders and file names,
problem.yaml's keys and values, the limits against the tests, and the ZIP that holds it all with
problem.yaml at its top.

usage: package_format_test.py PACKAGE_DIR ZIP
Exits 0 when the package follows the format, 1 otherwise, 77 when PyYAML is missing.
"""

import os
import pathlib
import re
import stat
import sys
import zipfile

# What the format names: every file and folder name, the package's top level (and the output
# visualizer of 2023-07-draft, which a legacy judge passes over), the submissions' folders,
# problem.yaml's keys (legacy) and the licences.
NAME = re.compile(r"^[a-zA-Z0-9_][a-zA-Z0-9_.-]{0,254}$")
TOP = {"problem.yaml", "problem_statement", "data", "input_validators", "output_validators",
       "output_visualizer", "submissions", "attachments", "graders", "include"}
SUBMISSIONS = {"accepted", "partially_accepted", "wrong_answer", "time_limit_exceeded",
               "run_time_error"}
KEYS = {"problem_format_version", "type", "name", "uuid", "author", "source", "source_url",
        "license", "rights_owner", "limits", "validation", "validator_flags", "grading",
        "keywords"}
LIMITS = {"memory", "output", "code", "compilation_time", "compilation_memory", "validation_time",
          "validation_memory", "validation_output", "time_multiplier", "time_safety_margin"}
LICENSES = {"unknown", "public domain", "cc0", "cc by", "cc by-sa", "educational", "permission"}
MIB = 1024 * 1024


def main(package, zip_name):
    try:
        import yaml
    except ImportError:
        print("skipped: problem.yaml is read with PyYAML (python3-yaml), which is missing")
        return 77
    failures = []

    def expect(what, holds):
        if not holds:
            failures.append(what)

    package = pathlib.Path(package)
    files = []
    for root, folders, names in os.walk(package):
        for name in folders + names:
            path = pathlib.Path(root) / name
            relative = path.relative_to(package)
            expect(f"{relative}: a name the format allows", NAME.match(name))
            expect(f"{relative}: no link", not path.is_symlink())
            if path.is_file():
                files.append(str(relative))
    expect("the top level", {p.name for p in package.iterdir()} <= TOP)

    config = yaml.safe_load((package / "problem.yaml").read_text(encoding="utf-8"))
    expect(f"problem.yaml's keys: {sorted(config)}", set(config) <= KEYS)
    expect(f"limits' keys: {sorted(config['limits'])}", set(config["limits"]) <= LIMITS)
    expect("a licence of the format's", config.get("license") in LICENSES)
    expect("a name, a source and a rights owner",
           all(isinstance(config.get(key), str) and config[key].strip()
               for key in ("name", "source", "rights_owner")))
    expect("custom validation", config.get("validation") == "custom")
    expect("the validator's flags", config.get("validator_flags") == "grid_corners")

    statements = sorted(p.name for p in (package / "problem_statement").iterdir())
    expect(f"statements: {statements}", statements == ["problem.en.tex", "problem.ru.tex"])
    for statement in statements:
        text = (package / "problem_statement" / statement).read_text(encoding="utf-8")
        expect(f"{statement}: a problem name", re.search(r"\\problemname\{[^}]+\}", text))

    groups = sorted(p.name for p in (package / "data").iterdir())
    expect(f"test groups: {groups}", groups == ["sample", "secret"])
    largest = 0
    for group in groups:
        tests = sorted((package / "data" / group).iterdir())
        stems = {p.stem for p in tests}
        expect(f"{group}: each test an .in and an .ans",
               sorted(p.name for p in tests) ==
               sorted(f"{stem}{suffix}" for stem in stems for suffix in (".ans", ".in")))
        for test in tests:
            if test.suffix == ".ans":
                size = test.stat().st_size
                expect(f"{group}/{test.name}: under 100 MiB", size < 100 * MIB)
                largest = max(largest, size)
    expect(f"the output limit at least twice the largest answer, {largest} bytes",
           config["limits"]["output"] * MIB >= 2 * largest)

    expect("the submissions' folders",
           {p.name for p in (package / "submissions").iterdir()} <= SUBMISSIONS)
    for folder in ("input_validators/cells", "output_validators/cellcheck", "output_visualizer"):
        build = package / folder / "build"
        expect(f"{folder}/build is executable", os.access(build, os.X_OK))
    expect("output_visualizer/run is executable",
           os.access(package / "output_visualizer" / "run", os.X_OK))

    with zipfile.ZipFile(zip_name) as archive:
        entries = {info.filename: info for info in archive.infolist() if not info.is_dir()}
        expect("the ZIP holds the package's files, problem.yaml at its top",
               sorted(entries) == sorted(files) and "problem.yaml" in entries)
        for name, info in entries.items():
            if name.endswith("/build") or name == "output_visualizer/run":
                expect(f"{name} executable in the ZIP", (info.external_attr >> 16) & stat.S_IXUSR)

    for failure in failures:
        print(f"FAIL {failure}", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
