// The entry of the widget test programs on the offscreen platform: options --setenv=NAME=value
// set the environment the program's screen needs before Qt starts.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "QtSession.h"

int main(int argc, char** argv) {
    int kept = 0;
    for (int i = 0; i < argc; ++i) {
        std::string_view argument = argv[i];
        constexpr std::string_view option = "--setenv=";
        std::size_t equals = argument.find('=', option.size());
        if (i > 0 && argument.substr(0, option.size()) == option && equals != std::string_view::npos) {
            std::string name(argument.substr(option.size(), equals - option.size()));
            setenv(name.c_str(), argv[i] + equals + 1, 1);
            continue;
        }
        argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    ::testing::InitGoogleTest(&argc, argv);
    // The offscreen platform shows nothing; these tests ask for it by name to drive the widgets.
    ::testing::AddGlobalTestEnvironment(new QtFrontendEnvironment(QtPlatforms::Invisible));
    return RUN_ALL_TESTS();
}
