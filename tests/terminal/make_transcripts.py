# Writes the expected transcripts (*.out) and their inputs (*.in) from the designed window
# (tests/support/designed_window.py), never from the program's output. Run it again after a change:
#   python3 tests/terminal/make_transcripts.py
import os
import sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import designed_window
out_dir = os.path.dirname(os.path.abspath(__file__))
caption = designed_window.caption
buttons = [c["caption"] for c in designed_window.from_the_top(True)]
labels = [c["caption"] for c in designed_window.from_the_top(False)]
boxes = {c["caption"]: designed_window.texts_of(c["name"]) for c in designed_window.from_the_top(True)}
assert boxes["STL vector"][4].endswith("1346269  ")
window = caption + "\n\n" + "".join(f"  {i + 1}  {b}\n" for i, b in enumerate(buttons)) + "\n" \
    + "".join(f"  {l}\n" for l in labels) + "\n"
prompt = "Press a button (1-8, or its caption; q to quit):\n"
hint = "Type a number from 1 to 8, a button's caption, or q to quit.\n"
def box(text): return f"\n[Szablony]\n|{text}|\n(Enter closes the box)\n"
def demo(b): return "".join(box(t) for t in boxes[b]) + "\n" + window

def write(name, data):
    with open(os.path.join(out_dir, name), "w", newline="") as f: f.write(data)

# Every button by its number, every box closed, then q.
write("all_buttons.in", "".join(f"{i + 1}\n" + "\n" * len(boxes[b]) for i, b in enumerate(buttons)) + "q\n")
write("all_buttons.out", window + "".join(prompt + demo(b) for b in buttons) + prompt)

# The input ends while the second box of STL vector is open.
write("end_in_box.in", "1\n\n")
write("end_in_box.out", window + prompt + box(boxes["STL vector"][0]) + box(boxes["STL vector"][1]))

# Unknown input changes nothing; a caption presses its button; Q closes the window.
write("caption_and_unknown.in", "x\n9\n0\nSTL\n \t szablon klasy \n" + "\n" * 8 + "Q\n")
write("caption_and_unknown.out", window + prompt + (hint + prompt) * 4 + demo("szablon klasy")
      + prompt)
