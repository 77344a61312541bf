/*
 * Builds one text document per lesson and keeps it, with a table that says for each block which
 * file line it shows. MakeFor fills both together. The highlighter, the number area and the
 * marking all go through that table or the list of section starts, so text and table have to stay
 * in step block for block. Show picks the current lesson and has to come before places can be
 * found: until then BlockOf gives -1 and LineNumberOf 0. Mark records the blocks that
 * ScrollClearOf later moves out from under a box.
 */
#include "LessonCode.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextDocumentLayout>
#include <QScrollBar>
#include <QSyntaxHighlighter>
#include <QTextBlock>

#include <algorithm>

#include "QtUnits.h"

namespace {

// The size is passed along because a string_view need not end in a null character.
QString FromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A palette for reading on white: each kind of token in its own ink.
QTextCharFormat Ink(TokenKind kind) {
    QTextCharFormat format;
    // There is no default: a kind without a case keeps an empty format and shows in the view's
    // ordinary text colour.
    switch (kind) {
        case TokenKind::Plain:
        case TokenKind::Operator: format.setForeground(QColor(0x20, 0x20, 0x20)); break;
        case TokenKind::Keyword:
            format.setForeground(QColor(0x00, 0x33, 0xb3));
            format.setFontWeight(QFont::Bold);
            break;
        case TokenKind::Type: format.setForeground(QColor(0x00, 0x6e, 0x7a)); break;
        case TokenKind::Name:
            format.setForeground(QColor(0x7a, 0x3e, 0x00));
            format.setFontWeight(QFont::Bold);
            break;
        case TokenKind::String: format.setForeground(QColor(0xa3, 0x15, 0x15)); break;
        case TokenKind::Number: format.setForeground(QColor(0x0b, 0x6b, 0x2b)); break;
        case TokenKind::Comment:
            format.setForeground(QColor(0x3d, 0x7a, 0x3d));
            format.setFontItalic(true);
            break;
        case TokenKind::Preprocessor: format.setForeground(QColor(0x80, 0x00, 0x80)); break;
    }
    return format;
}

QTextCharFormat HeadingInk() {
    QTextCharFormat format;
    format.setForeground(QColor(0x20, 0x20, 0x20));
    format.setFontWeight(QFont::Bold);
    return format;
}

const QColor kMarkedLine(0xff, 0xe8, 0x8c);
// The statement that led to the box, and each call between.
const QColor kCallingLine(0xd9, 0xe8, 0xff);
const QColor kLineNumber(0x80, 0x80, 0x80);
const QColor kNumbersBackground(0xf3, 0xf3, 0xf3);

// The UTF-16 code units of UTF-8 text: one for each character, two for one beyond the
// Basic Multilingual Plane.
int Utf16Length(std::string_view utf8) {
    int units = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        // Continuation bytes (10xxxxxx) add nothing, so the two bytes c3 a9 count 1. A lead byte
        // from f0 up counts once here and once more below, so a four-byte character gives 2, its
        // surrogate pair.
        if ((byte & 0xc0) != 0x80) ++units;
        if (byte >= 0xf0) ++units;
    }
    return units;
}

QString SectionHeading(const LessonSection& section) {
    const QString file = FromView(section.file->name);
    if (section.first == section.last) return QtTr("%1, line %2").arg(file).arg(section.first);
    return QtTr("%1, lines %2-%3").arg(file).arg(section.first).arg(section.last);
}

// Zero has one digit too; 120 goes to 12, then 1, and gives 3.
int Digits(unsigned n) {
    int digits = 1;
    while (n >= 10) {
        n /= 10;
        ++digits;
    }
    return digits;
}

}  // namespace

// Colours each line from its file's tokens, and each heading.
class LessonCode::Highlighter final : public QSyntaxHighlighter {
public:
    Highlighter(QTextDocument* document, const std::vector<Line>& lines) : QSyntaxHighlighter(document), lines_(lines) {
        // The inks are indexed by the kind's number, so this loop has to reach the highest kind.
        // One numbered after Operator would make highlightBlock read past the end of the vector.
        for (int kind = 0; kind <= static_cast<int>(TokenKind::Operator); ++kind)
            inks_.push_back(Ink(static_cast<TokenKind>(kind)));
    }

protected:
    void highlightBlock(const QString&) override {
        const int block = currentBlock().blockNumber();
        if (block < 0 || static_cast<std::size_t>(block) >= lines_.size()) return;
        const Line& line = lines_[static_cast<std::size_t>(block)];
        if (line.heading) {
            setFormat(0, currentBlock().length(), heading_);
            return;
        }
        if (line.file == nullptr) return;
        // Token offsets count bytes of the UTF-8 file, while setFormat counts UTF-16 units from
        // the start of the block, hence the conversion. Each token is put where the one before it
        // ended, so the tokens have to cover the line in order and without gaps.
        int at = 0;
        for (const LessonToken& token : line.file->LineTokensOf(line.line)) {
            const int length = Utf16Length(line.file->text.substr(token.begin, token.length));
            setFormat(at, length, inks_[static_cast<std::size_t>(token.kind)]);
            at += length;
        }
    }

private:
    // Refers to the vector inside a Made in the editor's map. Map entries do not move when others
    // are added, so the reference holds as more lessons are made.
    const std::vector<Line>& lines_;
    std::vector<QTextCharFormat> inks_;
    QTextCharFormat heading_ = HeadingInk();
};

// The area beside the text that the line numbers are painted in.
class LessonCode::Numbers final : public QWidget {
public:
    explicit Numbers(LessonCode* code) : QWidget(code), code_(code) {}

protected:
    // The editor knows where its blocks stand, so it does the drawing, but on this widget and
    // within this widget's own paint event.
    void paintEvent(QPaintEvent* event) override { code_->PaintNumbers(this, event->rect()); }

private:
    LessonCode* code_;
};

LessonCode::LessonCode(QWidget* parent) : QPlainTextEdit(parent), numbers_(new Numbers(this)) {
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& rect, int dy) {
        // A vertical scroll moves the pixels already painted and repaints only what comes into
        // view; otherwise just the strip beside the changed text is repainted.
        if (dy != 0) numbers_->scroll(0, dy);
        else numbers_->update(0, rect.y(), numbers_->width(), rect.height());
    });
    setViewportMargins(NumbersWidth(), 0, 0, 0);
}

int LessonCode::NumbersWidth() const {
    // One digit's width is left free on each side: a lesson with three-digit numbers gets five
    // widths, and three are reserved before any lesson is shown.
    return fontMetrics().horizontalAdvance(QLatin1Char('0')) * ((shown_ != nullptr ? shown_->digits : 1) + 2);
}

void LessonCode::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    const QRect inside = contentsRect();
    numbers_->setGeometry(inside.left(), inside.top(), NumbersWidth(), inside.height());
}

void LessonCode::PaintNumbers(QWidget* area, const QRect& rect) {
    QPainter painter(area);
    painter.fillRect(rect, kNumbersBackground);
    painter.setPen(kLineNumber);
    painter.setFont(font());
    const int margin = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    QTextBlock block = firstVisibleBlock();
    // The viewport has no top margin, so its heights are valid in the number area as well, and
    // each number lines up with its block.
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    while (block.isValid() && top <= rect.bottom()) {
        const int bottom = top + qRound(blockBoundingRect(block).height());
        const unsigned number = LineNumberOf(block.blockNumber());
        if (block.isVisible() && bottom >= rect.top() && number > 0)
            painter.drawText(0, top, area->width() - margin, fontMetrics().height(), Qt::AlignRight,
                             QString::number(number));
        block = block.next();
        top = bottom;
    }
}

LessonCode::Made& LessonCode::MakeFor(const Lesson& lesson) {
    // Keyed by the lesson's address, so a lesson has to stay where it is for as long as this
    // widget is used. A new entry has no document yet, which is how a first call is told from
    // later ones.
    Made& made = made_[&lesson];
    if (made.document != nullptr) return made;
    // The whole text at once, a block a line under each section's heading, a blank block
    // between sections; the colours are the highlighter's.
    QString text;
    unsigned lastLine = 0;
    for (const LessonSection& section : lesson.sections) {
        if (!made.lines.empty()) {
            // The first newline ends the section's last line, the second ends the blank block,
            // which gets its own empty entry in the table.
            text += QStringLiteral("\n\n");
            made.lines.emplace_back();
        }
        text += SectionHeading(section);
        made.lines.push_back({nullptr, 0, true});
        made.sectionBlocks.push_back(static_cast<int>(made.lines.size()));
        for (unsigned n = section.first; n <= section.last; ++n) {
            text += QLatin1Char('\n') + FromView(section.file->Line(n));
            made.lines.push_back({section.file, n, false});
        }
        lastLine = std::max(lastLine, section.last);
    }
    made.digits = Digits(lastLine);
    made.document = new QTextDocument(this);
    // QPlainTextEdit refuses a document that has any other layout, so this has to be set before
    // Show hands the document over.
    made.document->setDocumentLayout(new QPlainTextDocumentLayout(made.document));
    made.document->setDefaultFont(font());
    made.document->setPlainText(text);
    (new Highlighter(made.document, made.lines))->rehighlight();
    return made;
}

void LessonCode::Show(const Lesson& lesson) {
    Made& made = MakeFor(lesson);
    lesson_ = &lesson;
    // Set before the margins below, since NumbersWidth reads the digits of the lesson shown. The
    // old marks are dropped because their block numbers belong to the previous document.
    shown_ = &made;
    markedBlocks_.clear();
    setExtraSelections({});
    setDocument(made.document);
    setViewportMargins(NumbersWidth(), 0, 0, 0);
    const QRect inside = contentsRect();
    numbers_->setGeometry(inside.left(), inside.top(), NumbersWidth(), inside.height());
    numbers_->update();
    moveCursor(QTextCursor::Start);
}

int LessonCode::Columns() const {
    if (lesson_ == nullptr) return 0;
    std::size_t widest = 0;
    for (const LessonSection& section : lesson_->sections)
        for (unsigned n = section.first; n <= section.last; ++n) widest = std::max(widest, section.file->Line(n).size());
    // Adds the same digits and two spaces that NumbersWidth reserves: a widest line of 96 with
    // three-digit numbers gives 101.
    return static_cast<int>(widest) + shown_->digits + 2;
}

int LessonCode::BlockOf(const LessonPlace& place) const {
    if (lesson_ == nullptr || place.file == nullptr) return -1;
    const LessonSection* section = lesson_->Find(place.file->name, place.line);
    if (section == nullptr) return -1;
    const auto index = static_cast<std::size_t>(section - lesson_->sections.data());
    if (index >= shown_->sectionBlocks.size()) return -1;
    return shown_->sectionBlocks[index] + static_cast<int>(place.line - section->first);
}

unsigned LessonCode::LineNumberOf(int block) const {
    if (shown_ == nullptr || block < 0 || static_cast<std::size_t>(block) >= shown_->lines.size()) return 0;
    return shown_->lines[static_cast<std::size_t>(block)].line;
}

void LessonCode::Mark(std::span<const LessonPlace> lines) {
    markedBlocks_.clear();
    // The last place decides: if the lesson does not show it, nothing is marked, even where the
    // earlier places could be.
    const int block = lines.empty() ? -1 : BlockOf(lines.back());
    if (block < 0) {
        setExtraSelections({});
        return;
    }
    QList<QTextEdit::ExtraSelection> selections;
    for (const LessonPlace& place : lines) {
        const int at = BlockOf(place);
        // Earlier places on the same line as the last are skipped, so that block is added once, at
        // the end, where MarkedBlock looks for it, and keeps the stronger colour.
        if (at < 0 || (at == block && &place != &lines.back())) continue;
        markedBlocks_.push_back(at);
        QTextEdit::ExtraSelection selection;
        selection.cursor = QTextCursor(document()->findBlockByNumber(at));
        selection.format.setBackground(at == block ? kMarkedLine : kCallingLine);
        // With no text selected by the cursor, this property colours the whole row rather than
        // nothing.
        selection.format.setProperty(QTextFormat::FullWidthSelection, true);
        selections.push_back(selection);
    }
    setExtraSelections(selections);
    setTextCursor(QTextCursor(document()->findBlockByNumber(block)));
    // The marked lines at the top of the view, two lines down, where a box centred on the
    // screen does not stand over them: all of them where they fit, else the box's own.
    const auto [top, bottom] = std::minmax_element(markedBlocks_.begin(), markedBlocks_.end());
    const int rows = std::max(1, viewport()->height() / std::max(1, fontMetrics().lineSpacing()));
    // The 4 allows for two rows above the marks, one below, and the span's own extra row. Marks at
    // 20 and 27 need 11 rows: with 12 the view starts at 18, with 10 it follows block 27 and
    // starts at 25. The scroll value equals a block number only while lines do not wrap.
    const int first = *bottom - *top + 4 <= rows ? *top : block;
    verticalScrollBar()->setValue(std::max(0, first - 2));
}

void LessonCode::ScrollClearOf(const QRect& box) {
    QScrollBar* scroll = verticalScrollBar();
    QWidget* view = viewport();
    const QRect shown(view->mapToGlobal(QPoint(0, 0)), view->size());
    const int own = MarkedBlock();
    if (own < 0 || !shown.intersects(box)) return;
    // Whether, scrolled to that line, every marked line in view stands clear of the box, and
    // all of them are in view, or (all false) the box's own.
    auto clear = [&](int value, bool all) {
        // The view is really scrolled for each trial, because cursorRect answers for the current
        // position; a successful trial simply leaves it there.
        scroll->setValue(value);
        // The scroll bar limits values to its range, so a position it did not take is no
        // candidate.
        if (scroll->value() != value) return false;
        for (int block : markedBlocks_) {
            const QRect line = cursorRect(QTextCursor(document()->findBlockByNumber(block)));
            const QRect onScreen(view->mapToGlobal(QPoint(0, line.top())), QSize(view->width(), line.height()));
            const bool inView = view->rect().contains(line);
            if ((inView && onScreen.intersects(box)) || (!inView && (all || block == own))) return false;
        }
        return true;
    };
    const int now = scroll->value();
    // The first pass wants all marked lines in view and clear; the second lets others be out of
    // view but not the box's own. From 18 the order is 18, 17, 19, 16, 20 and on, up to the whole
    // range.
    for (bool all : {true, false}) {
        // The nearest to where the text stands now, up or down.
        for (int step = 0; step <= scroll->maximum(); ++step)
            for (int value : {now - step, now + step})
                if (value >= 0 && value <= scroll->maximum() && clear(value, all)) return;
    }
    // No position worked, so the trials are undone.
    scroll->setValue(now);
}

void LessonCode::ShowPlace(const LessonPlace& place) {
    const int block = BlockOf(place);
    // A place the lesson does not show, or one without a file, leaves the view as it was. The
    // marks are not touched either way.
    if (block < 0) return;
    setTextCursor(QTextCursor(document()->findBlockByNumber(block)));
    centerCursor();
}
