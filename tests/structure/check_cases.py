"""What the self-tests of the checks over the code share: a check run over a copy of the
program's sources, and a case written into that copy and judged."""
import glob
import importlib
import json
import os
import shlex
import shutil
import subprocess
import sys


def run(check, src):
    """The check's exit code and what it printed."""
    result = subprocess.run([sys.executable, check, src], capture_output=True, text=True)
    return result.returncode, result.stdout


def copy_of_sources(check, src, temp, failures):
    """A copy of the sources under temp, on which the check must pass as it stands."""
    tree = os.path.join(temp, "src")
    shutil.copytree(src, tree)
    code, output = run(check, tree)
    if code != 0:
        failures.append(f"the program's own sources: exit {code}, expected none\n{output}")
    return tree


def judge_case(check, tree, case_file, text, must_fail, label, failures):
    """Writes the text as the case file and runs the check: a finding must come exactly when
    the case must fail, and name the case file's line."""
    with open(case_file, "w", encoding="utf-8") as f:
        f.write(text)
    code, output = run(check, tree)
    where = os.path.relpath(case_file, tree).replace(os.sep, "/") + ":"
    if (code != 0) != must_fail:
        failures.append(f"{label!r}: exit {code}, expected {'a' if must_fail else 'no'} finding\n{output}")
    elif must_fail and where not in output:
        failures.append(f"{label!r}: the finding does not name the file and line\n{output}")


def load(check):
    """The check as a module, imported from its own folder beside the readers it shares."""
    sys.path.insert(0, os.path.dirname(os.path.abspath(check)))
    return importlib.import_module(os.path.splitext(os.path.basename(check))[0])


def write(root, path, text):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        f.write(text)
    return full


def borrowed_flags(compile_commands, library):
    """The flags of a unit of the build that compiles with the library's headers (its include
    folders, definitions and language), for a case of a check that reads the code as compiled,
    with every Qt module's header folder beside them."""
    with open(compile_commands, encoding="utf-8") as f:
        entries = json.load(f)
    entry = next(e for e in entries if library in e.get("command", " ".join(e.get("arguments", []))))
    words = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    kept = []
    skip = False
    for word in words[1:]:
        if skip:
            skip = False
        elif word in ("-o", "-include", "-c"):
            skip = word != "-c"
        elif word != entry["file"]:
            kept.append(word)
    qt = next(w for w in kept if w.endswith("/QtWidgets"))
    modules = sorted(glob.glob(os.path.join(os.path.dirname(qt), "Qt*")))
    return kept + [flag for module in modules for flag in ("-isystem", module)]


def judge_named(problems, cases, failures):
    """Each case (code, the callee it must be found with, or None) is found with that callee at
    its own source, src/core/x/Case<number>.cpp, and the cases' tree holds no other problem."""
    for number, (code, expected) in enumerate(cases):
        where = f"src/core/x/Case{number}.cpp:"
        found = [p.split("\n")[0] for p in problems if p.startswith(where)]
        named = [p.split(" ")[1] for p in found]
        wanted = [expected] if expected else []
        if named != wanted:
            failures.append(f"{code!r}: found {found}, expected {wanted}")
    others = [p for p in problems if not p.startswith("src/core/x/Case")]
    if others:
        failures.append("the cases' tree: " + "\n".join(others))
