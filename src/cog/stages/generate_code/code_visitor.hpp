#pragma once

#include "cog/ast/node.hpp"
#include "cog/ast/visitor.hpp"
#include "cog/ir/printer.hpp"

#include <string>

namespace tolm::cog::stages::generate_code {

// Generates statements. Conditionals get labels "B001", "B002", ..., loops
// "L003", ...: one counter for the whole script, and upper case, so they
// never meet a script's own (lower-case) labels.
class code_visitor : public ast::visitor {
public:
    code_visitor(int& label_count, ir::printer& printer, diagnostics::report& report,
                 std::string const& break_label);

    // The prefix and the counter, at least three digits; advances the counter.
    std::string generate_label(std::string const& prefix);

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
    void valued(ast::node& n);
    void non_valued(ast::node& n);
    // A loop body, whose breaks leave for the exit label.
    void loop_body(ast::statement& body, std::string const& exit_label);

    int& label_count;
    ir::printer& printer;
    std::string const break_label;
};

} // namespace tolm::cog::stages::generate_code
