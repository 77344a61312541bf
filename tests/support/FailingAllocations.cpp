// Preloaded into the program (LD_PRELOAD), makes its allocations fail, to show what it does when
// memory runs out. Allocations are counted from the program's first write, once it is past its
// static start-up (where a failure ends any C++ program) and has begun to speak:
//
//   SZABLONY_FAIL_ALLOCATION=N       the Nth fails, and every one after it
//   SZABLONY_FAIL_ONLY=1             with it: only the Nth fails
//   SZABLONY_COUNT_ALLOCATIONS=FILE  writes the count there at exit

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
}

namespace {

std::atomic<bool> armed{false};
std::atomic<long> counted{0};
long failAt = 0;
bool failOnly = false;

__attribute__((constructor)) void ReadSettings() {
    if (const char* value = std::getenv("SZABLONY_FAIL_ALLOCATION")) failAt = std::atol(value);
    failOnly = std::getenv("SZABLONY_FAIL_ONLY") != nullptr;
}

__attribute__((destructor)) void WriteCount() {
    const char* path = std::getenv("SZABLONY_COUNT_ALLOCATIONS");
    if (path == nullptr) return;
    char text[32];
    int length = std::snprintf(text, sizeof text, "%ld\n", counted.load());
    int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return;
    [[maybe_unused]] ssize_t written = ::write(fd, text, static_cast<std::size_t>(length));
    close(fd);
}

// A failing allocation says why, as malloc does: errno is ENOMEM.
bool Fails() {
    if (!armed.load(std::memory_order_relaxed)) return false;
    long n = ++counted;
    const bool fails = failAt > 0 && (failOnly ? n == failAt : n >= failAt);
    if (fails) errno = ENOMEM;
    return fails;
}

}  // namespace

extern "C" {

void* malloc(std::size_t size) { return Fails() ? nullptr : __libc_malloc(size); }
void* calloc(std::size_t count, std::size_t size) { return Fails() ? nullptr : __libc_calloc(count, size); }
void* realloc(void* block, std::size_t size) { return Fails() ? nullptr : __libc_realloc(block, size); }

ssize_t write(int fd, const void* data, std::size_t size) {
    armed.store(true, std::memory_order_relaxed);
    return static_cast<ssize_t>(syscall(SYS_write, fd, data, size));
}

}
