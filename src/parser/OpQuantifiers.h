// The quantifier symbols: the big-operator symbols with which a
// quantification names its quantifier.
//
// Each parser reads one spelling of its symbol (the character, or a control
// word) and the math spacing after it, and yields the quantifier's character,
// whichever spelling was read. ⋂ ⋃ ⇊ ⇈ ★ ≣ are characters of their own,
// distinct from the binary operators ∩ ∪ ↓ ↑ ⋆ ≡ whose quantifiers they are.
// Built once, on first use, and shared.
#pragma once

#include <vector>

#include "parser/OpChoice.h"

namespace provana::parser {

using QuantParser = Parser<char32_t>;

// The ten symbols' rows: each quantifier character with its spellings in order.
const std::vector<OpRow>& quantifierTable();

const QuantParser& pForall();     // ∀
const QuantParser& pExists();     // ∃
const QuantParser& pSum();        // ∑
const QuantParser& pProduct();    // ∏
const QuantParser& pIntersect();  // ⋂
const QuantParser& pUnion();      // ⋃
const QuantParser& pMIN();        // ⇊
const QuantParser& pMAX();        // ⇈
const QuantParser& pStar();       // ★
const QuantParser& pEquiv();      // ≣

}  // namespace provana::parser
