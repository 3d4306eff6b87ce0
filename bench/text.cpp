// Decoding of documents and the character classes that the parsers test on
// every character.
#include "text/Unicode.h"
#include "text/Utf8.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A document of LaTeX text with mathematical characters, about 1 MB.
std::string sampleDocument() {
    // Mixes one- to four-byte UTF-8 sequences, such as C2 AC (¬), E2 88 A7 (∧) and F0 9D 94 B9
    // (𝔹).
    const std::string paragraph =
        "\\begin{calc}\n  \xC2\xAC(p \xE2\x88\xA7 q) \\CalcStep{=}{De Morgan (3.47)}\n"
        "  \xC2\xAC" "p \xE2\x88\xA8 \xC2\xAC" "q \xE2\x89\xA1 x\xE2\x82\x81 + \xF0\x9D\x94\xB9\n\\end{calc}\n"
        "Some ordinary text between the calculations, \xC3\xA9t\xC3\xA9.\n";
    // Appends whole paragraphs only, so the text never ends inside a multi-byte character.
    std::string doc;
    while (doc.size() < (1u << 20)) doc += paragraph;
    return doc;
}

void BM_DecodeUtf8(benchmark::State& state) {
    const std::string doc = sampleDocument();
    for (auto _ : state) benchmark::DoNotOptimize(provana::text::decodeUtf8(doc));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
}
BENCHMARK(BM_DecodeUtf8);

void BM_ClassifyCharacters(benchmark::State& state) {
    // Decoded before the loop, so only classification is timed; the dereference needs the sample
    // to stay valid UTF-8.
    const std::u32string text = *provana::text::decodeUtf8(sampleDocument());
    for (auto _ : state) {
        int count = 0;
        for (char32_t c : text) count += provana::text::isAlphaNum(c) + provana::text::isSpace(c);
        // Uses the sum, so the compiler cannot drop the loop.
        benchmark::DoNotOptimize(count);
    }
    // Counts code points, not bytes: ∧ is one item here but three bytes in BM_DecodeUtf8.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ClassifyCharacters);

}  // namespace

BENCHMARK_MAIN();
