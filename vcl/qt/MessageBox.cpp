#include "MessageBox.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLayout>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QWindow>

#include <cstdlib>
#include <optional>

#include "LessonWindow.h"
#include "QtUnits.h"
#include "WindowPlace.h"

namespace {

// Whether the window system lets a client place its own windows (Wayland does not).
bool ClientsPlaceWindows() { return WindowPlace::ClientsPlaceWindows(); }

// Whether a box may belong to the window: not another box, and not the lesson, which is read
// beside the boxes.
bool MayOwn(QWidget* window) {
    return !qobject_cast<QMessageBox*>(window) && dynamic_cast<LessonWindow*>(window) == nullptr;
}

// The window a box belongs to: the active one, else any visible window of the program.
QWidget* Owner() {
    if (QWidget* active = QApplication::activeWindow(); active != nullptr && MayOwn(active)) return active;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && MayOwn(widget)) return widget;
    return nullptr;
}

// The style of the boxes' button rows: the application's, except that a row makes no icon of
// its own for each button. Where the style shows icons on dialog buttons, the OK button gets the
// one icon all boxes share, so that it looks as it would and thousands of boxes do not leave
// thousands of pixmaps of the same picture behind.
class SharedIconStyle final : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }

    static SharedIconStyle* Get() {
        static QPointer<SharedIconStyle> style;
        if (style == nullptr || style->baseStyle() != QApplication::style()) {
            delete style.data();
            style = new SharedIconStyle;
            style->setParent(qApp);
        }
        return style;
    }

    static void ShowOn(QAbstractButton* button) {
        if (!QApplication::style()->styleHint(SH_DialogButtonBox_ButtonsHaveIcons)) return;
        static QIcon ok;
        static QPointer<QStyle> from;
        if (from != QApplication::style()) {
            ok = QApplication::style()->standardIcon(SP_DialogOkButton);
            from = QApplication::style();
        }
        button->setIcon(ok);
    }

private:
    SharedIconStyle() : QProxyStyle(QApplication::style()->name()) {}
};

// The caption's room in a title bar that a window manager or Qt draws: the caption measured in
// the application's font, bold, at half the bar's height (the title fonts of the common
// desktops are smaller), or the application's own size where that is larger; and, as the
// caption may be centred between them, room on either side for the window's icon and three
// buttons, each about as wide as the bar is high. In Qt's units.
int CaptionRoom(const QString& caption, int titleBar) {
    if (titleBar <= 0) return 0;
    QFont font = QApplication::font();
    font.setBold(true);
    font.setPixelSize(std::max(titleBar / 2, QFontInfo(QApplication::font()).pixelSize()));
    return QFontMetrics(font).horizontalAdvance(caption) + 2 * 3 * titleBar;
}

class CentredBox final : public QMessageBox {
public:
    CentredBox(Icon icon, const QString& caption, const QString& text, QWidget* owner)
        : QMessageBox(icon, caption, text, QMessageBox::NoButton, owner) {
        setTextFormat(Qt::PlainText);
        if (auto* row = findChild<QDialogButtonBox*>()) row->setStyle(SharedIconStyle::Get());
        SharedIconStyle::ShowOn(addButton(QMessageBox::Ok));
        // Modal to the window it belongs to only: the lesson beside it stays to be read and
        // scrolled while the box waits. (As the window's child, the box is its transient.)
        setWindowModality(owner != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
        // A box modal to its window is made a sheet by Qt, which Qt's Wayland platform gives no
        // title bar where it draws the bars itself (mutter, weston): it stays a dialog there.
        if (!ClientsPlaceWindows() && windowType() == Qt::Sheet)
            setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
        // On the screen that holds the window it belongs to.
        if (owner != nullptr && owner->screen() != nullptr) setScreen(owner->screen());
        // Where the box's own frame cannot be learnt, the owner's is the best guess of it.
        if (owner != nullptr && owner->windowHandle() != nullptr) expected_ = owner->windowHandle()->frameMargins();
        if (!ClientsPlaceWindows()) MakeRoomForCaption(expected_.top() > 0 ? expected_.top() : CompositorsTitleBar());
        // A click on the window the box blocks starts nothing, yet where no window manager runs
        // (Qt then activates a clicked window itself) or where one gives a clicked window the
        // keyboard, the window would keep it and Enter would no longer close the box: the
        // keyboard comes back to the box.
        if (owner != nullptr)
            QObject::connect(qApp, &QGuiApplication::focusWindowChanged, this, [this, owner = QPointer(owner)](QWindow* focus) {
                if (isVisible() && owner != nullptr && focus != nullptr && focus == owner->windowHandle())
                    WindowPlace::GiveKeyboardBack(this);
            });
    }

protected:
    // Placed before it is mapped, from the frame the window manager says it will give the box,
    // so that it appears centred and stays. Where the manager cannot say, placed from a guess
    // and corrected as the X server reports the frame, a few times at most. Once centred the
    // box is left alone, wherever the user moves it, until its screen changes.
    bool event(QEvent* event) override {
        bool handled = QMessageBox::event(event);
        if (!ClientsPlaceWindows()) return handled;
        // Shown, not mapped yet: the box has just fixed its size, and so tells the window
        // manager it cannot be resized. Only now is the frame asked: a manager frames a window
        // it may resize otherwise (openbox with a handle along the bottom), and the box would
        // stand off the centre by the difference. The box then makes room for the caption in
        // that frame's title bar, and is placed.
        if (event->type() == QEvent::Show) {
            LearnFrame();
            PlaceBeforeMapping();
        }
        if (event->type() == QEvent::Move && !settled_) Correct();
        return handled;
    }

    // The box's window is exposed once it is mapped and framed.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == windowHandle() && event->type() == QEvent::Expose && !settled_) Correct();
        return QMessageBox::eventFilter(watched, event);
    }

private:
    // Where the window manager draws the title bar itself, or Qt on a compositor that leaves
    // decorations to its clients, the caption is cut where the box is too narrow; so its button
    // row is given the width that makes the box wide enough for it.
    void MakeRoomForCaption(int titleBar) {
        auto* buttons = findChild<QDialogButtonBox*>();
        if (buttons == nullptr || layout() == nullptr) return;
        const QMargins margins = layout()->contentsMargins() + contentsMargins();
        buttons->setMinimumWidth(std::max(0, CaptionRoom(windowTitle(), titleBar) - margins.left() - margins.right()));
    }

    // Where Qt draws no title bar on Wayland, the compositor draws its own, of a height Qt is not
    // told: taken as two lines of the application's font, about the bar of the common desktops
    // (KDE's, GNOME's).
    static int CompositorsTitleBar() { return 2 * QFontMetrics(QApplication::font()).height(); }

    void LearnFrame() {
        settled_ = false;
        corrections_ = 0;
        winId();
        QWindow* window = windowHandle();
        WindowPlace::ClearBaseSize(window);
        if (screen_ == nullptr) {
            window->installEventFilter(this);
            QObject::connect(window, &QWindow::screenChanged, this, [this](QScreen* screen) { Follow(screen); });
            Follow(window->screen());
        }
        const WindowPlace place(window);
        const std::optional<QMargins> frame = place.AskFrame();
        // Only an X server says where a window really is; elsewhere the guess stands.
        learnt_ = frame.has_value() || !place.OnX11();
        const qreal ratio = devicePixelRatioF();
        if (frame) expected_ = QMargins(qRound(frame->left() / ratio), qRound(frame->top() / ratio),
                                        qRound(frame->right() / ratio), qRound(frame->bottom() / ratio));
        // A manager that cannot say gives a box the frame it gave the last one, not always the
        // window's (fluxbox gives a box of a fixed size no resize handle).
        else if (learntLast && place.OnX11()) expected_ = *learntLast;
        MakeRoomForCaption(expected_.top());
    }

    void PlaceBeforeMapping() {
        // The box sizes itself on each layout request, and a wrapped text may ask again once
        // it has its width: taken to the end, so that the box is placed at its final size.
        for (int i = 0; i < 4; ++i) {
            const QSize before = size();
            QEvent request(QEvent::LayoutRequest);
            QCoreApplication::sendEvent(this, &request);
            if (size() == before) break;
        }
        // Not mapped yet: on X11 Qt asks for the client's top left, and the frame goes round it;
        // elsewhere Qt places the frame.
        const WindowPlace place(windowHandle());
        const QRect area = place.ToQt(Monitor());
        const QRect outer = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size().grownBy(expected_), area);
        move(place.OnX11() ? outer.topLeft() + QPoint(expected_.left(), expected_.top()) : outer.topLeft());
        settled_ = learnt_;
    }

    // The free area of the monitor the box goes to, in the window system's pixels: the one
    // that holds the window it belongs to, else the one that holds the box.
    QRect Monitor() const {
        QWidget* owner = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
        if (owner != nullptr && owner->isVisible() && owner->windowHandle() != nullptr)
            return WindowPlace(owner->windowHandle()).MonitorArea();
        return WindowPlace(windowHandle()).MonitorArea();
    }

    // Mapped with a guessed frame: measured on the X server's word, moved until the frame it
    // really got stands centred.
    void Correct() {
        QWindow* window = windowHandle();
        if (window == nullptr || !window->isExposed()) return;
        Centre(Monitor());
    }

    // Moves the mapped box for its frame to stand centred on that area, in the window system's
    // pixels.
    void Centre(const QRect& area) {
        const WindowPlace place(windowHandle());
        const std::optional<WindowPlace::Now> now = place.Query();
        if (!now) return;
        if (!learnt_) Remember(*now);
        const QRect centred = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, now->frame.size(), area);
        const QPoint off = centred.topLeft() - now->frame.topLeft();
        if (std::abs(off.x()) <= kRounding && std::abs(off.y()) <= kRounding) {
            settled_ = true;
            return;
        }
        if (++corrections_ > kCorrections) {
            settled_ = true;
            return;
        }
        place.MoveClient(now->client + off);
    }

    // The frame the window manager really put round the mapped box, in Qt's units.
    void Remember(const WindowPlace::Now& now) {
        const qreal ratio = devicePixelRatioF();
        const QRect client(now.client, (QSizeF(size()) * ratio).toSize());
        learntLast = QMargins(qRound((client.left() - now.frame.left()) / ratio), qRound((client.top() - now.frame.top()) / ratio),
                              qRound((now.frame.right() - client.right()) / ratio),
                              qRound((now.frame.bottom() - client.bottom()) / ratio));
    }

    // The screen the box is on: when it changes, or changes its size, an open box goes to the
    // middle of it again.
    void Follow(QScreen* screen) {
        if (screen_ != nullptr) QObject::disconnect(screen_, nullptr, this, nullptr);
        screen_ = screen;
        if (screen == nullptr) return;
        QObject::connect(screen, &QScreen::availableGeometryChanged, this, [this] { Replace(); });
        Replace();
    }

    // A box still being centred keeps its count of moves, so that a window manager that keeps
    // moving it (and so its screen) cannot make it bounce for ever. Centred again on the monitor
    // that holds it now.
    void Replace() {
        if (!isVisible() || windowHandle() == nullptr || !windowHandle()->isExposed()) return;
        if (settled_) corrections_ = 0;
        settled_ = false;
        Centre(WindowPlace(windowHandle()).MonitorArea());
    }

    // How many times a mapped box is moved, at most, towards the centre.
    static constexpr int kCorrections = 4;
    // How far from the centre a box may be left, in the screen's pixels: on a screen Qt scales
    // by a fraction, a place in Qt's units can be a pixel off, and is not worth a move.
    static constexpr int kRounding = 1;

    // The frame the last box got where the window manager could not say beforehand.
    static inline std::optional<QMargins> learntLast;

    QMargins expected_;
    bool learnt_ = false;
    bool settled_ = false;
    int corrections_ = 0;
    QPointer<QScreen> screen_;
};

}  // namespace

void ShowBox(const AnsiString& caption, const AnsiString& text, QMessageBox::Icon icon) {
    CentredBox box(icon, ToQString(caption), ToQString(text), Owner());
    box.exec();
}
