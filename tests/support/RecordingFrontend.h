#pragma once
// The tests' own front end: it records every box in order and can be told to throw at one.

#include <functional>
#include <string>
#include <vector>

#include "vcl/Frontend.h"
#include "vcl/Lesson.h"

struct RecordedBox {
    bool error = false;
    std::string caption;
    std::string text;
    friend bool operator==(const RecordedBox&, const RecordedBox&) = default;
};

class RecordingFrontend : public Frontend {
public:
    // Installs itself as the active front end for its lifetime.
    RecordingFrontend() : scope_(*this) {}

    void Run(TForm&) override {}
    void ShowMessage(const AnsiString& caption, const AnsiString& text) override;
    void ShowError(const AnsiString& caption, const AnsiString& text) override;

    // The texts of the message boxes (not the error boxes), in order.
    std::vector<std::string> Messages() const;
    // Forgets what was recorded.
    void Clear() {
        boxes.clear();
        origins.clear();
    }

    std::vector<RecordedBox> boxes;
    // Where each message box came from (ShowingBox), in order.
    std::vector<BoxOrigin> origins;
    // When set, called with the index of each message box as it opens (after recording it);
    // it may throw, as a box that fails would.
    std::function<void(std::size_t)> onMessage;
    // When set, called as each error box opens (after recording it).
    std::function<void()> onError;

private:
    ScopedFrontend scope_;
};
