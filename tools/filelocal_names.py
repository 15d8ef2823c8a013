#!/usr/bin/env python3
"""Lists the file-local helpers of the C++ sources whose names do not carry their file's concern.

Unity builds join a target's sources into one translation unit per batch, so two files' file-local helpers with one
bare name (functions, types, aliases and constants in an unnamed namespace, `static` functions and variables at
namespace scope, namespace-scope `const`/`constexpr` variables) collide, or worse, one file quietly calls the other's.
A helper is named when it starts with a concern and an underscore (`Input_UpdateScope`, `Meter_Nearest`,
`BenchMain_ReportUncaught`, a constant's `kMaskEdit_Groups`): a capitalised word of letters and digits, the name
with at least one lower-case letter. Google Benchmark's `BM_` functions keep their names (the benchmark reports know
them by it). The enumerators of an unnamed enum count as helpers of their own.

Besides the bare names, it lists every file-local name that two sources of one folder both define (the collision a
unity batch of that folder would meet, whatever the names look like).

    tools/filelocal_names.py [--root DIR] [--list] [--fail-in FOLDER ...] [--spare PATH ...] [FOLDER ...]
    tools/filelocal_names.py --self-test

Without --list it prints a count per folder; with it, each bare helper as `file:line: name`, then the shared names.
Every --fail-in folder (and its subfolders) must have no bare helper and no shared name, or the script exits with 1; the
other folders, and the --spare files of those, are only reported. The scan reads the source text itself (no compiler):
comments, literals and preprocessor lines are dropped, and the declarations at namespace scope are read one statement at
a time.
"""

import argparse
import collections
import os
import re
import sys

SOURCE_SUFFIXES = (".cpp", ".cc", ".cxx")
SKIPPED_FOLDERS = {"build", ".git", "third_party"}
NAMED = re.compile(r"^k?[A-Z][A-Za-z0-9]*_[A-Za-z0-9]")
KEYWORDS = {
    "alignas", "alignof", "auto", "bool", "char", "class", "const", "consteval", "constexpr", "constinit", "decltype",
    "double", "enum", "explicit", "extern", "float", "friend", "inline", "int", "long", "mutable", "namespace",
    "noexcept", "operator", "return", "short", "signed", "static", "static_assert", "struct", "template", "thread_local",
    "typedef", "typename", "union", "unsigned", "using", "virtual", "void", "volatile", "wchar_t", "char8_t",
    "char16_t", "char32_t", "requires", "concept", "nullptr", "true", "false", "sizeof", "this", "new", "delete",
}

TOKEN = re.compile(r"""
    (?P<ident>[A-Za-z_][A-Za-z0-9_]*)
  | (?P<number>\.?[0-9](?:[0-9A-Za-z_.']|[eEpP][+-])*)
  | (?P<punct>::|->|\[\[|\]\]|[{}()\[\];,<>=*&.~:?!+\-/%^|#@\\])
  | (?P<space>\s+)
  | (?P<other>.)
""", re.VERBOSE | re.DOTALL)


def digit_separator(text, i):
    """Whether the quote at i separates digits (1'000) rather than opening a character literal (U'x')."""
    start = i
    while start > 0 and (text[start - 1].isalnum() or text[start - 1] == "_"):
        start -= 1
    return start < i and text[start].isdigit()


def strip_text(text):
    """The source with comments, string and character literals and preprocessor lines blanked (lines kept)."""
    out = []
    i, n = 0, len(text)
    line_start = True
    while i < n:
        c = text[i]
        if line_start and c == "#":
            # A preprocessor line, with its continuations.
            while i < n and text[i] != "\n":
                if text[i] == "\\" and i + 1 < n and text[i + 1] == "\n":
                    out.append("\n")
                    i += 2
                    continue
                i += 1
            continue
        if c == "/" and text.startswith("//", i):
            while i < n and text[i] != "\n":
                i += 1
            continue
        if c == "/" and text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append("\n" * text.count("\n", i, end))
            i = end
            continue
        raw = re.match(r'(?:u8|u|U|L)?R"([^(\s]*)\(', text[i:i + 24]) if c in 'uULR' else None
        if raw and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            close = ")" + raw.group(1) + '"'
            end = text.find(close, i + raw.end())
            end = n if end < 0 else end + len(close)
            out.append('""' + "\n" * text.count("\n", i, end))
            i = end
            continue
        if c in "\"'" and not (c == "'" and digit_separator(text, i)):
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
            line_start = False
            continue
        out.append(c)
        if c == "\n":
            line_start = True
        elif not c.isspace():
            line_start = False
        i += 1
    return "".join(out)


def tokens_of(text):
    line = 1
    for m in TOKEN.finditer(strip_text(text)):
        kind = m.lastgroup
        value = m.group()
        if kind != "space":
            yield value, line
        line += value.count("\n")


def first_name_before(statement, stops):
    """The identifier just before the first of `stops` at the statement's top level, or None when it is qualified."""
    depth = 0
    angle = 0
    for index, (value, _) in enumerate(statement):
        if value in ("(", "["):
            if depth == 0 and angle == 0 and value in stops:
                return name_at(statement, index - 1)
            depth += 1
        elif value in (")", "]"):
            depth -= 1
        elif value == "<" and depth == 0:
            angle += 1
        elif value == ">" and depth == 0 and angle > 0:
            angle -= 1
        elif depth == 0 and angle == 0 and value in stops:
            return name_at(statement, index - 1)
    return name_at(statement, len(statement) - 1)


def name_at(statement, index):
    if index < 1:
        return None  # a macro's use or a lone word, no declaration
    value, line = statement[index]
    if not re.match(r"[A-Za-z_]", value) or value in KEYWORDS:
        return None
    if statement[index - 1][0] in ("::", "~", ".", "->"):
        return None  # a member defined outside its class, or a specialisation of another namespace's template
    return value, line


def drop_noise(statement):
    """The statement without attributes, `template <...>` heads and `__attribute__((...))`."""
    result = []
    i = 0
    while i < len(statement):
        value = statement[i][0]
        if value == "[[":
            while i < len(statement) and statement[i][0] != "]]":
                i += 1
            i += 1
            continue
        if value in ("__attribute__", "alignas", "__declspec"):
            i += 1
            depth = 0
            while i < len(statement):
                if statement[i][0] == "(":
                    depth += 1
                elif statement[i][0] == ")":
                    depth -= 1
                    if depth == 0:
                        i += 1
                        break
                i += 1
            continue
        if value == "template" and i + 1 < len(statement) and statement[i + 1][0] == "<":
            i += 2
            depth = 1
            while i < len(statement) and depth:
                if statement[i][0] == "<":
                    depth += 1
                elif statement[i][0] == ">":
                    depth -= 1
                i += 1
            continue
        result.append(statement[i])
        i += 1
    return result


def declarators(statement):
    """The statement split at the commas between its declarators (not those of template arguments or initialisers)."""
    chunks = [[]]
    depth = angle = 0
    initialiser = False
    for token in statement:
        value = token[0]
        if value in ("(", "["):
            depth += 1
        elif value in (")", "]"):
            depth -= 1
        elif value == "=" and depth == 0 and angle == 0:
            initialiser = True
        elif value == "<" and depth == 0 and not initialiser:
            angle += 1
        elif value == ">" and depth == 0 and angle > 0 and not initialiser:
            angle -= 1
        elif value == "," and depth == 0 and angle == 0:
            chunks.append([])
            initialiser = False
            continue
        chunks[-1].append(token)
    return chunks


def outside_brackets(words):
    """The words not inside parentheses or square brackets (a default argument's `=` is no initialiser), the signs of
    an `operator=` or `operator()` left out."""
    result = []
    depth = 0
    i = 0
    while i < len(words):
        word = words[i]
        if word == "operator" and depth == 0:
            result.append(word)
            i += 1
            if words[i:i + 2] == ["(", ")"]:
                i += 2
            while i < len(words) and words[i] != "(":
                i += 1
            continue
        if word in ("(", "["):
            depth += 1
        elif word in (")", "]"):
            depth -= 1
        elif depth == 0:
            result.append(word)
        i += 1
    return result


def top_level_const(words):
    """Whether the declared variable itself is constant (`const char*` points to constants; `char* const` is one)."""
    head = []
    for word in words:
        if word in ("=", "[", "(", "{...}"):
            break
        head.append(word)
    if "constexpr" in head:
        return True
    stars = [i for i, w in enumerate(head) if w in ("*", "&")]
    return "const" in head[stars[-1] + 1:] if stars else "const" in head


class Scanner:
    """Reads one source's namespace-scope declarations and keeps the file-local ones."""

    def __init__(self, text):
        self.tokens = list(tokens_of(text))
        self.pos = 0
        self.helpers = []  # (name, line, kind)

    def run(self):
        self.scope([])
        return self.helpers

    def skip_block(self):
        """From just after a `{` to just after its `}`."""
        depth = 1
        while self.pos < len(self.tokens) and depth:
            value = self.tokens[self.pos][0]
            if value == "{":
                depth += 1
            elif value == "}":
                depth -= 1
            self.pos += 1

    def block_tokens(self):
        start = self.pos
        self.skip_block()
        return self.tokens[start:self.pos - 1]

    def scope(self, namespaces):
        """The declarations of one namespace's body (or the file's), up to its closing brace."""
        anonymous = any(name is None for name in namespaces)
        statement = []
        while self.pos < len(self.tokens):
            value, line = self.tokens[self.pos]
            self.pos += 1
            if value == "}":
                return
            if value == ";":
                self.declaration(statement, None, anonymous)
                statement = []
                continue
            if value != "{":
                statement.append((value, line))
                continue
            if sum(v == "(" for v, _ in statement) > sum(v == ")" for v, _ in statement):
                self.skip_block()  # a braced default argument: `const Options& o = {}`
                statement.append(("{...}", line))
                continue
            words = [v for v, _ in drop_noise(statement)]
            if words[:1] == ["namespace"] or words[:2] == ["inline", "namespace"]:
                rest = words[words.index("namespace") + 1:]
                self.scope(namespaces + ([rest[0]] if rest else [None]))
                statement = []
            elif words[:1] == ["extern"] and len(words) == 2 and words[1] == '""':
                self.scope(namespaces)
                statement = []
            else:
                body = self.block_tokens()
                finished = self.declaration(statement, body, anonymous)
                if finished:
                    statement = []
                else:
                    statement.append(("{...}", line))

    def declaration(self, statement, body, anonymous):
        """Notes the helper `statement` declares; True when a `{...}` body ends the statement."""
        statement = drop_noise(statement)
        words = [v for v, _ in statement]
        if not words:
            return True
        static = "static" in words
        constant = "extern" not in words and "inline" not in words and top_level_const(words)
        outside = outside_brackets(words)
        if "{...}" in outside and body is not None:
            return False  # a brace of an initialiser inside a statement that goes on
        if words[0] in ("using", "typedef", "friend", "static_assert", "extern") and words[:2] != ["using", "namespace"]:
            if words[0] == "using" and len(words) > 2 and words[2] == "=" and anonymous:
                self.note(statement[1], "alias")
            elif words[0] == "typedef" and anonymous:
                found = first_name_before(statement, ("(", "[", ";"))
                if found:
                    self.note(found, "alias")
            return True
        if words[0] in ("using",):
            return True
        if body is not None and ("=" in outside or (words[-1] not in (")", "const", "override", "noexcept", "final")
                                                  and "(" not in words and words[0] not in ("struct", "class", "union",
                                                                                              "enum"))):
            # `T name = {...}` or `T name{...}`: a variable with a braced initialiser; the statement goes on to its `;`.
            if "=" not in outside and not any(w in ("struct", "class", "union", "enum") for w in words):
                if anonymous or static or constant:
                    found = name_at(statement, len(statement) - 1)
                    if found:
                        self.note(found, "variable")
                statement.append(("=", statement[-1][1]))
                return False
            return False
        kinds = [w for w in words[:3] if w in ("struct", "class", "union", "enum")]
        if kinds and "(" not in words[:words.index(kinds[0]) + 3]:
            index = words.index(kinds[0]) + 1
            if index < len(words) and words[index] in ("class", "struct"):
                index += 1  # enum class
            named = index < len(words) and re.match(r"[A-Za-z_]", words[index]) and words[index] not in KEYWORDS
            if named and (index + 1 >= len(words) or words[index + 1] != "::") and anonymous:
                self.note(statement[index], kinds[0])
            if kinds[0] == "enum" and body is not None and anonymous and not (index < len(words)
                                                                               and words[index - 1] in ("class",
                                                                                                        "struct")):
                self.enumerators(body)
            if body is not None:
                return False  # `struct X {...} x;`: the statement ends at its `;`
            return True
        if body is not None:
            # A function's definition.
            if anonymous or static:
                found = first_name_before(statement, ("(",))
                if found:
                    self.note(found, "function")
            return True
        if "(" in words and "=" not in words[:words.index("(")]:
            paren = words.index("(")
            if words[paren + 1:paren + 2] == ["*"]:  # `int (*hook)(int)`: a pointer to functions
                names = [token for token in statement[paren + 2:] if token[0] not in ("const", "*")]
                if names and re.match(r"[A-Za-z_]", names[0][0]) and (anonymous or static or "const" in words):
                    self.note(names[0], "variable")
            elif anonymous or static:
                found = first_name_before(statement, ("(",))
                if found:
                    self.note(found, "function")
            return True
        if anonymous or static or constant:
            chunks = declarators(statement)
            found = first_name_before(chunks[0], ("=", "[", ";"))
            if found:
                self.note(found, "variable")
            for chunk in chunks[1:]:  # `int a = 1, b = 2;`
                names = [token for token in chunk if re.match(r"[A-Za-z_]", token[0]) and token[0] not in KEYWORDS]
                if names:
                    self.note(names[0], "variable")
        return True

    def enumerators(self, body):
        depth = 0
        expect = True
        for value, line in body:
            if value in ("(", "{", "["):
                depth += 1
            elif value in (")", "}", "]"):
                depth -= 1
            elif depth == 0 and value == ",":
                expect = True
            elif depth == 0 and expect and re.match(r"[A-Za-z_]", value):
                self.note((value, line), "enumerator")
                expect = False

    def note(self, found, kind):
        name, line = found
        if name.startswith("operator") or name.startswith("__anon"):
            return
        self.helpers.append((name, line, kind))


def is_named(name):
    return name.startswith("BM_") or (NAMED.match(name) is not None and not re.fullmatch(r"[A-Z0-9_]+", name))


def sources(root, folders):
    for folder in folders or ["."]:
        base = os.path.join(root, folder)
        if os.path.isfile(base):
            yield os.path.relpath(base, root)
            continue
        for directory, subfolders, files in os.walk(base):
            subfolders[:] = sorted(f for f in subfolders if f not in SKIPPED_FOLDERS and not f.startswith("build"))
            for file in sorted(files):
                if file.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(directory, file), root)


def folder_of(path):
    parts = path.split(os.sep)
    if parts[0] == "platform" and len(parts) > 2:
        return "/".join(parts[:2])
    return parts[0] if len(parts) > 1 else "."


# Sources and the helpers the scan must find in them, bare or named (the checks of --self-test).
SELF_TEST_CASES = [
    ("namespace { int Twice(int x) { return 2 * x; } }", ["Twice"]),
    ("namespace { struct Row; struct Row { int a; }; class Cell {}; union Bits {}; }", ["Row", "Cell", "Bits"]),
    ("namespace { using Mask = unsigned; typedef int Count; }", ["Mask", "Count"]),
    ("namespace { enum Side { Left, Right = 2 }; enum class Way { Up, Down }; }", ["Side", "Left", "Right", "Way"]),
    ("static int counter = 0; static void Bump() { ++counter; }", ["counter", "Bump"]),
    ("namespace app { constexpr int kRows = 3; const char* const Name = \"x\"; }", ["kRows", "Name"]),
    # Neither a pointer to constants, nor an extern or inline variable, nor a member defined outside its class.
    ("const char* Labels[4] = {}; extern const int Shared; inline const int Once = 1;", []),
    ("int TGrid::Paint(int x) { static int calls = 0; return calls += x; }", []),
    ("void TGrid::Draw() {}\nstatic void TGrid_Helper() {}", ["TGrid_Helper"]),
    # Attributes, templates, braced and lambda initialisers, an initialiser list in a function's body.
    ("namespace { [[nodiscard]] int Read(); template <class T, int N> T First(const T (&a)[N]) { return a[0]; } }",
     ["Read", "First"]),
    ("namespace { const std::vector<int> kOrder{3, 1, 2}; const auto Less = [](int a, int b) { return a < b; }; }",
     ["kOrder", "Less"]),
    ("namespace { std::map<int, std::function<void(int)>> Handlers; }", ["Handlers"]),
    ("constexpr unsigned Grey = 1, Popup = Grey << 4, *Last = nullptr; static int Low = f(1, 2), High;",
     ["Grey", "Popup", "Last", "Low", "High"]),
    ("namespace { void Fill(std::vector<int>& v) { v = {1, 2}; } int Last() { return 0; } }", ["Fill", "Last"]),
    ("namespace { int (*hook)(int) = nullptr; void (*const kSteps[])(int&) = {First, Second}; }", ["hook", "kSteps"]),
    ("int (*PublicHook)(int) = nullptr;", []),
    ("namespace { int At(int x, bool end = false) { return x; } int Next() { return 1; } }", ["At", "Next"]),
    ("namespace { void Run(int x, const Options& o = {}) { go(); } int After() { return 1; } }", ["Run", "After"]),
    ("bool operator==(const R& a, const R& b) { return a.x == b.x; }\nR& R::operator=(const R& o) { return *this; }\n"
     "bool R::operator()(int x) const { return x; }\nnamespace { int Behind() { return 0; } }", ["Behind"]),
    # Comments, literals and macros hide nothing and add nothing.
    ("// namespace { int Fake(); }\n#define X { \\\n }\nnamespace { const char* kText = \"} {\"; int Real(); }",
     ["kText", "Real"]),
    ("namespace { bool Blank(char32_t c) { return c == U' ' || c == U'}'; } }\nint Public() { return 1'000; }",
     ["Blank"]),
    ("TEST(Grid, Paints) { int x = 0; }\nBENCHMARK(BM_Paint);\nstatic void BM_Paint(int) {}", ["BM_Paint"]),
    ("namespace outer { namespace { int Inner(); } int Public(); }", ["Inner"]),
]
SELF_TEST_NAMED = [("Input_UpdateScope", True), ("kMaskEdit_Groups", True), ("BM_GridPaint", True),
                   ("UpdateScope", False), ("kRows", False), ("MAX_ROWS", False), ("input_scope", False),
                   ("Input_", False)]


def self_test():
    failures = []
    for source, expected in SELF_TEST_CASES:
        found = [name for name, _, _ in Scanner(source).run()]
        if sorted(set(found)) != sorted(expected):
            failures.append(f"{source!r}: found {found}, expected {expected}")
    for name, named in SELF_TEST_NAMED:
        if is_named(name) != named:
            failures.append(f"{name} is {'bare' if named else 'named'}, expected {'named' if named else 'bare'}")
    for failure in failures:
        print(failure, file=sys.stderr)
    print(f"self-test: {len(SELF_TEST_CASES) + len(SELF_TEST_NAMED) - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser.add_argument("--list", action="store_true", help="list every bare helper and shared name")
    parser.add_argument("--fail-in", action="append", default=[], metavar="FOLDER",
                        help="a folder that must have no bare helper (may be given more than once)")
    parser.add_argument("--spare", action="append", default=[], metavar="PATH",
                        help="a file, or the start of files' paths, that a --fail-in folder leaves out for now")
    parser.add_argument("--self-test", action="store_true", help="try the scan on sources of known helpers")
    parser.add_argument("folders", nargs="*", help="folders or files to scan (default: the whole tree)")
    args = parser.parse_args()
    if args.self_test:
        return self_test()

    counts = collections.OrderedDict()  # folder -> [helpers, bare]
    bare = []
    defined_in = collections.defaultdict(set)  # (directory, name) -> files
    for path in sources(args.root, args.folders):
        with open(os.path.join(args.root, path), encoding="utf-8", errors="replace") as stream:
            helpers = Scanner(stream.read()).run()
        count = counts.setdefault(folder_of(path), [0, 0])
        seen = set()
        for name, line, kind in helpers:
            if name in seen:
                continue  # an overload or a declaration before the definition
            seen.add(name)
            count[0] += 1
            defined_in[(os.path.dirname(path), name)].add(path)
            if not is_named(name):
                count[1] += 1
                bare.append((path, line, name, kind))
    shared = sorted((directory, name, sorted(files)) for (directory, name), files in defined_in.items()
                    if len(files) > 1)

    if args.list:
        for path, line, name, kind in bare:
            print(f"{path}:{line}: {name} ({kind})")
        for directory, name, files in shared:
            print(f"{directory or '.'}: {name} is file-local in {', '.join(files)}")
    total = [sum(c[0] for c in counts.values()), sum(c[1] for c in counts.values())]
    print(f"{'folder':<24}{'helpers':>8}{'bare':>8}")
    for folder, (helpers, bare_count) in counts.items():
        print(f"{folder:<24}{helpers:>8}{bare_count:>8}")
    print(f"{'all':<24}{total[0]:>8}{total[1]:>8}   shared names: {len(shared)}")

    def checked(path):
        return (any(path == f or path.startswith(f.rstrip("/") + "/") for f in args.fail_in)
                and not any(path.startswith(spared) for spared in args.spare))

    failures = [f"{path}:{line}: {name} does not start with its file's concern" for path, line, name, _ in bare
                if checked(path)]
    failures += [f"{name} is file-local in {', '.join(files)}" for _, name, files in shared
                 if any(checked(f) for f in files)]
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
