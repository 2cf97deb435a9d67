#pragma once

#include "cog/ast/visitor.hpp"

#include <string>
#include <unordered_set>

namespace tolm::cog::stages::semantic_analysis {

// Collects every label of the code section, at any depth, lower-casing it
// in the tree; a label defined twice is an error at its second definition.
class label_visitor : public ast::visitor {
public:
    label_visitor(std::unordered_set<std::string>& labels, diagnostics::report& report);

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
    std::unordered_set<std::string>& labels;
};

} // namespace tolm::cog::stages::semantic_analysis
