#!/usr/bin/env python3
"""Every language is complete: each id of the German tables has a text in every language.

German lines are "<id>\t<IDS_NAME>\t<text>" in res/strings/<table>.tsv, a language's lines
"<id>\t<text>" in lang/<language>/<table>.tsv, the same table name. Fails when an id is
missing or empty in a language, lies in another table there, is given twice, is not a German
id at all, or when a translation's printf conversions (and file-name placeholders such as
"%y") differ from the German text's in kind or order: the formatter fills them in the
German order, so a swapped or lost conversion shows a wrong value or none. A per cent sign
before a blank is plain text ("% mol"), not a conversion. A language that writes its own
abbreviation for a term uses it everywhere: the English one beside it on a page reads as
two different things. A menu command and the window it opens have one name.

Usage: check_languages.py <res/strings folder> <lang folder>
"""
import os
import re
import sys

LANGUAGES = ("en_US", "es_ES", "pl_PL", "ru_RU")
# The English abbreviations a language replaces with its own, and that own one.
OWN_ABBREVIATIONS = {
    "es_ES": {"SoS": "VdS"},
    "pl_PL": {"SoS": "PD"},
    "ru_RU": {"SoS": "СЗ"},
}
# Ids that name one thing and so read alike in every language: menu command, its window.
SAME_TEXTS = (("8013", "796"),)  # the meter settings
CONVERSION = re.compile(r"%%|%[-+#0]*\d*(?:\.\d+)?(?:hh|h|ll|l|L|I64)?[A-Za-z]")


def read_table(path, named):
    """(id, text, line) per line of one table; named: the German form with a name column."""
    for number, line in enumerate(open(path, encoding="utf-8"), 1):
        line = line.rstrip("\r\n")
        if not line or line.startswith("#"):
            continue
        fields = line.split("\t", 2 if named else 1)
        text = fields[-1] if len(fields) == (3 if named else 2) else ""
        yield fields[0], text, number


def conversions(text):
    return [c for c in CONVERSION.findall(text) if c != "%%"]


def main():
    strings, lang = sys.argv[1], sys.argv[2]
    german = {}
    for name in sorted(os.listdir(strings)):
        if name.endswith(".tsv"):
            for text_id, text, _ in read_table(os.path.join(strings, name), True):
                german[text_id] = (name, text)
    problems = []
    for language in LANGUAGES:
        folder = os.path.join(lang, language)
        seen, texts = {}, {}
        for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
            if not name.endswith(".tsv"):
                continue
            for text_id, text, number in read_table(os.path.join(folder, name), False):
                where = f"{language}/{name}:{number}"
                if text_id in seen:
                    problems.append(f"{where}: id {text_id} already in {seen[text_id]}")
                    continue
                seen[text_id] = where
                texts[text_id] = text
                if text_id not in german:
                    problems.append(f"{where}: id {text_id} is not in the German tables")
                    continue
                table, original = german[text_id]
                if table != name:
                    problems.append(f"{where}: id {text_id} belongs in {table}")
                if not text.strip() and original.strip():
                    problems.append(f"{where}: id {text_id} has no text")
                for english, own in OWN_ABBREVIATIONS.get(language, {}).items():
                    if re.search(rf"\b{english}\b", text):
                        problems.append(f"{where}: id {text_id} writes {english}, the language's own is {own}")
                if conversions(text) != conversions(original):
                    problems.append(f"{where}: id {text_id} converts {conversions(text)}, "
                                    f"German {conversions(original)}")
        for first, second in SAME_TEXTS:
            if first in texts and second in texts and texts[first] != texts[second]:
                problems.append(f"{language}: id {first} \"{texts[first]}\" and id {second} "
                                f"\"{texts[second]}\" name one thing differently")
        missing = [(table, text_id) for text_id, (table, _) in german.items() if text_id not in seen]
        for table, text_id in sorted(missing):
            problems.append(f"{language}/{table}: id {text_id} missing")
    if problems:
        print("\n".join(problems), file=sys.stderr)
        print(f"{len(problems)} problems", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
