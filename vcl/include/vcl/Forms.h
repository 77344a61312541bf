#pragma once
// TForm: a window, the owner and parent of the controls placed on it. (The program's form
// classes derive from it; TApplication, which creates them, is in vcl/Application.h.)

#include <cstddef>
#include <vector>

#include "vcl/Controls.h"

class TForm : public TControl {
public:
    explicit TForm(TComponent* Owner);
    ~TForm() override;
    // Color, PixelsPerInch, TextHeight and the Font's properties, besides TControl's.
    static const TControlClass& StaticClass();
    const TControlClass& Class() const override { return StaticClass(); }

    // The controls placed on this form, in creation order.
    std::vector<TControl*> Controls() const;
    // Closes the form; closing the main form ends Application->Run.
    void Close();

    TColor Color = TColor::clBtnFace;
    TFont Font;
    int PixelsPerInch = 96;  // the setting the positions, sizes and font were designed at
    int TextHeight = 13;     // the height of a line of text in Font at that setting
};

// The two orders a form's controls are gone through in.
//
// The Tab key's: given the tab orders of a window's controls, their positions in that list, the
// lowest order first; controls of one order keep the order they are given in.
std::vector<std::size_t> InTabOrder(const std::vector<int>& tabOrders);
// By place, as a page is read: whether a comes before b, by Top, then by Left.
bool PlacedBefore(const TControl& a, const TControl& b);
