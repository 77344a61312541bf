#pragma once
// What each control class becomes in a window: a realizer for each class, which makes the
// control's widget, registered by the code of that kind of widget (ButtonWidget.cpp,
// LabelWidget.cpp). A control whose class has no realizer of its own is made by the one of the
// nearest class it derives from; a control none of whose classes has one is left out of the
// window. The window gives every widget its name, place and size; a realizer makes the rest.
//
// A new kind of widget registers itself in its own source file:
//
//     TRealizedWidget MakeGauge(TGauge& gauge, QWidget* parent) { ... }
//     const TRegisterWidget<TGauge> registerGauge(&MakeGauge);

#include <functional>
#include <optional>

#include "vcl/Controls.h"

class QWidget;

// What a realizer made of a control.
struct TRealizedWidget {
    QWidget* widget = nullptr;
    // Its place in the window's Tab chain; none for a widget the Tab key passes over.
    std::optional<int> tabOrder;
};

// Makes the control's widget, a child of parent.
using TWidgetRealizer = std::function<TRealizedWidget(TControl& control, QWidget* parent)>;

void RegisterWidgetRealizer(const TControlClass& controlClass, TWidgetRealizer realize);
// The realizer of controlClass or of the nearest class it derives from; nullptr for none.
const TWidgetRealizer* FindWidgetRealizer(const TControlClass& controlClass);

// Registers, when the program starts, how a control of class C (or of a class derived from C
// without a realizer of its own) becomes a widget.
template <class C>
struct TRegisterWidget {
    explicit TRegisterWidget(TRealizedWidget (*realize)(C& control, QWidget* parent)) {
        RegisterWidgetRealizer(C::StaticClass(), [realize](TControl& control, QWidget* parent) {
            return realize(dynamic_cast<C&>(control), parent);
        });
    }
};
