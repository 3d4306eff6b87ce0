#include "parser/DocFile.h"

#include <utility>

#include "parser/DocCalc.h"
#include "parser/DocDecls.h"
#include "parser/GrammarExpr.h"
#include "parser/LexDocSkip.h"
#include "texreader/TeXParse.h"

namespace provana::parser {

using namespace combinator;
using model::Item;

namespace {

// The document from the end of the last environment (or from the start)
// on, where text is read as text: where it begins.
struct TextStretch {
    text::TextView rest;  // the input from its start on
    std::size_t offset = 0;
    int line = 0;
};

TextStretch stretchFrom(const State& s) { return {s.rest(), s.offset(), s.position().line}; }

// The calc environments that a stretch of text ending before `end` passed
// over, as items in document order.
void addCalcsAsText(const TextStretch& stretch, std::size_t end, std::vector<Item>& items) {
    for (model::CalcAsText& c : calcBeginsIn(stretch.rest.substr(0, end - stretch.offset), stretch.line))
        items.emplace_back(std::move(c));
}

}  // namespace

const Parser<std::vector<Item>>& pFile() {
    static const Parser<std::vector<Item>> p =
        makeParser([calcs = pCalcs(), decls = pDecls(), text = docSkip(),
                    line = texreader::line()](State& s) -> Reply<std::vector<Item>> {
            std::vector<Item> items;
            bool consumed = false;
            // The text read since the last environment, where a
            // "\begin{calc}" that was not read as one is looked for.
            TextStretch stretch = stretchFrom(s);
            // The document fails where a piece fails after consuming input,
            // with that piece's error alone: a run that goes on from noted
            // failed items starts at the piece that failed (`FailedItems`).
            const std::size_t loopStart = s.offset();
            if (const State::Mark* failed = s.failedItem(&calcs, loopStart)) s.reset(*failed);
            State::Mark piece = s.mark();
            const auto failedPiece = [&](SyntaxError&& error) {
                s.noteFailedItem(&calcs, loopStart, piece);
                return consumedError<std::vector<Item>>(std::move(error));
            };
            for (;;) {
                piece = s.mark();
                // The environments begin with a backslash. Elsewhere they fail
                // at once, and their errors would be dropped: before the end
                // of the input the rest of the line is always read.
                SyntaxError error(s.position());
                if (s.atEnd() || s.peek() == U'\\') {
                    const std::size_t before = s.offset();
                    auto c = calcs.run(s);
                    if (c.ok()) {
                        addCalcsAsText(stretch, before, items);
                        stretch = stretchFrom(s);
                        items.emplace_back(model::Calcs{std::move(*c.value)});
                        consumed = true;
                        continue;
                    }
                    if (c.consumed) return failedPiece(std::move(c.error));
                    mergeInto(error, std::move(c.error));
                    auto d = decls.run(s);
                    if (d.ok()) {
                        addCalcsAsText(stretch, before, items);
                        stretch = stretchFrom(s);
                        items.emplace_back(model::Decls{std::move(*d.value)});
                        consumed = true;
                        continue;
                    }
                    if (d.consumed) return failedPiece(std::move(d.error));
                    mergeInto(error, std::move(d.error));
                }
                auto t = text.run(s);
                if (t.ok()) {
                    consumed = true;
                    continue;
                }
                if (t.consumed) return failedPiece(std::move(t.error));
                mergeInto(error, std::move(t.error));
                auto l = line.run(s);
                if (l.ok()) {
                    consumed = true;
                    continue;
                }
                if (l.consumed) return failedPiece(std::move(l.error));
                mergeInto(error, std::move(l.error));
                addCalcsAsText(stretch, s.offset(), items);
                return {std::move(items), consumed, std::move(error)};
            }
        });
    return p;
}

const Parser<Item>& pItem() {
    static const Parser<Item> p = orElse(map(pCalcs(), [](std::vector<model::Calc> cs) { return Item(model::Calcs{std::move(cs)}); }),
                                         map(pDecls(), [](std::vector<model::Decl> ds) { return Item(model::Decls{std::move(ds)}); }));
    return p;
}

const Parser<std::vector<model::Calc>>& pExpression() {
    static const Parser<std::vector<model::Calc>> p = map(texreader::env(U"expression", expr()), [](model::Expr e) {
        return std::vector<model::Calc>{
            model::Calc{model::noGoal, {}, model::noGoal, model::noGoal, std::move(e), {}}};
    });
    return p;
}

}  // namespace provana::parser
