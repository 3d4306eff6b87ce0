/*
 * Looks for a counter-model of a law by evaluating it in small finite models. The shorter
 * overloads of `checkInModels` fill in the provisos and then the sorts; the longest one compiles
 * the law for each reading of ⋆ and each way of reading the sorts, and runs the result through
 * universes of growing size. A model is a vector of digits, each below its radix, which makes
 * counting, stepping, sampling and shrinking plain arithmetic. The first counter-model ends the
 * work on its reading of ⋆, while the other readings are still checked. A law that cannot be
 * evaluated under one reading ends the whole check.
 */
#include "laws/support/ModelCheck.h"

#include "laws/LawFormula.h"
#include "laws/support/ModelEval.h"
#include "model/Chars.h"
#include "model/FreeVars.h"
#include "model/Operators.h"
#include "model/Terms.h"
#include "sorts/Sorts.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <random>
#include <string_view>

namespace provana::laws::models {

namespace {

using model::Expr;

// The quantifiers whose operator is idempotent (⊍, which joins sets, is their union).
constexpr std::u32string_view idempotentQuantifiers = U"∀∃⋂⋃⇊⇈⨃";

// Decides whether `readingsOf` gives one reading or one for each quantifier. ⋆ can stand as a
// binary operator or as a quantifier, so both places are tested, and the other branches pass on
// the answer of their parts.
bool hasGeneric(const Expr& e) {
    if (auto* u = model::as<model::Un>(e)) return hasGeneric(u->operand);
    if (auto* b = model::as<model::Bin>(e)) return b->op == U'⋆' || hasGeneric(b->left) || hasGeneric(b->right);
    if (auto* v = model::as<model::VarArgs>(e))
        return std::any_of(v->args.begin(), v->args.end(), hasGeneric);
    if (auto* s = model::as<model::Subst>(e))
        return hasGeneric(s->body) || std::any_of(s->replacements.begin(), s->replacements.end(), hasGeneric);
    if (auto* q = model::as<model::Quant>(e))
        return q->quantifier == U'⋆' || (q->range && hasGeneric(*q->range)) || hasGeneric(q->body);
    if (auto* en = model::as<model::SetEnum>(e))
        return std::any_of(en->elements.begin(), en->elements.end(), hasGeneric);
    if (auto* c = model::as<model::SetCompr>(e))
        return (c->range && hasGeneric(*c->range)) || (c->term && hasGeneric(*c->term));
    return false;
}

// The product of the radices, held at the largest 64-bit value when it would overflow. Without
// radices it is 1, for the one model that has no digits.
std::uint64_t modelCount(const std::vector<std::uint32_t>& radices) {
    std::uint64_t count = 1;
    for (std::uint32_t r : radices) {
        // A digit without values leaves no model. Returning here also keeps the next line from
        // dividing by zero.
        if (r == 0) return 0;
        // Tested by division before multiplying, since the product itself would wrap around and
        // could pass for a small count that is enumerated.
        if (count > std::numeric_limits<std::uint64_t>::max() / r) return std::numeric_limits<std::uint64_t>::max();
        count *= r;
    }
    return count;
}

// "x", "x and y", "x, y and z".
std::string listed(const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i)
        out += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return out;
}

// Whether the model is a counter-model: its conditions hold, every term has a
// value and the formula is false.
bool falsifies(Evaluator& ev, const Digits& model) {
    // Both results are optional. An undefined condition differs from true and rules the model out;
    // an undefined formula is not equal to false, so it makes no counter-model either.
    if (ev.conditionsHold(model) != true) return false;
    return ev.holds(model) == false;
}

// Lowers each digit of the counter-model as far as it stays one, pass after pass.
void shrink(Evaluator& ev, Digits& model) {
    // Lowering one digit can make room for lowering an earlier one, hence the repeated passes;
    // eight is the upper limit, and a pass without change ends the work sooner. The model stays a
    // counter-model throughout, because a smaller one replaces it only after `falsifies` has
    // accepted it.
    for (int pass = 0; pass < 8; ++pass) {
        bool changed = false;
        for (std::size_t i = 0; i < model.size(); ++i) {
            // Values are tried from 0 upwards, so the first that works is the least for this digit
            // with the others as they are. A digit of 3 is tried at 0, 1 and 2.
            for (std::uint32_t v = 0; v < model[i]; ++v) {
                Digits smaller = model;
                smaller[i] = v;
                if (falsifies(ev, smaller)) {
                    model = std::move(smaller);
                    changed = true;
                    break;
                }
            }
        }
        if (!changed) return;
    }
}

// `evaluated` counts the models where the conditions held and the formula had a value, the
// counter-model included.
struct UniverseResult {
    std::uint64_t evaluated = 0;
    std::optional<Digits> counter;
};

// The models of one universe, all of them or the sample; stops at the first counter-model.
UniverseResult runUniverse(Evaluator& ev, std::uint64_t count, bool sampled, std::uint64_t sampleSize,
                           std::uint64_t seed) {
    UniverseResult out;
    const auto& radices = ev.radices();
    // The zero vector is the first model of an enumeration, which is why the stepping below starts
    // at k = 1.
    Digits model(radices.size(), 0);
    std::mt19937_64 random(seed);
    const std::uint64_t n = sampled ? sampleSize : count;
    for (std::uint64_t k = 0; k < n; ++k) {
        if (sampled) {
            // Needs radices above zero; the caller skips a universe whose count is 0. The standard
            // fixes the sequence of mt19937_64, so a seed draws the same models on every platform.
            // A model can be drawn twice and is then counted twice.
            for (std::size_t i = 0; i < model.size(); ++i) model[i] = static_cast<std::uint32_t>(random() % radices[i]);
        } else if (k > 0) {
            // Counts like an odometer with the first digit fastest: a digit that reaches its radix
            // goes back to 0 and carries into the next. With radices 2 and 3 the models are 00,
            // 10, 01, 11, 02, 12.
            for (std::size_t i = 0; i < model.size() && ++model[i] == radices[i]; ++i) model[i] = 0;
        }
        if (ev.conditionsHold(model) != true) continue;
        const std::optional<bool> holds = ev.holds(model);
        if (!holds) continue;
        ++out.evaluated;
        if (!*holds) {
            out.counter = model;
            return out;
        }
    }
    return out;
}

}  // namespace

// Every verdict text made here starts with this label, and `checkCoinciding` cuts it off by
// comparing the prefix, so the two must stay in step. The position tells apart laws that share a
// number.
std::string lawLabel(const model::Law& law, std::size_t position) {
    std::string out = law.numbers.empty() ? "(no number)" : law.numbers.front();
    out += " ";
    if (law.names.empty()) {
        showsLawFormula(law.formula, out);
    } else {
        out += law.names.front();
    }
    return out + " [position " + std::to_string(position) + "]";
}

std::vector<Reading> readingsOf(const model::Law& law) {
    // The pair {⋆, ⋆} means that there is nothing to replace; `checkInModels` recognises a law
    // without ⋆ by it.
    if (!hasGeneric(law.formula)) return {Reading{U'⋆', U'⋆'}};
    const bool idempotent = std::any_of(law.conditions.begin(), law.conditions.end(), [](const model::LawCondition& c) {
        return c.kind == model::ConditionKind::Idempotent;
    });
    std::vector<Reading> out;
    for (const auto& [op, quantifier] : model::quantOps) {
        if (quantifier == U'★') continue;
        // Under the condition Idempotent, ∀ stays and ∑ is left out, as it is not among the
        // idempotent quantifiers.
        if (idempotent && idempotentQuantifiers.find(quantifier) == std::u32string_view::npos) continue;
        out.push_back(Reading{quantifier, op});
    }
    return out;
}

std::string showReading(const Reading& r) { return model::charText(r.quantifier) + " and " + model::charText(r.op); }

Verdict checkInModels(const model::Law& law, std::size_t position, const std::vector<model::NotOccurs>& provisos,
                      const sorts::SortSchema& sorts, const Limits& limits) {
    Verdict verdict;
    const std::vector<Reading> readings = readingsOf(law);
    // The second test catches a law with ⋆ that is left with a single reading.
    const bool generic = readings.size() > 1 || readings.front().quantifier != U'⋆';
    // The sorts open to a set or a number are read as int, then as sets where
    // the law has any; where a number sort admits ℕ, the law is read at the
    // naturals too, and where one reaches ℚ, at the rationals.
    const std::vector<std::string> open = openToSetOrNum(sorts);
    // The integers come first, so a law that is false there is reported with such a counter-model
    // and the other ways are not tried for that reading.
    std::vector<ReadAs> ways = {ReadAs::Int};
    if (!open.empty()) ways.push_back(ReadAs::Set);
    if (admitsNaturals(sorts)) ways.push_back(ReadAs::Nat);
    if (reachesRationals(sorts)) ways.push_back(ReadAs::Rat);
    const std::string asSets = " with " + listed(open) + (open.size() == 1 ? " a set" : " sets");
    std::string firstCounter;
    for (std::size_t ri = 0; ri < readings.size(); ++ri) {
        const Reading& reading = readings[ri];
        bool readingFalse = false;
        for (ReadAs way : ways) {
            if (readingFalse) break;
            const std::string generically = generic ? " with ⋆ read as " + showReading(reading) : "";
            std::string under = generically + (way == ReadAs::Set   ? asSets
                                               : way == ReadAs::Rat ? " at the rationals"
                                               : way == ReadAs::Nat ? " at the naturals"
                                                                    : "");
            try {
                CompiledLaw compiled = compileReading(law, reading, provisos, sorts, way);
                // Which numbers change their reading is known only after compiling. The `continue`
                // also passes over the test for zero evaluated models, so a way with nothing to
                // renumber is no failure.
                if (way == ReadAs::Rat || way == ReadAs::Nat) {
                    // Nothing to read at the rationals where every such number is an operand of ⋯.
                    if (compiled.renumbered.empty()) continue;
                    under = generically + " with " + listed(compiled.renumbered) +
                            (way == ReadAs::Rat ? " rational" : " natural");
                }
                std::uint64_t evaluated = 0;
                for (int atoms = 0; atoms <= (compiled.usesAtoms ? maxAtoms : 0); ++atoms) {
                    Evaluator ev(compiled, atoms);
                    const std::uint64_t count = modelCount(ev.radices());
                    if (count == 0) continue;
                    // A universe with exactly `exhaustive` models is still enumerated; one more
                    // and it is sampled.
                    const bool sampled = count > limits.exhaustive;
                    // Depends only on where the check stands, so a run can be repeated. Position
                    // 2, second reading (ri = 1) and 3 atoms give 2000006 + 1009 + 3 = 2001018,
                    // plus 101 times the value of `way`. Reordering the laws or the readings
                    // changes the samples.
                    const std::uint64_t seed = position * 1000003u + ri * 1009u + static_cast<std::uint64_t>(way) * 101u +
                                               static_cast<std::uint64_t>(atoms);
                    UniverseResult r = runUniverse(ev, count, sampled, limits.sample, seed);
                    evaluated += r.evaluated;
                    if (sampled) {
                        verdict.sampled.push_back((generic ? showReading(reading) + ", " : std::string()) +
                                                  (way == ReadAs::Set   ? "as sets, "
                                                   : way == ReadAs::Rat ? "at the rationals, "
                                                   : way == ReadAs::Nat ? "at the naturals, "
                                                                        : std::string()) +
                                                  (compiled.usesAtoms ? std::to_string(atoms) + " atoms: " : std::string()) +
                                                  std::to_string(limits.sample) + " of " +
                                                  (count == std::numeric_limits<std::uint64_t>::max() ? std::string("more than 2^64")
                                                                                                      : std::to_string(count)) +
                                                  " models");
                    }
                    if (r.counter) {
                        shrink(ev, *r.counter);
                        verdict.kind = Verdict::Kind::False;
                        if (generic) verdict.falseReadings.push_back(showReading(reading));
                        readingFalse = true;
                        // Text and `falseAs` are set together and only once, so both describe the
                        // same counter-model.
                        if (firstCounter.empty()) {
                            firstCounter = lawLabel(law, position) + " is false" + under + ":" + ev.describe(*r.counter);
                            verdict.falseAs = way;
                        }
                        break;
                    }
                }
                verdict.evaluated += evaluated;
                // A law that was evaluated nowhere must not count as holding. The handler just
                // below turns this into a verdict; it cannot follow a counter-model, which is
                // itself an evaluated model.
                if (evaluated == 0) throw NotEvaluable("no model satisfies its conditions with its terms defined");
            } catch (const NotEvaluable& e) {
                // Returns at once and replaces a False found under an earlier reading. `under`
                // names the reading that failed.
                verdict.kind = Verdict::Kind::NotEvaluable;
                verdict.sortsDisagree = dynamic_cast<const SortsDisagree*>(&e) != nullptr;
                verdict.text = lawLabel(law, position) + under + ": " + e.what();
                return verdict;
            }
        }
    }
    if (verdict.kind == Verdict::Kind::False) {
        verdict.text = firstCounter;
        // With a single false reading the first text already names it; from two on, the list
        // repeats the first along with the others.
        if (verdict.falseReadings.size() > 1) {
            verdict.text += "\n  false with ⋆ read as ";
            for (std::size_t i = 0; i < verdict.falseReadings.size(); ++i)
                verdict.text += (i ? "; " : "") + verdict.falseReadings[i];
        }
    }
    return verdict;
}

Verdict checkInModels(const model::Law& law, std::size_t position, const std::vector<model::NotOccurs>& provisos,
                      const Limits& limits) {
    const std::optional<sorts::SortSchema> sorts = sorts::lawSorts(model::toTerm(law.formula), sorts::lawSortMarks(law));
    if (!sorts) {
        // The inferences disagree unless the models find no sorts either.
        Verdict verdict = checkInModels(law, position, provisos, sorts::SortSchema{}, limits);
        // With an empty schema the models' own inference decides. If it fails too, its verdict
        // stands; if the law could be evaluated, whether true or false, the two inferences
        // disagree and that is reported instead.
        if (verdict.kind == Verdict::Kind::NotEvaluable) return verdict;
        verdict.kind = Verdict::Kind::NotEvaluable;
        verdict.sortsDisagree = true;
        verdict.text = lawLabel(law, position) + ": the program finds no sorts for it, but the models do";
        return verdict;
    }
    return checkInModels(law, position, provisos, *sorts, limits);
}

Verdict checkInModels(const model::Law& law, std::size_t position, const Limits& limits) {
    return checkInModels(law, position, model::lawProvisos(law), limits);
}

}  // namespace provana::laws::models
