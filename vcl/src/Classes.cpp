/*
 * Keeps the tree of ownership: a component enters its owner's list when constructed and leaves it
 * when destroyed, and an owner deletes what is still listed when it dies itself.
 */
#include "vcl/Classes.h"

#include <algorithm>

TComponent::TComponent(TComponent* Owner) : owner_(Owner) {
    if (owner_ != nullptr) owner_->Insert(this);
}

TComponent::~TComponent() {
    // Owned components go last first, so none outlives what it was built on.
    while (!components_.empty()) {
        TComponent* last = components_.back();
        components_.pop_back();
        // With its owner cleared, the component's destructor does not call Remove on the list
        // being emptied here.
        last->owner_ = nullptr;
        delete last;
    }
    if (owner_ != nullptr) owner_->Remove(this);
}

TComponent* TComponent::FindComponent(const AnsiString& name) const {
    auto found = std::find_if(components_.begin(), components_.end(),
                              [&](const TComponent* c) { return c->Name() == name; });
    return found == components_.end() ? nullptr : *found;
}

void TComponent::Insert(TComponent* component) {
    components_.push_back(component);
    Notification(component, TOperation::opInsert);
}

void TComponent::Remove(TComponent* component) noexcept {
    auto found = std::find(components_.begin(), components_.end(), component);
    if (found == components_.end()) return;
    components_.erase(found);
    // Called from ~TComponent, when the component's derived parts are already gone, so a
    // Notification may compare the pointer but not use the object as its former class.
    Notification(component, TOperation::opRemove);
}
