#!/usr/bin/env python3
"""Writes the program's own words for the web page: each language's compiled catalogue (.mo,
read by Python's gettext) as a script that defines SzablonyWords, {language: {key: text}},
which page.js looks its words up in. A message's key is a hash of its English text (Key), not the
text itself, which the program already holds: in the page it would be there twice.

    page_words.py OUTPUT.js [--template szablony.pot --leave-out PREFIX...] LANGUAGE=CATALOGUE.mo...

With the template (whose "#:" lines say which files use each message), the messages that only
files under a PREFIX use (the desktop's and the terminal's front ends) are left out: the page
never shows them.
"""

import argparse
import ast
import gettext
import json
import re
from pathlib import Path


def Key(msgid):
    """The message's key: FNV-1a (32 bits) over its UTF-16 code units, in base 36, as page.js
    works it out from the English text it is given."""
    value = 0x811C9DC5
    units = msgid.encode("utf-16-le")
    for i in range(0, len(units), 2):
        value = ((value ^ (units[i] | units[i + 1] << 8)) * 16777619) & 0xFFFFFFFF
    digits = ""
    while True:
        value, digit = divmod(value, 36)
        digits = "0123456789abcdefghijklmnopqrstuvwxyz"[digit] + digits
        if value == 0:
            return digits


def template_msgids(template):
    """Every message of the template."""
    found = re.findall(r'^msgid ((?:".*"\n)+)', Path(template).read_text(encoding="utf-8"), re.MULTILINE)
    return {"".join(ast.literal_eval(part) for part in re.findall(r'".*"', f)) for f in found}


def used_only_in(template, prefixes):
    """The messages of the template that only files under the prefixes use."""
    only = set()
    for entry in Path(template).read_text(encoding="utf-8").split("\n\n"):
        files = [ref.rsplit(":", 1)[0] for line in entry.splitlines() if line.startswith("#:")
                 for ref in line[2:].split()]
        found = re.search(r'^msgid ((?:".*"\n)+)', entry + "\n", re.MULTILINE)
        if files and found and all(f.startswith(tuple(prefixes)) for f in files):
            only.add("".join(ast.literal_eval(part) for part in re.findall(r'".*"', found.group(1))))
    return only


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("output")
    parser.add_argument("--template")
    parser.add_argument("--leave-out", action="append", default=[])
    parser.add_argument("pairs", nargs="+")
    args = parser.parse_args()
    unshown = used_only_in(args.template, args.leave_out) if args.template and args.leave_out else set()
    words = {}
    catalogues = {}
    for pair in args.pairs:
        language, catalogue = pair.split("=", 1)
        with open(catalogue, "rb") as f:
            messages = gettext.GNUTranslations(f)._catalog  # pylint: disable=protected-access
        # The header ("") is not a word of the page.
        catalogues[language] = {k: v for k, v in sorted(messages.items())
                                if isinstance(k, str) and k and k not in unshown}
    # Two messages of one key would show one's words for the other: every message the program
    # has (the template's, and any only a catalogue holds) must have a key of its own.
    known = set(template_msgids(args.template)) if args.template else set()
    for messages in catalogues.values():
        known.update(messages)
    keys = {}
    for msgid in sorted(known - {""}):
        other = keys.setdefault(Key(msgid), msgid)
        if other != msgid:
            raise SystemExit(f"page_words.py: {msgid!r} and {other!r} have one key, {Key(msgid)}")
    words = {language: {Key(k): v for k, v in messages.items()} for language, messages in catalogues.items()}
    with open(args.output, "w", encoding="ascii") as f:
        f.write("// Written by tools/i18n/page_words.py from po/*.po; do not edit.\n")
        f.write("var SzablonyWords = " + json.dumps(words, indent=1, sort_keys=True) + ";\n")


if __name__ == "__main__":
    main()
