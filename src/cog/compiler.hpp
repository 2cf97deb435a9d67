#pragma once

#include "base/diagnostics/report.hpp"
#include "base/io/read_only_file.hpp"
#include "cog/message_table.hpp"
#include "cog/script.hpp"
#include "cog/verbs/verb_table.hpp"

#include <boost/filesystem/path.hpp>

#include <string>

namespace tolm::cog {

// Compiles COG files against one verb table: parse, semantic analysis,
// constant folding and code generation. Immutable once built, so one
// compiler serves any number of files; a copy shares the verb table.
class compiler {
public:
    explicit compiler(verbs::verb_table& verbs);

    // Compiles the file into the script. A stage that reports an error (or
    // a critical error) ends the compile after that stage with
    // io::file_corrupt_exception; the script is then not to be used. Only
    // errors reported during this call count.
    void compile(boost::filesystem::path const& path, io::read_only_file& file, script& out,
                 diagnostics::report& report) const;

    constant_table const& get_constants() const { return constants; }
    message_table const& get_message_ids() const { return message_ids; }

private:
    void populate_tables();
    // A name already present keeps its first entry in both tables.
    void add_message_id(std::string const& name, message_id id);

    constant_table constants;
    message_table message_ids;
    verbs::verb_table* verbs;
};

} // namespace tolm::cog
