// Where the program is built without the Wayland client library: nothing is marked.
#include "wayland/Wayland.h"

namespace wayland {

struct ModalMark::Mark {};
ModalMark::ModalMark(QWindow*) {}
ModalMark::~ModalMark() = default;
void ModalMark::Prepare() {}

}  // namespace wayland
