/*
 * Keeps one table from control class to the function that makes its widget; registration adds to
 * it, and the form window looks up each control there.
 */
#include "ControlWidgets.h"

namespace {

// The library's own control classes' widgets, the first realizers.
TClassMap<TWidgetRealizer>& Realizers() {
    // Built on first use, with the button's and label's entries already in.
    static TClassMap<TWidgetRealizer> realizers = [] {
        TClassMap<TWidgetRealizer> standard;
        standard.Add(TButton::StaticClass(), RealizerOf(&MakeButton));
        standard.Add(TLabel::StaticClass(), RealizerOf(&MakeLabel));
        return standard;
    }();
    return realizers;
}

}  // namespace

void RegisterWidgetRealizer(const TControlClass& controlClass, TWidgetRealizer realize) {
    Realizers().Add(controlClass, std::move(realize));
}

const TWidgetRealizer* FindWidgetRealizer(const TControlClass& controlClass) {
    return Realizers().Find(controlClass);
}
