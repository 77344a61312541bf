"""The program's window as designed and what each of its buttons shows, for every test.

The window (caption, size, font, controls in creation order) is read from the program's own
form description, app/Unit1.dfm, as the build's FormToJson wrote it with the program's reader:
the file SZABLONY_FORM_JSON names, or else the default build's (build/default/app/Unit1.json).
The texts of the boxes each button shows come from boxes.json beside this file. Nothing else
holds these facts: the C++ tests and the start-up benchmark get them through the table this
script writes, the transcript generator and the other Python tests by importing it.

    python3 designed_window.py cpp OUTPUT   writes the C++ table (see DesignedWindow.h)
    python3 designed_window.py captions     prints the window's caption, then every control's
    python3 designed_window.py json OUTPUT  writes the window, its controls and the boxes as JSON
"""
import json
import os
import sys

_here = os.path.dirname(os.path.abspath(__file__))
FORM_FILE = os.environ.get("SZABLONY_FORM_JSON") or os.path.normpath(
    os.path.join(_here, "..", "..", "build", "default", "app", "Unit1.json"))
BOXES_FILE = os.path.join(_here, "boxes.json")


class DesignError(Exception):
    pass


class _Name(str):
    """An identifier value (clBtnFace, DEFAULT_CHARSET, []), never a text."""


def _value(value):
    """A property's value as FormToJson writes it: a number, a text, a name or a set."""
    if isinstance(value, dict):
        if "set" in value:
            return _Name("[" + ", ".join(value["set"]) + "]")
        return _Name(value["name"])
    return value


def read_form(path=FORM_FILE):
    """The form as {"name", "class", "properties", "children"}, children in creation order."""
    try:
        with open(path, encoding="utf-8") as f:
            form = json.load(f)
    except FileNotFoundError:
        raise DesignError(f"{path}: the form as JSON is not there; build the program first "
                          "(FormToJson writes it), or set SZABLONY_FORM_JSON") from None

    def node(found):
        return {"name": found["name"], "class": found["class"],
                "properties": {k: _value(v) for k, v in found["properties"].items()},
                "children": [node(child) for child in found["children"]]}
    return node(form)


def _text(properties, key, where):
    value = properties.get(key)
    if type(value) is not str:
        raise DesignError(f"{where}: no text {key}")
    return value


def _number(properties, key, where):
    value = properties.get(key)
    if not isinstance(value, int):
        raise DesignError(f"{where}: no number {key}")
    return value


def _load():
    form = read_form()
    p = form["properties"]
    window = {
        "caption": _text(p, "Caption", "the form"),
        "left": _number(p, "Left", "the form"), "top": _number(p, "Top", "the form"),
        "width": _number(p, "Width", "the form"), "height": _number(p, "Height", "the form"),
        "font_name": _text(p, "Font.Name", "the form"),
        "font_height": _number(p, "Font.Height", "the form"),
        "pixels_per_inch": _number(p, "PixelsPerInch", "the form"),
        "text_height": _number(p, "TextHeight", "the form"),
    }
    controls = []
    for child in form["children"]:
        if child["class"] not in ("TButton", "TLabel") or child["children"]:
            raise DesignError(f"{child['name']}: a control this table does not know: {child['class']}")
        c = child["properties"]
        button = child["class"] == "TButton"
        controls.append({
            "name": child["name"], "button": button,
            "left": _number(c, "Left", child["name"]), "top": _number(c, "Top", child["name"]),
            "width": _number(c, "Width", child["name"]), "height": _number(c, "Height", child["name"]),
            "caption": _text(c, "Caption", child["name"]),
            "tab_order": _number(c, "TabOrder", child["name"]) if button else -1,
        })
    with open(BOXES_FILE, encoding="ascii") as f:
        table = json.load(f)
    table.pop("comment", None)
    names = [c["name"] for c in controls if c["button"]]
    if sorted(table) != sorted(names):
        raise DesignError(f"{BOXES_FILE} has texts for {sorted(table)}, the form has the buttons {sorted(names)}")
    for name, texts in table.items():
        if not texts or not all(isinstance(t, str) for t in texts):
            raise DesignError(f"{BOXES_FILE}: {name} needs a list of one text or more")
    # Button1, Button2, ... by the number in the name.
    boxes = {name: table[name] for name in sorted(table, key=lambda n: (len(n), n))}
    return window, controls, boxes


window, controls, boxes = _load()
caption = window["caption"]


def from_the_top(button):
    """The buttons (True) or labels (False) in column order: by Top, then Left."""
    return [c for c in sorted(controls, key=lambda c: (c["top"], c["left"])) if c["button"] == button]


def number_of(button_name):
    """The number the text terminal gives that button (from the top, from 1)."""
    names = [c["name"] for c in from_the_top(True)]
    if button_name not in names:
        raise DesignError(f"the designed window has no button {button_name}")
    return names.index(button_name) + 1


def button_numbers():
    """The range of numbers the text terminal offers for the buttons, as its prompt says it."""
    return f"1-{len(from_the_top(True))}"


def tab_chain():
    """The buttons in tab order: the chain Tab walks from the first."""
    return sorted((c for c in controls if c["button"]), key=lambda c: c["tab_order"])


def texts_of(button_name):
    if button_name not in boxes:
        raise DesignError(f"the designed window has no button {button_name}")
    return boxes[button_name]


def _cpp_string(text):
    out = []
    for ch in text:
        if ch in '\\"':
            out.append("\\" + ch)
        elif " " <= ch <= "~":
            out.append(ch)
        else:
            out.append("\\%03o" % ord(ch))
    return '"' + "".join(out) + '"'


def cpp_table():
    s = _cpp_string
    lines = [
        "// Written by tests/support/designed_window.py from app/Unit1.dfm and",
        "// tests/support/boxes.json. Do not edit: edit those.",
        '#include "DesignedWindow.h"',
        "",
        "namespace designed {",
        "",
        f"const char* const kCaption = {s(caption)};",
        "const Form kForm = {%d, %d, %d, %d, %s, %d, %d, %d};" % (
            window["left"], window["top"], window["width"], window["height"],
            s(window["font_name"]), window["font_height"], window["pixels_per_inch"],
            window["text_height"]),
        "",
        "namespace {",
        "const Control kControlTable[] = {",
    ]
    for c in controls:
        lines.append("    {%s, %s, %d, %d, %d, %d, %s, %d}," % (
            s(c["name"]), "true" if c["button"] else "false", c["left"], c["top"], c["width"],
            c["height"], s(c["caption"]), c["tab_order"]))
    lines += ["};", "}  // namespace", "",
              "const std::span<const Control> kControls{kControlTable};", "",
              "const std::vector<ButtonTexts>& Buttons() {",
              "    static const std::vector<ButtonTexts> buttons = {"]
    for name, texts in boxes.items():
        lines.append("        {%s, {%s}}," % (s(name), ", ".join(s(t) for t in texts)))
    lines += ["    };", "    return buttons;", "}", "", "}  // namespace designed", ""]
    return "\n".join(lines)


def json_table():
    return json.dumps({"window": window, "controls": controls, "boxes": boxes}, indent=1) + "\n"


def main(argv):
    if len(argv) == 3 and argv[1] in ("cpp", "json"):
        text = cpp_table() if argv[1] == "cpp" else json_table()
        try:
            with open(argv[2], encoding="ascii") as f:
                if f.read() == text:
                    return 0
        except FileNotFoundError:
            pass
        with open(argv[2], "w", encoding="ascii", newline="\n") as f:
            f.write(text)
        return 0
    if len(argv) == 2 and argv[1] == "captions":
        print(caption)
        for c in controls:
            print(c["caption"])
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except DesignError as error:
        print(f"designed_window.py: {error}", file=sys.stderr)
        sys.exit(1)
