/*
 * Turns tables of operator rows into the parsers of the binary operators: one per operator, merged
 * choices, and precedence levels with associativity. A single `BinaryOps` object, built on first
 * use, joins the calculation operators from their own table with the rows listed here, and then
 * resolves the level tables by operator name. The functions at the end only hand out references
 * into that object, so the parsers they return are shared.
 */
#include "parser/OpBinary.h"

#include <map>
#include <string_view>
#include <utility>


namespace provana::parser {

using combinator::Assoc;

namespace {

// The operator read as `op` with `assoc`: its builder, and the character of
// the node the builder makes, read back once.
AssocOp assocOp(char32_t op, combinator::Assoc assoc) {
    model::BinBuilder builder = model::binaryBuilder(op);
    // Read before the builder is moved into the result; the moved-from builder could not be relied
    // on for it.
    const char32_t made = model::unBin(builder);
    return AssocOp{std::move(builder), assoc, made};
}

// `otherBinOps`: each operator with its node character and spellings in the order tried.
const std::vector<OpRow> otherRows = {
    {"fcmp", U'⨾', U"⨾ \\fcmp \\comp \\fatsemi"},
    {"circ", U'∘', U"∘ \\circ"},
    {"multiply", U'·', U"· \\cdot", true},
    {"exponentiate", U'＾', U"^"},
    {"divide", U'/', U"/"},
    {"add", U'+', U"+", true},
    {"subtr", U'-', U"-"},
    {"intersect", U'∩', U"∩ \\intersection \\intersect \\cap"},
    {"union", U'∪', U"∪ \\union \\cup"},
    {"land", U'∧', U"∧ \\land \\wedge", true},
    {"lor", U'∨', U"∨ \\lor \\vee", true},
    {"colon", U':', U":"},
    {"tfun", U'→', U"→ \\tfun \\rightarrow"},
    {"cross", U'×', U"× \\cross \\times"},
    {"star", U'⋆', U"⋆ \\star"},
    {"rpseudocomp", U'➝', U"➝ \\rightarrowtriangle"},
    {"relRRes", U'＼', U"＼ \\relRRes"},
    {"relLRes", U'／', U"／ \\relLRes"},
    {"pMax", U'↑', U"↑ \\max \\uparrow"},
    {"pMin", U'↓', U"↓ \\min \\downarrow"},
    {"otimes", U'⊗', U"⊗ \\otimes"},
    {"oplus", U'⊕', U"⊕ \\oplus"},
    {"ominus", U'⊖', U"⊖ \\ominus"},
    {"upto", U'⋯', U"⋯ \\upto"},
};

// ↔ stands in a term level but in no list.
const OpRow relRow = {"rel", U'↔', U"↔ \\rel \\leftrightarrow"};

// The name must be that of a row, either here or in the calculation table. "implies" and "equiv",
// for example, have no row in this file, so `calcOpTable` has to supply them.
struct LevelEntry {
    std::string_view name;
    Assoc assoc;
};
using LevelTable = std::vector<std::vector<LevelEntry>>;

// The term levels, tightest first.
const LevelTable termLevels = {
    {{"multiply", Assoc::Left}, {"divide", Assoc::Left}, {"star", Assoc::Left}},
    {{"add", Assoc::Left},
     {"subtr", Assoc::Left},
     {"intersect", Assoc::Left},
     {"union", Assoc::Left},
     {"fcmp", Assoc::Left},
     {"circ", Assoc::Left},
     {"cross", Assoc::Left},
     {"rpseudocomp", Assoc::Right},
     {"relRRes", Assoc::None},
     {"relLRes", Assoc::None},
     {"otimes", Assoc::None},
     {"oplus", Assoc::None},
     {"ominus", Assoc::Left}},
    {{"pMin", Assoc::Left}, {"pMax", Assoc::Left}},
    {{"upto", Assoc::None}},
    {{"tfun", Assoc::Right}, {"rel", Assoc::Right}},
};

// The logic levels, tightest first.
const LevelTable logicLevels = {
    {{"land", Assoc::Left}, {"lor", Assoc::Left}},
    {{"implies", Assoc::Right}, {"follows", Assoc::Left}, {"nimplies", Assoc::Left}, {"nfollows", Assoc::Left}},
    {{"equiv", Assoc::Left}, {"nequiv", Assoc::Left}},
};

struct BinaryOps {
    // Every binary operator by name: its row and its recogniser.
    std::map<std::string_view, std::pair<OpRow, BinParser>> named;
    // Same order as `otherRows`; the accessors below pick their parser by that position.
    std::vector<BinParser> otherParsers;
    BinParser otherChoice;
    BinParser anyChoice;
    std::vector<AssocLevel> levels1, levels2;
    std::vector<Parser<AssocOp>> choices1, choices2;

    BinaryOps() {
        const auto& calcRows = calcOpTable();
        const auto& calcParsers = calcOpParsers();
        // The two calculation lists are parallel: the parser at i belongs to the row at i.
        // `emplace` keeps the first entry for a name, so a later row with the same name would not
        // replace it.
        for (std::size_t i = 0; i < calcRows.size(); ++i) named.emplace(calcRows[i].name, std::pair(calcRows[i], calcParsers[i]));

        // The recognisers are kept because they are used twice, once for a parser per operator and
        // once merged into `otherChoice`.
        std::vector<Recogniser<model::BinBuilder>> other;
        for (const OpRow& row : otherRows) other.push_back(binaryRecogniser(row));
        otherParsers = checkedAll(other);
        for (std::size_t i = 0; i < otherRows.size(); ++i) {
            named.emplace(otherRows[i].name, std::pair(otherRows[i], otherParsers[i]));
        }
        // Added to the names only, since the last term level looks it up; `otherChoice` is built
        // from `other` and so does not include it.
        named.emplace(relRow.name, std::pair(relRow, checked(binaryRecogniser(relRow))));
        otherChoice = checked(choiceOf(other));
        // The calculation operators come first, before the operators of this file.
        anyChoice = pCalcOp() | otherChoice;

        // The levels come last because they look up their operators in `named`, which must be
        // complete by now.
        buildLevels(termLevels, levels1, choices1);
        buildLevels(logicLevels, levels2, choices2);
    }

    // Gives each level two forms at the same index: a list of separate parsers with their
    // associativity, and one merged parser whose result already carries the associativity. For the
    // tightest term level the list holds multiply, divide and star, and the merged parser reading
    // "\cdot" yields the builder for '·' with `Assoc::Left`.
    void buildLevels(const LevelTable& table, std::vector<AssocLevel>& levels, std::vector<Parser<AssocOp>>& choices) {
        for (const auto& level : table) {
            AssocLevel entries;
            std::vector<Recogniser<AssocOp>> recognisers;
            for (const LevelEntry& e : level) {
                // `at` throws `std::out_of_range` for a name without a row, so a misspelt level
                // entry stops the construction on first use.
                const auto& [row, parser] = named.at(e.name);
                entries.push_back({parser, e.assoc});
                // Made anew from the row, because the stored parser yields only a builder, while
                // this one must yield an `AssocOp`. The spellings and the group setting stay those
                // of the row.
                recognisers.push_back(
                    recogniser(parseSpellings(row.spellings), assocOp(row.op, e.assoc), row.inGroups));
            }
            levels.push_back(std::move(entries));
            choices.push_back(checked(choiceOf(recognisers)));
        }
    }

    // Unlike the map's own operator, this works on a const object and throws for an unknown name
    // instead of adding an empty entry.
    const BinParser& operator[](std::string_view name) const { return named.at(name).second; }
};

const BinaryOps& binaryOps() {
    static const BinaryOps ops;
    return ops;
}

}  // namespace

const std::vector<OpRow>& otherBinOpTable() { return otherRows; }

// The numbers here and below are positions in `otherRows`. A row inserted before "divide", at 4,
// would make `divide()` return the new operator's parser and shift every later one, so the numbers
// must change with the table.
const BinParser& fcmp() { return binaryOps().otherParsers[0]; }
const BinParser& circ() { return binaryOps().otherParsers[1]; }
const BinParser& multiply() { return binaryOps().otherParsers[2]; }
const BinParser& exponentiate() { return binaryOps().otherParsers[3]; }
const BinParser& divide() { return binaryOps().otherParsers[4]; }
const BinParser& add() { return binaryOps().otherParsers[5]; }
const BinParser& subtr() { return binaryOps().otherParsers[6]; }
const BinParser& intersect() { return binaryOps().otherParsers[7]; }
const BinParser& unionOp() { return binaryOps().otherParsers[8]; }
const BinParser& land() { return binaryOps().otherParsers[9]; }
const BinParser& lor() { return binaryOps().otherParsers[10]; }
const BinParser& colon() { return binaryOps().otherParsers[11]; }
const BinParser& tfun() { return binaryOps().otherParsers[12]; }
const BinParser& cross() { return binaryOps().otherParsers[13]; }
const BinParser& star() { return binaryOps().otherParsers[14]; }
const BinParser& rpseudocomp() { return binaryOps().otherParsers[15]; }
const BinParser& relRRes() { return binaryOps().otherParsers[16]; }
const BinParser& relLRes() { return binaryOps().otherParsers[17]; }
const BinParser& pMax() { return binaryOps().otherParsers[18]; }
const BinParser& pMin() { return binaryOps().otherParsers[19]; }
const BinParser& otimes() { return binaryOps().otherParsers[20]; }
const BinParser& oplus() { return binaryOps().otherParsers[21]; }
const BinParser& ominus() { return binaryOps().otherParsers[22]; }
const BinParser& upto() { return binaryOps().otherParsers[23]; }
// Found by name, as its row stands outside `otherRows` and has no position there.
const BinParser& rel() { return binaryOps()["rel"]; }

const std::vector<BinParser>& otherBinOps() { return binaryOps().otherParsers; }
const BinParser& pOtherBinOp() { return binaryOps().otherChoice; }
const BinParser& pBinOp() { return binaryOps().anyChoice; }

const std::vector<AssocLevel>& assocOps1() { return binaryOps().levels1; }
const std::vector<AssocLevel>& assocOps2() { return binaryOps().levels2; }
// Index i here is the same level as index i of `assocOps1`, tightest first.
const std::vector<Parser<AssocOp>>& assocOps1Choices() { return binaryOps().choices1; }
const std::vector<Parser<AssocOp>>& assocOps2Choices() { return binaryOps().choices2; }

}  // namespace provana::parser
