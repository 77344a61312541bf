/*
 * Keeps which button's lesson is open and describes a box in its terms. Show sets button and
 * lesson together, Close clears both, and Of answers only for a box that came from that same
 * button object.
 */
#include "vcl/LessonSession.h"

std::span<const LessonPlace> LessonBox::Marks() const noexcept {
    if (section == nullptr) return {};
    if (path != nullptr) return path->calls;
    // Points into this LessonBox, so the span ends with it.
    return {&shown, 1};
}

bool LessonSession::Show(const TButton& button) noexcept {
    lesson_ = LessonFor(button);
    button_ = lesson_ != nullptr ? &button : nullptr;
    return lesson_ != nullptr;
}

void LessonSession::Close() noexcept {
    button_ = nullptr;
    lesson_ = nullptr;
}

std::optional<LessonBox> LessonSession::Of(const BoxOrigin* box) const noexcept {
    if (lesson_ == nullptr || box == nullptr || box->button != button_) return std::nullopt;
    LessonBox seen;
    seen.origin = box;
    seen.index = box->index;
    seen.section = lesson_->Find(box->file, box->line);
    // A box outside the lesson's sections can still get its file from the book.
    const LessonFile* file = nullptr;
    if (seen.section != nullptr) file = seen.section->file;
    else if (const LessonBook* book = ApplicationLessons()) file = book->File(box->file);
    seen.shown = {file, box->line};
    seen.path = lesson_->PathOf(*box);
    // Counted only where the box stands where the compiler saw the box of its number.
    if (seen.path != nullptr) seen.count = static_cast<int>(lesson_->boxes.size());
    return seen;
}
