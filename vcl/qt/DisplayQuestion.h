#pragma once
// Asking a display server one question over a socket, with a deadline: the part of the display
// probe that every window system shares.

#include <sys/socket.h>

#include <chrono>
#include <cstddef>
#include <string_view>
#include <vector>

namespace display {

using Clock = std::chrono::steady_clock;

enum class Answer { Answers, Silent, Unreachable };

// A display server's first request, and how long the whole answer to it is, as far as the
// bytes received so far tell (more than received while it is not complete).
struct Question {
    std::vector<unsigned char> request;
    std::size_t (*answerLength)(const std::vector<unsigned char>& received);
};

// Connects to address, asks the question and reads the whole answer, or up to the end of the
// connection, until the deadline: a server that sends part of its answer and then falls silent
// is as silent as one that sends nothing. An answered connection is handed to keep.
Answer Ask(const sockaddr* address, socklen_t length, const Question& question, Clock::time_point deadline,
           std::vector<int>& keep);

// The same on a local socket, by its path or its abstract name.
Answer AskUnix(std::string_view path, bool abstract, const Question& question, Clock::time_point deadline,
               std::vector<int>& keep);

}  // namespace display
