/*
 * Reads the text of a form description and builds the form from it. The Lexer cuts the text into
 * tokens on demand, the Parser checks the grammar one token ahead and reports objects, properties
 * and ends as events, and the Builder answers these by creating controls, binding them to fields
 * and setting properties. A problem that one of them finds is thrown at once as an EReadError with
 * its line, so reading stops at the first. ReadFormDescription takes whatever events the caller
 * brings; ReadForm brings the Builder.
 */
#include "vcl/FormReader.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "Utf8.h"
#include "vcl/ControlClass.h"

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

// Line breaks are tokens here, since a property or header ends with its line. Only a view of the
// text is kept, so the text must outlive the lexer.
class Lexer {
public:
    explicit Lexer(std::string_view text) : text_(text) {}

    Token Next() {
        SkipBlanks();
        Token token;
        // Noted before the count goes up, so a NewLine token carries the number of the line it
        // ends.
        token.line = line_;
        // The default kind is End, and it comes again on each further call.
        if (pos_ >= text_.size()) return token;
        char c = text_[pos_];
        if (c == '\n') {
            ++pos_;
            ++line_;
            token.kind = Tok::NewLine;
            return token;
        }
        if (IsIdentStart(c)) return Ident();
        // A sign starts a number only if a digit follows directly: +5 is an Integer, while the +
        // that joins two strings stays a Plus.
        if (IsDigit(c) || ((c == '-' || c == '+') && pos_ + 1 < text_.size() && IsDigit(text_[pos_ + 1])))
            return Integer();
        if (c == '\'' || c == '#') return String();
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
    // The dot keeps a dotted name such as Font.Name in one token.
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

    // Each of these reads a token that starts here, on the current line.
    Token Ident() {
        Token token{Tok::Ident, {}, 0, line_};
        std::size_t start = pos_;
        while (pos_ < text_.size() && IsIdentChar(text_[pos_])) ++pos_;
        token.text = std::string(text_.substr(start, pos_ - start));
        return token;
    }

    Token Integer() {
        Token token{Tok::Integer, {}, 0, line_};
        std::size_t start = pos_;
        if (text_[pos_] == '-' || text_[pos_] == '+') ++pos_;
        while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
        std::string_view digits = text_.substr(start, pos_ - start);
        // std::from_chars accepts a leading minus but not a plus.
        if (digits.front() == '+') digits.remove_prefix(1);
        // Read as an int although the token holds a long long, so that 2147483648 is refused as
        // out of range where int has 32 bits.
        int value = 0;
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (error != std::errc() || end != digits.data() + digits.size())
            Fail(line_, "number " + std::string(digits) + " is out of range");
        token.number = value;
        return token;
    }

    // A string is a run of quoted pieces ('it''s') and character codes (#39), side by side.
    Token String() {
        Token token{Tok::String, {}, 0, line_};
        char32_t high = 0;  // the first half of a surrogate pair, waiting for the second
        // Goes on while a piece follows without a gap: 'it''s'#33 gives it's! as one token.
        while (pos_ < text_.size() && (text_[pos_] == '\'' || text_[pos_] == '#')) {
            if (text_[pos_] == '#') {
                char32_t code = CharacterCode();
                if (high != 0) {
                    // Once a first half is waiting, the next code must be a second half.
                    if (code < 0xDC00 || code > 0xDFFF) NotACharacter(high);
                    // Joins the halves: #55357#56832 is 0xD83D and 0xDE00, so 0x10000 + 0xF400 +
                    // 0x200 = 0x1F600.
                    code = 0x10000 + ((high - 0xD800) << 10) + (code - 0xDC00);
                    high = 0;
                } else if (code >= 0xD800 && code <= 0xDBFF) {
                    high = code;
                    continue;
                }
                if (!vcl::AppendUtf8(token.text, code)) NotACharacter(code);
                continue;
            }
            // A quoted piece cannot complete a pair, so a first half still waiting is an error
            // here, as it is at the end of the string.
            if (high != 0) NotACharacter(high);
            ++pos_;
            for (;;) {
                // A quoted piece cannot run over the end of its line; longer strings are joined
                // with +.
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
        if (high != 0) NotACharacter(high);
        // Quoted bytes were copied as they stood, so the finished text is checked as a whole.
        if (!vcl::IsUtf8(token.text)) Fail(token.line, "a string that is not UTF-8");
        return token;
    }

    // The number after a '#'.
    char32_t CharacterCode() {
        std::size_t start = ++pos_;
        while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
        std::uint32_t code = 0;
        auto [end, error] = std::from_chars(text_.data() + start, text_.data() + pos_, code);
        // Refuses a # without digits and a number too large for 32 bits; whether the code is a
        // character is settled in String.
        if (start == pos_ || error != std::errc()) Fail(line_, "bad character code in a string");
        return code;
    }

    [[noreturn]] void NotACharacter(char32_t code) {
        Fail(line_, "character code #" + std::to_string(code) + " is not a character");
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
};

// ---- The grammar ----

// Reads the description's objects, properties and ends in order, handing each to the events as
// it comes, so that a problem is reported at the first line that has one, whichever of the
// grammar and the events finds it. Only the outermost object holds others.
class Parser {
public:
    // Reads the first token, so that token_ is the next unread one from the start. An error in
    // that token is therefore thrown from the constructor.
    Parser(std::string_view text, TFormDescriptionEvents& events) : events_(events), lexer_(text) { Advance(); }

    void ReadRoot() {
        SkipNewLines();
        Header header = ReadHeader();
        events_.Object(header.name, header.className, header.line);
        int end = ReadBody(header.className, true);
        SkipNewLines();
        if (token_.kind != Tok::End) Fail(token_.line, "text after the form's end");
        // The form's own End is held back until nothing is found to follow it, so the checks made
        // there see a complete description.
        events_.End(end);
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
        // The end of the text counts as the end of a line, so the last "end" needs no line break
        // after it. Blank lines that follow are skipped too.
        if (token_.kind != Tok::NewLine && token_.kind != Tok::End)
            Fail(token_.line, "expected the end of the line");
        SkipNewLines();
    }
    std::string Identifier(const char* what) {
        if (token_.kind != Tok::Ident) Fail(token_.line, std::string("expected ") + what);
        // Taken before Advance, which overwrites token_.
        std::string text = std::move(token_.text);
        Advance();
        return text;
    }

    Header ReadHeader() {
        int line = token_.line;
        // The line has the shape "object Button1: TButton"; the keyword must be in lower case.
        if (token_.kind != Tok::Ident || token_.text != "object") Fail(line, "expected 'object'");
        Advance();
        std::string name = Identifier("a component name");
        if (token_.kind != Tok::Colon) Fail(token_.line, "expected ':' after " + name);
        Advance();
        std::string className = Identifier("a class name");
        EndOfLine();
        return {std::move(name), std::move(className), line};
    }

    // Reads the properties of an object of className, and on the outermost one its child
    // objects, up to the matching "end"; returns the line of that "end". The events hear of a
    // child's end, the caller of this object's.
    int ReadBody(const std::string& className, bool holdsComponents) {
        for (;;) {
            if (token_.kind == Tok::End) Fail(token_.line, "missing 'end'");
            if (token_.kind != Tok::Ident) Fail(token_.line, "expected a property or 'object'");
            // "end" and "object" are recognised before property names, so no property can go by
            // either name.
            if (token_.text == "end") {
                // Kept before advancing, since EndOfLine moves token_ on to a later line.
                int line = token_.line;
                Advance();
                EndOfLine();
                return line;
            }
            if (token_.text == "object") {
                if (!holdsComponents) Fail(token_.line, "a " + className + " cannot hold components");
                Header header = ReadHeader();
                events_.Object(header.name, header.className, header.line);
                // Passing false makes an object inside this child an error, so the recursion goes
                // one level deep at most.
                events_.End(ReadBody(header.className, false));
                continue;
            }
            // The line of the name, so that a problem with a string continued over several lines
            // is reported where the property starts.
            int line = token_.line;
            std::string name = Identifier("a property");
            if (token_.kind != Tok::Equals) Fail(token_.line, "expected '=' after " + name);
            Advance();
            TPropertyValue value = ReadValue();
            events_.Property(name, value, line);
            EndOfLine();
        }
    }

    // Fills the one member of the value that suits its kind (number, text or set) and leaves
    // token_ just past the value.
    TPropertyValue ReadValue() {
        TPropertyValue value;
        switch (token_.kind) {
            case Tok::Integer:
                value.kind = TPropertyValue::Kind::Integer;
                value.number = token_.number;
                Advance();
                return value;
            case Tok::Ident:
                value.kind = TPropertyValue::Kind::Name;
                value.text = std::move(token_.text);
                Advance();
                return value;
            case Tok::String:
                // Long strings continue on the next line after a "+".
                value.kind = TPropertyValue::Kind::String;
                value.text = std::move(token_.text);
                Advance();
                // 'Hello, ' + at the end of one line and 'world' on the next give the single text
                // Hello, world.
                while (token_.kind == Tok::Plus) {
                    Advance();
                    SkipNewLines();
                    if (token_.kind != Tok::String) Fail(token_.line, "expected a string after '+'");
                    value.text += token_.text;
                    Advance();
                }
                return value;
            case Tok::LBracket:
                value.kind = TPropertyValue::Kind::Set;
                Advance();
                // [] gives an empty set and [fsBold, fsItalic] two names in their order; a comma
                // just before the bracket is accepted. A line break inside the brackets is an
                // error, as newlines are not skipped here.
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

    TFormDescriptionEvents& events_;
    Lexer lexer_;
    Token token_;
};

// ---- Building the form ----

// Creates the components a description names on the form, binds them to the form class's
// published fields and sets their properties.
class Builder : public TFormDescriptionEvents {
public:
    // The context gives property setters a way to turn a method name into an event on this form.
    // It refers to the form and the form class, as the members do, so both must outlive the
    // builder.
    Builder(TForm& form, const TFormClass& formClass)
        : form_(form),
          formClass_(formClass),
          context_{formClass.Name(),
                   [&form, &formClass](const std::string& name) { return formClass.Handler(form, name); }} {}

    void Object(const std::string& name, const std::string& className, int line) override {
        // No target yet means the outermost object, which is the existing form: it is checked and
        // named, not created.
        if (target_ == nullptr) {
            if (className != formClass_.Name().str())
                Fail(line, "the form is a " + formClass_.Name().str() + ", not a " + className);
            form_.SetName(name);
            target_ = &form_;
            return;
        }
        // Names must be unique on the form, because fields are bound and later checked by name.
        if (form_.FindComponent(name) != nullptr) Fail(line, "a second component named " + name);
        const TRegisteredControl* registered = FindControlClass(className);
        if (registered == nullptr) Fail(line, "unknown class " + className);
        TControl* control = registered->create(&form_);
        control->SetName(name);
        control->Parent = &form_;
        // The field is bound before the control's properties arrive. A control for which the form
        // class publishes no field is refused, so the description cannot add one the class does
        // not know.
        switch (formClass_.BindField(form_, name, *control)) {
            case TFormClass::Binding::Bound: break;
            case TFormClass::Binding::NoField: Fail(line, formClass_.Name().str() + " publishes no field " + name);
            case TFormClass::Binding::WrongClass: Fail(line, "the field " + name + " does not hold a " + className);
        }
        target_ = control;
    }

    // A function of its own, as TButton::Click is.
    [[gnu::noinline]] void Property(const std::string& name, const TPropertyValue& value, int line) override {
        // Looked up in the class of the current target, so the same name may be known on a button
        // and unknown on the form.
        const TControlClass::Property* property = target_->Class().FindProperty(name);
        if (property == nullptr) Fail(line, "unknown property " + name + " of " + target_->ClassName().str());
        try {
            property->set(*target_, value, context_);
        } catch (const EPropertyError& e) {
            Fail(line, e.Message.str());
        }
    }

    void End(int line) override {
        // A child's end makes the form the target again, so that form properties may also follow a
        // child object.
        if (target_ != &form_) {
            target_ = &form_;
            return;
        }
        // Object has refused controls without a field; this refuses fields without a component, so
        // by the end the two sets of names agree.
        for (const AnsiString& field : formClass_.FieldNames())
            if (form_.FindComponent(field) == nullptr)
                Fail(line, formClass_.Name().str() + " publishes the field " + field.str() +
                               ", but the form has no component of that name");
    }

private:
    TForm& form_;
    const TFormClass& formClass_;
    TReadContext context_;
    TControl* target_ = nullptr;  // the object whose properties come next
};

}  // namespace

void ReadFormDescription(std::string_view text, TFormDescriptionEvents& events) {
    // The events are called during this call, in the order of the text, and an exception they
    // throw ends the reading.
    Parser(text, events).ReadRoot();
}

void ReadForm(TForm& form, const TFormClass& formClass, std::string_view text) {
    // Checked before reading, so a form of the wrong class is refused while still untouched. A
    // problem found later leaves what was already created and set in place.
    formClass.CheckForm(form);
    Builder builder(form, formClass);
    ReadFormDescription(text, builder);
}
