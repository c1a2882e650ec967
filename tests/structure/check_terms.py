#!/usr/bin/env python3
"""One word per thing: what the screens of one language show names a thing with one word.

A language's texts come from its string tables (lang/<language>/*.tsv; German's are
res/strings/*.tsv), its workflow pages (data/Workflows_<xx>/, where the language has its own), its error texts
(data/errors/fehtab_<xx>.csv, the errors screen and the meter's event log), its status-bit
names (data/bitnames/bitnames_<xx>.xml), its catalogue texts (data/catalogue/*_<xx>.txt, the
values grid, lists and reports) and its names of the default lists and plots
(data/deflist.xml, data/defplot.xml). Fails when one of them names a thing with another word
than the one the language uses for it elsewhere: a path the dashboard calls "Луч" is no
"Путь" in the errors list.

Usage: check_terms.py <lang folder> <data folder>
"""
import glob
import os
import re
import sys

# Per language: the word it uses, the other words that must not name the same thing, and the
# string ids where such a word names something else.
TERMS = {
    "ru_RU": (
        ("Луч", r"\b[Пп]ут(ь|и|ей|ям|ями|ях)\b", {"753"}),  # 753: a gateway's route
        ("AGC", r"\bАРУ\b", set()),
        ("SNR", r"сигнал/шум|\bС/Ш\b", set()),
    ),
    "es_ES": (
        ("Trayectoria", r"\b[Tt]rayectos?\b", set()),
    ),
    "de_DE": (
        ("Konfigurator", r"\bConfigurator\b", set()),
    ),
}


def string_tables(lang, language):
    # The German tables are compiled in: id, name, text.
    german = language == "de_DE"
    folder = os.path.join(lang, os.pardir, "res", "strings") if german else os.path.join(lang, language)
    for path in sorted(glob.glob(os.path.join(folder, "*.tsv"))):
        for number, line in enumerate(open(path, encoding="utf-8"), 1):
            fields = line.rstrip("\r\n").split("\t", 2 if german else 1)
            if len(fields) >= 2 and not line.startswith("#"):
                yield f"{path}:{number}", fields[0], fields[-1]


def data_files(data, suffix):
    """(where, text) of every data file text of the language with that file suffix."""
    # German is the tables' own language: its error texts and catalogue carry no suffix.
    german = suffix == "de"
    paths = [os.path.join(data, "errors", "fehtab.csv" if german else f"fehtab_{suffix}.csv"),
             os.path.join(data, "bitnames", f"bitnames_{suffix}.xml")]
    catalogue = r"USM_\d+\.txt" if german else rf".*_{suffix}\.txt"
    paths += sorted(p for p in glob.glob(os.path.join(data, "catalogue", "*.txt"))
                    if re.fullmatch(catalogue, os.path.basename(p)))
    paths += sorted(glob.glob(os.path.join(data, f"Workflows_{suffix}", "*.html")))
    for path in paths:
        for number, line in enumerate(open(path, encoding="utf-8"), 1):
            if not line.startswith("#"):
                yield f"{path}:{number}", line
    attribute = re.compile(rf'\b\w+_{suffix}="([^"]*)"')
    for name in ("deflist.xml", "defplot.xml"):
        path = os.path.join(data, name)
        for number, line in enumerate(open(path, encoding="utf-8"), 1):
            for text in attribute.findall(line):
                yield f"{path}:{number}", text


def main():
    lang, data = sys.argv[1], sys.argv[2]
    problems = []
    for language, terms in TERMS.items():
        suffix = language.split("_")[0]
        for word, others, exceptions in terms:
            pattern = re.compile(others)
            for where, text_id, text in string_tables(lang, language):
                if text_id not in exceptions and pattern.search(text):
                    problems.append(f"{where}: id {text_id} \"{text}\": the language's word is {word}")
            for where, text in data_files(data, suffix):
                if pattern.search(text):
                    problems.append(f"{where}: \"{text.strip()}\": the language's word is {word}")
    if problems:
        print("\n".join(problems), file=sys.stderr)
        print(f"{len(problems)} problems", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
