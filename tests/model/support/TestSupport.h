// Helpers shared by the model tests: printers of fixed texts, running a
// printer into a string, and the message of an internal error.
#pragma once

#include "common/InternalErrors.h"
#include "model/Print.h"

#include <string>
#include <vector>

namespace provana::model::testing {

inline Printer text(std::string s) {
    return [s = std::move(s)](std::string& out) { out += s; };
}

inline Printers texts(const std::vector<std::string>& ss) {
    Printers ps;
    for (const auto& s : ss) ps.push_back(text(s));
    return ps;
}

template <class F>
std::string printed(F&& f) {
    std::string out;
    f(out);
    return out;
}

using provana::internalErrorOf;

}  // namespace provana::model::testing
