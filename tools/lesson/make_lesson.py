#!/usr/bin/env python3
"""Writes the program's lessons as C++: the code behind each button of a form, for the program
to show beside its boxes.

    make_lesson.py --form FORM.json --source-dir SRC --output Lessons.cpp [-I DIR]...
                   [--analysis ANALYSIS.json] [--tries TRIES.json] FILE...

FILE... are the sources to look in (the form's unit, the demonstrations, the template headers),
relative to SRC; FORM.json is the form as FormToJson wrote it; DIR... are the folders clang,
which finds where each function's definition begins and ends, looks in for their includes.
ANALYSIS.json is what compiler_made.py read from the compiler's syntax tree (each box's calls,
each demonstration's instances), TRIES.json what try_this.py learnt from compiling the wrong
uses; each handler's part of them goes into its button's lesson. For each button of the form
with an OnClick handler, the lesson is: the
handler's definition, the demonstration functions it calls and the ones they call in turn, then
every template header whose template those functions name, followed by the headers those
include. Each file is marked up into tokens by Pygments' C++ lexer and written whole, so the
program holds exactly the text that was compiled.
"""

import argparse
import json
import re
import sys
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

import clang.cindex as ci
from pygments.lexers import CppLexer
from pygments.token import Comment, Keyword, Name, Number, Operator, String

from written import write_if_changed

# Token kinds, as vcl/Lesson.h names them.
KINDS = [
    (Comment.Preproc, "Preprocessor"),
    (Comment.PreprocFile, "Preprocessor"),
    (Comment, "Comment"),
    (Keyword.Type, "Type"),
    (Keyword, "Keyword"),
    (Name.Class, "Name"),
    (Name.Function, "Name"),
    (Name.Builtin, "Type"),
    (String, "String"),
    (Number, "Number"),
    (Operator, "Operator"),
]

DELIMITER = "lesson"

# TokenKind's values in order, and the longest token one packed token holds.
TOKEN_KINDS = ["Plain", "Keyword", "Type", "Name", "String", "Number", "Comment", "Preprocessor", "Operator"]
PIECE = 0x0FFF


def kind_of(token_type):
    for pygments_type, kind in KINDS:
        if token_type in pygments_type:
            return kind
    return "Plain"


class Source:
    """One file: its text, lines and tokens (each within one line)."""

    def __init__(self, root, name, names=None, extents=None):
        self.name = name
        self.text = (root / name).read_text(encoding="utf-8")
        # {function: [(first, last)]}: the lines of each function the file defines outside a
        # class, from the compiler's syntax tree.
        self.extents = extents or {}
        if f'){DELIMITER}"' in self.text:
            sys.exit(f"{name} holds the raw-string delimiter ){DELIMITER}\"")
        self.lines = self.text.split("\n")
        if self.text.endswith("\n"):
            self.lines.pop()
        # (kind, begin, length, line number, text): split at line ends, runs of one kind
        # joined.
        self.tokens = []
        offset = 0
        line = 1
        lexer = CppLexer(stripnl=False, ensurenl=False)
        for token_type, value in lexer.get_tokens(self.text):
            kind = kind_of(token_type)
            # A class's or a function's name is coloured alike wherever it stands: the lexer
            # knows only where one is declared.
            if names and token_type in Name and value in names:
                kind = names[value]
            for index, piece in enumerate(value.split("\n")):
                if index > 0:
                    offset += 1
                    line += 1
                if not piece:
                    continue
                last = self.tokens[-1] if self.tokens else None
                if last and last[0] == kind and last[3] == line and last[1] + last[2] == offset:
                    self.tokens[-1] = (kind, last[1], last[2] + len(piece), line, last[4] + piece)
                else:
                    self.tokens.append((kind, offset, len(piece), line, piece))
                offset += len(piece)
        if offset != len(self.text) or "".join(t[4] for t in self.tokens) != self.text.replace("\n", ""):
            sys.exit(f"{name}: the lexer's tokens do not give back the file")

    def packed_tokens(self):
        """The tokens as the program stores them (LessonFile in vcl/Lesson.h): each its
        kind in the top four bits and its length in the low twelve, a longer one cut in pieces;
        where they begin follows from the text, whose line ends they leave out."""
        packed = []
        for kind, _, length, _, _ in self.tokens:
            while length > 0:
                piece = min(length, PIECE)
                packed.append(TOKEN_KINDS.index(kind) << 12 | piece)
                length -= piece
        return packed

    def code_words(self, first, last):
        """The identifiers in lines first to last, outside comments and strings."""
        words = []
        for kind, _, _, line, text in self.tokens:
            if first <= line <= last and kind not in ("Comment", "String", "Preprocessor"):
                words += re.findall(r"[A-Za-z_]\w*", text)
        return words

    def definitions(self, name):
        """(first, last) lines of each definition of the function name: from the comment
        lines right above it to its closing brace."""
        found = []
        for first, last in self.extents.get(name, []):
            while first > 1 and self.lines[first - 2].lstrip().startswith("//"):
                first -= 1
            found.append((first, last))
        return found

    def included_headers(self):
        return re.findall(r'^#include "([^"]+)"', self.text, re.MULTILINE)


# A class (or class template) declared, and a function (or function template) defined at the
# start of a line, with its body.
CLASS_DECLARED = re.compile(r"^\s*(?:template\s*<[^>]*>\s*)?(?:class|struct)\s+(\w+)", re.MULTILINE)
FUNCTION_DEFINED = re.compile(r"^(?:[A-Za-z_][\w:<>*&, ]*[ *&])?(?:\w+::)*(\w+)\s*\([^;]*$", re.MULTILINE)


def declared_names(texts):
    """{name: kind} for the classes and functions the texts declare: "Type" and "Name"."""
    names = {}
    for text in texts:
        for match in FUNCTION_DEFINED.finditer(text):
            if match.group(1) not in ("if", "for", "while", "switch", "return"):
                names[match.group(1)] = "Name"
        for match in CLASS_DECLARED.finditer(text):
            names[match.group(1)] = "Type"
    return names


def function_extents(path, includes):
    """{name: [(first, last)]} for the functions and function templates the file at path
    defines outside a class: the lines from the start of each definition to its closing brace,
    as clang reads them."""
    flags = ["-x", "c++", "-std=c++20"] + [f"-I{i}" for i in includes]
    unit = ci.Index.create().parse(str(path), args=flags)
    errors = [d for d in unit.diagnostics if d.severity >= ci.Diagnostic.Error]
    if errors:
        sys.exit(f"{path}: clang could not read it: {errors[0]}")
    kinds = (ci.CursorKind.FUNCTION_DECL, ci.CursorKind.FUNCTION_TEMPLATE, ci.CursorKind.CXX_METHOD,
             ci.CursorKind.CONSTRUCTOR, ci.CursorKind.DESTRUCTOR)
    extents = {}

    def visit(cursor):
        for child in cursor.get_children():
            where = child.location.file
            if where is None or Path(where.name).resolve() != path.resolve():
                continue
            if child.kind == ci.CursorKind.NAMESPACE:
                visit(child)
            elif child.kind in kinds and child.is_definition():
                extents.setdefault(child.spelling, []).append((child.extent.start.line, child.extent.end.line))

    visit(unit.cursor)
    return extents


def form_handlers(form):
    """(button, handler) for each button of the form with an OnClick handler, in form order,
    from the form as JSON (FormToJson)."""
    handlers = []
    for child in form["children"]:
        handler = child["properties"].get("OnClick")
        if child["class"] == "TButton" and isinstance(handler, dict) and "name" in handler:
            handlers.append((child["name"], handler["name"]))
    return handlers


def lesson_sections(sources, handler):
    """The sections of one button's lesson: (file, first, last, kind)."""
    units = [s for s in sources.values() if s.name.endswith(".cpp")]
    headers = {Path(s.name).stem: s for s in sources.values() if s.name.endswith(".h")}

    handler_defs = [(s, d) for s in units for d in s.definitions(handler)]
    if len(handler_defs) != 1:
        sys.exit(f"the handler {handler} is defined {len(handler_defs)} times, not once")
    source, (first, last) = handler_defs[0]
    sections = [(source, first, last, "Handler")]

    # The functions the handler calls, and those they call, breadth first.
    templates = []
    seen = set()
    queue = [(source, first, last)]
    while queue:
        source, first, last = queue.pop(0)
        for word in source.code_words(first, last):
            if word in headers and word not in templates:
                templates.append(word)
            if word in seen:
                continue
            seen.add(word)
            for unit in units:
                if unit.name.startswith("app/"):
                    continue
                for begin, end in unit.definitions(word):
                    sections.append((unit, begin, end, "Demonstration"))
                    queue.append((unit, begin, end))
    if len(sections) == 1:
        sys.exit(f"the handler {handler} calls no demonstration")

    # The headers those templates come from, then what they include.
    index = 0
    while index < len(templates):
        for include in headers[templates[index]].included_headers():
            stem = Path(include).stem
            if stem in headers and stem not in templates:
                templates.append(stem)
        index += 1
    for stem in templates:
        header = headers[stem]
        sections.append((header, 1, len(header.lines), "Template"))
    return sections


def cpp_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n") + '"'


def place(index, place_):
    """A LessonPlace for [file, line]; an empty one for None (outside the program's files)."""
    if place_ is None or place_[0] not in index:
        return "{}"
    name, line = place_
    return f"{{&kFiles[{index[name]}], {line}}}"


def write(output, sources, lessons, analysis, tries):
    used = [name for name in sources if any(s[0].name == name for _, _, secs in lessons for s in secs)]
    index = {name: i for i, name in enumerate(used)}
    out = [
        "// Made by tools/lesson/make_lesson.py when the program is built: the code behind each",
        "// of the window's buttons, from the files that were compiled, with what the compiler",
        "// made of it.",
        "",
        '#include <iterator>',
        '',
        '#include "Resources.h"',
        '#include "vcl/Lesson.h"',
        "",
        "// The lesson's notes, in app/LessonNotes.cpp.",
        "std::span<const LessonNote> LessonNotes() noexcept;",
        "",
        "namespace {",
        "",
    ]
    for i, name in enumerate(used):
        source = sources[name]
        out.append(f"// {name}")
        out.append(f'constexpr char kText{i}[] = R"{DELIMITER}({source.text}){DELIMITER}";')
        out.append(f"constexpr std::uint16_t kTokens{i}[] = {{{', '.join(map(str, source.packed_tokens()))}}};")
        out.append("")
    # The tokens' places and the line tables are worked out from the text into these the first
    # time a lesson shows the file (LessonFile in vcl/Lesson.h): zero until then, they add
    # nothing to the program's size, and the start does no work for them.
    for i, name in enumerate(used):
        out.append(f"constinit LessonToken kTokenTable{i}[std::size(kTokens{i})];")
        for table in ("kLineStarts", "kLineTokens"):
            out.append(f"constinit std::uint32_t {table}{i}[LessonLineTableSize({{kText{i}, sizeof kText{i} - 1}})];")
    out.append("")
    out.append("constinit const LessonFile kFiles[] = {")
    for i, name in enumerate(used):
        out.append(f"    {{{cpp_string(name)}, {{kText{i}, sizeof kText{i} - 1}}, kTokens{i}, "
                   f"{{kTokenTable{i}, kLineStarts{i}, kLineTokens{i}}}}},")
    out.append("};")
    out.append("")

    def array(type_, name, rows):
        """A constexpr array, or an empty span's worth of nothing: its initialiser."""
        if not rows:
            return "{}"
        out.append(f"constexpr {type_} {name}[] = {{{', '.join(rows)}}};")
        return name

    def strings(name, items):
        return array("std::string_view", name, [cpp_string(item) for item in items])

    spans = []
    for n, (button, handler, sections) in enumerate(lessons):
        rows = ", ".join(f"{{&kFiles[{index[s.name]}], {a}, {b}, SectionKind::{k}}}" for s, a, b, k in sections)
        out.append(f"constexpr LessonSection kSections{n}[] = {{{rows}}};")
        # What the compiler made of the demonstrations the handler calls.
        first, last = sections[0][1], sections[0][2]
        demonstrations = analysis.get("demonstrations", {})
        called = [word for word in dict.fromkeys(sections[0][0].code_words(first, last)) if word in demonstrations]
        made = {"boxes": [b for w in called for b in demonstrations[w]["boxes"]],
                "instances": [i for w in called for i in demonstrations[w]["instances"]]}
        paths = []
        for b, box in enumerate(made.get("boxes", [])):
            calls = array("LessonPlace", f"kCalls{n}_{b}", [place(index, c) for c in box["calls"]])
            paths.append(f"{{{calls}, {cpp_string(box.get('instantiation', ''))}}}")
        boxes = array("LessonBoxPath", f"kBoxes{n}", paths)
        def instance_rows(items, stem):
            rows = []
            for i, item in enumerate(items):
                members = strings(f"kMade{stem}_{i}", item.get("made", []))
                unused = strings(f"kNotMade{stem}_{i}", item.get("notMade", []))
                fields = [cpp_string(item["name"]), cpp_string(item.get("written", "")),
                          cpp_string(item.get("arguments", "")), f"MadeFrom::{item['from']}",
                          place(index, item["pattern"]), place(index, item["use"]),
                          cpp_string(item.get("neededBy", "")), cpp_string(item.get("deducedFrom", "")),
                          members, unused]
                rows.append("{" + ", ".join(fields) + "}")
            return rows

        instances = array("LessonInstance", f"kInstances{n}", instance_rows(made.get("instances", []), n))
        rows = []
        for t, attempt in enumerate(t for t in tries.get("tries", []) if t["button"] == button):
            deduced = analysis.get("tries", {}).get(attempt["id"], [])
            tried_made = array("LessonInstance", f"kTried{n}_{t}", instance_rows(deduced, f"{n}_t{t}"))
            rows.append(f"{{{cpp_string(attempt['id'])}, {cpp_string(attempt['wrong'])}, {cpp_string(attempt['right'])}, "
                        f"{cpp_string(attempt['flags'])}, {cpp_string(attempt['errors'])}, {tried_made}}}")
        tried = array("LessonTry", f"kTries{n}", rows)
        spans.append((button, f"kSections{n}", boxes, instances, tried))
        out.append("")
    out.append("constexpr Lesson kLessons[] = {")
    for button, sections, boxes, instances, tried in spans:
        out.append(f"    {{{cpp_string(button)}, {sections}, {boxes}, {instances}, {tried}}},")
    out.append("};")
    out.append("")
    out.append(f"const LessonBook kBook{{kFiles, kLessons, LessonNotes(), {cpp_string(tries.get('compiler', ''))}}};")
    out.append("}  // namespace")
    out.append("")
    out.append("void RegisterLessons() { SetApplicationLessons(&kBook); }")
    write_if_changed(output, "\n".join(out) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--form", required=True, help="the form as JSON, as FormToJson writes it")
    parser.add_argument("--source-dir", required=True)
    parser.add_argument("--output", required=True)
    parser.add_argument("--analysis")
    parser.add_argument("--tries")
    parser.add_argument("--library", action="append", default=[],
                        help="a header of the class library, whose classes are coloured as types")
    parser.add_argument("-I", dest="includes", action="append", default=[],
                        help="a folder the sources' includes are found in, for clang")
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()

    root = Path(args.source_dir)
    # The names the program's files and the library's headers declare, coloured at every use.
    texts = [(root / name).read_text(encoding="utf-8") for name in args.files]
    texts += [Path(header).read_text(encoding="utf-8") for header in args.library]
    names = declared_names(texts)
    # The units are read by clang side by side (it lets Python's other threads run meanwhile).
    units = [name for name in args.files if name.endswith(".cpp")]
    with ThreadPoolExecutor() as pool:
        extents = dict(zip(units, pool.map(lambda name: function_extents(root / name, args.includes), units)))
    sources = {name: Source(root, name, names, extents.get(name)) for name in args.files}
    handlers = form_handlers(json.loads(Path(args.form).read_text(encoding="utf-8")))
    lessons = [(button, handler, lesson_sections(sources, handler)) for button, handler in handlers]
    analysis = json.loads(Path(args.analysis).read_text(encoding="utf-8")) if args.analysis else {}
    tries = json.loads(Path(args.tries).read_text(encoding="utf-8")) if args.tries else {}
    write(args.output, sources, lessons, analysis, tries)


if __name__ == "__main__":
    main()
