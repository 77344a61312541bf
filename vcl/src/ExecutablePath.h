#pragma once
// The running program's own file.

#include <string>

// The path of the running program's executable; on a page, which has no program file, the name
// the page starts the program under (argv[0]). Empty when it cannot be read.
std::string ExecutablePath();
