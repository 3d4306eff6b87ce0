// Fuzz target: the input bytes are a document, checked as the program checks
// a file named on its command line. The driver's own `run` does the work with
// the program's services, except that the document comes from the input
// bytes instead of a file and that the page and the terminal output are
// dropped: decoding, reading, checking every calculation, the text report,
// the page and the summary all run, and nothing is written.
//
// Bytes that are not UTF-8 end as the program ends them, with its message.
// Anything else that escapes (an internal error, an exception of the library)
// or any sanitizer report is a finding.
//
// Each check (a step, a \ThisIs, a goal) may spend a thirty-second of the
// program's units of work: the sanitizer build runs a check 30 to 40 times
// slower than the program, and a check that spends its whole budget must end
// well within the fuzzer's time limit, as it ends in about a second in the
// program. The verdicts' texts are the program's. Work that the units do not
// bound still runs into the time limit.
#include "StackWorker.h"
#include "checker/CheckStep.h"
#include "driver/Main.h"
#include "sorts/Sorts.h"
#include "text/TextIO.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

// What the units of work of each check are divided by (see above).
constexpr std::uint64_t checkWorkDivisor = 32;

using provana::driver::Services;
using provana::driver::Terminal;

const Services& documentServices() {
    static const Services services = [] {
        Services s = provana::driver::realServices("UTF-8");
        s.writePage = [](const std::string&, std::string_view) {};
        return s;
    }();
    return services;
}

const Terminal& droppingTerminal() {
    static const Terminal terminal = [] {
        Terminal t;
        t.write = [](std::string_view) {};
        t.flush = [] {};
        t.readLine = []() -> std::optional<std::string> { return std::nullopt; };
        t.currentDirectory = [] { return std::string("/fuzz"); };
        return t;
    }();
    return terminal;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    provana::checker::setCheckWorkDivisor(checkWorkDivisor);
    provana::sorts::setSortWorkDivisor(checkWorkDivisor);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Services services = documentServices();
    services.readFile = [bytes](const std::string& fileName) {
        return provana::text::decodeText(std::string(bytes), fileName, "UTF-8");
    };
    try {
        provana::fuzz::runOnStackWorker([&] { provana::driver::run({"fuzz.tex"}, services, droppingTerminal()); });
    } catch (const provana::text::IOError&) {
        // Not UTF-8: the program reports it and ends with status 1.
    }
    return 0;
}
