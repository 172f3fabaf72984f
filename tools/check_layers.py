#!/usr/bin/env python3
"""Fails when an include or a library link runs against the layer order:

    app -> screens -> services -> game -> foundation -> engine -> foundation/json
           screens -> ui -> foundation              qr -> nothing of ours

Usage: check_layers.py [ROOT]   (ROOT defaults to the tree this script is in)
"""
import pathlib
import re
import sys

# What each folder may include, by top folder ("foundation/json" is its own layer).
ALLOWED = {
    "foundation/json": {"foundation/json"},
    "engine": {"engine", "foundation/json"},
    "foundation": {"foundation", "foundation/json", "engine"},
    "game": {"game", "foundation", "foundation/json", "engine"},
    "services": {"services", "game", "foundation", "foundation/json", "engine", "qr"},
    "ui": {"ui", "foundation", "foundation/json", "engine"},
    "screens": {"screens", "ui", "services", "game", "foundation", "foundation/json", "engine", "qr"},
    "qr": {"qr"},
    "tools": {"tools", "game", "foundation", "foundation/json", "engine"},
}
# Our libraries by CMake name.
LIBRARIES = {
    "foundation_json": "foundation/json",
    "engine": "engine",
    "foundation": "foundation",
    "game": "game",
    "services": "services",
    "ui": "ui",
    "screens": "screens",
    "qr": "qr",
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
LIBRARY = re.compile(r"game_library\(\s*(\w+)\s+[^)]*?DEPS([^)]*)\)", re.S)


def layer_of(path: str):
    """The layer a repository path (or an include path) belongs to, or None when it is not ours."""
    if path.startswith("foundation/json/"):
        return "foundation/json"
    top = path.split("/", 1)[0]
    return top if top in ALLOWED else None


def check(root: pathlib.Path):
    problems = []
    for source in sorted(root.rglob("*")):
        if source.suffix not in {".h", ".hpp", ".cpp", ".c", ".inl"} or not source.is_file():
            continue
        rel = source.relative_to(root).as_posix()
        if rel.startswith(("build", "tests/", "bench/", "app/")):
            continue
        layer = layer_of(rel)
        if layer is None:
            continue
        for included in INCLUDE.findall(source.read_text(encoding="utf-8", errors="replace")):
            target = layer_of(included)
            if target is not None and target not in ALLOWED[layer]:
                problems.append(f"{rel}: includes {included} ({layer} may not use {target})")
    for cmake in sorted(root.rglob("CMakeLists.txt")):
        rel = cmake.relative_to(root).as_posix()
        if rel.startswith(("build", "tests/")):
            continue
        for name, deps in LIBRARY.findall(cmake.read_text(encoding="utf-8")):
            layer = LIBRARIES.get(name)
            if layer is None:
                continue
            for dep in deps.split():
                target = LIBRARIES.get(dep)
                if target is not None and target != layer and target not in ALLOWED[layer]:
                    problems.append(f"{rel}: library {name} links {dep} ({layer} may not use {target})")
    return problems


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    problems = check(root)
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} dependencies run against the layer order")
        return 1
    print("layers: every include and link runs one way")
    return 0


if __name__ == "__main__":
    sys.exit(main())
