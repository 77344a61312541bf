/*
 * Answers ancestry and property lookups by walking base_ links from the class itself upwards, so
 * the nearest match wins.
 */
#include "vcl/PublishedClass.h"

// Compares addresses, and a class inherits from itself.
bool TControlClass::InheritsFrom(const TControlClass& other) const noexcept {
    for (const TControlClass* c = this; c != nullptr; c = c->base_)
        if (c == &other) return true;
    return false;
}

const TControlClass::Property* TControlClass::FindProperty(std::string_view name) const {
    for (const TControlClass* c = this; c != nullptr; c = c->base_)
        for (const Property& property : c->properties_)
            if (property.name == name) return &property;
    return nullptr;
}
