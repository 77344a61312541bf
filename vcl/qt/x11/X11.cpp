#include "x11/X11.h"
#include "MemoryWatch.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <X11/Xlib.h>
#include <netdb.h>
#include <poll.h>
#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>
#include <xcb/xinerama.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

namespace x11 {
namespace {

// How long a window manager is given to say what frame it will put round a window: far
// longer than a manager takes, even on a busy machine.
constexpr std::chrono::milliseconds kFrameAnswer{2000};

template <typename Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
Owned<Reply> Own(Reply* reply) {
    return Owned<Reply>(reply, &std::free);
}

// Qt's X11 application, where Qt shows windows on an X server (the offscreen platform has the
// interface, without a connection).
QNativeInterface::QX11Application* Qt() {
    auto* qt = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return qt != nullptr && qt->connection() != nullptr ? qt : nullptr;
}

// The EWMH atoms on a connection, interned once.
class Ewmh {
public:
    explicit Ewmh(xcb_connection_t* connection) {
        if (connection == nullptr || xcb_connection_has_error(connection)) return;
        xcb_intern_atom_cookie_t* cookies = xcb_ewmh_init_atoms(connection, &atoms_);
        ready_ = cookies != nullptr && xcb_ewmh_init_atoms_replies(&atoms_, cookies, nullptr) != 0;
    }
    ~Ewmh() {
        if (ready_) xcb_ewmh_connection_wipe(&atoms_);
    }
    Ewmh(const Ewmh&) = delete;
    Ewmh& operator=(const Ewmh&) = delete;

    bool Ready() const { return ready_; }
    xcb_ewmh_connection_t* get() { return &atoms_; }
    xcb_window_t Root() const { return atoms_.screens[0]->root; }

    std::optional<QMargins> Extents(xcb_window_t window) { return Extents(xcb_ewmh_get_frame_extents(&atoms_, window)); }
    std::optional<QMargins> Extents(xcb_get_property_cookie_t asked) {
        xcb_ewmh_get_extents_reply_t extents{};
        if (!xcb_ewmh_get_frame_extents_reply(&atoms_, asked, &extents, nullptr)) return std::nullopt;
        return QMargins(static_cast<int>(extents.left), static_cast<int>(extents.top), static_cast<int>(extents.right),
                        static_cast<int>(extents.bottom));
    }

    // Whether a window manager runs that says so.
    bool ManagerRuns() {
        xcb_window_t check = XCB_WINDOW_NONE;
        return xcb_ewmh_get_supporting_wm_check_reply(&atoms_, xcb_ewmh_get_supporting_wm_check(&atoms_, Root()), &check,
                                                      nullptr) != 0 &&
               check != XCB_WINDOW_NONE;
    }

    bool Supports(xcb_atom_t atom) {
        xcb_ewmh_get_atoms_reply_t supported{};
        if (!xcb_ewmh_get_supported_reply(&atoms_, xcb_ewmh_get_supported(&atoms_, 0), &supported, nullptr)) return false;
        const bool found = std::find(supported.atoms, supported.atoms + supported.atoms_len, atom) !=
                           supported.atoms + supported.atoms_len;
        xcb_ewmh_get_atoms_reply_wipe(&supported);
        return found;
    }

private:
    xcb_ewmh_connection_t atoms_{};
    bool ready_ = false;
};

// The atoms on Qt's connection.
Ewmh* QtEwmh() {
    auto* qt = Qt();
    if (qt == nullptr) return nullptr;
    static Ewmh ewmh(qt->connection());
    return ewmh.Ready() ? &ewmh : nullptr;
}

// A connection of its own for waiting on a window manager's answer, so that no event meant for
// Qt is taken from Qt's.
class Asker {
public:
    static Asker* Get(Display* display) {
        static Asker asker(display);
        return asker.ewmh_ != nullptr && asker.ewmh_->Ready() ? &asker : nullptr;
    }
    ~Asker() {
        ewmh_.reset();
        if (connection_ == nullptr) return;
        MemoryWatch::LeaveConnection(connection_);
        xcb_disconnect(connection_);
    }

    // A question of the frame for a window about to be mapped, one that cannot be resized or one
    // that can, sent and not answered yet, or answered at once.
    struct Question {
        xcb_window_t window = XCB_WINDOW_NONE;
        bool fixedSize = false;
        bool waits = false;                  // sent: the answer is to be taken
        std::optional<QMargins> answer;      // where it is not waited for
        xcb_window_t asked = XCB_WINDOW_NONE;  // the window the manager writes its answer on
        xcb_window_t passed = XCB_WINDOW_NONE;  // the window of PassOn, where it was asked too
        std::optional<xcb_get_property_cookie_t> stored;  // the frame the window had as it was asked
        std::chrono::steady_clock::time_point deadline;
    };

    // Sends the question; Take takes the answer. Each window is asked about, though a manager
    // gives every box the same frame: the answer also tells that the manager has read the
    // window's hints, which mutter (through XWayland) reads in its own time; a box mapped without
    // that wait is at times placed there half its title bar off the centre. made waits for the
    // window to exist on the server. A question still open is answered first.
    void Send(Question& question, const std::function<void()>& made) {
        if (open_ != nullptr) {
            open_->answer = Take(*open_);
            open_->waits = false;
        }
        if (!asks_) return;
        if (answers_ == Answers::ForTheScreen) {
            question.answer = ForTheScreen(question.fixedSize);
            return;
        }
        made();
        // The window may have its frame already, asked for as the question goes.
        question.asked = question.window;
        Watch(question.asked, XCB_EVENT_MASK_PROPERTY_CHANGE);
        question.stored = xcb_ewmh_get_frame_extents(ewmh_->get(), question.window);
        xcb_ewmh_request_frame_extents(ewmh_->get(), 0, question.asked);
        // The first time, the manager is also asked, after the window, to pass on the resizing
        // of a window of this connection's own, which it does in turn: passed on first, the
        // question for the window is one the manager leaves unanswered (fluxbox answers it only
        // for the root window), and is put for the screen as a whole instead.
        if (answers_ == Answers::NotYet) question.passed = PassOn();
        xcb_flush(connection_);
        question.deadline = std::chrono::steady_clock::now() + kFrameAnswer;
        question.waits = true;
        open_ = &question;
    }

    // The answer to the question, waited for where it was sent.
    std::optional<QMargins> Take(Question& question) {
        if (!question.waits) return question.answer;
        question.waits = false;
        open_ = nullptr;
        std::optional<QMargins> answer;
        if (question.stored) answer = ewmh_->Extents(*question.stored);
        bool passedOn = false;
        if (!answer) Await(question.asked, question.passed, question.deadline, answer, passedOn);
        const bool wasAsked = question.asked != XCB_WINDOW_NONE;
        Drop(question);
        if (answer) {
            answers_ = Answers::ForTheWindow;
            return answer;
        }
        if (passedOn && wasAsked) {
            // Passed on unanswered: the screen's frame, asked of the root window.
            Watch(root_, XCB_EVENT_MASK_PROPERTY_CHANGE);
            xcb_ewmh_request_frame_extents(ewmh_->get(), 0, root_);
            xcb_flush(connection_);
            std::optional<QMargins> screen;
            bool unused = false;
            Await(root_, XCB_WINDOW_NONE, question.deadline, screen, unused);
            Watch(root_, XCB_EVENT_MASK_NO_EVENT);
            xcb_flush(connection_);
            if (screen) {
                answers_ = Answers::ForTheScreen;
                return ForTheScreen(question.fixedSize);
            }
        }
        // A manager that let a request go unanswered is not asked again: no later window waits
        // for it too.
        asks_ = false;
        return std::nullopt;
    }

    // Leaves a question whose answer is not taken.
    void Drop(Question& question) {
        if (open_ == &question) open_ = nullptr;
        question.waits = false;
        if (question.asked == XCB_WINDOW_NONE) return;
        Watch(question.asked, XCB_EVENT_MASK_NO_EVENT);
        xcb_flush(connection_);
        question.asked = XCB_WINDOW_NONE;
    }

private:
    // ForTheScreen: the manager answers for the root window only, and has.
    enum class Answers { NotYet, ForTheWindow, ForTheScreen };

    explicit Asker(Display* display) {
        connection_ = xcb_connect(display != nullptr ? DisplayString(display) : nullptr, nullptr);
        if (xcb_connection_has_error(connection_)) {
            xcb_disconnect(connection_);
            connection_ = nullptr;
            return;
        }
        MemoryWatch::WatchConnection(connection_);
        ewmh_ = std::make_unique<Ewmh>(connection_);
        if (!ewmh_->Ready()) return;
        root_ = ewmh_->Root();
        asks_ = ewmh_->Supports(ewmh_->get()->_NET_REQUEST_FRAME_EXTENTS);
    }

    // Asks the manager to resize a window of this connection's own, never mapped, which it
    // passes on to the server (a manager leaves a window it does not manage its size); the window.
    xcb_window_t PassOn() {
        if (passOn_ == XCB_WINDOW_NONE) {
            passOn_ = xcb_generate_id(connection_);
            const std::uint32_t events[] = {XCB_EVENT_MASK_STRUCTURE_NOTIFY};
            xcb_create_window(connection_, XCB_COPY_FROM_PARENT, passOn_, root_, 0, 0, 1, 1, 0,
                              XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, events);
        }
        const std::uint32_t width[] = {2};
        xcb_configure_window(connection_, passOn_, XCB_CONFIG_WINDOW_WIDTH, width);
        return passOn_;
    }

    // Waits, until the deadline, for the frame written on asked (into frame), or for passed
    // (when given) to be resized (passedOn), whichever comes first.
    void Await(xcb_window_t asked, xcb_window_t passed, std::chrono::steady_clock::time_point deadline,
               std::optional<QMargins>& frame, bool& passedOn) {
        const xcb_atom_t extents = ewmh_->get()->_NET_FRAME_EXTENTS;
        while (!frame && !passedOn) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                const int type = event->response_type & 0x7f;
                const auto* notice = reinterpret_cast<xcb_property_notify_event_t*>(event);
                const auto* configured = reinterpret_cast<xcb_configure_notify_event_t*>(event);
                if (!frame && !passedOn && type == XCB_PROPERTY_NOTIFY && notice->atom == extents &&
                    notice->window == asked && notice->state == XCB_PROPERTY_NEW_VALUE)
                    frame = ewmh_->Extents(asked);
                else if (!frame && passed != XCB_WINDOW_NONE && type == XCB_CONFIGURE_NOTIFY && configured->window == passed)
                    passedOn = true;
                std::free(event);
            }
            if (frame || passedOn || xcb_connection_has_error(connection_)) break;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            pollfd wait{xcb_get_file_descriptor(connection_), POLLIN, 0};
            ::poll(&wait, 1, static_cast<int>(left.count()));
        }
    }

    void Watch(xcb_window_t window, std::uint32_t events) {
        const std::uint32_t mask[] = {events};
        xcb_change_window_attributes(connection_, window, XCB_CW_EVENT_MASK, mask);
    }

    // The frame a manager that answers for the screen gives a window: the one it names for a
    // window that can be resized, with the handle along the bottom; a window of a fixed size
    // gets none, its bottom edge as wide as its sides (fluxbox). Read once, on the first answer.
    std::optional<QMargins> ForTheScreen(bool fixedSize) {
        if (!screenFrame_) screenFrame_ = ewmh_->Extents(root_);
        if (!screenFrame_) return std::nullopt;
        QMargins frame = *screenFrame_;
        if (fixedSize) frame.setBottom(frame.left());
        return frame;
    }

    xcb_connection_t* connection_ = nullptr;
    std::unique_ptr<Ewmh> ewmh_;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    xcb_window_t passOn_ = XCB_WINDOW_NONE;  // the window of PassOn, made on its first use
    bool asks_ = false;
    Answers answers_ = Answers::NotYet;
    std::optional<QMargins> screenFrame_;
    Question* open_ = nullptr;  // sent, its answer not taken yet
};

// Whether a window manager runs, asked once.
bool ManagerRuns(Ewmh& ewmh) {
    static const bool runs = ewmh.ManagerRuns();
    return runs;
}

xcb_window_t Id(QWindow* window) { return static_cast<xcb_window_t>(window->winId()); }

}  // namespace

bool Running() { return Qt() != nullptr; }

bool ThroughXWayland() {
    auto* qt = Qt();
    if (qt == nullptr) return false;
    static const bool xwayland = [connection = qt->connection()] {
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        const char* session = std::getenv("XDG_SESSION_TYPE");
        if ((wayland != nullptr && *wayland != '\0') || (session != nullptr && std::string_view(session) == "wayland"))
            return true;
        static constexpr char kName[] = "XWAYLAND";
        auto reply = Own(xcb_query_extension_reply(connection, xcb_query_extension(connection, sizeof kName - 1, kName), nullptr));
        return reply != nullptr && reply->present != 0;
    }();
    return xwayland;
}

struct FrameQuestion::Asked {
    Asker* asker = nullptr;
    Asker::Question question;
};

FrameQuestion::FrameQuestion(QWindow* window) : asked_(std::make_unique<Asked>()) {
    Ewmh* ewmh = QtEwmh();
    if (ewmh == nullptr) return;
    // Without a window manager there is no frame, and no connection of its own to wait on one.
    if (!ManagerRuns(*ewmh)) {
        asked_->question.answer = QMargins();
        return;
    }
    asked_->asker = Asker::Get(Qt()->display());
    if (asked_->asker == nullptr) return;
    asked_->question.window = Id(window);
    asked_->question.fixedSize = window->minimumSize() == window->maximumSize();
    asked_->asker->Send(asked_->question, [] {
        // The window made on Qt's connection exists on the server before it is asked about.
        xcb_connection_t* connection = Qt()->connection();
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    });
}

FrameQuestion::~FrameQuestion() {
    if (asked_->asker != nullptr) asked_->asker->Drop(asked_->question);
}

std::optional<QMargins> FrameQuestion::Answer() {
    if (asked_->asker == nullptr) return asked_->question.answer;
    return asked_->asker->Take(asked_->question);
}

std::optional<QMargins> AskFrame(QWindow* window) { return FrameQuestion(window).Answer(); }

std::optional<Geometry> Query(QWindow* window) {
    Ewmh* ewmh = QtEwmh();
    if (ewmh == nullptr) return std::nullopt;
    xcb_connection_t* connection = Qt()->connection();
    const xcb_window_t client = Id(window);
    // Asked together, answered in one round trip.
    const xcb_get_geometry_cookie_t size = xcb_get_geometry(connection, client);
    const xcb_translate_coordinates_cookie_t place = xcb_translate_coordinates(connection, client, ewmh->Root(), 0, 0);
    const xcb_get_property_cookie_t extents = xcb_ewmh_get_frame_extents(ewmh->get(), client);
    auto geometry = Own(xcb_get_geometry_reply(connection, size, nullptr));
    auto origin = Own(xcb_translate_coordinates_reply(connection, place, nullptr));
    const std::optional<QMargins> frame = ewmh->Extents(extents);
    if (geometry == nullptr || origin == nullptr) return std::nullopt;
    const QPoint topLeft(origin->dst_x, origin->dst_y);
    const QRect own(topLeft, QSize(geometry->width, geometry->height));
    // The visible frame, as the window manager states it.
    if (frame) return Geometry{own.marginsAdded(*frame), topLeft};
    // Else the window's ancestor that is a child of the root, the window itself when unframed.
    xcb_window_t outermost = client;
    for (;;) {
        auto tree = Own(xcb_query_tree_reply(connection, xcb_query_tree(connection, outermost), nullptr));
        if (tree == nullptr) return std::nullopt;
        if (tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE) break;
        outermost = tree->parent;
    }
    auto outer = Own(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, outermost), nullptr));
    if (outer == nullptr) return std::nullopt;
    const int border = 2 * outer->border_width;
    return Geometry{QRect(outer->x, outer->y, outer->width + border, outer->height + border), topLeft};
}

std::vector<QRect> Monitors() {
    auto* qt = Qt();
    if (qt == nullptr) return {};
    xcb_connection_t* connection = qt->connection();
    // A request of an extension the server lacks would close the connection: asked only where
    // the server has it (a server without RandR and without Xinerama has neither).
    const xcb_query_extension_reply_t* xinerama = xcb_get_extension_data(connection, &xcb_xinerama_id);
    if (xinerama == nullptr || !xinerama->present) return {};
    // Asked together, answered in one round trip.
    const xcb_xinerama_is_active_cookie_t isActive = xcb_xinerama_is_active(connection);
    const xcb_xinerama_query_screens_cookie_t screens = xcb_xinerama_query_screens(connection);
    auto active = Own(xcb_xinerama_is_active_reply(connection, isActive, nullptr));
    auto reply = Own(xcb_xinerama_query_screens_reply(connection, screens, nullptr));
    if (active == nullptr || active->state == 0 || reply == nullptr) return {};
    std::vector<QRect> heads;
    const xcb_xinerama_screen_info_t* info = xcb_xinerama_query_screens_screen_info(reply.get());
    for (int i = 0; i < xcb_xinerama_query_screens_screen_info_length(reply.get()); ++i)
        heads.emplace_back(info[i].x_org, info[i].y_org, info[i].width, info[i].height);
    return heads;
}

bool ClosedForWantOfMemory() { return ClosedForWantOfMemory(QtConnection()); }

xcb_connection_t* QtConnection() {
    auto* qt = Qt();
    return qt != nullptr ? qt->connection() : nullptr;
}

bool ClosedForWantOfMemory(xcb_connection_t* connection) {
    return connection != nullptr && xcb_connection_has_error(connection) == XCB_CONN_CLOSED_MEM_INSUFFICIENT;
}

void MoveClient(QWindow* window, QPoint topLeft) {
    auto* qt = Qt();
    if (qt == nullptr) return;
    const std::uint32_t place[] = {static_cast<std::uint32_t>(topLeft.x()), static_cast<std::uint32_t>(topLeft.y())};
    xcb_configure_window(qt->connection(), Id(window), XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
    xcb_flush(qt->connection());
}

class DestroyedWindows::Filter final : public QAbstractNativeEventFilter {
public:
    explicit Filter(std::function<void(QWidget&)> destroyed) : destroyed_(std::move(destroyed)) {}

    // A window the program destroys itself has left its widget by the time the server's word
    // of it comes back (the widget has another window then, or none), so a widget that still
    // has the window lost it to someone else.
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY) return false;
        const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
        if (destroyed->event != destroyed->window) return false;  // told as a child of another
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->internalWinId() != destroyed->window) continue;
            destroyed_(*widget);
            break;
        }
        return false;  // Qt forgets the window its own way
    }

private:
    std::function<void(QWidget&)> destroyed_;
};

DestroyedWindows::DestroyedWindows(std::function<void(QWidget&)> destroyed)
    : filter_(std::make_unique<Filter>(std::move(destroyed))) {
    QCoreApplication::instance()->installNativeEventFilter(filter_.get());
}

DestroyedWindows::~DestroyedWindows() {
    if (QCoreApplication* application = QCoreApplication::instance()) application->removeNativeEventFilter(filter_.get());
}

namespace {

// An X server's first request: the connection set-up, little-endian, protocol 11.0, with no
// authorisation. Any server answers it, with a welcome, a refusal or a demand to authenticate:
// each 8 bytes and then as many 4-byte units as its bytes 6 and 7 say.
std::size_t SetupAnswerLength(const std::vector<unsigned char>& received) {
    if (received.size() < 8) return 8;
    return 8 + 4 * (std::size_t{received[6]} | std::size_t{received[7]} << 8);
}

const display::Question kSetup = {{'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0}, &SetupAnswerLength};

}  // namespace

// DISPLAY as X's clients read it: [protocol/][host]:number[.screen].
display::Answer AskServer(std::string_view name, display::Clock::time_point deadline, std::vector<int>& keep) {
    using display::Answer;
    std::string_view protocol;
    if (auto slash = name.find('/'); slash != std::string_view::npos && name.front() != '/') {
        protocol = name.substr(0, slash);
        name.remove_prefix(slash + 1);
    }
    if (name.empty() || name.front() == '/') return Answer::Unreachable;  // a socket path: left to Qt
    char* parsedHost = nullptr;
    int number = 0;
    const std::string whole(name);
    if (!xcb_parse_display(whole.c_str(), &parsedHost, &number, nullptr)) return Answer::Unreachable;
    std::string host = parsedHost != nullptr ? parsedHost : "";
    std::free(parsedHost);

    if (protocol != "tcp" && (host.empty() || host == "unix" || protocol == "unix")) {
        const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
        // The abstract name first, as the X library tries it.
        Answer answer = display::AskUnix(path, true, kSetup, deadline, keep);
        if (answer == Answer::Unreachable) answer = display::AskUnix(path, false, kSetup, deadline, keep);
        return answer;
    }
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    const std::string port = std::to_string(6000 + number);
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0) return Answer::Unreachable;
    Answer answer = Answer::Unreachable;
    for (addrinfo* entry = found; entry != nullptr && answer == Answer::Unreachable; entry = entry->ai_next)
        answer = display::Ask(entry->ai_addr, entry->ai_addrlen, kSetup, deadline, keep);
    freeaddrinfo(found);
    return answer;
}

}  // namespace x11
