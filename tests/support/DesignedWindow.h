#pragma once
// The program's window as designed and what each of its buttons shows: one table for the tests
// that drive the form in the core, on the real widgets and in the terminal.

#include <string>
#include <vector>

namespace designed {

inline const char* const kCaption =
    "Szablony, wzorce, typy ogolne i programowanie ogolne (generyczne)";

// The controls at 120 pixels per inch, in creation order. A label's width is the stored one;
// on screen it follows the caption.
struct Control {
    const char* name;
    bool button;
    int left, top, width, height;
    const char* caption;
    int tabOrder;  // -1: no tab stop
};

inline const Control kControls[] = {
    {"Label1", false, 192, 16, 200, 16, "STL: https://en.cppreference.com/w/cpp/container", -1},
    {"Label2", false, 192, 48, 281, 16, "https://en.wikipedia.org/wiki/Template_(C%2B%2B)", -1},
    {"Label3", false, 192, 64, 336, 16, "https://cplusplus.com/doc/oldtutorial/templates/", -1},
    {"Label4", false, 192, 80, 391, 16,
     "https://en.wikipedia.org/wiki/Generic_programming (Programowanie generyczne)", -1},
    {"Button1", true, 24, 16, 97, 25, "STL vector", 0},
    {"Button2", true, 24, 48, 97, 25, "szablon klasy", 1},
    {"Button3", true, 24, 80, 97, 25, "<int,string>", 2},
    {"Button4", true, 24, 112, 97, 25, "specjalizacje", 3},
    {"Button6", true, 24, 176, 97, 25, "Zadanie Min", 4},
    {"Button7", true, 24, 208, 97, 25, "Zad. complex", 5},
    {"Button8", true, 24, 240, 97, 25, "Metaprogram", 6},
    {"Button5", true, 24, 144, 97, 25, "Inne param.", 7},
};

// The texts of the boxes a button shows, in order.
struct ButtonTexts {
    const char* button;
    std::vector<std::string> texts;
};

// Button1 to Button8.
inline const std::vector<ButtonTexts>& Buttons() {
    static const std::vector<ButtonTexts> buttons = {
        {"Button1",
         {"vector: 0  0  1  1  2  ", "vector: 0  0  1  1  2  ", "vector: 0  1  1  2  1  0  ",
          "vector: 0  1  1  2  1  0  ",
          "vector: 0  1  1  2  3  5  8  13  21  34  55  89  144  233  377  610  987  1597  2584  "
          "4181  6765  10946  17711  28657  46368  75025  121393  196418  317811  514229  832040  "
          "1346269  "}},
        {"Button2",
         {"1a: 0", "1b: 1", "1c: 2", "2a: (0, 0)", "2b: (1, 2)", "2b: (3, 4)", "2aSet: (5, 6)",
          "2a+2b: (6, 8)"}},
        {"Button3", {"a: (1, Malleus)", "b: (2, Maleficarum)", "a+b: (3, MalleusMaleficarum)"}},
        {"Button4",
         {"Klasa z parametrem domyslnym", "a: (1, 2)",
          "Klasa z czesciowa specjalizacja utworzona przez programiste", "b: (1, Yotz!)",
          "Klasa z calkowita specjalizacja utworzona przez programiste", "c: (1, 2)"}},
        {"Button5", {"STALA=10", "nk1: 0 0 0 0 0 0 0 0 0 0 ", "Brak tablicy", "nk2: 0"}},
        {"Button6", {"1", "0.1", "1", "0.1"}},
        {"Button7", {"complex uc=-1+1.22464679914735E-16i"}},
        {"Button8", {"Pow3<7>::result = 2187", "pow(3,7) = 2187"}},
    };
    return buttons;
}

// The texts one button shows.
inline const std::vector<std::string>& TextsOf(const char* button) {
    for (const ButtonTexts& b : Buttons())
        if (std::string(b.button) == button) return b.texts;
    static const std::vector<std::string> none;
    return none;
}

}  // namespace designed
