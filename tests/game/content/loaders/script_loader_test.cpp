/*
 * COG sources go through the content manager here, and the tests check the compiled script, the
 * diagnostics and how often the source file is opened. Source text is put under cog/ in the
 * in-memory file system and then requested by its bare name. A script that compiled stays with the
 * manager, while one that failed does not, and the open counts tell the two apart.
 */
#include "base/io/exception.hpp"
#include "game/content/assets/script.hpp"
#include "game/content/loaders/script_loader.hpp"
#include "script_test.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using tolm::cog::symbols::symbol_type;
using tolm::content::assets::script;

class script_loader_test : public tolm::test::script_test {
protected:
    // The reference wrapper lets every load of a test use the fixture's one compiler. The name
    // leaves out the cog/ folder.
    script const& load(std::string const& name) { return manager.load<script>(name, std::cref(compiler)); }
};

TEST_F(script_loader_test, compiles_the_file_under_cog) {
    files.add("cog/door.cog", "flags=0x40\n"
                              "symbols\n"
                              "thing door\n"
                              "int count=3 local\n"
                              "message activated\n"
                              "end\n"
                              "code\n"
                              "activated:\n"
                              "    count = count + 1;\n"
                              "    return;\n"
                              "end\n");
    auto const& door = load("door.cog");
    EXPECT_EQ(door.compiled.flags, 0x40u);
    // The declarations door, count and activated make three symbols, with door at index 0 and
    // activated at index 2. The code section adds none, since it uses declared names only.
    ASSERT_EQ(door.compiled.symbols.size(), 3u);
    EXPECT_EQ(door.compiled.symbols.get_symbol(0u).type, symbol_type::thing);
    EXPECT_EQ(door.compiled.symbols.get_symbol("count").local, true);
    EXPECT_EQ(door.compiled.symbols.get_symbol(2u).type, symbol_type::message);
    EXPECT_GT(door.compiled.code.size(), 0u);
    EXPECT_TRUE(diagnostics().empty());
}

TEST_F(script_loader_test, a_script_with_warnings_only_is_loaded) {
    files.add("cog/warn.cog",
              "symbols\nmessage startup\nend\ncode\nstartup:\n    undeclared = 1;\n    return;\nend\n");
    auto const& warn = load("warn.cog");
    // Assigning to an undeclared name defines it and gives a warning, so compilation still
    // succeeds.
    EXPECT_TRUE(warn.compiled.symbols.is_symbol_defined("undeclared"));
    EXPECT_EQ(report.get_error_count(), 0u);
    EXPECT_GT(report.get_warning_count(), 0u);
}

TEST_F(script_loader_test, an_error_loads_nothing_and_is_compiled_again_next_time) {
    files.add("cog/bad.cog", "symbols\nmessage startup\nend\ncode\nstartup:\n    if ( return;\nend\n");
    EXPECT_THROW(load("bad.cog"), tolm::io::file_corrupt_exception);
    auto const lines = diagnostics();
    // At least one line comes from the compiler and the last from the manager. The number of
    // compiler lines is left open.
    ASSERT_GE(lines.size(), 2u);
    // The compiler's diagnostics carry the path under which the file was found.
    EXPECT_EQ(report.get_errors().front().location.filename, "cog/bad.cog");
    EXPECT_EQ(lines.back(), "critical error [contentmanager] file 'bad.cog' was not loaded");

    EXPECT_THROW(load("bad.cog"), tolm::io::file_corrupt_exception);
    // Two attempts give two opens, because the failure left nothing behind that the second load
    // could return.
    EXPECT_EQ(files.open_count("cog/bad.cog"), 2u);
}

TEST_F(script_loader_test, one_name_is_compiled_once_per_manager) {
    files.add("cog/once.cog", "symbols\nend\ncode\nend\n");
    auto const& first = load("once.cog");
    auto const& second = load("once.cog");
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(files.open_count("cog/once.cog"), 1u);
}

TEST_F(script_loader_test, a_missing_script_is_not_found) {
    EXPECT_THROW(load("missing.cog"), tolm::io::file_not_found_exception);
    EXPECT_THAT(diagnostics(), ElementsAre("critical error [contentmanager] file 'missing.cog' not found"));
}

} // namespace
