#pragma once
// The window of a form: real controls made from its component tree, the frame kept at the
// form's outer place and size, and Enter pressing the focused button.

#include <QMargins>
#include <QRect>
#include <QWidget>

#include <functional>

#include "vcl/Forms.h"
#include "WindowPlace.h"

class FormWindow final : public QWidget {
public:
    explicit FormWindow(TForm& form);
    ~FormWindow() override;
    void setVisible(bool visible) override;

    std::function<void()> onClosed;

    // Lets screen readers announce form windows and the lesson window as windows (frames), not
    // as plain panes.
    static void InstallAccessibility();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    void FitBeforeMapping();
    void FitFrame();
    QRect OnScreen(const QMargins& frame) const;

    QRect outer_;     // the form's place and outer size, in Qt's units
    QMargins frame_;  // the frame the client size was last fitted to
    bool framed_ = false;  // fitted to the frame the window manager said it would give
    HideAfterLastFrame hide_{this};
};
