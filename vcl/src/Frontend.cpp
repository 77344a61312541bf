#include "vcl/Frontend.h"

namespace {
Frontend* active = nullptr;
const char* const* applicationIcon = nullptr;
}  // namespace

Frontend* CurrentFrontend() noexcept { return active; }

void SetFrontend(Frontend* frontend) noexcept { active = frontend; }

void SetApplicationIcon(const char* const* xpm) noexcept { applicationIcon = xpm; }

const char* const* ApplicationIcon() noexcept { return applicationIcon; }
