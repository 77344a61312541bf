#pragma once
// The registry of the control classes a form description may create, by name. A class that
// may be created registers itself with one TRegisterControl in its source file:
//
//     const TRegisterControl<TButton> registerButton;

#include <string_view>

#include "vcl/PublishedClass.h"

class TComponent;
class TControl;

using TControlFactory = TControl* (*)(TComponent* owner);

void RegisterControlClass(const TControlClass& controlClass, TControlFactory create);
// The registered class of that name and how to create one; nullptr when there is none.
struct TRegisteredControl {
    const TControlClass* controlClass;
    TControlFactory create;
};
const TRegisteredControl* FindControlClass(std::string_view name);

// Registers C, when the program starts, as a class the form description may create.
template <class C>
struct TRegisterControl {
    TRegisterControl() {
        RegisterControlClass(C::StaticClass(), [](TComponent* owner) -> TControl* { return new C(owner); });
    }
};
