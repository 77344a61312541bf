#pragma once
// The lesson window: the code behind one button (its handler, the demonstration, then each
// template header it uses), numbered and coloured, in a window of its own beside the program's
// window, titled with the button's caption. While a box of that button is open, the line whose
// ShowMessage showed it is marked and scrolled into view, and the status line above the text
// says which box of the click it is. One lesson window for the program's window; F1 on another
// button, or pressing another button, shows that button's lesson in it; Escape closes it.
//
// The window does not block the boxes and the boxes do not block it: a box is modal to the
// program's window only, so the learner can scroll and read while a box waits.

#include <QPointer>
#include <QWidget>

#include <chrono>
#include <map>
#include <vector>

#include "vcl/Lesson.h"

class QLabel;
class QPlainTextEdit;

class LessonWindow final : public QWidget {
public:
    // Whether the program has a lesson for the button.
    static bool Has(const TButton& button);

    // Shows the button's lesson beside main, the window of the button's form. The keyboard
    // focus stays where it is, unless that lesson was shown already: then it moves into it.
    static void ShowFor(TButton& button, QWidget* main);
    // The button is being pressed: a lesson shown for another button of the same window
    // switches to this one.
    static void Follow(TButton& button, QWidget* main);
    // The lesson window shown now, or nullptr.
    static LessonWindow* Shown();
    // Its window was destroyed behind Qt's back (another program closed it): the lesson is
    // closed, and the next F1 shows it in a window made anew.
    static void Destroyed(LessonWindow& window);

    // Marks the line that showed the box, when it is one of the shown lesson's; nullptr, or a
    // box from elsewhere, clears the mark.
    void Mark(const BoxOrigin* box);

    const TButton* Button() const { return button_; }
    // The line marked now: its block in the text, -1 for none.
    int MarkedBlock() const { return marked_; }
    // The block of the text that shows line of the lesson's section, -1 when none does.
    int BlockOf(const LessonSection& section, unsigned line) const;
    QPlainTextEdit* Text() const { return text_; }
    QLabel* Status() const { return status_; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    explicit LessonWindow(QWidget* main);
    static LessonWindow* For(QWidget* main);

    void Load(TButton& button);
    void Place();
    void ShowIdle();

    QPointer<QWidget> main_;
    QPlainTextEdit* text_ = nullptr;
    QLabel* status_ = nullptr;
    const TButton* button_ = nullptr;
    const Lesson* lesson_ = nullptr;
    std::vector<int> sectionBlocks_;  // the block of each section's first line
    int marked_ = -1;
    // Shown beside the window without the keyboard: until then, an activation the window
    // manager gives it on mapping goes back to the program's window.
    std::chrono::steady_clock::time_point handBackUntil_;
    // How long after showing it a window manager may still activate the window on its own.
    static constexpr std::chrono::milliseconds kHandBack{2000};
    std::map<const TButton*, int> boxCounts_;  // how many boxes one click of a button shows
};

// For as long as it lives, the lesson shown marks the line of the box open now.
class LessonMark {
public:
    LessonMark();
    ~LessonMark();
    LessonMark(const LessonMark&) = delete;
    LessonMark& operator=(const LessonMark&) = delete;
};
