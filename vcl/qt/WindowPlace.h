#pragma once
// Where a top-level window really is on the screen, the frame a window manager puts round it,
// and requests to move it, in the window system's own pixels. On X11 all of it goes to the X
// server itself (see x11/X11.h): Qt learns a window's position from the window manager's
// notices, which can arrive late and out of order while the window is being framed, so that Qt
// may believe a window is where it is not. Elsewhere it goes through Qt.

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>

#include <functional>
#include <memory>
#include <optional>

class QScreen;
class QWidget;
class QWindow;
namespace x11 {
class FrameQuestion;
}

class WindowPlace {
public:
    explicit WindowPlace(QWindow* window);

    // Whether the window system lets a client place its own windows and give them the keyboard
    // (Wayland does not: the compositor decides alone, and may show a request to activate a
    // window as a call for the user's attention).
    static bool ClientsPlaceWindows();
    // Gives the keyboard back to the program's window after a window of its own (a box, the
    // lesson) took it: on X the window is activated; on Wayland nothing is asked, and where the
    // keyboard goes is the compositor's: it gives it back to the window a transient box belongs
    // to, and after the lesson (no transient once shown) to a window of its choosing. The widget
    // that had the focus in the window gets it again either way.
    static void GiveKeyboardBack(QWidget* window);
    // Where the window system is Wayland, keeps Qt from asking the compositor to activate the
    // window that has the focus each time the focus moves inside the program (as a box opens or
    // closes, say): a compositor may show such a request as a call for the user's attention
    // (sway draws the window's title red), and the keyboard is the compositor's to give. The
    // program's own requests (activateWindow) still go. Called once Qt has started.
    static void LeaveActivationToTheCompositor();
    // Where the window system is Wayland, waits until the Wayland client's thread is out of any
    // answer to the window's frames that it may still be taking as the window is hidden, so that
    // the window can be deleted (deleted under that thread, it ends the program). Called once
    // the window is hidden (see HideAfterLastFrame).
    static void AwaitAnswerTaken(QWidget* window);

    struct Now {
        QRect frame;    // the visible frame, title bar included (the window itself when unframed)
        QPoint client;  // the window's own top left
    };
    bool OnX11() const { return onX11_; }

    // Nothing when the window system cannot say (the window is gone, say).
    std::optional<Now> Query() const;

    // The frame the window will get, asked before it is mapped: none where no window manager
    // runs; nothing where the manager cannot say or does not answer in time (it is then not
    // asked again), and off X11, where the compositor decides alone. The manager reads the
    // window as it stands, size hints and all, so it is asked once they are final.
    std::optional<QMargins> AskFrame() const;

    // The free area of the window's screen (without panels).
    QRect Area() const;

    // The free area of the monitor that holds the window's middle (or, off every monitor, most
    // of it). Qt's screens are not always the monitors: where the X server joins screens with
    // Xinerama and has no RandR, Qt reports one screen over all of them. The X server's heads
    // (Xinerama, which RandR's monitors also answer) are the monitors; the screen's free area
    // stands where the server names none.
    QRect MonitorArea() const;

    // A rectangle in the window system's pixels in Qt's units, on the window's screen.
    QRect ToQt(const QRect& pixels) const;

    // Asks for the window's own top left to go there. A window manager is free to refuse it.
    void MoveClient(QPoint topLeft) const;

    // Gives the window a base size of none before it is shown. Qt's "unset" (-1 x -1) reaches
    // the window manager as a negative base size on a scaled screen, where Qt sends size
    // increments, and a manager may then map the window larger (or 65536 pixels wide) at first.
    static void ClearBaseSize(QWindow* window);

private:
    QWindow* window_;
    bool onX11_ = false;
};

// Ends the showing of a top-level window of the program (hidden, or closed, which deletes its
// window in the window system) on Wayland once the compositor has answered for the last frame
// the window showed (a frame's time; no longer than Qt waits before it takes a window as not
// shown), and once Qt's Wayland client is done with that answer: the client takes those answers
// on a thread of its own, and a window hidden or deleted just as one comes can have it released
// twice, or freed under that thread, which ends the program. The window paints nothing
// meanwhile; keys and clicks wait; another hiding asked meanwhile is left to the one under way.
class HideAfterLastFrame final : public QObject {
public:
    explicit HideAfterLastFrame(QWidget* window);

    // From the window's setVisible(false), with the base class's.
    void Hide(const std::function<void()>& hide);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AwaitAnswer();

    QWidget* window_;
    bool waiting_ = false;
};

// Where a box goes where the program places its windows (X11): centred on the free area of the
// monitor that holds the window it belongs to (else its own), by the frame the window manager
// gives it. Placed before it is mapped, from the frame the manager says it will give, so that
// it appears centred and stays; where the manager cannot say, from a guess, and corrected as
// the X server reports the frame, a few times at most. Once centred the box is left alone,
// wherever the user moves it, until its screen changes, when it goes to the middle again.
// Nothing is done where the compositor places windows (Wayland).
class BoxPlace final : public QObject {
public:
    explicit BoxPlace(QWidget* box);
    ~BoxPlace() override;

    // As the box is shown, before Qt sizes it: readies its window for placing, and says the frame
    // it is expected to get: the one the last box got, else the one of the window it belongs to.
    // In Qt's units.
    QMargins Expect();
    // Asks the frame the box will get, once the box has its final size hints (as it is shown,
    // not mapped yet): the manager answers while the box is placed.
    void Ask();
    // Moves the box, at its final size and not mapped yet, to where it goes by the frame
    // expected.
    void PlaceBeforeMapping();
    // Takes the answer: the frame the box will get where it is other than the one expected, in
    // Qt's units (the box is then to be sized and placed again); nothing where it is the same.
    // Where the manager said the frame expected for the last box, and reads a window's hints as
    // it maps it (every manager but a Wayland compositor through XWayland, which reads them in
    // its own time), the answer is not waited for: it is taken once the box is mapped, and where
    // it is other after all, the box is centred by the frame it got, and later boxes wait.
    std::optional<QMargins> OtherFrame();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Verify();
    QMargins InQtUnits(const QMargins& pixels) const;
    void Correct();
    void Centre(const QRect& area);
    void Remember(const WindowPlace::Now& now);
    void Follow(QScreen* screen);
    void Replace();
    QRect Monitor() const;
    QMargins OwnersFrame() const;

    // How many times a mapped box is moved, at most, towards the centre.
    static constexpr int kCorrections = 4;
    // How far from the centre a box may be left, in the screen's pixels: on a screen Qt scales
    // by a fraction, a place in Qt's units can be a pixel off, and is not worth a move.
    static constexpr int kRounding = 1;

    // The frame the last box was said to get, and the one the last box got where the window
    // manager could not say beforehand.
    static inline std::optional<QMargins> answeredLast;
    static inline std::optional<QMargins> learntLast;
    // A manager gave a box another frame than it said for the last: each box waits for its
    // answer from then on.
    static inline bool answersDiffer = false;

    QWidget* box_;
    QMargins expected_;
    std::unique_ptr<x11::FrameQuestion> question_;  // asked, not answered yet
    bool trusted_ = false;  // expected as the manager said for the last box
    bool learnt_ = false;
    bool settled_ = false;
    int corrections_ = 0;
    QPointer<QScreen> screen_;
};
