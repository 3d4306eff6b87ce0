/*
 * Holds the Greek name lists as shared tables built on first call. The lower-case list is derived
 * from the capital one and the full list joins the two, so a name added to the capitals turns up
 * in all three.
 */
#include "parser/OpGreek.h"

namespace provana::parser {

const std::vector<std::u32string>& greekUpper() {
    static const std::vector<std::u32string> names = {
        U"Alpha", U"Beta", U"Gamma",   U"Delta", U"Epsilon", U"Zeta",    U"Eta",   U"Theta",
        U"Iota",  U"Kappa", U"Lambda", U"Mu",    U"Nu",      U"Xi",      U"Omikron", U"Pi",
        U"Rho",   U"Sigma", U"Tau",    U"Ypsilon", U"Phi",   U"Chi",     U"Psi",   U"Omega",
    };
    return names;
}

const std::vector<std::u32string>& greekLower() {
    static const std::vector<std::u32string> names = [] {
        std::vector<std::u32string> lower = {U"varepsilon", U"varsigma", U"varphi"};
        // The name is taken by value because the shared capital list must stay as it is.
        for (std::u32string name : greekUpper()) {
            // For "Delta" this is 68 - 65 + 97 = 100, the code of 'd', which gives "delta".
            name[0] = name[0] - U'A' + U'a';  // the capital names begin with an ASCII capital
            lower.push_back(std::move(name));
        }
        return lower;
    }();
    return names;
}

const std::vector<std::u32string>& greek() {
    static const std::vector<std::u32string> names = [] {
        std::vector<std::u32string> all = greekUpper();
        all.insert(all.end(), greekLower().begin(), greekLower().end());
        return all;
    }();
    return names;
}

}  // namespace provana::parser
