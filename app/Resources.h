#pragma once
// The program's resources, each handed to the library by one call. RegisterResources, which the
// library's process entry calls before it picks a front end, makes both.

// The icon the program's windows and boxes wear, MAINICON (MainIcon.cpp).
void RegisterMainIcon();
// The code behind each button, written when the program is built from the sources it compiled.
void RegisterLessons();
