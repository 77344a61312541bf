#include "vcl/Frontend.h"

namespace {
Frontend* active = nullptr;
const char* const* applicationIcon = nullptr;
}  // namespace

Frontend* CurrentFrontend() noexcept { return active; }

void SetFrontend(Frontend* frontend) noexcept { active = frontend; }

void SetApplicationIcon(const char* const* xpm) noexcept { applicationIcon = xpm; }

const char* const* ApplicationIcon() noexcept { return applicationIcon; }

// ---- The command line ----

#include "vcl/SysUtils.h"

namespace {
int argumentCount = 0;
char** arguments = nullptr;
}  // namespace

void SetProgramArguments(int argc, char** argv) noexcept {
    argumentCount = argc;
    arguments = argv;
}

int ParamCount() noexcept { return argumentCount > 0 ? argumentCount - 1 : 0; }

AnsiString ParamStr(int index) {
    if (index < 0 || index >= argumentCount || arguments == nullptr || arguments[index] == nullptr)
        return AnsiString();
    return AnsiString(arguments[index]);
}
