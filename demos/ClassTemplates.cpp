// Objects of the value-holder templates TKlasa1 and TKlasa2, shown one by one.

#include <vcl.h>

#include <memory>

#include "Demos.h"
#include "TKlasa2.h"

namespace demos {

void SzablonKlasy() {
    TKlasa1<int> k1a = TKlasa1<int>();
    ShowMessage("1a: " + k1a.ToString());

    TKlasa1<int> k1b = TKlasa1<int>(1);
    ShowMessage("1b: " + k1b.ToString());

    // A heap object, deleted right after its message; held by a unique_ptr so that it is
    // deleted all the same when showing the message fails.
    std::unique_ptr<TKlasa1<int>> k1c(new TKlasa1<int>(2));
    ShowMessage("1c: " + k1c->ToString());
    k1c.reset();

    TKlasa2<int, float> k2a = TKlasa2<int, float>();
    ShowMessage("2a: " + k2a.ToString());

    TKlasa2<int, float> k2b = TKlasa2<int, float>(1, 2.0);
    ShowMessage("2b: " + k2b.ToString());

    // Shown under 2b's label, though it is an object of its own.
    std::unique_ptr<TKlasa2<int, float>> k2c(new TKlasa2<int, float>(3, 4.0));
    ShowMessage("2b: " + k2c->ToString());
    k2c.reset();

    k2a.SetA(5);
    k2a.SetB(6.0);
    ShowMessage("2aSet: " + k2a.ToString());

    ShowMessage("2a+2b: " + (k2a + k2b).ToString());
}

void IntString() {
    TKlasa2<int, AnsiString> a = TKlasa2<int, AnsiString>(1, "Malleus");
    ShowMessage("a: " + a.ToString());

    TKlasa2<int, AnsiString> b = TKlasa2<int, AnsiString>(2, "Maleficarum");
    ShowMessage("b: " + b.ToString());

    ShowMessage("a+b: " + (a + b).ToString());
}

}  // namespace demos
