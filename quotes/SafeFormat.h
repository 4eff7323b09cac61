// The one way a text from outside (a service description, the Server Parameters file) is used
// as a format. Only %s, %d, %c and %% are filled, in order; a conversion without an argument of
// its kind, and every other '%' text, stays as written. Nothing is ever read past the arguments.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace tickora {

class FormatArg {
public:
    enum class Kind {
        Text,
        Number,
        Character
    };

    FormatArg(std::string_view text) : m_kind(Kind::Text), m_text(text) {}
    FormatArg(const std::string& text) : m_kind(Kind::Text), m_text(text) {}
    FormatArg(const char* text) : m_kind(Kind::Text), m_text(text ? text : "") {}
    FormatArg(int number) : m_kind(Kind::Number), m_number(number) {}
    FormatArg(char character)
        : m_kind(Kind::Character), m_number(static_cast<unsigned char>(character))
    {}

    Kind kind() const { return m_kind; }
    std::string_view text() const { return m_text; }
    int number() const { return m_number; }

private:
    Kind m_kind;
    std::string_view m_text;
    int m_number = 0;
};

// %s takes a text; %d a number or a character (its code, as printf promotes it); %c a character
// or a number (its low byte; 0 adds nothing). An argument of another kind is used up and its
// conversion kept.
std::string SafeFormat(std::string_view format, std::initializer_list<FormatArg> args);
void AppendSafeFormat(std::string& out, std::string_view format,
                      std::initializer_list<FormatArg> args);

}  // namespace tickora
