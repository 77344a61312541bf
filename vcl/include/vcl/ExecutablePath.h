#pragma once
// The file of the running program, as the system names it; on a page, the name the page starts
// the program under. Empty when it cannot be read.

#include <string>

std::string ExecutablePath();
// The folder of that file, with its closing '/'; empty when the file's path cannot be read.
std::string ExecutableFolder();
