#include "vcl/Frontend.h"

namespace {
Frontend* active = nullptr;
}

Frontend* CurrentFrontend() noexcept { return active; }

void SetFrontend(Frontend* frontend) noexcept { active = frontend; }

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
