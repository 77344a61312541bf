#include "LessonWindow.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QScrollBar>
#include <QSplitter>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

#include "LessonCode.h"
#include "QtUnits.h"
#include "WindowPlace.h"
#include "x11/X11.h"
#include "vcl/StdCtrls.h"

namespace {

// The one lesson window, of the program's window.
QPointer<LessonWindow> made;

QString FromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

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
    const bool again = window->isVisible() && window->Button() == &button;
    if (window->Button() != &button) window->Load(button);
    if (again) {
        window->handBackUntil_ = {};
        window->handBackOnPaint_ = false;
        window->raise();
        window->activateWindow();
        window->code_->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!window->isVisible()) {
        window->Place();
        // So that the window system links it to the program's window, keeps it above that
        // window, and (a compositor that places every window itself) knows where it belongs. Qt also counts a transient
        // of the program's window as blocked by a box modal to that window, so once the
        // window system has been told, Qt is not.
        window->winId();
        window->windowHandle()->setTransientParent(main->windowHandle());
        window->setAttribute(Qt::WA_ShowWithoutActivating);
        window->show();
        window->windowHandle()->setTransientParent(nullptr);
        // Now that the panel has its size, the words are laid out for it, once.
        window->ShowWords();
        // A window manager that activates every new window is asked to give the activation
        // back: the keyboard stays on the buttons, for F1 on the next one. (Not a Wayland
        // compositor, which may show the request as a call for attention: the lesson keeps
        // the keyboard there.) Asked once the window has drawn itself: the request waits for
        // the X server, which is busy with the window manager while it maps the window. Some X
        // window managers (xfwm4, metacity) activate the window once they have mapped it,
        // after this request: that activation is handed back when it comes, if it comes within
        // x11::kLateActivation.
        window->handBackOnPaint_ = true;
        window->handBackUntil_ = std::chrono::steady_clock::now() + x11::kLateActivation;
    }
    window->Mark(ShowingBox());
}

void LessonWindow::Follow(TButton& button, QWidget* main) {
    LessonWindow* window = Shown();
    if (window == nullptr || window->main_ != main || window->Button() == &button || !Has(button)) return;
    window->Load(button);
}

// ---- The window ----

void LessonWindow::setVisible(bool visible) {
    if (visible) QWidget::setVisible(true);
    else hide_.Hide([this] { QWidget::setVisible(false); });
}

// Hidden first where it is deleted while shown (at once: nothing more is run as it goes), and
// deleted once Qt is done with its last frame (see WindowPlace).
LessonWindow::~LessonWindow() {
    QWidget::setVisible(false);
    WindowPlace::AwaitAnswerTaken(this);
}

LessonWindow::LessonWindow(QWidget* main) : main_(main) {
    // A dialog's type, so that an X window manager learns it belongs to the program's window
    // (WM_TRANSIENT_FOR, which Qt sets for dialogs alone) and keeps it above that window while
    // it is shown, also when the window is raised; with the title bar of a window of its own.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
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

    code_ = new LessonCode(this);
    code_->setObjectName(QStringLiteral("LessonText"));
    code_->setReadOnly(true);
    code_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    code_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The last lines can be scrolled up to the middle of the view, above a box over its lower
    // part.
    code_->setCenterOnScroll(true);
    code_->setFont(code);
    code_->setAccessibleName(QtTr("Code"));
    // Black on white whatever the desktop's theme, for the palette of the tokens.
    QPalette paper = code_->palette();
    paper.setColor(QPalette::Base, Qt::white);
    paper.setColor(QPalette::Text, QColor(0x20, 0x20, 0x20));
    code_->setPalette(paper);

    words_ = new QTextBrowser(this);
    words_->setObjectName(QStringLiteral("LessonWords"));
    words_->setOpenLinks(false);
    words_->setAccessibleName(QtTr("What the compiler made"));
    words_->setPalette(paper);
    QObject::connect(words_, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) { code_->ShowPlace(PlaceOf(link)); });

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("LessonStatus"));
    status_->setTextFormat(Qt::PlainText);
    status_->setWordWrap(true);

    // The status line above the text: a box, centred on the screen, often stands over the
    // lesson's lower part. The words under the code, in a part of their own.
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(code_);
    split->addWidget(words_);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    split->setChildrenCollapsible(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(status_);
    layout->addWidget(split, 1);
    setFocusProxy(code_);
}

void LessonWindow::Load(TButton& button) {
    if (!Has(button) || !session_.Show(button)) return;
    const Lesson& lesson = *session_.Shown();
    qApp->removeEventFilter(this);
    setWindowTitle(ToQString(button.Caption));
    // Each button's code and words are made once and kept: F1 on another button swaps them in.
    code_->Show(lesson);
    // A window not shown yet takes its words once it is (ShowFor).
    if (isVisible()) ShowWords();
    ShowIdle();

    // Wide enough for the widest line where the screen has room; a window already shown keeps
    // the place and size it has, which the user may have chosen.
    if (isVisible()) return;
    const QFontMetrics metrics(code_->font());
    // The sources keep to 100 columns; the numbers stand beside them, in their own area.
    const int digitColumns = code_->NumbersWidth() / std::max(1, metrics.horizontalAdvance(QLatin1Char('0')));
    const int columns = std::min(code_->Columns(), 100 + digitColumns) - digitColumns;
    const int width = metrics.horizontalAdvance(QLatin1Char('0')) * columns + 2 * code_->frameWidth() +
                      code_->NumbersWidth() + code_->verticalScrollBar()->sizeHint().width() +
                      static_cast<int>(2 * code_->document()->documentMargin()) + layout()->contentsMargins().left() +
                      layout()->contentsMargins().right();
    const int height = main_ != nullptr ? main_->height() : 20 * metrics.height();
    resize(width, height);
}

void LessonWindow::ShowWords() {
    const Lesson* lesson = session_.Shown();
    if (lesson == nullptr) return;
    QTextDocument*& words = madeWords_[session_.Button()];
    if (words != nullptr && words_->document() == words) return;
    const bool made = words == nullptr;
    if (made) {
        words = new QTextDocument(this);
        words->setDefaultFont(words_->font());
    }
    // Each text layout of the words counts: laid out with the scroll bar beside them, as a
    // lesson's words are longer than their panel, so that the bar does not appear after the
    // first layout and narrow the panel for a second one (words that fit lose the bar again);
    // and, made anew, they are written into the panel's own document, laid out then at the
    // panel's width only.
    words_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    words_->setDocument(words);
    if (made) {
        const LessonBook* book = ApplicationLessons();
        words->setHtml(book != nullptr ? WordsHtml(LessonWords(*lesson, *book)) : QString());
    }
    words_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void LessonWindow::ShowIdle() {
    // TRANSLATORS: %1 is the button's caption.
    status_->setText(QtTr("Press the button \"%1\": each of its boxes shows its line here.")
                         .arg(windowTitle()));
}

void LessonWindow::Mark(const BoxOrigin* box) {
    const std::optional<LessonBox> seen = session_.Of(box);
    const std::span<const LessonPlace> marks = seen ? seen->Marks() : std::span<const LessonPlace>();
    code_->Mark(marks);
    if (code_->MarkedBlock() < 0) {
        qApp->removeEventFilter(this);
        ShowIdle();
        return;
    }
    qApp->installEventFilter(this);
    const QString of = seen->count > 0
                           // TRANSLATORS: the box's number among the click's boxes, "2 of 5".
                           ? QtTr("%1 of %2").arg(seen->index).arg(seen->count)
                           : QString::number(seen->index);
    const LessonPlace& statement = marks.front();
    // TRANSLATORS: %1 is the box's number ("2 of 5"), %2 a file, %3 the line's number.
    QString status = QtTr("Box %1: %2, line %3").arg(of, FromView(statement.file->name)).arg(statement.line);
    for (const LessonPlace& call : marks.subspan(1))
        status += QStringLiteral(" \u2192 ") + QtTr("%1, line %2").arg(FromView(call.file->name)).arg(call.line);
    // The statement, which may be far above the line marked in view.
    if (marks.size() > 1) {
        std::string_view code = statement.file->Line(statement.line);
        while (!code.empty() && (code.front() == ' ' || code.front() == '\t')) code.remove_prefix(1);
        status += QLatin1Char('\n') + FromView(code);
    }
    if (seen->path != nullptr && !seen->path->instantiation.empty())
        status += QLatin1Char('\n') +
                  QString::fromStdString(LessonPhrase{N_("in %1"), {std::string(seen->path->instantiation)}}.Text());
    status_->setText(status);
}

bool LessonWindow::event(QEvent* event) {
    if (event->type() == QEvent::Paint && handBackOnPaint_) {
        handBackOnPaint_ = false;
        // Once the frame is drawn.
        QTimer::singleShot(0, this, [this] {
            if (isVisible()) WindowPlace::GiveKeyboardBack(main_);
        });
    }
    if (event->type() == QEvent::WindowActivate && std::chrono::steady_clock::now() < handBackUntil_) {
        handBackUntil_ = {};
        // Activated by a click the window keeps it.
        if (QGuiApplication::mouseButtons() == Qt::NoButton) WindowPlace::GiveKeyboardBack(main_);
    }
    return QWidget::event(event);
}

bool LessonWindow::eventFilter(QObject* watched, QEvent* event) {
    // Where the box goes is known once it has been placed, which it is as it is shown; where
    // the window system places it (Wayland), the program cannot know.
    auto* box = qobject_cast<QMessageBox*>(watched);
    if (box != nullptr && event->type() == QEvent::Show && box->isWindow() && WindowPlace::ClientsPlaceWindows())
        QTimer::singleShot(0, this, [this, box = QPointer<QMessageBox>(box)] {
            if (box == nullptr || !box->isVisible() || code_->MarkedBlock() < 0 || !isVisible()) return;
            // Until the box is framed, the frame of the program's window is the best guess of
            // its frame.
            QRect outer = box->frameGeometry();
            if (box->windowHandle() != nullptr && box->windowHandle()->frameMargins().isNull() && main_ != nullptr &&
                main_->windowHandle() != nullptr)
                outer = outer.marginsAdded(main_->windowHandle()->frameMargins());
            code_->ScrollClearOf(outer);
        });
    return QWidget::eventFilter(watched, event);
}

void LessonWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        WindowPlace::GiveKeyboardBack(main_);
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---- LessonMark ----

LessonMark::LessonMark() {
    if (LessonWindow* window = LessonWindow::Shown()) window->Mark(ShowingBox());
}

LessonMark::~LessonMark() {
    if (LessonWindow* window = LessonWindow::Shown()) window->Mark(nullptr);
}
