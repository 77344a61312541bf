# Writes the expected transcripts (*.out) and their inputs (*.in) from the demonstrations' tables
# written out below, never from the program's output. Run it again after changing a table:
#   python3 tests/terminal/make_transcripts.py
import os
out_dir = os.path.dirname(os.path.abspath(__file__))
caption = "Szablony, wzorce, typy ogolne i programowanie ogolne (generyczne)"
buttons = ["STL vector", "szablon klasy", "<int,string>", "specjalizacje",
           "Inne param.", "Zadanie Min", "Zad. complex", "Metaprogram"]
labels = ["STL: https://en.cppreference.com/w/cpp/container",
          "https://en.wikipedia.org/wiki/Template_(C%2B%2B)",
          "https://cplusplus.com/doc/oldtutorial/templates/",
          "https://en.wikipedia.org/wiki/Generic_programming (Programowanie generyczne)"]
fib = [0, 1]
while len(fib) < 32: fib.append(fib[-1] + fib[-2])
boxes = {
    "STL vector": ["vector: 0  0  1  1  2  "] * 2 + ["vector: 0  1  1  2  1  0  "] * 2
                  + ["vector: " + "".join(f"{n}  " for n in fib)],
    "szablon klasy": ["1a: 0", "1b: 1", "1c: 2", "2a: (0, 0)", "2b: (1, 2)", "2b: (3, 4)",
                      "2aSet: (5, 6)", "2a+2b: (6, 8)"],
    "<int,string>": ["a: (1, Malleus)", "b: (2, Maleficarum)", "a+b: (3, MalleusMaleficarum)"],
    "specjalizacje": ["Klasa z parametrem domyslnym", "a: (1, 2)",
                      "Klasa z czesciowa specjalizacja utworzona przez programiste", "b: (1, Yotz!)",
                      "Klasa z calkowita specjalizacja utworzona przez programiste", "c: (1, 2)"],
    "Inne param.": ["STALA=10", "nk1: " + "0 " * 10, "Brak tablicy", "nk2: 0"],
    "Zadanie Min": ["1", "0.1", "1", "0.1"],
    "Zad. complex": ["complex uc=-1+1.22464679914735E-16i"],
    "Metaprogram": ["Pow3<7>::result = 2187", "pow(3,7) = 2187"],
}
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
