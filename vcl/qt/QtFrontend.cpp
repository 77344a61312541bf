#include "QtFrontend.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QFontMetrics>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "IconSet.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/SysUtils.h"

namespace {

QString ToQString(const AnsiString& text) { return QString::fromStdString(text.str()); }

// ---- Choosing the platform ----

bool Set(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

// Whether a ';'-separated platform list ("xcb;offscreen:configfile=x") names offscreen.
bool NamesOffscreen(std::string_view list) {
    while (!list.empty()) {
        std::string_view entry = list.substr(0, list.find(';'));
        if (entry.substr(0, entry.find(':')) == "offscreen") return true;
        list.remove_prefix(std::min(list.size(), entry.size() + 1));
    }
    return false;
}

// The command line Qt is given: the program's own, with the platform list the user named
// (-platform, then QT_QPA_PLATFORM) or the session's, and offscreen after it as the last resort.
// Without that resort Qt ends the process when no platform starts; with it, coming up on
// offscreen unasked means the display cannot be opened.
struct QtCommandLine {
    QtCommandLine(int argc, char** argv) {
        std::string platforms;
        for (int i = 0; i < argc; ++i) {
            std::string_view argument = argv[i] != nullptr ? argv[i] : "";
            if (i > 0 && (argument == "-platform" || argument == "--platform")) {
                if (i + 1 < argc && argv[i + 1] != nullptr) platforms = argv[i + 1];
                ++i;
                continue;
            }
            arguments.emplace_back(argument);
        }
        if (platforms.empty() && Set("QT_QPA_PLATFORM")) platforms = std::getenv("QT_QPA_PLATFORM");
        if (platforms.empty()) {
            if (Set("WAYLAND_DISPLAY")) platforms = "wayland";
            if (Set("DISPLAY") || platforms.empty()) platforms += platforms.empty() ? "xcb" : ";xcb";
        }
        offscreenAsked = NamesOffscreen(platforms);
        if (!offscreenAsked) platforms += ";offscreen";
        arguments.push_back("-platform");
        arguments.push_back(platforms);
        for (std::string& argument : arguments) pointers.push_back(argument.data());
        pointers.push_back(nullptr);
        count = static_cast<int>(arguments.size());
    }

    std::vector<std::string> arguments;
    std::vector<char*> pointers;  // what QApplication reads and rearranges
    int count = 0;
    bool offscreenAsked = false;
};

// What Qt says while it starts is held back until it is known whether the display opened: when
// it did not, the plugin loader's complaints about the platforms tried are only noise.
class StartupLog {
public:
    StartupLog() {
        std::lock_guard lock(mutex_);
        active_ = this;
        previous_ = qInstallMessageHandler(&StartupLog::Collect);
    }
    ~StartupLog() { Release(false); }

    void Release(bool displayMissing) {
        std::lock_guard lock(mutex_);
        if (active_ != this) return;
        qInstallMessageHandler(previous_);
        active_ = nullptr;
        for (const Message& message : messages_) {
            if (displayMissing && message.category == "qt.qpa.plugin") continue;
            QMessageLogContext context(nullptr, 0, nullptr, message.category.c_str());
            previous_(message.type, context, message.text);
        }
        messages_.clear();
    }

private:
    struct Message {
        QtMsgType type;
        std::string category;
        QString text;
    };

    static void Collect(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        std::lock_guard lock(mutex_);
        if (active_ == nullptr) return;
        if (type == QtFatalMsg) {
            active_->previous_(type, context, text);
            return;
        }
        active_->messages_.push_back({type, context.category ? context.category : "", text});
    }

    static inline std::mutex mutex_;
    static inline StartupLog* active_ = nullptr;
    QtMessageHandler previous_ = nullptr;
    std::vector<Message> messages_;
};

// ---- Screen pixels and Qt's units ----

// The window system's pixels per Qt unit on the primary screen (above 1 on a scaled screen).
qreal PixelRatio() {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->devicePixelRatio() : 1.0;
}

// A rectangle in screen pixels, in Qt's units: edges are converted, so neighbours stay touching.
QRect ToQtUnits(int left, int top, int width, int height, qreal ratio) {
    auto unit = [ratio](int pixels) { return qRound(pixels / ratio); };
    int x = unit(left), y = unit(top);
    return QRect(x, y, unit(left + width) - x, unit(top + height) - y);
}

// The font at its size in screen pixels: what text is measured in. A negative height is the
// character height; a positive one the height of the whole cell, ascent and descent.
QFont MeasuredFont(const TFont& font) {
    QFont qfont(ToQString(font.Name));
    qfont.setBold(font.Style.Bold);
    qfont.setItalic(font.Style.Italic);
    qfont.setUnderline(font.Style.Underline);
    qfont.setStrikeOut(font.Style.StrikeOut);
    if (font.Height < 0) {
        qfont.setPixelSize(-font.Height);
    } else if (font.Height > 0) {
        qfont.setPixelSize(font.Height);
        int cell = QFontMetrics(qfont).height();
        if (cell > 0) qfont.setPixelSize(std::max(1, qRound(font.Height * font.Height / double(cell))));
    }
    return qfont;
}

// The same font for widgets, which Qt sizes in its own units.
QFont WidgetFont(const TFont& font, qreal ratio) {
    QFont qfont = MeasuredFont(font);
    if (ratio != 1.0 && qfont.pixelSize() > 0) {
        QScreen* screen = QGuiApplication::primaryScreen();
        qreal dpi = screen != nullptr ? screen->logicalDotsPerInchY() : 96.0;
        qfont.setPointSizeF(qfont.pixelSize() / ratio * 72.0 / dpi);
    }
    return qfont;
}

QColor ToQColor(TColor color) {
    QPalette palette = QApplication::palette();
    switch (color) {
        case TColor::clBtnFace: return palette.color(QPalette::Button);
        case TColor::clWindowText: return palette.color(QPalette::WindowText);
        case TColor::clWindow: return palette.color(QPalette::Base);
        case TColor::clBlack: return Qt::black;
        case TColor::clWhite: return Qt::white;
    }
    return palette.color(QPalette::Window);
}

// ---- The window of a form ----

class FormWindow final : public QWidget {
public:
    explicit FormWindow(TForm& form) {
        qreal ratio = PixelRatio();
        outer_ = ToQtUnits(form.Left, form.Top, form.Width, form.Height, ratio);
        setObjectName(ToQString(form.Name()));
        setWindowTitle(ToQString(form.Caption));
        setFont(WidgetFont(form.Font, ratio));
        // The theme's own colours are left alone, so the window follows the desktop's.
        QPalette colours = palette();
        if (form.Color != TColor::clBtnFace) colours.setColor(QPalette::Window, ToQColor(form.Color));
        if (form.Font.Color != TColor::clWindowText)
            colours.setColor(QPalette::WindowText, ToQColor(form.Font.Color));
        setPalette(colours);

        std::vector<std::pair<int, QPushButton*>> chain;
        for (TControl* control : form.Controls()) {
            QWidget* widget = nullptr;
            if (auto* button = dynamic_cast<TButton*>(control)) {
                auto* push = new QPushButton(ToQString(button->Caption), this);
                push->setFocusPolicy(Qt::StrongFocus);
                QObject::connect(push, &QPushButton::clicked, push, [button] {
                    try {
                        button->Click();
                    } catch (...) {
                        // Click holds the program's own barrier; nothing may cross Qt's loop.
                        qWarning("A button's click handler let an exception escape");
                    }
                });
                chain.emplace_back(button->TabOrder, push);
                widget = push;
            } else if (auto* label = dynamic_cast<TLabel*>(control)) {
                auto* text = new QLabel(this);
                text->setTextFormat(Qt::PlainText);
                text->setTextInteractionFlags(Qt::NoTextInteraction);
                text->setOpenExternalLinks(false);
                text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                text->setFocusPolicy(Qt::NoFocus);
                text->setText(ToQString(label->Caption));
                widget = text;
            } else {
                continue;
            }
            widget->setObjectName(ToQString(control->Name()));
            widget->setGeometry(
                ToQtUnits(control->Left, control->Top, control->Width, control->Height, ratio));
        }

        std::stable_sort(chain.begin(), chain.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t i = 1; i < chain.size(); ++i)
            QWidget::setTabOrder(chain[i - 1].second, chain[i].second);
        if (!chain.empty()) chain.front().second->setFocus();

        // The outer size is the form's: until the frame is known the client takes all of it.
        resize(outer_.size());
        move(outer_.topLeft());
    }

    std::function<void()> onClosed;

protected:
    void closeEvent(QCloseEvent* event) override {
        QWidget::closeEvent(event);
        if (event->isAccepted() && onClosed) onClosed();
    }

    // Enter presses the focused button, as Space does.
    void keyPressEvent(QKeyEvent* event) override {
        auto* button = qobject_cast<QPushButton*>(focusWidget());
        if (button != nullptr && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
            (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            button->click();
            return;
        }
        QWidget::keyPressEvent(event);
    }

    // Once the window system has put a frame around the window, the client shrinks by it, so
    // the frame comes out at the form's outer size and place.
    bool event(QEvent* event) override {
        bool handled = QWidget::event(event);
        switch (event->type()) {
            case QEvent::Show:
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::WindowStateChange:
                FitFrame();
                break;
            default:
                break;
        }
        return handled;
    }

private:
    void FitFrame() {
        QWindow* window = windowHandle();
        if (window == nullptr || !isVisible() || (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
            return;
        QMargins frame = window->frameMargins();
        if (frame == frame_) return;
        frame_ = frame;
        resize(std::max(1, outer_.width() - frame.left() - frame.right()),
               std::max(1, outer_.height() - frame.top() - frame.bottom()));
        move(outer_.topLeft());
    }

    QRect outer_;      // the form's place and outer size, in Qt's units
    QMargins frame_;   // the frame the client size was last fitted to
};

// ---- The front end ----

class QtFrontend final : public Frontend, private QObject {
public:
    // Takes a command line that came up on a real display.
    QtFrontend(std::unique_ptr<QtCommandLine> commandLine, std::unique_ptr<QApplication> application)
        : commandLine_(std::move(commandLine)), application_(std::move(application)) {
        QApplication::setQuitOnLastWindowClosed(false);
        if (const char* const* icon = ApplicationIcon()) QApplication::setWindowIcon(IconSet(icon));
    }

    ~QtFrontend() override {
        windows_.clear();
    }

    int ScreenPixelsPerInch() override {
        QScreen* screen = QGuiApplication::primaryScreen();
        if (screen == nullptr) return 0;
        return qRound(screen->logicalDotsPerInchY() * screen->devicePixelRatio());
    }

    int TextHeight(const TFont& font) override { return QFontMetrics(MeasuredFont(font)).height(); }

    // The width a line of the text takes as drawn: glyphs sit at fractional places, so the sum
    // of their rounded advances can fall a pixel or two short of it.
    int TextWidth(const TFont& font, const AnsiString& text) override {
        return QFontMetrics(MeasuredFont(font))
            .boundingRect(QRect(), Qt::TextSingleLine, ToQString(text))
            .width();
    }

    void ShowForm(TForm& form) override {
        auto& window = windows_[&form];
        if (window == nullptr) window = std::make_unique<FormWindow>(form);
        window->show();
        window->raise();
        window->activateWindow();
    }

    void Run(TForm& mainForm) override {
        auto found = windows_.find(&mainForm);
        if (found == windows_.end() || !found->second->isVisible()) return;
        FormWindow& window = *found->second;
        window.onClosed = [] { QCoreApplication::exit(0); };
        QApplication::exec();
        window.onClosed = nullptr;
    }

    void CloseForm(TForm& form) override {
        auto found = windows_.find(&form);
        if (found != windows_.end()) found->second->close();
    }

    void FormDestroyed(TForm& form) noexcept override { windows_.erase(&form); }

    void ShowMessage(const AnsiString& caption, const AnsiString& text) override {
        ShowBox(caption, text, QMessageBox::NoIcon);
    }

    void ShowError(const AnsiString& caption, const AnsiString& text) override {
        ShowBox(caption, text, QMessageBox::Critical);
    }

private:
    // A box of its own, centred on the screen, showing the text exactly as given.
    static void ShowBox(const AnsiString& caption, const AnsiString& text, QMessageBox::Icon icon) {
        QMessageBox box(icon, ToQString(caption), ToQString(text), QMessageBox::Ok);
        box.setTextFormat(Qt::PlainText);
        box.setWindowModality(Qt::ApplicationModal);
        box.exec();
    }

    std::unique_ptr<QtCommandLine> commandLine_;  // QApplication keeps pointers into it
    std::unique_ptr<QApplication> application_;
    std::map<TForm*, std::unique_ptr<FormWindow>> windows_;  // go before the application
};

}  // namespace

std::unique_ptr<Frontend> CreateQtFrontend(int& argc, char** argv) {
    auto commandLine = std::make_unique<QtCommandLine>(argc, argv);
    // The program lays its windows out itself, in whole screen pixels, scaling by the screen's
    // setting; Qt's own scaling is kept to whole factors (the user's environment may say else).
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Floor);
    const char* numeric = std::setlocale(LC_NUMERIC, nullptr);
    std::string numbers = numeric != nullptr ? numeric : "C";
    StartupLog log;
    auto application = std::make_unique<QApplication>(commandLine->count, commandLine->pointers.data());
    // Qt switches the C library to the user's locale; its numbers stay as they were.
    std::setlocale(LC_NUMERIC, numbers.c_str());
    bool displayMissing =
        !commandLine->offscreenAsked && QGuiApplication::platformName() == QLatin1String("offscreen");
    log.Release(displayMissing);
    if (displayMissing) return nullptr;
    return std::make_unique<QtFrontend>(std::move(commandLine), std::move(application));
}
