#pragma once
// The standard controls: TButton and TLabel.

#include "vcl/Controls.h"

class TButton : public TControl {
public:
    using TControl::TControl;
    // TabOrder and OnClick, besides TControl's.
    static const TControlClass& StaticClass();
    const TControlClass& Class() const override { return StaticClass(); }

    // Runs OnClick inside the event barrier: EAbort is dropped, any other exception is shown
    // with Application->ShowException, and the program goes on. Nothing escapes.
    void Click() noexcept;

    int TabOrder = -1;
    TNotifyEvent OnClick;
};

class TLabel : public TControl {
public:
    using TControl::TControl;
    // AutoSize, besides TControl's.
    static const TControlClass& StaticClass();
    const TControlClass& Class() const override { return StaticClass(); }
    // With AutoSize, the width becomes the caption's.
    void AdjustSize(const std::function<int(const AnsiString&)>& textWidth) override;

    bool AutoSize = true;  // the width follows the caption as the screen shows it
};
