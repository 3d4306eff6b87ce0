// Prints tests/laws/data/laws.txt: every law of the built-in collection, table
// by table in collection order, one line each with its numbers, its names
// and its formula in the tables' fully parenthesised
// form (laws/LawFormula.h). The test laws_txt compares the committed file with
// this output, so that a change to a law shows in review as the lines that
// changed (no line carries its position, so that a law added moves no other
// line); after a change to the collection, run
// `build/law_text > tests/laws/data/laws.txt`.
#include "laws/LawFormula.h"
#include "laws/Laws.h"

#include <cstdio>
#include <exception>
#include <string>

namespace {

namespace laws = provana::laws;

const char* const heading =
    "# The built-in law collection, one law per line in collection order:\n"
    "# numbers, names (none, one or more) and the formula, separated by tabs.\n"
    "# Numbers and names are quoted; the formula is fully parenthesised: (c e) for a unary\n"
    "# operator, (l c r) for a binary one, c⟨a, b⟩ for an argument list, e[x := a] for a\n"
    "# substitution, (q x, y | range : body) for a quantification, {x | range : term} for a\n"
    "# comprehension and {a, b} for an enumeration.\n";

std::string lawText() {
    std::string out = heading;
    for (const laws::LawTable& table : laws::lawTables()) {
        out += "# ";
        out += table.name;
        out += '\n';
        for (const provana::model::Law& law : table.table()) {
            laws::showsLawLine(law, out);
            out += '\n';
        }
    }
    return out;
}

}  // namespace

int main() {
    try {
        const std::string text = lawText();
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
            std::fprintf(stderr, "law_text: writing to standard output failed\n");
            return 1;
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "law_text: %s\n", e.what());
        return 1;
    }
}
