#include "vcl/FormReader.h"

#include <charconv>
#include <limits>
#include <string>
#include <vector>

#include "vcl/StdCtrls.h"

namespace {

// ---- Tokens ----

enum class Tok { End, NewLine, Ident, Integer, String, Colon, Equals, Plus, LBracket, RBracket, Comma };

struct Token {
    Tok kind = Tok::End;
    std::string text;  // identifier, or the decoded string
    long long number = 0;
    int line = 1;
};

[[noreturn]] void Fail(int line, const std::string& problem) {
    throw EReadError("Form description, line " + std::to_string(line) + ": " + problem);
}

class Lexer {
public:
    explicit Lexer(std::string_view text) : text_(text) {}

    Token Next() {
        SkipBlanks();
        Token token;
        token.line = line_;
        if (pos_ >= text_.size()) return token;
        char c = text_[pos_];
        if (c == '\n') {
            ++pos_;
            ++line_;
            token.kind = Tok::NewLine;
            return token;
        }
        if (IsIdentStart(c)) return Ident(token);
        if (IsDigit(c) || ((c == '-' || c == '+') && pos_ + 1 < text_.size() && IsDigit(text_[pos_ + 1])))
            return Integer(token);
        if (c == '\'' || c == '#') return String(token);
        ++pos_;
        switch (c) {
            case ':': token.kind = Tok::Colon; return token;
            case '=': token.kind = Tok::Equals; return token;
            case '+': token.kind = Tok::Plus; return token;
            case '[': token.kind = Tok::LBracket; return token;
            case ']': token.kind = Tok::RBracket; return token;
            case ',': token.kind = Tok::Comma; return token;
            default: break;
        }
        Fail(line_, Describe(c));
    }

private:
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    // ASCII only, whatever the C library's locale says about other bytes.
    static bool IsIdentStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
    static bool IsIdentChar(char c) { return IsIdentStart(c) || IsDigit(c) || c == '.'; }

    static std::string Describe(char c) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u >= 0x21 && u < 0x7f) return std::string("unexpected character '") + c + "'";
        return "unexpected character #" + std::to_string(u);
    }

    void SkipBlanks() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\r'))
            ++pos_;
    }

    Token Ident(Token& token) {
        std::size_t start = pos_;
        while (pos_ < text_.size() && IsIdentChar(text_[pos_])) ++pos_;
        token.kind = Tok::Ident;
        token.text = std::string(text_.substr(start, pos_ - start));
        return token;
    }

    Token Integer(Token& token) {
        std::size_t start = pos_;
        if (text_[pos_] == '-' || text_[pos_] == '+') ++pos_;
        while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
        std::string_view digits = text_.substr(start, pos_ - start);
        if (digits.front() == '+') digits.remove_prefix(1);
        int value = 0;
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (error != std::errc() || end != digits.data() + digits.size())
            Fail(line_, "number " + std::string(digits) + " is out of range");
        token.kind = Tok::Integer;
        token.number = value;
        return token;
    }

    // A string is a run of quoted pieces ('it''s') and character codes (#39), side by side.
    Token String(Token& token) {
        token.kind = Tok::String;
        while (pos_ < text_.size() && (text_[pos_] == '\'' || text_[pos_] == '#')) {
            if (text_[pos_] == '#') {
                ++pos_;
                std::size_t start = pos_;
                while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
                int code = -1;
                auto [end, error] = std::from_chars(text_.data() + start, text_.data() + pos_, code);
                if (start == pos_ || error != std::errc() || code < 0 || code > 255)
                    Fail(line_, "bad character code in a string");
                token.text += static_cast<char>(code);
                continue;
            }
            ++pos_;
            for (;;) {
                if (pos_ >= text_.size() || text_[pos_] == '\n') Fail(token.line, "unterminated string");
                char c = text_[pos_++];
                if (c != '\'') {
                    token.text += c;
                } else if (pos_ < text_.size() && text_[pos_] == '\'') {
                    token.text += '\'';
                    ++pos_;
                } else {
                    break;
                }
            }
        }
        return token;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
};

// ---- Values ----

struct Value {
    Tok kind = Tok::End;  // Ident, Integer, String, or LBracket for a set
    std::string text;
    long long number = 0;
    std::vector<std::string> set;
    int line = 0;
};

const char* KindName(Tok kind) {
    switch (kind) {
        case Tok::Integer: return "a number";
        case Tok::String: return "a string";
        case Tok::Ident: return "a name";
        case Tok::LBracket: return "a set";
        default: return "a value";
    }
}

void Expect(const Value& value, Tok kind, const std::string& property) {
    if (value.kind != kind)
        Fail(value.line, property + " takes " + KindName(kind) + ", not " + KindName(value.kind));
}

int IntIn(const Value& value, const std::string& property, long long low, long long high) {
    Expect(value, Tok::Integer, property);
    if (value.number < low || value.number > high)
        Fail(value.line, property + " = " + std::to_string(value.number) + " is out of range");
    return static_cast<int>(value.number);
}

bool Bool(const Value& value, const std::string& property) {
    Expect(value, Tok::Ident, property);
    if (value.text == "True") return true;
    if (value.text == "False") return false;
    Fail(value.line, property + " takes True or False, not " + value.text);
}

TColor Color(const Value& value, const std::string& property) {
    Expect(value, Tok::Ident, property);
    static const std::pair<const char*, TColor> colors[] = {
        {"clBtnFace", TColor::clBtnFace}, {"clWindowText", TColor::clWindowText},
        {"clWindow", TColor::clWindow},   {"clBlack", TColor::clBlack},
        {"clWhite", TColor::clWhite}};
    for (auto [name, color] : colors)
        if (value.text == name) return color;
    Fail(value.line, "unknown colour " + value.text);
}

// ---- Properties ----

constexpr int kCoordinate = 1 << 20;  // far beyond any screen, small enough to scale safely

struct Context {
    TForm& form;
    const TFormClass& formClass;
};

// Sets one property; false when the component has no property of that name.
bool SetControlProperty(TControl& control, const std::string& name, const Value& value) {
    if (name == "Left") control.Left = IntIn(value, name, -kCoordinate, kCoordinate);
    else if (name == "Top") control.Top = IntIn(value, name, -kCoordinate, kCoordinate);
    else if (name == "Width") control.Width = IntIn(value, name, 0, kCoordinate);
    else if (name == "Height") control.Height = IntIn(value, name, 0, kCoordinate);
    else if (name == "Caption") { Expect(value, Tok::String, name); control.Caption = value.text; }
    else return false;
    return true;
}

bool SetFormProperty(TForm& form, const std::string& name, const Value& value) {
    if (SetControlProperty(form, name, value)) return true;
    if (name == "Color") form.Color = Color(value, name);
    else if (name == "PixelsPerInch") form.PixelsPerInch = IntIn(value, name, 1, 10000);
    else if (name == "TextHeight") form.TextHeight = IntIn(value, name, 1, 10000);
    else if (name == "Font.Name") { Expect(value, Tok::String, name); form.Font.Name = value.text; }
    else if (name == "Font.Height") form.Font.Height = IntIn(value, name, -10000, 10000);
    else if (name == "Font.Color") form.Font.Color = Color(value, name);
    else if (name == "Font.Charset") {
        Expect(value, Tok::Ident, name);
        if (value.text == "DEFAULT_CHARSET") form.Font.Charset = TFontCharset::DEFAULT_CHARSET;
        else if (value.text == "ANSI_CHARSET") form.Font.Charset = TFontCharset::ANSI_CHARSET;
        else Fail(value.line, "unknown character set " + value.text);
    } else if (name == "Font.Style") {
        Expect(value, Tok::LBracket, name);
        TFontStyles style;
        for (const std::string& s : value.set) {
            if (s == "fsBold") style.Bold = true;
            else if (s == "fsItalic") style.Italic = true;
            else if (s == "fsUnderline") style.Underline = true;
            else if (s == "fsStrikeOut") style.StrikeOut = true;
            else Fail(value.line, "unknown font style " + s);
        }
        form.Font.Style = style;
    } else {
        return false;
    }
    return true;
}

bool SetChildProperty(Context& context, TControl& control, const std::string& name,
                      const Value& value) {
    if (SetControlProperty(control, name, value)) return true;
    if (auto* button = dynamic_cast<TButton*>(&control)) {
        if (name == "TabOrder") {
            button->TabOrder = IntIn(value, name, 0, 32767);
            return true;
        }
        if (name == "OnClick") {
            Expect(value, Tok::Ident, name);
            const TFormClass::Handler* method = context.formClass.FindHandler(value.text);
            if (method == nullptr)
                Fail(value.line, context.formClass.Name().str() + " publishes no handler " + value.text);
            button->OnClick = [&form = context.form, call = *method](TObject* sender) { call(form, sender); };
            return true;
        }
    }
    if (auto* label = dynamic_cast<TLabel*>(&control)) {
        if (name == "AutoSize") {
            label->AutoSize = Bool(value, name);
            return true;
        }
    }
    return false;
}

// ---- The reader ----

class Reader {
public:
    Reader(TForm& form, const TFormClass& formClass, std::string_view text)
        : context_{form, formClass}, lexer_(text) {
        Advance();
    }

    void ReadRoot() {
        SkipNewLines();
        auto [name, className, line] = ReadHeader();
        if (className != context_.formClass.Name().str())
            Fail(line, "the form is a " + context_.formClass.Name().str() + ", not a " + className);
        context_.form.SetName(name);
        ReadBody(&context_.form, nullptr);
        SkipNewLines();
        if (token_.kind != Tok::End) Fail(token_.line, "text after the form's end");
    }

private:
    struct Header {
        std::string name, className;
        int line;
    };

    void Advance() { token_ = lexer_.Next(); }
    void SkipNewLines() {
        while (token_.kind == Tok::NewLine) Advance();
    }
    void EndOfLine() {
        if (token_.kind != Tok::NewLine && token_.kind != Tok::End)
            Fail(token_.line, "expected the end of the line");
        SkipNewLines();
    }
    std::string Identifier(const char* what) {
        if (token_.kind != Tok::Ident) Fail(token_.line, std::string("expected ") + what);
        std::string text = std::move(token_.text);
        Advance();
        return text;
    }

    Header ReadHeader() {
        int line = token_.line;
        if (token_.kind != Tok::Ident || token_.text != "object") Fail(line, "expected 'object'");
        Advance();
        std::string name = Identifier("a component name");
        if (token_.kind != Tok::Colon) Fail(token_.line, "expected ':' after " + name);
        Advance();
        std::string className = Identifier("a class name");
        EndOfLine();
        return {std::move(name), std::move(className), line};
    }

    // Reads properties and child objects up to the matching "end". The form is the only
    // component that holds others.
    void ReadBody(TForm* form, TControl* child) {
        for (;;) {
            if (token_.kind == Tok::End) Fail(token_.line, "missing 'end'");
            if (token_.kind != Tok::Ident) Fail(token_.line, "expected a property or 'object'");
            if (token_.text == "end") {
                Advance();
                EndOfLine();
                return;
            }
            if (token_.text == "object") {
                if (form == nullptr)
                    Fail(token_.line, "a " + child->ClassName().str() + " cannot hold components");
                ReadChild();
                continue;
            }
            int line = token_.line;
            std::string property = Identifier("a property");
            if (token_.kind != Tok::Equals) Fail(token_.line, "expected '=' after " + property);
            Advance();
            Value value = ReadValue();
            bool known = form != nullptr ? SetFormProperty(*form, property, value)
                                         : SetChildProperty(context_, *child, property, value);
            if (!known) {
                TControl& target = form != nullptr ? *form : *child;
                Fail(line, "unknown property " + property + " of " + target.ClassName().str());
            }
            EndOfLine();
        }
    }

    void ReadChild() {
        auto [name, className, line] = ReadHeader();
        TForm& form = context_.form;
        if (form.FindComponent(name) != nullptr) Fail(line, "a second component named " + name);
        TControl* control = nullptr;
        if (className == "TButton") control = new TButton(&form);
        else if (className == "TLabel") control = new TLabel(&form);
        else Fail(line, "unknown class " + className);
        control->SetName(name);
        control->Parent = &form;
        const TFormClass::FieldBinder* field = context_.formClass.FindField(name);
        if (field == nullptr) Fail(line, context_.formClass.Name().str() + " publishes no field " + name);
        if (!(*field)(form, *control))
            Fail(line, "the field " + name + " does not hold a " + className);
        ReadBody(nullptr, control);
    }

    Value ReadValue() {
        Value value;
        value.line = token_.line;
        value.kind = token_.kind;
        switch (token_.kind) {
            case Tok::Integer:
                value.number = token_.number;
                Advance();
                return value;
            case Tok::Ident:
                value.text = std::move(token_.text);
                Advance();
                return value;
            case Tok::String:
                // Long strings continue on the next line after a "+".
                value.text = std::move(token_.text);
                Advance();
                while (token_.kind == Tok::Plus) {
                    Advance();
                    SkipNewLines();
                    if (token_.kind != Tok::String) Fail(token_.line, "expected a string after '+'");
                    value.text += token_.text;
                    Advance();
                }
                return value;
            case Tok::LBracket:
                Advance();
                while (token_.kind != Tok::RBracket) {
                    value.set.push_back(Identifier("a set member or ']'"));
                    if (token_.kind == Tok::Comma) Advance();
                    else if (token_.kind != Tok::RBracket) Fail(token_.line, "expected ',' or ']'");
                }
                Advance();
                return value;
            default:
                Fail(token_.line, "expected a value");
        }
    }

    Context context_;
    Lexer lexer_;
    Token token_;
};

}  // namespace

void ReadForm(TForm& form, const TFormClass& formClass, std::string_view text) {
    Reader(form, formClass, text).ReadRoot();
}
