// Any bytes as a form description, read into a small form of our own and into the program's
// real TForm1. The reader must either build a consistent component tree, every published field
// bound and every caption UTF-8, or refuse with an Exception (EReadError) that says something;
// anything else is a finding.

#include <cstdint>
#include <cstdio>
#include <exception>
#include <string_view>
#include <utility>
#include <vector>

#include "Unit1.h"
#include "vcl/FormReader.h"

namespace {

[[noreturn]] void Finding(const char* what, std::string_view detail = {}) {
    std::fprintf(stderr, "form reader: %s %.*s\n", what, static_cast<int>(detail.size()),
                 detail.data());
    __builtin_trap();
}

class TFuzzForm : public TForm {
public:
    using TForm::TForm;
    AnsiString ClassName() const override { return "TFuzzForm"; }

    TButton* Go = nullptr;
    TButton* Stop = nullptr;
    TLabel* Note = nullptr;
    int goClicks = 0;
    int stopClicks = 0;
    void GoClick(TObject*) { ++goClicks; }
    void StopClick(TObject*) { ++stopClicks; }

    static const TFormClass& FormClass() {
        static const TFormClass formClass = TFormClass("TFuzzForm", "")
            .Field("Go", &TFuzzForm::Go)
            .Field("Stop", &TFuzzForm::Stop)
            .Field("Note", &TFuzzForm::Note)
            .Method("GoClick", &TFuzzForm::GoClick)
            .Method("StopClick", &TFuzzForm::StopClick);
        return formClass;
    }
};

using Fields = std::vector<std::pair<const char*, TComponent*>>;

// Well-formed UTF-8, checked here on its own terms (not with the reader's own check).
bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const int length = c < 0x80 ? 1 : c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3
                         : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (int k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        const unsigned char second = static_cast<unsigned char>(length > 1 ? text[i + 1] : 0x80);
        if ((c == 0xE0 && second < 0xA0) || (c == 0xED && second > 0x9F) ||  // overlong, surrogate
            (c == 0xF0 && second < 0x90) || (c == 0xF4 && second > 0x8F))    // overlong, too big
            return false;
        i += length;
    }
    return true;
}

// What a successful read promises: every component is a control owned by and placed on the
// form, names are unique, each published field holds the component of its name, and every
// text is UTF-8.
void CheckTree(const TForm& form, const Fields& fields) {
    const std::vector<TControl*> controls = form.Controls();
    if (controls.size() != static_cast<std::size_t>(form.ComponentCount()))
        Finding("a component that is not a control placed on the form");
    for (TControl* control : controls) {
        if (control->Owner() != &form) Finding("a control not owned by the form");
        if (control->Name().IsEmpty()) Finding("a control without a name");
        if (form.FindComponent(control->Name()) != control)
            Finding("two components named", control->Name().str());
        if (control->Width < 0 || control->Height < 0) Finding("a negative size on", control->Name().str());
        if (!IsUtf8(control->Caption.str())) Finding("a caption that is not UTF-8 on", control->Name().str());
    }
    if (!IsUtf8(form.Caption.str()) || !IsUtf8(form.Font.Name.str())) Finding("a form text that is not UTF-8");
    for (const auto& [name, field] : fields)
        if (field == nullptr || form.FindComponent(name) != field)
            Finding("the published field is not bound:", name);
}

// Reads text into form; true when it was read, false when it was refused as it should be.
bool Read(TForm& form, const TFormClass& formClass, std::string_view text) {
    try {
        ReadForm(form, formClass, text);
        return true;
    } catch (const Exception& e) {  // EReadError, or any other of the library's own
        if (e.Message.IsEmpty()) Finding("refused with an empty message");
    } catch (const std::exception& e) {
        Finding("refused with a foreign exception:", e.what());
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    {
        TFuzzForm form(nullptr);
        if (Read(form, TFuzzForm::FormClass(), text)) {
            CheckTree(form, {{"Go", form.Go}, {"Stop", form.Stop}, {"Note", form.Note}});
            // A bound OnClick calls the handler it names on this form, once.
            for (TButton* button : {form.Go, form.Stop}) {
                if (button == nullptr || !button->OnClick) continue;
                const int before = form.goClicks + form.stopClicks;
                button->Click();
                if (form.goClicks + form.stopClicks != before + 1)
                    Finding("OnClick did not call one handler once on", button->Name().str());
            }
        }
    }
    {
        TForm1 form(nullptr);
        if (Read(form, TForm1::FormClass(), text)) {
            CheckTree(form, {{"Label1", form.Label1}, {"Label2", form.Label2},
                             {"Label3", form.Label3}, {"Label4", form.Label4},
                             {"Button1", form.Button1}, {"Button2", form.Button2},
                             {"Button3", form.Button3}, {"Button4", form.Button4},
                             {"Button5", form.Button5}, {"Button6", form.Button6},
                             {"Button7", form.Button7}, {"Button8", form.Button8}});
        }
    }
    return 0;
}
