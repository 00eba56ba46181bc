#!/usr/bin/env python3
"""Checks the drawing of the house in docs/architecture.md against the build: its rooms and
the arrows between them.

    check_house.py ROOT

Two tables are read from the page, each listing its rooms from the top floor down:
  - "The house": a row a built target (its folder, its target, the targets it links). Each row's
    arrows must be exactly the project's targets that CMake's target_link_libraries gives it,
    every static library the build defines must have a row, and every #include in a folder must
    reach a folder its targets link, directly or through the links below them.
  - "The module's own layers": a row a layer of module/ (its folder, the public headers it
    implements, the layers it uses). Its arrows must be exactly the layers its files include.
In both, an arrow may only point to a room listed below its own: no arrow runs back up.
Fails, naming each difference, and also when a table has no rows: then it checked nothing.
"""
import os
import re
import sys

CODE = (".cpp", ".h", ".in")


def table_rows(text, heading):
    """The rows of the first table after the heading, as lists of cells."""
    lines = text.splitlines()
    try:
        start = next(i for i, line in enumerate(lines) if line.strip().lstrip("#").strip() == heading)
    except StopIteration:
        return None
    rows, inside = [], False
    for line in lines[start + 1:]:
        if line.startswith("#"):
            break
        if line.startswith("|"):
            inside = True
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            if not all(re.fullmatch(r":?-+:?", c) for c in cells):
                rows.append(cells)
        elif inside:
            break
    return rows[1:]  # without the header


def ticked(cell):
    return re.findall(r"`([^`]+)`", cell)


def cmake_calls(root, command):
    """(file, arguments) of every call of a CMake command in the product's CMake files."""
    calls = []
    for folder, dirs, files in os.walk(root):
        relative = os.path.relpath(folder, root)
        if relative.split(os.sep)[0] in ("tests", "bench", "fuzz", "build", "node_modules", ".git") or \
                relative.startswith("build"):
            dirs[:] = []
            continue
        for name in files:
            if name != "CMakeLists.txt" and not name.endswith(".cmake"):
                continue
            path = os.path.join(folder, name)
            text = re.sub(r"#[^\n]*", "", open(path, encoding="utf-8").read())
            for match in re.finditer(r"\b" + command + r"\s*\(([^()]*(?:\([^()]*\)[^()]*)*)\)", text):
                calls.append((path, match.group(1).split()))
    return calls


def target_name(word):
    return "pixmond_" + word[len("pixmond::"):] if word.startswith("pixmond::") else word


def includes(folder, skip=()):
    """The quoted includes of every source in folder, its subfolders too unless skipped."""
    found = []
    for here, dirs, files in os.walk(folder):
        dirs[:] = [d for d in dirs if os.path.join(here, d) not in skip]
        for name in files:
            if name.endswith(CODE):
                path = os.path.join(here, name)
                for match in re.finditer(r'^\s*#\s*include\s+"([^"]+)"', open(path, encoding="utf-8").read(), re.M):
                    found.append((path, match.group(1)))
    return found


def check_order(rooms, arrows, what, failures):
    order = {room: i for i, room in enumerate(rooms)}
    for source, targets in arrows.items():
        for target in targets:
            if target not in order:
                failures.append(f"{what}: {source} has an arrow to {target}, which has no row")
            elif order[target] <= order[source]:
                failures.append(f"{what}: the arrow {source} -> {target} runs back up")


def check_house(root, text, failures):
    rows = table_rows(text, "The house")
    if not rows:
        failures.append("docs/architecture.md: no table under 'The house'")
        return
    folder_of, arrows = {}, {}
    for cells in rows:
        folder, target = ticked(cells[0])[0], ticked(cells[1])[0]
        folder_of[target] = folder.rstrip("/")
        arrows[target] = ticked(cells[2])
    rooms = list(folder_of)
    check_order(rooms, arrows, "the house", failures)

    linked = {}
    for path, words in cmake_calls(root, "target_link_libraries"):
        name = target_name(words[0])
        if name in folder_of:
            linked.setdefault(name, set()).update(
                target_name(w) for w in words[1:] if target_name(w).startswith("pixmond_"))
    for target in rooms:
        built = linked.get(target, set())
        if built != set(arrows[target]):
            failures.append(f"the house: {target} links {sorted(built)} but the drawing shows {sorted(arrows[target])}")
    for path, words in cmake_calls(root, "add_library"):
        if "STATIC" in words and "EXCLUDE_FROM_ALL" not in words and words[0] not in folder_of:
            failures.append(f"the house: the library {words[0]} ({os.path.relpath(path, root)}) has no row")

    # What each folder's targets reach, through every link below them.
    def reach(target, seen):
        for below in arrows.get(target, []):
            if below not in seen:
                seen.add(below)
                reach(below, seen)
        return seen
    folders = sorted(set(folder_of.values()))
    reached = {f: {folder_of[t] for s in rooms if folder_of[s] == f for t in reach(s, {s}) if t in folder_of}
               for f in folders}
    public = {"pixmond/render/": "render", "pixmond/reading/": "reading", "pixmond/files/": "files", "pixmond/": "module",
              "core/": "app/core", "cli/": "cli"}
    for folder in folders:
        inner = [os.path.join(root, f) for f in folders if f != folder and f.startswith(folder + "/")]
        for path, name in includes(os.path.join(root, folder), inner):
            into = next((f for prefix, f in public.items() if name.startswith(prefix)), folder)
            if into not in reached[folder]:
                failures.append(f"the house: {os.path.relpath(path, root)} includes {name} from {into}/, "
                                f"which {folder}/ does not link")


def check_module(root, text, failures):
    rows = table_rows(text, "The module's own layers")
    if not rows:
        failures.append("docs/architecture.md: no table under 'The module's own layers'")
        return
    layers, headers, arrows = [], {}, {}
    for cells in rows:
        layer = ticked(cells[0])[0].rstrip("/").split("/")[-1]
        layers.append(layer)
        for header in ticked(cells[1]):
            headers["pixmond/" + header] = layer
        arrows[layer] = ticked(cells[2])
    check_order(layers, arrows, "the module", failures)
    for layer in layers:
        used = set()
        for path, name in includes(os.path.join(root, "module", layer)):
            first = name.split("/")[0]
            into = first if first in layers else headers.get(name)
            if into is None and name.startswith("pixmond/"):
                failures.append(f"the module: {os.path.relpath(path, root)} includes {name}, which no layer claims")
            if into and into != layer:
                used.add(into)
        if used != set(arrows[layer]):
            failures.append(f"the module: {layer} includes {sorted(used)} but the drawing shows {sorted(arrows[layer])}")
    for header in os.listdir(os.path.join(root, "module", "include", "pixmond")):
        if "pixmond/" + header not in headers:
            failures.append(f"the module: the public header {header} belongs to no layer in the drawing")


def main():
    root = sys.argv[1]
    text = open(os.path.join(root, "docs", "architecture.md"), encoding="utf-8").read()
    failures = []
    check_house(root, text, failures)
    check_module(root, text, failures)
    for failure in failures:
        print("FAIL:", failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
