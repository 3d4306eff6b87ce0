// TeX tokens: the form in which document text that is not parsed as a formula
// is kept (step hints, names, remarks), and its printing back into TeX text.
// Tokens are small immutable values; a group holds its tokens by value.
#pragma once

#include <string>
#include <variant>
#include <vector>

namespace provana::model {

struct TeX;
using TeXs = std::vector<TeX>;

// One ordinary character.
struct TChar {
    char32_t ch;
};
// A control sequence, by its name without the backslash (UTF-8).
struct TMacro {
    std::string name;
};
// A brace group, without its braces.
struct TGroup {
    TeXs tokens;
};
// Math material between an opening and a closing delimiter text. The reader
// never builds one; printing handles it.
struct TMath {
    std::string opening;
    std::string closing;
    TeXs tokens;
};

struct TeX {
    using Alt = std::variant<TChar, TMacro, TGroup, TMath>;
    Alt alt;
};

// Appends one token printed back as TeX: a character as itself, a macro as a
// backslash and its name, a group in braces, math between its delimiters.
// Nothing is escaped and nothing is inserted after a macro name.
void showsTeX(const TeX& token, std::string& out);
// Appends the tokens one after another, with no separators.
void showsTeXs(const TeXs& tokens, std::string& out);

}  // namespace provana::model
