// Button1
#include <vector>

// Without an initializer there is nothing to deduce the element type from.
void Try() {
#if WRONG
    std::vector v;
#else
    std::vector<int> v;
#endif
}
