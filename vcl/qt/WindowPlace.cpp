#include "WindowPlace.h"

#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdlib>

#include <vector>

#include "x11/X11.h"

bool WindowPlace::ClientsPlaceWindows() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void WindowPlace::GiveKeyboardBack(QWidget* window) {
    if (window == nullptr || !window->isVisible() || !ClientsPlaceWindows()) return;
    window->activateWindow();
}

void WindowPlace::LeaveActivationToTheCompositor() {
    if (ClientsPlaceWindows()) return;
    // Qt's Wayland platform connects the application's focus object changes, with the
    // application as the receiver, to an activation request for the focused window (a request
    // the compositor sees with the serial of the user's last input, after a round trip: by then
    // another window may have the keyboard, and the request calls the user to the window left
    // behind). Nothing else in Qt's widgets connects so.
    QObject::disconnect(qApp, &QGuiApplication::focusObjectChanged, qApp, nullptr);
}

void WindowPlace::AwaitAnswerTaken(QWidget* window) {
    if (ClientsPlaceWindows() || window == nullptr || window->windowHandle() == nullptr) return;
    // Qt's Wayland client takes a window's frame lock to ask for an update, and its thread holds
    // that lock while it takes an answer: asking waits for the thread. (Where an update is asked
    // already, Qt does not ask again, and nothing is waited for.)
    window->windowHandle()->requestUpdate();
}

HideAfterLastFrame::HideAfterLastFrame(QWidget* window) : window_(window) {
    if (!WindowPlace::ClientsPlaceWindows()) window_->installEventFilter(this);
}

void HideAfterLastFrame::Hide(const std::function<void()>& hide) {
    if (waiting_) return;
    AwaitAnswer();
    hide();
    WindowPlace::AwaitAnswerTaken(window_);
}

// The window in the window system is watched from the first show on: closing it (a dialog's
// button, the compositor's close) deletes it without hiding the widget first.
bool HideAfterLastFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Show && window_->windowHandle() != nullptr)
        window_->windowHandle()->installEventFilter(this);
    if (watched == window_->windowHandle() && event->type() == QEvent::Close && !waiting_) {
        AwaitAnswer();
        WindowPlace::AwaitAnswerTaken(window_);
    }
    return false;
}

void HideAfterLastFrame::AwaitAnswer() {
    QWindow* handle = window_->windowHandle();
    if (WindowPlace::ClientsPlaceWindows() || !window_->isVisible() || handle == nullptr) return;
    waiting_ = true;
    // Qt delivers a window's update request once the compositor has answered for its last
    // frame, or at once where no frame waits for an answer. Where an answer is late, Qt takes
    // the window as not shown and asks for no update, and the answer shows the window again
    // instead. And where an update was asked and never delivered (an answer that came late),
    // none comes: a window Qt still takes as shown once the answer would have been late has no
    // frame waiting (no frame is sent meanwhile: with its updates off the window paints nothing).
    struct AnswerWatch final : QObject {
        QEventLoop loop;
        bool unexposed = false;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::UpdateRequest) loop.quit();
            if (event->type() == QEvent::Expose) {
                const bool exposed = static_cast<QWindow*>(watched)->isExposed();
                if (exposed && unexposed) loop.quit();
                unexposed = !exposed;
            }
            return false;
        }
    } watch;
    const bool updates = window_->updatesEnabled();
    window_->setUpdatesEnabled(false);
    watch.unexposed = !handle->isExposed();
    handle->installEventFilter(&watch);
    handle->requestUpdate();
    // Qt's Wayland client takes a window as not shown when the compositor has not answered for
    // its last frame in 100 ms; a late answer is waited for a second at most.
    constexpr int kLate = 150, kAnswerAtMost = 1000;  // ms
    QTimer::singleShot(kLate, &watch.loop, [&] {
        if (handle->isExposed()) watch.loop.quit();
    });
    QTimer::singleShot(kAnswerAtMost, &watch.loop, &QEventLoop::quit);
    watch.loop.exec(QEventLoop::ExcludeUserInputEvents);
    handle->removeEventFilter(&watch);
    window_->setUpdatesEnabled(updates);
    waiting_ = false;
}

WindowPlace::WindowPlace(QWindow* window) : window_(window), onX11_(x11::Running()) {}

std::optional<QMargins> WindowPlace::AskFrame() const { return x11::AskFrame(window_); }

std::optional<WindowPlace::Now> WindowPlace::Query() const {
    if (!onX11_) return Now{window_->frameGeometry(), window_->position()};
    const std::optional<x11::Geometry> now = x11::Query(window_);
    if (!now) return std::nullopt;
    return Now{now->frame, now->client};
}

QRect WindowPlace::Area() const {
    QScreen* screen = window_->screen();
    if (screen == nullptr) return QRect();
    const QRect area = screen->availableGeometry();
    if (!onX11_) return area;
    // Qt keeps a screen's origin in the screen's own pixels and scales only what lies within.
    const qreal ratio = screen->devicePixelRatio();
    const QPoint origin = screen->geometry().topLeft();
    return QRect(origin + (area.topLeft() - origin) * ratio, area.size() * ratio);
}

QRect WindowPlace::MonitorArea() const {
    const QRect area = Area();
    if (!onX11_) return area;
    const std::vector<QRect> heads = x11::Monitors();
    const std::optional<Now> now = Query();
    if (heads.empty() || !now) return area;
    const QPoint middle = now->frame.center();
    const QRect* chosen = nullptr;
    long long most = -1;
    for (const QRect& head : heads) {
        if (head.contains(middle)) {
            chosen = &head;
            break;
        }
        const QRect common = head.intersected(now->frame);
        const long long shared = common.isEmpty() ? 0 : 1LL * common.width() * common.height();
        if (shared > most) {
            most = shared;
            chosen = &head;
        }
    }
    // Without the panels that the screen's free area leaves out.
    const QRect free = chosen->intersected(area);
    return free.isEmpty() ? *chosen : free;
}

QRect WindowPlace::ToQt(const QRect& pixels) const {
    QScreen* screen = window_->screen();
    if (!onX11_ || screen == nullptr) return pixels;
    const qreal ratio = screen->devicePixelRatio();
    const QPoint origin = screen->geometry().topLeft();
    const QPoint topLeft = origin + QPoint(qRound((pixels.left() - origin.x()) / ratio), qRound((pixels.top() - origin.y()) / ratio));
    return QRect(topLeft, QSize(qRound(pixels.width() / ratio), qRound(pixels.height() / ratio)));
}

void WindowPlace::MoveClient(QPoint topLeft) const {
    if (!onX11_) {
        window_->setPosition(topLeft);
        return;
    }
    x11::MoveClient(window_, topLeft);
}

void WindowPlace::ClearBaseSize(QWindow* window) {
    if (window->baseSize().width() < 0 || window->baseSize().height() < 0) window->setBaseSize(QSize(0, 0));
}

BoxPlace::BoxPlace(QWidget* box) : QObject(box), box_(box) { box->installEventFilter(this); }

BoxPlace::~BoxPlace() = default;

QMargins BoxPlace::Expect() {
    settled_ = false;
    corrections_ = 0;
    box_->winId();
    QWindow* window = box_->windowHandle();
    WindowPlace::ClearBaseSize(window);
    if (screen_ == nullptr) {
        window->installEventFilter(this);
        QObject::connect(window, &QWindow::screenChanged, this, [this](QScreen* screen) { Follow(screen); });
        Follow(window->screen());
    }
    // A manager gives every box the same frame, as a rule.
    trusted_ = answeredLast && !answersDiffer && !x11::ThroughXWayland();
    if (answeredLast) expected_ = *answeredLast;
    else if (learntLast && WindowPlace(window).OnX11()) expected_ = *learntLast;
    else expected_ = OwnersFrame();
    return expected_;
}

void BoxPlace::Ask() { question_ = std::make_unique<x11::FrameQuestion>(box_->windowHandle()); }

std::optional<QMargins> BoxPlace::OtherFrame() {
    if (trusted_ && question_ != nullptr) {
        learnt_ = true;
        settled_ = true;
        return std::nullopt;
    }
    const WindowPlace place(box_->windowHandle());
    const std::optional<QMargins> frame = question_ != nullptr ? question_->Answer() : std::nullopt;
    question_.reset();
    // Only an X server says where a window really is; elsewhere the guess stands.
    learnt_ = frame.has_value() || !place.OnX11();
    settled_ = learnt_;
    QMargins said;
    if (frame) {
        said = InQtUnits(*frame);
        answeredLast = said;
    }
    // A manager that cannot say gives a box the frame it gave the last one, not always the
    // window's.
    else if (learntLast && place.OnX11()) said = *learntLast;
    else said = OwnersFrame();
    if (said == expected_) return std::nullopt;
    expected_ = said;
    return said;
}

// Mapped by the frame the manager said for the last box: its own answer taken now.
void BoxPlace::Verify() {
    const std::optional<QMargins> frame = question_->Answer();
    question_.reset();
    if (frame && InQtUnits(*frame) == expected_) return;
    answersDiffer = true;
    learnt_ = false;
    settled_ = false;
    corrections_ = 0;
    Correct();
}

QMargins BoxPlace::InQtUnits(const QMargins& pixels) const {
    const qreal ratio = box_->devicePixelRatioF();
    return QMargins(qRound(pixels.left() / ratio), qRound(pixels.top() / ratio), qRound(pixels.right() / ratio),
                    qRound(pixels.bottom() / ratio));
}

// Where the box's own frame cannot be learnt, the frame of the window it belongs to is the best
// guess of it.
QMargins BoxPlace::OwnersFrame() const {
    QWidget* owner = box_->parentWidget() != nullptr ? box_->parentWidget()->window() : nullptr;
    if (owner == nullptr || owner->windowHandle() == nullptr) return QMargins();
    return owner->windowHandle()->frameMargins();
}

void BoxPlace::PlaceBeforeMapping() {
    // Not mapped yet: on X11 Qt asks for the client's top left, and the frame goes round it;
    // elsewhere Qt places the frame.
    const WindowPlace place(box_->windowHandle());
    const QRect area = place.ToQt(Monitor());
    const QRect outer = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, box_->size().grownBy(expected_), area);
    box_->move(place.OnX11() ? outer.topLeft() + QPoint(expected_.left(), expected_.top()) : outer.topLeft());
}

// Moved, or exposed once it is mapped and framed: corrected while it is not settled. Exposed
// with the manager's answer not taken yet, verified by it first.
bool BoxPlace::eventFilter(QObject* watched, QEvent* event) {
    const bool exposed = watched == box_->windowHandle() && event->type() == QEvent::Expose;
    if (exposed && question_ != nullptr) Verify();
    else if (!settled_ && (exposed || (watched == box_ && event->type() == QEvent::Move))) Correct();
    return QObject::eventFilter(watched, event);
}

// The free area of the monitor the box goes to, in the window system's pixels: the one that
// holds the window it belongs to, else the one that holds the box.
QRect BoxPlace::Monitor() const {
    QWidget* owner = box_->parentWidget() != nullptr ? box_->parentWidget()->window() : nullptr;
    if (owner != nullptr && owner->isVisible() && owner->windowHandle() != nullptr)
        return WindowPlace(owner->windowHandle()).MonitorArea();
    return WindowPlace(box_->windowHandle()).MonitorArea();
}

// Mapped with a guessed frame: measured on the X server's word, moved until the frame it really
// got stands centred.
void BoxPlace::Correct() {
    QWindow* window = box_->windowHandle();
    if (window == nullptr || !window->isExposed()) return;
    Centre(Monitor());
}

// Moves the mapped box for its frame to stand centred on that area, in the window system's
// pixels.
void BoxPlace::Centre(const QRect& area) {
    const WindowPlace place(box_->windowHandle());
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
void BoxPlace::Remember(const WindowPlace::Now& now) {
    const qreal ratio = box_->devicePixelRatioF();
    const QRect client(now.client, (QSizeF(box_->size()) * ratio).toSize());
    learntLast = QMargins(qRound((client.left() - now.frame.left()) / ratio), qRound((client.top() - now.frame.top()) / ratio),
                          qRound((now.frame.right() - client.right()) / ratio),
                          qRound((now.frame.bottom() - client.bottom()) / ratio));
}

// The screen the box is on: when it changes, or changes its size, an open box goes to the
// middle of it again.
void BoxPlace::Follow(QScreen* screen) {
    if (screen_ != nullptr) QObject::disconnect(screen_, nullptr, this, nullptr);
    screen_ = screen;
    if (screen == nullptr) return;
    QObject::connect(screen, &QScreen::availableGeometryChanged, this, [this] { Replace(); });
    Replace();
}

// A box still being centred keeps its count of moves, so that a window manager that keeps
// moving it (and so its screen) cannot make it bounce for ever. Centred again on the monitor
// that holds it now.
void BoxPlace::Replace() {
    if (!box_->isVisible() || box_->windowHandle() == nullptr || !box_->windowHandle()->isExposed()) return;
    if (settled_) corrections_ = 0;
    settled_ = false;
    Centre(WindowPlace(box_->windowHandle()).MonitorArea());
}
