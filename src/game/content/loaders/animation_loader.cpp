/*
 * Turns the text of a keyframe animation into an assets::animation. The parse method gives
 * read_sections a table from section name to reader function, and the reader chosen for a section
 * fills its share of the one animation they all receive. The readers take labels and numbers
 * strictly in sequence from a shared tokenizer, so values that are not kept must still be read to
 * reach the next one. Only the header is required, which is checked once all sections are done.
 */
#include "game/content/loaders/animation_loader.hpp"
#include "base/io/exception.hpp"
#include "game/content/assets/animation.hpp"
#include "game/content/loaders/read_number.hpp"
#include "game/content/loaders/section_reader.hpp"

#include <boost/format.hpp>

#include <locale>
#include <string>
#include <unordered_map>

namespace tolm::content::loaders {

std::vector<boost::filesystem::path> const animation_loader::asset_root_path = {"3do/key"};

namespace {

char const* const stage = "AnimationLoader";

using assets::animation;

// The labels must come in exactly this order. The numbers after TYPE and JOINTS are read and
// dropped, just to bring the tokenizer to the next label.
void ParseAnimationHeaderSection(animation& anim, text::tokenizer& tokenizer, content_manager&,
                                 diagnostics::report& report) {
    tokenizer.assert_identifier("FLAGS");
    anim.flags = read_number<unsigned int>(tokenizer);
    tokenizer.assert_identifier("TYPE");
    read_number<unsigned int>(tokenizer);
    tokenizer.assert_identifier("FRAMES");
    anim.frame_count = read_number<unsigned int>(tokenizer);

    tokenizer.assert_identifier("FPS");
    // Kept as a token, not just a number, because the error below quotes its text and points at
    // its location.
    text::token fps;
    tokenizer.get_token(fps);
    // The test that follows is a negated "greater than" so that a NaN is refused along with zero
    // and negative rates.
    anim.frame_rate = static_cast<double>(fps.get_numeric_value<float>());
    // A key's length is its frame count over its frame rate: only a positive
    // rate gives a finite length.
    if (!(anim.frame_rate > 0.0)) {
        report.add_error(stage, (boost::format("frame rate %s is not positive") % fps.value).str(),
                         fps.location);
        throw io::file_corrupt_exception();
    }

    tokenizer.assert_identifier("JOINTS");
    read_number<unsigned int>(tokenizer);
}

void ParseMarkersSection(animation& anim, text::tokenizer& tokenizer, content_manager&,
                         diagnostics::report&) {
    tokenizer.assert_identifier("MARKERS");
    unsigned int const count = read_number<unsigned int>(tokenizer);
    // Grows with the markers read, never by the count alone.
    for (unsigned int i = 0; i < count; ++i) {
        // Read as a real number, so a marker may fall between two frames, such as at 7.5.
        double const frame = read_real(tokenizer);
        // The enum has a fixed underlying type, so a number without a named marker is still a
        // valid value and is kept.
        auto const type = static_cast<flags::key_marker_type>(read_number<unsigned int>(tokenizer));
        anim.markers.emplace_back(frame, type);
    }
}

void ParseKeyframeNodesSection(animation& anim, text::tokenizer& tokenizer, content_manager&,
                               diagnostics::report&) {
    // The table matches this section by the word keyframe alone; the first NODES completes the
    // title and the second labels the count.
    tokenizer.assert_identifier("NODES");
    tokenizer.assert_identifier("NODES");
    unsigned int const node_count = read_number<unsigned int>(tokenizer);
    for (unsigned int i = 0; i < node_count; ++i) {
        // The reference stays valid through the inner loop because nodes does not grow until the
        // next pass.
        auto& node = anim.nodes.emplace_back();
        tokenizer.assert_identifier("NODE");
        // The node's own number is dropped, as is its mesh name below: a node is known by its
        // position in the list, so file order must be kept.
        read_number<unsigned int>(tokenizer);
        tokenizer.assert_identifier("MESH");
        tokenizer.assert_identifier("NAME");
        tokenizer.get_space_delimited_string();
        tokenizer.assert_identifier("ENTRIES");
        unsigned int const entry_count = read_number<unsigned int>(tokenizer);
        for (unsigned int j = 0; j < entry_count; ++j) {
            auto& frame = node.frames.emplace_back();
            skip_entry_label(tokenizer);
            frame.frame = read_number<int>(tokenizer);
            read_number<unsigned int>(tokenizer);
            // Two pairs of vectors follow, the values first and then their deltas. All four have
            // the same shape, so swapping two reads would go unnoticed by the parser.
            frame.position = read_vector(tokenizer);
            frame.orientation = read_vector(tokenizer);
            frame.delta_position = read_vector(tokenizer);
            frame.delta_orientation = read_vector(tokenizer);
        }
    }
}

using section_reader = void (*)(animation&, text::tokenizer&, content_manager&, diagnostics::report&);

std::unordered_map<std::string, section_reader> const AnimationLoaderSectionMap = {
    {"header", ParseAnimationHeaderSection},
    {"markers", ParseMarkersSection},
    {"keyframe", ParseKeyframeNodesSection},
};

} // namespace

std::unique_ptr<asset> animation_loader::parse(text::tokenizer& tokenizer, content_manager& manager,
                                               diagnostics::report& report) {
    auto result = std::make_unique<animation>();

    // The returned token marks where reading stopped, which gives the missing header error a
    // location.
    text::token const end =
        read_sections(tokenizer, AnimationLoaderSectionMap, stage, report,
                      [&](auto const& reader) { reader(*result, tokenizer, manager, report); });

    // The header refuses a rate that is not positive, so a rate of 0 means
    // that no header was read; such a key would have no finite length.
    if (result->frame_rate == 0.0) {
        report.add_error(stage, "missing header section", end.location);
        throw io::file_corrupt_exception();
    }

    return result;
}

} // namespace tolm::content::loaders
