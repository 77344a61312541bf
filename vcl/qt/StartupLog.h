#pragma once
// What Qt says while it starts is held back until it is known whether the display opened: when
// it did, it is passed on as it came; when it did not, the plugin loader's and the platforms'
// complaints are only noise, and one sentence says what happened instead. What the window
// system's own libraries write straight to standard error is held back the same way.

#include <QString>
#include <QtGlobal>

#include <mutex>
#include <string>
#include <vector>

class StartupLog {
public:
    StartupLog();
    ~StartupLog() { Release(); }
    StartupLog(const StartupLog&) = delete;
    StartupLog& operator=(const StartupLog&) = delete;

    // Passes on what was held back and stops holding.
    void Release() { Finish(nullptr); }
    // Drops what was held back and says instead, as one line on standard error, why no window
    // is shown.
    void ReplaceBy(const std::string& sentence) { Finish(&sentence); }

private:
    struct Message {
        QtMsgType type;
        std::string category;
        QString text;
    };

    void Finish(const std::string* sentence);
    void RestoreStandardError(bool passOn);
    static void Collect(QtMsgType type, const QMessageLogContext& context, const QString& text);

    static inline std::mutex mutex_;
    static inline StartupLog* active_ = nullptr;
    QtMessageHandler previous_ = nullptr;
    int savedError_ = -1;  // standard error while it is held in heldError_
    int heldError_ = -1;
    std::vector<Message> messages_;
};
