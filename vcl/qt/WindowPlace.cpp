#include "WindowPlace.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <X11/Xlib.h>
#include <poll.h>
#include <xcb/xcb.h>
#include <xcb/xinerama.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "MemoryWatch.h"

namespace {

template <typename Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
Owned<Reply> Own(Reply* reply) {
    return Owned<Reply>(reply, &std::free);
}

xcb_atom_t Intern(xcb_connection_t* connection, const char* name) {
    auto reply = Own(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// A property of 32-bit items.
std::vector<std::uint32_t> Cardinals(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property) {
    auto reply = Own(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_ANY, 0, 4096), nullptr));
    if (reply == nullptr || reply->format != 32) return {};
    const auto* items = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return std::vector<std::uint32_t>(items, items + xcb_get_property_value_length(reply.get()) / 4);
}

std::optional<QMargins> Extents(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t extents) {
    const std::vector<std::uint32_t> v = Cardinals(connection, window, extents);
    if (v.size() != 4) return std::nullopt;
    return QMargins(static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]), static_cast<int>(v[3]));
}

// A connection of its own for waiting on a window manager's answer, so that no event meant for
// Qt is taken from Qt's.
class Asker {
public:
    static Asker* Get(Display* display) {
        static Asker asker(display);
        return asker.connection_ != nullptr ? &asker : nullptr;
    }
    ~Asker() {
        if (connection_ == nullptr) return;
        MemoryWatch::LeaveConnection(connection_);
        xcb_disconnect(connection_);
    }

    std::optional<QMargins> Ask(xcb_window_t window, std::chrono::milliseconds patience) {
        if (request_ == XCB_ATOM_NONE) return std::nullopt;
        const std::uint32_t mask[] = {XCB_EVENT_MASK_PROPERTY_CHANGE};
        xcb_change_window_attributes(connection_, window, XCB_CW_EVENT_MASK, mask);
        if (auto known = Extents(connection_, window, extents_)) return known;
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = request_;
        xcb_send_event(connection_, 0, root_,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(connection_);
        const auto deadline = std::chrono::steady_clock::now() + patience;
        std::optional<QMargins> answer;
        while (!answer) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                const auto* notice = reinterpret_cast<xcb_property_notify_event_t*>(event);
                if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && notice->window == window &&
                    notice->atom == extents_)
                    answer = Extents(connection_, window, extents_);
                std::free(event);
            }
            if (answer || xcb_connection_has_error(connection_)) break;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            pollfd wait{xcb_get_file_descriptor(connection_), POLLIN, 0};
            ::poll(&wait, 1, static_cast<int>(left.count()));
        }
        const std::uint32_t none[] = {XCB_EVENT_MASK_NO_EVENT};
        xcb_change_window_attributes(connection_, window, XCB_CW_EVENT_MASK, none);
        xcb_flush(connection_);
        // A manager that let a request go unanswered is not asked again: no later window waits
        // for it too.
        if (!answer) request_ = XCB_ATOM_NONE;
        return answer;
    }

private:
    explicit Asker(Display* display) {
        connection_ = xcb_connect(display != nullptr ? DisplayString(display) : nullptr, nullptr);
        if (xcb_connection_has_error(connection_)) {
            xcb_disconnect(connection_);
            connection_ = nullptr;
            return;
        }
        MemoryWatch::WatchConnection(connection_);
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        extents_ = Intern(connection_, "_NET_FRAME_EXTENTS");
        const xcb_atom_t request = Intern(connection_, "_NET_REQUEST_FRAME_EXTENTS");
        const std::vector<std::uint32_t> supported = Cardinals(connection_, root_, Intern(connection_, "_NET_SUPPORTED"));
        if (std::find(supported.begin(), supported.end(), request) != supported.end() && !NamesButNeverAnswers())
            request_ = request;
    }

    // fluxbox (1.3.5) names the request among what it supports, but does not answer it for a
    // window about to be mapped: asked, it would keep the program's first window waiting
    // kFrameAnswer before it appears. It is not asked.
    bool NamesButNeverAnswers() {
        const std::vector<std::uint32_t> check = Cardinals(connection_, root_, Intern(connection_, "_NET_SUPPORTING_WM_CHECK"));
        if (check.empty()) return false;
        auto reply = Own(xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, check.front(), Intern(connection_, "_NET_WM_NAME"), XCB_ATOM_ANY, 0, 64),
            nullptr));
        if (reply == nullptr || reply->format != 8) return false;
        const std::string_view name(static_cast<const char*>(xcb_get_property_value(reply.get())),
                                    static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
        return name == "Fluxbox";
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    xcb_atom_t extents_ = XCB_ATOM_NONE;
    xcb_atom_t request_ = XCB_ATOM_NONE;
};

// Whether a window manager runs that says so (EWMH), asked once, on Qt's connection.
bool ManagerRuns(xcb_connection_t* connection) {
    static const bool runs = [connection] {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        return !Cardinals(connection, root, Intern(connection, "_NET_SUPPORTING_WM_CHECK")).empty();
    }();
    return runs;
}

}  // namespace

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

WindowPlace::WindowPlace(QWindow* window) : window_(window) {
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        x11_ = x11->connection();
}

std::optional<QMargins> WindowPlace::AskFrame() const {
    if (x11_ == nullptr) return std::nullopt;
    // Without a window manager there is no frame, and no connection of its own to wait on one.
    if (!ManagerRuns(x11_)) return QMargins();
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Asker* asker = Asker::Get(x11->display());
    if (asker == nullptr) return std::nullopt;
    const auto window = static_cast<xcb_window_t>(window_->winId());
    // The window made on Qt's connection exists on the server before it is asked about.
    std::free(xcb_get_input_focus_reply(x11_, xcb_get_input_focus(x11_), nullptr));
    return asker->Ask(window, kFrameAnswer);
}

std::optional<WindowPlace::Now> WindowPlace::Query() const {
    if (x11_ == nullptr) {
        const QRect frame = window_->frameGeometry();
        return Now{frame, window_->position()};
    }
    const auto client = static_cast<xcb_window_t>(window_->winId());
    auto geometry = Own(xcb_get_geometry_reply(x11_, xcb_get_geometry(x11_, client), nullptr));
    if (geometry == nullptr) return std::nullopt;
    auto origin = Own(xcb_translate_coordinates_reply(
        x11_, xcb_translate_coordinates(x11_, client, geometry->root, 0, 0), nullptr));
    if (origin == nullptr) return std::nullopt;
    const QPoint topLeft(origin->dst_x, origin->dst_y);
    const QRect own(topLeft, QSize(geometry->width, geometry->height));
    // The visible frame, as the window manager states it.
    static const xcb_atom_t extents = Intern(x11_, "_NET_FRAME_EXTENTS");
    if (auto frame = Extents(x11_, client, extents)) return Now{own.marginsAdded(*frame), topLeft};
    // Else the window's ancestor that is a child of the root, the window itself when unframed.
    xcb_window_t frame = client;
    for (;;) {
        auto tree = Own(xcb_query_tree_reply(x11_, xcb_query_tree(x11_, frame), nullptr));
        if (tree == nullptr) return std::nullopt;
        if (tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE) break;
        frame = tree->parent;
    }
    auto outer = Own(xcb_get_geometry_reply(x11_, xcb_get_geometry(x11_, frame), nullptr));
    if (outer == nullptr) return std::nullopt;
    const int border = 2 * outer->border_width;
    return Now{QRect(outer->x, outer->y, outer->width + border, outer->height + border), topLeft};
}

QRect WindowPlace::Area() const {
    QScreen* screen = window_->screen();
    if (screen == nullptr) return QRect();
    const QRect area = screen->availableGeometry();
    if (x11_ == nullptr) return area;
    // Qt keeps a screen's origin in the screen's own pixels and scales only what lies within.
    const qreal ratio = screen->devicePixelRatio();
    const QPoint origin = screen->geometry().topLeft();
    return QRect(origin + (area.topLeft() - origin) * ratio, area.size() * ratio);
}

namespace {

// The X server's monitors, in its pixels; none where it cannot say.
std::vector<QRect> Heads(xcb_connection_t* connection) {
    // A request of an extension the server lacks would close the connection: asked only where
    // the server has it (a server without RandR and without Xinerama has neither).
    const xcb_query_extension_reply_t* xinerama = xcb_get_extension_data(connection, &xcb_xinerama_id);
    if (xinerama == nullptr || !xinerama->present) return {};
    auto active = Own(xcb_xinerama_is_active_reply(connection, xcb_xinerama_is_active(connection), nullptr));
    if (active == nullptr || active->state == 0) return {};
    auto reply = Own(xcb_xinerama_query_screens_reply(connection, xcb_xinerama_query_screens(connection), nullptr));
    if (reply == nullptr) return {};
    std::vector<QRect> heads;
    const xcb_xinerama_screen_info_t* info = xcb_xinerama_query_screens_screen_info(reply.get());
    for (int i = 0; i < xcb_xinerama_query_screens_screen_info_length(reply.get()); ++i)
        heads.emplace_back(info[i].x_org, info[i].y_org, info[i].width, info[i].height);
    return heads;
}

}  // namespace

QRect WindowPlace::MonitorArea() const {
    const QRect area = Area();
    if (x11_ == nullptr) return area;
    const std::vector<QRect> heads = Heads(x11_);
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
    if (x11_ == nullptr || screen == nullptr) return pixels;
    const qreal ratio = screen->devicePixelRatio();
    const QPoint origin = screen->geometry().topLeft();
    const QPoint topLeft = origin + QPoint(qRound((pixels.left() - origin.x()) / ratio), qRound((pixels.top() - origin.y()) / ratio));
    return QRect(topLeft, QSize(qRound(pixels.width() / ratio), qRound(pixels.height() / ratio)));
}

void WindowPlace::MoveClient(QPoint topLeft) const {
    if (x11_ == nullptr) {
        window_->setPosition(topLeft);
        return;
    }
    const std::uint32_t place[] = {static_cast<std::uint32_t>(topLeft.x()),
                                   static_cast<std::uint32_t>(topLeft.y())};
    xcb_configure_window(x11_, static_cast<xcb_window_t>(window_->winId()),
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
    xcb_flush(x11_);
}

void WindowPlace::ClearBaseSize(QWindow* window) {
    if (window->baseSize().width() < 0 || window->baseSize().height() < 0) window->setBaseSize(QSize(0, 0));
}
