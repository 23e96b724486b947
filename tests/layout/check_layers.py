#!/usr/bin/python3
"""Checks the include graph of lib/, drivers/ and apps/ against the order of the layers.

Each folder may include its own headers and those of the folders below it: the ones its
row names, and theirs in turn. The rows are the build's own (LAYERS, the layers.json
that configuring writes from the targets' links), so the order has one source. Against
the order are: an include of any other folder; a cycle of headers that include one
another; an include by a relative path that leaves the includer's folder; and an include
of the tree's own headers in angle brackets, which the compiler would also look up
among the system's headers.

Usage: check_layers.py LAYERS [ROOT]   (ROOT: the project's folder, by default this file's)
"""

import json
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+([<"])([^">]+)[">]', re.MULTILINE)
TOPS = ("lib", "drivers", "apps")


def below(layers, folder, seen=None):
    """Every folder that `folder` may include, itself among them."""
    seen = set() if seen is None else seen
    if folder not in seen:
        seen.add(folder)
        for lower in layers.get(folder, []):
            below(layers, lower, seen)
    return seen


def folder_of(path):
    parts = path.split("/")
    return "/".join(parts[:2]) if len(parts) > 2 else None


def sources(root):
    for top in TOPS:
        for where, _, names in os.walk(os.path.join(root, top)):
            for name in names:
                if name.endswith((".h", ".cpp")):
                    yield os.path.relpath(os.path.join(where, name), root)


def resolve(root, includer, target, quoted):
    """The project file an include names, or None for a file outside the project."""
    candidates = [os.path.join(os.path.dirname(includer), target)] if quoted else []
    candidates += [os.path.join(top, target) for top in TOPS]
    candidates += [os.path.join("apps", "server", target)]
    for candidate in candidates:
        candidate = os.path.normpath(candidate)
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate
    return None


def include_graph(root):
    """Each source file and its includes of project files: (target, form, as written)."""
    graph = {}
    for path in sources(root):
        with open(os.path.join(root, path), encoding="utf-8") as f:
            text = f.read()
        graph[path] = []
        for bracket, written in INCLUDE.findall(text):
            target = resolve(root, path, written, bracket == '"')
            if target:
                graph[path].append((target, bracket, written))
    return graph


def against_the_order(layers, graph):
    faults = []
    for path, includes in sorted(graph.items()):
        source = folder_of(path)
        if source not in layers:
            faults.append(f"{path}: its folder {source} is in no target of the build")
            continue
        allowed = below(layers, source)
        for target, bracket, written in includes:
            if folder_of(target) not in allowed:
                faults.append(f"{path} includes {target}: {folder_of(target)} is not below {source}")
            if bracket == "<":
                faults.append(f"{path} includes <{written}>: the tree's headers are included in quotes")
            if ".." in written.split("/") and folder_of(target) != source:
                faults.append(f"{path} includes \"{written}\": a relative path leaves {source}")
    return faults


def cycles(graph):
    faults, state = [], {}
    edges = {path: [target for target, _, _ in includes] for path, includes in graph.items()}

    def visit(path, stack):
        state[path] = "open"
        stack.append(path)
        for target in edges.get(path, []):
            if state.get(target) == "open":
                faults.append("cycle: " + " -> ".join(stack[stack.index(target):] + [target]))
            elif target not in state:
                visit(target, stack)
        stack.pop()
        state[path] = "done"

    for path in sorted(edges):
        if path not in state:
            visit(path, [])
    return faults


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    with open(sys.argv[1], encoding="utf-8") as f:
        layers = json.load(f)
    root = sys.argv[2] if len(sys.argv) > 2 else os.path.dirname(os.path.abspath(__file__)) + "/../.."
    graph = include_graph(os.path.abspath(root))
    faults = against_the_order(layers, graph) + cycles(graph)
    for fault in faults:
        print(fault, file=sys.stderr)
    print(f"{len(graph)} files, {sum(map(len, graph.values()))} includes, {len(faults)} against the order")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
