#pragma once
// Memory running out under Qt. Qt's code is not written to go on after an allocation fails in
// it: it crashes, or waits for ever on one of its threads. So while the watch lives, an
// allocation that fails in Qt's code, or on any thread of Qt's, ends the program at once with
// the one line "Szablony: out of memory" on standard error and status 1. In the program's own
// code (reading the form, a click's demonstration) it fails as in any C++ program, with
// std::bad_alloc, which the program reports in its error box.

struct xcb_connection_t;

class MemoryWatch {
public:
    // The calling thread is the program's; until an InQt says otherwise it runs the program's
    // own code. Made before Qt starts: from then on also when Qt warns with no room left for a
    // thread's stack, or that a thread of its own could not start, or its connection to the X
    // server breaks for want of memory, and when it
    // would end the process in words of its own (its start-up, which could not load its
    // platform for want of memory, included).
    MemoryWatch();
    ~MemoryWatch();
    MemoryWatch(const MemoryWatch&) = delete;
    MemoryWatch& operator=(const MemoryWatch&) = delete;

    // Qt has come up: from now on also when its connection to the X server, or another of the
    // program's (WatchConnection), is closed for want of memory (xcb closes it when it cannot
    // get any), looked at twice a second on a thread of the watch's own, as the thread waiting
    // on a connection closed so waits for ever. Where that thread cannot start, memory has run
    // out and the program ends as below.
    void WatchQt();

    // A connection of the program's own to the X server is looked at as Qt's is, until it is
    // left (before it is disconnected). A few at most; any watch, or none, may be on.
    static void WatchConnection(xcb_connection_t* connection) noexcept;
    static void LeaveConnection(xcb_connection_t* connection) noexcept;

    // Before Qt is torn down: a connection lost for want of memory ends the program here (Qt's
    // teardown would wait for ever on its threads), and the connection, about to go, is no
    // longer looked at. A teardown that has not ended within a few seconds waits for ever on
    // an event lost for want of memory: the program ends as below. Until the watch goes.
    void BeforeTeardown();

    // Qt has come up, but without room for a thread's stack it could not start its own (it
    // warns and goes on) and would wait for ever for what they bring: then the program ends
    // as below, before Qt's warnings are let out.
    static void EndWithoutRoomForThreads();

    // Ends the program with the line and status 1, at once, tearing nothing down.
    [[noreturn]] static void End() noexcept;
};

// While it lives, the program's thread runs Qt's code (InQt) or the program's own (InProgram, a
// click within Qt's loop); then what it ran before.
class CodeRunning {
public:
    CodeRunning(const CodeRunning&) = delete;
    CodeRunning& operator=(const CodeRunning&) = delete;

protected:
    explicit CodeRunning(bool program) noexcept;
    ~CodeRunning();

private:
    bool before_;
};

struct InQt : CodeRunning {
    InQt() noexcept : CodeRunning(false) {}
};

struct InProgram : CodeRunning {
    InProgram() noexcept : CodeRunning(true) {}
};
