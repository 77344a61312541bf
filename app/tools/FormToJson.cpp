// Build-time tool: reads a form description with the program's own reader and writes what it
// says as JSON, for the build's scripts and the tests, which read the form from there.
//   FormToJson <form description> <output>
//
// The form is one object: {"name", "class", "line", "properties", "children"}, children (of the
// outermost object only) in the order written. A property's value is a number for an integer,
// a string for a string, {"name": ...} for a name and {"set": [...]} for a set. A property
// written twice keeps its place and takes the later value, as the form does.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "vcl/FormReader.h"

namespace {

struct Object {
    std::string name, className;
    int line = 0;
    std::vector<std::pair<std::string, TPropertyValue>> properties;
    std::vector<std::unique_ptr<Object>> children;
};

class Collector : public TFormDescriptionEvents {
public:
    void Object(const std::string& name, const std::string& className, int line) override {
        auto object = std::make_unique<::Object>();
        object->name = name;
        object->className = className;
        object->line = line;
        ::Object* raw = object.get();
        if (open_.empty()) root_ = std::move(object);
        else open_.back()->children.push_back(std::move(object));
        open_.push_back(raw);
    }

    void Property(const std::string& name, const TPropertyValue& value, int) override {
        auto& properties = open_.back()->properties;
        for (auto& [written, old] : properties)
            if (written == name) {
                old = value;
                return;
            }
        properties.emplace_back(name, value);
    }

    void End(int) override { open_.pop_back(); }

    const ::Object& Root() const { return *root_; }

private:
    std::unique_ptr<::Object> root_;
    std::vector<::Object*> open_;
};

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04x", u);
            out += code;
        } else {
            out += c;  // the reader has made sure the text is UTF-8
        }
    }
    return out + '"';
}

std::string Json(const TPropertyValue& value) {
    switch (value.kind) {
        case TPropertyValue::Kind::Integer: return std::to_string(value.number);
        case TPropertyValue::Kind::String: return Quoted(value.text);
        case TPropertyValue::Kind::Name: return "{\"name\": " + Quoted(value.text) + "}";
        case TPropertyValue::Kind::Set: {
            std::string members;
            for (const std::string& member : value.set) members += (members.empty() ? "" : ", ") + Quoted(member);
            return "{\"set\": [" + members + "]}";
        }
    }
    return "null";
}

void Write(std::ostream& out, const Object& object, const std::string& indent) {
    const std::string inner = indent + "  ";
    out << "{\n"
        << inner << "\"name\": " << Quoted(object.name) << ",\n"
        << inner << "\"class\": " << Quoted(object.className) << ",\n"
        << inner << "\"line\": " << object.line << ",\n"
        << inner << "\"properties\": {";
    const char* separator = "\n";
    for (const auto& [name, value] : object.properties) {
        out << separator << inner << "  " << Quoted(name) << ": " << Json(value);
        separator = ",\n";
    }
    out << (object.properties.empty() ? "" : "\n" + inner) << "},\n" << inner << "\"children\": [";
    separator = "\n";
    for (const auto& child : object.children) {
        out << separator << inner << "  ";
        Write(out, *child, inner + "  ");
        separator = ",\n";
    }
    out << (object.children.empty() ? "" : "\n" + inner) << "]\n" << indent << "}";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <form description> <output>\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in.is_open() || in.bad()) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    std::ostringstream json;
    try {
        Collector collector;
        ReadFormDescription(text, collector);
        Write(json, collector.Root(), "");
        json << "\n";
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[1], e.Message.c_str());
        return 1;
    }
    // Written only when it changes, so that what is made from it is not made again for nothing.
    {
        std::ifstream old(argv[2], std::ios::binary);
        if (old.is_open() &&
            std::string{std::istreambuf_iterator<char>(old), std::istreambuf_iterator<char>()} == json.str())
            return 0;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << json.str();
    out.close();
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
