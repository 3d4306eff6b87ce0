/*
 * Keeps the process's command-line arguments in one function-local static, which recording
 * replaces whole and which the option splitting reads afresh at each call.
 */
#include "driver/Options.h"

namespace provana::driver {

namespace {

std::vector<std::string>& argumentStore() {
    static std::vector<std::string> args;
    return args;
}

}  // namespace

void recordProcessArguments(std::vector<std::string> args) { argumentStore() = std::move(args); }

const std::vector<std::string>& processArguments() { return argumentStore(); }

std::pair<ProvanaOpts, std::vector<std::string>> getOptsAndArgs() {
    return getOpts(defaultOptions, processArguments());
}

}  // namespace provana::driver
