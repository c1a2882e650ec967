"""What the self-tests of the checks over the code share: a check run over a copy of the
program's sources, and a case written into that copy and judged."""
import os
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
