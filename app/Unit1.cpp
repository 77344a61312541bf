/*
 * Ties the main window to the demonstrations: FormClass pairs the names in the form description
 * with TForm1's members, and each click handler passes straight on to one function in demos. The
 * handlers ignore the sender and keep no state.
 */
#include "Unit1.h"

#include "Demos.h"
#include "Unit1_dfm.h"

// Null until WinMain hands its address to CreateForm.
TForm1* Form1 = nullptr;

TForm1::TForm1(TComponent* Owner) : TForm(Owner) {}

// Built once, on the first call; later calls return the same object. The compiler checks the
// member pointers but not the strings, so a renamed control must change here and in the form
// description together.
const TFormClass& TForm1::FormClass() {
    static const TFormClass formClass = TFormClass("TForm1", Unit1_dfm)
        .Field("Label1", &TForm1::Label1)
        .Field("Label2", &TForm1::Label2)
        .Field("Label3", &TForm1::Label3)
        .Field("Label4", &TForm1::Label4)
        .Field("Button1", &TForm1::Button1)
        .Field("Button2", &TForm1::Button2)
        .Field("Button3", &TForm1::Button3)
        .Field("Button4", &TForm1::Button4)
        .Field("Button5", &TForm1::Button5)
        .Field("Button6", &TForm1::Button6)
        .Field("Button7", &TForm1::Button7)
        .Field("Button8", &TForm1::Button8)
        .Method("Button1Click", &TForm1::Button1Click)
        .Method("Button2Click", &TForm1::Button2Click)
        .Method("Button3Click", &TForm1::Button3Click)
        .Method("Button4Click", &TForm1::Button4Click)
        .Method("Button5Click", &TForm1::Button5Click)
        .Method("Button6Click", &TForm1::Button6Click)
        .Method("Button7Click", &TForm1::Button7Click)
        .Method("Button8Click", &TForm1::Button8Click);
    return formClass;
}

void TForm1::Button1Click(TObject*) { demos::StlVector(); }
void TForm1::Button2Click(TObject*) { demos::SzablonKlasy(); }
void TForm1::Button3Click(TObject*) { demos::IntString(); }
void TForm1::Button4Click(TObject*) { demos::Specjalizacje(); }
void TForm1::Button5Click(TObject*) { demos::InneParametry(); }
void TForm1::Button6Click(TObject*) { demos::ZadanieMin(); }
void TForm1::Button7Click(TObject*) { demos::ZadanieComplex(); }
void TForm1::Button8Click(TObject*) { demos::Metaprogram(); }
