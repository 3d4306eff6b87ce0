#include "text/Graphemes.h"

#include <utf8proc.h>

namespace provana::text {

bool continuesCluster(char32_t previous, char32_t next, ClusterState& state) {
    // The library reads code points alone; a value beyond them is a cluster
    // of its own.
    if (previous > 0x10FFFF || next > 0x10FFFF) return false;
    return !utf8proc_grapheme_break_stateful(static_cast<utf8proc_int32_t>(previous),
                                             static_cast<utf8proc_int32_t>(next), &state);
}

}  // namespace provana::text
