// The breadth-first rewriting search, one level per step, and its grouped
// variant, in which one left side serves several right sides.
#include "matching/Rewrite.h"

#include <algorithm>
#include <unordered_set>

#include "matching/RewritePlaces.h"

namespace provana::matching {

namespace {

const FreshAction& rewriteBFresh() {
    static const FreshAction fresh = mkFresh("Rewrite.rewriteB");
    return fresh;
}

}  // namespace

// ---- the breadth-first search --------------------------------------------------

namespace {

// The steps held by a chain of trace nodes (newest first through parent
// links), in application order.
template <class Node, class Step>
std::vector<Step> stepsOf(const std::shared_ptr<const Node>& trace, Step Node::*step) {
    std::vector<Step> out;
    for (const Node* n = trace.get(); n; n = n->parent.get()) out.push_back(n->*step);
    std::reverse(out.begin(), out.end());
    return out;
}

// The breadth-first search of check and checkB over `levels` levels.
// runLevel(i, frontier, sink) makes the steps of level i from the frontier
// and hands each (element, step, new term) to the sink. The first new term
// equal to the target ends the search with its trace; within a level a term
// already met in that level is dropped.
template <class Element, class Step, class RunLevel>
std::optional<std::vector<Step>> searchLevels(std::size_t levels, const Term& start, const Term& target,
                                              RunLevel runLevel) {
    using Node = typename decltype(Element::trace)::element_type;
    std::vector<Element> frontier{{nullptr, start}};
    for (std::size_t i = 0; i < levels; ++i) {
        std::unordered_set<Term, TermHash, TermEquality> seen;
        std::vector<Element> next;
        std::optional<std::vector<Step>> found;
        auto sink = [&](const Element& from, const Step& step, const Term& z) {
            if (termEquals(z, target)) {
                found = traceOf(from.trace);
                found->push_back(step);
                return false;
            }
            if (!seen.insert(z).second) return true;
            next.push_back({std::make_shared<const Node>(Node{step, from.trace}), z});
            return true;
        };
        runLevel(i, frontier, sink);
        if (found) return found;
        frontier = std::move(next);
    }
    return std::nullopt;
}

}  // namespace

Trace traceOf(const TracePtr& trace) { return stepsOf(trace, &TraceNode::entry); }

bool level(const Generator& generator, const std::vector<Rewriter>& rewriters,
           const std::vector<FrontierElement>& frontier, LevelSink sink) {
    for (auto& element : frontier) {
        for (auto& rewriter : rewriters) {
            bool go = generator(element.term, [&](const Term& u) {
                return rewriter(u, [&](const Entry& step, const Term& result) {
                    return generator(result, [&](const Term& z) { return sink(element, step, z); });
                });
            });
            if (!go) return false;
        }
    }
    return true;
}

std::optional<Trace> check(const Generator& generator, const std::vector<std::vector<Rewriter>>& levels,
                           const Term& start, const Term& target) {
    return searchLevels<FrontierElement, Entry>(
        levels.size(), start, target, [&](std::size_t i, const std::vector<FrontierElement>& frontier, auto& sink) {
            return level(generator, levels[i], frontier, sink);
        });
}

// ---- the grouped variant -------------------------------------------------------

namespace {

class GroupRewriter {
public:
    // dropsRepeats: the caller keeps only the first result for each new term, so
    // repeated matches may be left out when the supply cannot run out.
    GroupRewriter(const LeafPrinters& printers, const FreshAction& fresh, const Group& group, bool dropsRepeats)
        : printers_(printers), fresh_(fresh), group_(group), dropsRepeats_(dropsRepeats) {}

    using Payload = GroupItem;
    using Sink = GroupAltSink;

    bool run(const Term& t, FreshSupply s, Sink k) { return rewriteEverywhere(*this, t, s, k); }

    bool binds(const Term&, std::size_t) const { return false; }
    // The grouped variant keeps no places.
    bool enterArg(const Term&, std::size_t) { return false; }
    void leaveArg() {}

    // The left side against the whole of t, each match giving every right side.
    bool atRoot(const Term& t, FreshSupply s, Sink k) {
        return matchAt(printers_, fresh_, group_.left, t, s, dropsRepeats_ && s.unbounded(),
                       [&](const Subst& sigma, FreshSupply s2) {
                           for (auto& [r, payload] : group_.rights)
                               if (!k(applySubst(sigma, r), GroupItem{{group_.left, r}, payload}, s2)) return false;
                           return true;
                       });
    }

    // The left side against proper sub-collections of the arguments of t, an
    // AC node of op.
    bool atExtension(char32_t op, const Term& t, FreshSupply s, Sink k) {
        FreshSupply s1 = s;
        Term v = fresh_.drawVar(s1);
        return matchAt(printers_, fresh_, applyAC(op, v, group_.left), t, s1, dropsRepeats_ && s1.unbounded(),
                       [&](const Subst& sigma, FreshSupply s2) {
                           for (auto& [r, payload] : group_.rights)
                               if (!k(applySubst(sigma, applyAC(op, v, r)), GroupItem{{group_.left, r}, payload}, s2))
                                   return false;
                           return true;
                       });
    }

private:
    const LeafPrinters& printers_;
    const FreshAction& fresh_;
    const Group& group_;
    bool dropsRepeats_;
};

}  // namespace

namespace {

bool rewriteGroup(const LeafPrinters& printers, const FreshAction& fresh, FreshSupply supply, const Group& group,
                  bool dropsRepeats, const Term& t, GroupAltSink sink) {
    FreshScope scope;
    scope.noteTerm(group.left);
    for (auto& r : group.rights) scope.noteTerm(r.first);
    const Term* const terms[] = {&t};
    bool entered = scope.enter(supply, terms);
    GroupRewriter rewriter(printers, fresh, group, dropsRepeats);
    if (!entered) return rewriter.run(t, supply, sink);
    return rewriter.run(t, supply, [&](const Term& u, const GroupItem& e, FreshSupply s) {
        return sink(u, e, FreshScope::leave(s));
    });
}

}  // namespace

bool rewriteB(const LeafPrinters& printers, const FreshAction& fresh, FreshSupply supply, const Group& group,
              const Term& t, GroupAltSink sink) {
    return rewriteGroup(printers, fresh, supply, group, false, t, sink);
}

bool rewriteBP(const LeafPrinters& printers, FreshSupply supply, const Group& group, const Term& t,
               GroupResultSink sink) {
    std::unordered_set<Term, TermHash, TermEquality> seen;
    return rewriteGroup(printers, rewriteBFresh(), supply, group, true, t, [&](const Term& u, const GroupItem& e, FreshSupply) {
        if (!seen.insert(u).second) return true;
        return sink(u, e);
    });
}

std::vector<GroupItem> traceOf(const GroupTracePtr& trace) { return stepsOf(trace, &GroupTraceNode::applied); }

bool levelB(const LeafPrinters& printers, FreshSupply supply, const std::vector<Group>& groups,
            const std::vector<GroupFrontierElement>& frontier, GroupLevelSink sink) {
    for (auto& element : frontier)
        for (auto& group : groups) {
            bool go = rewriteBP(printers, supply, group, element.term,
                                [&](const Term& u, const GroupItem& e) { return sink(element, e, u); });
            if (!go) return false;
        }
    return true;
}

std::optional<std::vector<GroupItem>> checkB(const LeafPrinters& printers, FreshSupply supply,
                                             const std::vector<std::vector<GroupItem>>& levels, const Term& start,
                                             const Term& target) {
    return searchLevels<GroupFrontierElement, GroupItem>(
        levels.size(), start, target,
        [&](std::size_t i, const std::vector<GroupFrontierElement>& frontier, auto& sink) {
            std::vector<Group> groups = groupEqus(printers, supply, levels[i]);
            return levelB(printers, supply, groups, frontier, sink);
        });
}

}  // namespace provana::matching
