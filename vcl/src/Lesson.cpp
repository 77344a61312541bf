#include "vcl/Lesson.h"

#include <algorithm>

#include "vcl/Frontend.h"
#include "vcl/StdCtrls.h"

namespace {

const LessonBook* lessons = nullptr;
const BoxOrigin* showing = nullptr;
const TButton* clickButton = nullptr;
int clickCount = 0;

// Records where each message box comes from; shows nothing.
// Records where each box comes from, showing none. A click that fails (memory running out) is
// reported on the front end the user sees, as any failed click is, and leaves no count.
class OriginRecorder : public Frontend {
public:
    explicit OriginRecorder(Frontend* shown) : shown_(shown) {}
    void Run(TForm&) override {}
    void ShowMessage(const AnsiString&, const AnsiString&) override {
        if (const BoxOrigin* box = ShowingBox()) origins.push_back(*box);
    }
    void ShowError(const AnsiString& caption, const AnsiString& text) override {
        failed = true;
        if (shown_ != nullptr) shown_->ShowError(caption, text);
    }

    std::vector<BoxOrigin> origins;
    bool failed = false;

private:
    Frontend* shown_;
};

}  // namespace

// ---- LessonFile ----

unsigned LessonFile::LineCount() const noexcept {
    return lineStarts.empty() ? 0 : static_cast<unsigned>(lineStarts.size() - 1);
}

std::string_view LessonFile::Line(unsigned n) const noexcept {
    if (n == 0 || n > LineCount()) return {};
    std::string_view line = text.substr(lineStarts[n - 1], lineStarts[n] - lineStarts[n - 1]);
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    return line;
}

std::span<const LessonToken> LessonFile::LineTokensOf(unsigned n) const noexcept {
    if (n == 0 || n > LineCount()) return {};
    return tokens.subspan(lineTokens[n - 1], lineTokens[n] - lineTokens[n - 1]);
}

bool LessonFile::Names(std::string_view compiledName) const noexcept {
    if (name.empty() || !compiledName.ends_with(name)) return false;
    std::size_t before = compiledName.size() - name.size();
    return before == 0 || compiledName[before - 1] == '/';
}

// ---- LessonSection, Lesson, LessonBook ----

bool LessonSection::Holds(std::string_view compiledName, unsigned line) const noexcept {
    return file != nullptr && file->Names(compiledName) && line >= first && line <= last;
}

const LessonSection* Lesson::Find(std::string_view compiledName, unsigned line) const noexcept {
    auto found = std::find_if(sections.begin(), sections.end(), [&](const LessonSection& s) {
        return s.Holds(compiledName, line);
    });
    return found != sections.end() ? &*found : nullptr;
}

const Lesson* LessonBook::For(std::string_view button) const noexcept {
    auto found = std::find_if(lessons.begin(), lessons.end(),
                              [&](const Lesson& lesson) { return lesson.button == button; });
    return found != lessons.end() ? &*found : nullptr;
}

const LessonFile* LessonBook::File(std::string_view compiledName) const noexcept {
    auto found = std::find_if(files.begin(), files.end(),
                              [&](const LessonFile& file) { return file.Names(compiledName); });
    return found != files.end() ? &*found : nullptr;
}

void SetApplicationLessons(const LessonBook* book) noexcept { lessons = book; }

const LessonBook* ApplicationLessons() noexcept { return lessons; }

const Lesson* LessonFor(const TButton& button) noexcept {
    return lessons != nullptr ? lessons->For(button.Name().str()) : nullptr;
}

// ---- where boxes come from ----

const BoxOrigin* ShowingBox() noexcept { return showing; }

BoxShown::BoxShown(const TSourceLocation& where) noexcept
    : origin_{where.file_name(), static_cast<unsigned>(where.line()), clickButton, ++clickCount},
      previous_(showing) {
    showing = &origin_;
}

BoxShown::~BoxShown() { showing = previous_; }

ClickShown::ClickShown(const TButton& button) noexcept
    : previousButton_(clickButton), previousCount_(clickCount) {
    clickButton = &button;
    clickCount = 0;
}

ClickShown::~ClickShown() {
    clickButton = previousButton_;
    clickCount = previousCount_;
}

std::vector<BoxOrigin> BoxesOfClick(TButton& button) {
    OriginRecorder recorder(CurrentFrontend());
    {
        const ScopedFrontend active(recorder);
        button.Click();
    }
    if (recorder.failed) return {};
    return std::move(recorder.origins);
}
