#!/usr/bin/env python3
"""The held-as-typed check itself: in a copy of the program's sources, each way of making
registers to write outside the one place must be found and named with its line, and the one
place's own call, or a name that is only in a comment or a literal, must pass.

Usage: check_typed_registers_test.py <check_typed_registers.py> <src folder>
"""
import os
import sys
import tempfile

from check_cases import copy_of_sources, judge_case, run

# Each case: the body of a function in a new file core/config/TypedCase.cpp, and whether the
# check must fail on it.
CASES = [
    ('def->ParseToRegisters(meter, text, r, false);', True),
    ('def->ParseToRegisters\n        (meter, text, r, true);', True),
    ('const auto convert = &Cusewert::ParseHexRegisters;\n    (def->*convert)(meter, text, r);', True),
    ('const QString url = u"http://example.org"; def->ParseToRegisters(meter, text, r, true);', True),
    ('const int n = 1\'000; def->ParseToRegisters(meter, QString(QChar(\'x\')), r, n > 0);', True),
    ('const auto f = static_cast<float>(value);\n    std::memcpy(r, &f, sizeof f);\n    sUserWrite write;\n'
     '    write.def = def;\n    write.registers = r;\n    write.text = text;\n    SendUserWrite(write, sent, &why);', True),
    ('CParProtCore::sParWert entry;\n    entry.def = def;\n    entry.value = text;\n    entry.regs[0] = 5;\n'
     '    list.push_back(entry);', True),
    ('sCommandWrite command;\n    command.meter = meter;\n    command.address = 252;\n'
     '    command.value = static_cast<std::uint16_t>(text.toInt());\n    SendCommandWrite(command, sent, &why);', True),
    ('CValueWrites::Begin(owner)->WriteCommand({meter, 252, static_cast<std::uint16_t>(value)});', True),
    ('TypedRegisters(def, meter, text, false, r, &why);', False),
    ('// def->ParseToRegisters(meter, text, r, true) in a comment writes nothing.\n'
     '    ShowMessageBox(MB_OK, u"QueueWriteRegisters(%d) .regs", 1);', False),
    ('const char* text = R"(def->ParseToRegisters(meter, text, r, true))";\n    return text != nullptr;', False),
]


def main():
    check, src = sys.argv[1], sys.argv[2]
    failures = []
    with tempfile.TemporaryDirectory() as temp:
        tree = copy_of_sources(check, src, temp, failures)
        case_file = os.path.join(tree, "core", "config", "TypedCase.cpp")
        for body, must_fail in CASES:
            text = (f"bool TypedCase(const Cusewert* def, CUSM* meter, const QString& text, double value)\n"
                    f"{{\n    {body}\n}}\n")
            judge_case(check, tree, case_file, text, must_fail, body, failures)
        os.remove(case_file)
        # A listed file that no longer does what it is listed for is named, so the lists stay true.
        listed = os.path.join(tree, "gui", "config", "vectorparam", "VectorParamWrite.cpp")
        with open(listed, encoding="utf-8") as f:
            text = f.read()
        with open(listed, "w", encoding="utf-8") as f:
            f.write(text.replace("ParseToRegisters", "ParseSomething"))
        code, output = run(check, tree)
        if code == 0 or "VectorParamWrite.cpp: listed" not in output:
            failures.append(f"a listed file that converts no more: exit {code}, expected it named\n{output}")
    for failure in failures:
        print(failure)
    if failures:
        return 1
    print(f"{len(CASES)} ways of making registers to write and a stale listing judged right")
    return 0


if __name__ == "__main__":
    sys.exit(main())
