// Any 8-byte pattern, read as a double (shorter inputs padded with zero bytes), must come out of
// FormatFloat exactly as the slow exact reference writes it, with either decimal separator.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "ExactReference.h"
#include "vcl/NumberText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    unsigned char bytes[sizeof(double)] = {};
    std::memcpy(bytes, data, std::min(size, sizeof bytes));
    double value;
    std::memcpy(&value, bytes, sizeof value);

    for (char separator : {'.', ','}) {
        char out[vcl::kMaxFloatText];
        const std::size_t length = vcl::FormatFloat(value, separator, out);
        if (length > sizeof out) {
            std::fprintf(stderr, "FormatFloat(%s, '%c') wrote %zu characters\n",
                         ExactDecimalText(value).c_str(), separator, length);
            __builtin_trap();
        }
        const std::string written(out, length);
        const std::string expected = ReferenceFloatText(value, separator);
        if (written != expected) {
            std::fprintf(stderr, "FormatFloat(%s, '%c')\n  wrote    \"%s\"\n  expected \"%s\"\n",
                         ExactDecimalText(value).c_str(), separator, written.c_str(),
                         expected.c_str());
            __builtin_trap();
        }
    }
    return 0;
}
