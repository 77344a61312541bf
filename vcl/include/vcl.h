#pragma once
// The stand-in class library: everything the program uses, in one header.

#include <complex>
#include <vector>

#include "vcl/AnsiString.h"
#include "vcl/Application.h"
#include "vcl/Classes.h"
#include "vcl/Controls.h"
#include "vcl/Dialogs.h"
#include "vcl/FormClass.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/SysUtils.h"

// The Windows GUI entry point's types; the library's process entry calls the program's WinMain.
using HINSTANCE = void*;
using LPSTR = char*;
#define WINAPI

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);

// The program's own too: hands the library the program's resources (SetApplicationIcon,
// SetApplicationLessons). The process entry calls it first, before it picks a front end.
void RegisterResources();
