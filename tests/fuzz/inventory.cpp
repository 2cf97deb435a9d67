// Loads arbitrary text as "items.dat". Every script a bin names is answered
// with a small valid COG file (a name containing "missing" is found nowhere).
// Every bin of a loaded inventory is found by its id and by its name.
#include "game/content/assets/inventory.hpp"
#include "base/content/content_manager.hpp"
#include "base/diagnostics/stored_report.hpp"
#include "base/exception.hpp"
#include "base/io/exception.hpp"
#include "cog/compiler.hpp"
#include "cog/verbs/verb_table.hpp"
#include "game/content/loaders/inventory_loader.hpp"
#include "support/memory_file_of.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace {

using tolm::test::memory_file_of;

std::string const bin_script = "symbols\nmessage activated\nend\ncode\nactivated:\n    return;\nend\n";

class inventory_file_system : public tolm::io::file_system {
public:
    inventory_file_system(std::uint8_t const* data, std::size_t size)
        : items(reinterpret_cast<char const*>(data), size) {}

    std::unique_ptr<tolm::io::read_only_file> open(boost::filesystem::path const& path) const override {
        std::string const name = path.generic_string();
        if (name == "misc/items.dat") {
            return memory_file_of(items);
        }
        if (name.rfind("cog/", 0) == 0 && name.find("missing") == std::string::npos) {
            return memory_file_of(bin_script);
        }
        throw tolm::io::file_not_found_exception();
    }

private:
    std::string items;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    inventory_file_system files(data, size);
    tolm::diagnostics::stored_report report;
    tolm::content::content_manager manager(report, files);
    tolm::cog::verbs::verb_table verbs;
    tolm::cog::compiler compiler(verbs);
    try {
        auto const& inv = manager.load<tolm::content::assets::inventory>("items.dat", std::cref(compiler));
        for (auto const& [name, id] : inv.bin_ids) {
            if (inv.get_bin(id).id != id) {
                __builtin_trap();
            }
        }
    } catch (tolm::exception const&) {
    }
    return 0;
}
