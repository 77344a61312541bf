#include "LessonWindow.h"

#include <QAbstractButton>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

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

QTextCharFormat LineNumberInk() {
    QTextCharFormat format;
    format.setForeground(QColor(0x80, 0x80, 0x80));
    return format;
}

QTextCharFormat HeadingInk() {
    QTextCharFormat format;
    format.setForeground(QColor(0x20, 0x20, 0x20));
    format.setFontWeight(QFont::Bold);
    return format;
}

const QColor kMarkedLine(0xff, 0xe8, 0x8c);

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

    text_ = new QPlainTextEdit(this);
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

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("LessonStatus"));
    status_->setTextFormat(Qt::PlainText);

    // The status line above the text: a box, centred on the screen, often stands over the
    // lesson's lower part.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(status_);
    layout->addWidget(text_, 1);
    setFocusProxy(text_);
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

    QTextDocument* document = text_->document();
    document->clear();
    QTextCursor cursor(document);
    sectionBlocks_.clear();
    bool first = true;
    for (const LessonSection& section : lesson->sections) {
        if (!first) {
            cursor.insertBlock();
            cursor.insertBlock();
        }
        first = false;
        cursor.insertText(SectionHeading(section), HeadingInk());
        sectionBlocks_.push_back(cursor.blockNumber() + 1);
        for (unsigned n = section.first; n <= section.last; ++n) {
            cursor.insertBlock();
            cursor.insertText(QStringLiteral("%1  ").arg(n, numberWidth), LineNumberInk());
            for (const LessonToken& token : section.file->LineTokensOf(n))
                cursor.insertText(FromView(section.file->text.substr(token.begin, token.length)), Ink(token.kind));
        }
    }
    text_->moveCursor(QTextCursor::Start);
    ShowIdle();

    // Wide enough for the widest line where the screen has room; a window already shown keeps
    // the place and size it has, which the user may have chosen.
    if (isVisible()) return;
    const QFontMetrics metrics(text_->font());
    const int columns = std::min(Columns(*lesson, numberWidth), 100);
    const int width = metrics.horizontalAdvance(QLatin1Char('0')) * columns + 2 * text_->frameWidth() +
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
    if (block < 0) {
        text_->setExtraSelections({});
        ShowIdle();
        return;
    }
    QTextCursor cursor(text_->document()->findBlockByNumber(block));
    QTextEdit::ExtraSelection selection;
    selection.cursor = cursor;
    selection.format.setBackground(kMarkedLine);
    selection.format.setProperty(QTextFormat::FullWidthSelection, true);
    text_->setExtraSelections({selection});
    text_->setTextCursor(cursor);
    text_->centerCursor();
    const auto count = boxCounts_.find(button_);
    const QString of = count != boxCounts_.end() && count->second >= box->index
                           // TRANSLATORS: the box's number among the click's boxes, "2 of 5".
                           ? QtTr("%1 of %2").arg(box->index).arg(count->second)
                           : QString::number(box->index);
    // TRANSLATORS: %1 is the box's number ("2 of 5"), %2 a file, %3 the line's number.
    status_->setText(QtTr("Box %1: %2, line %3")
                         .arg(of, FromView(section->file->name))
                         .arg(box->line));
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
