#include "render/Items.h"

#include "model/ExprPrint.h"
#include "model/Print.h"
#include "model/Version.h"
#include "render/Calcs.h"
#include "render/PageText.h"
#include "render/Pieces.h"
#include "render/Reports.h"
#include "render/Summary.h"

#include <string_view>
#include <variant>

namespace provana::render {

namespace {

// Between two items of the text report.
constexpr std::string_view itemRule = "\n\n=======================\n\n";
// Between two elements of the page body; it is not escaped.
constexpr std::string_view elementRule = "\n<hr/>\n";
// The colour of a right side kept as text, on the page.
constexpr std::string_view grey = "CCCCCC";

void nameText(std::string_view name, std::string& out) { out += name; }

// A right side kept as text, between "⟪ " and " ⟫", unchanged.
void rightText(std::string_view text, std::string& out) {
    out += "\u27EA ";
    out += text;
    out += " \u27EB";
}

// A right side kept as text, in grey, every character in its HTML form.
void rightTextHTML(std::string_view text, std::string& out) {
    fontColor(grey, [text](std::string& o) { showsHTMLChars(text, o); }, out);
}

void showsDecls(void (*decl)(const model::Decl&, std::string&), const model::Decls& decls, std::string& out) {
    for (std::size_t i = 0; i < decls.decls.size(); ++i) {
        if (i > 0) out += "\n\n";
        decl(decls.decls[i], out);
    }
}

}  // namespace

void genShowsDecl(std::string_view leftSep, TextPrinter name, OpPrinter op, ExprPrinter expr, TextPrinter text,
                  TextPrinter remark, const model::Decl& decl, std::string& out) {
    const std::optional<std::string>* remarkText = nullptr;
    if (const auto* d = std::get_if<model::DeclType>(&decl)) {
        model::Printers names;
        for (const std::string& n : d->names) names.push_back([name, &n](std::string& o) { name(n, o); });
        model::showsCommaSep(names, out);
        out += leftSep;
        out += " : ";
        expr(d->type, out);
        remarkText = &d->remark;
    } else {
        const auto& e = std::get<model::DeclEqu>(decl);
        expr(e.left, out);
        out += leftSep;
        out += " :";
        op(e.op, out);
        out += ' ';
        if (const auto* t = std::get_if<std::string>(&e.right)) {
            text(*t, out);
        } else {
            expr(std::get<model::Expr>(e.right), out);
        }
        remarkText = &e.remark;
    }
    if (*remarkText) remark(**remarkText, out);
}

void textDashSeparator(std::string_view remark, std::string& out) {
    out += " \u2500 ";
    out += remark;
}

void htmlDashSeparator(std::string_view remark, std::string& out) {
    out += " &nbsp; &mdash; &nbsp; ";
    model::showsTextHTML(remark, out);
}

void showsDecl(const model::Decl& decl, std::string& out) {
    genShowsDecl("\t", nameText, model::opShows, showsExprTop, rightText, textDashSeparator, decl, out);
}

void showsDeclHTML(const model::Decl& decl, std::string& out) {
    // Declared names are document text: they reach the page in their HTML form.
    genShowsDecl("\t", showsHTMLChars, model::opHTML, model::showsExprHTML, rightTextHTML, htmlDashSeparator, decl, out);
}

void showsItem(const model::ProvanaOpts& opts, const model::Item& item, std::string& out) {
    if (const auto* calcs = std::get_if<model::Calcs>(&item)) {
        showsCalcs(opts, calcs->calcs, out);
    } else if (const auto* decls = std::get_if<model::Decls>(&item)) {
        showsDecls(showsDecl, *decls, out);
    }
}

void showsItemHTML(const model::ProvanaOpts& opts, const model::Item& item, std::string& out) {
    if (const auto* calcs = std::get_if<model::Calcs>(&item)) {
        showsCalcsHTML(opts, calcs->calcs, out);
    } else if (const auto* decls = std::get_if<model::Decls>(&item)) {
        showsDecls(showsDeclHTML, *decls, out);
    }
}

namespace {

// A calculation read as text is reported in the summary, not among the items.
bool isShownItem(const model::Item& item) { return !std::holds_alternative<model::CalcAsText>(item); }

}  // namespace

void showsItems(const model::ProvanaOpts& opts, const std::vector<model::Item>& items, std::string& out) {
    bool first = true;
    for (const model::Item& item : items) {
        if (!isShownItem(item)) continue;
        if (!first) out += itemRule;
        first = false;
        showsItem(opts, item, out);
    }
}

void showsItemsHTML(const model::ProvanaOpts& opts, const std::vector<model::Item>& items, std::string& out) {
    std::string element;
    for (const model::Item& item : items) {
        if (!isShownItem(item)) continue;
        element.clear();
        showsItemHTML(opts, item, element);
        showsItemsHTML_f(element, out);
        out += elementRule;
    }
    // The summary element closes the body, also when the document holds no calculation.
    element.clear();
    showsCalcGoalCheckHTML(opts, itemsSummary(items), element);
    showsItemsHTML_f(element, out);
}

void showsSyntaxErrorHTML(const model::ProvanaOpts& opts, std::string_view error, std::string& out) {
    std::string element;
    ccDarkRed(
        [&](std::string& o) {
            model::programIdPrefixHTML(opts, o);
            o += "syntax error: ";
            // Every character of the error comes from the document or its
            // name; escaped, none of them opens markup for the escaper below.
            showsEscapedHTML(error, o);
            o += '\n';
        },
        element);
    showsItemsHTML_f(element, out);
}

std::string itemsSummaryP(const model::ProvanaOpts& opts, const std::vector<model::Item>& items) {
    std::string lines;
    for (const model::Report& report : itemsSummary(items)) lines += showsCalcGoalCheckReport(opts, report);
    return lines;
}

}  // namespace provana::render
