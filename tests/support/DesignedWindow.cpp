/*
 * Looks up controls and box texts in the designed window's tables and puts its buttons in order.
 * ButtonsSorted gathers pointers into kControls, and the top-down order and the tab order are both
 * made from it with different comparisons; a button's number is its position in the first.
 */
#include "DesignedWindow.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace designed {

const std::vector<std::string>& TextsOf(std::string_view button) {
    for (const ButtonTexts& b : Buttons())
        if (b.button == button) return b.texts;
    throw std::invalid_argument("the designed window has no button named \"" + std::string(button) + "\"");
}

const Control& ControlNamed(std::string_view name) {
    for (const Control& c : kControls)
        if (c.name == name) return c;
    throw std::invalid_argument("the designed window has no control named \"" + std::string(name) + "\"");
}

namespace {

std::vector<const Control*> ButtonsSorted(bool (*before)(const Control*, const Control*)) {
    std::vector<const Control*> buttons;
    for (const Control& c : kControls)
        if (c.button) buttons.push_back(&c);
    std::stable_sort(buttons.begin(), buttons.end(), before);
    return buttons;
}

}  // namespace

std::vector<const Control*> ButtonsFromTheTop() {
    return ButtonsSorted([](const Control* a, const Control* b) {
        // Buttons with the same top go from left to right.
        return a->top != b->top ? a->top < b->top : a->left < b->left;
    });
}

int NumberOf(std::string_view button) {
    const Control& wanted = ControlNamed(button);
    const std::vector<const Control*> column = ButtonsFromTheTop();
    // Compares addresses, not names, which works because ControlNamed and ButtonsSorted both point
    // into kControls. A control that is not a button passes ControlNamed but is missing here, and
    // throws below.
    const auto at = std::find(column.begin(), column.end(), &wanted);
    if (at == column.end()) throw std::invalid_argument(std::string(button) + " is not a button");
    return static_cast<int>(at - column.begin()) + 1;
}

std::string ButtonNumbers() { return "1-" + std::to_string(ButtonsFromTheTop().size()); }

std::vector<const Control*> TabChain() {
    return ButtonsSorted([](const Control* a, const Control* b) { return a->tabOrder < b->tabOrder; });
}

}  // namespace designed
