/*
 * Turns laws into lines of text and writes them to a stream, with a verdict or with the provisos
 * worked out from the formula. The text builders append to a string that the caller owns, and a
 * finished line leaves through one writer, which throws when the stream has failed. The tables are
 * only read, and nothing is kept between calls.
 */
#include "laws/LawCheck.h"

#include "InternalError.h"
#include "laws/BoolEval.h"
#include "laws/Laws.h"
#include "model/ExprPrint.h"
#include "model/FreeVars.h"

#include <variant>
#include <vector>

namespace provana::laws {

namespace {

constexpr std::string_view provisoIndent = "          ";  // ten blanks

void writeLine(const std::string& line, std::ostream& out) {
    out << line << '\n';
    if (!out) throw InternalError("writing to standard output failed");
}

// The provisos of the formula, separated by ", "; never called without one.
void showsProvisos(const std::vector<model::NotOccurs>& provisos, std::string& out) {
    model::Printers items;
    for (const model::NotOccurs& p : provisos) {
        // Each printer refers to its proviso and holds no copy, so the printers must not outlive
        // the vector passed in.
        items.push_back([&p](std::string& o) { model::showsPrecNotOccurs(0, p, o); });
    }
    model::showsCommaSep1(items, out);
}

}  // namespace

void showsTheorem(const model::Law& law, std::string& out) {
    if (!law.numbers.empty()) {
        out += law.numbers.front();
        out += ' ';
    }
    if (!law.names.empty()) out += law.names.front();
    out += ' ';
    model::showsPrecExpr(model::textEmitters(), std::nullopt, 0, law.formula, out);
}

std::string showTheorem(const model::Law& law) {
    std::string text;
    showsTheorem(law, text);
    return text;
}

void checkLaw(const model::Law& law, std::ostream& out) {
    std::string line;
    if (law.numbers.empty()) {
        line = "Law without number?";
        for (std::size_t i = 0; i < law.names.size(); ++i) {
            if (i > 0) line += ' ';
            line += law.names[i];
        }
        if (!law.names.empty()) line += ' ';
        line += model::showExpr(law.formula);
    } else {
        // The result holds either a truth value or the text of a failed evaluation, so the string
        // is looked for first and the bool is read only when there is none.
        const BoolResult valid = isValid(law.formula);
        if (const auto* failure = std::get_if<std::string>(&valid)) {
            line = "While checking " + showTheorem(law) + ": " + *failure;
        } else {
            line = (std::get<bool>(valid) ? "OK: " : "FAILED: ") + showTheorem(law);
        }
    }
    writeLine(line, out);
}

void checkLaws(std::ostream& out) {
    for (const model::Law& law : laws()) checkLaw(law, out);
}

void listProvisos(std::ostream& out) {
    for (const auto* table : {&substLaws(), &quantLaws(), &predLaws(), &setLaws(), &relLaws()}) {
        for (const model::Law& law : *table) {
            writeLine(showTheorem(law), out);
            std::string line(provisoIndent);
            const auto provisos = model::lawProvisos(law);
            if (!provisos.empty()) {
                line += "Proviso!!!   ";
                showsProvisos(provisos, line);
                // With the feed that writeLine adds, this leaves an empty line after the provisos;
                // a law without provisos gets a line of ten blanks instead.
                line += '\n';
            }
            writeLine(line, out);
        }
    }
    for (const auto* table : {&quantLawsP(), &predLawsP()}) {
        for (const model::Law& law : *table) {
            writeLine(showTheorem(law), out);
            std::string line(provisoIndent);
            const auto provisos = model::lawProvisos(law);
            if (provisos.empty()) {
                // In the two primed tables a law is expected to have a proviso, so an empty result
                // is marked here, while the loop above lets it pass unmarked.
                line += "-- no proviso?";
            } else {
                showsProvisos(provisos, line);
            }
            line += '\n';
            writeLine(line, out);
        }
    }
}

}  // namespace provana::laws
