// The document reader: parses a whole decoded document into its items.
#pragma once

#include "model/Calc.h"
#include "text/DecodedText.h"

#include <string>
#include <variant>
#include <vector>

namespace provana::parser {

// The document's calc and decls items in document order, or the rendered
// text of its syntax error (the position, with `sourceName`, and the
// messages; it may span several lines).
std::variant<std::vector<model::Item>, std::string> readDocument(text::TextView text,
                                                                 const std::string& sourceName);

}  // namespace provana::parser
