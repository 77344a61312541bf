#include "wayland/Wayland.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMargins>
#include <QSize>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "gtk-shell-client-protocol.h"
#include "xdg-shell-client-protocol.h"
// The protocol's interfaces, which the header above declares with C linkage (and without the
// hidden visibility they are defined with here, which the front end's code has all the same).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattributes"
#include "gtk-shell-protocol.c"
#pragma GCC diagnostic pop

namespace wayland {

namespace {

// The compositor's gtk_shell1 on Qt's connection, bound once and kept on an event queue of the
// front end's own: Qt's queues are Qt's alone to dispatch (the answers to its windows' frames
// even on a thread of its own). The events that come on this one (the shell's capabilities,
// each marked window's states) are listened to by nothing, and dispatched only to be freed.
struct Shell {
    wl_display* display = nullptr;  // Qt's connection
    wl_event_queue* queue = nullptr;
    gtk_shell1* shell = nullptr;  // none where the compositor offers none
    std::uint64_t connection = 0;
};

Shell* bound = nullptr;
std::uint64_t connections = 0;

void Announced(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version) {
    auto* shell = static_cast<Shell*>(data);
    if (shell->shell != nullptr || std::strcmp(interface, gtk_shell1_interface.name) != 0) return;
    const auto at = std::min(version, static_cast<std::uint32_t>(gtk_shell1_interface.version));
    shell->shell = static_cast<gtk_shell1*>(wl_registry_bind(registry, name, &gtk_shell1_interface, at));
}

void Withdrawn(void*, wl_registry*, std::uint32_t) {}

constexpr wl_registry_listener kRegistry{Announced, Withdrawn};

// As the application ends, before Qt closes its connection.
void Unbind() {
    if (bound == nullptr) return;
    if (bound->shell != nullptr) gtk_shell1_destroy(bound->shell);
    wl_display_dispatch_queue_pending(bound->display, bound->queue);
    wl_event_queue_destroy(bound->queue);
    delete bound;
    bound = nullptr;
}

// The shell on Qt's connection, asked of the compositor the first time.
Shell* Bound(wl_display* display) {
    if (bound != nullptr) return bound->display == display ? bound : nullptr;
    wl_event_queue* queue = wl_display_create_queue(display);
    if (queue == nullptr) return nullptr;
    auto shell = std::make_unique<Shell>(Shell{display, queue, nullptr, ++connections});
    wl_registry* registry = nullptr;
    if (auto* wrapped = static_cast<wl_display*>(wl_proxy_create_wrapper(display)); wrapped != nullptr) {
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapped), queue);
        registry = wl_display_get_registry(wrapped);
        wl_proxy_wrapper_destroy(wrapped);
    }
    if (registry != nullptr) {
        // The registry announces every global as it is made: one round trip hears them all.
        wl_registry_add_listener(registry, &kRegistry, shell.get());
        wl_display_roundtrip_queue(display, queue);
        wl_registry_destroy(registry);
    }
    bound = shell.release();
    qAddPostRoutine(Unbind);
    return bound;
}

}  // namespace

struct ModalMark::Mark {
    gtk_surface1* surface = nullptr;
    std::uint64_t connection = 0;
};

ModalMark::ModalMark(QWindow* window) {
    if (window == nullptr || window->transientParent() == nullptr ||
        !QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    if (native == nullptr) return;
    auto* display = static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"));
    auto* surface = static_cast<wl_surface*>(native->nativeResourceForWindow("surface", window));
    // Qt's own object for the window's role, on Qt's queue (the window is in the compositor once
    // it has it): its requests are sent as Qt sends them, by the main thread.
    auto* toplevel = static_cast<xdg_toplevel*>(native->nativeResourceForWindow("xdg_toplevel", window));
    if (display == nullptr || surface == nullptr || toplevel == nullptr) return;
    Shell* shell = Bound(display);
    if (shell == nullptr || shell->shell == nullptr) return;
    gtk_surface1* marked = gtk_shell1_get_gtk_surface(shell->shell, surface);
    if (marked == nullptr) return;
    gtk_surface1_set_modal(marked);
    if (window->minimumSize() == window->maximumSize()) {
        const QSize framed = window->size().grownBy(window->frameMargins());
        xdg_toplevel_set_max_size(toplevel, framed.width(), framed.height());
        xdg_toplevel_set_min_size(toplevel, framed.width(), framed.height());
    }
    mark_ = std::make_unique<Mark>(Mark{marked, shell->connection});
}

ModalMark::~ModalMark() {
    // A mark on a connection that has ended went with it.
    if (mark_ == nullptr || bound == nullptr || bound->connection != mark_->connection) return;
    if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(mark_->surface)) >= GTK_SURFACE1_RELEASE_SINCE_VERSION)
        gtk_surface1_release(mark_->surface);
    else
        gtk_surface1_destroy(mark_->surface);
    wl_display_dispatch_queue_pending(bound->display, bound->queue);
}

bool ModalMark::Marked() const { return mark_ != nullptr; }

void ModalMark::Prepare() {
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return;
    if (QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface(); native != nullptr)
        if (auto* display = static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display")); display != nullptr)
            Bound(display);
}

}  // namespace wayland
