/*
 * Checks how a verb table registers functions under names and calls them with arguments taken from
 * a stack of values. Registration gives each verb an id, and the name leads to the id, which leads
 * to the verb to invoke. The template arguments state the result type, the argument count and, for
 * system verbs, the type of an extra object passed at the call. Invoking converts each value to
 * the parameter's type and wraps the result in a value again.
 */
#include "cog/verbs/exception.hpp"
#include "cog/verbs/verb_table.hpp"

#include <gtest/gtest.h>

#include <stack>
#include <string>
#include <vector>

using namespace tolm::cog;
using verbs::verb_id;
using verbs::verb_table;
using vm::type;
using vm::value;
using vec3 = tolm::math::vector<3u, float>;

namespace {

// Pushes in list order, so the last element ends up on top, where invoke expects the last
// argument.
std::stack<value> stack_of(std::vector<value> const& values) {
    std::stack<value> stack;
    for (auto const& v : values) {
        stack.push(v);
    }
    return stack;
}

// Goes from name to id to verb, as a caller holding just a name must. The stack is local, so tests
// that inspect what remains on it call invoke themselves. The system pointer stays null for verbs
// registered without a system type.
value call(verb_table const& table, std::string const& name, std::vector<value> const& arguments,
           void* system = nullptr) {
    auto stack = stack_of(arguments);
    return table.get_verb(table.get_verb(name)).invoke(stack, system);
}

struct presenter {
    int calls = 0;
    // Starts at -1 so that a getter returning -1 shows it read this object and not a zero default.
    int master = -1;
};

} // namespace

TEST(cog_verb_table, gives_ids_in_registration_order) {
    verb_table table;
    for (char const* name : {"a", "b", "c", "d", "sleep"}) {
        table.add_verb<void, 0>(name, [] {});
    }
    // Ids count up from 0, so the fifth name registered gets 4.
    EXPECT_EQ(table.get_verb("a"), verb_id(0));
    EXPECT_EQ(table.get_verb("sleep"), verb_id(4));

    // The extra parentheses keep the macro from splitting its argument at the comma in the
    // template argument list.
    EXPECT_THROW((table.add_verb<int, 1>("sleep", [](int x) { return x; })),
                 verbs::verb_redefinition_exception);
    EXPECT_EQ(table.size(), 5u);
    EXPECT_EQ(table.get_verb("sleep"), verb_id(4));
    // The refused registration had an int result and one argument; finding none and 0 shows that
    // the first verb is untouched.
    EXPECT_EQ(table.get_verb(verb_id(4)).get_result_type(), type::none);
    EXPECT_EQ(table.get_verb(verb_id(4)).get_argument_count(), 0u);

    // Names are kept as registered: lookups compare exactly.
    EXPECT_THROW(table.get_verb("Sleep"), verbs::undefined_verb_exception);
    EXPECT_THROW(table.get_verb("e"), verbs::undefined_verb_exception);
    // Five verbs take ids 0 to 4, so 5 is the first one refused.
    EXPECT_THROW(table.get_verb(verb_id(5)), verbs::undefined_verb_exception);
}

TEST(cog_verb_table, declares_the_result_kind_of_the_function) {
    verb_table table;
    table.add_verb<void, 0>("v", [] {});
    table.add_verb<int, 0>("i", [] { return 1; });
    // Entity ids have no value kind of their own: they are declared and returned as integers.
    table.add_verb<tolm::utility::entity_id, 0>("e", [] { return tolm::utility::entity_id(4); });
    table.add_verb<float, 0>("f", [] { return 1.5f; });
    table.add_verb<bool, 0>("b", [] { return true; });
    table.add_verb<vec3, 0>("x", [] { return vec3(1.0f, 2.0f, 3.0f); });
    // A function returning a value is declared dynamic, because its kind is known only from the
    // result of a call. Here that result is a string, so declared and returned kinds differ in
    // this one case.
    table.add_verb<value, 0>("d", [] { return value("kept"); });
    struct kind_case {
        char const* name;
        type declared;
        type returned;
    };
    std::vector<kind_case> const cases = {
        {"v", type::none, type::none},       {"i", type::integer, type::integer},
        {"e", type::integer, type::integer}, {"f", type::floating, type::floating},
        {"b", type::boolean, type::boolean}, {"x", type::vector, type::vector},
        {"d", type::dynamic, type::string},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(table.get_verb(table.get_verb(c.name)).get_result_type(), c.declared) << c.name;
        EXPECT_EQ(call(table, c.name, {}).get_type(), c.returned) << c.name;
    }
    EXPECT_EQ(static_cast<int>(call(table, "e", {})), 4);
    EXPECT_STREQ(static_cast<char const*>(call(table, "d", {})), "kept");
}

TEST(cog_verb_table, converts_arguments_to_the_parameter_types) {
    verb_table table;
    // Each verb records what it received as text, so one list can check both the conversions and
    // the order of the calls.
    std::vector<std::string> seen;
    table.add_verb<void, 1>("int", [&](int x) { seen.push_back(std::to_string(x)); });
    table.add_verb<void, 1>("bool", [&](bool b) { seen.push_back(b ? "true" : "false"); });
    table.add_verb<void, 1>("float", [&](float f) { seen.push_back(std::to_string(f)); });
    // Building a std::string needs a non-null pointer, so a value that is not text must still
    // convert to a valid, empty string.
    table.add_verb<void, 1>("text", [&](char const* t) { seen.push_back(t); });
    table.add_verb<void, 1>("thing",
                            [&](tolm::utility::entity_id id) { seen.push_back(std::to_string(int(id))); });
    table.add_verb<void, 1>("vector", [&](vec3 const& v) { seen.push_back(std::to_string(v.y())); });
    table.add_verb<void, 1>("value",
                            [&](value const& v) { seen.push_back(std::to_string(int(v.get_type()))); });

    // The calls match the expected list in order. 2.9 is cut to 2, and text that is no number
    // gives -1 as an int. Even a zero vector counts as true, true becomes 1.0, and the integer 3
    // gives empty text. The thing id 7.5 is cut to 7.
    call(table, "int", {value(2.9f)});
    call(table, "int", {value("abc")});
    call(table, "bool", {value(vec3())});
    call(table, "float", {value(true)});
    call(table, "text", {value(3)});
    call(table, "thing", {value(7.5f)});
    call(table, "vector", {value(vec3(0.0f, 5.0f, 0.0f))});
    // A value parameter gets the argument unconverted; the verb records the number of its kind, 5
    // for a vector.
    call(table, "value", {value(vec3())});
    EXPECT_EQ(seen, (std::vector<std::string>{"2", "-1", "true", "1.000000", "", "7", "5.000000", "5"}));
}

TEST(cog_verb_table, takes_the_last_argument_from_the_top_of_the_stack) {
    verb_table table;
    // Gives each parameter its own decimal digit, so the result shows the order: 1, 2, 3 make 123,
    // while reversed arguments would make 321.
    table.add_verb<int, 3>("f", [](int a, int b, int c) { return a * 100 + b * 10 + c; });
    // The 9 lies below the three arguments and must still be there after the call.
    std::stack<value> stack = stack_of({value(9), value(1), value(2), value(3)});
    value const result = table.get_verb(verb_id(0)).invoke(stack, nullptr);
    EXPECT_EQ(static_cast<int>(result), 123);
    ASSERT_EQ(stack.size(), 1u);
    EXPECT_EQ(static_cast<int>(stack.top()), 9);

    // Too few values on the stack: refused, and nothing is taken.
    std::stack<value> short_stack = stack_of({value(1), value(2)});
    EXPECT_THROW(table.get_verb(verb_id(0)).invoke(short_stack, nullptr), verbs::verb_exception);
    // The count has to be checked before the first pop, or a failed call would leave the caller's
    // stack partly consumed.
    EXPECT_EQ(short_stack.size(), 2u);
}

TEST(cog_verb_table, system_verbs_receive_the_presenter) {
    verb_table table;
    table.add_verb<int, 0, presenter>("getmastercog", [](presenter& p) { return p.master; });
    // The system object comes after the converted arguments and is not counted among them, so this
    // verb reports one argument.
    table.add_verb<void, 1, presenter>("setmastercog", [](int m, presenter& p) {
        p.master = m;
        ++p.calls;
    });
    presenter p;
    // The pointer travels as void*, which drops its type, so it must point to the same type the
    // verb was registered with.
    EXPECT_EQ(static_cast<int>(call(table, "getmastercog", {}, &p)), -1);
    // 4.5 is cut to 4 on its way to the int parameter.
    EXPECT_EQ(call(table, "setmastercog", {value(4.5f)}, &p).get_type(), type::none);
    EXPECT_EQ(p.master, 4);
    EXPECT_EQ(p.calls, 1);
    EXPECT_EQ(table.get_verb(verb_id(1)).get_argument_count(), 1u);
    EXPECT_EQ(table.get_verb(verb_id(0)).get_result_type(), type::integer);
}

TEST(cog_verb_table, adapts_plain_functions) {
    verb_table table;
    table.add_verb<float, 2>(
        "add", +[](float a, float b) { return a + b; });
    // The integer 1 converts to 1.0, and the sum 1.5 is exact in binary, so plain equality is
    // enough.
    EXPECT_EQ(static_cast<float>(call(table, "add", {value(1), value(0.5f)})), 1.5f);
}
