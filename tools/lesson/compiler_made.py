#!/usr/bin/env python3
"""Reads what the compiler made of the demonstrations from clang's own syntax tree (libclang,
Debian's python3-clang), for the lessons:

    compiler_made.py --source-dir SRC --output ANALYSIS.json [--libclang LIB] [--std STD]
                     [-I DIR]... [--try TRY.cpp]... DEMO.cpp...

For each demonstration function (namespace demos) of each DEMO.cpp, relative to SRC, it follows
the calls in the order they run, into the instantiated bodies of the program's own templates
and functions, and writes:

- boxes: for each ShowMessage the calls reach, in order, the places of the calls from the
  demonstration's statement down to that ShowMessage, and the instantiation it stands in
  ("TTablica<double, 10>::TTablica(), T = double, STALA = 10") when that is a template's;
- instances: each class or function the demonstration made the compiler instantiate from a
  template, with its arguments (defaults filled in, deduced ones said so), the specialisation
  it was made from, who asked for it and where, and which of its template's members were made
  and which were not.

For each TRY.cpp, the wrong use to try, it reads the corrected form (WRONG=0) and keeps the
classes whose arguments were deduced from a constructor's, as its "made".

The program's own code is what lies under SRC; the standard library's templates are listed
where a demonstration uses them itself, and not followed into.
"""

import argparse
import re
import sys
from pathlib import Path

import clang.cindex as ci

from written import write_json

K = ci.CursorKind


def kind(cursor):
    """The cursor's kind; None for one this version of the bindings has no name for."""
    try:
        return cursor.kind
    except ValueError:
        return None


def split_arguments(spelling):
    """The template arguments of "Name<a, b<c, d>>": ["a", "b<c, d>"]; [] without any."""
    start = spelling.find("<")
    if start < 0 or not spelling.endswith(">"):
        return []
    parts, depth, begin = [], 0, start + 1
    for i in range(start + 1, len(spelling) - 1):
        c = spelling[i]
        if c in "<([":
            depth += 1
        elif c in ">)]":
            depth -= 1
        elif c == "," and depth == 0:
            parts.append(spelling[begin:i].strip())
            begin = i + 1
    parts.append(spelling[begin:len(spelling) - 1].strip())
    return parts


def replace_words(text, bindings):
    return re.sub(r"[A-Za-z_]\w*", lambda m: bindings.get(m.group(0), m.group(0)), text)


def member_name(member):
    """A member's name; a constructor's without its class's arguments ("TKlasa1", not
    "TKlasa1<T>")."""
    name = member.spelling
    return name[:name.index("<")] if kind(member) == K.CONSTRUCTOR and "<" in name else name


def standard_detail(name):
    """Whether an instance is one of the standard library's inner workings ("__gnu_cxx::...")."""
    return any(part.startswith("_") for part in name.split("<")[0].split("::"))


def template_of(cursor):
    found = ci.conf.lib.clang_getSpecializedCursorTemplate(cursor)
    return None if found is None or kind(found) is None or found.kind == K.INVALID_FILE else found


def parameter_names(template):
    return [c.spelling for c in template.get_children()
            if kind(c) in (K.TEMPLATE_TYPE_PARAMETER, K.TEMPLATE_NON_TYPE_PARAMETER,
                           K.TEMPLATE_TEMPLATE_PARAMETER)]


class Analysis:
    def __init__(self, root):
        self.root = root.resolve()

    # ---- places ----

    def relative(self, cursor):
        f = cursor.location.file
        if f is None:
            return None
        try:
            return Path(f.name).resolve().relative_to(self.root).as_posix()
        except ValueError:
            return None

    def own(self, cursor):
        name = self.relative(cursor)
        return name is not None and name.split("/")[0] in ("demos", "templates", "app")

    def place(self, cursor):
        return [self.relative(cursor), cursor.location.line]

    # ---- what a declaration was made from ----

    def class_instance(self, cls):
        """For a class made from a template (or written as a template's full specialisation):
        (name with every argument, its template, parameter bindings, MadeFrom); None for any
        other class."""
        template = template_of(cls)
        if template is None or kind(template) not in (K.CLASS_TEMPLATE,
                                                      K.CLASS_TEMPLATE_PARTIAL_SPECIALIZATION):
            return None
        name = cls.type.get_canonical().spelling
        arguments = []
        for i in range(max(0, cls.type.get_num_template_arguments())):
            t = cls.type.get_template_argument_type(i)
            arguments.append(t.spelling if t.kind != ci.TypeKind.INVALID else None)
        written = split_arguments(name)
        # Constants have no type to read: they come from the spelling, which holds them.
        arguments = [a if a is not None else (written[i] if i < len(written) else "?")
                     for i, a in enumerate(arguments)]
        if arguments:
            name = name[:name.index("<")] if "<" in name else name
            name = f"{name}<{', '.join(arguments)}>"
        if kind(template) == K.CLASS_TEMPLATE_PARTIAL_SPECIALIZATION:
            pattern = split_arguments(template.displayname)
            params = set(parameter_names(template))
            bindings = {p: a for p, a in zip(pattern, arguments) if p in params}
            made_from = "Partial"
        else:
            bindings = dict(zip(parameter_names(template), arguments))
            # An explicit specialisation is written where it stands, apart from its template.
            made_from = "Primary" if cls.location.line == template.location.line and \
                self.relative(cls) == self.relative(template) else "Full"
        return name, (cls if made_from == "Full" else template), bindings, made_from

    def function_instance(self, function):
        """For a function made from a function template: (name, template, bindings)."""
        template = template_of(function)
        if template is None or kind(template) != K.FUNCTION_TEMPLATE:
            return None
        n = function.get_num_template_arguments()
        arguments = [function.get_template_argument_type(i).spelling for i in range(max(0, n))]
        bindings = dict(zip(parameter_names(template), arguments))
        scope = "" if self.own(template) else "std::"
        return f"{scope}{function.spelling}<{', '.join(arguments)}>", template, bindings

    def instantiation(self, function):
        """The one spelling of the instantiation function stands in, "" when none."""
        parent = function.semantic_parent
        if parent is not None and kind(parent) in (K.CLASS_DECL, K.STRUCT_DECL):
            made = self.class_instance(parent)
            if made is None or made[3] == "Full":
                return ""
            name, _, bindings, _ = made
            qualified = f"{name}::{function.spelling}"
        else:
            made = self.function_instance(function)
            if made is None:
                return ""
            qualified, _, bindings = made
        return qualified + "()" + "".join(f", {p} = {a}" for p, a in bindings.items())

    # ---- one demonstration ----

    def demonstration(self, function):
        self.boxes = []
        self.instances = {}  # by name, in the order first asked for
        self.order = []
        for child in function.get_children():
            if kind(child) == K.COMPOUND_STMT:
                self.visit(child, [], None, 0)
        instances = []
        for name in self.order:
            item = self.instances[name]
            made, declared = item.pop("members"), item.pop("declared")
            keys = dict(declared)
            item["made"] = [label for key, label in declared if key in made] + \
                [label for key, label in made.items() if key not in keys]
            item["notMade"] = [label for key, label in declared if key not in made] if declared else []
            instances.append(item)
        return {"boxes": self.boxes, "instances": instances}

    def note_instance(self, name, template, bindings, made_from, use, needed_by, written,
                      deduced_from):
        if name in self.instances:
            return self.instances[name]
        own = self.own(template)
        declared = []
        # A full specialisation is no template's instance: all it has is written out.
        if own and made_from != "Full":
            for member in template.get_children():
                label = self.member_label(member, bindings)
                if label:
                    declared.append(label)
        item = {
            "name": name,
            "written": written if written != name else "",
            "arguments": ", ".join(f"{p} = {a}" for p, a in bindings.items()),
            "from": made_from,
            "pattern": self.place(template) if own else None,
            "use": use,
            "neededBy": needed_by or "",
            "deducedFrom": deduced_from,
            "members": {},
            "declared": declared,
        }
        self.instances[name] = item
        self.order.append(name)
        return item

    def member_label(self, member, bindings):
        """(key, label) of a member as the class declares it, its template's parameters given
        their arguments: ("SetB/1", "SetB(float)"); None for what is no member function or
        static data."""
        k = kind(member)
        if k in (K.CXX_METHOD, K.CONSTRUCTOR, K.FUNCTION_TEMPLATE, K.CONVERSION_FUNCTION):
            types = [replace_words(a.type.spelling, bindings) for a in member.get_arguments()]
            name = member_name(member)
            return f"{name}/{len(types)}", f"{name}({', '.join(types)})"
        if k == K.VAR_DECL:
            return f"{member.spelling}/-", member.spelling
        return None

    def use_member(self, member, use, needed_by):
        """Notes that member of an instance was used; returns the instance's name, or None."""
        parent = member.semantic_parent
        if parent is None or kind(parent) not in (K.CLASS_DECL, K.STRUCT_DECL):
            return None
        made = self.class_instance(parent)
        if made is None:
            return None
        name, template, bindings, made_from = made
        if not self.own(template) and (needed_by is not None or standard_detail(name)):
            return None  # the standard library's own workings
        item = self.note_instance(name, template, bindings, made_from, use, needed_by,
                                  parent.type.spelling, "")
        types = [a.type.spelling for a in member.get_arguments()]
        called = member_name(member)
        key = f"{called}/{len(types) if kind(member) != K.VAR_DECL else '-'}"
        label = called if kind(member) == K.VAR_DECL else f"{called}({', '.join(types)})"
        if kind(member) in (K.CXX_METHOD, K.CONSTRUCTOR, K.VAR_DECL, K.CONVERSION_FUNCTION):
            item["members"].setdefault(key, label)
        return name

    def deduced_class(self, variable, context):
        """Notes the class a variable's template arguments were deduced for from its
        constructor's (TKlasa2 k(1, 2.0f) makes a TKlasa2<int, float>)."""
        cls = variable.type.get_declaration()
        if cls is None or kind(cls) not in (K.CLASS_DECL, K.STRUCT_DECL):
            return
        tokens = [t.spelling for t in variable.get_tokens()]
        written = next((c for c in variable.get_children() if kind(c) == K.TEMPLATE_REF), None)
        if written is None or len(tokens) < 2 or tokens[0] != written.spelling or tokens[1] == "<":
            return
        made = self.class_instance(cls)
        constructor = next((c for c in variable.walk_preorder() if kind(c) == K.CALL_EXPR and
                            c.referenced is not None and kind(c.referenced) == K.CONSTRUCTOR), None)
        if made is None or constructor is None:
            return
        name, template, bindings, made_from = made
        types = ", ".join(re.sub(r"^const ", "", a.type.spelling) for a in constructor.get_arguments())
        self.note_instance(name, template, bindings, made_from, self.place(variable),
                           context[1] if context else None, written.spelling, types)

    def visit(self, cursor, calls, context, depth):
        """Visits cursor's children, then cursor, in the order they run. calls: the places of
        the calls that led here; context: (the function whose body this is, the instance it
        belongs to or None)."""
        if depth > 400:
            sys.exit("the calls nest too deep to follow")
        k = kind(cursor)
        if k == K.VAR_DECL:
            self.deduced_class(cursor, context)
        for child in cursor.get_children():
            self.visit(child, calls, context, depth + 1)
        ref = cursor.referenced if k in (K.CALL_EXPR, K.DECL_REF_EXPR) else None
        if ref is None or kind(ref) is None or (k == K.DECL_REF_EXPR and kind(ref) != K.VAR_DECL):
            return
        use = self.place(cursor)
        here = calls + [use]
        function, needed_by = context if context else (None, None)
        if kind(ref) == K.FUNCTION_DECL and ref.spelling == "ShowMessage" and not self.own(ref):
            self.boxes.append({"calls": here,
                               "instantiation": self.instantiation(function) if function else ""})
            return
        instance = None
        if kind(ref) in (K.CXX_METHOD, K.CONSTRUCTOR, K.VAR_DECL, K.CONVERSION_FUNCTION):
            instance = self.use_member(ref, use, needed_by)
        elif kind(ref) == K.FUNCTION_DECL:
            made = self.function_instance(ref)
            if made is not None and (self.own(made[1]) or needed_by is None and not standard_detail(made[0])):
                name, template, bindings = made
                callee = "".join(t.spelling for t in cursor.get_tokens()).split("(")[0]
                # The arguments' own types, as deduction takes them: without the const that
                # binding to a const T& adds.
                deduced = "" if "<" in callee else ", ".join(
                    re.sub(r"^const ", "", a.type.spelling) for a in cursor.get_arguments())
                self.note_instance(name, template, bindings, "Function", use, needed_by,
                                   ref.spelling if deduced else name, deduced)
                instance = name
        definition = ref.get_definition()
        if definition is None or not self.own(definition) or self.place(definition) in calls:
            return  # not the program's own, or a recursion followed once already
        if kind(ref) == K.VAR_DECL:
            # A constant's initialiser, worked out by the compiler: Pow3<7>::result needs
            # Pow3<6>'s. It runs nothing, so it adds no call.
            if instance is not None:
                for child in definition.get_children():
                    self.visit(child, calls, (definition, instance), depth + 1)
            return
        if instance is None:
            # A member of a class of the program's own that is no template's instance: the
            # class asks for what its code uses.
            parent = definition.semantic_parent
            if parent is not None and kind(parent) in (K.CLASS_DECL, K.STRUCT_DECL):
                instance = parent.type.spelling
        self.visit(definition, here, (definition, instance), depth + 1)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source-dir", required=True)
    parser.add_argument("--output", required=True)
    parser.add_argument("--libclang")
    parser.add_argument("--std", default="c++20")
    parser.add_argument("-I", dest="includes", action="append", default=[])
    parser.add_argument("--try", dest="tries", action="append", default=[],
                        help="a wrong use to try (tools/lesson/tries), whose corrected form is read")
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()

    if args.libclang:
        ci.Config.set_library_file(args.libclang)
    root = Path(args.source_dir)
    analysis = Analysis(root)
    index = ci.Index.create()
    result = {"demonstrations": {}, "tries": {}}
    for name in args.files + args.tries:
        path = root / name
        flags = ["-x", "c++", f"-std={args.std}", "-DWRONG=0"] + [f"-I{i}" for i in args.includes]
        unit = index.parse(str(path), args=flags)
        errors = [d for d in unit.diagnostics if d.severity >= ci.Diagnostic.Error]
        if errors:
            sys.exit(f"{name}: clang could not read it: {errors[0]}")
        for top in unit.cursor.get_children():
            if analysis.relative(top) != name:
                continue
            if name in args.tries:
                # A try's corrected form: the classes deduced for it.
                if kind(top) == K.FUNCTION_DECL and top.spelling == "Try" and top.is_definition():
                    made = analysis.demonstration(top)["instances"]
                    result["tries"][Path(name).stem] = [i for i in made if i["deducedFrom"]]
            elif kind(top) == K.NAMESPACE and top.spelling == "demos":
                for function in top.get_children():
                    if kind(function) == K.FUNCTION_DECL and function.is_definition():
                        result["demonstrations"][function.spelling] = analysis.demonstration(function)
    write_json(args.output, result)


if __name__ == "__main__":
    main()
