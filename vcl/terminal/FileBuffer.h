#pragma once
// A stream buffer on a file descriptor whose every write and read is checked. Interrupted and
// short writes and reads are carried on, a descriptor left non-blocking is waited for, and the
// error that stops it is kept: from then on it writes and reads nothing. A descriptor that was
// closed at start, or is closed when the buffer is made, counts as failed at once, so whatever
// holds that number now is never touched.

#include <cstddef>
#include <streambuf>

class FileBuffer final : public std::streambuf {
public:
    explicit FileBuffer(int fd, bool closedAtStart = false);
    FileBuffer(const FileBuffer&) = delete;
    FileBuffer& operator=(const FileBuffer&) = delete;

    // The errno value that stopped it; 0 while it works.
    int Error() const { return error_; }

protected:
    int sync() override;
    int_type overflow(int_type c) override;
    int_type underflow() override;

private:
    bool WriteAll(const char* data, std::size_t size);
    // After a failed call: waits until the descriptor is ready when it only was not ready
    // yet (it was left non-blocking); false for a real error, with errno kept.
    bool WaitFor(short events);

    int fd_;
    int error_ = 0;
    char output_[4096];
    char input_[4096];
};
