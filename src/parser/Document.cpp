/*
 * Runs pFile over the text and turns its outcome into one variant: the items, moved out, on
 * success, else the syntax error rendered as a string.
 */
#include "parser/Document.h"

#include "combinator/Parser.h"
#include "parser/DocFile.h"

namespace provana::parser {

std::variant<std::vector<model::Item>, std::string> readDocument(text::TextView text,
                                                                 const std::string& sourceName) {
    auto result = combinator::runParser(pFile(), sourceName, text);
    if (!result.ok()) return combinator::showSyntaxError(result.error());
    return std::move(result).value();
}

}  // namespace provana::parser
