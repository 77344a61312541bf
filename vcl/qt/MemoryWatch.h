#pragma once
// Memory running out under Qt. Qt's code is not written to go on after an allocation fails in
// it: it crashes, or waits for ever on one of its threads. So while the watch lives, an
// allocation that fails in Qt's code, or on any thread of Qt's, ends the program at once with
// the one line "Szablony: out of memory" on standard error and status 1. In the program's own
// code (reading the form, a click's demonstration) it fails as in any C++ program, with
// std::bad_alloc, which the program reports in its error box.

class MemoryWatch {
public:
    // The calling thread is the program's; until an InQt says otherwise it runs the program's
    // own code.
    MemoryWatch();
    ~MemoryWatch();
    MemoryWatch(const MemoryWatch&) = delete;
    MemoryWatch& operator=(const MemoryWatch&) = delete;

    // From now on also when Qt warns with no memory left (of an image it could not make, say),
    // or its connection to the X server breaks for want of memory (xcb closes it when it
    // cannot get any), when Qt would end the process in words of its own. Once Qt's start-up
    // has given up standard error.
    void WatchDisplay();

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
