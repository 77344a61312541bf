#!/usr/bin/env python3
"""The terminal program in the user's language: each transcript's input is run under English
and Polish locales, in UTF-8 and in ISO-8859-2. What the program says of its own (the prompt,
the hint, the box's footer, the lesson's box count, the error line) must be in the locale's
language and character set, and everything else, the window and the demonstrations' texts,
byte for byte the transcript's.

    locale_test.py PROGRAM TRANSCRIPTS_DIR [--qt]

With --qt (a program built with the window) the line that says no window can be shown is
checked too.

LC_NUMERIC stays C in every run: the decimal separator follows the user's numbers, which
has tests of its own, and the transcripts are written with a full stop.
"""

import os
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import designed_window  # noqa: E402

NUMBERS = designed_window.button_numbers()
COUNT = str(len(designed_window.from_the_top(True)))

# The program's own lines in the transcripts, and what a Polish user reads instead.
POLISH = {
    f"Press a button ({NUMBERS}, or its caption; q to quit):":
        f"Naciśnij przycisk ({NUMBERS} albo wpisz jego napis; q kończy):",
    f"Type a number from 1 to {COUNT}, a button's caption, or q to quit.":
        f"Wpisz numer od 1 do {COUNT}, napis na przycisku albo q, żeby zakończyć.",
    "(Enter closes the box)": "(Enter zamyka komunikat)",
}

# name: (environment, language, character set)
LOCALES = {
    "pl_PL.UTF-8": ({"LANG": "pl_PL.UTF-8"}, "pl", "utf-8"),
    "pl_PL.ISO-8859-2": ({"LANG": "pl_PL.ISO-8859-2"}, "pl", "iso-8859-2"),
    "C.UTF-8": ({"LANG": "C.UTF-8"}, "en", "utf-8"),
    "LC_ALL=C": ({"LANG": "pl_PL.UTF-8", "LC_ALL": "C"}, "en", "ascii"),
    # The gettext way of choosing: LANGUAGE where the locale is not C, the category before LANG.
    "LANGUAGE=pl": ({"LANG": "C.UTF-8", "LANGUAGE": "pl"}, "pl", "utf-8"),
    "LC_ALL=C, LANGUAGE=pl": ({"LC_ALL": "C", "LANGUAGE": "pl"}, "en", "ascii"),
    "LC_MESSAGES=pl_PL.UTF-8": ({"LANG": "C.UTF-8", "LC_MESSAGES": "pl_PL.UTF-8"}, "pl", "utf-8"),
    "LC_MESSAGES=C": ({"LANG": "pl_PL.UTF-8", "LC_MESSAGES": "C"}, "en", "utf-8"),
}

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def run(program, environment, stdin):
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "NO_COLOR": "1", "LC_NUMERIC": "C"}
    env.update(environment)
    if "LC_ALL" in environment:
        env.pop("LC_NUMERIC")  # LC_ALL rules them all
    return subprocess.run([program], stdin=stdin, capture_output=True, env=env, timeout=60)


def decoded(name, what, data, charset):
    """data in charset; records a failure, and gives None, when it is not that set's text."""
    if charset == "iso-8859-2":
        # Every byte decodes in ISO-8859-2; a UTF-8 letter shows itself by its C1 bytes.
        bad = [b for b in data if 0x80 <= b <= 0x9F]
        check(not bad, f"{name}: {what} holds bytes that are not ISO-8859-2 text: {bad[:8]}")
    try:
        return data.decode(charset)
    except UnicodeDecodeError as error:
        failures.append(f"{name}: {what} is not {charset}: {error}")
        return None


def main():
    program, transcripts = sys.argv[1], sys.argv[2]
    with_qt = "--qt" in sys.argv[3:]
    inputs = sorted(f[:-3] for f in os.listdir(transcripts) if f.endswith(".in"))
    check(inputs, f"no transcripts in {transcripts}")
    for name, (environment, language, charset) in LOCALES.items():
        for transcript in inputs:
            with open(os.path.join(transcripts, transcript + ".in"), "rb") as stdin:
                result = run(program, environment, stdin)
            where = f"{name}, {transcript}"
            check(result.returncode == 0 and not result.stderr,
                  f"{where}: status {result.returncode}, standard error {result.stderr!r}")
            with open(os.path.join(transcripts, transcript + ".out"), encoding="ascii") as f:
                expected = f.read()
            if language == "pl":
                expected = "\n".join(POLISH.get(line, line) for line in expected.split("\n"))
            output = decoded(where, "the output", result.stdout, charset)
            if output is not None and output != expected:
                differ = next(i for i, (a, b) in enumerate(zip(output.split("\n") + [""],
                                                                expected.split("\n") + [""]))
                              if a != b)
                failures.append(f"{where}: line {differ + 1} is "
                                f"{output.split(chr(10))[differ:differ + 1]}, expected "
                                f"{expected.split(chr(10))[differ:differ + 1]}")

        # The lesson's words, asked for by the Polish word: Metaprogram's code and boxes.
        asked = f"kod {designed_window.number_of('Button8')}"
        boxes = len(designed_window.texts_of("Button8"))
        with tempfile.TemporaryFile() as typed:
            typed.write((asked + "\n" + "\n" * boxes + "koniec\n").encode("ascii"))
            typed.seek(0)
            result = run(program, environment, typed)
        output = decoded(f"{name}, {asked}", "the output", result.stdout, charset) or ""
        count = f"(1 z {boxes})" if language == "pl" else f"(1 of {boxes})"
        check(f"demos/MinComplexMeta.cpp:34 {count}\n" in output,
              f"{name}: the lesson's first box is not counted {count}:\n{output[-600:]}")

        # The input cannot be read: one line on standard error, status 1.
        folder = os.open(transcripts, os.O_RDONLY | os.O_DIRECTORY)
        try:
            result = run(program, environment, folder)
        finally:
            os.close(folder)
        line = decoded(f"{name}, unreadable input", "standard error", result.stderr, charset) or ""
        start = ("Szablony: nie da się odczytać wejścia: " if language == "pl"
                 else "Szablony: cannot read input: ")
        check(result.returncode == 1 and line.startswith(start) and line.count("\n") == 1
              and line.endswith("\n"),
              f"{name}: status {result.returncode}, standard error {line!r}, expected {start!r}...")

        # A platform that shows no window: the terminal, after one line that says so.
        if with_qt:
            result = run(program, dict(environment, QT_QPA_PLATFORM="offscreen"), subprocess.DEVNULL)
            line = decoded(f"{name}, offscreen", "standard error", result.stderr, charset) or ""
            said = ("Nie da się pokazać okna (platforma Qt" if language == "pl"
                    else "The window cannot be shown (Qt platform")
            check(result.returncode == 0 and line.startswith(said) and line.count("\n") == 1,
                  f"{name}: standard error {line!r} on the offscreen platform, expected {said!r}...")

    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
