#pragma once
// The lesson a front end shows, and what it says of the message box open now: the lesson's
// section and line that showed the box, the lines to mark (the demonstration's statement that
// led to it and each call between), and which box of its click it is. Front ends draw what
// their session says and work none of it out themselves.
//
// The number of boxes a click shows is the compiler's count (Lesson::boxes): no demonstration
// is run to count them. A box that does not stand where the compiler saw the box of its number
// keeps its number and has no count, so no box is numbered against a wrong total.

#include <optional>
#include <span>

#include "vcl/Lesson.h"

// A box of a click of the shown lesson's button, as that lesson sees it.
struct LessonBox {
    const BoxOrigin* origin = nullptr;
    // The section that holds the line that showed the box; nullptr when none does.
    const LessonSection* section = nullptr;
    // The line that showed the box; its file is nullptr when the lessons hold no such file.
    LessonPlace shown;
    // Which box of the click it is, from 1, and how many the click shows (0 when not known).
    int index = 0;
    int count = 0;
    // How the compiler saw the box come to be shown; nullptr where it saw no path to it.
    const LessonBoxPath* path = nullptr;

    // The lines to mark, the demonstration's statement first and the line that showed the box
    // last: the path's calls, else that line alone; none when no section holds it. Refers to
    // this object: valid while it lives.
    std::span<const LessonPlace> Marks() const noexcept;
};

class LessonSession {
public:
    // Shows the lesson of button; false, and no lesson shown, when the program has none for it.
    bool Show(const TButton& button) noexcept;
    void Close() noexcept;

    const TButton* Button() const noexcept { return button_; }
    const Lesson* Shown() const noexcept { return lesson_; }

    // What the shown lesson says of box; nothing when no lesson is shown or box is not one of a
    // click of its button (nullptr, or a box of another button or of no click).
    std::optional<LessonBox> Of(const BoxOrigin* box) const noexcept;
    // Of the box open now.
    std::optional<LessonBox> Open() const noexcept { return Of(ShowingBox()); }

private:
    const TButton* button_ = nullptr;
    const Lesson* lesson_ = nullptr;
};
