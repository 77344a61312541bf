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

    // From now on also when Qt's connection to the X server breaks for want of memory (xcb
    // closes it when it cannot get any): Qt would say so in words of its own and end the
    // process. Once Qt's start-up has given up standard error.
    void WatchDisplay();

    // Ends the program with the line and status 1, at once, tearing nothing down.
    [[noreturn]] static void End() noexcept;
};

// While it lives, the program's thread runs Qt's code.
class InQt {
public:
    InQt() noexcept;
    ~InQt();
    InQt(const InQt&) = delete;
    InQt& operator=(const InQt&) = delete;

private:
    bool program_;
};

// While it lives, the program's thread runs the program's own code (a click, within Qt's loop).
class InProgram {
public:
    InProgram() noexcept;
    ~InProgram();
    InProgram(const InProgram&) = delete;
    InProgram& operator=(const InProgram&) = delete;

private:
    bool program_;
};
