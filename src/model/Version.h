// How the program identifies itself: its name, its version, and the prefixes
// of status lines, step verdicts and goal reports. Kept below everything that
// prints them: the driver's status lines, the reports and the checker's texts.
//
// The two prefix printers append to the text they are given, like every
// `shows...` printer: a caller appends the prefix first and then the rest of
// its line.
#pragma once

#include "model/Options.h"

#include <string>
#include <string_view>

namespace provana::model {

inline constexpr std::string_view programName = "Provana";
inline constexpr std::string_view versionNumber = "0.2.29";
inline constexpr std::string_view version = "Provana-0.2.29";

static_assert(version.size() == programName.size() + 1 + versionNumber.size() &&
                  version.substr(0, programName.size()) == programName &&
                  version[programName.size()] == '-' &&
                  version.substr(programName.size() + 1) == versionNumber,
              "version is programName, \"-\" and versionNumber");

// The identification that begins status lines: the name alone under
// "--noVersion", else the name with its version.
inline std::string_view programId(const ProvanaOpts& opts) { return opts.opt_noVersion ? programName : version; }

// Appends " ─ " (blank, U+2500, blank), the program identification and ": ".
inline void programIdPrefix(const ProvanaOpts& opts, std::string& out) {
    out += " \u2500 ";
    out += programId(opts);
    out += ": ";
}

// Appends " &mdash; ", the program identification and ": ", unescaped.
inline void programIdPrefixHTML(const ProvanaOpts& opts, std::string& out) {
    out += " &mdash; ";
    out += programId(opts);
    out += ": ";
}

}  // namespace provana::model
