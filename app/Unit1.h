#pragma once
// The main window: eight buttons, each running one demonstration, and four labels.

#include <vcl.h>

class TForm1 : public TForm {
public:  // published: the form description binds these by name
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    TLabel* Label4 = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;
    TButton* Button3 = nullptr;
    TButton* Button4 = nullptr;
    TButton* Button5 = nullptr;
    TButton* Button6 = nullptr;
    TButton* Button7 = nullptr;
    TButton* Button8 = nullptr;
    void Button1Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    void Button3Click(TObject* Sender);
    void Button4Click(TObject* Sender);
    void Button5Click(TObject* Sender);
    void Button6Click(TObject* Sender);
    void Button7Click(TObject* Sender);
    void Button8Click(TObject* Sender);

public:
    explicit TForm1(TComponent* Owner);
    AnsiString ClassName() const override { return "TForm1"; }
    // The published table and the form description compiled into the program.
    static const TFormClass& FormClass();
};

extern TForm1* Form1;
