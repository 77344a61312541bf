/*
 * Walks a list of platform names and puts a first request to the X or Wayland display they stand
 * for, noting the first that falls silent. The constructor takes the address from the environment;
 * AskWayland turns it into a socket path, AskUnix into a socket address, and Ask connects, sends
 * and reads on a non-blocking socket, with one deadline over the three. How much to read comes
 * from the question's own length function, called again after each piece. Answered connections
 * gather in answered_, which the destructor closes.
 */
#include "DisplayProbe.h"

#include "DisplayQuestion.h"
#include "x11/X11.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using display::Answer;
using display::AskUnix;
using display::Clock;
using display::Question;

// A socket descriptor, closed when it goes.
class Socket {
public:
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket() {
        if (fd_ >= 0) close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int get() const { return fd_; }
    int Release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// A deadline already past gives 0, so poll looks once and returns; a negative number would make it
// wait without end.
int MillisecondsLeft(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Waits for events on fd until the deadline, through signals; whether they came.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
    // The time left is worked out anew on each pass, so signals cannot stretch the wait. An error
    // or hang-up on fd counts as ready too, and the caller's next call on the socket finds it.
    for (;;) {
        pollfd entry{fd, events, 0};
        int ready = poll(&entry, 1, MillisecondsLeft(deadline));
        if (ready > 0) return true;
        if (ready == 0 || errno != EINTR) return false;
    }
}

}  // namespace

namespace display {

Answer Ask(const sockaddr* address, socklen_t length, const Question& question, Clock::time_point deadline,
           std::vector<int>& keep) {
    const std::vector<unsigned char>& request = question.request;
    Socket socket_(::socket(address->sa_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    const int fd = socket_.get();
    if (fd < 0) return Answer::Unreachable;
    if (connect(fd, address, length) != 0) {
        if (errno != EINPROGRESS && errno != EAGAIN) return Answer::Unreachable;
        if (!WaitFor(fd, POLLOUT, deadline)) return Answer::Silent;
        // Writable says only that the attempt to connect has ended; SO_ERROR says how.
        int error = 0;
        socklen_t size = sizeof error;
        if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0)
            return Answer::Unreachable;
    }
    std::size_t sent = 0;
    while (sent < request.size()) {
        // MSG_NOSIGNAL turns a connection closed by the server into an error here instead of a
        // SIGPIPE, which by default ends the process.
        ssize_t n = send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            if (!WaitFor(fd, POLLOUT, deadline)) return Answer::Silent;
        } else {
            return Answer::Answers;  // closed on us: a quick no, which Qt hears at once too
        }
    }
    std::vector<unsigned char> received;
    for (std::size_t whole = question.answerLength(received); received.size() < whole;
         whole = question.answerLength(received)) {
        if (!WaitFor(fd, POLLIN, deadline)) return Answer::Silent;
        const std::size_t before = received.size();
        // Room for just the bytes known to be missing; it is cut back to what came, since
        // answerLength takes the vector's size as the bytes received.
        received.resize(whole);
        const ssize_t n = recv(fd, received.data() + before, whole - before, 0);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            received.resize(before);
            continue;
        }
        if (n <= 0) return Answer::Answers;  // closed on us, or broken: Qt hears that at once too
        received.resize(before + static_cast<std::size_t>(n));
    }
    // Released, so that socket_ does not close it on return, as it does on the other ways out.
    keep.push_back(socket_.Release());
    return Answer::Answers;
}

Answer AskUnix(std::string_view path, bool abstract, const Question& question, Clock::time_point deadline,
               std::vector<int>& keep) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0;
    if (path.empty() || path.size() + offset >= sizeof address.sun_path) return Answer::Unreachable;
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    // A path is counted with its terminating zero, an abstract name with the zero byte before it
    // instead: 17 characters make 18 past sun_path's offset either way.
    auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size() +
                                         (abstract ? 0 : 1));
    return Ask(reinterpret_cast<const sockaddr*>(&address), length, question, deadline, keep);
}

}  // namespace display

namespace {

// A Wayland compositor's first request: wl_display.sync (object 1, opcode 0, 12 bytes) with
// new callback object 2, in the machine's byte order. The answer is whole with the callback's
// done event (object 2, opcode 0), or with an error event of the display (object 1, opcode 0).
// Each message is two words, the object and then its size in bytes (the upper half) and its
// opcode, then its arguments.
std::size_t WaylandAnswerLength(const std::vector<unsigned char>& received) {
    // With nothing received this asks for 8 bytes, a header. If that gives a size of 12, the next
    // call asks for 12 in all; a done event then ends the answer at 12, while another message
    // moves on to ask for 20.
    std::size_t at = 0;
    while (received.size() - at >= 8) {
        std::uint32_t header[2];
        std::memcpy(header, received.data() + at, sizeof header);
        const std::size_t size = header[1] >> 16;
        if (size < 8) return received.size();  // no Wayland message: a no, which Qt hears too
        if (received.size() - at < size) return at + size;
        const bool whole = (header[0] == 2 || header[0] == 1) && (header[1] & 0xffff) == 0;
        at += size;
        if (whole) return at;
    }
    return at + 8;
}

Question WaylandSync() {
    const std::uint32_t words[] = {1, (12u << 16) | 0u, 2};
    Question question{std::vector<unsigned char>(sizeof words), &WaylandAnswerLength};
    std::memcpy(question.request.data(), words, sizeof words);
    return question;
}

Answer AskWayland(std::string_view name, Clock::time_point deadline, std::vector<int>& keep) {
    std::string path(name);
    if (path.front() != '/') {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (runtime == nullptr || *runtime == '\0') return Answer::Unreachable;
        path = std::string(runtime) + "/" + path;
    }
    return AskUnix(path, false, WaylandSync(), deadline, keep);
}

std::string Value(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr ? value : "";
}

}  // namespace

DisplayProbe::DisplayProbe(const std::string& platforms, std::chrono::milliseconds time) {
    std::string_view list = platforms;
    bool askedX = false, askedWayland = false;
    while (!list.empty()) {
        std::string_view name = list.substr(0, list.find(';'));
        // Cuts off the entry and its semicolon while name still has its options: of
        // "wayland:a;xcb" 10 characters go and "xcb" stays. The last entry has no semicolon, so
        // min keeps the cut within the list.
        list.remove_prefix(std::min(list.size(), name.size() + 1));
        name = name.substr(0, name.find(':'));
        const bool x = name == "xcb";
        const bool wayland = name.starts_with("wayland");
        // Entries such as wayland and wayland-egl share one display, which is asked once.
        if ((x && askedX) || (wayland && askedWayland) || (!x && !wayland)) continue;
        // A socket handed over already connected is not asked.
        if (wayland && !Value("WAYLAND_SOCKET").empty()) continue;
        const char* variable = x ? "DISPLAY" : "WAYLAND_DISPLAY";
        std::string value = Value(variable);
        if (value.empty()) value = wayland ? "wayland-0" : "";
        (x ? askedX : askedWayland) = true;
        if (value.empty()) continue;
        // A new deadline for each display: one that answers slowly takes nothing from the next
        // one's time.
        const auto deadline = Clock::now() + time;
        const Answer answer = x ? x11::AskServer(value, deadline, answered_) : AskWayland(value, deadline, answered_);
        if (answer == Answer::Silent) {
            silent_ = std::string(variable) + "=" + value;
            return;
        }
    }
}

DisplayProbe::~DisplayProbe() {
    for (int fd : answered_) close(fd);
}
