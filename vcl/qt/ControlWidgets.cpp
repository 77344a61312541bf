#include "ControlWidgets.h"

namespace {

// Built on first use, so that registrations from any source file's start-up find it ready.
TClassMap<TWidgetRealizer>& Realizers() {
    static TClassMap<TWidgetRealizer> realizers;
    return realizers;
}

}  // namespace

void RegisterWidgetRealizer(const TControlClass& controlClass, TWidgetRealizer realize) {
    Realizers().Add(controlClass, std::move(realize));
}

const TWidgetRealizer* FindWidgetRealizer(const TControlClass& controlClass) {
    return Realizers().Find(controlClass);
}
