// The decls environment: type declarations and equation declarations,
// separated by \also, each with an optional remark.
//
//   \begin{decls}
//     x, y : ℤ \remark{counters}
//   \also
//     n \declType ℕ
//   \also
//     f \declEqu 2 \cdot y
//   \end{decls}
//
// A declaration is first tried as a type declaration: variables, then ":"
// (not directly followed by "=", "≡" or ":") or \declType, tried with
// backtracking; when they are not there, it is read again from its first
// character as an equation declaration: an expression, then ":=", ":≡",
// ":\equiv", \declEqu, \declequ or \declEquiv, then an expression or the text
// of an \mbox{...} or \fbox{...}. The expression grammar reads a colon right
// after an atom as its own operator, so the colon forms follow only a left
// side that ends in a postfix operator; and it reads a complete \fbox{...} as
// a variable, so the \fbox alternative is reached only to fail.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "combinator/Parser.h"
#include "model/Calc.h"

namespace provana::parser {

using combinator::Parser;
using combinator::Unit;

// The declared variables: one or more, separated by commas.
const Parser<std::vector<std::string>>& pDeclVars();
// The type separator: \declType, or ":" not directly followed by "=", "≡" or ":".
const Parser<Unit>& pDeclTypeSep();
// An optional "\remark{...}": its tokens printed back as text.
const Parser<std::optional<std::string>>& pRemark();
// After the separator: the type and the optional remark.
Parser<model::Decl> pDeclType(std::vector<std::string> names);
// After the left-hand side: the operator, the right-hand side and the optional remark.
Parser<model::Decl> pDeclEqu(model::Expr left);

// One declaration.
const Parser<model::Decl>& pDecl();
// One decls environment: its declarations.
const Parser<std::vector<model::Decl>>& pDecls();

}  // namespace provana::parser
