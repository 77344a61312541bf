/*
 * Holds two streams from construction on: Qt's messages, collected in memory by a handler, and raw
 * writes to standard error, sent to a temporary file by swapping the descriptor. The first Release
 * or ReplaceBy puts both back through Finish; later calls, the destructor's included, do nothing.
 * The mutex guards the state, as messages may come from other threads.
 */
#include "StartupLog.h"

#include <QString>

#include <unistd.h>

#include <cstdio>

StartupLog::StartupLog() {
    std::lock_guard lock(mutex_);
    active_ = this;
    previous_ = qInstallMessageHandler(&StartupLog::Collect);
    std::FILE* held = std::tmpfile();
    if (held == nullptr) return;
    std::fflush(stderr);
    savedError_ = dup(STDERR_FILENO);
    // The duplicate keeps the temporary file open after fclose. Without such a file only Qt's
    // messages are held.
    heldError_ = dup(fileno(held));
    std::fclose(held);
    if (savedError_ < 0 || heldError_ < 0 || dup2(heldError_, STDERR_FILENO) < 0) RestoreStandardError(false);
}

void StartupLog::RestoreStandardError(bool passOn) {
    // Flushed before the switch, so that text still buffered lands in the held file with the rest.
    std::fflush(stderr);
    if (savedError_ >= 0) {
        dup2(savedError_, STDERR_FILENO);
        close(savedError_);
        savedError_ = -1;
    }
    if (heldError_ < 0) return;
    // The duplicated descriptors share one file position, left at the end by the writing, so
    // reading starts with a rewind.
    if (passOn && lseek(heldError_, 0, SEEK_SET) == 0) {
        char buffer[4096];
        ssize_t n;
        while ((n = read(heldError_, buffer, sizeof buffer)) > 0)
            if (write(STDERR_FILENO, buffer, static_cast<std::size_t>(n)) != n) break;
    }
    close(heldError_);
    heldError_ = -1;
}

void StartupLog::Finish(const std::string* sentence) {
    std::lock_guard lock(mutex_);
    if (active_ != this) return;
    // Put back before the replay: a message raised by the previous handler would otherwise enter
    // Collect and wait for the lock held here.
    qInstallMessageHandler(previous_);
    active_ = nullptr;
    RestoreStandardError(sentence == nullptr);
    if (sentence != nullptr) {
        std::fprintf(stderr, "%s\n", sentence->c_str());
    } else {
        for (const Message& message : messages_) {
            // A message without a category is replayed without one, not with an empty one.
            const char* category = message.category.empty() ? nullptr : message.category.c_str();
            QMessageLogContext context(nullptr, 0, nullptr, category);
            previous_(message.type, context, message.text);
        }
    }
    messages_.clear();
}

void StartupLog::Collect(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    std::lock_guard lock(mutex_);
    if (active_ == nullptr) return;
    // Qt ends the process after a fatal message, so this one cannot wait for Finish.
    if (type == QtFatalMsg) {
        active_->RestoreStandardError(true);
        active_->previous_(type, context, text);
        return;
    }
    // Qt's own "default" category is no category to the reader.
    std::string category = context.category != nullptr ? context.category : "";
    if (category == "default") category.clear();
    active_->messages_.push_back({type, std::move(category), text});
}
