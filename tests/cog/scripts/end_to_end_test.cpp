// COG programs compiled by the real compiler and run by the real presenter.
#include "script_world.hpp"
#include "support/cog_operator_grid.hpp"

#include "cog/vm/exception.hpp"
#include "cog/vm/machine_exceptions.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace tolm::cog;
using tolm::cog::testing::image;
using tolm::cog::testing::script_world;
using vm::value;
namespace grid = tolm::testing::cog_operator_grid;

namespace {

// Declarations that go in front of the symbols of each script here, so that labels such as user0
// name declared messages. The closing newline lets further symbol lines be appended directly.
char const* const messages = "message startup\nmessage user0\nmessage user1\nmessage timer\nmessage pulse\n";

// One local per grid operand, a0 to a22, and x.
std::string grid_symbols() {
    std::string text = messages;
    for (std::size_t i = 0; i < std::size(grid::operands); ++i) {
        text += "int a" + std::to_string(i) + " local\n";
    }
    return text + "int x local\n";
}

// Assigns the operands in the script itself, so that an expression over a0, a1 and so on takes
// them from variables at run time, while the same operand written out as a literal can be folded.
std::string load_operands() {
    std::string code;
    for (std::size_t i = 0; i < std::size(grid::operands); ++i) {
        code += "a" + std::to_string(i) + " = " + grid::operands[i] + ";\n";
    }
    return code;
}

// Runs the handler and returns the images of the records in groups of
// per_case: the values computed at run time, then the one folded by the
// compiler.
std::vector<std::vector<std::string>> run_grid(std::string const& body, std::size_t per_case) {
    script_world w;
    // The body must not return by itself: the return that ends the handler is appended here, after
    // the last case.
    script const& s = w.compile("user0:\n" + load_operands() + body + "return;", grid_symbols());
    w.send(w.add_instance(s), message_id::user0);
    // A record too few or too many would shift the later groups and compare values of different
    // cases. The loop below leaves out an incomplete last group, so this check is what reports it.
    EXPECT_EQ(w.recorded.size() % per_case, 0u);
    std::vector<std::vector<std::string>> groups;
    for (std::size_t i = 0; i + per_case <= w.recorded.size(); i += per_case) {
        std::vector<std::string> group;
        for (std::size_t k = 0; k < per_case; ++k) {
            // Images hold the bits of a float, so a NaN matches a NaN of the same bits and -0
            // differs from 0, which a comparison of floats would get wrong both ways.
            group.push_back(image(w.recorded[i + k].value));
        }
        groups.push_back(group);
    }
    EXPECT_EQ(w.presenter.get_virtual_machine().stack_size(), 0u);
    return groups;
}

} // namespace

TEST(end_to_end, the_operator_grid_runs_bit_for_bit_as_it_folds) {
    std::size_t const n = std::size(grid::operands);
    for (char const* op : grid::infix_operators) {
        // Pushed to a verb, stored into a symbol, and folded.
        std::string body;
        // The right operand runs fastest, so pair (l, r) becomes group l * n + r. The messages
        // below undo this with i / n and i % n: for 23 operands, group 25 is the pair of operands
        // 1 and 2.
        for (std::size_t l = 0; l < n; ++l) {
            for (std::size_t r = 0; r < n; ++r) {
                std::string const al = "a" + std::to_string(l);
                std::string const ar = "a" + std::to_string(r);
                body += "record(" + al + " " + op + " " + ar + ");\n";
                body += "x = " + al + " " + op + " " + ar + "; record(x);\n";
                // The parentheses keep an operand text of several tokens together, so that the
                // operator applies to the whole of it, as it does to the variable.
                body += std::string("record((") + grid::operands[l] + ") " + op + " (" + grid::operands[r] +
                        "));\n";
            }
        }
        auto const groups = run_grid(body, 3);
        // Stops the test on a wrong count, since the indices below would then name the wrong
        // operands or leave some pairs untested.
        ASSERT_EQ(groups.size(), n * n) << op;
        for (std::size_t i = 0; i < groups.size(); ++i) {
            std::string const what =
                std::string(grid::operands[i / n]) + " " + op + " " + grid::operands[i % n];
            EXPECT_EQ(groups[i][0], groups[i][2]) << what;
            EXPECT_EQ(groups[i][1], groups[i][2]) << what;
        }
    }
}

// Needs two records for an operand, the operator applied to the variable and to the literal; there
// is no detour through x as in the infix test.
TEST(end_to_end, the_unary_operators_run_as_they_fold) {
    std::size_t const n = std::size(grid::operands);
    for (char const* op : grid::unary_operators) {
        std::string body;
        for (std::size_t v = 0; v < n; ++v) {
            body += std::string("record(") + op + "a" + std::to_string(v) + ");\n";
            body += std::string("record(") + op + "(" + grid::operands[v] + "));\n";
        }
        auto const groups = run_grid(body, 2);
        ASSERT_EQ(groups.size(), n) << op;
        for (std::size_t i = 0; i < n; ++i) {
            EXPECT_EQ(groups[i][0], groups[i][1]) << op << grid::operands[i];
        }
    }
}

TEST(end_to_end, control_flow_and_subroutines) {
    script_world w;
    script const& s = w.compile(R"(
user0:
    for (i = 0; i < 5; i = i + 1) {
        j = 0;
        while (1) { if (j >= i) break; j = j + 1; }
        record(j);
    }
    k = 3;
    do { record(k); k = k - 1; } while (k > 0);
    for (i = 0; i < 3; i = i + 1) {
        if (i == 0) record(10); else if (i == 1) record(11); else record(12);
    }
    depth = 0;
    call outer;
    record(depth);
    for (i = 0; i < 3; i = i + 1) arr[i] = i * i;
    record(arr); record(arr1); record(arr2); record(arr[2]);
    if (depth > 10 && !(k != 0)) record(1); else record(0);
    return;
    record(-1);
outer:
    depth = depth + 1;
    call inner;
    depth = depth * 10;
    return;
inner:
    depth = depth + 2;
    return;
)",
                                std::string(messages) +
                                    "int i local\nint j local\nint k local\nint depth local\nint arr local\n"
                                    "int arr1 local\nint arr2 local\n");
    w.send(w.add_instance(s), message_id::user0);
    // The nested loops give 0 to 4, the do loop 3, 2, 1 and the else-if chain 10, 11, 12. The
    // subroutines make depth (0 + 1 + 2) * 10 = 30, which shows that inner returns into outer and
    // outer into the handler. Writing arr[1] and arr[2] fills arr1 and arr2, the symbols declared
    // after arr, hence 0, 1, 4 and again 4. With depth 30 and k 0 the last condition holds and
    // gives 1; the -1 after return must not appear.
    EXPECT_EQ(w.recorded_integers(),
              (std::vector<int>{0, 1, 2, 3, 4, 3, 2, 1, 10, 11, 12, 30, 0, 1, 4, 4, 1}));
    EXPECT_EQ(w.presenter.get_virtual_machine().stack_size(), 0u);
}

TEST(end_to_end, division_by_zero_gives_the_folded_results) {
    script_world w;
    script const& s =
        w.compile("user0: z = 0; m = -1; b = -2147483647 - 1;"
                  " record(5 / z); record(5 / 0); record(5 % z); record(5 % 0);"
                  " record(5.0 / z); record(5.0 / 0); record(b / m); record((-2147483647 - 1) / -1);"
                  " record(b % m); record((-2147483647 - 1) % -1); return;",
                  std::string(messages) + "int z local\nint m local\nint b local\n");
    w.send(w.add_instance(s), message_id::user0);
    ASSERT_EQ(w.recorded.size(), 10u);
    // Even records are computed from variables, odd ones are their folded twins. b / m is the
    // overflowing case: the quotient 2147483648 does not fit a 32-bit integer, so both sides must
    // settle on the same result.
    for (std::size_t i = 0; i < 10; i += 2) {
        EXPECT_EQ(image(w.recorded[i].value), image(w.recorded[i + 1].value)) << i;
    }
    // Agreement alone would also pass if both sides were wrong, so two results are fixed: integer
    // 5 / 0 is the integer 0, and 5.0 / 0, record 4, is infinite.
    EXPECT_EQ(image(w.recorded[0].value), "1:0");
    EXPECT_TRUE(std::isinf(static_cast<float>(w.recorded[4].value)));
}

TEST(end_to_end, hostile_scripts_end_in_the_machine_exception_and_the_presenter_goes_on) {
    struct hostile {
        char const* name;
        char const* code;
        std::function<void(script_world&)> expect_failure;
    };
    // Takes an exception object just for its type and returns a check that sends user0 and expects
    // that type. Because the type is hidden in the returned function, the cases can share one
    // array.
    auto const throws = [](auto exception_type) {
        return [](script_world& w) { EXPECT_THROW(w.send(0, message_id::user0), decltype(exception_type)); };
    };
    // The last case runs 32 handlers of 1048576 passes each, 33554432 together, so it ends in the
    // limit through their sum.
    hostile const cases[] = {
        {"runaway recursion", "user0: call again; return; again: call again; return;",
         throws(vm::nesting_depth_exception())},
        {"messages sending messages", "user0: sendmessage(getselfcog(), user0); return;",
         throws(vm::nesting_depth_exception())},
        {"a huge constant subscript", "user0: x = arr[2000000000]; return;",
         throws(vm::heap_index_exception())},
        {"a huge computed subscript", "user0: n = 2147483647; arr[n] = 1; return;",
         throws(vm::heap_index_exception())},
        {"a negative subscript", "user0: n = -2147483647 - 1; x = arr[n]; return;",
         throws(vm::heap_index_exception())},
        {"a float subscript", "user0: x = arr[1e30]; return;", throws(vm::heap_index_exception())},
        {"a message number of 200", "user0: sendmessage(getselfcog(), 200); return;",
         throws(vm::virtual_machine_exception())},
        // Loops without end: the limit counts the backward jumps of nested
        // handlers too.
        {"messages each looping long",
         "user0: for (n = 0; n < 32; n = n + 1) sendmessage(getselfcog(), startup); return;\n"
         "startup: for (x = 0; x < 1048576; x = x + 1) ; return;",
         throws(vm::execution_limit_exception())},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        script_world w;
        // The appended user1 handler shows afterwards that the script still runs. arr is declared
        // last, so a positive subscript finds no symbol behind it, and adding 2147483647 to its
        // index would overflow an int.
        script const& s = w.compile(std::string(c.code) + "\nuser1: record(7); return;",
                                    std::string(messages) + "int x local\nint n local\nint arr local\n");
        w.add_instance(s);
        c.expect_failure(w);
        // An activation or value left behind by the exception would be picked up by the messages
        // that follow, so both stacks must be empty before the presenter is used again.
        EXPECT_TRUE(w.model.call_stack.empty());
        EXPECT_EQ(w.presenter.get_virtual_machine().stack_size(), 0u);
        w.recorded.clear();
        w.send(0, message_id::user1);
        // An update after the failure must neither throw nor resume the broken handler; a second
        // run of anything would add to the single 7.
        w.step();
        EXPECT_EQ(w.recorded_integers(), std::vector<int>{7});
    }
}
