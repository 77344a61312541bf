#pragma once
// The code of a lesson, as the lesson window shows it: each section under its heading, a block
// a line, coloured from the tokens the build made of the sources, its line numbers painted in
// an area beside the text (they are no part of it, so a copy of the code holds none). The lines
// of a box are marked in it, and it scrolls them clear of the box.

#include <QPlainTextEdit>

#include <map>
#include <span>
#include <vector>

#include "vcl/Lesson.h"

class LessonCode final : public QPlainTextEdit {
public:
    explicit LessonCode(QWidget* parent);

    // Shows the lesson's code, made the first time and kept: showing another lesson swaps its
    // document in. Unmarks.
    void Show(const Lesson& lesson);
    // The widest line of the lesson shown, in characters, its number and the space between
    // included.
    int Columns() const;
    // The width of the area with the numbers, in Qt's units.
    int NumbersWidth() const;

    // The block that shows the place in the lesson shown, -1 when none does.
    int BlockOf(const LessonPlace& place) const;
    // The number painted beside a block, 0 for none (a heading, a blank between).
    unsigned LineNumberOf(int block) const;

    // Marks the lines, the last one most (it showed the box), and scrolls them to the top of
    // the view where they fit, else that last one; none unmarks.
    void Mark(std::span<const LessonPlace> lines);
    // The block marked most, -1 for none.
    int MarkedBlock() const { return markedBlocks_.empty() ? -1 : markedBlocks_.back(); }
    // Scrolls, as little as it can, for the marked lines (else the one marked most) to stand in
    // view and clear of that rectangle of the screen, in Qt's units, and none under it.
    void ScrollClearOf(const QRect& box);

    // Shows the line at the place, in the middle of the view.
    void ShowPlace(const LessonPlace& place);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class Numbers;
    class Highlighter;

    // One block of the code: a line of a file, or a heading or blank (no file).
    struct Line {
        const LessonFile* file = nullptr;
        unsigned line = 0;
        bool heading = false;
    };
    struct Made {
        QTextDocument* document = nullptr;
        std::vector<Line> lines;
        std::vector<int> sectionBlocks;  // the block of each section's first line
        int digits = 1;                  // of the widest line number
    };

    Made& MakeFor(const Lesson& lesson);
    void PaintNumbers(QWidget* area, const QRect& rect);

    Numbers* numbers_;
    std::map<const Lesson*, Made> made_;
    const Lesson* lesson_ = nullptr;
    const Made* shown_ = nullptr;
    std::vector<int> markedBlocks_;  // in the order given, the one marked most last
};
