#!/usr/bin/python3
"""Checks the include graph of lib/, drivers/ and apps/ against the order of the layers.

Each folder may include its own headers and those of the folders below it: the ones its
row names, and theirs in turn. An include of any other folder is against the order, as
is a cycle of headers that include one another. The rows mirror the links of the CMake
targets; a new folder needs its row here.

Usage: check_layers.py [ROOT]   (ROOT: the project's folder, by default this file's)
"""

import os
import re
import sys

# Each folder and the folders directly below it.
LAYERS = {
    "lib/automation": [],
    "lib/driver_interface": [],
    "lib/toolkit": ["lib/automation"],
    "lib/devices": ["lib/automation"],
    "lib/channels": ["lib/devices"],
    "lib/engine": ["lib/devices", "lib/driver_interface"],
    "lib/ui": ["lib/toolkit", "lib/channels", "lib/engine"],
    "lib/core": ["lib/ui"],
    "lib/server": ["lib/core"],
    "drivers/log": ["lib/driver_interface"],
    "drivers/script": ["drivers/log", "lib/automation"],
    "drivers/sim": ["drivers/script", "lib/devices"],
    "drivers/comedi": ["drivers/sim"],
    "drivers/library": ["drivers/comedi"],
    "apps/files": ["lib/automation"],
    "apps/data": ["apps/files", "lib/engine"],
    "apps/server": ["lib/server", "apps/files"],
    "apps/host": ["lib/core", "drivers/library", "apps/data"],
    "apps/shell": ["apps/host"],
    "apps/cli": ["apps/host"],
    "apps/kestrix": ["apps/cli", "apps/shell", "apps/server"],
    "apps/workbench": ["apps/host", "apps/server"],
    "apps/python": ["apps/host"],
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def below(folder, seen=None):
    """Every folder that `folder` may include, itself among them."""
    seen = set() if seen is None else seen
    if folder not in seen:
        seen.add(folder)
        for lower in LAYERS[folder]:
            below(lower, seen)
    return seen


def folder_of(path):
    parts = path.split("/")
    return "/".join(parts[:2]) if len(parts) > 2 else None


def sources(root):
    for top in ("lib", "drivers", "apps"):
        for where, _, names in os.walk(os.path.join(root, top)):
            for name in names:
                if name.endswith((".h", ".cpp")):
                    yield os.path.relpath(os.path.join(where, name), root)


def resolve(root, includer, target):
    """The project file an include names, or None for a file outside the project."""
    candidates = [os.path.join(os.path.dirname(includer), target)]
    candidates += [os.path.join(top, target) for top in ("lib", "drivers", "apps")]
    candidates += [os.path.join("apps", app, target) for app in ("workbench", "server")]
    for candidate in candidates:
        candidate = os.path.normpath(candidate)
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate
    return None


def include_graph(root):
    graph = {}
    for path in sources(root):
        with open(os.path.join(root, path), encoding="utf-8") as f:
            text = f.read()
        graph[path] = [t for t in (resolve(root, path, i) for i in INCLUDE.findall(text)) if t]
    return graph


def upward(graph):
    faults = []
    for path, targets in sorted(graph.items()):
        source = folder_of(path)
        if source not in LAYERS:
            faults.append(f"{path}: its folder {source} has no row in the order of layers")
            continue
        allowed = below(source)
        for target in targets:
            if folder_of(target) not in allowed:
                faults.append(f"{path} includes {target}: {folder_of(target)} is not below {source}")
    return faults


def cycles(graph):
    faults, state = [], {}

    def visit(path, stack):
        state[path] = "open"
        stack.append(path)
        for target in graph.get(path, []):
            if state.get(target) == "open":
                faults.append("cycle: " + " -> ".join(stack[stack.index(target):] + [target]))
            elif target not in state:
                visit(target, stack)
        stack.pop()
        state[path] = "done"

    for path in sorted(graph):
        if path not in state:
            visit(path, [])
    return faults


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__)) + "/../.."
    graph = include_graph(os.path.abspath(root))
    faults = upward(graph) + cycles(graph)
    for fault in faults:
        print(fault, file=sys.stderr)
    print(f"{len(graph)} files, {sum(map(len, graph.values()))} includes, {len(faults)} against the order")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
