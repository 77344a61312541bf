#pragma once

#include "vcl/Controls.h"

class TButton : public TControl {
public:
    using TControl::TControl;
    AnsiString ClassName() const override { return "TButton"; }

    // Runs OnClick inside the event barrier: EAbort is dropped, any other exception is shown
    // with Application->ShowException, and the program goes on.
    void Click();

    int TabOrder = -1;
    TNotifyEvent OnClick;
};

class TLabel : public TControl {
public:
    using TControl::TControl;
    AnsiString ClassName() const override { return "TLabel"; }

    bool AutoSize = true;  // the front end fits the width to the caption
};
