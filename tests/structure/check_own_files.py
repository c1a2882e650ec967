#!/usr/bin/env python3
"""The own-files check: every place where a file name that the user chose enters a writer (a
file dialog made for saving, a file made new under a name the user gave or confirmed, the
command line's text export) stands in a function that asks the list of the program's own
files (core/app/OwnFiles.h: MayWriteNamedFile or OwnFileRefusal), or is named in ALLOWED
with the function that asks for it instead.

The places are found by their spellings, in the code without its comments and string
literals: MakeQtDialog of the program's file dialogs with anything but a literal true (an
open dialog) as its second argument, Create on a CNewFile, and the catalogue's ExportTexts.

Usage: check_own_files.py <folder>...   (the program's src and tools folders; prints each
finding and each allow-list entry that matches nothing; exit code 1 when there is one)
"""
import pathlib
import re
import sys

from source_text import blank_comments_and_strings

SOURCE_SUFFIXES = {".cpp", ".h"}

ASKS = re.compile(r"\b(?:MayWriteNamedFile|OwnFileRefusal)\s*\(")
SAVE_DIALOG = re.compile(r"\bMakeQtDialog\s*<\s*(?:CSparkFileDialog|CDlgParProt)\s*>\s*\(\s*[^,()]+,(?!\s*true\b)")
NEW_FILE = re.compile(r"\bCNewFile\s*&?\s*(\w+)\s*[;,)]")
EXPORT_TEXTS = re.compile(r"(?:\.|->)\s*ExportTexts\s*\(")

# (file, the function's name, why its name is asked elsewhere). Each must match a finding.
ALLOWED = [
    ("src/gui/tables/recording/DlgAufzeichnen.cpp", "OnBrowse",
     "the recording's file, typed or chosen, is asked when the recording starts (CGridValues::StartRecordingTo)"),
    ("src/gui/inspection/DlgInspectionWizardFiles.cpp", "OnBrowse",
     "the inspection's report and log are asked when they are made (CreateOutput in InspectionProcedure.cpp)"),
    ("src/gui/config/templates/TemplateReports.cpp", "RunTemplateReport",
     "the template report's PDF is asked by CParProt::RunTemplate, which every template report passes"),
    ("src/core/widgets/rawsignal/RawRecording.cpp", "NextFile",
     "each raw-data file of a recording is asked before it is written (CWidgetPERawData::SaveRawDataFile)"),
]


# What stands between a function's parameter list and its body.
AFTER_PARAMETERS = r"\)\s*(?:const\s*)?(?:override\s*)?(?:noexcept\s*)?(?::[^;{}]*)?$"


def function_spans(code):
    """(start, end, name) of each function body: a brace block after a parameter list (and a
    constructor's initialisers) that no other function body holds."""
    spans = []
    depth = 0
    start = None
    for position, char in enumerate(code):
        if char == "{":
            head = code[max(0, position - 400):position]
            if start is None and re.search(AFTER_PARAMETERS, head):
                name = re.search(r"(\w+)\s*\([^;{}]*" + AFTER_PARAMETERS, head)
                start, start_depth, function = position, depth, name.group(1) if name else "?"
            depth += 1
        elif char == "}":
            depth -= 1
            if start is not None and depth == start_depth:
                spans.append((start, position, function))
                start = None
    return spans


def findings_of(relative, text):
    code = blank_comments_and_strings(text)
    places = []
    for pattern in (SAVE_DIALOG, EXPORT_TEXTS):
        places += [match.start() for match in pattern.finditer(code)]
    for variable in {match.group(1) for match in NEW_FILE.finditer(code)}:
        places += [match.start() for match in re.finditer(rf"\b{re.escape(variable)}\s*\.\s*Create\s*\(", code)]
    found = []
    spans = function_spans(code)
    for place in sorted(set(places)):
        span = next((s for s in spans if s[0] <= place <= s[1]), None)
        body = code[span[0]:span[1]] if span else code
        if not ASKS.search(body):
            line = code.count("\n", 0, place) + 1
            found.append((relative, span[2] if span else "?", line))
    return found


def main():
    findings = []
    for folder in map(pathlib.Path, sys.argv[1:]):
        for path in sorted(folder.rglob("*")):
            if path.suffix in SOURCE_SUFFIXES:
                relative = path.relative_to(folder.parent).as_posix()
                findings += findings_of(relative, path.read_text(encoding="utf-8"))
    problems = []
    used = set()
    for relative, function, line in findings:
        allowed = [entry for entry in ALLOWED if entry[0] == relative and entry[1] == function]
        if allowed:
            used.add(allowed[0])
        else:
            problems.append(f"{relative}:{line}: a file name the user chose enters a writer in {function}, "
                            "which does not ask the list of the program's own files (MayWriteNamedFile)")
    for entry in ALLOWED:
        if entry not in used:
            problems.append(f"{entry[0]}: allow-list entry for {entry[1]} matches nothing")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
