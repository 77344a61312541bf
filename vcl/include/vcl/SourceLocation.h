#pragma once
// Where in the program's sources a call was made: std::source_location where the standard
// library has it, otherwise a stand-in with the same members, made from the compiler's
// builtins (clang before 15 with libstdc++, and the web build's older libc++, lack it).
// Either one, as a defaulted argument, names the line of the call; only the standard one names
// the function the call was made in (the stand-in's name is empty).

#if __has_include(<source_location>)
#include <source_location>
#endif

#if defined(__cpp_lib_source_location)
using TSourceLocation = std::source_location;
#else
class TSourceLocation {
public:
    static constexpr TSourceLocation current(const char* file = __builtin_FILE(),
                                             unsigned line = __builtin_LINE()) noexcept {
        TSourceLocation location;
        location.file_ = file;
        location.line_ = line;
        return location;
    }
    constexpr const char* file_name() const noexcept { return file_; }
    constexpr unsigned line() const noexcept { return line_; }
    constexpr const char* function_name() const noexcept { return ""; }

private:
    const char* file_ = "";
    unsigned line_ = 0;
};
#endif
