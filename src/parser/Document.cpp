#include "parser/Document.h"

namespace provana::parser {

std::variant<std::vector<model::Item>, std::string> readDocument(const std::u32string&, const std::string&) {
    // Placeholder until the document grammar lands; the parser module replaces
    // this body. Every document reads as one without calc or decls items.
    return std::vector<model::Item>{};
}

}  // namespace provana::parser
