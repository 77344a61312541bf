#pragma once
// TObject and TComponent: the root of the class tree and ownership by components.

#include <memory>
#include <vector>

#include "vcl/AnsiString.h"

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;

    // The class's own name, as the form description writes it ("TButton").
    virtual AnsiString ClassName() const { return "TObject"; }
};

enum class TOperation { opInsert, opRemove };

// A component belongs to its owner, which destroys it along with itself.
class TComponent : public TObject {
public:
    explicit TComponent(TComponent* Owner);
    ~TComponent() override;
    AnsiString ClassName() const override { return "TComponent"; }

    TComponent* Owner() const noexcept { return owner_; }
    const AnsiString& Name() const noexcept { return name_; }
    void SetName(AnsiString name) { name_ = std::move(name); }

    int ComponentCount() const noexcept { return static_cast<int>(components_.size()); }
    // Owned components in the order they were created.
    TComponent* Components(int index) const { return components_.at(index); }
    TComponent* FindComponent(const AnsiString& name) const;

protected:
    // Told when a component joins this owner or leaves it (by being destroyed).
    virtual void Notification(TComponent* /*component*/, TOperation /*operation*/) noexcept {}

private:
    void Insert(TComponent* component);
    void Remove(TComponent* component) noexcept;

    TComponent* owner_ = nullptr;
    AnsiString name_;
    std::vector<TComponent*> components_;
};
