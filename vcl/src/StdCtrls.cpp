#include "vcl/StdCtrls.h"

#include "vcl/Application.h"
#include "vcl/Lesson.h"

// ---- TButton ----

const TControlClass& TButton::StaticClass() {
    static const TControlClass c = TPublish<TButton, TControl>("TButton")
        .Integer("TabOrder", &TButton::TabOrder, 0, 32767)
        .Event("OnClick", &TButton::OnClick);
    return c;
}

// A function of its own wherever it is called from, as is every function that catches: the page
// keeps landing pads only in the functions it names (vcl/web/CMakeLists.txt).
[[gnu::noinline]] void TButton::Click() noexcept {
    if (!OnClick) return;
    const ClickShown click(*this);
    try {
        OnClick(this);
    } catch (...) {
        if (Application != nullptr) Application->HandleCurrentException();
    }
}

// ---- TLabel ----

const TControlClass& TLabel::StaticClass() {
    static const TControlClass c = TPublish<TLabel, TControl>("TLabel")
        .Boolean("AutoSize", &TLabel::AutoSize);
    return c;
}

void TLabel::AdjustSize(const std::function<int(const AnsiString&)>& textWidth) {
    if (!AutoSize) return;
    int width = textWidth(Caption);
    if (width >= 0) Width = width;
}
