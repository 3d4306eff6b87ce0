// Prints docs/laws.md: a list of contents by chapter, then every law of the
// built-in collection, table by table in collection order (laws::lawTables,
// under each table's heading), with its numbers, its names (their TeX written
// out, constants as the reports name them), its formula (as the reports print
// it, with the grouping of associative operators kept) and provisos, the laws
// whose number sorts their rows narrow with the reason, the sorts of the
// laws, and the notes on the laws whose form differs from the textbook's
// statement. The test laws_md compares the committed file with this
// output; after a change to the collection, run `build/law_list >
// docs/laws.md`. A note names its law by number and printed formula, so a
// change to a noted law stops this program until its note is looked at again.
#include "InternalError.h"
#include "conditions/LawConditions.h"
#include "laws/Laws.h"
#include "model/Chars.h"
#include "model/ExprPrint.h"
#include "model/FreeVars.h"
#include "model/Print.h"
#include "model/Terms.h"
#include "sorts/Sorts.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

using provana::InternalError;
using provana::model::Law;
namespace laws = provana::laws;
namespace model = provana::model;
namespace conditions = provana::conditions;

// Laws whose form in the collection differs from the textbook's statement:
// their first number, their formulas as printed, and what to know about them.
struct Note {
    std::string_view number;
    std::vector<std::string_view> formulas;
    std::string_view text;
};

const std::vector<Note> notes = {
    {"(8.22)",
     {"(⋆ x | R • P ) = (⋆ y | R[x := f.y] • P[x := f.y] )"},
     "The textbook requires that f have an inverse. The program cannot check that: a step over ★ by "
     "(8.22), which has no copies for other quantifiers, states `f has an inverse` (with the instance of "
     "f) after `OK:`, and the author must make sure of it."},
    {"(11.17)",
     {"v ∈ ∼S ≡ v ∉ S", "v ∈ ∼S ≡ ¬(v ∈ S)", "(x, y) ∈ ∼S ≡ (x, y) ∉ S", "(x, y) ∈ ∼S ≡ ¬((x, y) ∈ S)"},
     "The textbook states v ∈ ∼S ≡ v ∈ 𝐔 ∧ v ∉ S. The collection leaves v ∈ 𝐔 out, for sets and for "
     "relations (11.17r): every v is in the universe (11.17u)."},
    {"(11.43)", {"S ⊆ T ∧ U ⊆ V ⇒ S ∪ U ⊆ T ∪ V"},
     "The textbook states S ⊆ T ⇒ S ∪ U ⊆ T ∪ U. The collection's form has two inclusions; the "
     "textbook's follows from it with U for V and U ⊆ U (11.58)."},
    {"(11.44)", {"S ⊆ T ∧ U ⊆ V ⇒ S ∩ U ⊆ T ∩ V"},
     "The textbook states S ⊆ T ⇒ S ∩ U ⊆ T ∩ U. The collection's form has two inclusions; the "
     "textbook's follows from it with U for V and U ⊆ U (11.58)."},
    {"(11.63)", {"S ⊆ T ≡ S ⊆ T ∨ S = T"},
     "The textbook states S ⊆ T ≡ S ⊂ T ∨ S = T. The collection has ⊆ where the textbook has ⊂; the law "
     "still holds, but citing it cannot bring ⊂ in or take it out."},
    {"(15.33)", {"b ≠ 0 ⇒ ⒫.b ≡ ¬⒫(₋b)"},
     "The textbook states b ≠ 0 ⇒ (⒫.b ≡ ¬⒫.(−b)). The collection groups it as (b ≠ 0 ⇒ ⒫.b) ≡ ¬⒫.(−b), "
     "which holds for every b, 0 included, and so needs no condition."},
};

// Whether the note is on the law, whose formula prints as the given one.
bool concerns(const Note& note, const Law& law, std::string_view formula) {
    return law.numbers.front() == note.number && model::showExpr(law.formula) == formula;
}

const Note* noteOf(const Law& law) {
    for (const Note& note : notes)
        for (std::string_view formula : note.formulas)
            if (concerns(note, law, formula)) return &note;
    return nullptr;
}

// The text with every "|" escaped, as a cell of a Markdown table needs it.
std::string cell(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '|') out += '\\';
        out += c;
    }
    return out;
}

std::string code(std::string_view text) {
    std::string out(1, '`');
    out += cell(text);
    out += '`';
    return out;
}

std::string joined(const std::vector<std::string>& items, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += separator;
        out += items[i];
    }
    return out;
}

// The TeX that law names hold, as the formulas of this list write it.
struct NameTeX {
    std::string_view tex;
    std::string_view text;
};
const NameTeX nameTeX[] = {
    {"$\\pos$", "⒫"},
    {"~", " "},
};

// A name as a reader of the list sees it: constants as the reports name them
// ("Replace by true"), math in dollars written out ("Mutual associativity of
// + and -"). TeX that is left stops this program, so that a new name is
// looked at before it is listed.
std::string nameText(std::string_view stored) {
    std::string text;
    for (char32_t c : model::codePoints(stored)) model::opShows(c, text);
    for (const NameTeX& t : nameTeX) {
        for (std::size_t at = text.find(t.tex); at != std::string::npos; at = text.find(t.tex, at + t.text.size()))
            text.replace(at, t.tex.size(), t.text);
    }
    // A dollar pair around a symbol that is written as itself.
    for (std::size_t at = text.find('$'); at != std::string::npos; at = text.find('$', at)) {
        const std::size_t close = text.find('$', at + 1);
        if (close == std::string::npos) break;
        text.erase(close, 1);
        text.erase(at, 1);
    }
    if (text.find_first_of("$\\{}") != std::string::npos)
        throw InternalError("the law name " + std::string(stored) + " holds TeX that the list cannot write out");
    return text;
}

// The chapter of a law: the number before the first full stop of its first number.
int chapterOf(const Law& law) { return std::stoi(law.numbers.front().substr(1)); }

// The anchor of the first law of a chapter in a table: the chapter and the
// how-manieth table of the chapter it is.
std::string chapterAnchor(int chapter, int occurrence) {
    std::string anchor = "chapter-";
    anchor += std::to_string(chapter);
    if (occurrence > 1) {
        anchor += '-';
        anchor += std::to_string(occurrence);
    }
    return anchor;
}

// The marks of a law's number sorts: "integers only" where they are ℤ at
// most, "from the integers up" where they are ℤ at least.
std::string highestMark(model::NumberSort highest) { return std::string(model::nameOf(highest).numbers) + " only"; }
std::string leastMark(model::NumberSort least) {
    return "from the " + std::string(model::nameOf(least).numbers) + " up";
}

// One row of a table: numbers (marked † when a note follows, with the anchor
// of its chapter when it opens one), names, formula, provisos, conditions and
// whether its bound names stay apart.
void showsLawRow(const Law& law, const std::string& anchor, std::string& out) {
    out += "| ";
    if (!anchor.empty()) out += "<a id=\"" + anchor + "\"></a>";
    out += joined(law.numbers, ", ");
    if (noteOf(law)) out += " †";
    out += " | ";
    std::vector<std::string> names;
    for (const std::string& name : law.names) names.push_back(nameText(name));
    out += cell(joined(names, "; "));
    out += " | ";
    out += code(model::showExprGrouped(law.formula));
    out += " | ";
    std::vector<std::string> provisos;
    for (const model::NotOccurs& p : model::lawProvisos(law)) provisos.push_back(code(model::showNotOccurs(p)));
    for (const provana::matching::Assumed& c : conditions::assumedConditions(law)) {
        std::string text;
        conditions::showsAssumed(c, text);
        provisos.push_back(code(text));
    }
    if (law.boundNamesApart) provisos.push_back("bound names apart");
    if (law.numberSorts.highest != model::NumberSort::Complex) provisos.push_back(highestMark(law.numberSorts.highest));
    if (law.numberSorts.least != model::NumberSort::Nat) provisos.push_back(leastMark(law.numberSorts.least));
    out += joined(provisos, ", ");
    out += " |\n";
}

const char* const introduction = R"(# The laws

<!-- Printed by law_list (tools/LawList.cpp) from the law collection; do not
     edit. The test laws_md fails when this file and the program's output
     differ: after a change to the collection, run
     build/law_list > docs/laws.md -->

Every law that a hint can cite, in the order in which the program keeps them.

- A hint cites laws by number: `(3.44a)` cites every law that carries that
  number, `(3.44)` every law that carries (3.44), here its forms (3.44a) and
  (3.44b) as well. A formula between `$` and `$` in a hint cites every law
  of which it is an instance. Names are not read.
- The report names a cited law by its first number and its first name (or
  its formula when it has no name).
- Formulas are written as the report writes them: `true` and `false` for the
  constants, `f.x` for application, `₋a` for the negative of a, `⒫` for the
  predicate "is positive", `˘` for the converse of a relation, `(∀ x | R • P )`
  for a quantification. Unlike the report, the list keeps the grouping of
  associative operators: `(p ≡ q) ≡ r` is not written `p ≡ q ≡ r`. Steps
  are matched up to that grouping and to the order of the operands of these
  operators.
- A law stated with `⋆` applies only to `⋆` (`\star`) and its quantifier
  `★` (`\bigstar`). Most such laws are followed by copies for particular
  quantifiers, numbered like (8.14∧) or (8.14+), and a step over another
  quantifier is justified only where a copy for it exists: (8.15) has copies
  for ∀ and ∃, none for ∑)";

// After the laws stated with ⋆ that have no copies.
const char* const introductionAfterCopies = R"(
  A copy's number with an operator cannot be cited: a hint cites the
  number of the group, (8.14), which cites its copies with it, or a formula.
- A proviso `¬occurs(‘y’, ‘P’)` says that the bound variable y must not occur
  free in what P stands for. A step justified by the law lists the provisos
  of its instance after `OK:`, or is not justified when one of them fails
  (`proviso violated`).
- A condition that a match does not decide, such as `f has an inverse`,
  `z ranges over pairs`, `⋆ is idempotent` or the membership `E ∈ T` of the
  one-point rule over a typed dummy, stands in the same column; a step
  justified by the law states its instance after `OK:` for the author to
  make sure of, except a membership that numerals or the declared type of a
  dummy decide (see the README): one that holds is not stated, and one that
  fails refuses the step.
- Two different bound variables of a law (the dummies of its
  quantifications and the variables of its substitutions) stand for two
  different names in every instance of a law marked `bound names apart`, one
  that is false where they are one name: (14.17) does not give
  `{ c | (∃ c |• (c, c) ∈ R ) }`. In any other law they stand for two
  different names or for the same dummy, its type too: (8.19) turns
  `(∀ x | r • (∀ x | s • p ) )` into `(∀ x | s • (∀ x | r • p ) )`, stating
  `¬occurs(‘x’, ‘r, s’)`, but not `(∀ n : ℕ |• (∀ n : ℤ |• P ) )` into
  `(∀ n : ℤ |• (∀ n : ℕ |• P ) )`.
- A dummy of a law stands for a typed dummy (`x : ℕ`) as well as for an
  untyped one, with its type. Where a law moves its dummy into a
  substitution or an expression, or reads it both as a bound variable and
  as a variable, the law's form over typed dummies (in the last table,
  under the law's numbers and name) applies to typed dummies: each dummy
  keeps its type, and the form states the membership it assumes, such as
  `E ∈ T` for the one-point rule or `S ∈ ℙ T` for a set read through the
  dummy. No law moves the type of a dummy into or out of the scope of
  another dummy or of a substitution: (8.19) does not turn
  `(∃ x : ℕ |• (∃ y : {x} |• y = 3 ) )` into
  `(∃ y : {x} |• (∃ x : ℕ |• y = 3 ) )`.
- A law reads `=` as `≡` only between operands that may be boolean, and no
  law makes `≡` of an operand known not to be boolean (a number, or an
  arithmetic, set, pair or relation expression): `(2 = 2) = (3 = 4)` is not
  `2 ≡ 2 ≡ 3 ≡ 4`.
- A law marked `integers only` applies to integers alone, and one marked
  `from the integers up` to no dummy that ranges over the natural numbers;
  the section [Numbers](#numbers) says why, and at which numbers the other
  laws of chapter 15 apply.
- † marks a law whose form differs from the textbook's statement; the notes
  at the end say how.
)";

// Whether `copy` numbers a copy of the law numbered `group`: the group's
// number with one operator character before its ")", as (8.14∧) of (8.14).
bool isCopyNumber(const std::string& copy, const std::string& group) {
    if (group.size() < 2 || copy.size() <= group.size() || copy.back() != ')') return false;
    const std::string_view stem(group.data(), group.size() - 1);
    if (std::string_view(copy).substr(0, stem.size()) != stem) return false;
    const std::u32string op = model::codePoints(std::string_view(copy).substr(stem.size(), copy.size() - stem.size() - 1));
    if (op.size() != 1) return false;
    const char32_t c = op.front();
    return !(c == U'.' || (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'));
}

// The first numbers of the laws stated with ⋆ or ★ that no copy follows, in
// collection order, each once.
std::vector<std::string> starLawsWithoutCopies() {
    std::vector<std::string> out;
    for (const Law& law : laws::laws()) {
        const std::string formula = model::showExprGrouped(law.formula);
        if (law.numbers.empty() || (formula.find("⋆") == std::string::npos && formula.find("★") == std::string::npos))
            continue;
        const std::string& group = law.numbers.front();
        bool copied = false;
        for (const Law& other : laws::laws())
            for (const std::string& n : other.numbers) copied = copied || isCopyNumber(n, group);
        bool listed = false;
        for (const std::string& n : out) listed = listed || n == group;
        if (!copied && !listed) out.push_back(group);
    }
    return out;
}

// The sentence on the laws stated with ⋆ that have no copies.
void showsLawsWithoutCopies(std::string& out) {
    const std::vector<std::string> numbers = starLawsWithoutCopies();
    if (numbers.empty()) return;
    out += "; ";
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0) out += i + 1 == numbers.size() ? " and " : ", ";
        out += numbers[i];
    }
    out += numbers.size() == 1 ? " has no copies at all." : " have no copies at all.";
}

void writeOut(const std::string& text) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
        throw InternalError("writing to standard output failed");
}

// Where the laws of one chapter stand in one table.
struct ChapterPart {
    const laws::LawTable* section;
    std::string anchor;
    std::size_t laws = 0;
};

// The list of contents: each chapter with the tables that hold its laws.
void showsContents(const std::map<int, std::vector<ChapterPart>>& chapters, std::string& out) {
    out += "\n## Contents\n\n";
    for (const auto& [chapter, parts] : chapters) {
        out += "- Chapter " + std::to_string(chapter) + ": ";
        std::vector<std::string> links;
        for (const ChapterPart& part : parts) {
            std::string link(1, '[');
            link += part.section->heading;
            link += "](#";
            link += part.anchor;
            link += ") (";
            link += std::to_string(part.laws);
            link += part.laws == 1 ? " law)" : " laws)";
            links.push_back(std::move(link));
        }
        out += joined(links, ", ");
        out += '\n';
    }
    out += "- [Numbers](#numbers)\n";
    out += "- [Sorts](#sorts)\n";
    out += "- [Notes](#notes)\n";
}

// Whether the law is one of the table of numbers.
bool ofNumbers(const Law& law) {
    const std::vector<Law>& table = laws::integerLaws();
    return std::any_of(table.begin(), table.end(), [&](const Law& l) { return l.formula == law.formula; });
}

// The sorts of a law's variables other than Bool and, in a law of the table
// of numbers, "a number" or (where it is stated for the integers) ℤ: "S, T:
// set(α); x: α"; empty when there are none.
std::string otherSorts(const Law& law) {
    const auto sorts = provana::sorts::lawSorts(provana::model::toTerm(law.formula), provana::sorts::lawSortMarks(law));
    if (!sorts) throw InternalError("the law " + law.numbers.front() + " has no sorts");
    const bool numbers = ofNumbers(law);
    // A number variable's sort in a law of numbers, which the table leaves out.
    const model::NumberSort highest = law.numberSorts.highest;
    const std::string plainNumber =
        highest <= model::NumberSort::Int ? std::string(model::nameOf(highest).symbol) : std::string("a number");
    // The variables grouped by the text of their sort, in the order first met.
    std::vector<std::pair<std::string, std::vector<std::string>>> groups;
    bool plain = true;
    for (const auto& [name, node] : sorts->roots) {
        std::string text;
        provana::sorts::showsSchemaSort(*sorts, node, text);
        plain = plain && (text == "Bool" || (numbers && text == plainNumber));
        auto at = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == text; });
        if (at == groups.end()) at = groups.insert(groups.end(), {text, {}});
        at->second.push_back(name);
    }
    if (plain) return {};
    // Names in their natural order: e2 before e10.
    auto natural = [](const std::string& a, const std::string& b) {
        auto split = [](const std::string& n) {
            std::size_t i = n.size();
            while (i > 0 && n[i - 1] >= '0' && n[i - 1] <= '9') --i;
            return std::pair(n.substr(0, i), i < n.size() ? std::stoul(n.substr(i)) : 0ul);
        };
        return split(a) < split(b);
    };
    std::vector<std::string> parts;
    for (auto& [text, names] : groups) {
        std::sort(names.begin(), names.end(), natural);
        parts.push_back(joined(names, ", ") + ": " + text);
    }
    return joined(parts, "; ");
}

const char* const numbersIntroduction = R"(
## Numbers

The laws of chapter 15 apply at every number sort where they hold. The laws
of a commutative ring, such as (15.1) to (15.29a), hold for natural numbers,
integers, rationals, reals and complex numbers alike; the laws of order,
(15.36) to (15.53), apply up to the reals, where the sorts of <, ≤, >, ≥, ↓
and ↑ stop, and so to no complex number. (1.9), which divides, holds for
every number. The laws marked `integers only` are false for other numbers,
or need the integers for another reason: their number sorts are ℤ at most
(natural numbers among them), so that they apply to no rational, real or
complex number.

| Numbers | Formula | Why integers only |
|---|---|---|
)";

// After the table of the laws stated for the integers: the laws stated from
// the integers up.
const char* const numbersFromIntegers = R"(
The laws marked `from the integers up` need negative numbers: their number
sorts are ℤ at least, so that no dummy of theirs ranges over the natural
numbers, while a value of a natural number still stands for one of their
variables. A step that needs such a law over the natural numbers uses its
form over typed dummies, which states the membership it assumes.

| Numbers | Formula | Why from the integers up |
|---|---|---|
)";

// After the table of the laws stated from the integers up.
const char* const numbersArgument = R"(
The law test in small models (tests/laws/ModelTest.cpp) evaluates every law
of chapter 15 at the integers from −3 to 3; at the natural numbers from 0
to 3 where its sorts admit them (not where it is marked `from the integers
up`, nor where `-` or `₋` makes its variables integers); and unless it is
marked `integers only`, at the rationals 0, ±1/3, ±1/2, ±1, ±3/2 and ±2,
and fails where a law is false in a model. It also fails where a law marked
`integers only` as false at the rationals is true there without the mark,
or one marked `from the integers up` as false at the naturals is true
there without it, or where one marked for another reason is false there.
The rationals stand for the reals and the complex numbers too:

- A law that is an equation between polynomials in its variables (the ring
  laws with unary minus and subtraction) holds in every commutative ring as
  soon as it holds at the integers from −3 to 3: the difference of its two
  sides has degree at most 2 in each variable, and a polynomial of degree
  at most d in each variable that is 0 at every combination of d + 1 values
  of each variable is the zero polynomial. The test enumerates those
  combinations whole, so the two sides are one polynomial, equal at ℝ and ℂ.
- Every other law that holds at the rationals is an axiom of an ordered
  integral domain from which chapter 15 starts ((15.1) to (15.7), (15.30)
  to (15.33) with the definitions (15.36) to (15.39)) or a theorem derived
  from them without the integers' own properties. ℝ satisfies those axioms,
  and ℂ those without order and ⒫, so each such law holds at ℝ, and at ℂ
  where it has no order comparison. A law that needs what only the integers
  have, no number strictly between a and a + 1 or a range of integers, is
  false at some of the rationals: a < b ≡ a + 1 ≤ b fails at 0 and 1/2, and
  (15.201.2) at 1/2 in 0 ⋯ 1. The rational models test that a law needs no
  more than the axioms.
- The laws of positivity (15.30), (15.31) and (15.33) hold at the rationals
  and the reals, but no order comparison in them stops their numbers at ℝ,
  and at ℂ no ⒫ satisfies them together: they give ⒫.(₋1) from i or ₋i,
  since i · i = ₋i · ₋i = ₋1, then ⒫.1 from ₋1 · ₋1 and ⒫.0 from 1 + ₋1,
  against (15.32). They are marked `integers only` all the same, so they
  apply to no rational or real number either.
)";

const char* const sortsIntroduction = R"(
## Sorts

A law applies only where its instance has the law's sorts (the README's
section Sorts). In most laws they are plain: p, q, r, P, Q and R stand for
booleans, and the variables of the laws of the table Integers for numbers
(integers, natural numbers among them, in the laws marked `integers
only`). The table gives the sorts of the variables of every other law, the
dummies included:
α, β, … stand for any sort, the same letter for the same sort within one
law; set(α) is a set of elements of sort α, α × β a pair, α → β a function.

| Numbers | Sorts |
|---|---|
)";

// The bound of a law's number sorts that its row narrows.
enum class Bound { Least, Highest };

model::NumberSort boundOf(const Law& law, Bound bound) {
    return bound == Bound::Least ? law.numberSorts.least : law.numberSorts.highest;
}

bool anyNarrowed(Bound bound, model::NumberSort sort) {
    return std::any_of(laws::laws().begin(), laws::laws().end(),
                       [&](const Law& law) { return boundOf(law, bound) == sort; });
}

// The rows of the laws whose number sorts the bound narrows to the sort, with
// the reason of each.
void showsNarrowed(Bound bound, model::NumberSort sort, std::string& out) {
    for (const Law& law : laws::laws()) {
        if (boundOf(law, bound) != sort) continue;
        const std::string& because = bound == Bound::Least ? law.leastBecause : law.highestBecause;
        const std::string mark = bound == Bound::Least ? leastMark(sort) : highestMark(sort);
        if (because.empty())
            throw InternalError("the law " + law.numbers.front() + " is marked " + mark + " without a reason");
        out += "| " + joined(law.numbers, ", ") + " | " + code(model::showExprGrouped(law.formula)) + " | " +
               cell(because) + " |\n";
    }
}

std::string lawList() {
    std::map<int, std::vector<ChapterPart>> chapters;
    std::string tables;
    for (const laws::LawTable& section : laws::lawTables()) {
        tables += "\n## ";
        tables += section.heading;
        tables += "\n\n| Numbers | Names | Formula | Provisos and conditions |\n|---|---|---|---|\n";
        for (const Law& law : section.table()) {
            std::vector<ChapterPart>& parts = chapters[chapterOf(law)];
            std::string anchor;
            if (parts.empty() || parts.back().section != &section) {
                parts.push_back({&section, chapterAnchor(chapterOf(law), static_cast<int>(parts.size()) + 1)});
                anchor = parts.back().anchor;
            }
            ++parts.back().laws;
            showsLawRow(law, anchor, tables);
        }
    }
    std::string out = introduction;
    showsLawsWithoutCopies(out);
    out += introductionAfterCopies;
    showsContents(chapters, out);
    out += tables;
    out += numbersIntroduction;
    showsNarrowed(Bound::Highest, model::NumberSort::Int, out);
    out += numbersFromIntegers;
    showsNarrowed(Bound::Least, model::NumberSort::Int, out);
    // The other marks, which no text above describes.
    auto otherMarks = [&](Bound bound, std::initializer_list<model::NumberSort> sorts) {
        const bool highest = bound == Bound::Highest;
        for (const model::NumberSort sort : sorts) {
            if (!anyNarrowed(bound, sort)) continue;
            const std::string mark = highest ? highestMark(sort) : leastMark(sort);
            out += "\nThe laws marked `" + mark + "` hold " + (highest ? "at" : "from") + " the " +
                   std::string(model::nameOf(sort).numbers) + (highest ? " at most" : " up") +
                   ": their number sorts are " + std::string(model::nameOf(sort).symbol) +
                   (highest ? " at most" : " at least") + ".\n\n| Numbers | Formula | Why " + mark +
                   " |\n|---|---|---|\n";
            showsNarrowed(bound, sort, out);
        }
    };
    otherMarks(Bound::Highest, {model::NumberSort::Nat, model::NumberSort::Rat, model::NumberSort::Real});
    otherMarks(Bound::Least, {model::NumberSort::Rat, model::NumberSort::Real, model::NumberSort::Complex});
    out += numbersArgument;
    out += sortsIntroduction;
    for (const Law& law : laws::laws()) {
        const std::string sorts = otherSorts(law);
        if (sorts.empty()) continue;
        out += "| " + joined(law.numbers, ", ") + " | " + sorts + " |\n";
    }
    out += "\n## Notes\n\n";
    for (const Note& note : notes) {
        for (std::string_view formula : note.formulas) {
            bool found = false;
            for (const Law& law : laws::laws()) found = found || concerns(note, law, formula);
            if (!found)
                throw InternalError("the note on " + std::string(note.number) + " " + std::string(formula) +
                                    " matches no law of the collection");
        }
        out += "- ";
        out += note.number;
        out += ": ";
        out += note.text;
        out += '\n';
    }
    return out;
}

}  // namespace

int main() {
    try {
        writeOut(lawList());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "law_list: %s\n", e.what());
        return 1;
    }
}
