#!/usr/bin/env python3
"""Writes the program's own words for the web page: each language's compiled catalogue (.mo,
read by Python's gettext) as a script that defines SzablonyWords, {language: {msgid: text}},
which page.js looks its words up in.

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
    for pair in args.pairs:
        language, catalogue = pair.split("=", 1)
        with open(catalogue, "rb") as f:
            messages = gettext.GNUTranslations(f)._catalog  # pylint: disable=protected-access
        # The header ("") is not a word of the page.
        words[language] = {k: v for k, v in sorted(messages.items())
                           if isinstance(k, str) and k and k not in unshown}
    with open(args.output, "w", encoding="ascii") as f:
        f.write("// Written by tools/i18n/page_words.py from po/*.po; do not edit.\n")
        f.write("var SzablonyWords = " + json.dumps(words, indent=1, sort_keys=True) + ";\n")


if __name__ == "__main__":
    main()
