// The standard library's vector<int>: construction with a size, indexed writes, appending,
// erasing, clearing and growth, with the contents shown after each stage.

#include <vcl.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "Demos.h"

void ShowVector(int n, std::vector<int> v) {
    int count = std::clamp(n, 0, static_cast<int>(std::min<std::size_t>(v.size(), INT_MAX)));
    AnsiString text = "vector: ";
    for (int i = 0; i < count; ++i) text += IntToStr(v[i]) + "  ";
    ShowMessage(text);
}

void ShowVector(std::vector<int> v) {
    int n = static_cast<int>(v.size());
    ShowVector(n, std::move(v));
}

namespace demos {

void StlVector() {
    int n = 5;
    std::vector<int> v(n);
    for (int i = 0; i < n; ++i) v[i] = static_cast<int>(i * 0.5);  // truncates: 1.5 gives 1
    ShowVector(n, v);
    ShowVector(n, v);

    v.push_back(1);
    v.push_back(0);
    v.push_back(0);
    v.erase(v.begin() + 1);
    v.pop_back();
    ShowVector(static_cast<int>(v.size()), v);
    ShowVector(v);

    v.clear();
    v.push_back(0);
    v.push_back(1);
    for (int i = 0; i < 30; ++i) v.push_back(v[v.size() - 1] + v[v.size() - 2]);
    ShowVector(v);
}

}  // namespace demos
