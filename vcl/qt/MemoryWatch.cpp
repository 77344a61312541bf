#include "MemoryWatch.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <QGuiApplication>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <iterator>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <typeinfo>

#include "vcl/Translate.h"
#include "x11/X11.h"

namespace {

std::atomic<bool> watching{false};
std::thread::id programThread;
bool inProgram = true;  // on the program's thread only
std::string line;       // written when memory runs out, made while there is memory
int errors = -1;        // standard error as it was, which Qt's start-up may hold back
std::new_handler previousNewHandler = nullptr;
std::terminate_handler previousTerminate = nullptr;

QtMessageHandler previousMessages = nullptr;
bool RoomForAThread() noexcept;

// The connections to the X server that are looked at: Qt's while it has one (none on Wayland or
// offscreen), and any other of the program's. xcb closes a connection when it finds no memory
// for a request or a reply, and says so only in its error: a thread waiting for a reply on it
// then waits for ever, on a socket that stays silent. Looked at while the lock is held.
std::mutex displayLock;
xcb_connection_t* displays[4] = {};
xcb_connection_t* qtDisplay = nullptr;

// Ends the program when a display was lost for want of memory. Allocates nothing.
void EndIfDisplayLost() {
    const std::lock_guard<std::mutex> lock(displayLock);
    for (xcb_connection_t* display : displays)
        if (display != nullptr && x11::ClosedForWantOfMemory(display))
            MemoryWatch::End();
}

// Qt says so where a thread of its own could not start for want of room (its stack), and may
// then wait for that thread for ever, although the room is there again by the time it says it.
bool ThreadNotStarted(const QString& text) { return text.startsWith(QLatin1String("QThread::start: Thread creation error")); }

// Each of Qt's messages (on any thread) is a moment to look: Qt warns before it ends, and when
// it finds no memory for an image or a thread.
void Message(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (watching.load() && (!RoomForAThread() || ThreadNotStarted(text))) MemoryWatch::End();
    if (watching.load()) EndIfDisplayLost();
    if (previousMessages != nullptr) previousMessages(type, context, text);
}

// Qt's teardown takes a moment; where it takes longer, it waits for ever: on its thread that
// reads from the X server, for an event that thread never got (xcb drops an event it has no
// memory for). Only a failed allocation does that, so past this grace memory has run out.
constexpr std::int64_t kTeardownGrace = 5'000'000'000;  // nanoseconds
std::atomic<std::int64_t> teardownEnds{0};               // none while Qt is not torn down

std::int64_t Now() noexcept {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

// A thread of the watch's own looks at the display and the teardown twice a second, as the
// thread that would find them stuck may be the one waiting for ever. It is started as Qt
// comes up, with a small stack, allocates nothing as it looks, and is told to stop through an
// eventfd.
constexpr int kLookEvery = 500;  // milliseconds
int stopLooking = -1;
pthread_t looker;
bool looking = false;

void* Look(void*) {
    pollfd stop{stopLooking, POLLIN, 0};
    while (poll(&stop, 1, kLookEvery) <= 0) {
        EndIfDisplayLost();
        const std::int64_t ends = teardownEnds.load();
        if (ends != 0 && Now() > ends) MemoryWatch::End();
    }
    return nullptr;
}

// Starts the thread that looks; where it cannot start, no other thread of Qt's could either:
// memory has run out.
void StartLooking() {
    if (looking) return;
    stopLooking = eventfd(0, EFD_CLOEXEC);
    if (stopLooking < 0) MemoryWatch::End();
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, std::size_t{256} << 10);
    looking = pthread_create(&looker, &attributes, &Look, nullptr) == 0;
    pthread_attr_destroy(&attributes);
    if (!looking) MemoryWatch::End();
}

void StopLooking() {
    if (looking) {
        const std::uint64_t one = 1;
        [[maybe_unused]] ssize_t written = write(stopLooking, &one, sizeof one);
        pthread_join(looker, nullptr);
        looking = false;
    }
    if (stopLooking >= 0) close(stopLooking);
    stopLooking = -1;
    teardownEnds = 0;
}

// The stack a thread gets, learnt as the watch starts.
std::size_t threadStack = std::size_t{8} << 20;

// Whether a thread could be started now: room for its stack. Only system calls: it is asked
// in a signal handler too.
bool RoomForAThread() noexcept {
    void* room = mmap(nullptr, threadStack, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (room == MAP_FAILED) return false;
    munmap(room, threadStack);
    return true;
}

// Qt's GUI code uses what malloc gives it unchecked: a failed allocation there ends in a crash.
// A crash with no room left, or one that follows a failed allocation, is said as memory running
// out; any other takes its course.
constexpr int kCrashes[] = {SIGSEGV, SIGBUS, SIGABRT, SIGTRAP};
constexpr std::uintptr_t kNearZero = 64 << 10;  // the pages no object is mapped at
struct sigaction previousCrash[std::size(kCrashes)];

// A crash that follows a failed allocation: errno still says no memory (as malloc left it), and
// the fault is at an address near zero (the null pointer malloc gave, used unchecked), or GLib
// ends the process, which it does when malloc fails it.
bool AfterFailedAllocation(int signal, const siginfo_t& info, int error) noexcept {
    if (error != ENOMEM) return false;
    if (signal == SIGSEGV || signal == SIGBUS) return reinterpret_cast<std::uintptr_t>(info.si_addr) < kNearZero;
    return signal == SIGABRT || signal == SIGTRAP;
}

void Crashed(int signal, siginfo_t* info, void*) {
    const int error = errno;
    if (!RoomForAThread() || AfterFailedAllocation(signal, *info, error)) MemoryWatch::End();
    // The handling there was before comes back (a sanitizer's report, or the default): a fault
    // comes again as the handler returns and meets it; abort raises again by itself; a trap,
    // or a signal another process sent, is raised again here.
    for (std::size_t i = 0; i < std::size(kCrashes); ++i)
        if (kCrashes[i] == signal) sigaction(signal, &previousCrash[i], nullptr);
    if (signal == SIGTRAP || info->si_code <= 0) raise(signal);
}

bool InProgramsCode() { return std::this_thread::get_id() == programThread && inProgram; }

void AllocationFailed() {
    if (!watching.load() || InProgramsCode()) throw std::bad_alloc();
    MemoryWatch::End();
}

// An exception that finds no handler, or crosses code that cannot pass it on (a C library's
// callback, a thread's end): a failed allocation is said as such.
void Terminate() {
    if (std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::bad_alloc&) {
            MemoryWatch::End();
        } catch (...) {
        }
    }
    if (previousTerminate != nullptr) previousTerminate();
    std::abort();
}

}  // namespace

MemoryWatch::MemoryWatch() {
    line = std::string("Szablony: ") + Tr("out of memory") + "\n";
    errors = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    programThread = std::this_thread::get_id();
    inProgram = true;
    pthread_attr_t attributes;
    if (pthread_getattr_default_np(&attributes) == 0) {
        pthread_attr_getstacksize(&attributes, &threadStack);
        pthread_attr_destroy(&attributes);
    }
    struct sigaction crash {};
    crash.sa_sigaction = &Crashed;
    crash.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&crash.sa_mask);
    for (std::size_t i = 0; i < std::size(kCrashes); ++i) sigaction(kCrashes[i], &crash, &previousCrash[i]);
    previousNewHandler = std::set_new_handler(&AllocationFailed);
    previousTerminate = std::set_terminate(&Terminate);
    previousMessages = qInstallMessageHandler(&Message);
    watching = true;
}

void MemoryWatch::WatchQt() {
    if ((qtDisplay = x11::QtConnection()) != nullptr) WatchConnection(qtDisplay);
    StartLooking();
}

void MemoryWatch::WatchConnection(xcb_connection_t* connection) noexcept {
    const std::lock_guard<std::mutex> lock(displayLock);
    for (xcb_connection_t*& display : displays)
        if (display == nullptr) {
            display = connection;
            return;
        }
}

void MemoryWatch::LeaveConnection(xcb_connection_t* connection) noexcept {
    const std::lock_guard<std::mutex> lock(displayLock);
    for (xcb_connection_t*& display : displays)
        if (display == connection) display = nullptr;
}

void MemoryWatch::BeforeTeardown() {
    EndIfDisplayLost();
    if (qtDisplay != nullptr) LeaveConnection(qtDisplay);
    qtDisplay = nullptr;
    teardownEnds = Now() + kTeardownGrace;
}

void MemoryWatch::EndWithoutRoomForThreads() {
    if (!RoomForAThread()) End();
}

MemoryWatch::~MemoryWatch() {
    StopLooking();
    if (qtDisplay != nullptr) LeaveConnection(qtDisplay);
    qtDisplay = nullptr;
    watching = false;
    if (previousMessages != nullptr) qInstallMessageHandler(previousMessages);
    previousMessages = nullptr;
    std::set_new_handler(previousNewHandler);
    std::set_terminate(previousTerminate);
    for (std::size_t i = 0; i < std::size(kCrashes); ++i) sigaction(kCrashes[i], &previousCrash[i], nullptr);
    if (errors >= 0) close(errors);
    errors = -1;
}

void MemoryWatch::End() noexcept {
    // Said once, by the first thread to see it; any other waits for the end.
    static std::atomic<bool> ending{false};
    if (ending.exchange(true))
        for (;;) pause();
    [[maybe_unused]] ssize_t written = write(errors >= 0 ? errors : STDERR_FILENO, line.data(), line.size());
    _exit(EXIT_FAILURE);
}

CodeRunning::CodeRunning(bool program) noexcept : before_(inProgram) {
    if (std::this_thread::get_id() == programThread) inProgram = program;
}

CodeRunning::~CodeRunning() {
    if (std::this_thread::get_id() == programThread) inProgram = before_;
}
