#!/usr/bin/env python3
"""Finds the places in the program that make register data to write to a meter.

A value goes into a meter only as its registers hold it as typed: every writer asks
core/meter/values/HeldAsTyped.h (TypedRegisters, or HeldAsTyped on registers it already has),
and the write gate (core/meter/values/WriteGate.h, SendUserWrite) asks again before the request
is queued. The paths around that rule, each found here outside the files listed with their
reasons:
- a conversion of a text into registers (Cusewert::ParseToRegisters, Cusewert::ParseHexRegisters,
  called or taken as a pointer);
- a write handed to the gate (SendUserWrite): its registers must come from the text it names;
- a command word handed to the gate (sCommandWrite, SendCommandWrite, CValueWrites::WriteCommand),
  which the gate sends without the held-as-typed check: only a number of the program's, never a
  value typed;
- the registers of a parameter list entry (CParProtCore::sParWert::regs), which the parameter
  writer hands to the gate: set only where they are made from the entry's text.
A listed file that no longer does what it is listed for is named too, so that the lists stay the
code's own. Comments and the insides of string and character literals are no code.

Usage: check_typed_registers.py <src folder>   (prints each finding; exit code 1 when there is one)
"""
import pathlib
import re
import sys

from source_text import blank_comments_and_strings

SOURCE_SUFFIXES = {".cpp", ".h"}

# Each path: what finds it, what to do instead, and the files where it is the definition
# itself, the one place, or writes nothing with their reasons.
PATHS = [
    ("a conversion of a text into registers", re.compile(r"\b(ParseToRegisters|ParseHexRegisters)\b"),
     "use TypedRegisters", {
         "core/meter/catalogue/Usewert.h": "declares the conversions",
         "core/meter/catalogue/UsewertConvert.cpp": "defines the conversions",
         "core/meter/values/HeldAsTyped.cpp": "the one place: TypedRegisters converts and asks HeldAsTyped",
         "core/config/parsets/ParFileReader.cpp":
             "a file's rows: each row's registers (from either column) pass HeldAsTyped before the row is taken",
         "core/config/parsets/ParFileWriter.cpp": "checks that the meter's own values read back; writes nothing to a meter",
         "gui/config/vectorparam/VectorParamWrite.cpp":
             "compares the catalogue's default with the meter's registers; writes nothing",
     }),
    ("a write handed to the gate", re.compile(r"\b(SendUserWrite)\b"),
     "make its registers with TypedRegisters from the text it names, and list the file", {
         "core/meter/values/WriteGate.h": "declares the gate",
         "core/meter/values/WriteGate.cpp": "defines the gate",
         "core/meter/modbus/ModbusMaster.h": "lets the gate alone queue writes",
         "core/meter/values/ValueWrites.cpp": "the grid, the workflow pages and the raw-data screen: TypedRegisters of the text",
         "gui/config/DlgParWriter.cpp":
             "a parameter list: its entries' registers are made from their texts (ParFileReader, AddParameter)",
     }),
    ("a command word written beside the held-as-typed check", re.compile(r"\b(sCommandWrite|SendCommandWrite|WriteCommand)\b"),
     "write a value typed with SendUserWrite; a command word carries a number of the program's only", {
         "core/meter/values/WriteGate.h": "declares the command write",
         "core/meter/modbus/ModbusMaster.h": "lets the gate alone queue writes",
         "core/meter/values/WriteGate.cpp": "defines the command write",
         "core/meter/values/ValueWrites.h": "hands a command word to the gate",
         "core/meter/values/ValueWrites.cpp": "hands a command word to the gate",
         "core/tables/logbook/ArchiveDelete.cpp": "the archive's delete command: a number of the program's, no value typed",
     }),
    ("registers set in a parameter list", re.compile(r"\.(regs)\b"),
     "add the entry with CParProtCore::AddParameter", {
         "core/config/parsets/ParFileReader.cpp": "a file's rows, held as typed before they are taken",
         "core/config/parsets/ParProtCore.cpp": "AddParameter: TypedRegisters of the entry's text",
         "gui/config/DlgParWriter.cpp": "hands them to the gate; sets none",
         "core/config/parsets/ParCompare.cpp": "compares two sets; sets none",
     }),
]

def main(argv):
    if len(argv) != 2:
        print(__doc__)
        return 2
    root = pathlib.Path(argv[1])
    findings = []
    found = [set() for _ in PATHS]
    for path in sorted(root.rglob("*")):
        if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
            continue
        name = path.relative_to(root).as_posix()
        text = blank_comments_and_strings(path.read_text(encoding="utf-8", errors="replace"))
        for index, (what, pattern, instead, allowed) in enumerate(PATHS):
            for match in pattern.finditer(text):
                found[index].add(name)
                if name not in allowed:
                    line = text.count("\n", 0, match.start()) + 1
                    findings.append(f"{name}:{line}: {match.group(1)}: {what}, around the held-as-typed check "
                                    f"({instead})")
    for index, (what, _, _, allowed) in enumerate(PATHS):
        for name in sorted(set(allowed) - found[index]):
            findings.append(f"{name}: listed for {what}, but it no longer has one")
    for finding in findings:
        print(finding)
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
