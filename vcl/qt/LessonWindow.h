#pragma once
// The lesson window: the code behind one button (its handler, the demonstration, then each
// template header it uses; see LessonCode.h), in a window of its own beside the program's
// window, titled with the button's caption; under the code, what the lesson says of it (its
// note, what the compiler made, the wrong uses to try), each instance linked to its template's
// line. While a box of that button is open, its lines are marked in the code, clear of the box,
// and the status line above the code says which box of the click it is, where it came from and
// the instantiation it ran in, as the window's lesson session says. It stays above the
// program's window while shown. One lesson window for the program's window; F1 on another
// button, or pressing another button, shows that button's lesson in it; Escape closes it.
//
// The window does not block the boxes and the boxes do not block it: a box is modal to the
// program's window only, so the learner can scroll and read while a box waits.

#include <QPointer>
#include <QWidget>

#include <chrono>
#include <map>

#include "vcl/Lesson.h"
#include "vcl/LessonSession.h"
#include "WindowPlace.h"

class LessonCode;
class QLabel;
class QTextBrowser;
class QTextDocument;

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

    // Marks the lines of the box, when it is one of a click of the shown lesson's button, and
    // says in the status line which box of the click it is; nullptr, or a box from elsewhere,
    // clears the marks.
    void Mark(const BoxOrigin* box);

    const TButton* Button() const { return session_.Button(); }

    ~LessonWindow() override;
    void setVisible(bool visible) override;

protected:
    bool event(QEvent* event) override;
    // A box shown while a line is marked: the text scrolls for the marked lines to stand
    // clear of it.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    explicit LessonWindow(QWidget* main);
    static LessonWindow* For(QWidget* main);

    void Load(TButton& button);
    // Puts the words of the lesson loaded in their panel, made the first time.
    void ShowWords();
    // Beside the program's window (LessonWindowPlace.cpp).
    void Place();
    void ShowIdle();

    QPointer<QWidget> main_;
    HideAfterLastFrame hide_{this};
    LessonCode* code_ = nullptr;
    QTextBrowser* words_ = nullptr;
    QLabel* status_ = nullptr;
    LessonSession session_;
    // Shown beside the window without the keyboard: until then, an activation the window
    // manager gives it on mapping goes back to the program's window.
    std::chrono::steady_clock::time_point handBackUntil_;
    // Shown beside the window without the keyboard: the window manager is asked to hand the
    // activation back once the window has drawn itself.
    bool handBackOnPaint_ = false;
    std::map<const TButton*, QTextDocument*> madeWords_;  // each button's, made once
};

// For as long as it lives, the lesson shown marks the line of the box open now.
class LessonMark {
public:
    LessonMark();
    ~LessonMark();
    LessonMark(const LessonMark&) = delete;
    LessonMark& operator=(const LessonMark&) = delete;
};
