// Where the lesson window goes beside the program's window.

#include <QAbstractButton>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <optional>

#include "LessonWindow.h"
#include "WindowPlace.h"

namespace {

// The right edge, on the screen, of the window's buttons (its left edge when it has none).
int ButtonsRight(QWidget* main) {
    int right = main->geometry().left();
    for (QAbstractButton* button : main->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
        right = std::max(right, button->mapToGlobal(QPoint(button->width(), 0)).x());
    return right;
}

}  // namespace

// Beside the program's window: to its right where the screen has room for the whole lesson,
// else to its left; where neither side has, on the side with more room, narrowed to it, or
// over the window to the right of its buttons when that has more still. It never covers the
// buttons. Where the window system places windows itself (Wayland) it has the last word.
void LessonWindow::Place() {
    if (main_ == nullptr) return;
    QScreen* screen = main_->screen();
    if (screen == nullptr) return;
    const QRect area = screen->availableGeometry();
    // The window's frame where the window system says it is: Qt hears of it from the window
    // manager's notices, and a manager may state the frame after the window's last move
    // (fluxbox), when Qt still takes the window for unframed.
    QRect frame = main_->frameGeometry();
    // Until this window's own frame is known, the program's window's is the best guess of it.
    QMargins margins;
    if (QWindow* handle = main_->windowHandle()) {
        margins = handle->frameMargins();
        const WindowPlace place(handle);
        if (const std::optional<WindowPlace::Now> now = place.Query()) {
            frame = place.ToQt(now->frame);
            const QRect client(place.ToQt(QRect(now->client, QSize(1, 1))).topLeft(), handle->size());
            margins = QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                               frame.bottom() - client.bottom());
        }
    }
    const int outerWidth = width() + margins.left() + margins.right();

    struct Room {
        int left, width;
    };
    const Room right{frame.right() + 1, area.right() - frame.right()};
    const Room left{area.left(), frame.left() - area.left()};
    const int buttons = ButtonsRight(main_) + margins.left();
    const Room over{buttons, area.right() + 1 - buttons};
    Room chosen = right;
    if (right.width >= outerWidth) {
        chosen = {right.left, outerWidth};
    } else if (left.width >= outerWidth) {
        chosen = {frame.left() - outerWidth, outerWidth};
    } else {
        for (const Room& room : {left, over})
            if (room.width > chosen.width) chosen = room;
    }
    const int outerHeight = std::min(frame.height(), area.height());
    const int top = std::clamp(frame.top(), area.top(), area.bottom() + 1 - outerHeight);
    resize(std::max(1, chosen.width - margins.left() - margins.right()),
           std::max(1, outerHeight - margins.top() - margins.bottom()));
    move(chosen.left, top);
}
