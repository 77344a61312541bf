#pragma once
// The lesson window: the code behind one button (its handler, the demonstration, then each
// template header it uses), coloured, its line numbers painted beside it (they are not part of
// the text, and a copy holds none), in a window of its own beside the program's window, titled
// with the button's caption; under the code, what the lesson says of it (its note, what the
// compiler made, the wrong uses to try), each instance linked to its template's line. While a
// box of that button is open, the line whose ShowMessage showed it is marked, and so is the
// demonstration's statement that led to it with each call between, scrolled to the top of the
// view where a centred box does not stand; the status line above the text says which box of
// the click it is, where it came from and the instantiation it ran in. One lesson window for
// the program's window; F1 on another button, or pressing another button, shows that button's
// lesson in it; Escape closes it.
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

    // Marks the line that showed the box, when it is one of the shown lesson's; nullptr, or a
    // box from elsewhere, clears the mark.
    void Mark(const BoxOrigin* box);

    const TButton* Button() const { return button_; }
    // The line marked now, which showed the box: its block in the text, -1 for none; and every
    // line marked, the statement that led to the box first.
    int MarkedBlock() const { return marked_; }
    const std::vector<int>& MarkedBlocks() const { return markedBlocks_; }
    // The block of the text that shows line of the lesson's section, -1 when none does.
    int BlockOf(const LessonSection& section, unsigned line) const;
    // The number painted beside a block of the text, 0 for none (a heading, a blank between).
    unsigned LineNumberOf(int block) const;
    QPlainTextEdit* Text() const { return text_; }
    QTextBrowser* Words() const { return words_; }
    QLabel* Status() const { return status_; }
    // Shows the line of the lesson's code a link of the words names.
    void ShowPlace(const LessonPlace& place);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    explicit LessonWindow(QWidget* main);
    static LessonWindow* For(QWidget* main);

    // What a button's lesson shows, made once: its code and its words, and where each section
    // and line stands in the code.
    struct Made {
        QTextDocument* code = nullptr;
        QTextDocument* words = nullptr;
        std::vector<int> sectionBlocks;
        std::vector<unsigned> lineOfBlock;
    };

    void Load(TButton& button);
    void MakeText(const Lesson& lesson, Made& made);
    void Place();
    void ShowIdle();

    QPointer<QWidget> main_;
    QPlainTextEdit* text_ = nullptr;
    QTextBrowser* words_ = nullptr;
    QLabel* status_ = nullptr;
    std::vector<unsigned> lineOfBlock_;  // the number painted beside each block, 0 for none
    std::vector<int> markedBlocks_;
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
    std::map<const TButton*, Made> made_;
};

// For as long as it lives, the lesson shown marks the line of the box open now.
class LessonMark {
public:
    LessonMark();
    ~LessonMark();
    LessonMark(const LessonMark&) = delete;
    LessonMark& operator=(const LessonMark&) = delete;
};
