/*
 * Starts a program with fork and execve, gives it a chosen set of descriptors, and collects its
 * output and wait status. Both constructors go through Spawn, which prepares everything in the
 * parent, forks, then blocks on a close-on-exec pipe until the child has either become the program
 * or sent back an errno. From then on a positive pid_ with an empty status_ means a child not yet
 * reaped, and Wait and Kill test this first. The capture pipes hold only so much, so a program
 * that writes a lot needs its output read before it is waited for.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

using namespace std::chrono_literals;

extern char** environ;

namespace {

// The file a program name stands for: itself with a slash in it, else the first executable of
// that name in PATH; empty when there is none.
std::string Resolve(const std::string& name) {
    if (name.find('/') != std::string::npos) return name;
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    // With <= the loop also sees an empty last folder: for "/bin:" it tries "/bin", then at 5 an
    // empty folder, which stands for the current directory.
    for (std::size_t at = 0; at <= folders.size();) {
        std::size_t end = folders.find(':', at);
        if (end == std::string::npos) end = folders.size();
        std::string folder = folders.substr(at, end - at);
        std::string file = (folder.empty() ? std::string(".") : folder) + "/" + name;
        struct stat info;
        if (stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(file.c_str(), X_OK) == 0)
            return file;
        at = end + 1;
    }
    return {};
}

// Closes every descriptor from first to last (inclusive) in the child.
void CloseRange(int first, int last) {
    if (first > last) return;
    if (close_range(static_cast<unsigned>(first), static_cast<unsigned>(last), 0) == 0) return;
    const long most = 65536;
    for (long fd = first; fd <= last && fd < most; ++fd) close(static_cast<int>(fd));
}

}  // namespace

Child::Child(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
             const ChildOptions& options) {
    Spawn(argv, environment, options);
}

Child::Child(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
             bool captureOutput, int fd3, bool ownGroup) {
    ChildOptions options;
    options.captureOutput = captureOutput;
    if (fd3 >= 0) options.descriptors[3] = fd3;
    options.ownGroup = ownGroup;
    Spawn(argv, environment, options);
}

void Child::Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                  const ChildOptions& options) {
    ownGroup_ = options.ownGroup;
    // Returning here leaves pid_ at -1, so Started() is false and Wait and Kill return an empty
    // status at once.
    if (argv.empty()) return;
    const std::string file = Resolve(argv[0]);
    if (file.empty()) return;

    // Everything the child uses is made here: between fork and exec it only calls what is safe
    // in a process whose other threads were left behind.
    std::vector<char*> args, env;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& e : environment) env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);
    std::map<int, int> descriptors = options.descriptors;
    int outputPipe[2] = {-1, -1}, errorPipe[2] = {-1, -1};
    // Entered after the caller's descriptors, so a capture pipe replaces what was asked for 1 or
    // 2. The pipe's own ends are close-on-exec; the copies dup2 makes are not.
    if (options.captureOutput && pipe2(outputPipe, O_CLOEXEC) == 0) descriptors[1] = outputPipe[1];
    if (options.captureErrors && pipe2(errorPipe, O_CLOEXEC) == 0) descriptors[2] = errorPipe[1];
    std::vector<std::pair<int, int>> plan(descriptors.begin(), descriptors.end());
    // Starts at 2 because 0, 1 and 2 stay open unless the plan closes them. With 5 as the one
    // target, given marks only 5, and the child closes 3 and 4.
    int highest = 2;
    for (const auto& [target, source] : plan) highest = std::max(highest, target);
    std::vector<char> given(static_cast<std::size_t>(highest) + 1, 0);
    for (const auto& [target, source] : plan) given[static_cast<std::size_t>(target)] = 1;
    const bool ownGroup = options.ownGroup;
    // The child reports a failed exec on this pipe, which the exec itself closes.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) report[0] = report[1] = -1;
    const char* terminal = options.terminal.empty() ? nullptr : options.terminal.c_str();
    const bool ignoreBrokenPipe = options.ignoreBrokenPipe;

    // Taken before the fork: if the test dies before prctl takes effect, no signal comes, and the
    // child can tell only by getppid() no longer matching.
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        // Ends with the test (one that crashes too): a server left running would hold the
        // test's output open, and the runner would wait for it until its time is up.
        if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) _exit(127);
        // Moved above the highest target, so that the dup2 and close calls below cannot hit the
        // report pipe; the copy is close-on-exec as well.
        int reportFd = report[1];
        if (reportFd >= 0 && reportFd <= highest) reportFd = fcntl(reportFd, F_DUPFD_CLOEXEC, highest + 1);
        // A session of its own is a group of its own too; setsid fails for a group leader.
        if (ownGroup && terminal == nullptr) setpgid(0, 0);
        if (terminal != nullptr) {
            setsid();
            const int t = open(terminal, O_RDWR);  // the first terminal a session leader opens
            if (t < 0) _exit(127);
            for (int fd : {0, 1, 2}) dup2(t, fd);
            if (t > 2) close(t);
        }
        // A source equal to its target needs its close-on-exec flag cleared: dup2 would do nothing
        // there, and the exec would close it.
        for (const auto& [target, source] : plan) {
            if (source < 0) close(target);
            else if (source == target) fcntl(target, F_SETFD, 0);
            else dup2(source, target);
        }
        for (int fd = 3; fd <= highest; ++fd)
            if (!given[static_cast<std::size_t>(fd)] && fd != reportFd) close(fd);
        // The report pipe is left open between two ranges, since an errno may still have to go
        // through it. ~0U >> 1 is the largest int.
        if (reportFd > highest) {
            CloseRange(highest + 1, reportFd - 1);
            CloseRange(reportFd + 1, ~0U >> 1);
        } else {
            CloseRange(highest + 1, ~0U >> 1);
        }
        // An ignored signal stays ignored across exec, so the default has to be set too, or the
        // test's own setting would pass on.
        signal(SIGPIPE, ignoreBrokenPipe ? SIG_IGN : SIG_DFL);
        execve(file.c_str(), args.data(), env.data());
        const int error = errno;
        if (reportFd >= 0) (void)!write(reportFd, &error, sizeof error);
        _exit(127);
    }
    // The parent's write ends must go first: while it holds one, the read below or those in
    // ReadOutputAndErrors would never see end of file.
    for (int fd : {outputPipe[1], errorPipe[1], report[1]})
        if (fd >= 0) close(fd);
    if (pid < 0) {
        for (int fd : {outputPipe[0], errorPipe[0], report[0]})
            if (fd >= 0) close(fd);
        return;
    }
    pid_ = pid;
    output_ = outputPipe[0];
    errors_ = errorPipe[0];
    if (report[0] >= 0) {
        int error = 0;
        ssize_t got;
        // Blocks until exec closes the child's end (0 bytes) or an errno arrives. A child that got
        // through exec has its own group by then, so kill(-pid_) can reach it.
        do got = read(report[0], &error, sizeof error);
        while (got < 0 && errno == EINTR);
        close(report[0]);
        if (got == static_cast<ssize_t>(sizeof error)) {  // it never ran
            int status = 0;
            waitpid(pid_, &status, 0);
            pid_ = -1;
        }
    }
}

Child::~Child() {
    // Once status_ is set the child is reaped and its number may belong to another process, so it
    // is not signalled.
    if (pid_ > 0 && !status_) {
        kill(ownGroup_ ? -pid_ : pid_, SIGTERM);
        if (!Wait(3s)) Kill();
    }
    if (pid_ > 0 && ownGroup_) kill(-pid_, SIGKILL);  // what it started and left behind
    for (int fd : {output_, errors_})
        if (fd >= 0) close(fd);
}

std::optional<int> Child::Wait(std::chrono::milliseconds timeout) {
    if (status_ || pid_ <= 0) return status_;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        // Tried before the deadline is checked, so a timeout of 0 still collects a child that has
        // ended. The status is raw: exit code 3 gives 768, which WEXITSTATUS decodes.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            status_ = status;
            return status_;
        }
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(2ms);
    }
}

std::optional<int> Child::Kill() {
    if (status_ || pid_ <= 0) return status_;
    kill(ownGroup_ ? -pid_ : pid_, SIGKILL);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    status_ = status;
    return status_;
}

std::string Child::ReadOutput() { return ReadOutputAndErrors().first; }

std::pair<std::string, std::string> Child::ReadOutputAndErrors() {
    std::pair<std::string, std::string> read_;
    std::vector<std::pair<int*, std::string*>> open;
    if (output_ >= 0) open.push_back({&output_, &read_.first});
    if (errors_ >= 0) open.push_back({&errors_, &read_.second});
    while (!open.empty()) {
        std::vector<pollfd> ready;
        for (const auto& source : open) ready.push_back({*source.first, POLLIN, 0});
        if (poll(ready.data(), ready.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        // Runs backwards so that erasing open[i] leaves the entries still to be visited in step
        // with ready.
        for (std::size_t i = ready.size(); i-- > 0;) {
            if (ready[i].revents == 0) continue;
            char buffer[4096];
            const ssize_t n = read(*open[i].first, buffer, sizeof buffer);
            if (n > 0) {
                open[i].second->append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                // Clears output_ or errors_ through the pointer, so the destructor does not close
                // the number again and a second call returns empty text.
                close(*open[i].first);
                *open[i].first = -1;
                open.erase(open.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    }
    return read_;
}

std::vector<std::string> EnvironmentWithout(const std::vector<std::string>& names,
                                            const std::vector<std::string>& extra) {
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string variable = *e;
        const std::string name = variable.substr(0, variable.find('='));
        bool drop = false;
        for (const std::string& n : names) {
            // rfind at position 0 matches only the start of the name: "QT_*" drops QT_FONT_DPI,
            // and "*" alone drops every variable.
            if (!n.empty() && n.back() == '*') drop = drop || name.rfind(n.substr(0, n.size() - 1), 0) == 0;
            else drop = drop || name == n;
        }
        if (!drop) environment.push_back(variable);
    }
    // Added unfiltered: an extra named in names takes the dropped one's place, while any other
    // stands beside an inherited variable of the same name.
    environment.insert(environment.end(), extra.begin(), extra.end());
    return environment;
}

std::vector<std::string> CleanEnvironment(const std::vector<std::string>& extra) {
    return EnvironmentWithout({"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR",
                               "QT_SCREEN_SCALE_FACTORS", "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_FONT_DPI",
                               "QT_ENABLE_HIGHDPI_SCALING", "QT_USE_PHYSICAL_DPI", "XDG_SESSION_TYPE"},
                              extra);
}
