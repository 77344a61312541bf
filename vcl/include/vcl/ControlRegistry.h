#pragma once
// The registry of the control classes a form description may create, by name. It starts with
// the library's own classes (TButton, TLabel); a class of the program's own is added with one
// call before a form that names it is read:
//
//     RegisterControl<TGauge>();

#include <string_view>

#include "vcl/PublishedClass.h"

class TComponent;
class TControl;

using TControlFactory = TControl* (*)(TComponent* owner);

// Adds controlClass, or replaces the way one of that name is created.
void RegisterControlClass(const TControlClass& controlClass, TControlFactory create);
// The registered class of that name and how to create one; nullptr when there is none.
struct TRegisteredControl {
    const TControlClass* controlClass;
    TControlFactory create;
};
const TRegisteredControl* FindControlClass(std::string_view name);

template <class C>
TControl* CreateControl(TComponent* owner) {
    return new C(owner);
}

// Registers C as a class the form description may create.
template <class C>
void RegisterControl() {
    RegisterControlClass(C::StaticClass(), &CreateControl<C>);
}
