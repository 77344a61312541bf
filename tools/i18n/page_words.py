#!/usr/bin/env python3
"""Writes the program's own words for the web page: each language's compiled catalogue (.mo,
read by Python's gettext) as a script that defines SzablonyWords, {language: {msgid: text}},
which page.js looks its words up in.

    page_words.py OUTPUT.js LANGUAGE=CATALOGUE.mo...
"""

import gettext
import json
import sys


def main():
    output, pairs = sys.argv[1], sys.argv[2:]
    words = {}
    for pair in pairs:
        language, catalogue = pair.split("=", 1)
        with open(catalogue, "rb") as f:
            messages = gettext.GNUTranslations(f)._catalog  # pylint: disable=protected-access
        # The header ("") is not a word of the page.
        words[language] = {k: v for k, v in sorted(messages.items()) if isinstance(k, str) and k}
    with open(output, "w", encoding="ascii") as f:
        f.write("// Written by tools/i18n/page_words.py from po/*.po; do not edit.\n")
        f.write("var SzablonyWords = " + json.dumps(words, indent=1, sort_keys=True) + ";\n")


if __name__ == "__main__":
    main()
