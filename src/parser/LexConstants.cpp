/*
 * Derives the constant parsers from one table: its rows give both the spellings tried in
 * pConstRest and the first-character check in pConst. Row 0 stands apart, since falseKeyword reads
 * that constant and pConstFalse gives it its value.
 */
#include "parser/LexConstants.h"

#include "combinator/QuickRefusal.h"
#include "parser/OpTokens.h"
#include "texreader/TeXParse.h"

namespace provana::parser {

using namespace combinator;

const std::vector<ConstRow>& constTable() {
    static const std::vector<ConstRow> rows{
        {model::falseOp, 0, U"false"},
        {model::trueOp, 0, U"true"},
        {model::boolOp, U'𝔹', U"BB"},
        {model::nat, U'ℕ', U"NN"},
        {model::integer, U'ℤ', U"ZZ"},
        {model::rational, U'ℚ', U"QQ"},
        {model::real, U'ℝ', U"RR"},
        {model::complex, U'ℂ', U"CC"},
        {model::emptyset, U'∅', U"emptyset"},
        {model::proj1, 0, U"fst"},
        {model::proj2, 0, U"snd"},
        {model::relDom, 0, U"relDom"},
        {model::relRan, 0, U"relRan"},
        {model::relId, 0, U"relId"},
        {model::positive, 0, U"pos"},
        {model::universe, U'𝐔', U"Universe"},
    };
    return rows;
}

// The word is spelled here and again in row 0 of the table, so a change of spelling has to be made
// in both.
const Parser<Unit>& falseKeyword() {
    static const Parser<Unit> p = texreader::macroP(U"false");
    return p;
}

const Parser<model::Expr>& pConstFalse() {
    static const Parser<model::Expr> p = then(falseKeyword(), pure(model::falseOp()));
    return p;
}

const Parser<model::Expr>& pConstRest() {
    static const Parser<model::Expr> p = [] {
        std::vector<Parser<model::Expr>> spellings;
        const auto& rows = constTable();
        // Starts at 1 because row 0 is left to pConstFalse; a different constant placed first in
        // the table would never be read.
        for (std::size_t i = 1; i < rows.size(); ++i) {
            const model::Expr& value = rows[i].value();
            // A row with a character adds two spellings, one without adds only its control word:
            // 15 rows, 8 with a character, make 23.
            if (rows[i].character != 0) spellings.push_back(then(charOp(rows[i].character), pure(value)));
            spellings.push_back(then(texreader::macroP(rows[i].controlWord), pure(value)));
        }
        return choice(std::move(spellings));
    }();
    return p;
}

const Parser<model::Expr>& pConst() {
    static const Parser<model::Expr> p = [] {
        // A control word of the table, or one of its characters. At any other
        // control sequence, such as the set braces "\\}" after an operand, the
        // check refuses at once, without trying each control word in turn.
        StartChars starts;
        // Row 0 is included here, as the check stands in front of both alternatives.
        for (const ConstRow& row : constTable()) {
            // Only the first letter is checked, so "\rho" passes because of "relDom" and is then
            // refused by the choice itself.
            starts.addAfterBackslash(row.controlWord.front());
            if (row.character != 0) starts.addFirst(row.character);
        }
        return refusingQuickly(starts, label(orElse(pConstFalse(), pConstRest()), "<constant entity>"));
    }();
    return p;
}

}  // namespace provana::parser
