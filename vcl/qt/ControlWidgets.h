#pragma once
// What each control class becomes in a window: a realizer for each class, which makes the
// control's widget. The library's own classes have theirs from the start (MakeButton,
// MakeLabel); a new kind of widget is added with one call before a window that has one is
// shown:
//
//     TRealizedWidget MakeGauge(TGauge& gauge, QWidget* parent) { ... }
//     RegisterWidget<TGauge>(&MakeGauge);
//
// A control whose class has no realizer of its own is made by the one of the nearest class it
// derives from; a control none of whose classes has one is left out of the window. The window
// gives every widget its name, place and size; a realizer makes the rest.

#include <functional>
#include <optional>

#include "vcl/Controls.h"
#include "vcl/StdCtrls.h"

class QWidget;

// What a realizer made of a control.
struct TRealizedWidget {
    QWidget* widget = nullptr;
    // Its place in the window's Tab chain; none for a widget the Tab key passes over.
    std::optional<int> tabOrder;
};

// Makes the control's widget, a child of parent.
using TWidgetRealizer = std::function<TRealizedWidget(TControl& control, QWidget* parent)>;

// Adds the realizer of controlClass, or replaces it.
void RegisterWidgetRealizer(const TControlClass& controlClass, TWidgetRealizer realize);
// The realizer of controlClass or of the nearest class it derives from; nullptr for none.
const TWidgetRealizer* FindWidgetRealizer(const TControlClass& controlClass);

// A realizer of controls of class C, from a function that takes a C.
template <class C>
TWidgetRealizer RealizerOf(TRealizedWidget (*realize)(C& control, QWidget* parent)) {
    return [realize](TControl& control, QWidget* parent) { return realize(dynamic_cast<C&>(control), parent); };
}

// Registers how a control of class C (or of a class derived from C without a realizer of its
// own) becomes a widget.
template <class C>
void RegisterWidget(TRealizedWidget (*realize)(C& control, QWidget* parent)) {
    RegisterWidgetRealizer(C::StaticClass(), RealizerOf(realize));
}

// The widgets of the library's own controls (ButtonWidget.cpp, LabelWidget.cpp).
TRealizedWidget MakeButton(TButton& button, QWidget* parent);
TRealizedWidget MakeLabel(TLabel& label, QWidget* parent);
