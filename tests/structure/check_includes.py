#!/usr/bin/env python3
"""The include check: every include of a file below src/ may point only to its own layer or
an earlier one, no two folders may include each other (directly or round a loop), and
nothing under core/ includes gui/ or a widget header. An include counts however it is
spelled: "core/...", <core/...> or relative to the including file ("../usm/Usm.h").
Prints each violation and exits 1 if any.

Usage: check_includes.py <src folder> [<Qt include folder>]
"""
import os, re, sys

# The layer order, earliest first; a folder belongs to the longest entry that starts it.
LAYERS = [
    ["core/platform"],
    ["core/util"],
    ["core/pdf", "core/ui/images", "core/widgets/axis", "core/widgets/plot"],
    ["core/meter/catalogue", "core/meter/modbus", "core/widgets/bargraph"],
    ["core/meter/values"],
    ["core/meter/raw"],
    ["core/meter/usm"],
    ["core/meter/dde"],
    ["core/app"],
    ["core/tables", "core/config", "core/inspection", "core/widgets"],
    ["gui/ui"],
    ["gui/widgets", "gui/tables", "gui/inspection"],
    # The configuration windows use the widgets and tables, never the other way round.
    ["gui/config"],
    ["gui/mainwindow"],
    ["gui/app"],
    ["."],  # main.cpp
]
# Qt modules whose headers are window code.
WIDGET_MODULES = ["QtWidgets", "QtPrintSupport", "QtSvgWidgets", "QtWebEngineWidgets",
                  "QtOpenGLWidgets", "QtCharts"]
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]', re.M)


def layer_of(folder):
    best, best_len = None, -1
    for index, prefixes in enumerate(LAYERS):
        for prefix in prefixes:
            if (folder == prefix or folder.startswith(prefix + "/") or prefix == ".") and len(prefix) > best_len:
                if prefix == "." and folder != ".":
                    continue
                best, best_len = index, len(prefix)
    return best


def widget_header(name, qt_dir):
    if not qt_dir:
        return False
    first = name.split("/")[0]
    if first in WIDGET_MODULES:
        return True
    return any(os.path.isfile(os.path.join(qt_dir, module, name)) for module in WIDGET_MODULES)


def project_include(src, folder, kind, target):
    """The path below src/ an include names, or None for a header from outside src/. A quoted
    include is looked for beside the including file first, as the compiler does; the
    generated text-id headers do not exist in src/ but are named from it."""
    beside = os.path.normpath(os.path.join(folder, target))
    if kind == '"' and not beside.startswith("..") and os.path.isfile(os.path.join(src, beside)):
        return beside
    from_src = os.path.normpath(target)
    if from_src.startswith(".."):
        return None
    if os.path.isfile(os.path.join(src, from_src)) or from_src.split("/")[0] in ("core", "gui"):
        return from_src
    if kind == '"' and target.startswith(".") and not beside.startswith(".."):
        return beside
    return None


def main():
    src = os.path.abspath(sys.argv[1])
    qt_dir = sys.argv[2] if len(sys.argv) > 2 else ""
    problems = []
    edges = {}  # folder -> {included folder: first file}
    for dirpath, _, files in os.walk(src):
        folder = os.path.relpath(dirpath, src)
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(folder, name) if folder != "." else name
            layer = layer_of(folder)
            if layer is None:
                problems.append(f"{path}: folder {folder} has no layer")
                continue
            text = open(os.path.join(dirpath, name), encoding="utf-8", errors="replace").read()
            for kind, spelled in INCLUDE.findall(text):
                target = project_include(src, folder, kind, spelled)
                if target is None:
                    if kind == "<" and folder.startswith("core") and widget_header(spelled, qt_dir):
                        problems.append(f"{path}: window-free code includes the widget header <{spelled}>")
                    continue
                if "/" not in target:
                    continue
                to = os.path.dirname(target)
                if folder.startswith("core") and to.startswith("gui"):
                    problems.append(f"{path}: window-free code includes {target}")
                to_layer = layer_of(to)
                if to_layer is None:
                    continue
                if to_layer > layer:
                    problems.append(f"{path}: includes {target} from a later layer ({to} above {folder})")
                if to != folder:
                    edges.setdefault(folder, {}).setdefault(to, path)
    # Folders that reach each other through their includes.
    def reaches(start, goal):
        seen, todo = set(), [start]
        while todo:
            node = todo.pop()
            for nxt in edges.get(node, {}):
                if nxt == goal:
                    return True
                if nxt not in seen:
                    seen.add(nxt)
                    todo.append(nxt)
        return False
    for folder in sorted(edges):
        for to in sorted(edges[folder]):
            if reaches(to, folder):
                problems.append(f"{edges[folder][to]}: {folder} includes {to}, which leads back to {folder}")
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} include rule violations; the layer order is in {os.path.abspath(__file__)}")
        return 1
    print("includes follow the layer order")
    return 0


if __name__ == "__main__":
    sys.exit(main())
