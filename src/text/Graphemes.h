// Where one character as a reader sees it ends: the boundaries of extended
// grapheme clusters (Unicode Standard Annex #29), through utf8proc's
// character database. A letter and the combining marks after it, or the
// jamo of one Hangul syllable, are one such character.
#pragma once

#include <cstdint>

namespace provana::text {

// The state of a walk over the characters of one cluster: 0 at its start.
using ClusterState = std::int32_t;

// Whether `next` belongs to the same cluster as `previous`, the character
// before it, the walk from the cluster's start having left `state` (updated
// here). Call it for every pair in order from the cluster's start.
bool continuesCluster(char32_t previous, char32_t next, ClusterState& state);

}  // namespace provana::text
