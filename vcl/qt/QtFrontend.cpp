#include "QtFrontend.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLibraryInfo>
#include <QLocale>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QTranslator>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <clocale>
#include <cstdio>
#include <map>
#include <new>
#include <optional>
#include <string>

#include "DisplayProbe.h"
#include "FontSubstitutes.h"
#include "FormWindow.h"
#include "IconSet.h"
#include "LessonWindow.h"
#include "MemoryWatch.h"
#include "MessageBox.h"
#include "QtPlatform.h"
#include "QtUnits.h"
#include "StartupLog.h"
#include "WindowPlace.h"
#include "vcl/Translate.h"
#include "x11/X11.h"

namespace {

// Runs Qt's code for the program: memory running out in it ends the program (see MemoryWatch),
// whether the allocation fails through the watch or Qt throws for a failed one of its own.
template <class Code>
decltype(auto) InQtCode(Code&& code) {
    const InQt qt;
    try {
        return code();
    } catch (const std::bad_alloc&) {
        MemoryWatch::End();
    }
}

// Making the window leaves the heap with room freed inside it (the icon's larger sizes above
// all, made once for the window manager), which the C library keeps for later allocations: the
// program, which may show no box for a long time, gives it back to the system once its loop runs.
void ReturnFreeMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

class QtFrontend final : public Frontend {
public:
    // Takes a command line that came up on a display it may use, and the watch over memory
    // Qt came up under.
    QtFrontend(std::unique_ptr<MemoryWatch> watch, std::unique_ptr<QtCommandLine> commandLine,
               std::unique_ptr<QApplication> application)
        : watch_(std::move(watch)), commandLine_(std::move(commandLine)), application_(std::move(application)) {
        const InQt qt;
        QApplication::setQuitOnLastWindowClosed(false);
        WindowPlace::LeaveActivationToTheCompositor();
        FormWindow::InstallAccessibility();
        TranslateToUtf8();
        // Qt's own words (a box's buttons, the context menus of text) in the user's language,
        // from the translations that come with Qt; none for English or a language Qt lacks.
        if (qtWords_->load(QLocale(), QStringLiteral("qt"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(&*qtWords_);
    }

    ~QtFrontend() override {
        const InQt qt;
        while (!windows_.empty()) Retire(windows_.begin());
        icon_ = QIcon();
        qtWords_.reset();
        watch_->BeforeTeardown();
        application_.reset();
    }

    int ScreenPixelsPerInch() override {
        return InQtCode([] {
            QScreen* screen = QGuiApplication::primaryScreen();
            if (screen == nullptr) return 0;
            return qRound(screen->logicalDotsPerInchY() * screen->devicePixelRatio());
        });
    }

    int TextHeight(const TFont& font) override {
        return InQtCode([&] {
            qreal ratio = PixelRatio();
            return qRound(QFontMetrics(WidgetFont(font, ratio)).height() * ratio);
        });
    }

    int TextWidth(const TFont& font, const AnsiString& text) override {
        return InQtCode([&] { return DrawnTextWidth(font, ToQString(text), PixelRatio()); });
    }

    void ShowForm(TForm& form) override {
        InQtCode([&] { Show(form); });
    }

    void Run(TForm& mainForm) override {
        InQtCode([&] { RunLoop(mainForm); });
    }

    void CloseForm(TForm& form) override {
        InQtCode([&] {
            auto found = windows_.find(&form);
            if (found != windows_.end()) found->second->close();
        });
    }

    void FormDestroyed(TForm& form) noexcept override {
        InQtCode([&] {
            if (auto found = windows_.find(&form); found != windows_.end()) Retire(found);
        });
    }

    void ShowMessage(const AnsiString& caption, const AnsiString& text) override {
        InQtCode([&] {
            if (gone_) return;  // nobody is left to close it
            const LessonMark mark;
            WearIcon();
            ShowBox(caption, text, QMessageBox::NoIcon);
        });
    }

    void ShowError(const AnsiString& caption, const AnsiString& text) override {
        InQtCode([&] {
            if (gone_) {  // not lost
                const std::string line = caption.str() + ": " + text.str() + "\n";
                std::fwrite(line.data(), 1, line.size(), stderr);
                return;
            }
            WearIcon();
            ShowBox(caption, text, QMessageBox::Critical);
        });
    }

    // Qt is not torn down once memory has run out: that may wait for ever on its threads.
    void OutOfMemory() noexcept override { MemoryWatch::End(); }

private:
    // A window and the lesson shown beside it are hidden before they are deleted, as a window
    // hides for good (see HideAfterLastFrame), not as it is deleted.
    void Retire(std::map<TForm*, std::unique_ptr<FormWindow>>::iterator window) {
        if (LessonWindow* lesson = LessonWindow::Shown()) lesson->hide();
        window->second->hide();
        windows_.erase(window);
    }

    void Show(TForm& form) {
        auto& window = windows_[&form];
        if (window == nullptr) {
            window = std::make_unique<FormWindow>(form);
            // Made on the display before the program's icon is put on: a window made while
            // the program has an icon is given it as it is made and once more as the widget
            // takes the window over, all its sizes sent to the display each time.
            if (!iconWorn_) window->winId();
        }
        WearIcon();
        window->show();
        window->raise();
        window->activateWindow();
    }

    void RunLoop(TForm& mainForm) {
        auto found = windows_.find(&mainForm);
        if (found == windows_.end() || !found->second->isVisible()) return;
        FormWindow& window = *found->second;
        window.onClosed = [] { QCoreApplication::exit(0); };
        // Destroyed from outside, the window is gone as if closed, and so is any box over it:
        // every loop ends, the box's included, and the click under way runs through without
        // showing more. A box destroyed so counts as closed, so the window is not left waiting
        // for it, and so does the lesson, which the next F1 shows again.
        const x11::DestroyedWindows destroyed([this, &window](QWidget& widget) {
            if (&widget == &window) {
                gone_ = true;
                QCoreApplication::exit(0);
            } else if (auto* box = qobject_cast<QMessageBox*>(&widget)) {
                box->done(QMessageBox::Ok);
            } else if (auto* lesson = dynamic_cast<LessonWindow*>(&widget)) {
                LessonWindow::Destroyed(*lesson);
            }
        });
        QTimer::singleShot(0, &ReturnFreeMemory);
        QApplication::exec();
        window.onClosed = nullptr;
    }

    // From the first window shown on, the program's windows wear its icon.
    void WearIcon() {
        if (iconWorn_) return;
        iconWorn_ = true;
        if (const char* const* icon = ApplicationIcon()) icon_ = IconSet(icon);
        if (!icon_.isNull()) QApplication::setWindowIcon(icon_);
    }

    std::unique_ptr<MemoryWatch> watch_;  // goes last
    std::unique_ptr<QtCommandLine> commandLine_;  // QApplication keeps pointers into it
    std::unique_ptr<QApplication> application_;
    std::optional<QTranslator> qtWords_{std::in_place};  // goes before the application it is installed in
    std::map<TForm*, std::unique_ptr<FormWindow>> windows_;  // go before the application
    // The main window was destroyed from outside: the program ends, showing nothing more.
    bool gone_ = false;
    QIcon icon_;
    bool iconWorn_ = false;
};

// Says in one line on standard error why no window is shown.
void SayWhy(const std::string& sentence) { std::fprintf(stderr, "%s\n", sentence.c_str()); }

}  // namespace

std::unique_ptr<Frontend> CreateQtFrontend(int& argc, char** argv, QtPlatforms allowed) {
    auto commandLine = std::make_unique<QtCommandLine>(argc, argv);
    if (!commandLine->displayAsked) return nullptr;
    // TRANSLATORS: %1 is the name of Qt's platform plugin, "xcb" or "wayland".
    const std::string unusable = Substitute(
        Tr("The window cannot be shown (Qt platform \"%1\"), so the program runs in the terminal "
           "instead."),
        {commandLine->platforms});
    // A display that takes the connection and never answers would hold Qt's start-up for ever.
    const DisplayProbe displays(commandLine->platforms);
    if (const auto& silent = displays.Silent()) {
        // TRANSLATORS: %1 is the platform plugin's name, %2 the display ("DISPLAY=:5"),
        // %3 a number of seconds.
        SayWhy(Substitute(
            Tr("The window cannot be shown (Qt platform \"%1\": %2 did not answer within %3 "
               "seconds), so the program runs in the terminal instead."),
            {commandLine->platforms, *silent, std::to_string(kDisplayAnswerTime.count() / 1000)}));
        return nullptr;
    }
    // A platform that may end the process when it finds no screen is tried in a child first.
    if (!StartsWithoutRisk(commandLine->platforms) && !ShowsWindowsInChild(*commandLine)) {
        SayWhy(unusable);
        return nullptr;
    }
    // The program lays its windows out itself, in whole screen pixels, scaling by the screen's
    // setting; Qt's own scaling is kept to whole factors (the user's environment may say else).
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Floor);
    InstallFontSubstitutes();
    // So that the desktop links the windows to the program's desktop entry and its icon: the
    // Wayland compositor knows a window's program only by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(SZABLONY_APP_ID));
    const char* numeric = std::setlocale(LC_NUMERIC, nullptr);
    std::string numbers = numeric != nullptr ? numeric : "C";
    // Made before Qt's start-up holds standard error back.
    auto watch = std::make_unique<MemoryWatch>();
    return InQtCode([&]() -> std::unique_ptr<Frontend> {
        StartupLog log;
        auto application = std::make_unique<QApplication>(commandLine->count, commandLine->pointers.data());
        watch->WatchQt();
        // Where the start-up gives up, Qt goes under the watch's eye too.
        struct Leave {
            MemoryWatch* watch;
            ~Leave() {
                if (watch != nullptr) watch->BeforeTeardown();
            }
        } leave{watch.get()};
        // Qt switches the C library to the user's locale; its numbers stay as they were.
        std::setlocale(LC_NUMERIC, numbers.c_str());
        bool usable = PlatformShowsWindows() || (allowed == QtPlatforms::Invisible && commandLine->offscreenAsked);
        if (!usable) {
            log.ReplaceBy(unusable);
            return nullptr;
        }
        // A screen that takes windows but shows nothing readable on them.
        switch (FaultOfScreen()) {
            case ScreenFault::None: break;
            case ScreenFault::TooFewColours:
                // TRANSLATORS: %1 is the platform plugin's name, %2 the screen's bits a pixel ("8").
                log.ReplaceBy(Substitute(Tr("The window cannot be shown (Qt platform \"%1\": the screen's colour depth "
                                            "is %2, too low for Qt to draw on), so the program runs in the terminal "
                                            "instead."),
                                         {commandLine->platforms, std::to_string(QGuiApplication::primaryScreen()->depth())}));
                return nullptr;
            case ScreenFault::NoRoomForText:
                // TRANSLATORS: %1 is the platform plugin's name.
                log.ReplaceBy(Substitute(Tr("The window cannot be shown (Qt platform \"%1\": at Qt's scale the screen "
                                            "has no room for a line of text), so the program runs in the terminal "
                                            "instead."),
                                         {commandLine->platforms}));
                return nullptr;
        }
        MemoryWatch::EndWithoutRoomForThreads();
        log.Release();
        leave.watch = nullptr;
        return std::make_unique<QtFrontend>(std::move(watch), std::move(commandLine), std::move(application));
    });
}
