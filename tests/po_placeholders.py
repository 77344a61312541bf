#!/usr/bin/env python3
"""Each translation keeps the placeholders of its message: the same %1 to %9, each as often,
so that no number or name the program puts in is lost or doubled, and no quoting is broken.

    po_placeholders.py CATALOGUE...
"""

import re
import sys


def entries(path):
    """(msgid, msgstr) of each message of a .po file, the header and obsolete ones left out."""
    found, current, field = [], {}, None
    for line in open(path, encoding="utf-8").read().split("\n") + [""]:
        if line.startswith("#~"):
            continue
        match = re.match(r'^(msgid|msgstr) "(.*)"$', line)
        if match:
            if match.group(1) == "msgid" and current:
                found.append(current)
                current = {}
            field = match.group(1)
            current[field] = match.group(2)
        elif line.startswith('"') and field:
            current[field] += line[1:-1]
        elif not line.strip() and current:
            found.append(current)
            current, field = {}, None
    return [(e["msgid"], e.get("msgstr", "")) for e in found if e.get("msgid")]


def placeholders(text):
    return sorted(re.findall(r"%%|%[1-9]", text))


def main():
    failures = 0
    for path in sys.argv[1:]:
        messages = entries(path)
        if not messages:
            print(f"{path}: no messages read")
            failures += 1
        for msgid, msgstr in messages:
            if msgstr and placeholders(msgid) != placeholders(msgstr):
                print(f"{path}: \"{msgid}\" has {placeholders(msgid)}, its translation "
                      f"\"{msgstr}\" {placeholders(msgstr)}")
                failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
