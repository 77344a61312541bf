/*
 * A stream buffer over a file descriptor that also copes with non-blocking ones. Output collects
 * in output_ until sync or overflow hands it to WriteAll, while underflow refills input_. Both
 * directions share error_: once it is set, no further read or write is tried.
 */
#include "FileBuffer.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

FileBuffer::FileBuffer(int fd, bool closedAtStart) : fd_(fd) {
    if (closedAtStart)
        error_ = EBADF;
    else if (fcntl(fd, F_GETFL) == -1)
        error_ = errno;
    setp(output_, output_ + sizeof output_);
}

int FileBuffer::sync() {
    // Even with nothing pending this fails if error_ is already set, including by an earlier read.
    bool written = WriteAll(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    setp(output_, output_ + sizeof output_);
    return written ? 0 : -1;
}

FileBuffer::int_type FileBuffer::overflow(int_type c) {
    if (sync() != 0) return traits_type::eof();
    // sync has just emptied the buffer, so there is room for c.
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

FileBuffer::int_type FileBuffer::underflow() {
    while (error_ == 0) {
        ssize_t got = ::read(fd_, input_, sizeof input_);
        if (got > 0) {
            setg(input_, input_, input_ + got);
            return traits_type::to_int_type(*gptr());
        }
        if (got == 0) break;  // the end of the input
        // An interrupted read is simply retried; a failed wait leaves its own errno to be
        // recorded.
        if (errno != EINTR && !WaitFor(POLLIN)) error_ = errno;
    }
    return traits_type::eof();
}

bool FileBuffer::WriteAll(const char* data, std::size_t size) {
    while (size > 0 && error_ == 0) {
        ssize_t written = ::write(fd_, data, size);
        if (written > 0) {
            data += written;
            size -= static_cast<std::size_t>(written);
        } else if (written == 0) {
            error_ = EIO;  // a write that takes nothing would never end
        } else if (errno != EINTR && !WaitFor(POLLOUT)) {
            error_ = errno;
        }
    }
    return error_ == 0;
}

bool FileBuffer::WaitFor(short events) {
    // Judges the errno of the caller's failed call, so nothing may overwrite it in between.
    if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
    pollfd ready{fd_, events, 0};
    while (poll(&ready, 1, -1) < 0)
        if (errno != EINTR) return false;
    return true;
}
