/*
 * Sets up a source and a tokenizer over the file for parse; both are locals, so the asset must not
 * keep references to them.
 */
#include "base/content/text_loader.hpp"
#include "base/text/source.hpp"

namespace tolm::content {

std::unique_ptr<asset> text_loader::deserialize(boost::filesystem::path const& filename,
                                                io::read_only_file& file, content_manager& manager,
                                                diagnostics::report& report) {
    text::source source(filename, file);
    text::tokenizer tokenizer(source, report);
    return parse(tokenizer, manager, report);
}

} // namespace tolm::content
