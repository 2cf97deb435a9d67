#pragma once

// The section readers of the level loader and its last steps.
#include "base/content/content_manager.hpp"
#include "base/diagnostics/error_location.hpp"
#include "base/diagnostics/report.hpp"
#include "base/text/location.hpp"
#include "base/text/tokenizer.hpp"
#include "cog/compiler.hpp"
#include "game/content/assets/level.hpp"

namespace tolm::content::loaders::level_sections {

using section_reader = void (*)(assets::level&, text::tokenizer&, content_manager&, cog::compiler const&,
                                diagnostics::report&);

void ParseJKSection(assets::level&, text::tokenizer&, content_manager&, cog::compiler const&,
                    diagnostics::report&);
void ParseHeaderSection(assets::level&, text::tokenizer&, content_manager&, cog::compiler const&,
                        diagnostics::report&);
void ParseGeoresourceSection(assets::level&, text::tokenizer&, content_manager&, cog::compiler const&,
                             diagnostics::report&);
void ParseSectorsSection(assets::level&, text::tokenizer&, content_manager&, cog::compiler const&,
                         diagnostics::report&);
void ParseMaterialsSection(assets::level&, text::tokenizer&, content_manager&, cog::compiler const&,
                           diagnostics::report&);
void ParseCogsSection(assets::level&, text::tokenizer&, content_manager&, cog::compiler const&,
                      diagnostics::report&);
void ParseTemplatesSection(assets::level&, text::tokenizer&, content_manager&, cog::compiler const&,
                           diagnostics::report&);
void ParseThingsSection(assets::level&, text::tokenizer&, content_manager&, cog::compiler const&,
                        diagnostics::report&);

// The colormap that templates and materials are coloured with; a level
// without one is reported and refused with io::file_corrupt_exception.
assets::colormap const& RequireColormap(assets::level const& lev, char const* stage,
                                        diagnostics::error_location const& location,
                                        diagnostics::report& report);

// Refuses, with an error at location and io::file_corrupt_exception, the
// first index that lies outside the list it names.
void CheckLevelIndices(assets::level const& lev, diagnostics::error_location const& location,
                       diagnostics::report& report);

// Loads the materials, links adjoined surfaces to their sectors, resolves the
// sectors' colormaps and sets their boxes. Expects checked indices.
void PostprocessLevel(assets::level& lev, content_manager& manager, cog::compiler const& compiler,
                      diagnostics::error_location const& location, diagnostics::report& report);

} // namespace tolm::content::loaders::level_sections
