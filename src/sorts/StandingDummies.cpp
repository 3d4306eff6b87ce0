// Which pairs of binders stand (StandingDummies.h): one walk of each term,
// with the names in scope, then the pairs that fall taking those that stand
// with them along.
#include "sorts/StandingDummies.h"

#include "matching/Budget.h"
#include "model/Operators.h"
#include "model/Terms.h"

#include <string_view>
#include <unordered_map>

namespace provana::sorts {
namespace {

using matching::Term;
using matching::TermKind;

// What a name resolves to where it is met: a pair's dummy (the pair's
// index), a dummy of a binder that belongs to no pair, or a free name.
constexpr int unpairedName = -1, freeName = -2;
// A node met as a value, not within a type.
constexpr int asValue = -1;

bool isBinder(const Term& t) {
    return t.kind() == TermKind::Appl && t.args().size() == 3 && model::quantToBin(t.op()).has_value();
}

// The dummies of a binder's list, each name with its type (null for none);
// false for a list of another shape.
bool dummiesOf(const Term& list, std::vector<std::pair<std::string_view, const Term*>>& out) {
    return model::forEachDummy(list, [&](const Term& name, const Term* type) {
               matching::spendWork();
               out.emplace_back(name.name(), type);
           }) == nullptr;
}

// The walks of the two terms and what they find of each pair.
class Standing {
public:
    explicit Standing(std::size_t pairs) : knocked_(pairs, false), fate_(pairs) {
        for (int side = 0; side < 2; ++side) {
            typeNames_[side].resize(pairs);
            visited_[side].assign(pairs, false);
        }
    }

    // Walks one term (side 0: the one the rewrite started from, 1: the one
    // it reached) with the pairs' binders of that side; false where the
    // term holds a shape that lets no pair stand.
    bool walk(const Term& root, int side, const std::unordered_map<const matching::TermNode*, int>& pairOf);

    void knock(int pair) { knocked_[static_cast<std::size_t>(pair)] = true; }

    // What stands once the two walks are made.
    std::vector<bool> result() {
        const std::size_t n = knocked_.size();
        for (std::size_t c = 0; c < n; ++c) {
            bool lacks = !visited_[0][c] || !visited_[1][c] || typeNames_[0][c] != typeNames_[1][c];
            for (const int r : typeNames_[0][c]) lacks = lacks || r == unpairedName;
            if (lacks) knocked_[c] = true;
        }
        // A pair whose types name another pair's dummies stands or falls with it.
        std::vector<std::size_t> fall;
        for (std::size_t c = 0; c < n; ++c)
            if (knocked_[c]) fall.push_back(c);
        while (!fall.empty()) {
            const std::size_t c = fall.back();
            fall.pop_back();
            for (const int other : fate_[c]) {
                matching::spendWork();
                if (!knocked_[static_cast<std::size_t>(other)]) {
                    knocked_[static_cast<std::size_t>(other)] = true;
                    fall.push_back(static_cast<std::size_t>(other));
                }
            }
        }
        std::vector<bool> stands(n);
        for (std::size_t c = 0; c < n; ++c) stands[c] = !knocked_[c];
        return stands;
    }

private:
    struct Frame {
        int pair;  // or unpairedName
        std::vector<std::pair<std::string_view, const Term*>> dummies;
    };
    struct Task {
        enum Kind : std::uint8_t { Visit, Open, Close } kind;
        const Term* t;
        int where;  // Visit: asValue, or the frame whose types hold the node; Open, Close: the frame
    };

    void meet(std::string_view name, int where, int side) {
        auto at = scope_.find(name);
        const int r = at == scope_.end() || at->second.empty() ? freeName : at->second.back();
        if (where == asValue) {
            if (r >= 0) knock(r);
            return;
        }
        const Frame& f = frames_[static_cast<std::size_t>(where)];
        // A type that names its own binder's dummy reads it as neither term may.
        for (const auto& [own, type] : f.dummies)
            if (own == name && f.pair >= 0) knock(f.pair);
        if (f.pair < 0) {
            if (r >= 0) knock(r);
            return;
        }
        typeNames_[side][static_cast<std::size_t>(f.pair)].push_back(r);
        if (r >= 0 && r != f.pair) {
            fate_[static_cast<std::size_t>(r)].push_back(f.pair);
            fate_[static_cast<std::size_t>(f.pair)].push_back(r);
        }
    }

    std::vector<bool> knocked_;
    std::vector<std::vector<int>> typeNames_[2];  // per pair, what the names in its types resolve to, in order
    std::vector<bool> visited_[2];
    std::vector<std::vector<int>> fate_;
    std::vector<Frame> frames_;
    std::unordered_map<std::string_view, std::vector<int>> scope_;
};

bool Standing::walk(const Term& root, int side, const std::unordered_map<const matching::TermNode*, int>& pairOf) {
    frames_.clear();
    scope_.clear();
    std::vector<Task> tasks{{Task::Visit, &root, asValue}};
    while (!tasks.empty()) {
        const Task task = tasks.back();
        tasks.pop_back();
        matching::spendWork();
        if (task.kind != Task::Visit) {
            const Frame& f = frames_[static_cast<std::size_t>(task.where)];
            matching::spendWork(f.dummies.size());
            for (const auto& [name, type] : f.dummies) {
                std::vector<int>& bound = scope_[name];
                if (task.kind == Task::Open)
                    bound.push_back(f.pair);
                else
                    bound.pop_back();
            }
            continue;
        }
        const Term& t = *task.t;
        switch (t.kind()) {
            case TermKind::Const: continue;
            case TermKind::Var: meet(t.name(), task.where, side); continue;
            case TermKind::C:
                tasks.push_back({Task::Visit, &t.get<matching::C>()->left, task.where});
                tasks.push_back({Task::Visit, &t.get<matching::C>()->right, task.where});
                continue;
            case TermKind::AC:
            case TermKind::Appl: break;
        }
        if (!isBinder(t)) {
            for (const Term& a : t.args()) tasks.push_back({Task::Visit, &a, task.where});
            continue;
        }
        // A binder within a type, or one whose list is of another shape,
        // binds names in ways this walk does not follow.
        if (task.where != asValue) return false;
        Frame f{unpairedName, {}};
        if (!dummiesOf(t.args()[0], f.dummies)) return false;
        if (auto at = pairOf.find(&t.node()); at != pairOf.end()) {
            f.pair = at->second;
            if (visited_[side][static_cast<std::size_t>(f.pair)]) knock(f.pair);  // met twice
            visited_[side][static_cast<std::size_t>(f.pair)] = true;
        }
        const int frame = static_cast<int>(frames_.size());
        frames_.push_back(std::move(f));
        // The types first, where the binder's own dummies are not yet bound;
        // then the range and the body, where they are.
        tasks.push_back({Task::Close, nullptr, frame});
        tasks.push_back({Task::Visit, &t.args()[2], asValue});
        tasks.push_back({Task::Visit, &t.args()[1], asValue});
        tasks.push_back({Task::Open, nullptr, frame});
        for (const auto& [name, type] : frames_.back().dummies)
            if (type) tasks.push_back({Task::Visit, type, frame});
    }
    return true;
}

}  // namespace

std::vector<bool> standingBinders(const Term& from, const Term& target,
                                  const std::vector<std::pair<const Term*, const Term*>>& pairs) {
    const std::vector<bool> none(pairs.size(), false);
    if (((from.symbolBits() | target.symbolBits()) & matching::substitutionBit) != 0) return none;
    Standing standing(pairs.size());
    std::unordered_map<const matching::TermNode*, int> pairOf[2];
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        const int pair = static_cast<int>(k);
        const auto& [a, b] = pairs[k];
        matching::spendWork();
        if (a->op() != b->op() || !matching::termEquals(a->args()[0], b->args()[0])) standing.knock(pair);
        // A binder of two pairs (one node at two places) lets neither stand.
        for (const auto& [side, node] : {std::pair{0, &a->node()}, std::pair{1, &b->node()}})
            if (auto [at, fresh] = pairOf[side].emplace(node, pair); !fresh) {
                standing.knock(pair);
                standing.knock(at->second);
            }
    }
    if (!standing.walk(from, 0, pairOf[0]) || !standing.walk(target, 1, pairOf[1])) return none;
    return standing.result();
}

}  // namespace provana::sorts
