/*
 * Appends message and error boxes to one list before calling their hooks, so a hook that throws
 * still leaves its box recorded.
 */
#include "RecordingFrontend.h"

void RecordingFrontend::ShowMessage(const AnsiString& caption, const AnsiString& text) {
    boxes.push_back({false, caption.str(), text.str()});
    // A null origin adds nothing, nor do error boxes, so an index into origins may not match
    // boxes.
    if (const BoxOrigin* origin = ShowingBox()) origins.push_back(*origin);
    if (onMessage) onMessage(boxes.size() - 1);
}

void RecordingFrontend::ShowError(const AnsiString& caption, const AnsiString& text) {
    boxes.push_back({true, caption.str(), text.str()});
    if (onError) onError();
}

std::vector<std::string> RecordingFrontend::Messages() const {
    std::vector<std::string> texts;
    for (const RecordedBox& box : boxes)
        if (!box.error) texts.push_back(box.text);
    return texts;
}
