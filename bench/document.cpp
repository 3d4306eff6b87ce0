// Throughput of the document reader on about 1 MB of realistic text: prose
// with sections, inline math and lists between calc environments (goals,
// \ThisIs statements, steps with hints citing laws, quantifications, sets,
// substitutions) and decls environments. Reports bytes of the UTF-8 document
// read per second. Also the two halves alone: prose only and calculations only.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <variant>

#include "LargeStack.h"
#include "parser/Document.h"
#include "text/Utf8.h"

namespace {

using namespace provana;

// Each entry is a complete piece that closes its own math and environments and ends in a newline,
// so the generator can join entries in any order. The newline matters most for the entry starting
// with a percent sign: without it, the TeX comment would swallow the start of whatever piece
// follows.
const char* const prose[] = {
    "We now prove the theorem stated in the previous section. The proof is a calculation; each step cites the "
    "law that justifies it, and the hints say which variables are replaced.\n",
    "Recall that $p \\vee q$ is symmetric and that \\textbf{Golden rule} relates $\\wedge$ and $\\vee$. "
    "See Chapter~3 for the details.\n",
    "\\begin{itemize}\n\\item the first case is trivial;\n\\item in the second case we use induction on $n$.\n"
    "\\end{itemize}\n",
    "% A comment that the reader skips, with symbols: { } $ = + < >\n",
    "\\section{Quantification} Quantifications such as $(\\forall x \\mid R \\spot P)$ are read only inside "
    "environments; here they are text.\n",
    "\\subsection*{Exercises} Prove (3.12), (3.13) and (3.14); then compare the two proofs, word by word, "
    "and count their steps.\n",
};

// Each entry holds a whole environment, from its begin to its end, so one draw never leaves a
// calculation open for the next.
const char* const calcs[] = {
    "\\begin{calc}[(3.24) Symmetry of $\\vee$: $p \\vee q \\equiv q \\vee p$]\n"
    "  p \\vee q\n\\CalcStep{\\equiv}{(3.24)}\n  q \\vee p\n\\end{calc}\n",
    "\\begin{calc}\n  \\neg (p \\wedge q) \\ThisIs{(3.47) De Morgan}\n"
    "\\CalcStep{\\equiv}{(3.47a) with $p, q := p, q$}\n  \\neg p \\vee \\neg q\n"
    "\\CalcStep{\\equiv}{Double negation (3.12)}\n  \\neg \\neg (\\neg p \\vee \\neg q)\n\\end{calc}\n",
    "\\begin{calc}\n  (\\forall i \\mid 0 \\leq i < n + 1 \\spot f(i) = 0)\n"
    "\\CalcStep{\\equiv}{(8.23) Split off term}\n"
    "  (\\forall i \\mid 0 \\leq i < n \\spot f(i) = 0) \\wedge f(n) = 0\n"
    "\\CalcStep{\\Rightarrow}{(3.76b) Weakening}\n  f(n) = 0\n\\also\n"
    "  x \\cdot (y + z)\n\\CalcStep{=}{Distributivity}\n  x \\cdot y + x \\cdot z\n\\end{calc}\n",
    "\\begin{calc}\n  \\{x : \\ZZ \\mid 0 < x \\spot x \\cdot x\\} \\cap S\n"
    "\\CalcStep{=}{(11.3) Membership, with $e := x \\cdot x$}\n"
    "  \\{x : \\ZZ \\mid 0 < x \\wedge x \\cdot x \\in S \\spot x \\cdot x\\}\n"
    "\\CalcStep{\\subseteq}{}\n  S[x := y + 1]\n\\ThisIs{\\textbf{Lemma} 4}\n\\end{calc}\n",
    "\\begin{decls}\n  i, n : \\ZZ \\remark{indices}\n\\also\n  f \\declType \\NN \\rightarrow \\NN\n"
    "\\also\n  P \\declEquiv (\\forall i \\mid 0 \\leq i < n \\spot f(i) = 0)\n\\end{decls}\n",
};

// At least one flag must be true, or the text never grows and the loop does not end. Pieces are
// appended whole, so the result runs slightly past the requested size. The fixed seed gives the
// same document on every run, which keeps timings comparable.
std::u32string generate(std::size_t bytes, bool withProse, bool withCalcs) {
    std::mt19937 rng(20240611);
    std::string out = "\\documentclass{article}\n\\begin{document}\n";
    while (out.size() < bytes) {
        if (withProse) {
            // The remainder is 0, 1 or 2, so a round adds one to three prose pieces; a remainder
            // of 2 gives n = 3.
            for (int i = 0, n = 1 + static_cast<int>(rng() % 3); i < n; ++i) out += prose[rng() % std::size(prose)];
        }
        if (withCalcs) out += calcs[rng() % std::size(calcs)];
    }
    out += "\\end{document}\n";
    // The pieces are plain ASCII, hence valid UTF-8, and each byte decodes to one code point.
    return *text::decodeUtf8(out);
}

void read(benchmark::State& state, bool withProse, bool withCalcs) {
    // Generating and measuring the text stay outside the timed loop.
    const std::u32string document = generate(std::size_t{1} << 20, withProse, withCalcs);
    const std::size_t bytes = text::encodeUtf8(document).size();
    for (auto _ : state) {
        // Entering the large stack happens in every iteration, so its cost is part of the measured
        // time.
        runOnLargeStack([&] {
            auto r = parser::readDocument(document, "bench.tex");
            // A result holding a string is a failed read, and its message is reported as the
            // benchmark's error.
            if (std::holds_alternative<std::string>(r)) state.SkipWithError(std::get<std::string>(r).c_str());
            benchmark::DoNotOptimize(r);
        });
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void Document(benchmark::State& state) { read(state, true, true); }
void ProseOnly(benchmark::State& state) { read(state, true, false); }
void CalculationsOnly(benchmark::State& state) { read(state, false, true); }

// Wall-clock time counts the reading whichever thread runOnLargeStack uses, whereas the default
// CPU time covers the benchmark's own thread.
BENCHMARK(Document)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ProseOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CalculationsOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
