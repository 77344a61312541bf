#include "LessonWindow.h"

#include <QAbstractButton>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <functional>

#include "QtUnits.h"
#include "WindowPlace.h"
#include "vcl/StdCtrls.h"

namespace {

// The one lesson window, of the program's window.
QPointer<LessonWindow> made;

QString FromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A palette for reading on white: each kind of token in its own ink.
QTextCharFormat Ink(TokenKind kind) {
    QTextCharFormat format;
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
const QColor kGutter(0xf3, 0xf3, 0xf3);

// The code with its line numbers painted in a gutter at its left, as a code editor shows them:
// they are no part of the text, so what is selected and copied is the code alone.
class CodeView final : public QPlainTextEdit {
public:
    explicit CodeView(QWidget* parent) : QPlainTextEdit(parent), gutter_(new Gutter(this)) {
        connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& rect, int dy) {
            if (dy != 0) gutter_->scroll(0, dy);
            else gutter_->update(0, rect.y(), gutter_->width(), rect.height());
        });
    }

    // numberOf gives the number painted beside a block (0 for none), at most digits wide.
    void SetNumbers(std::function<unsigned(int)> numberOf, int digits) {
        numberOf_ = std::move(numberOf);
        digits_ = digits;
        setViewportMargins(GutterWidth(), 0, 0, 0);
        gutter_->update();
    }
    int GutterWidth() const { return fontMetrics().horizontalAdvance(QLatin1Char('0')) * (digits_ + 2); }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QPlainTextEdit::resizeEvent(event);
        const QRect inside = contentsRect();
        gutter_->setGeometry(inside.left(), inside.top(), GutterWidth(), inside.height());
    }

private:
    class Gutter final : public QWidget {
    public:
        explicit Gutter(CodeView* view) : QWidget(view), view_(view) {}

    protected:
        void paintEvent(QPaintEvent* event) override { view_->PaintGutter(this, event->rect()); }

    private:
        CodeView* view_;
    };

    void PaintGutter(QWidget* gutter, const QRect& area) {
        QPainter painter(gutter);
        painter.fillRect(area, kGutter);
        painter.setPen(kLineNumber);
        painter.setFont(font());
        const int margin = fontMetrics().horizontalAdvance(QLatin1Char('0'));
        QTextBlock block = firstVisibleBlock();
        int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
        while (block.isValid() && top <= area.bottom()) {
            const int bottom = top + qRound(blockBoundingRect(block).height());
            const unsigned number = numberOf_ ? numberOf_(block.blockNumber()) : 0;
            if (block.isVisible() && bottom >= area.top() && number > 0)
                painter.drawText(0, top, gutter->width() - margin, fontMetrics().height(), Qt::AlignRight,
                                 QString::number(number));
            block = block.next();
            top = bottom;
        }
    }

    Gutter* gutter_;
    std::function<unsigned(int)> numberOf_;
    int digits_ = 1;
};

// A link of the words to a line of the lesson's files: "line:<file's index>:<line>".
QString LinkTo(const LessonPlace& place) {
    const LessonBook* book = ApplicationLessons();
    if (book == nullptr || place.file == nullptr) return {};
    const auto index = static_cast<int>(place.file - book->files.data());
    return QStringLiteral("line:%1:%2").arg(index).arg(place.line);
}

LessonPlace PlaceOf(const QUrl& link) {
    const QStringList parts = link.toString().split(QLatin1Char(':'));
    const LessonBook* book = ApplicationLessons();
    if (parts.size() != 3 || parts[0] != QLatin1String("line") || book == nullptr) return {};
    const qsizetype index = parts[1].toLongLong();
    if (index < 0 || index >= static_cast<qsizetype>(book->files.size())) return {};
    return {&book->files[static_cast<std::size_t>(index)], parts[2].toUInt()};
}

// The lesson's words as rich text: headings, paragraphs, each item (linked to its template's
// line where it has one) with its sentences under it, code and errors as they stand.
QString WordsHtml(const std::vector<LessonLine>& lines) {
    using Kind = LessonLine::Kind;
    QString html;
    QString pre;
    Kind preKind = Kind::Code;
    auto endPre = [&] {
        if (pre.isEmpty()) return;
        // Wrapped where the panel is narrower than a line, as the words are.
        html += preKind == Kind::Error
                    ? QStringLiteral("<pre style=\"margin-left:3em; white-space:pre-wrap; color:#a31515\">")
                    : QStringLiteral("<pre style=\"margin-left:3em; white-space:pre-wrap\">");
        html += pre + QStringLiteral("</pre>");
        pre.clear();
    };
    for (const LessonLine& line : lines) {
        const QString text = QString::fromStdString(line.words.Text()).toHtmlEscaped();
        if (line.kind == Kind::Code || line.kind == Kind::Error) {
            if (!pre.isEmpty() && preKind != line.kind) endPre();
            if (!pre.isEmpty()) pre += QLatin1Char('\n');
            pre += text;
            preKind = line.kind;
            continue;
        }
        endPre();
        switch (line.kind) {
            case Kind::Heading: html += QStringLiteral("<h3>%1</h3>").arg(text); break;
            case Kind::Text: html += QStringLiteral("<p>%1</p>").arg(text); break;
            case Kind::Item: {
                const QString link = LinkTo(line.link);
                html += link.isEmpty() ? QStringLiteral("<p style=\"margin-left:1em\">%1</p>").arg(text)
                                       : QStringLiteral("<p style=\"margin-left:1em\"><a href=\"%1\"><b>%2</b></a></p>")
                                             .arg(link, text);
                break;
            }
            default: html += QStringLiteral("<p style=\"margin-left:2em; margin-top:0\">%1</p>").arg(text); break;
        }
    }
    endPre();
    return html;
}

QString SectionHeading(const LessonSection& section) {
    const QString file = FromView(section.file->name);
    if (section.first == section.last)
        return QtTr("%1, line %2").arg(file).arg(section.first);
    return QtTr("%1, lines %2-%3").arg(file).arg(section.first).arg(section.last);
}

int Digits(unsigned n) {
    int digits = 1;
    while (n >= 10) {
        n /= 10;
        ++digits;
    }
    return digits;
}

// The widest line of the lesson, in characters, line number included.
int Columns(const Lesson& lesson, int numberWidth) {
    std::size_t widest = 0;
    for (const LessonSection& section : lesson.sections)
        for (unsigned n = section.first; n <= section.last; ++n)
            widest = std::max(widest, section.file->Line(n).size());
    return static_cast<int>(widest) + numberWidth + 2;
}

// The right edge, on the screen, of the window's buttons (its left edge when it has none).
int ButtonsRight(QWidget* main) {
    int right = main->geometry().left();
    for (QAbstractButton* button : main->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
        right = std::max(right, button->mapToGlobal(QPoint(button->width(), 0)).x());
    return right;
}

}  // namespace

// ---- Finding the lesson window ----

bool LessonWindow::Has(const TButton& button) { return LessonFor(button) != nullptr; }

LessonWindow* LessonWindow::For(QWidget* main) {
    if (made != nullptr && made->main_ == main) return made;
    delete made;
    made = new LessonWindow(main);
    // Goes with the program's window.
    QObject::connect(main, &QObject::destroyed, made, [window = made.data()] { delete window; });
    return made;
}

LessonWindow* LessonWindow::Shown() { return made != nullptr && made->isVisible() ? made.data() : nullptr; }

void LessonWindow::Destroyed(LessonWindow& window) {
    if (made == &window) made = nullptr;
    window.deleteLater();
}

void LessonWindow::ShowFor(TButton& button, QWidget* main) {
    if (!Has(button) || main == nullptr) return;
    LessonWindow* window = For(main);
    const bool again = window->isVisible() && window->button_ == &button;
    if (window->button_ != &button) window->Load(button);
    if (again) {
        window->handBackUntil_ = {};
        window->raise();
        window->activateWindow();
        window->text_->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!window->isVisible()) {
        window->Place();
        // So that the window system links it to the program's window: a compositor that
        // places every window itself then knows where it belongs. Qt also counts a transient
        // of the program's window as blocked by a box modal to that window, so once the
        // window system has been told, Qt is not.
        window->winId();
        window->windowHandle()->setTransientParent(main->windowHandle());
        window->setAttribute(Qt::WA_ShowWithoutActivating);
        window->show();
        window->windowHandle()->setTransientParent(nullptr);
        // A window manager that activates every new window is asked to give the activation
        // back: the keyboard stays on the buttons, for F1 on the next one. (Not a Wayland
        // compositor, which may show the request as a call for attention: the lesson keeps
        // the keyboard there.) Some X window managers (xfwm4, metacity) activate the window
        // once they have mapped it, after this request: that activation is handed back when it
        // comes, if it comes within kHandBack.
        WindowPlace::GiveKeyboardBack(main);
        window->handBackUntil_ = std::chrono::steady_clock::now() + kHandBack;
    }
    window->Mark(ShowingBox());
}

void LessonWindow::Follow(TButton& button, QWidget* main) {
    LessonWindow* window = Shown();
    if (window == nullptr || window->main_ != main || window->button_ == &button || !Has(button)) return;
    window->Load(button);
}

// ---- The window ----

LessonWindow::LessonWindow(QWidget* main) : main_(main) {
    setWindowFlag(Qt::Window);
    setObjectName(QStringLiteral("Lesson"));
    // The text as readable as the program's window: its font's size, in a monospace face.
    QFont code = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    code.setFamilies({QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
    code.setStyleHint(QFont::Monospace);
    code.setFixedPitch(true);
    const QFont& mainFont = main->font();
    if (mainFont.pixelSize() > 0) code.setPixelSize(mainFont.pixelSize());
    else code.setPointSizeF(mainFont.pointSizeF());
    setFont(mainFont);

    auto* code_view = new CodeView(this);
    text_ = code_view;
    text_->setObjectName(QStringLiteral("LessonText"));
    text_->setReadOnly(true);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setFont(code);
    text_->setAccessibleName(QtTr("Code"));
    // Black on white whatever the desktop's theme, for the palette of the tokens.
    QPalette paper = text_->palette();
    paper.setColor(QPalette::Base, Qt::white);
    paper.setColor(QPalette::Text, QColor(0x20, 0x20, 0x20));
    text_->setPalette(paper);

    code_view->SetNumbers([this](int block) { return LineNumberOf(block); }, 1);

    words_ = new QTextBrowser(this);
    words_->setObjectName(QStringLiteral("LessonWords"));
    words_->setOpenLinks(false);
    words_->setAccessibleName(QtTr("What the compiler made"));
    words_->setPalette(paper);
    QObject::connect(words_, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) { ShowPlace(PlaceOf(link)); });

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("LessonStatus"));
    status_->setTextFormat(Qt::PlainText);
    status_->setWordWrap(true);

    // The status line above the text: a box, centred on the screen, often stands over the
    // lesson's lower part. The words under the code, in a part of their own.
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(text_);
    split->addWidget(words_);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    split->setChildrenCollapsible(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(status_);
    layout->addWidget(split, 1);
    setFocusProxy(text_);
}

unsigned LessonWindow::LineNumberOf(int block) const {
    return block >= 0 && static_cast<std::size_t>(block) < lineOfBlock_.size()
               ? lineOfBlock_[static_cast<std::size_t>(block)]
               : 0;
}

void LessonWindow::MakeText(const Lesson& lesson, Made& made) {
    // The code, a block a line under each section's heading, in the text's own font.
    made.code = new QTextDocument(this);
    made.code->setDocumentLayout(new QPlainTextDocumentLayout(made.code));
    made.code->setDefaultFont(text_->font());
    QTextCursor cursor(made.code);
    bool first = true;
    for (const LessonSection& section : lesson.sections) {
        if (!first) {
            cursor.insertBlock();
            cursor.insertBlock();
        }
        first = false;
        cursor.insertText(SectionHeading(section), HeadingInk());
        made.sectionBlocks.push_back(cursor.blockNumber() + 1);
        for (unsigned n = section.first; n <= section.last; ++n) {
            cursor.insertBlock();
            for (const LessonToken& token : section.file->LineTokensOf(n))
                cursor.insertText(FromView(section.file->text.substr(token.begin, token.length)), Ink(token.kind));
        }
    }
    // The number beside each block: a section's lines have theirs, headings and blanks none.
    made.lineOfBlock.assign(static_cast<std::size_t>(made.code->blockCount()), 0);
    for (std::size_t i = 0; i < lesson.sections.size(); ++i) {
        const LessonSection& section = lesson.sections[i];
        for (unsigned n = section.first; n <= section.last; ++n)
            made.lineOfBlock[static_cast<std::size_t>(made.sectionBlocks[i]) + (n - section.first)] = n;
    }

    made.words = new QTextDocument(this);
    made.words->setDefaultFont(words_->font());
    const LessonBook* book = ApplicationLessons();
    made.words->setHtml(book != nullptr ? WordsHtml(LessonWords(lesson, *book)) : QString());
}

void LessonWindow::ShowPlace(const LessonPlace& place) {
    if (lesson_ == nullptr || place.file == nullptr) return;
    const LessonSection* section = lesson_->Find(place.file->name, place.line);
    const int block = section != nullptr ? BlockOf(*section, place.line) : -1;
    if (block < 0) return;
    text_->setTextCursor(QTextCursor(text_->document()->findBlockByNumber(block)));
    text_->centerCursor();
}

void LessonWindow::Load(TButton& button) {
    const Lesson* lesson = LessonFor(button);
    if (lesson == nullptr) return;
    button_ = &button;
    lesson_ = lesson;
    marked_ = -1;
    text_->setExtraSelections({});
    setWindowTitle(ToQString(button.Caption));
    // One click is run once, showing nothing, to learn how many boxes it shows.
    if (!boxCounts_.contains(&button)) boxCounts_[&button] = static_cast<int>(BoxesOfClick(button).size());

    unsigned lastLine = 0;
    for (const LessonSection& section : lesson->sections) lastLine = std::max(lastLine, section.last);
    const int numberWidth = Digits(lastLine);

    // Each button's text is made once and kept: F1 on another button swaps it in.
    Made& made = made_[&button];
    if (made.code == nullptr) MakeText(*lesson, made);
    QTextDocument* document = made.code;
    sectionBlocks_ = made.sectionBlocks;
    lineOfBlock_ = made.lineOfBlock;
    markedBlocks_.clear();
    text_->setDocument(document);
    words_->setDocument(made.words);
    static_cast<CodeView*>(text_)->SetNumbers([this](int block) { return LineNumberOf(block); }, numberWidth);
    text_->moveCursor(QTextCursor::Start);
    ShowIdle();

    // Wide enough for the widest line where the screen has room; a window already shown keeps
    // the place and size it has, which the user may have chosen.
    if (isVisible()) return;
    const QFontMetrics metrics(text_->font());
    // The sources keep to 100 columns; the numbers stand beside them.
    const int columns = std::min(Columns(*lesson, numberWidth), 100 + numberWidth + 2);
    const int width = metrics.horizontalAdvance(QLatin1Char('0')) * columns + 2 * text_->frameWidth() +
                      static_cast<CodeView*>(text_)->GutterWidth() -
                      metrics.horizontalAdvance(QLatin1Char('0')) * (numberWidth + 2) +
                      text_->verticalScrollBar()->sizeHint().width() +
                      static_cast<int>(2 * document->documentMargin()) + layout()->contentsMargins().left() +
                      layout()->contentsMargins().right();
    const int height = main_ != nullptr ? main_->height() : 20 * metrics.height();
    resize(width, height);
}

int LessonWindow::BlockOf(const LessonSection& section, unsigned line) const {
    if (lesson_ == nullptr || line < section.first || line > section.last) return -1;
    const auto index = static_cast<std::size_t>(&section - lesson_->sections.data());
    if (index >= sectionBlocks_.size()) return -1;
    return sectionBlocks_[index] + static_cast<int>(line - section.first);
}

void LessonWindow::ShowIdle() {
    // TRANSLATORS: %1 is the button's caption.
    status_->setText(QtTr("Press the button \"%1\": each of its boxes shows its line here.")
                         .arg(windowTitle()));
}

void LessonWindow::Mark(const BoxOrigin* box) {
    const LessonSection* section = nullptr;
    if (box != nullptr && lesson_ != nullptr && box->button == button_)
        section = lesson_->Find(box->file, box->line);
    const int block = section != nullptr ? BlockOf(*section, box->line) : -1;
    marked_ = block;
    markedBlocks_.clear();
    if (block < 0) {
        text_->setExtraSelections({});
        ShowIdle();
        return;
    }
    // The calls that led to the box, from the demonstration's statement; the box's own line
    // alone where the compiler saw no path to it.
    const LessonBoxPath* path = lesson_->PathOf(*box);
    std::vector<LessonPlace> calls;
    if (path != nullptr) calls.assign(path->calls.begin(), path->calls.end());
    else calls.push_back({section->file, box->line});
    QList<QTextEdit::ExtraSelection> selections;
    for (const LessonPlace& call : calls) {
        const LessonSection* holder = lesson_->Find(call.file->name, call.line);
        const int at = holder != nullptr ? BlockOf(*holder, call.line) : -1;
        if (at < 0) continue;
        markedBlocks_.push_back(at);
        QTextEdit::ExtraSelection selection;
        selection.cursor = QTextCursor(text_->document()->findBlockByNumber(at));
        selection.format.setBackground(at == block ? kMarkedLine : kCallingLine);
        selection.format.setProperty(QTextFormat::FullWidthSelection, true);
        selections.push_back(selection);
    }
    text_->setExtraSelections(selections);
    text_->setTextCursor(QTextCursor(text_->document()->findBlockByNumber(block)));
    // The marked lines at the top of the view, two lines down, where a box centred on the
    // screen does not stand over them: all of them where they fit, else the box's own.
    const auto [top, bottom] = std::minmax_element(markedBlocks_.begin(), markedBlocks_.end());
    const int rows = std::max(1, text_->viewport()->height() / std::max(1, text_->fontMetrics().lineSpacing()));
    const int first = *bottom - *top + 4 <= rows ? *top : block;
    text_->verticalScrollBar()->setValue(std::max(0, first - 2));

    const auto count = boxCounts_.find(button_);
    const QString of = count != boxCounts_.end() && count->second >= box->index
                           // TRANSLATORS: the box's number among the click's boxes, "2 of 5".
                           ? QtTr("%1 of %2").arg(box->index).arg(count->second)
                           : QString::number(box->index);
    // TRANSLATORS: %1 is the box's number ("2 of 5"), %2 a file, %3 the line's number.
    QString status = QtTr("Box %1: %2, line %3").arg(of, FromView(calls.front().file->name)).arg(calls.front().line);
    for (std::size_t i = 1; i < calls.size(); ++i)
        status += QStringLiteral(" \u2192 ") + QtTr("%1, line %2").arg(FromView(calls[i].file->name)).arg(calls[i].line);
    // The statement, which may be far above the line marked in view.
    if (calls.size() > 1) {
        std::string_view code = calls.front().file->Line(calls.front().line);
        while (!code.empty() && (code.front() == ' ' || code.front() == '\t')) code.remove_prefix(1);
        status += QLatin1Char('\n') + FromView(code);
    }
    if (path != nullptr && !path->instantiation.empty())
        status += QLatin1Char('\n') + QString::fromStdString(LessonPhrase{N_("in %1"), {std::string(path->instantiation)}}.Text());
    status_->setText(status);
}

bool LessonWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && std::chrono::steady_clock::now() < handBackUntil_) {
        handBackUntil_ = {};
        // Activated by a click the window keeps it.
        if (QGuiApplication::mouseButtons() == Qt::NoButton) WindowPlace::GiveKeyboardBack(main_);
    }
    return QWidget::event(event);
}

void LessonWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        WindowPlace::GiveKeyboardBack(main_);
        return;
    }
    QWidget::keyPressEvent(event);
}

// Beside the program's window: to its right where the screen has room for the whole lesson,
// else to its left; where neither side has, on the side with more room, narrowed to it, or
// over the window to the right of its buttons when that has more still. It never covers the
// buttons. Where the window system places windows itself (Wayland) it has the last word.
void LessonWindow::Place() {
    if (main_ == nullptr) return;
    QScreen* screen = main_->screen();
    if (screen == nullptr) return;
    const QRect area = screen->availableGeometry();
    const QRect frame = main_->frameGeometry();
    // Until this window's own frame is known, the program's window's is the best guess of it.
    QMargins margins;
    if (QWindow* handle = main_->windowHandle()) margins = handle->frameMargins();
    const int outerWidth = width() + margins.left() + margins.right();

    struct Room {
        int left, width;
    };
    const Room right{frame.right() + 1, area.right() - frame.right()};
    const Room left{area.left(), frame.left() - area.left()};
    const int buttons = ButtonsRight(main_) + margins.left();
    const Room over{buttons, area.right() + 1 - buttons};
    Room chosen = right;
    if (right.width >= outerWidth) {
        chosen = {right.left, outerWidth};
    } else if (left.width >= outerWidth) {
        chosen = {frame.left() - outerWidth, outerWidth};
    } else {
        for (const Room& room : {left, over})
            if (room.width > chosen.width) chosen = room;
    }
    const int outerHeight = std::min(frame.height(), area.height());
    const int top = std::clamp(frame.top(), area.top(), area.bottom() + 1 - outerHeight);
    resize(std::max(1, chosen.width - margins.left() - margins.right()),
           std::max(1, outerHeight - margins.top() - margins.bottom()));
    move(chosen.left, top);
}

// ---- LessonMark ----

LessonMark::LessonMark() {
    if (LessonWindow* window = LessonWindow::Shown()) window->Mark(ShowingBox());
}

LessonMark::~LessonMark() {
    if (LessonWindow* window = LessonWindow::Shown()) window->Mark(nullptr);
}
