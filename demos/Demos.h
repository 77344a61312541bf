#pragma once
// The eight demonstrations, one for each of the window's buttons. Each shows its results one
// message box after another and keeps nothing between runs.

#include <vector>

namespace demos {

void StlVector();       // "STL vector"
void SzablonKlasy();    // "szablon klasy"
void IntString();       // "<int,string>"
void Specjalizacje();   // "specjalizacje"
void InneParametry();   // "Inne param."
void ZadanieMin();      // "Zadanie Min"
void ZadanieComplex();  // "Zad. complex"
void Metaprogram();     // "Metaprogram"

}  // namespace demos

// Shows the first n elements of v ("vector: " and each element followed by two spaces).
// A count beyond v's size shows all of v; a count of zero or less shows none.
void ShowVector(int n, std::vector<int> v);
// Shows all elements of v.
void ShowVector(std::vector<int> v);
