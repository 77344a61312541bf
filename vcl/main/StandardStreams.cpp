#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "FrontendChoice.h"

ClosedStreams FillClosedStandardStreams() {
    bool closed[3] = {};
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        closed[fd] = true;
        // The lower ones are open by now, so this takes fd itself.
        int null = open("/dev/null", O_RDWR);
        if (null >= 0 && null != fd) {
            dup2(null, fd);
            close(null);
        }
    }
    return {closed[STDIN_FILENO], closed[STDOUT_FILENO]};
}
