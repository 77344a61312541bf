// What the lesson says of each button beside its code, and of each wrong use it offers to try:
// in English here, in the learner's language through the catalogue.

#include <iterator>

#include "vcl/Lesson.h"
#include "vcl/Translate.h"

namespace {

// Holds the lesson's explanations as one constant table and hands it out as a read-only view. Each
// entry pairs a key with its English text: first the buttons, under the names TForm1 gives them,
// then the wrong uses, under short names of their own. The table is fixed before the program runs,
// when no language is known yet, so N_ can only mark a text and translation has to happen where an
// entry is read. The compiler cannot check the keys, so renaming a button means changing its key
// too. Neighbouring literals join with nothing between, so "erase, " needs its final space.
constexpr LessonNote kNotes[] = {
    {"Button1",
     N_("vector is a class template of the standard library: std::vector<int> is the class the "
        "compiler made from it for int, with each member the demonstration calls (push_back, erase, "
        "pop_back, clear, operator[]) made for int. ShowVector takes the vector by value, so each "
        "call works on a copy of its own. In the loop i * 0.5 is a double, cut toward zero when it "
        "is stored in an int: 1.5 becomes 1.")},
    {"Button2",
     N_("TKlasa1<int> and TKlasa2<int, float> are classes the compiler makes from the templates "
        "TKlasa1 and TKlasa2, one class for each list of arguments. A member of a class template "
        "is made only when something uses it. Two of the objects are made with new and deleted "
        "right after their box, held by std::unique_ptr; the sixth box shows that heap object under "
        "the label 2b.")},
    {"Button3",
     N_("The same template TKlasa2, with AnsiString for T2: its one operator+ adds the numbers and "
        "joins the strings, because + on values of T2 means what + means for the type that T2 "
        "stands for. TKlasa2<int, AnsiString> is a class of its own, apart from TKlasa2<int, "
        "float>, and its SetB is never made, since nothing calls it.")},
    {"Button4",
     N_("TKlasaDomyslna<int> takes its second argument from the default: it is "
        "TKlasaDomyslna<int, int>. TKlasa3 and TKlasaCalkowita fix TKlasa2's arguments by deriving "
        "from it. Their messages call them a partial and a full specialisation, but the first is a "
        "template of its own and the second an ordinary class. Each constructor shows its box "
        "before the demonstration shows the object.")},
    {"Button5",
     N_("STALA is a template parameter that is a constant, not a type: TTablica<double, 10> holds "
        "an array of ten doubles, its length fixed when the program is built. TTablica<double, 0> "
        "is made from the partial specialisation TTablica<T, 0>, which holds one value and no "
        "array, since an array of length zero is not valid C++.")},
    {"Button6",
     N_("Min(x, y) deduces T from its arguments: int for x and y, double for p and q, one function "
        "made for each. Both arguments must give the same T. On a tie Min returns y, its second "
        "argument, where std::min returns its first. Task: make Min(1, 2.0) compile in two ways, "
        "by naming T as in Min<double>(1, 2.0), and by giving both arguments one type.")},
    {"Button7",
     N_("complex<double> is a class template of the standard library, made here for double. e to "
        "the power i pi is exactly -1, but pi as a double falls a little short of the true pi, so "
        "the imaginary part is the sine of that double, 1.22464679914735E-16, written in scientific "
        "form since it is below 0.0001. Task: work out exp(i pi / 2), which should be i, and see "
        "which part is not exact.")},
    {"Button8",
     N_("Pow3<7>::result is worked out by the compiler: Pow3<7> needs Pow3<6>, and so on down to "
        "Pow3<0>, the full specialisation that ends the recursion; the program only reads the "
        "finished 2187. pow(3,7) is worked out when the button is pressed, in floating point, and "
        "comes to the same.")},

    // The wrong uses to try (tools/lesson/tries), by name.
    {"vector-no-type",
     N_("Without an argument to deduce it from, the compiler cannot tell what the vector holds: "
        "name the type.")},
    {"complex-tostring",
     N_("TKlasa1<std::complex<double>> can be made, set and read, since nothing needs an "
        "AnsiString of a complex number until ToString is called: only then is ToString made, "
        "and only then does the compiler refuse it.")},
    {"ctad-sum",
     N_("From the constructor's arguments the compiler deduces TKlasa2<int, const char*>: a "
        "string literal is a pointer to characters, and two pointers cannot be added. The "
        "object itself is made; only operator+ fails, when it is made. Deduced from an "
        "AnsiString, T2 is AnsiString, whose + joins.")},
    {"default-first",
     N_("Only the second parameter has a default: the first argument must be given.")},
    {"zero-length-array",
     N_("Without its specialisation for 0, TTablica<double, 0> would declare an array of length "
        "zero, which C++ does not allow. g++ and clang accept one as an extension of their own "
        "and refuse it only when told to keep to the standard, with -pedantic-errors; the "
        "specialisation needs no array.")},
    {"min-conflict",
     N_("From 1 the compiler deduces T = int, from 2.0 T = double: one T cannot be both, so Min "
        "is not made at all. Naming T leaves nothing to deduce; 1 is then converted to double.")},
    {"complex-int",
     N_("complex<int> times a double: the standard's operator* takes one T on both sides, and "
        "int and double are not one type. complex<double> keeps both parts as doubles.")},
    {"pow3-negative",
     N_("Pow3 requires N >= 0, so Pow3<-1> is refused at once, with one error. Without the "
        "constraint, Pow3<-1> would ask for Pow3<-2>, and so on, until the compiler gives up "
        "at its limit of nested instantiations.")},
};

}  // namespace

// The span is a pointer and a length taken from the array itself: 16 entries now, eight buttons
// and eight wrong uses, and an added entry is counted with no change here. Nothing is copied or
// allocated, so there is nothing to throw. The view stays valid for the whole run because kNotes
// has static storage, and since the table is constexpr it is ready even for a call made while
// another file's globals are being initialised. The unnamed namespace hides kNotes, so other files
// reach it through this function, in the order written above.
std::span<const LessonNote> LessonNotes() noexcept { return kNotes; }
