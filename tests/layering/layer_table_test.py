#!/usr/bin/env python3
"""Holds the layer table of docs/architecture.md to the rooms the build makes.

Usage: layer_table_test.py ARCHITECTURE_MD ROOM_GRAPH_TSV

The graph is written by the configuration (cmake/checker_target.cmake): one line per room, its
name, its folder, the rooms it names public and those it names privately. The table's "uses" column
lists the rooms a room names, the public ones in bold, or "nothing". Every room of the build must
have one row whose uses are exactly the build's and whose room column lies in the room's folder;
every row must be a room of the build, unless an option of this build left its folder out.
"""
import re
import sys

BOLD = re.compile(r"^\*\*(.+)\*\*$")


def room_name(target):
    return re.sub(r"^cellcheck(::|_)", "", target.strip().strip("`"))


def read_table(path):
    rows, errors = {}, []
    lines = open(path, encoding="utf-8").read().splitlines()
    header = next((i for i, line in enumerate(lines)
                   if re.match(r"^\|\s*room\s*\|\s*target\s*\|\s*holds\s*\|\s*uses\s*\|$", line)),
                  None)
    if header is None:
        return rows, [f"{path}: no table with the columns room, target, holds, uses"]
    for line in lines[header + 2:]:
        if not line.startswith("|"):
            break
        cells = [cell.strip() for cell in line.strip("|").split("|")]
        if len(cells) != 4:
            errors.append(f"not four columns: {line}")
            continue
        folder = re.search(r"`([^`]+)`", cells[0])
        name = room_name(cells[1])
        public, private = set(), set()
        if cells[3] != "nothing":
            for used in (item.strip() for item in cells[3].split(",")):
                bold = BOLD.match(used)
                (public if bold else private).add(room_name(bold.group(1) if bold else used))
        if name in rows:
            errors.append(f"{name}: two rows")
        rows[name] = (folder.group(1) if folder else "", public, private)
    return rows, errors


def read_graph(path):
    rooms, left_out = {}, []
    for line in open(path, encoding="utf-8").read().splitlines():
        fields = line.split("\t")
        if fields[0] == "left out":
            left_out.append(fields[1] + "/")
        elif fields[0] == "room":
            name, folder, public, private = fields[1:5]
            rooms[name] = (folder + "/", set(filter(None, public.split(","))),
                           set(filter(None, private.split(","))))
    return rooms, left_out


def names(rooms):
    return ", ".join(sorted(rooms)) or "nothing"


def main():
    table, errors = read_table(sys.argv[1])
    graph, left_out = read_graph(sys.argv[2])
    for name, (folder, public, private) in sorted(graph.items()):
        if name not in table:
            errors.append(f"{name} ({folder}): a room of the build with no row in the table")
            continue
        row_folder, row_public, row_private = table[name]
        if not row_folder.startswith(folder):
            errors.append(f"{name}: the table says {row_folder}, the build makes it in {folder}")
        if row_public != public:
            errors.append(f"{name}: public uses are {names(row_public)} in the table, "
                          f"{names(public)} in the build")
        if row_private != private:
            errors.append(f"{name}: private uses are {names(row_private)} in the table, "
                          f"{names(private)} in the build")
    for name, (row_folder, _, _) in sorted(table.items()):
        if name not in graph and not any(row_folder.startswith(f) for f in left_out):
            errors.append(f"{name} ({row_folder}): a row of the table the build makes no room of")
    for error in errors:
        print(error)
    if errors:
        return 1
    print(f"{len(graph)} rooms agree with the table")
    return 0


if __name__ == "__main__":
    sys.exit(main())
