#include "MessageBox.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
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
#include "wayland/Wayland.h"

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
        if (ClientsPlaceWindows()) {
            place_ = new BoxPlace(this);
        } else {
            // The owner's frame is the best guess of the box's.
            const QMargins guess = owner != nullptr && owner->windowHandle() != nullptr ? owner->windowHandle()->frameMargins()
                                                                                      : QMargins();
            MakeRoomForCaption(guess.top() > 0 ? guess.top() : CompositorsTitleBar());
            wayland::ModalMark::Prepare();
        }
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
    // Shown, not mapped yet. Qt sizes the box as it is shown, and so tells the window manager it
    // cannot be resized: the room for the caption is made before, by the frame the box is
    // expected to get. Only then is the frame asked: a manager frames a window it may resize
    // otherwise (openbox with a handle along the bottom), and the box would stand off the centre
    // by the difference. The box is placed while the manager answers, and where the frame it
    // says is other than expected, made room and placed again.
    bool event(QEvent* event) override {
        const bool shown = place_ != nullptr && event->type() == QEvent::Show;
        if (shown) MakeRoomForCaption(place_->Expect().top());
        bool handled = QMessageBox::event(event);
        if (shown) {
            place_->Ask();
            place_->PlaceBeforeMapping();
            if (const std::optional<QMargins> frame = place_->OtherFrame()) {
                MakeRoomForCaption(frame->top());
                SettleSize();
                place_->PlaceBeforeMapping();
            } else if (TextWraps()) {
                // Wrapped, the text may ask for other lines once it has its width.
                const QSize before = size();
                SettleSize();
                if (size() != before) place_->PlaceBeforeMapping();
            }
        }
        return handled;
    }

    // Where the compositor places the box, it is told, as the box comes to it and before its
    // first picture, that the box is modal to the window it belongs to: mutter places it over
    // that window then, and elsewhere in a corner. Each showing is a window of its own there.
    void setVisible(bool visible) override {
        if (visible) {
            QMessageBox::setVisible(true);
            if (!ClientsPlaceWindows() && windowHandle() != nullptr) modal_.emplace(windowHandle());
        } else {
            hide_.Hide([this] {
                QMessageBox::setVisible(false);
                modal_.reset();
            });
        }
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

    // Whether Qt wraps the text (one wider than about half the screen).
    bool TextWraps() const {
        const auto* text = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        return text == nullptr || text->wordWrap();
    }

    // The box sizes itself on each layout request, and a wrapped text may ask again once it has
    // its width: taken to the end, so that the box is placed at its final size.
    void SettleSize() {
        for (int i = 0; i < 4; ++i) {
            const QSize before = size();
            QEvent request(QEvent::LayoutRequest);
            QCoreApplication::sendEvent(this, &request);
            if (size() == before) break;
        }
    }

    BoxPlace* place_ = nullptr;  // where the program places its windows
    HideAfterLastFrame hide_{this};
    std::optional<wayland::ModalMark> modal_;  // while shown, where the compositor places it
};

}  // namespace

void ShowBox(const AnsiString& caption, const AnsiString& text, QMessageBox::Icon icon) {
    CentredBox box(icon, ToQString(caption), ToQString(text), Owner());
    box.exec();
}
