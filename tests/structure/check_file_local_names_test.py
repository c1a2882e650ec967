#!/usr/bin/env python3
"""The file-local name check itself: two sources of one target that define the same
file-local name, in each of the ways C++ makes a name local to a file, must be found, and
names that only look alike (members, locals, comments, macros undefined again, test macros)
must pass.

Usage: check_file_local_names_test.py <check_file_local_names.py>
"""
import os, subprocess, sys, tempfile

# Each case: the two sources, the name the check must report (None: it must pass).
CASES = [
    ("namespace {\nconstexpr QSize DIALOG_SIZE_DLU(264, 329);\n}\n",
     "namespace {\n\nconstexpr QSize DIALOG_SIZE_DLU(620, 300);\n\n} // namespace\n", "DIALOG_SIZE_DLU"),
    ("namespace {\nbool IsBlank(char c) { return c == ' '; }\n}\n",
     "namespace {\nbool IsBlank(QChar c)\n{\n    return c.isSpace();\n}\n}\n", "IsBlank"),
    ("static int Helper() { return 1; }\n", "static void Helper(int) {}\n", "Helper"),
    ("namespace qv {\nconst QString CRLF = QStringLiteral(\"\\r\\n\");\n}\n",
     "const QString CRLF = \"\\r\\n\";\n", "CRLF"),
    ("namespace {\nstruct Fixture : ::testing::Test {\n    int n = 0;\n};\n}\n",
     "namespace {\nclass Fixture final {};\n}\n", "Fixture"),
    ("namespace {\nusing Store = TDefinitionStore<A>;\n}\n",
     "namespace {\nusing Store = TDefinitionStore<B>;\n}\n", "Store"),
    ("namespace {\nenum { COLUMN_NAME, COLUMN_VALUE = 3 };\n}\n",
     "namespace {\nconstexpr int COLUMN_VALUE = 2;\n}\n", "COLUMN_VALUE"),
    ("namespace {\nconstexpr int HEADER_HEIGHT = 30, BODY_HEIGHT = 28;\n}\n",
     "namespace {\nconstexpr int BODY_HEIGHT = 20;\n}\n", "BODY_HEIGHT"),
    ("namespace {\ntemplate <typename T>\nT Twice(T v) { return v + v; }\n}\n",
     "namespace {\nint Twice(int v) { return 2 * v; }\n}\n", "Twice"),
    ("#define PCRE2_CODE_UNIT_WIDTH 16\n#include <pcre2.h>\n",
     "#define PCRE2_CODE_UNIT_WIDTH 16\n", "PCRE2_CODE_UNIT_WIDTH"),
    ("namespace {\nstd::map<QString, int> g_counts;\nCHost* g_host = nullptr;\n}\n",
     "namespace {\nCOther* g_host = nullptr;\n}\n", "g_host"),
    # Members, locals and parameters are no names of the file.
    ("class A {\n    static constexpr int SIZE = 1;\n    void Close();\n};\nvoid A::Close() { const int n = 1; }\n",
     "struct B {\n    static constexpr int SIZE = 2;\n};\nvoid Close(int n)\n{\n    const int m = n;\n}\n", None),
    # Names with external linkage, in a comment or in a literal.
    ("extern const int LIMIT = 1;\ninline constexpr int WIDTH = 2;\n// namespace { constexpr int X = 1; }\n",
     "const char* Text() { return \"namespace { constexpr int X = 1; } static int LIMIT;\"; }\n", None),
    # A macro undefined again at the end of its file, and the test macros.
    ("#define CASE(x) x\n#undef CASE\nnamespace {\nTEST(Suite, One) { EXPECT_TRUE(true); }\n}\n",
     "#define CASE(x) (x)\nnamespace {\nTEST(Suite, Two) {}\nQ_DECLARE_METATYPE(Foo)\n}\n", None),
    # GoogleTest's printer, one overload per parameter type.
    ("namespace {\nvoid PrintTo(const sA& a, std::ostream* out) { *out << a.name; }\n}\n",
     "namespace {\nvoid PrintTo(const sB& b, std::ostream* out) { *out << b.name; }\n}\n", None),
]


def main():
    check = sys.argv[1]
    failures = []
    for first, second, name in CASES:
        with tempfile.TemporaryDirectory() as tree:
            sources = []
            for index, text in enumerate((first, second)):
                sources.append(os.path.join(tree, f"Source{index}.cpp"))
                with open(sources[-1], "w", encoding="utf-8") as f:
                    f.write(text)
            listing = os.path.join(tree, "batched-sources.txt")
            with open(listing, "w", encoding="utf-8") as f:
                f.write("".join(f"target\t{source}\n" for source in sources))
            result = subprocess.run([sys.executable, check, listing], capture_output=True, text=True)
            output = result.stdout + result.stderr
            if name is None and result.returncode != 0:
                failures.append(f"a false clash:\n{first}---\n{second}---\n{output}")
            elif name is not None and (result.returncode != 1 or f"target: {name} " not in output):
                failures.append(f"{name} not found (exit {result.returncode}):\n{first}---\n{second}---\n{output}")
    for failure in failures:
        print(failure)
    if failures:
        return 1
    print(f"{len(CASES)} pairs of sources judged right")
    return 0


if __name__ == "__main__":
    sys.exit(main())
