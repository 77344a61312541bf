#include "wayland/Wayland.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMargins>
#include <QSize>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <dlfcn.h>
#include <wayland-client.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>

// The requests' numbers, from the protocols' descriptions; the functions these headers declare
// are never called (see Client).
#include "gtk-shell-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace wayland {

namespace {

// The Wayland client library's few functions and interfaces that the marks use, taken from the
// library itself the first time a window is marked on Wayland, where Qt has loaded it already:
// the front end does not link it, so that where Qt is not on Wayland it is never loaded. Where
// it lacks any of them, nothing is marked.
struct Client {
    decltype(&wl_proxy_marshal_array_flags) marshal = nullptr;
    decltype(&wl_proxy_add_listener) add_listener = nullptr;
    decltype(&wl_proxy_destroy) destroy = nullptr;
    decltype(&wl_proxy_get_version) version = nullptr;
    decltype(&wl_proxy_create_wrapper) create_wrapper = nullptr;
    decltype(&wl_proxy_wrapper_destroy) wrapper_destroy = nullptr;
    decltype(&wl_proxy_set_queue) set_queue = nullptr;
    decltype(&wl_display_create_queue) create_queue = nullptr;
    decltype(&wl_event_queue_destroy) queue_destroy = nullptr;
    decltype(&wl_display_roundtrip_queue) roundtrip_queue = nullptr;
    decltype(&wl_display_dispatch_queue_pending) dispatch_queue_pending = nullptr;
    const wl_interface* registry_interface = nullptr;
    const wl_interface* surface_interface = nullptr;

    // Sends a request on the object, with its arguments in order (a new object's place left
    // empty, where the library puts the object it makes of the interface given, at the object's
    // own version), and returns the new object, if any.
    template <std::size_t N = 0>
    wl_proxy* Send(void* object, std::uint32_t opcode, std::array<wl_argument, N> arguments = {},
                   const wl_interface* made = nullptr, std::uint32_t flags = 0) const {
        auto* proxy = static_cast<wl_proxy*>(object);
        wl_argument none{};
        return marshal(proxy, opcode, made, version(proxy), flags, N == 0 ? &none : arguments.data());
    }
};

template <typename T>
bool Take(void* library, T& to, const char* name) {
    void* symbol = dlsym(library, name);
    if constexpr (std::is_pointer_v<T> && std::is_function_v<std::remove_pointer_t<T>>)
        to = reinterpret_cast<T>(symbol);
    else
        to = static_cast<T>(symbol);
    return symbol != nullptr;
}

// The gtk_shell1 protocol's two interfaces, as its description (gtk-shell.xml) gives them.
// Arguments of no interface of their own.
const wl_interface* kNoTypes[6]{};

constexpr wl_message kSurfaceRequests[] = {
    {"set_dbus_properties", "?s?s?s?s?s?s", kNoTypes},
    {"set_modal", "", kNoTypes},
    {"unset_modal", "", kNoTypes},
    {"present", "u", kNoTypes},
    {"request_focus", "3?s", kNoTypes},
    {"release", "4", kNoTypes},
};
constexpr wl_message kSurfaceEvents[] = {
    {"configure", "a", kNoTypes},
    {"configure_edges", "2a", kNoTypes},
};
constexpr wl_interface kSurfaceInterface{"gtk_surface1", 4, std::size(kSurfaceRequests), kSurfaceRequests,
                                         std::size(kSurfaceEvents), kSurfaceEvents};

// get_gtk_surface's: the gtk_surface1 it makes, and the wl_surface, the library's (taken with it).
const wl_interface* kShellTypes[2]{&kSurfaceInterface, nullptr};

constexpr wl_message kShellRequests[] = {{"get_gtk_surface", "no", kShellTypes}};
constexpr wl_message kShellEvents[] = {{"capabilities", "u", kNoTypes}};
constexpr wl_interface kShellInterface{"gtk_shell1", 4, std::size(kShellRequests), kShellRequests,
                                       std::size(kShellEvents), kShellEvents};

// Each request sent is where the description puts it.
static_assert(std::string_view(kShellRequests[GTK_SHELL1_GET_GTK_SURFACE].name) == "get_gtk_surface");
static_assert(std::string_view(kSurfaceRequests[GTK_SURFACE1_SET_MODAL].name) == "set_modal");
static_assert(std::string_view(kSurfaceRequests[GTK_SURFACE1_RELEASE].name) == "release");
static_assert(kSurfaceRequests[GTK_SURFACE1_RELEASE].signature[0] == '0' + GTK_SURFACE1_RELEASE_SINCE_VERSION);

std::optional<Client> Load() {
    void* library = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return std::nullopt;
    Client client;
    const bool whole = Take(library, client.marshal, "wl_proxy_marshal_array_flags") &&
                       Take(library, client.add_listener, "wl_proxy_add_listener") &&
                       Take(library, client.destroy, "wl_proxy_destroy") &&
                       Take(library, client.version, "wl_proxy_get_version") &&
                       Take(library, client.create_wrapper, "wl_proxy_create_wrapper") &&
                       Take(library, client.wrapper_destroy, "wl_proxy_wrapper_destroy") &&
                       Take(library, client.set_queue, "wl_proxy_set_queue") &&
                       Take(library, client.create_queue, "wl_display_create_queue") &&
                       Take(library, client.queue_destroy, "wl_event_queue_destroy") &&
                       Take(library, client.roundtrip_queue, "wl_display_roundtrip_queue") &&
                       Take(library, client.dispatch_queue_pending, "wl_display_dispatch_queue_pending") &&
                       Take(library, client.registry_interface, "wl_registry_interface") &&
                       Take(library, client.surface_interface, "wl_surface_interface");
    if (!whole) {
        dlclose(library);
        return std::nullopt;
    }
    kShellTypes[1] = client.surface_interface;
    return client;
}

// The library, kept open as long as the program runs; none where it cannot be had.
const Client* Loaded() {
    static const std::optional<Client> client = Load();
    return client ? &*client : nullptr;
}

// The compositor's gtk_shell1 on Qt's connection, bound once and kept on an event queue of the
// front end's own: Qt's queues are Qt's alone to dispatch (the answers to its windows' frames
// even on a thread of its own). The events that come on this one (the shell's capabilities,
// each marked window's states) are listened to by nothing, and dispatched only to be freed.
struct Shell {
    const Client* client = nullptr;
    wl_display* display = nullptr;  // Qt's connection
    wl_event_queue* queue = nullptr;
    wl_proxy* shell = nullptr;  // none where the compositor offers none
    std::uint64_t connection = 0;
};

Shell* bound = nullptr;
std::uint64_t connections = 0;

void Announced(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version) {
    auto* shell = static_cast<Shell*>(data);
    if (shell->shell != nullptr || std::strcmp(interface, kShellInterface.name) != 0) return;
    const auto at = std::min(version, static_cast<std::uint32_t>(kShellInterface.version));
    // wl_registry.bind: the global's name, then the new object's interface, version and place;
    // the object made at the version bound.
    std::array arguments{wl_argument{.u = name}, wl_argument{.s = kShellInterface.name}, wl_argument{.u = at},
                         wl_argument{}};
    shell->shell = shell->client->marshal(reinterpret_cast<wl_proxy*>(registry), WL_REGISTRY_BIND, &kShellInterface,
                                          at, 0, arguments.data());
}

void Withdrawn(void*, wl_registry*, std::uint32_t) {}

constexpr wl_registry_listener kRegistry{Announced, Withdrawn};

// As the application ends, before Qt closes its connection.
void Unbind() {
    if (bound == nullptr) return;
    const Client& client = *bound->client;
    if (bound->shell != nullptr) client.destroy(bound->shell);
    client.dispatch_queue_pending(bound->display, bound->queue);
    client.queue_destroy(bound->queue);
    delete bound;
    bound = nullptr;
}

// The shell on Qt's connection, asked of the compositor the first time.
Shell* Bound(wl_display* display) {
    if (bound != nullptr) return bound->display == display ? bound : nullptr;
    const Client* client = Loaded();
    if (client == nullptr) return nullptr;
    wl_event_queue* queue = client->create_queue(display);
    if (queue == nullptr) return nullptr;
    auto shell = std::make_unique<Shell>(Shell{client, display, queue, nullptr, ++connections});
    wl_proxy* registry = nullptr;
    if (auto* wrapped = static_cast<wl_proxy*>(client->create_wrapper(display)); wrapped != nullptr) {
        client->set_queue(wrapped, queue);
        registry = client->Send(wrapped, WL_DISPLAY_GET_REGISTRY, std::array{wl_argument{}}, client->registry_interface);
        client->wrapper_destroy(wrapped);
    }
    if (registry != nullptr) {
        // The registry announces every global as it is made: one round trip hears them all.
        client->add_listener(registry, reinterpret_cast<void (**)(void)>(const_cast<wl_registry_listener*>(&kRegistry)),
                             shell.get());
        client->roundtrip_queue(display, queue);
        client->destroy(registry);
    }
    bound = shell.release();
    qAddPostRoutine(Unbind);
    return bound;
}

}  // namespace

struct ModalMark::Mark {
    wl_proxy* surface = nullptr;  // the gtk_surface1
    std::uint64_t connection = 0;
};

ModalMark::ModalMark(QWindow* window) {
    if (window == nullptr || window->transientParent() == nullptr ||
        !QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    if (native == nullptr) return;
    auto* display = static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"));
    void* surface = native->nativeResourceForWindow("surface", window);
    // Qt's own object for the window's role, on Qt's queue (the window is in the compositor once
    // it has it): its requests are sent as Qt sends them, by the main thread.
    void* toplevel = native->nativeResourceForWindow("xdg_toplevel", window);
    if (display == nullptr || surface == nullptr || toplevel == nullptr) return;
    Shell* shell = Bound(display);
    if (shell == nullptr || shell->shell == nullptr) return;
    const Client& client = *shell->client;
    wl_proxy* marked = client.Send(shell->shell, GTK_SHELL1_GET_GTK_SURFACE,
                                   std::array{wl_argument{}, wl_argument{.o = static_cast<wl_object*>(surface)}},
                                   &kSurfaceInterface);
    if (marked == nullptr) return;
    client.Send(marked, GTK_SURFACE1_SET_MODAL);
    if (window->minimumSize() == window->maximumSize()) {
        const QSize framed = window->size().grownBy(window->frameMargins());
        const std::array size{wl_argument{.i = framed.width()}, wl_argument{.i = framed.height()}};
        client.Send(toplevel, XDG_TOPLEVEL_SET_MAX_SIZE, size);
        client.Send(toplevel, XDG_TOPLEVEL_SET_MIN_SIZE, size);
    }
    mark_ = std::make_unique<Mark>(Mark{marked, shell->connection});
}

ModalMark::~ModalMark() {
    // A mark on a connection that has ended went with it.
    if (mark_ == nullptr || bound == nullptr || bound->connection != mark_->connection) return;
    const Client& client = *bound->client;
    if (client.version(mark_->surface) >= GTK_SURFACE1_RELEASE_SINCE_VERSION)
        client.Send(mark_->surface, GTK_SURFACE1_RELEASE, {}, nullptr, WL_MARSHAL_FLAG_DESTROY);
    else
        client.destroy(mark_->surface);
    client.dispatch_queue_pending(bound->display, bound->queue);
}

void ModalMark::Prepare() {
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return;
    if (QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface(); native != nullptr)
        if (auto* display = static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display")); display != nullptr)
            Bound(display);
}

}  // namespace wayland
