/*
 * Checks how a symbol table numbers, finds and stores symbols, and how type names map to the
 * symbol type enumeration. Each test builds its own table, so indices start again from 0 and no
 * state passes between tests. Adding appends an entry and refuses a known name, while replacing
 * appends without refusing; lookups then go by name or by index. The last tests cover the strings
 * a table owns and the free function that turns a declared type name into its enumerator.
 */
#include "cog/symbols/symbol_table.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tolm::cog::symbols;
using tolm::cog::vm::type;
using tolm::cog::vm::value;

TEST(cog_symbol_table, adds_symbols_in_order_and_finds_them_by_exact_name) {
    symbol_table table;
    // The mask and link id differ from the 0 an implicit symbol gets, so the checks below show
    // that the given arguments were stored.
    table.add_symbol(symbol_type::thing, "door", value(3), false, "the door", 0x404, 1, false);
    table.add_symbol("counter");
    EXPECT_EQ(table.size(), 2u);
    EXPECT_EQ(table.get_symbol_index("door"), 0u);
    EXPECT_EQ(table.get_symbol_index("counter"), 1u);

    symbol const& door = table.get_symbol("door");
    EXPECT_EQ(door.type, symbol_type::thing);
    EXPECT_EQ(door.name, "door");
    EXPECT_EQ(static_cast<int>(door.default_value), 3);
    EXPECT_FALSE(door.local);
    EXPECT_EQ(door.desc, "the door");
    EXPECT_EQ(door.mask, 0x404);
    EXPECT_EQ(door.linkid, 1);
    EXPECT_FALSE(door.nolink);

    // An implicit symbol: a local, unlinked int of value 0.
    symbol const& counter = table.get_symbol(1u);
    EXPECT_EQ(counter.type, symbol_type::integer);
    EXPECT_EQ(counter.default_value.get_type(), type::integer);
    EXPECT_EQ(static_cast<int>(counter.default_value), 0);
    EXPECT_TRUE(counter.local);
    EXPECT_TRUE(counter.nolink);
    EXPECT_EQ(counter.mask, 0);
    EXPECT_EQ(counter.linkid, 0);
    EXPECT_TRUE(counter.desc.empty());

    // Name lookup is case-sensitive: with "door" stored, "Door" counts as undefined, and getting
    // it throws instead of returning a placeholder.
    EXPECT_FALSE(table.is_symbol_defined("Door"));
    EXPECT_THROW(table.get_symbol("Door"), undefined_symbol_exception);
    EXPECT_THROW(table.get_symbol_index("DOOR"), undefined_symbol_exception);
    // With two symbols, 1 is the last valid index and 2 the first refused one.
    EXPECT_TRUE(table.is_symbol_defined(1u));
    EXPECT_FALSE(table.is_symbol_defined(2u));
    EXPECT_THROW(table.get_symbol(2u), undefined_symbol_exception);

    std::vector<std::string> names;
    for (auto const& s : table) {
        names.push_back(s.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"door", "counter"}));
}

TEST(cog_symbol_table, a_name_declared_twice_takes_two_indices) {
    symbol_table table;
    table.add_symbol(symbol_type::integer, "x", value(1), false, "", -1, 0, false);
    // All three forms of adding must refuse a known name, even when the new type differs. The size
    // check afterwards shows that a refused add leaves no entry behind.
    EXPECT_THROW(table.add_symbol(symbol_type::floating, "x", value(2.0f), false, "", -1, 0, false),
                 symbol_redefinition_exception);
    EXPECT_THROW(table.add_symbol("x"), symbol_redefinition_exception);
    EXPECT_THROW(table.add_symbol(symbol_type::flex, "x", false, "", -1, 0, false),
                 symbol_redefinition_exception);
    EXPECT_EQ(table.size(), 1u);

    // Taken before the table grows, so that its address can be compared at the end.
    symbol const& first = table.get_symbol(0u);
    table.replace_symbol(symbol_type::floating, "x", value(2.0f), false, "", -1, 0, false);
    table.replace_symbol("x");
    EXPECT_EQ(table.size(), 3u);
    // The name still leads to the first declaration after two replacements; the later entries at 1
    // and 2 are reached by index.
    EXPECT_EQ(table.get_symbol_index("x"), 0u);
    EXPECT_EQ(table.get_symbol(1u).type, symbol_type::floating);
    EXPECT_EQ(table.get_symbol(2u).type, symbol_type::integer);
    // Appending must not move existing symbols, or references handed out earlier would dangle.
    EXPECT_EQ(&first, &table.get_symbol(0u));
}

TEST(cog_symbol_table, gives_each_type_its_fallback_value) {
    struct fallback_case {
        symbol_type declared;
        tolm::cog::vm::type kind;
        // What the fallback gives when converted to float; the empty string and the vector are
        // both expected to read as 0.
        float number;
    };
    // Both floating types fall back to -1, not 0. Thing, message and ai symbols hold a plain
    // integer 0, as they have no value kind of their own here.
    std::vector<fallback_case> const cases = {
        {symbol_type::flex, type::floating, -1.0f},  {symbol_type::floating, type::floating, -1.0f},
        {symbol_type::string, type::string, 0.0f},   {symbol_type::vector, type::vector, 0.0f},
        {symbol_type::integer, type::integer, 0.0f}, {symbol_type::thing, type::integer, 0.0f},
        {symbol_type::message, type::integer, 0.0f}, {symbol_type::ai, type::integer, 0.0f},
    };
    symbol_table table;
    int n = 0;
    for (auto const& c : cases) {
        // Names follow the case order, s0 to s7, so the number in a name is also the symbol's
        // index. The checks after the loop rely on this: s2 is the string case.
        std::string const name = "s" + std::to_string(n++);
        table.add_symbol(c.declared, name, true, "d", 5, 6, true);
        symbol const& s = table.get_symbol(name);
        EXPECT_EQ(s.type, c.declared) << name;
        EXPECT_EQ(s.default_value.get_type(), c.kind) << name;
        EXPECT_EQ(static_cast<float>(s.default_value), c.number) << name;
        EXPECT_TRUE(s.local);
        EXPECT_EQ(s.desc, "d");
        EXPECT_EQ(s.mask, 5);
        EXPECT_EQ(s.linkid, 6);
        EXPECT_TRUE(s.nolink);
    }
    EXPECT_STREQ(static_cast<char const*>(table.get_symbol("s2").default_value), "");
    table.replace_symbol(symbol_type::vector, "s0", false, "", -1, 0, false);
    // Eight cases fill indices 0 to 7, so the replacement lands at 8. Asking for "s0" by name
    // would still give the flex symbol at index 0.
    EXPECT_EQ(table.get_symbol(8u).default_value.get_type(), type::vector);
}

TEST(cog_symbol_table, keeps_a_separate_copy_of_every_string) {
    symbol_table table;
    std::string text = "door.3do";
    char const* const first = table.add_string(text);
    char const* const second = table.add_string(text);
    text = "changed";
    // Compares addresses, not text: equal strings are not shared, so each call yields its own
    // copy.
    EXPECT_NE(first, second);
    EXPECT_STREQ(first, "door.3do");
    EXPECT_STREQ(second, "door.3do");
    // Enough additions to make a growing container reallocate. Short strings often keep their
    // characters inside the string object, so moving the objects would invalidate the pointer
    // returned first.
    for (int i = 0; i < 1000; ++i) {
        table.add_string("filler " + std::to_string(i));
    }
    EXPECT_STREQ(first, "door.3do");
}

TEST(cog_symbol_table, names_the_sixteen_types) {
    // Listed in the order of the enumerators' values, ai being 0 and vector 15. The loop checks
    // the number as well as the name, so reordering the enumeration fails here.
    std::vector<std::pair<char const*, symbol_type>> const names = {
        {"ai", symbol_type::ai},
        {"cog", symbol_type::cog},
        {"flex", symbol_type::flex},
        {"float", symbol_type::floating},
        {"int", symbol_type::integer},
        {"keyframe", symbol_type::keyframe},
        {"material", symbol_type::material},
        {"message", symbol_type::message},
        {"model", symbol_type::model},
        {"sector", symbol_type::sector},
        {"sound", symbol_type::sound},
        {"string", symbol_type::string},
        {"surface", symbol_type::surface},
        {"template", symbol_type::thing_template},
        {"thing", symbol_type::thing},
        {"vector", symbol_type::vector},
    };
    int number = 0;
    for (auto const& [name, type] : names) {
        EXPECT_EQ(find_symbol_type(name), type) << name;
        EXPECT_EQ(static_cast<int>(type), number++) << name;
    }
    EXPECT_FALSE(find_symbol_type("Thing").has_value());
    // The declared spelling is "int"; the enumerator's own name is not accepted.
    EXPECT_FALSE(find_symbol_type("integer").has_value());
}
