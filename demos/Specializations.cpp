// Classes that fix TKlasa2's type arguments, and the array template with a constant parameter.
// Their constructors announce themselves before the demonstration shows them.

#include <vcl.h>

#include "Demos.h"
#include "TKlasa3.h"
#include "TKlasaCalkowita.h"
#include "TKlasaDomyslna.h"
#include "TTablica.h"

namespace demos {

void Specjalizacje() {
    TKlasaDomyslna<int> a(1, 2);
    ShowMessage("a: " + a.ToString());

    TKlasa3<AnsiString> b(1.0, "Yotz!");
    ShowMessage("b: " + b.ToString());

    TKlasaCalkowita c(1.0, 2);
    ShowMessage("c: " + c.ToString());
}

void InneParametry() {
    TTablica<double, 10> nk1(0.0);
    ShowMessage("nk1: " + nk1.ToString());

    TTablica<double, 0> nk2(0.0);
    ShowMessage("nk2: " + nk2.ToString());
}

}  // namespace demos
