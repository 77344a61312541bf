#include "WindowPlace.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

template <typename Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
Owned<Reply> Own(Reply* reply) {
    return Owned<Reply>(reply, &std::free);
}

}  // namespace

WindowPlace::WindowPlace(QWindow* window) : window_(window) {
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        x11_ = x11->connection();
}

std::optional<WindowPlace::Now> WindowPlace::Query() const {
    if (x11_ == nullptr) {
        const QRect frame = window_->frameGeometry();
        return Now{frame, window_->position()};
    }
    const auto client = static_cast<xcb_window_t>(window_->winId());
    // The frame is the window's ancestor that is a child of the root.
    xcb_window_t frame = client;
    xcb_window_t root = XCB_WINDOW_NONE;
    for (;;) {
        auto tree = Own(xcb_query_tree_reply(x11_, xcb_query_tree(x11_, frame), nullptr));
        if (tree == nullptr) return std::nullopt;
        root = tree->root;
        if (tree->parent == root || tree->parent == XCB_WINDOW_NONE) break;
        frame = tree->parent;
    }
    auto geometry = Own(xcb_get_geometry_reply(x11_, xcb_get_geometry(x11_, frame), nullptr));
    auto origin = Own(xcb_translate_coordinates_reply(
        x11_, xcb_translate_coordinates(x11_, client, root, 0, 0), nullptr));
    if (geometry == nullptr || origin == nullptr) return std::nullopt;
    const int border = 2 * geometry->border_width;
    return Now{QRect(geometry->x, geometry->y, geometry->width + border, geometry->height + border),
               QPoint(origin->dst_x, origin->dst_y)};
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
