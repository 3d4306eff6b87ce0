// The options record of a run: the three switches, as every stage that
// depends on them reads them. The driver sets them from the command line
// (driver/Options.h); the report printers read `opt_noVersion`.
#pragma once

namespace provana::model {

// The options of a run; all false by default, never changed in place.
struct ProvanaOpts {
    bool opt_quiet = false;      // "-q": leave out the text report of the checked document
    bool opt_noVersion = false;  // "--noVersion": identify the program by its name alone
    bool opt_beamer = false;     // "--beamer": accepted and stored; nothing reads it

    friend bool operator==(const ProvanaOpts&, const ProvanaOpts&) = default;
};

inline constexpr ProvanaOpts defaultOptions{};

}  // namespace provana::model
