# Writes the expected transcripts (*.out) and their inputs (*.in) from the designed window
# (tests/support/designed_window.py), never from the program's output. Run it again after a change:
#   python3 tests/terminal/make_transcripts.py
import os
import sys
sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import designed_window
out_dir = os.path.dirname(os.path.abspath(__file__))
caption = designed_window.caption
column = designed_window.from_the_top(True)  # numbered from 1, as the terminal numbers them
buttons = [c["caption"] for c in column]
labels = [c["caption"] for c in designed_window.from_the_top(False)]
boxes = {c["caption"]: designed_window.texts_of(c["name"]) for c in column}
first, second = buttons[0], buttons[1]
window = caption + "\n\n" + "".join(f"  {i + 1}  {b}\n" for i, b in enumerate(buttons)) + "\n" \
    + "".join(f"  {l}\n" for l in labels) + "\n"
prompt = f"Press a button ({designed_window.button_numbers()}, or its caption; q to quit):\n"
hint = f"Type a number from 1 to {len(buttons)}, a button's caption, or q to quit.\n"
def box(text): return f"\n[Szablony]\n|{text}|\n(Enter closes the box)\n"
def demo(b): return "".join(box(t) for t in boxes[b]) + "\n" + window

def write(name, data):
    with open(os.path.join(out_dir, name), "w", newline="") as f: f.write(data)

# Every button by its number, every box closed, then q.
write("all_buttons.in", "".join(f"{i + 1}\n" + "\n" * len(boxes[b]) for i, b in enumerate(buttons)) + "q\n")
write("all_buttons.out", window + "".join(prompt + demo(b) for b in buttons) + prompt)

# The input ends while the second box of the first button is open.
assert len(boxes[first]) >= 2, "the first button needs two boxes for end_in_box"
write("end_in_box.in", "1\n\n")
write("end_in_box.out", window + prompt + box(boxes[first][0]) + box(boxes[first][1]))

# Unknown input changes nothing (a word, the number after the last, 0, the start of the first
# caption); the second caption, with blanks around it, presses its button; Q closes the window.
beyond = str(len(buttons) + 1)
start = first.split()[0]
assert start != first and all(start.casefold() != b.casefold() for b in buttons)
write("caption_and_unknown.in", f"x\n{beyond}\n0\n{start}\n \t {second} \n" + "\n" * len(boxes[second]) + "Q\n")
write("caption_and_unknown.out", window + prompt + (hint + prompt) * 4 + demo(second) + prompt)
