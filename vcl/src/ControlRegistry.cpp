/*
 * Finds, by class name, the description and factory of a control that a form description asks for.
 */
#include "vcl/ControlRegistry.h"

#include <map>
#include <string>

#include "vcl/StdCtrls.h"

namespace {

using Registry = std::map<std::string, TRegisteredControl, std::less<>>;

template <class C>
void Add(Registry& registry) {
    registry[C::StaticClass().Name().str()] = {&C::StaticClass(), &CreateControl<C>};
}

// The library's own control classes, the registry's first entries.
Registry& Classes() {
    // Built on first use, so a class may be registered during static initialisation, whatever the
    // order of the source files.
    static Registry registry = [] {
        Registry standard;
        Add<TButton>(standard);
        Add<TLabel>(standard);
        return standard;
    }();
    return registry;
}

}  // namespace

void RegisterControlClass(const TControlClass& controlClass, TControlFactory create) {
    // A name registered again replaces the earlier entry.
    Classes()[controlClass.Name().str()] = {&controlClass, create};
}

const TRegisteredControl* FindControlClass(std::string_view name) {
    auto found = Classes().find(name);
    return found == Classes().end() ? nullptr : &found->second;
}
