#include "vcl/ControlRegistry.h"

#include <map>
#include <string>

namespace {

// Built on first use, so that registrations from any source file's start-up find it ready.
std::map<std::string, TRegisteredControl, std::less<>>& Registry() {
    static std::map<std::string, TRegisteredControl, std::less<>> registry;
    return registry;
}

}  // namespace

void RegisterControlClass(const TControlClass& controlClass, TControlFactory create) {
    Registry()[controlClass.Name().str()] = {&controlClass, create};
}

const TRegisteredControl* FindControlClass(std::string_view name) {
    auto found = Registry().find(name);
    return found == Registry().end() ? nullptr : &found->second;
}
