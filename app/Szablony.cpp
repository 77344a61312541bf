// The program's entry point: bring the application up, create the main window, run it.

#include <vcl.h>

#include "Unit1.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    try {
        Application->Initialize();
        Application->CreateForm(&Form1);
        Application->Run();
    } catch (Exception& exception) {
        Application->ShowException(&exception);
    } catch (std::exception& exception) {
        // A standard exception carries a text of its own (running out of memory among them).
        Exception report(ExceptionText(exception));
        Application->ShowException(&report);
    } catch (...) {
        try {
            throw Exception("");
        } catch (Exception& exception) {
            Application->ShowException(&exception);
        }
    }
    return 0;
}
