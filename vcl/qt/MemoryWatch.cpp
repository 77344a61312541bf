#include "MemoryWatch.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QGuiApplication>

#include <atomic>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>
#include <thread>
#include <typeinfo>

#include "vcl/Translate.h"

namespace {

std::atomic<bool> watching{false};
std::thread::id programThread;
bool inProgram = true;  // on the program's thread only
std::string line;       // written when memory runs out, made while there is memory
int errors = -1;        // standard error as it was, which Qt's start-up may hold back
std::new_handler previousNewHandler = nullptr;
std::terminate_handler previousTerminate = nullptr;

QtMessageHandler previousMessages = nullptr;

// Each of Qt's messages (on any thread) is a moment to look: Qt warns before it ends.
void Message(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (watching.load() && qGuiApp != nullptr)
        if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
            if (xcb_connection_t* connection = x11->connection();  // none on offscreen
                connection != nullptr && xcb_connection_has_error(connection) == XCB_CONN_CLOSED_MEM_INSUFFICIENT)
                MemoryWatch::End();
    if (previousMessages != nullptr) previousMessages(type, context, text);
}

// Whether a thread could be started now: room for its stack, of the size threads get.
bool RoomForAThread() {
    std::size_t size = std::size_t{8} << 20;
    pthread_attr_t attributes;
    if (pthread_getattr_default_np(&attributes) == 0) {
        pthread_attr_getstacksize(&attributes, &size);
        pthread_attr_destroy(&attributes);
    }
    void* room = mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (room == MAP_FAILED) return false;
    munmap(room, size);
    return true;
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
    previousNewHandler = std::set_new_handler(&AllocationFailed);
    previousTerminate = std::set_terminate(&Terminate);
    watching = true;
}

void MemoryWatch::WatchDisplay() {
    previousMessages = qInstallMessageHandler(&Message);
    // Qt came up, but without room for a thread's stack it could not start its own (it warns
    // and goes on) and would wait for ever for what they bring.
    if (!RoomForAThread()) End();
}

MemoryWatch::~MemoryWatch() {
    watching = false;
    if (previousMessages != nullptr) qInstallMessageHandler(previousMessages);
    previousMessages = nullptr;
    std::set_new_handler(previousNewHandler);
    std::set_terminate(previousTerminate);
    if (errors >= 0) close(errors);
    errors = -1;
}

void MemoryWatch::End() noexcept {
    [[maybe_unused]] ssize_t written = write(errors >= 0 ? errors : STDERR_FILENO, line.data(), line.size());
    _exit(EXIT_FAILURE);
}

CodeRunning::CodeRunning(bool program) noexcept : before_(inProgram) {
    if (std::this_thread::get_id() == programThread) inProgram = program;
}

CodeRunning::~CodeRunning() {
    if (std::this_thread::get_id() == programThread) inProgram = before_;
}
