#pragma once

#include "cog/ast/visitor.hpp"

#include <string>

namespace tolm::cog::stages::semantic_analysis {

// Reads one value of the symbols section. A number sets both its integer
// and its float form.
class symbol_field_visitor : public ast::visitor {
public:
    float float_value = 0.0f;
    bool is_float = false;
    int integer_value = 0;
    bool is_integer = false;
    bool is_numeric = false;
    std::string text;
    bool is_text = false;

    explicit symbol_field_visitor(diagnostics::report& report);

    void visit_string_fragment_field(ast::string_fragment_field& n) override;
    void visit_integer_field(ast::integer_field& n) override;
    // The integer form is truncated toward zero, saturating at the 32-bit
    // limits; a NaN gives 0.
    void visit_float_field(ast::float_field& n) override;
};

} // namespace tolm::cog::stages::semantic_analysis
