/*
 * Checks that syntax tree nodes dispatch to a visitor under their own class name, and that a
 * factory owns the nodes it makes. The first two tests call accept() on factory-made nodes: one
 * lets unhandled nodes end as errors in a stored_report, the other overrides the default action to
 * record the names instead. The last test watches destruction through a node type that logs its id
 * to the vector behind the file-level pointer, so that pointer must be set while such nodes die.
 */
#include "base/diagnostics/stored_report.hpp"
#include "cog/ast/ast.hpp"
#include "cog/ast/factory.hpp"
#include "cog/ast/visitor.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tolm::cog::ast;
using tolm::diagnostics::error_level;
using tolm::diagnostics::stored_report;

namespace {

// Counts the nodes it destroys, in order.
std::vector<int>* destroyed = nullptr;

// A statement that leaves a trace when it dies. The destructor dereferences the shared pointer
// without a null check, so a test has to point it at a live vector first.
class tracked : public statement {
public:
    // Takes no location, although make() is called with one in front of the id: the factory sets
    // the location itself, which the last test checks.
    explicit tracked(int id) : id(id) {}
    ~tracked() override { destroyed->push_back(id); }
    void accept(visitor&) override {}

    int id;
};

// Handles a single node class, so that each other kind it is given falls through to the inherited
// reporting under this stage name.
class literal_visitor : public visitor {
public:
    explicit literal_visitor(stored_report& report) : visitor("Test::LiteralVisitor", report) {}

    // Adds up rather than stores, so the sum shows that both integer literals arrived, including
    // the one after the unhandled nodes.
    void visit_integer_literal_expression(integer_literal_expression& n) override { sum += n.value; }

    int sum = 0;
};

} // namespace

TEST(cog_visitor, reports_every_node_it_does_not_handle_and_goes_on) {
    factory nodes;
    stored_report report;
    // With both lists empty the unit is the only node in the tree, so the single error expected
    // below can only be its own.
    auto* unit = nodes.make<translation_unit>(tolm::text::location(), 0u, nodes.make_list<symbol>(),
                                              nodes.make_list<statement>());
    visitor plain("Test::Plain", report);
    unit->accept(plain);
    // An assertion, not an expectation: the lines below index the first error and must not run on
    // an empty list.
    ASSERT_EQ(report.get_errors().size(), 1u);
    EXPECT_EQ(report.get_errors()[0].level, error_level::critical_error);
    EXPECT_EQ(report.get_errors()[0].stage, "Test::Plain");
    EXPECT_EQ(report.get_errors()[0].reason, "feature not implemented: translation_unit");

    // Shares the report with the plain visitor, so error 0 is still the translation unit's and the
    // new ones start at index 1.
    literal_visitor literal(report);
    nodes.make<integer_literal_expression>(tolm::text::location(), 4)->accept(literal);
    nodes.make<float_literal_expression>(tolm::text::location(), 1.0f)->accept(literal);
    nodes.make<constant_value_expression>(tolm::text::location(), tolm::cog::vm::value(1))->accept(literal);
    nodes.make<integer_literal_expression>(tolm::text::location(), 5)->accept(literal);
    // 4 from before the two unhandled nodes and 5 from after them: an error does not stop later
    // visits.
    EXPECT_EQ(literal.sum, 9);
    // One error from the plain visitor plus one each for the float literal and the constant value;
    // the handled integers add none.
    ASSERT_EQ(report.get_errors().size(), 3u);
    EXPECT_EQ(report.get_errors()[1].reason, "feature not implemented: float_literal_expression");
    EXPECT_EQ(report.get_errors()[2].reason, "feature not implemented: constant_value_expression");
    EXPECT_EQ(report.get_errors()[2].stage, "Test::LiteralVisitor");
}

TEST(cog_visitor, each_class_names_itself_to_the_default_action) {
    struct recorder : visitor {
        explicit recorder(stored_report& report) : visitor("r", report) {}
        // Replaces the reporting of the base class, which is why the report has to be empty at the
        // end of this test.
        void default_action(std::string const& node_name, node&) override { names.push_back(node_name); }
        std::vector<std::string> names;
    };
    factory nodes;
    stored_report report;
    recorder r(report);
    tolm::text::location const at;
    // These three nodes are reused as children of many others. That works because the factory owns
    // each node and the parents merely point to it.
    auto* e = nodes.make<identifier_expression>(at, "x");
    auto* s = nodes.make<empty_statement>(at);
    auto* f = nodes.make<integer_field>(at, 1);
    // The order here must match the expected names below. A new node class needs an entry in both
    // lists at the same position.
    std::vector<node*> const all = {
        nodes.make<string_fragment_field>(at, "a"),
        f,
        nodes.make<float_field>(at, 1.0f),
        nodes.make<bare_extension>(at, "local"),
        nodes.make<valued_extension>(at, "mask", f),
        nodes.make<symbol>(at, "int", "x", nodes.make_list<symbol_extension>()),
        nodes.make<valued_symbol>(at, "int", "x", nodes.make_list<symbol_extension>(), f),
        nodes.make<string_literal_expression>(at, "s"),
        nodes.make<integer_literal_expression>(at, 1),
        nodes.make<float_literal_expression>(at, 1.0f),
        nodes.make<vector_literal_expression>(at, 1.0f, 2.0f, 3.0f),
        e,
        nodes.make<subscript_expression>(at, "a", e),
        nodes.make<method_call_expression>(at, "f", nodes.make_list<expression>()),
        nodes.make<unary_expression>(at, e, unary_operator::minus),
        nodes.make<infix_expression>(at, e, e, infix_operator::addition),
        nodes.make<assignment_expression>(at, e, e),
        nodes.make<comma_expression>(at, e, e),
        nodes.make<for_optional_expression>(at),
        nodes.make<for_expression>(at, e),
        nodes.make<compound_statement>(at, nodes.make_list<statement>()),
        s,
        nodes.make<expression_statement>(at, e),
        nodes.make<break_statement>(at),
        nodes.make<return_statement>(at),
        nodes.make<call_statement>(at, "l"),
        nodes.make<if_statement>(at, e, s),
        nodes.make<if_else_statement>(at, e, s, s),
        nodes.make<while_statement>(at, e, s),
        nodes.make<do_statement>(at, s, e),
        nodes.make<for_statement>(at, nodes.make<for_optional_expression>(at),
                                  nodes.make<for_optional_expression>(at),
                                  nodes.make<for_optional_expression>(at), s),
        nodes.make<labeled_statement>(at, "l", s),
        nodes.make<translation_unit>(at, 0u, nodes.make_list<symbol>(), nodes.make_list<statement>()),
        nodes.make<constant_value_expression>(at, tolm::cog::vm::value()),
    };
    for (auto* n : all) {
        n->accept(r);
    }
    // Comparing the whole vector also proves that accept() does not descend by itself: if the
    // unary expression passed the visitor on to its operand, an extra "identifier_expression"
    // would follow it.
    EXPECT_EQ(r.names, (std::vector<std::string>{"string_fragment_field",
                                                 "integer_field",
                                                 "float_field",
                                                 "bare_extension",
                                                 "valued_extension",
                                                 "symbol",
                                                 "valued_symbol",
                                                 "string_literal_expression",
                                                 "integer_literal_expression",
                                                 "float_literal_expression",
                                                 "vector_literal_expression",
                                                 "identifier_expression",
                                                 "subscript_expression",
                                                 "method_call_expression",
                                                 "unary_expression",
                                                 "infix_expression",
                                                 "assignment_expression",
                                                 "comma_expression",
                                                 "for_optional_expression",
                                                 "for_expression",
                                                 "compound_statement",
                                                 "empty_statement",
                                                 "expression_statement",
                                                 "break_statement",
                                                 "return_statement",
                                                 "call_statement",
                                                 "if_statement",
                                                 "if_else_statement",
                                                 "while_statement",
                                                 "do_statement",
                                                 "for_statement",
                                                 "labeled_statement",
                                                 "translation_unit",
                                                 "constant_value_expression"}));
    EXPECT_TRUE(report.get_errors().empty());
}

TEST(cog_factory, owns_nodes_and_destroys_them_in_creation_order) {
    std::vector<int> order;
    // Set before the factory exists, and the vector is declared outside the inner block, so it
    // outlives the nodes that write to it.
    destroyed = &order;
    {
        factory nodes;
        tolm::text::location const at(nullptr, 3, 4, 5, 6);
        auto* first = nodes.make<tracked>(at, 1);
        nodes.make<tracked>(at, 2);
        auto* list = nodes.make_list<statement>();
        // The list refers to a node that the factory already owns. If it owned it too, id 1 would
        // be logged twice below.
        list->push_back(first);
        nodes.make<tracked>(at, 3);
        EXPECT_EQ(first->location, at);
        // Three tracked statements and the list: a list made by the factory counts as a node as
        // well.
        EXPECT_EQ(nodes.size(), 4u);
        EXPECT_EQ(list->size(), 1u);
    }
    // Creation order, unlike C++ locals, which die in reverse. The ids appear only once the block
    // above has closed and destroyed the factory.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    // The vector ends with this test, so the pointer would dangle if it were kept.
    destroyed = nullptr;
}
