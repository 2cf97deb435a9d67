/*
 * Tests how the content manager finds, caches, numbers, reports and destroys assets, using an
 * in-memory file system and small asset types defined here. An asset type names its loader, and
 * the loader lists the root folders, which are tried in order until a file opens. The manager then
 * hands the file to deserialize, or, for the text and JSON loaders, the base class passes tokens
 * on to parse. The globals last_loaded_path and destroyed collect what words_loader and the words
 * destructor did, so they have to be cleared before each test.
 */
#include "base/content/content_manager.hpp"
#include "base/content/exception.hpp"
#include "base/content/json_loader.hpp"
#include "base/content/text_loader.hpp"
#include "base/diagnostics/stored_report.hpp"
#include "base/io/exception.hpp"
#include "support/memory_file_system.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tolm::content::content_manager;
using tolm::diagnostics::error_level;
using tolm::diagnostics::stored_report;
using tolm::test::memory_file_system;

// A loader's record of the last path it was given.
std::string last_loaded_path;
// Names of destroyed assets, in destruction order.
std::vector<std::string> destroyed;

// A type of its own, so that catching it proves the loader's exception itself reached the caller
// and not a replacement.
class failure : public std::exception {};

// Declared ahead because the two classes need each other: words names its loader, and the loader
// creates words.
class words_loader;

// An asset holding a file's bytes.
class words : public tolm::content::asset {
public:
    using loader = words_loader;

    explicit words(std::string text) : text(std::move(text)) {}
    // The text doubles as the asset's name in the record, so files whose destruction order is
    // compared need different contents.
    ~words() override { destroyed.push_back(text); }

    std::string text;
};

class other_loader;

class other : public tolm::content::asset {
public:
    using loader = other_loader;
};

// Arguments after the name in load() reach this constructor: load<words>("a.txt", 1) makes a
// loader that throws failure, while load<words>("a.txt") uses the default and succeeds.
class words_loader : public tolm::content::loader {
public:
    static std::vector<boost::filesystem::path> const asset_root_path;

    // fail: 0 none, 1 a std::exception, 2 an exception of another kind.
    explicit words_loader(int fail = 0) : fail(fail) {}

    std::unique_ptr<tolm::content::asset> deserialize(boost::filesystem::path const& filename,
                                                      tolm::io::read_only_file& file, content_manager&,
                                                      tolm::diagnostics::report&) override {
        // The path includes the root it was found under, such as second/b.txt. generic_string()
        // writes forward slashes on every platform, so the tests can compare plain text.
        last_loaded_path = filename.generic_string();
        if (fail == 1) {
            throw failure();
        }
        if (fail == 2) {
            // An int does not derive from std::exception, so a handler for that type does not see
            // it.
            throw 42;
        }
        // The string gets its full length first because read() fills existing bytes and does not
        // grow it; alpha needs five.
        std::string text(file.size(), '\0');
        file.read(text.data(), static_cast<unsigned int>(text.size()));
        return std::make_unique<words>(text);
    }

private:
    int fail;
};

// The order is the search order: first is asked before second, and second is reached only when
// first has no such file.
std::vector<boost::filesystem::path> const words_loader::asset_root_path = {"first", "second"};

class other_loader : public tolm::content::loader {
public:
    static std::vector<boost::filesystem::path> const asset_root_path;

    std::unique_ptr<tolm::content::asset> deserialize(boost::filesystem::path const&,
                                                      tolm::io::read_only_file&, content_manager&,
                                                      tolm::diagnostics::report&) override {
        return std::make_unique<other>();
    }
};

// a.txt lies under this root too, so when the type test asks for it as other, the refusal is due
// to the cached type and not to a missing file.
std::vector<boost::filesystem::path> const other_loader::asset_root_path = {"first"};

class content_manager_test : public ::testing::Test {
protected:
    void SetUp() override {
        // The fixture's manager is destroyed after the test body and its words still add to the
        // record, so leftovers from the previous test are removed here.
        last_loaded_path.clear();
        destroyed.clear();
        files.add("first/a.txt", "alpha").add("first/A.txt", "upper alpha").add("second/b.txt", "beta");
    }

    // The order of these members matters: the manager is built from the report and the file
    // system, so both must be constructed before it and destroyed after it.
    stored_report report;
    memory_file_system files;
    content_manager manager{report, files};
};

TEST_F(content_manager_test, a_second_load_of_a_name_returns_the_cached_asset_without_opening_it) {
    words const& first = manager.load<words>("a.txt");
    words const& second = manager.load<words>("a.txt");

    // Comparing addresses shows that it is the same object; equal text alone would also fit a
    // second copy.
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(first.text, "alpha");
    EXPECT_EQ(files.open_count("first/a.txt"), 1U);
    EXPECT_EQ(report.get_error_count(), 0U);
}

TEST_F(content_manager_test, names_that_differ_in_case_are_two_loads) {
    words const& lower = manager.load<words>("a.txt");
    words const& upper = manager.load<words>("A.txt");

    EXPECT_NE(&lower, &upper);
    // Asking for a cached name returns the id it got at its first load, so these calls read the
    // numbering without adding to it.
    EXPECT_EQ(manager.load_id<words>("a.txt"), 0);
    EXPECT_EQ(manager.load_id<words>("A.txt"), 1);
}

TEST_F(content_manager_test, a_name_found_only_under_the_second_root_is_loaded_from_there) {
    words const& found = manager.load<words>("b.txt");

    EXPECT_EQ(found.text, "beta");
    EXPECT_EQ(last_loaded_path, "second/b.txt");
    // Both attempts are recorded in order, which shows that a missing file under one root moves
    // the search on to the next.
    EXPECT_EQ(files.requests, (std::vector<std::string>{"first/b.txt", "second/b.txt"}));
}

TEST_F(content_manager_test, an_open_that_returns_no_file_ends_the_search) {
    // Unlike a missing path, this one opens but yields no file. SetUp put b.txt under second, so a
    // search that went on would succeed and the expected exception would not come.
    files.add_empty("first/b.txt");

    EXPECT_THROW(manager.load<words>("b.txt"), tolm::io::file_not_found_exception);
    EXPECT_EQ(files.open_count("second/b.txt"), 0U);
}

TEST_F(content_manager_test, a_name_under_no_root_reports_one_critical_error_and_throws) {
    // The %s has to come back unchanged in the reason: a name used as a format string would be
    // altered or read an argument that does not exist. The message also quotes the name as
    // requested, without a root.
    EXPECT_THROW(manager.load<words>("dir/missing%s.txt"), tolm::io::file_not_found_exception);

    ASSERT_EQ(report.get_errors().size(), 1U);
    auto const& error = report.get_errors().front();
    EXPECT_EQ(error.level, error_level::critical_error);
    EXPECT_EQ(error.stage, "contentmanager");
    EXPECT_EQ(error.reason, "file 'dir/missing%s.txt' not found");

    // Nothing was stored: the next load takes id 0.
    EXPECT_EQ(manager.load_id<words>("a.txt"), 0);
}

TEST_F(content_manager_test, a_loader_failure_is_reported_and_its_exception_reaches_the_caller) {
    // The manager reports the failure and then lets the same exception go on, so a caller sees
    // both the entry and the original type.
    EXPECT_THROW(manager.load<words>("a.txt", 1), failure);

    ASSERT_EQ(report.get_errors().size(), 1U);
    EXPECT_EQ(report.get_errors().front().level, error_level::critical_error);
    EXPECT_EQ(report.get_errors().front().stage, "contentmanager");
    EXPECT_EQ(report.get_errors().front().reason, "file 'a.txt' was not loaded");

    // The failed name is not cached: it loads afresh.
    EXPECT_EQ(manager.load<words>("a.txt").text, "alpha");
    // The failed attempt used up no id, so the successful load after it is still number 0.
    EXPECT_EQ(manager.load_id<words>("a.txt"), 0);
}

TEST_F(content_manager_test, an_exception_of_another_kind_passes_unreported) {
    // Only exceptions derived from std::exception lead to a report; the int reaches the caller
    // without an entry.
    EXPECT_THROW(manager.load<words>("a.txt", 2), int);
    EXPECT_EQ(report.get_errors().size(), 0U);
}

TEST_F(content_manager_test, ids_count_up_in_load_order_and_a_reload_gives_the_first_id) {
    EXPECT_EQ(manager.load_id<words>("b.txt"), 0);
    EXPECT_EQ(manager.load_id<words>("a.txt"), 1);
    EXPECT_EQ(manager.load_id<words>("b.txt"), 0);
    // load() and load_id() work on one store: ids from one call lead to the same objects the other
    // returns.
    EXPECT_EQ(manager.get_asset<words>(1).text, "alpha");
    EXPECT_EQ(&manager.get_asset<words>(0), &manager.load<words>("b.txt"));
}

TEST_F(content_manager_test, an_id_that_was_not_handed_out_is_refused) {
    manager.load_id<words>("a.txt");

    // One asset is loaded, so 0 is the only valid id. The values try just below the range, the
    // first id past its end, the next one and a very large one.
    for (int id : {-1, 1, 2, 1 << 30}) {
        EXPECT_THROW(manager.get_asset<words>(id), tolm::content::asset_id_exception) << id;
    }
}

TEST_F(content_manager_test, a_cached_asset_asked_for_as_another_type_is_refused) {
    manager.load<words>("a.txt");

    // The cache goes by name alone, so asking for another type finds the words asset and throws
    // instead of loading a second asset under that name.
    EXPECT_THROW(manager.load<other>("a.txt"), tolm::content::asset_type_exception);
    EXPECT_THROW(manager.load_id<other>("a.txt"), tolm::content::asset_type_exception);
    EXPECT_THROW(manager.get_asset<other>(0), tolm::content::asset_type_exception);
    // The family of the system's own exceptions.
    EXPECT_THROW(manager.get_asset<other>(0), tolm::exception);
    // The asset itself is still there under its own type.
    EXPECT_EQ(manager.load<words>("a.txt").text, "alpha");
}

TEST_F(content_manager_test, assets_are_destroyed_first_loaded_first) {
    {
        // The inner block ends this manager's life before the record is checked. The names are
        // loaded in an order that is neither ascending nor descending by path, so destruction
        // sorted by name would fail.
        content_manager local(report, files);
        local.load<words>("b.txt");
        local.load<words>("a.txt");
        local.load<words>("A.txt");
    }
    EXPECT_EQ(destroyed, (std::vector<std::string>{"beta", "alpha", "upper alpha"}));
}

// Reads one identifier through the tokenizer.
class identifier_loader;

class identifier : public tolm::content::asset {
public:
    using loader = identifier_loader;
    std::string name;
    std::string path;
};

// The base class opens the text as a tokenizer, so this loader implements only parse.
class identifier_loader : public tolm::content::text_loader {
public:
    static std::vector<boost::filesystem::path> const asset_root_path;

    std::unique_ptr<tolm::content::asset> parse(tolm::text::tokenizer& tokenizer, content_manager&,
                                                tolm::diagnostics::report&) override {
        auto result = std::make_unique<identifier>();
        result->name = tokenizer.get_identifier();
        // parse gets no file name here, so the path is taken from a token's location. It is copied
        // into the asset as a string, which then does not depend on the tokenizer.
        result->path = tokenizer.get_internal_token().location.filename->generic_string();
        return result;
    }
};

std::vector<boost::filesystem::path> const identifier_loader::asset_root_path = {"text"};

// Reads the first two tokens through the JSON stream.
class json_tokens_loader;

class json_tokens : public tolm::content::asset {
public:
    using loader = json_tokens_loader;
    std::vector<std::string> tokens;
    std::string path;
};

class json_tokens_loader : public tolm::content::json_loader {
public:
    static std::vector<boost::filesystem::path> const asset_root_path;

    std::unique_ptr<tolm::content::asset> parse(boost::filesystem::path const& filename,
                                                tolm::io::json_input_stream& stream, content_manager&,
                                                tolm::diagnostics::report&) override {
        auto result = std::make_unique<json_tokens>();
        result->path = filename.generic_string();
        for (int i = 0; i < 2; ++i) {
            // get_token() reads the current token without moving on, so the stream is advanced
            // after each read; without that both entries would be the same.
            result->tokens.push_back(stream.get_token());
            stream.advance_token();
        }
        return result;
    }
};

std::vector<boost::filesystem::path> const json_tokens_loader::asset_root_path = {"json"};

TEST_F(content_manager_test, the_generic_loaders_hand_the_file_over_as_tokens) {
    // The files are added after the manager was built, which works because it asks the file system
    // at load time. Both begin with blanks, which must not show up in the tokens.
    files.add("text/name.txt", "  hello world").add("json/desc.json", " {\"key\" : 1}");

    identifier const& text = manager.load<identifier>("name.txt");
    EXPECT_EQ(text.name, "hello");
    EXPECT_EQ(text.path, "text/name.txt");

    json_tokens const& json = manager.load<json_tokens>("desc.json");
    // The key arrives without its quotation marks, so a string token holds only its contents.
    EXPECT_EQ(json.tokens, (std::vector<std::string>{"{", "key"}));
    EXPECT_EQ(json.path, "json/desc.json");
}

} // namespace
