#!/usr/bin/env python3
"""The check of the passes itself: on small sources of its own, compiled with the flags of the
program's window library and the program's own pass types, each spelling of a pass kept beyond
its moment or handed on twice must be found at its own line, with the words that name the
finding; the program's own ways (a pass asked and handed to its act once, looked at before, or
asked anew for each act of a loop or inside a lambda) must pass.

Usage: check_passes_test.py <check_passes.py> <compile_commands.json>
"""
import json
import os
import sys
import tempfile

from check_cases import borrowed_flags, load, write

ASK = "MayAct<EAct::HistoryDelete>()"
WRITE = "MayWrite(EAct::WriteValue, nullptr)"
# Each case: what it shows, code in a function body (a case that starts with "}" stands at file
# scope), and the words of the check's finding at that source (None: it must pass).
CASES = [
    ("a pass kept since a window opened and moved at a later click",
     f"}} struct sWindow {{ std::optional<CActPass<EAct::HistoryDelete>> kept = {ASK};\n"
     "void Delete() { DeleteHistory(std::move(*kept)); } };\nvoid g() {", "the field kept keeps a pass"),
    ("a pass moved twice", f"auto pass = {ASK}; DeleteHistory(std::move(*pass)); DeleteHistory(std::move(*pass));",
     "handed on a second time"),
    ("a pass moved into a lambda's capture",
     f"auto pass = {ASK}; auto later = [kept = std::move(*pass)]() mutable {{ DeleteHistory(std::move(kept)); }};",
     "a lambda captures the pass kept"),
    ("a pass captured by reference", f"auto pass = {ASK}; auto later = [&pass] {{ DeleteHistory(std::move(*pass)); }};",
     "a lambda captures the pass pass"),
    ("a pass captured implicitly", f"auto pass = {ASK}; auto later = [&] {{ DeleteHistory(std::move(*pass)); }};",
     "a lambda uses the pass pass"),
    ("a pass in a std::function kept for later",
     f"}} std::function<void()> g_later;\nvoid g() {{ auto pass = std::make_shared<CWritePass>(std::move(*{WRITE}));\n"
     "g_later = [pass] { Send(std::move(*pass)); };", "std::make_shared is given a pass"),
    ("a static pass", f"static std::optional<CActPass<EAct::HistoryDelete>> kept = {ASK};",
     "the static variable kept keeps a pass"),
    ("a thread_local pass", f"thread_local std::optional<CWritePass> kept = {WRITE};",
     "the static variable kept keeps a pass"),
    ("a global pass", "} std::optional<CActPass<EAct::HistoryDelete>> g_kept;\nvoid g() {",
     "the variable g_kept keeps a pass"),
    ("a static member", "} struct sKeeper { static std::optional<CWritePass> kept; };\nvoid g() {",
     "the variable kept keeps a pass"),
    ("a pass on the heap by the global new", f"CWritePass* kept = ::new CWritePass(std::move(*{WRITE}));",
     "a pass made on the heap"),
    ("a pass made in raw storage", f"alignas(CWritePass) unsigned char room[sizeof(CWritePass)];\n"
     f"std::construct_at(reinterpret_cast<CWritePass*>(room), std::move(*{WRITE}));", "std::construct_at is given a pass"),
    ("a pass in std::make_shared", f"auto kept = std::make_shared<CWritePass>(std::move(*{WRITE}));",
     "std::make_shared is given a pass"),
    ("a container of passes", f"std::vector<CWritePass> kept; kept.push_back(std::move(*{WRITE}));",
     "the variable kept holds a pass"),
    ("a container of optional passes", f"std::vector<std::optional<CWritePass>> kept; kept.push_back({WRITE});",
     "the variable kept holds a pass"),
    ("a pass in a pair", f"std::pair<int, CWritePass> kept(1, std::move(*{WRITE}));", "the variable kept holds a pass"),
    ("a pass bound to its act for later", f"auto later = std::bind(Send, std::move(*{WRITE}));",
     "std::bind is given a pass"),
    ("a pass moved in a loop", f"auto pass = {WRITE}; for (int i = 0; i < 2; ++i) Send(std::move(*pass));",
     "handed on in a loop"),
    ("a pass handed twice by reference",
     "} void Hand(std::optional<CWritePass>& pass) { Send(std::move(*pass)); }\n"
     f"void g() {{ auto pass = {WRITE}; Hand(pass); Hand(pass);", "handed on a second time"),
    ("a pass moved by a cast, then by std::move",
     f"auto pass = {WRITE}; Send(static_cast<CWritePass&&>(*pass)); Send(std::move(*pass));", "handed on a second time"),
    ("a parameter pass moved twice", "} void g(CWritePass pass) { Send(std::move(pass)); Send(std::move(pass));",
     "handed on a second time"),
    ("a local reference to a pass", f"auto pass = {WRITE}; CWritePass& alias = *pass; Send(std::move(alias));",
     "the variable alias holds a pass"),
    ("a pointer to a pass", f"auto pass = {WRITE}; CWritePass* alias = &*pass; Send(std::move(*alias));",
     "the variable alias holds a pass"),
    ("a field of an alias's type", "} using Kept = std::optional<CWritePass>;\nstruct sKeeper { Kept later; };\nvoid g() {",
     "the field later keeps a pass"),
    ("a field made by a macro", "}\n#define KEEP(name) std::optional<CWritePass> name\nstruct sKeeper { KEEP(later); };\n"
     "void g() {", "the field later keeps a pass"),
    ("a pass in a union", "} union uKeeper { CWritePass later; ~uKeeper() {} };\nvoid g() {",
     "the field later keeps a pass"),
    ("a function that returns passes", "} std::vector<CWritePass> Passes();\nvoid g() {",
     "Passes returns a holder of a pass"),
    # The program's own ways.
    ("a pass asked and handed to its act", f"std::optional<CWritePass> pass = {WRITE};\n"
     "if (!pass || !Send(std::move(*pass))) return;", None),
    ("a pass asked in the condition", f"if (auto pass = {ASK}) DeleteHistory(std::move(*pass));", None),
    ("a pass looked at, then handed", "} void g(CWritePass pass) { if (pass.Act() == EAct::WriteValue) "
     "Send(std::move(pass));", None),
    ("an optional pass looked at, then handed", f"auto pass = {WRITE}; if (pass.has_value() && pass->Act() == "
     "EAct::WriteValue) Send(std::move(*pass));", None),
    ("a pass asked anew for each act of a loop",
     f"for (int i = 0; i < 2; ++i) {{ auto pass = {WRITE}; if (pass) Send(std::move(*pass)); }}", None),
    ("a pass asked in a for's first statement and handed after the loop",
     f"for (auto pass = {WRITE}; pass.has_value();) {{ Send(std::move(*pass)); break; }}", "handed on in a loop"),
    ("a lambda that asks its own pass",
     f"auto later = [] {{ if (auto pass = {ASK}) DeleteHistory(std::move(*pass)); }}; later();", None),
    ("a pass chosen by a condition", f"const bool asked = true; std::optional<CActPass<EAct::HistoryDelete>> pass =\n"
     f"    asked ? {ASK} : std::optional<CActPass<EAct::HistoryDelete>>(); if (pass) DeleteHistory(std::move(*pass));",
     None),
    ("a template's pass asked and handed once", "} template <EAct A> bool Ask(QString* reason) {\n"
     "if (std::optional<CActPass<A>> pass = MayAct<A>(reason, 0); !pass || !pass.has_value()) return false;\n"
     "else return Send(CWritePass(std::move(*pass)));", None),
    ("a template's pass moved twice", "} template <EAct A> void Twice() { auto pass = MayAct<A>();\n"
     "if (pass) { Send(CWritePass(std::move(*pass))); Send(CWritePass(std::move(*pass))); }",
     "handed on a second time"),
    ("a callable that takes a pass", "std::function<bool(CWritePass)> act = Send;", None),
    ("a pass named in a comment and a text", '// std::vector<CWritePass> kept;\nconst char* text = "CWritePass kept";',
     None),
]

PRELUDE = """#include "core/meter/values/WriteGate.h"
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>
void DeleteHistory(CActPass<EAct::HistoryDelete> pass);
bool Send(CWritePass pass);
"""


def cases_tree(tree, compile_commands):
    """The cases as sources of a tree, and their compile commands."""
    flags = borrowed_flags(compile_commands, "QtWidgets")
    prelude = write(tree, "src/core/x/Prelude.h", PRELUDE)
    entries = []
    for number, (_label, code, _expected) in enumerate(CASES):
        path = write(tree, f"src/core/x/Case{number}.cpp", f"void f()\n{{\n    {code}\n}}\n")
        entries.append({"directory": tree, "file": path, "arguments": ["c++"] + flags + ["-include", prelude, "-c", path]})
    return write(tree, "build/compile_commands.json", json.dumps(entries))


def main():
    check = load(sys.argv[1])
    failures = []
    with tempfile.TemporaryDirectory() as tree:
        tree = os.path.realpath(tree)
        problems = check.check(tree, cases_tree(tree, sys.argv[2]))
        for number, (label, code, expected) in enumerate(CASES):
            found = [p for p in problems if p.startswith(f"src/core/x/Case{number}.cpp:")]
            if expected is None and found:
                failures.append(f"{label}: found {found}, expected nothing\n{code}")
            elif expected is not None and not any(expected in p for p in found):
                failures.append(f"{label}: found {found}, expected {expected!r}\n{code}")
        others = [p for p in problems if not p.startswith("src/core/x/Case")]
        if others:
            failures.append("the cases' tree: " + "\n".join(others))
    for failure in failures:
        print(failure)
    if failures:
        return 1
    print(f"{len(CASES)} spellings judged right")
    return 0


if __name__ == "__main__":
    sys.exit(main())
