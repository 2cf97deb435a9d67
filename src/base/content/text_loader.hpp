#pragma once

#include "base/content/loader.hpp"
#include "base/text/tokenizer.hpp"

namespace tolm::content {

// A loader of the game's text formats: the file reaches parse as tokens.
class text_loader : public loader {
public:
    std::unique_ptr<asset> deserialize(boost::filesystem::path const& filename, io::read_only_file& file,
                                       content_manager& manager, diagnostics::report& report) override;

    virtual std::unique_ptr<asset> parse(text::tokenizer& tokenizer, content_manager& manager,
                                         diagnostics::report& report) = 0;
};

} // namespace tolm::content
