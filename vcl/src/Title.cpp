/*
 * Makes a title from a path's last component: "forms/MAIN.old.txt" gives "Main".
 */
#include "vcl/Title.h"

#include <string>

AnsiString TitleFromFileName(std::string_view path) {
    // Without a slash, npos + 1 wraps to 0, keeping everything.
    std::string_view name = path.substr(path.find_last_of('/') + 1);
    name = name.substr(0, name.find('.'));
    std::string title(name);
    for (std::size_t i = 1; i < title.size(); ++i)  // ASCII letters; other bytes stay
        if (title[i] >= 'A' && title[i] <= 'Z') title[i] = static_cast<char>(title[i] - 'A' + 'a');
    return AnsiString(std::move(title));
}
