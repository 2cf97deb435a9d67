#pragma once

#include "cog/ast/node.hpp"
#include "cog/ast/visitor.hpp"
#include "cog/message_table.hpp"
#include "cog/symbols/symbol_table.hpp"
#include "cog/verbs/verb_table.hpp"

#include <string>
#include <unordered_set>

namespace tolm::cog::stages::semantic_analysis {

// Checks the statements of the code section: breaks outside loops, labels
// inside blocks, calls of undefined labels and conditions that are not
// boolean; hands every expression to an expression visitor.
class code_visitor : public ast::visitor {
public:
    code_visitor(symbols::symbol_table& symbols, constant_table const& constants,
                 verbs::verb_table const& verbs, std::unordered_set<std::string>& labels,
                 diagnostics::report& report, bool inside_loop, bool inside_block);

    void visit_compound_statement(ast::compound_statement& n) override;
    void visit_empty_statement(ast::empty_statement& n) override;
    void visit_expression_statement(ast::expression_statement& n) override;
    void visit_break_statement(ast::break_statement& n) override;
    void visit_return_statement(ast::return_statement& n) override;
    void visit_call_statement(ast::call_statement& n) override;
    void visit_if_statement(ast::if_statement& n) override;
    void visit_if_else_statement(ast::if_else_statement& n) override;
    void visit_while_statement(ast::while_statement& n) override;
    void visit_do_statement(ast::do_statement& n) override;
    void visit_for_statement(ast::for_statement& n) override;
    void visit_labeled_statement(ast::labeled_statement& n) override;

private:
    vm::type type_of(ast::node& n);
    // A condition must have a value: a verb without a result there would be
    // called without recording where a suspension resumes. A value that is
    // not boolean is only warned about.
    void check_condition(ast::node& condition);
    void visit_nested(ast::statement& body, bool loop);

    symbols::symbol_table& symbols;
    constant_table const& constants;
    verbs::verb_table const& verbs;
    std::unordered_set<std::string>& labels;
    bool const inside_loop;
    bool const inside_block;
};

} // namespace tolm::cog::stages::semantic_analysis
