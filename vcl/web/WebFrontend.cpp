#include "WebFrontend.h"

#include <emscripten.h>

#include <string>
#include <vector>

#include "vcl/Forms.h"
#include "vcl/Lesson.h"
#include "vcl/LessonSession.h"
#include "vcl/StdCtrls.h"
#include "vcl/SysUtils.h"

// The page's side, in page.js.
EM_JS(int, PageDecimalSeparator, (), { return SzablonyPage.decimalSeparator(); });
EM_JS(void, PageShowWindow, (const char* caption, int width, int height, int fontPixels),
      { SzablonyPage.showWindow(UTF8ToString(caption), width, height, fontPixels); });
EM_JS(void, PageAddButton, (int id, const char* name, int left, int top, int width, int height,
                            const char* caption, int hasLesson),
      { SzablonyPage.addButton(id, UTF8ToString(name), left, top, width, height,
                               UTF8ToString(caption), hasLesson != 0); });
EM_JS(void, PageAddLabel, (const char* name, int left, int top, int width, int height,
                           const char* caption, int autoSize),
      { SzablonyPage.addLabel(UTF8ToString(name), left, top, width, height,
                              UTF8ToString(caption), autoSize != 0); });
EM_JS(void, PageFocusButton, (int id), { SzablonyPage.focusButton(id); });
EM_JS(void, PageClose, (), { SzablonyPage.close(); });
EM_ASYNC_JS(int, PageWaitForPress, (), { return await SzablonyPage.waitForPress(); });
EM_JS(void, PageLessonBegin, (int id, const char* caption),
      { SzablonyPage.lessonBegin(id, UTF8ToString(caption)); });
EM_JS(void, PageLessonSection, (const char* file, int first, int last),
      { SzablonyPage.lessonSection(UTF8ToString(file), first, last); });
EM_JS(void, PageLessonLine, (int number), { SzablonyPage.lessonLine(number); });
EM_JS(void, PageLessonToken, (int kind, const char* text, int length),
      { SzablonyPage.lessonToken(kind, UTF8ToString(text, length)); });
EM_JS(void, PageLessonEnd, (), { SzablonyPage.lessonEnd(); });
EM_JS(void, PageLessonMark, (int section, int line, int index, int count),
      { SzablonyPage.lessonMark(section, line, index, count); });
EM_JS(void, PageLessonWords, (int kind, const char* message, const char* arguments, int section, int line),
      { SzablonyPage.lessonWords(kind, UTF8ToString(message), UTF8ToString(arguments), section, line); });
EM_JS(void, PageLessonCalls, (const char* calls, const char* message, const char* arguments),
      { SzablonyPage.lessonCalls(UTF8ToString(calls), UTF8ToString(message), UTF8ToString(arguments)); });
EM_ASYNC_JS(void, PageShowBox, (int error, const char* caption, const char* text),
            { await SzablonyPage.showBox(error != 0, UTF8ToString(caption), UTF8ToString(text)); });

namespace {

// Strings for the page, each ended by a unit separator, which none of them holds.
std::string Joined(const std::vector<std::string>& parts) {
    std::string joined;
    for (const std::string& part : parts) joined += part + '\x1f';
    return joined;
}

// The index of the lesson's section that holds place, -1 for none.
int SectionOf(const Lesson& lesson, const LessonPlace& place) {
    if (place.file == nullptr) return -1;
    const LessonSection* section = lesson.Find(place.file->name, place.line);
    return section != nullptr ? static_cast<int>(section - lesson.sections.data()) : -1;
}

// The font's size in CSS pixels, the em box: a negative height is the character height, which
// is that box; a positive one, the whole cell, is taken for it too, a little larger than meant.
int FontPixels(const TFont& font) { return font.Height < 0 ? -font.Height : font.Height; }

class WebFrontend : public Frontend {
public:
    // The separator is set as the first handler runs, not as the page starts: the browser's
    // first look at a language's number format costs about as long as the rest of the start
    // (the page takes that look once the window is drawn).
    WebFrontend() = default;

    int ScreenPixelsPerInch() override { return 96; }
    // No TextWidth: the page sizes a label that follows its caption itself, as the browser lays
    // the caption out (asking the browser for a width as the window is built cost some 4 ms, a
    // tenth of the page's start). Such a label keeps the form's width in the program.

    void ShowForm(TForm& form) override;
    void Run(TForm& mainForm) override;
    void CloseForm(TForm& form) override {
        if (&form == shown_) closed_ = true;
    }
    void FormDestroyed(TForm& form) noexcept override {
        if (&form == shown_) {
            shown_ = nullptr;
            buttons_.clear();
            lesson_.Close();
            closed_ = true;
        }
    }

    void ShowMessage(const AnsiString& caption, const AnsiString& text) override {
        ShowBox(false, caption, text);
    }
    void ShowError(const AnsiString& caption, const AnsiString& text) override {
        ShowBox(true, caption, text);
    }

private:
    // The page's wait answers with a button's id times two, plus one when the button's lesson
    // is asked for (F1, or "Show code" on its menu) rather than the button pressed.
    static constexpr int kLessonAsked = 1;

    void ShowLesson(int id);
    // While the box is open, the calls that led to it, in the lesson shown.
    void ShowCalls(const LessonBox& box);
    // Shows a box; while it is open, the lesson shown, if it is that of the click, marks the
    // line that showed the box.
    void ShowBox(bool error, const AnsiString& caption, const AnsiString& text);

    TForm* shown_ = nullptr;
    std::vector<TButton*> buttons_;  // by the id the page knows them by
    bool closed_ = false;
    bool separatorSet_ = false;
    LessonSession lesson_;
};

// ShowForm, ShowLesson and ShowCalls never wait for the page: kept out of Run, which can, so that
// they are not made able to suspend with it (larger, and slower to start).
[[gnu::noinline]] void WebFrontend::ShowForm(TForm& form) {
    shown_ = &form;
    closed_ = false;
    PageShowWindow(form.Caption.c_str(), form.Width, form.Height, FontPixels(form.Font));
    // The buttons go onto the page in the form's tab order, which makes it the page's.
    std::vector<TButton*> buttons;
    std::vector<int> tabOrders;
    for (TControl* control : form.Controls()) {
        if (control->Class().InheritsFrom(TButton::StaticClass())) {
            buttons.push_back(&dynamic_cast<TButton&>(*control));
            tabOrders.push_back(buttons.back()->TabOrder);
        } else if (control->Class().InheritsFrom(TLabel::StaticClass())) {
            PageAddLabel(control->Name().c_str(), control->Left, control->Top, control->Width,
                         control->Height, control->Caption.c_str(),
                         dynamic_cast<TLabel&>(*control).AutoSize);
        }
    }
    buttons_.clear();
    for (std::size_t i : InTabOrder(tabOrders)) buttons_.push_back(buttons[i]);
    for (std::size_t id = 0; id < buttons_.size(); ++id) {
        const TButton& b = *buttons_[id];
        PageAddButton(static_cast<int>(id), b.Name().c_str(), b.Left, b.Top, b.Width, b.Height,
                      b.Caption.c_str(), LessonFor(b) != nullptr);
    }
}

void WebFrontend::Run(TForm& mainForm) {
    if (&mainForm != shown_) ShowForm(mainForm);
    while (!closed_) {
        const int answer = PageWaitForPress();
        const int id = answer / 2;
        if (answer < 0 || static_cast<std::size_t>(id) >= buttons_.size()) break;
        if (answer % 2 == kLessonAsked) {
            ShowLesson(id);
            continue;
        }
        if (!separatorSet_) {
            SetDecimalSeparator(static_cast<char>(PageDecimalSeparator()));
            separatorSet_ = true;
        }
        buttons_[static_cast<std::size_t>(id)]->Click();
        // The handler may have closed the form, or destroyed it.
        if (!closed_) PageFocusButton(id);
    }
    PageClose();
}

[[gnu::noinline]] void WebFrontend::ShowLesson(int id) {
    const TButton& button = *buttons_[static_cast<std::size_t>(id)];
    if (!lesson_.Show(button)) return;
    const Lesson& lesson = *lesson_.Shown();
    PageLessonBegin(id, button.Caption.c_str());
    for (const LessonSection& section : lesson.sections) {
        const LessonFile& file = *section.file;
        const std::string name(file.name);
        PageLessonSection(name.c_str(), static_cast<int>(section.first),
                          static_cast<int>(section.last));
        for (unsigned n = section.first; n <= section.last; ++n) {
            PageLessonLine(static_cast<int>(n));
            for (const LessonToken& token : file.LineTokensOf(n))
                PageLessonToken(static_cast<int>(token.kind), file.text.data() + token.begin,
                                static_cast<int>(token.length));
        }
    }
    // The words, for the page to put in its language.
    if (const LessonBook* book = ApplicationLessons())
        for (const LessonLine& line : LessonWords(lesson, *book))
            PageLessonWords(static_cast<int>(line.kind), line.words.message, Joined(line.words.arguments).c_str(),
                            SectionOf(lesson, line.link), static_cast<int>(line.link.line));
    PageLessonEnd();
}

[[gnu::noinline]] void WebFrontend::ShowCalls(const LessonBox& box) {
    const LessonBoxPath* path = box.path;
    if (path == nullptr || (path->calls.size() < 2 && path->instantiation.empty())) return;
    const Lesson& lesson = *lesson_.Shown();
    std::vector<std::string> places;
    for (const LessonPlace& call : path->calls.first(path->calls.size() - 1))
        places.insert(places.end(), {std::string(call.file->name), std::to_string(call.line),
                                     std::to_string(SectionOf(lesson, call)), std::to_string(call.line)});
    std::vector<LessonLine> said = BoxWords(*path);
    const LessonPhrase* instantiation = said.back().link.file == nullptr ? &said.back().words : nullptr;
    PageLessonCalls(Joined(places).c_str(), instantiation != nullptr ? instantiation->message : "",
                    instantiation != nullptr ? Joined(instantiation->arguments).c_str() : "");
}

void WebFrontend::ShowBox(bool error, const AnsiString& caption, const AnsiString& text) {
    const std::optional<LessonBox> box = error ? std::nullopt : lesson_.Open();
    const bool marked = box && box->section != nullptr;
    if (marked) {
        const int section = static_cast<int>(box->section - lesson_.Shown()->sections.data());
        PageLessonMark(section, static_cast<int>(box->shown.line), box->index, box->count);
        ShowCalls(*box);
    }
    PageShowBox(error ? 1 : 0, caption.c_str(), text.c_str());
    if (marked) {
        PageLessonMark(-1, 0, 0, 0);
        PageLessonCalls("", "", "");
    }
}

}  // namespace

std::unique_ptr<Frontend> CreateWebFrontend() { return std::make_unique<WebFrontend>(); }
