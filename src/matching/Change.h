// Change steps: functions that answer a value either with a new value or with
// "unchanged", so that a deep immutable value in which nothing changed stays the
// same value and is rebuilt only along the parts that changed.
//
// A change step on T is a callable from const T& to std::optional<T>: none means
// unchanged. Nothing compares a new value with the old one; a step that answers
// with a value equal to its input still counts as a change. A partial change
// step may also fail: it answers a PartialChange<T>.
#pragma once

#include <optional>
#include <utility>
#include <vector>

namespace provana::matching {

// The outcome of a partial change step: failed, unchanged, or changed with a new value.
template <class T>
class PartialChange {
public:
    static PartialChange failed() { return PartialChange(Kind::Failed, std::nullopt); }
    static PartialChange unchanged() { return PartialChange(Kind::Unchanged, std::nullopt); }
    static PartialChange changed(T value) { return PartialChange(Kind::Changed, std::move(value)); }

    bool isFailed() const { return kind_ == Kind::Failed; }
    bool isUnchanged() const { return kind_ == Kind::Unchanged; }
    bool isChanged() const { return kind_ == Kind::Changed; }
    // The new value; only for a changed outcome.
    const T& value() const { return *value_; }
    T& value() { return *value_; }

private:
    enum class Kind { Failed, Unchanged, Changed };
    PartialChange(Kind kind, std::optional<T> value) : kind_(kind), value_(std::move(value)) {}
    Kind kind_;
    std::optional<T> value_;
};

// The new value when f changes x, else x itself.
template <class T, class F>
T qDo(F&& f, const T& x) {
    std::optional<T> r = f(x);
    return r ? std::move(*r) : x;
}

// None when f fails on x; otherwise the new value, or x itself when unchanged.
template <class T, class F>
std::optional<T> qDoMaybe(F&& f, const T& x) {
    PartialChange<T> r = f(x);
    if (r.isFailed()) return std::nullopt;
    if (r.isUnchanged()) return x;
    return std::move(r.value());
}

// Unchanged when f leaves every element unchanged; otherwise the list with every
// changed element replaced. f is applied to every element in order.
template <class T, class F>
std::optional<std::vector<T>> qList(F&& f, const std::vector<T>& xs) {
    std::size_t i = 0;
    std::optional<T> first;
    for (; i < xs.size(); ++i) {
        first = f(xs[i]);
        if (first) break;
    }
    if (i == xs.size()) return std::nullopt;
    std::vector<T> out;
    out.reserve(xs.size());
    out.insert(out.end(), xs.begin(), xs.begin() + static_cast<std::ptrdiff_t>(i));
    out.push_back(std::move(*first));
    for (++i; i < xs.size(); ++i) {
        std::optional<T> r = f(xs[i]);
        out.push_back(r ? std::move(*r) : xs[i]);
    }
    return out;
}

// Failed as soon as f fails on an element (later elements are not examined);
// unchanged when no element changed; otherwise the list with the changed elements replaced.
template <class T, class F>
PartialChange<std::vector<T>> qListMaybe(F&& f, const std::vector<T>& xs) {
    std::vector<std::optional<T>> results;
    results.reserve(xs.size());
    bool any = false;
    for (auto& x : xs) {
        PartialChange<T> r = f(x);
        if (r.isFailed()) return PartialChange<std::vector<T>>::failed();
        if (r.isChanged()) {
            any = true;
            results.emplace_back(std::move(r.value()));
        } else {
            results.emplace_back(std::nullopt);
        }
    }
    if (!any) return PartialChange<std::vector<T>>::unchanged();
    std::vector<T> out;
    out.reserve(xs.size());
    for (std::size_t i = 0; i < xs.size(); ++i) out.push_back(results[i] ? std::move(*results[i]) : xs[i]);
    return PartialChange<std::vector<T>>::changed(std::move(out));
}

// Unchanged when f leaves x and g leaves y unchanged; otherwise the pair of new
// or old components. g is applied only when needed.
template <class A, class B, class F, class G>
std::optional<std::pair<A, B>> qPair(F&& f, G&& g, const std::pair<A, B>& p) {
    if (std::optional<A> x = f(p.first)) return std::make_pair(std::move(*x), qDo(g, p.second));
    if (std::optional<B> y = g(p.second)) return std::make_pair(p.first, std::move(*y));
    return std::nullopt;
}

// Unchanged when f leaves x and g leaves y unchanged; otherwise c applied to the
// new or old values.
template <class A, class B, class Ctor, class F, class G>
auto q2(Ctor&& c, F&& f, G&& g, const A& x, const B& y) -> std::optional<decltype(c(x, y))> {
    if (std::optional<A> x2 = f(x)) return c(*x2, qDo(g, y));
    if (std::optional<B> y2 = g(y)) return c(x, *y2);
    return std::nullopt;
}

}  // namespace provana::matching
