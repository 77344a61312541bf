#pragma once
// Control classes of the tests' own, which nothing in the library knows: the form reader and
// each front end take them from their declarations alone. RegisterTestControls lets a form
// description create them.

#include "vcl/Controls.h"
#include "vcl/StdCtrls.h"

namespace test_controls {

// A bar, with properties of its own: Progress and BarColor.
class TGauge : public TControl {
public:
    using TControl::TControl;
    static const TControlClass& StaticClass() {
        static const TControlClass c = TPublish<TGauge, TControl>("TGauge")
            .Integer("Progress", &TGauge::Progress, 0, 100)
            .Choice("BarColor", &TGauge::BarColor, kColorNames, "colour");
        return c;
    }
    const TControlClass& Class() const override { return StaticClass(); }

    int Progress = 0;
    TColor BarColor = TColor::clBlack;
};

// A button by another name, with nothing of its own.
class TBigButton : public TButton {
public:
    using TButton::TButton;
    static const TControlClass& StaticClass() {
        static const TControlClass c = TPublish<TBigButton, TButton>("TBigButton");
        return c;
    }
    const TControlClass& Class() const override { return StaticClass(); }
};

inline void RegisterTestControls() {
    RegisterControl<TGauge>();
    RegisterControl<TBigButton>();
}

}  // namespace test_controls
