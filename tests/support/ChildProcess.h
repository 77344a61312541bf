#pragma once
// A program the tests run as a child process: started with its arguments and its whole
// environment, its descriptors as the test wants them, waited for within a limit, and killed
// and reaped when it goes while it still runs.

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>


struct ChildOptions {
    // The child's descriptors by number: a copy of the test's descriptor given, or closed where
    // -1 is given. In the child every other descriptor but 0, 1 and 2 is closed.
    std::map<int, int> descriptors;
    // Its standard output, and its standard error, into a pipe of the test's (ReadOutput,
    // ReadOutputAndErrors); set over what descriptors says for 1 and 2.
    bool captureOutput = false;
    bool captureErrors = false;
    // A process group of its own, which goes with it (for a program that starts helpers of its
    // own, as a window manager under a private session bus does).
    bool ownGroup = false;
    // A session of its own with this terminal (its path) as the controlling terminal and as
    // standard input, output and error, before descriptors is applied.
    std::string terminal;
    // SIGPIPE ignored in the child; else at its default.
    bool ignoreBrokenPipe = false;
};

class Child {
public:
    // Starts argv[0] (looked up in PATH when it has no slash) with exactly the given
    // environment ("NAME=value" each).
    Child(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
          const ChildOptions& options);
    // The same with its standard output captured when captureOutput is set, the test's
    // descriptor fd3 as its descriptor 3 when one is given, and ownGroup as above.
    Child(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
          bool captureOutput = false, int fd3 = -1, bool ownGroup = false);
    // Still running: SIGTERM, and SIGKILL if it has not ended 3 s later.
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // False when the program could not be found or run.
    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }
    // The wait status once it has ended within timeout, else nothing.
    std::optional<int> Wait(std::chrono::milliseconds timeout);
    // Ends it with SIGKILL (its group too, with ownGroup) and returns its wait status.
    std::optional<int> Kill();
    // All it wrote on its standard output until it closed it (only with captureOutput).
    std::string ReadOutput();
    // Its standard output and its standard error, read side by side until both are closed
    // (with captureOutput and captureErrors), so that neither pipe fills while the other is read.
    std::pair<std::string, std::string> ReadOutputAndErrors();

private:
    void Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
               const ChildOptions& options);

    pid_t pid_ = -1;
    int output_ = -1;
    int errors_ = -1;
    bool ownGroup_ = false;
    std::optional<int> status_;
};

// The test's own environment without the named variables (a name ending in '*' stands for
// every name it begins), and the given "NAME=value" variables added.
std::vector<std::string> EnvironmentWithout(const std::vector<std::string>& names,
                                            const std::vector<std::string>& extra = {});

// The test's environment without a display and without Qt's platform and scaling settings, and
// the given variables added: the program then goes where the test sends it.
std::vector<std::string> CleanEnvironment(const std::vector<std::string>& extra = {});
