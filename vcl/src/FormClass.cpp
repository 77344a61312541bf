/*
 * Ties the names in a form description to a form object's fields and event handlers. Both lookups
 * search by name first, then check the form's type, and only then run the stored binder or maker
 * on it.
 */
#include "vcl/FormClass.h"

#include <algorithm>

void TFormClass::CheckForm(const TForm& form) const {
    // The form must pass every test listed; one failure throws.
    for (FormType isA : formTypes_)
        if (!isA(form))
            throw EFormClassError("The form class " + name_.str() + " cannot bind a " +
                                  form.ClassName().str() +
                                  ": its fields and handlers belong to another class");
}

template <class T>
const T* TFormClass::Find(const std::vector<Named<T>>& list, const AnsiString& name) {
    // Takes the first match; the pointer leads into the list itself and holds only while the list
    // is unchanged.
    auto found = std::find_if(list.begin(), list.end(), [&](const auto& n) { return n.name == name; });
    return found == list.end() ? nullptr : &found->value;
}

std::vector<AnsiString> TFormClass::FieldNames() const {
    std::vector<AnsiString> names;
    for (const auto& field : fields_) names.push_back(field.name);
    return names;
}

TFormClass::Binding TFormClass::BindField(TForm& form, const AnsiString& name,
                                          TComponent& component) const {
    const FieldBinder* bind = Find(fields_, name);
    // An unknown field is a result, not an exception, which leaves the wording and the line number
    // to the caller.
    if (bind == nullptr) return Binding::NoField;
    CheckForm(form);
    return (*bind)(form, component) ? Binding::Bound : Binding::WrongClass;
}

TNotifyEvent TFormClass::Handler(TForm& form, const AnsiString& name) const {
    const HandlerMaker* make = Find(methods_, name);
    // An unknown method gives an empty event.
    if (make == nullptr) return {};
    CheckForm(form);
    return (*make)(form);
}
