#pragma once
// The title rule, which gives the application its default title.

#include <string_view>

#include "vcl/AnsiString.h"

// The default application title: the file name after the last "/", up to its first ".",
// with every character after the first in lower case.
AnsiString TitleFromFileName(std::string_view path);
