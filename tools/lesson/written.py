"""Writing what the lesson's scripts make, for a build that remakes only what changed."""

import json
from pathlib import Path


def write_if_changed(output, text):
    """Writes text to output unless it holds that already, so that what depends on it is not
    rebuilt for nothing."""
    path = Path(output)
    if not path.exists() or path.read_text(encoding="utf-8") != text:
        path.write_text(text, encoding="utf-8")


def write_json(output, data):
    write_if_changed(output, json.dumps(data, indent=1, ensure_ascii=False) + "\n")
