"""FormToJson writes what the program's reader reads: every kind of value, texts that JSON must
escape, a property written twice, and the reader's own error for a form it refuses.

    python3 form_json_test.py FORMTOJSON SCRATCH_DIR
"""
import json
import os
import subprocess
import sys

FORM = """object Form1: TForm1
  Caption = 'say ''hi'' \\ '#34'q'#34 +
    ' '#9'tab'#233
  Left = -5
  Color = clBtnFace
  Font.Style = [fsBold, fsItalic]
  Empty = []
  Left = 7
  object Button1: TButton
    OnClick = Button1Click
  end
  object Label1: TLabel
  end
end
"""

EXPECTED = {
    "name": "Form1", "class": "TForm1", "line": 1,
    "properties": {
        "Caption": "say 'hi' \\ \"q\" \ttab\u00e9",
        "Left": 7,  # the later value, in the first place
        "Color": {"name": "clBtnFace"},
        "Font.Style": {"set": ["fsBold", "fsItalic"]},
        "Empty": {"set": []},
    },
    "children": [
        {"name": "Button1", "class": "TButton", "line": 9,
         "properties": {"OnClick": {"name": "Button1Click"}}, "children": []},
        {"name": "Label1", "class": "TLabel", "line": 12, "properties": {}, "children": []},
    ],
}

# Forms the reader refuses, and what it says of each.
REFUSED = [
    ("object Form1: TForm1\n  Left = 1 2\nend\n", "line 2: expected the end of the line"),
    ("object Form1: TForm1\n  object B: TButton\n    object C: TButton\n    end\n  end\nend\n",
     "line 3: a TButton cannot hold components"),
    ("object Form1: TForm1\n  Caption = 'open\nend\n", "line 2: unterminated string"),
    ("object Form1: TForm1\nend\nend\n", "line 3: text after the form's end"),
]


def run(tool, scratch, name, text):
    form = os.path.join(scratch, name + ".dfm")
    output = os.path.join(scratch, name + ".json")
    with open(form, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    if os.path.exists(output):
        os.remove(output)
    done = subprocess.run([tool, form, output], capture_output=True, text=True)
    return done, output


def main(tool, scratch):
    os.makedirs(scratch, exist_ok=True)
    failures = []
    done, output = run(tool, scratch, "whole", FORM)
    if done.returncode != 0:
        failures.append(f"the whole form: exit {done.returncode}: {done.stderr}")
    else:
        with open(output, encoding="utf-8") as f:
            got = json.load(f)
        if got != EXPECTED:
            failures.append(f"the whole form:\n  got      {got}\n  expected {EXPECTED}")
        # Key order is the order written.
        if list(got["properties"]) != list(EXPECTED["properties"]):
            failures.append(f"the properties' order: {list(got['properties'])}")
    for number, (text, message) in enumerate(REFUSED):
        done, output = run(tool, scratch, f"refused{number}", text)
        if done.returncode != 1 or message not in done.stderr or os.path.exists(output):
            failures.append(f"{text!r}: exit {done.returncode}, said {done.stderr!r}, "
                            f"expected exit 1, {message!r} and no output")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
