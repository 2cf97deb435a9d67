/*
 * Loads inventory item lists through the content manager and checks the bins that come out. The
 * fixture registers two scripts under cog/, and its load helper puts a list under misc/ and hands
 * the manager the script compiler, so that a bin can name a script. The tests then compare the
 * bins by id, the map from name to id, the gathered diagnostics and how often a script file was
 * opened. Tests that load more than one list give the lists different file names.
 */
#include "base/text/exception.hpp"
#include "game/content/assets/inventory.hpp"
#include "game/content/assets/script.hpp"
#include "game/content/loaders/inventory_loader.hpp"
#include "script_test.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace {

using testing::ElementsAre;
using tolm::content::assets::inventory;

// Both registered scripts hold this text, so a test can tell that a script was compiled by looking
// for the symbol activated, but not which of the two it was.
std::string const bin_script = "symbols\nmessage activated\nend\ncode\nactivated:\n    return;\nend\n";

class inventory_loader_test : public tolm::test::script_test {
protected:
    inventory_loader_test() {
        files.add("cog/item_health.cog", bin_script).add("cog/weap_fists.cog", bin_script);
    }

    inventory const& load(std::string const& text, std::string const& name = "items.dat") {
        files.add("misc/" + name, text);
        // std::cref passes the compiler on as a reference, so the loader works with the fixture's
        // own compiler and not with a copy.
        return manager.load<inventory>(name, std::cref(compiler));
    }

    // The ids come out in the order of the container, not of the file: lines for 20, 3 and 11 give
    // 3, 11, 20.
    std::vector<int> ids(inventory const& inv) {
        std::vector<int> result;
        for (auto const& [id, bin] : inv.bins) {
            result.push_back(id);
        }
        return result;
    }
};

TEST_F(inventory_loader_test, reads_bins_with_their_scripts) {
    auto const& inv = load("# bin        id  min  max   flags\n"
                           "health       20  0    200   0x20  cog=item_health.cog\n"
                           "fists        3   0    1     0x4   COG=weap_fists.cog\n"
                           "goal00       11  -5   1.5   8\n"
                           "end\n"
                           "after        12  0    1     0\n");
    EXPECT_THAT(ids(inv), ElementsAre(3, 11, 20));
    auto const& health = inv.get_bin(20);
    EXPECT_EQ(health.name, "health");
    EXPECT_EQ(health.id, 20);
    EXPECT_EQ(health.min_value, 0);
    EXPECT_EQ(health.max_value, 200);
    EXPECT_EQ(health.flags, 0x20u);
    ASSERT_NE(health.cog, nullptr);
    EXPECT_TRUE(health.cog->compiled.symbols.is_symbol_defined("activated"));
    // The key was written as COG= here, so parameter names match in either case.
    EXPECT_NE(inv.get_bin(3).cog, nullptr);
    EXPECT_EQ(inv.get_bin(11).min_value, -5);
    // The text says 1.5; the fraction is dropped because the limits are whole numbers.
    EXPECT_EQ(inv.get_bin(11).max_value, 1);
    EXPECT_EQ(inv.get_bin(11).cog, nullptr);
    EXPECT_EQ(inv.bin_ids.at("fists"), 3);
    // Reading stopped at end, so the well-formed line below it left no bin and no name.
    EXPECT_EQ(inv.bin_ids.count("after"), 0u);
    EXPECT_TRUE(diagnostics().empty());
}

TEST_F(inventory_loader_test, the_fields_may_span_lines_but_parameters_end_with_theirs) {
    // The fields from name to flags are read across line breaks. Parameters are looked for just on
    // the line that holds the flags, so next starts a new bin instead of being taken as a
    // parameter of health.
    auto const& inv = load("health\n20\n0 200\n0x20\nnext 21 0 1 0 cog=item_health.cog\n");
    EXPECT_THAT(ids(inv), ElementsAre(20, 21));
    EXPECT_EQ(inv.get_bin(20).cog, nullptr);
    EXPECT_NE(inv.get_bin(21).cog, nullptr);
}

TEST_F(inventory_loader_test, an_empty_file_or_end_alone_gives_no_bins) {
    EXPECT_TRUE(load("").bins.empty());
    EXPECT_TRUE(load("# nothing\nend\n", "end.dat").bins.empty());
}

TEST_F(inventory_loader_test, only_the_lower_case_end_ends_the_list) {
    auto const& inv = load("END 5 0 1 0\nend\n");
    EXPECT_EQ(inv.get_bin(5).name, "END");
    // END is taken as the name of another bin, and the conversion fails because no id follows it.
    EXPECT_THROW(load("a 1 0 1 0\nEND\n", "upper.dat"), tolm::text::invalid_numeric_conversion_exception);
}

TEST_F(inventory_loader_test, a_second_bin_of_a_number_overwrites_the_first_but_keeps_its_script) {
    auto const& inv = load("health 10 0 100 1 cog=item_health.cog\n"
                           "shields 10 5 50 2\n");
    ASSERT_EQ(inv.bins.size(), 1u);
    auto const& bin = inv.get_bin(10);
    EXPECT_EQ(bin.name, "shields");
    EXPECT_EQ(bin.min_value, 5);
    EXPECT_EQ(bin.max_value, 50);
    EXPECT_EQ(bin.flags, 2u);
    // The second line names no script, so the pointer set by the first one stays while name,
    // limits and flags are replaced.
    EXPECT_NE(bin.cog, nullptr);
    EXPECT_EQ(inv.bin_ids.at("health"), 10);
    EXPECT_EQ(inv.bin_ids.at("shields"), 10);
    EXPECT_THAT(diagnostics(), ElementsAre("warning [InventoryLoader::Parse] multiple bins with id 10 @2:9"));
}

TEST_F(inventory_loader_test, a_name_keeps_its_first_number) {
    auto const& inv = load("ammo 1 0 1 0\nammo 2 0 1 0\n");
    // Both bins exist, but the name still leads to 1; bin 2 can be reached by its id.
    EXPECT_EQ(inv.bin_ids.at("ammo"), 1);
    EXPECT_EQ(inv.bins.size(), 2u);
}

TEST_F(inventory_loader_test, scripts_that_do_not_load_are_reported_and_reading_goes_on) {
    files.add("cog/broken.cog", "symbols\nend\ncode\nstartup:\n    x = ;\nend\n");
    auto const& inv = load("a 1 0 1 0 cog=none\n"
                           "b 2 0 1 0 cog=missing.cog\n"
                           "c 3 0 1 0 cog=broken.cog\n"
                           "d 4 0 1 0 cog=item_health.cog\n");
    EXPECT_EQ(inv.get_bin(1).cog, nullptr);
    EXPECT_EQ(inv.get_bin(2).cog, nullptr);
    EXPECT_EQ(inv.get_bin(3).cog, nullptr);
    EXPECT_NE(inv.get_bin(4).cog, nullptr);
    // The value none means no script: no file is opened for it, and the first message is already
    // about missing.cog.
    EXPECT_EQ(files.open_count("cog/none"), 0u);
    auto const lines = diagnostics();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "critical error [contentmanager] file 'missing.cog' not found");
    EXPECT_EQ(lines[1], "warning [InventoryBin::CogParser] could not load missing.cog for bin 2 @2:15");
    // Compiling broken.cog may report several errors of its own, so its closing two messages are
    // counted from the end of the list.
    EXPECT_EQ(lines[lines.size() - 2], "critical error [contentmanager] file 'broken.cog' was not loaded");
    EXPECT_EQ(lines.back(), "warning [InventoryBin::CogParser] could not load broken.cog for bin 3 @3:15");
}

TEST_F(inventory_loader_test, unknown_parameters_are_skipped) {
    auto const& inv = load("a 1 0 1 0 icon=a.bm cog=item_health.cog\n");
    // The cog parameter stands after the unknown one, so skipping icon must not drop the rest of
    // the line.
    EXPECT_NE(inv.get_bin(1).cog, nullptr);
    EXPECT_THAT(diagnostics(),
                ElementsAre("warning [InventoryBin::ParseArgs] unrecognized bin param 'icon' @1:11"));
}

TEST_F(inventory_loader_test, one_script_serves_every_bin_that_names_it) {
    auto const& inv = load("a 1 0 1 0 cog=item_health.cog\nb 2 0 1 0 cog=item_health.cog\n");
    EXPECT_EQ(inv.get_bin(1).cog, inv.get_bin(2).cog);
    EXPECT_EQ(files.open_count("cog/item_health.cog"), 1u);
}

TEST_F(inventory_loader_test, malformed_lines_end_the_load_and_an_unknown_bin_is_refused) {
    EXPECT_THROW(load("a x 0 1 0\n", "a.dat"), tolm::text::invalid_numeric_conversion_exception);
    EXPECT_THROW(load("a 1 0 1 0 cog\n", "b.dat"), tolm::text::tokenizer_assertion_exception);
    EXPECT_THROW(load("a 1 0 1 0 cog=\n", "c.dat"), tolm::text::tokenizer_assertion_exception);
    // Flags are read as an unsigned number, so a minus sign is a conversion error and does not
    // wrap round to a large value.
    EXPECT_THROW(load("a 1 0 1 -1\n", "d.dat"), tolm::text::invalid_numeric_conversion_exception);

    auto const& inv = load("a 1 0 1 0\n");
    EXPECT_THROW(inv.get_bin(2), tolm::content::assets::undefined_bin_exception);
}

} // namespace
