// The operator printers, the layout printers and the character forms of
// Print.h. The text and the HTML operator printers are one (showsOpWith) in
// two modes, which differ only in how a character is written and in which
// shapes without a form stop the program.
#include "model/Print.h"

#include "InternalError.h"
#include "model/Chars.h"
#include "model/DecimalTexts.h"
#include "text/Utf8.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <string_view>
#include <utility>

namespace provana::model {

namespace {

using Name = std::pair<char32_t, std::string_view>;

template <std::size_t N>
const std::string_view* lookup(const Name (&names)[N], char32_t c) {
    for (const auto& entry : names)
        if (entry.first == c) return &entry.second;
    return nullptr;
}

// Report-text words of the internal characters. ⒫ has none: a message
// quotes formulas, and prints it as the formula lines do.
constexpr Name textNames[] = {
    {U'⁻', "^*"},    {U'↘', "snd"},  {U'↙', "fst"}, {U'⇘', "Ran"}, {U'⇙', "Dom"},
    {U'Ⓕ', "false"}, {U'Ⓣ', "true"}, {U'𝔹', "Bool"}, {U'𝕀', "I"},
};

// What the text operator printer writes for a character with no operands,
// where that is not the character itself.
constexpr Name textAlone[] = {
    {U'↘', "snd"},   {U'↙', "fst"},  {U'⇘', "Ran"},  {U'⇙', "Dom"},   {U'Ⓕ', "false"},
    {U'Ⓣ', "true"},  {U'𝔹', "Bool"}, {U'𝕀', "I"},    {U'≔', " := "}, {U'⋯', " .. "},
    {U'•', "• "},    {U'|', " |"},   {U'⒯', "()"},
};

// The HTML words and markup of characters; ⒫ has none and prints as itself
// (a character reference), as in the text report.
constexpr Name htmlNames[] = {
    {U'<', "&lt;"},
    {U'>', "&gt;"},
    {U'¬', "&not;"},
    {U'·', "&sdot;"},
    {U'×', "&times;"},
    {U'⁺', "<sup>+</sup>"},
    {U'⁻', "<sup>*</sup>"},
    {U'→', "&rarr;"},
    {U'↘', "snd"},
    {U'↙', "fst"},
    {U'⇐', "&lArr;"},
    {U'⇒', "&rArr;"},
    {U'⇘', "Ran"},
    {U'⇙', "Dom"},
    {U'∈', "&isin;"},
    {U'∉', "&notin;"},
    {U'∧', "&and;"},
    {U'∨', "&or;"},
    {U'∩', "&cap;"},
    {U'∪', "&cup;"},
    {U'≔', " := "},
    {U'≠', "&ne;"},
    {U'≡', "&equiv;"},
    {U'≤', "&le;"},
    {U'≥', "&ge;"},
    {U'⊓', "&nbsp;<b>min</b>&nbsp;"},
    {U'⊔', "&nbsp;<b>max</b>&nbsp;"},
    {U'⋯', "&nbsp;<b>.</b>&nbsp;<b>.</b>&nbsp;"},
    {U'Ⓕ', "<i>false</i>"},
    {U'Ⓣ', "<i>true</i>"},
    {U'＾', "**"},
    {U'𝔹', "Bool"},
};

// What the HTML operator printer writes for a character with no operands,
// where that is not opHTML of the character.
constexpr Name htmlAlone[] = {
    {U'|', " |"},
    {U'•', "&#8226; "},
    {U'⒯', "()"},
};

// Whether c is a quantifier symbol that a quantification term is headed by
// (besides ⨃). Asked for every operator application printed.
bool isQuantifierSymbol(char32_t c) {
    switch (c) {
        case U'∀':
        case U'∃':
        case U'∑':
        case U'∏':
        case U'⋂':
        case U'⋃':
        case U'⇊':
        case U'⇈':
        case U'★':
        case U'≣':
            return true;
        default:
            return false;
    }
}

// Whether c has a form of its own for some number of operands (the special
// forms of showsOpWith), rather than the general one.
bool hasOwnForm(char32_t c) {
    switch (c) {
        case U'⒯':
        case U'.':
        case U'≔':
        case U'¶':
        case U'ℙ':
        case U'˘':
        case U'⁺':
        case U'⁻':
        case U'︷':
        case U'⨃':
        case U'⇇':
            return true;
        default:
            return isQuantifierSymbol(c);
    }
}

[[noreturn]] void emptyJoin() { throw InternalError("showsCommaSep: empty list"); }

// The two output forms of operator applications. They share every layout and
// differ in how a character is written and in their failures.
struct OpMode {
    bool html;
    // The character with no operands.
    void alone(char32_t c, std::string& out) const {
        if (const auto* s = html ? lookup(htmlAlone, c) : lookup(textAlone, c))
            out += *s;
        else
            symbol(c, out);
    }
    // The character before or between its operands.
    void symbol(char32_t c, std::string& out) const {
        if (html)
            opHTML(c, out);
        else
            appendUtf8(c, out);
    }
    // The character between its two operands, in blanks.
    void infix(char32_t c, std::string& out) const {
        if (html)
            showsTermHTML1(c, out);
        else
            infixOp(c, out);
    }
    // The character after its operand.
    void postfix(char32_t c, std::string& out) const {
        if (html)
            opHTML(c, out);
        else
            opShows(c, out);
    }
    [[noreturn, gnu::noinline]] void tooManyOperands(char32_t c, std::size_t n) const {
        std::string msg;
        if (html) {
            msg = "LogicE.showsOpHTML: undefined for '";
            appendUtf8(c, msg);
            msg += "'";
        } else {
            msg = "LogicE.showsOp: undefined for character 0x";
            appendHexDigits(c, msg);
            msg += ": '";
            appendUtf8(c, msg);
            msg += "' with " + std::to_string(n) + " arguments.";
        }
        throw InternalError(msg);
    }
};

// The operands of a list of printers.
class PrinterOperands final : public Operands {
public:
    explicit PrinterOperands(const Printers& printers) : printers_(printers) {}
    std::size_t size() const override { return printers_.size(); }
    void show(std::size_t i, std::string& out) const override { printers_[i](out); }

private:
    const Printers& printers_;
};

// Operands from, ..., to - 1 joined by ", "; none stops the program.
void showsCommaSepOperands(const Operands& xs, std::size_t from, std::size_t to, std::string& out) {
    if (from == to) emptyJoin();
    xs.show(from, out);
    for (std::size_t i = from + 1; i < to; ++i) {
        out += commaSepText;
        xs.show(i, out);
    }
}

// Operands at the given places joined by ", "; none stops the program.
void showsCommaSepOperands(const Operands& xs, const std::vector<std::size_t>& places, std::string& out) {
    if (places.empty()) emptyJoin();
    for (std::size_t i = 0; i < places.size(); ++i) {
        if (i > 0) out += commaSepText;
        xs.show(places[i], out);
    }
}

// The special forms below are kept out of line, each with what it holds, so
// that the frame of showsOpWith, which nested operands pass through, stays
// small.

// f.a, or f(a) where the text of a begins with its own parenthesis. The
// argument is written in place after f, and the dot put before it where it
// has none: an argument without its own parenthesis is most often a name.
[[gnu::noinline]] void showsApplication(const Operands& xs, std::string& out) {
    xs.show(0, out);
    const std::size_t argument = out.size();
    xs.show(1, out);
    if (out.size() == argument || out[argument] != '(') out.insert(argument, 1, '.');
}

// The operand places [0, n) of a substitution split as splitSubstArgs splits its operands.
std::variant<std::string, SubstArgs<std::size_t>> splitSubstPlaces(std::size_t n) {
    std::vector<std::size_t> places(n);
    for (std::size_t i = 0; i < n; ++i) places[i] = i;
    return splitSubstArgs(places);
}

// body "[" variables " := " replacements "]", for n >= 3 operands, n odd.
[[gnu::noinline]] void showsSubstitution(const Operands& xs, std::size_t n, std::string& out) {
    // The body's printer puts it in parentheses where it needs them.
    const auto parts = std::get<SubstArgs<std::size_t>>(splitSubstPlaces(n));
    xs.show(parts.body, out);
    out += '[';
    showsCommaSepOperands(xs, parts.variables, out);
    out += " := ";
    showsCommaSepOperands(xs, parts.replacements, out);
    out += ']';
}

// A binder over n >= 3 operands, its dummies, range and body: a
// quantification "(" symbol " " dummies " |" range "• " body ")", or without
// a quantifier symbol a set comprehension "{" dummies " |" range "• " term "}".
[[gnu::noinline]] void showsBinder(const OpMode& mode, std::optional<char32_t> quantifier, const Operands& xs,
                                   std::size_t n, std::string& out) {
    if (quantifier) {
        out += '(';
        mode.symbol(*quantifier, out);
        out += ' ';
    } else {
        out += '{';
    }
    showsCommaSepOperands(xs, 0, n - 2, out);
    out += " |";
    xs.show(n - 2, out);
    out += "• ";
    xs.show(n - 1, out);
    out += quantifier ? ')' : '}';
}

[[noreturn, gnu::noinline]] void incomplete(const char* message) { throw InternalError(message); }

// The failure of a substitution of other than 3, 5, ... operands.
[[noreturn]] void malformedSubstitution(std::size_t n) {
    auto split = splitSubstPlaces(n);
    if (const auto* err = std::get_if<std::string>(&split)) throw InternalError("showsOp: Internal error: " + *err);
    // One operand: a substitution of no variables.
    emptyJoin();
}

// The parts of showsOpWith below are inlined into it: a nested operand
// passes through one frame per operator, which the special forms above,
// out of line, keep small.

// The general form of two operands: the first, the character between
// blanks, the second.
[[gnu::always_inline]] inline void showsInfix(const OpMode& mode, char32_t c, const Operands& xs, std::string& out) {
    xs.show(0, out);
    mode.infix(c, out);
    xs.show(1, out);
}

// A tuple: "()" for none, the element alone for one, else "(" the elements
// joined by ", " ")".
[[gnu::always_inline]] inline void showsTuple(const Operands& xs, std::size_t n, std::string& out) {
    if (n == 0) {
        out += "()";
    } else if (n == 1) {
        xs.show(0, out);
    } else {
        out += '(';
        showsCommaSepOperands(xs, 0, n, out);
        out += ')';
    }
}

// A quantification, written where c is a quantifier symbol over three
// operands or more. Over one or two it has no form of its own and takes the
// general one, except an incomplete ∀ or ∃ in text, which stops the program.
[[gnu::always_inline]] inline bool showsQuantification(const OpMode& mode, char32_t c, const Operands& xs,
                                                       std::size_t n, std::string& out) {
    if (n == 0 || !isQuantifierSymbol(c)) return false;
    if (n >= 3) {
        showsBinder(mode, c, xs, n, out);
        return true;
    }
    if (!mode.html && (c == U'∀' || c == U'∃'))
        incomplete(c == U'∀' ? "LogicE.showsOp: incomplete universal quantification"
                             : "LogicE.showsOp: incomplete existential quantification");
    return false;
}

// The special form of c applied to n operands, written where c has one for
// n (hasOwnForm); false where the general form applies. In text, an
// incomplete comprehension, quantification or substitution stops the
// program instead.
[[gnu::always_inline]] inline bool showsSpecialForm(const OpMode& mode, char32_t c, const Operands& xs, std::size_t n,
                                                    std::string& out) {
    switch (c) {
        case U'⒯':
            showsTuple(xs, n, out);
            return true;
        case U'.':
            if (n != 2) return false;
            showsApplication(xs, out);
            return true;
        case U'≔':
            if (n != 2) return false;
            xs.show(0, out);
            out += " := ";
            xs.show(1, out);
            return true;
        case U'¶':
            if (n != 1) return false;
            out += "set(";
            xs.show(0, out);
            out += ')';
            return true;
        case U'ℙ':
            if (n != 1) return false;
            mode.symbol(c, out);
            out += ' ';
            xs.show(0, out);
            return true;
        case U'˘':
        case U'⁺':
        case U'⁻':
            // A postfix operator.
            if (n != 1) return false;
            xs.show(0, out);
            mode.postfix(c, out);
            return true;
        case U'︷':
            // Invisible around its one operand in text; HTML follows the general rule.
            if (n != 1 || mode.html) return false;
            xs.show(0, out);
            return true;
        case U'⨃':
            if (n >= 3) {
                showsBinder(mode, std::nullopt, xs, n, out);
                return true;
            }
            // Alone it is the quantifier symbol of a quantification, written as itself.
            if (!mode.html && n != 0) incomplete("LogicE.showsOp: incomplete set comprehension");
            return false;
        case U'⇇':
            if (n >= 3 && n % 2 == 1) {
                showsSubstitution(xs, n, out);
                return true;
            }
            if (!mode.html) malformedSubstitution(n);
            return false;
        default:
            return showsQuantification(mode, c, xs, n, out);
    }
}

// The general form: the character alone, before its one operand, or between
// its two; more operands stop the program.
[[gnu::always_inline]] inline void showsGeneralForm(const OpMode& mode, char32_t c, const Operands& xs,
                                                    std::size_t n, std::string& out) {
    switch (n) {
        case 0:
            mode.alone(c, out);
            return;
        case 1:
            mode.symbol(c, out);
            xs.show(0, out);
            return;
        case 2:
            showsInfix(mode, c, xs, out);
            return;
        default:
            mode.tooManyOperands(c, n);
    }
}

// c applied to its operands, in the mode's form.
void showsOpWith(const OpMode& mode, char32_t c, const Operands& xs, std::string& out) {
    const std::size_t n = xs.size();
    if (infixApplication(c, n)) return showsInfix(mode, c, xs, out);
    if (!showsSpecialForm(mode, c, xs, n, out)) showsGeneralForm(mode, c, xs, n, out);
}

constexpr OpMode textMode{false};
constexpr OpMode htmlMode{true};

}  // namespace

void opShows(char32_t c, std::string& out) {
    if (const auto* s = lookup(textNames, c))
        out += *s;
    else
        appendUtf8(c, out);
}

void showsOp(char32_t c, const Operands& operands, std::string& out) { showsOpWith(textMode, c, operands, out); }

void showsOp(char32_t c, const Printers& operands, std::string& out) {
    showsOpWith(textMode, c, PrinterOperands(operands), out);
}

void showsOpHTML(char32_t c, const Operands& operands, std::string& out) { showsOpWith(htmlMode, c, operands, out); }

void showsOpHTML(char32_t c, const Printers& operands, std::string& out) {
    showsOpWith(htmlMode, c, PrinterOperands(operands), out);
}

bool mutual(char32_t, char32_t) { return false; }

bool operandSetApart(char32_t c, std::size_t n, std::size_t i) {
    switch (c) {
        case U'⒯': return n >= 2;
        case U'¶': return n == 1;
        case U'⇇': return n >= 3 && n % 2 == 1 && i + 1 < n;
        default: return false;
    }
}

bool enclosedApplication(char32_t c, std::size_t n) { return c == U'⒯' && n >= 2; }

bool infixApplication(char32_t c, std::size_t n) { return n == 2 && !hasOwnForm(c); }

void infixOp(char32_t c, std::string& out) {
    char text[6] = {' '};
    const std::size_t n = text::writeUtf8(c, text + 1);
    text[n + 1] = ' ';
    out.append(text, n + 2);
}

void showsSep1(std::string_view sep, const Operands& items, std::string& out) {
    const std::size_t n = items.size();
    if (n == 0) emptyJoin();
    items.show(0, out);
    for (std::size_t i = 1; i < n; ++i) {
        out += sep;
        items.show(i, out);
    }
}

void showsCommaSep1(const Operands& items, std::string& out) { showsSep1(commaSepText, items, out); }

void showsCommaSep1(const Printers& items, std::string& out) {
    if (items.empty()) emptyJoin();
    items.front()(out);
    for (std::size_t i = 1; i < items.size(); ++i) {
        out += commaSepText;
        items[i](out);
    }
}

void showsCommaSep(const Printers& items, std::string& out) {
    if (!items.empty()) showsCommaSep1(items, out);
}

void showsVar(std::string_view name, std::string& out) { out += name; }

namespace {

// Room for the decimal character reference of any character.
using EntityText = char[16];

// Writes the decimal character reference of c to `text` and gives it.
std::string_view writeEntity(char32_t c, EntityText& text) {
    text[0] = '&';
    text[1] = '#';
    char* end = std::to_chars(text + 2, text + sizeof(EntityText) - 1, static_cast<std::uint32_t>(c)).ptr;
    *end++ = ';';
    return {text, static_cast<std::size_t>(end - text)};
}

// The ASCII characters that opHTML writes as they are.
constexpr std::array<bool, 128> asciiAsItself = [] {
    std::array<bool, 128> plain{};
    for (char32_t c = 0; c <= U'~'; ++c) plain[c] = true;
    for (const auto& [c, name] : htmlNames) {
        if (c < plain.size()) plain[c] = false;
    }
    return plain;
}();

static_assert(std::is_sorted(std::begin(htmlNames), std::end(htmlNames),
                             [](const Name& a, const Name& b) { return a.first < b.first; }),
              "htmlNames is searched by halves");

// The HTML form of c: its entry in htmlNames, or written to `own`.
std::string_view htmlForm(char32_t c, EntityText& own) {
    if (c < asciiAsItself.size() && asciiAsItself[c]) {
        own[0] = static_cast<char>(c);
        return {own, 1};
    }
    const auto* named = std::lower_bound(std::begin(htmlNames), std::end(htmlNames), c,
                                         [](const Name& entry, char32_t x) { return entry.first < x; });
    if (named != std::end(htmlNames) && named->first == c) return named->second;
    if (c <= U'~') {
        own[0] = static_cast<char>(c);
        return {own, 1};
    }
    return writeEntity(c, own);
}

constexpr std::size_t longestHtmlName = [] {
    std::size_t longest = 0;
    for (const auto& entry : htmlNames) longest = std::max(longest, entry.second.size());
    return longest;
}();

}  // namespace

void opHTML(char32_t c, std::string& out) {
    if (c < asciiAsItself.size() && asciiAsItself[c]) {
        out += static_cast<char>(c);
        return;
    }
    EntityText own;
    out += htmlForm(c, own);
}

void showsTermHTML1(char32_t c, std::string& out) {
    EntityText own;
    const std::string_view form = htmlForm(c, own);
    char text[std::max(longestHtmlName, sizeof(EntityText)) + 2] = {' '};
    std::memcpy(text + 1, form.data(), form.size());
    text[form.size() + 1] = ' ';
    out.append(text, form.size() + 2);
}

namespace {

bool standsAsItself(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b < asciiAsItself.size() && asciiAsItself[b];
}

}  // namespace

void showsTextHTML(std::string_view text, std::string& out) {
    // Runs of characters that stand as they are are copied whole; the rest
    // goes through opHTML. An ASCII byte is never part of a longer UTF-8
    // sequence, so the text may be cut before and after it.
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        std::size_t j = i;
        while (j < n && standsAsItself(text[j])) ++j;
        out.append(text.data() + i, j - i);
        i = j;
        while (i < n && !standsAsItself(text[i])) opHTML(nextCodePoint(text, i), out);
    }
}

char* writeShortConst(const mpz_class& n, char* text) {
    const mpz_srcptr z = n.get_mpz_t();
    if (mpz_size(z) > 1) return nullptr;
    char* const end = text + shortConstBytes;
    if (mpz_sgn(z) < 0) *text++ = '-';
    return std::to_chars(text, end, mpz_getlimbn(z, 0)).ptr;
}

void showsConst(const mpz_class& n, std::string& out) {
    char text[shortConstBytes];
    if (const char* end = writeShortConst(n, text))
        out.append(text, static_cast<std::size_t>(end - text));
    else
        showsLongDecimal(n, out);
}

void showsOccurs(const Printer& vars, const Printer& exprs, std::string& out) {
    out += "occurs(‘";
    vars(out);
    out += "’, ‘";
    exprs(out);
    out += "’)";
}

void showsNotOccurs(const Printer& vars, const Printer& exprs, std::string& out) {
    out += "¬";
    showsOccurs(vars, exprs, out);
}

}  // namespace provana::model
