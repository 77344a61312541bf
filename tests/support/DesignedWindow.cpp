#include "DesignedWindow.h"

#include <stdexcept>

namespace designed {

const std::vector<std::string>& TextsOf(std::string_view button) {
    for (const ButtonTexts& b : Buttons())
        if (b.button == button) return b.texts;
    throw std::invalid_argument("the designed window has no button named \"" + std::string(button) + "\"");
}

}  // namespace designed
