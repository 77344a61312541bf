// What the program hands the library as it starts.

#include <vcl.h>

#include "Resources.h"

void RegisterResources() {
    RegisterMainIcon();
    RegisterLessons();
}
