/*
 * Turns the table of relations into parsers, one for each relation and one for each of the two
 * lists as a whole. The table is the single source: the conjunctional list picks its rows and
 * parsers from it by place, and the named accessors index it by place too. All parsers are built
 * together on the first call that needs one of them, and later calls return references into that
 * one object. A change in the order of the rows must therefore be matched in `conjPlaces` and in
 * the accessors' numbers.
 */
#include "parser/OpRelations.h"

namespace provana::parser {

namespace {

// The calculation-step list: each relation with its spellings in the order tried.
const std::vector<OpRow> calcRows = {
    {"eq", U'=', U"="},
    {"neq", U'≠', U"≠ \\not= \\neq"},
    {"lt", U'<', U"<"},
    {"nlt", U'≮', U"≮ \\not<"},
    {"gt", U'>', U">"},
    {"ngt", U'≯', U"≯ \\not>"},
    {"leq", U'≤', U"≤ \\leq"},
    {"nleq", U'≰', U"≰ \\not\\leq"},
    {"geq", U'≥', U"≥ \\geq"},
    {"ngeq", U'≱', U"≱ \\not\\geq"},
    {"ele", U'∈', U"∈ \\in"},
    {"nele", U'∉', U"∉ \\not\\in \\notin"},
    {"ni", U'∋', U"∋ \\ni"},
    {"nin", U'∌', U"∌ \\not\\ni \\notni"},
    {"implies", U'⇒', U"⇒ \\implies \\Rightarrow"},
    {"nimplies", U'⇏', U"⇏ \\not\\implies \\notimplies \\not\\Rightarrow"},
    {"follows", U'⇐', U"⇐ \\follows \\Leftarrow"},
    {"nfollows", U'⇍', U"⇍ \\not\\follows \\notfollows \\not\\Leftarrow"},
    {"equiv", U'≡', U"≡ \\equiv"},
    {"nequiv", U'≢', U"≢ \\not\\equiv \\nequiv"},
    {"subset", U'⊂', U"⊂ \\subset"},
    {"subseteq", U'⊆', U"⊆ \\subseteq"},
    {"supset", U'⊃', U"⊃ \\supset"},
    {"supseteq", U'⊇', U"⊇ \\supseteq"},
    {"nsubset", U'⊄', U"⊄ \\not\\subset"},
    {"nsubseteq", U'⊈', U"⊈ \\not\\subseteq"},
    {"nsupset", U'⊅', U"⊅ \\not\\supset"},
    {"nsupseteq", U'⊉', U"⊉ \\not\\supseteq"},
};

// The conjunctional list, by place in the calculation-step list (from 0): the
// order relations by direction first, and no ∋ ∌ ⇒ ⇏ ⇐ ⇍ ≡ ≢.
constexpr std::size_t conjPlaces[] = {0, 1, 2, 4, 3, 5, 6, 8, 7, 9, 10, 11, 20, 21, 22, 23, 24, 25, 26, 27};

// Everything derived from `calcRows`, built in one go. It is not changed after construction, so
// the references handed out stay valid as long as the shared object lives.
struct Relations {
    std::vector<OpRow> conjRows;
    std::vector<BinParser> calcParsers;
    std::vector<BinParser> conjParsers;
    BinParser calcChoice;
    BinParser conjChoice;

    Relations() {
        std::vector<Recogniser<model::BinBuilder>> calc, conj;
        for (const OpRow& row : calcRows) calc.push_back(binaryRecogniser(row));
        // `calc` must be complete before this loop, which indexes it by table place. The places 2,
        // 4, 3 put "<", ">" and "≮" in that order, and after place 11 the list jumps to 20, from ∉
        // straight to ⊂.
        for (std::size_t i : conjPlaces) {
            conjRows.push_back(calcRows[i]);
            conj.push_back(calc[i]);
        }
        calcParsers = checkedAll(calc);
        // The parsers already checked are reused, so `calcParsers` has to be filled first.
        for (std::size_t i : conjPlaces) conjParsers.push_back(calcParsers[i]);
        // The choices are made from the plain recognisers, so one check over the united starts
        // covers the whole list instead of one check per member. Negated spellings backtrack by
        // themselves, which lets the choice go on: for "\not\in", the ≰ reader takes "\not", fails
        // at "\leq" and gives it back, and ∉ can still read it.
        calcChoice = checked(choiceOf(calc));
        conjChoice = checked(choiceOf(conj));
    }
};

const Relations& relations() {
    static const Relations r;
    return r;
}

// `place` counts from 0 in `calcRows` and is not range-checked, so it must be below 28.
const BinParser& relation(std::size_t place) { return relations().calcParsers[place]; }

}  // namespace

const std::vector<OpRow>& calcOpTable() { return calcRows; }
// Unlike the full table, these rows are part of the shared object, so asking for them builds the
// parsers as well.
const std::vector<OpRow>& conjOpTable() { return relations().conjRows; }

const BinParser& eq() { return relation(0); }
const BinParser& neq() { return relation(1); }
const BinParser& lt() { return relation(2); }
const BinParser& nlt() { return relation(3); }
const BinParser& gt() { return relation(4); }
const BinParser& ngt() { return relation(5); }
const BinParser& leq() { return relation(6); }
const BinParser& nleq() { return relation(7); }
const BinParser& geq() { return relation(8); }
const BinParser& ngeq() { return relation(9); }
const BinParser& ele() { return relation(10); }
const BinParser& nele() { return relation(11); }
const BinParser& ni() { return relation(12); }
const BinParser& nin() { return relation(13); }
const BinParser& implies() { return relation(14); }
const BinParser& nimplies() { return relation(15); }
const BinParser& follows() { return relation(16); }
const BinParser& nfollows() { return relation(17); }
const BinParser& equiv() { return relation(18); }
const BinParser& nequiv() { return relation(19); }
const BinParser& subset() { return relation(20); }
const BinParser& subseteq() { return relation(21); }
const BinParser& supset() { return relation(22); }
const BinParser& supseteq() { return relation(23); }
const BinParser& nsubset() { return relation(24); }
const BinParser& nsubseteq() { return relation(25); }
const BinParser& nsupset() { return relation(26); }
const BinParser& nsupseteq() { return relation(27); }

const std::vector<BinParser>& calcOpParsers() { return relations().calcParsers; }
const std::vector<BinParser>& conjOpParsers() { return relations().conjParsers; }
const BinParser& pCalcOp() { return relations().calcChoice; }
const BinParser& pConjOp() { return relations().conjChoice; }

}  // namespace provana::parser
