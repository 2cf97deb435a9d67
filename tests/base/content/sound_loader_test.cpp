/*
 * Loads wav files built in memory through a content_manager and checks the decoded samples, the
 * folder search order and the result of undecodable data. Bad data is not reported here: the load
 * returns a sound without samples, which the tests recognise by its sample count.
 */
#include "base/content/assets/sound.hpp"
#include "base/content/content_manager.hpp"
#include "base/content/loaders/sound_loader.hpp"
#include "base/diagnostics/stored_report.hpp"
#include "support/memory_file_system.hpp"
#include "writers/wav_writer.hpp"

#include <gtest/gtest.h>

namespace {

using tolm::content::assets::sound;
using tolm::writers::wav_writer;

class sound_loader_test : public ::testing::Test {
protected:
    tolm::diagnostics::stored_report report;
    tolm::test::memory_file_system files;
    // Declared after report and files, because its initialiser uses both.
    tolm::content::content_manager manager{report, files};
};

TEST_F(sound_loader_test, a_wav_file_decodes_into_the_buffer) {
    files.add("sound/beep.wav",
              wav_writer().set_format(2, 11025).add_samples({1, -1, 200, -200, 3, 4}).build());

    sound const& beep = manager.load<sound>("beep.wav");

    // Samples are counted across channels: 6 values in 2 channels make 3 frames. Indices 2 and 3
    // below are the two channels of the second frame.
    EXPECT_EQ(beep.buffer.getSampleCount(), 6U);
    EXPECT_EQ(beep.buffer.getChannelCount(), 2U);
    EXPECT_EQ(beep.buffer.getSampleRate(), 11025U);
    EXPECT_EQ(beep.buffer.getSamples()[2], 200);
    EXPECT_EQ(beep.buffer.getSamples()[3], -200);
    EXPECT_EQ(report.get_error_count(), 0U);
}

TEST_F(sound_loader_test, a_sound_found_only_under_voice_loads_through_the_second_root) {
    files.add("voice/line.wav", wav_writer().add_samples({5, 6, 7}).build());

    EXPECT_EQ(manager.load<sound>("line.wav").buffer.getSampleCount(), 3U);
    // The exact list shows the order, sound before voice, and that no other path was tried.
    EXPECT_EQ(files.requests, (std::vector<std::string>{"sound/line.wav", "voice/line.wav"}));
}

TEST_F(sound_loader_test, a_file_that_does_not_decode_gives_an_empty_sound_and_no_report) {
    struct case_t {
        char const* name;
        std::string bytes;
    };
    // Thirty bytes cannot hold the 12-byte RIFF header and a 24-byte format chunk, so the cut
    // falls inside the header.
    std::string const truncated = wav_writer().add_samples({1, 2, 3}).build().substr(0, 30);
    std::string const whole = wav_writer().add_samples({1, 2, 3, 4}).build();
    // The header is whole; the last sample is missing.
    std::string const short_of_data = whole.substr(0, whole.size() - 2);
    for (auto const& c : {case_t{"empty.wav", ""}, case_t{"text.wav", "not a sound file at all"},
                          case_t{"cut.wav", truncated}, case_t{"short.wav", short_of_data}}) {
        files.add(std::string("sound/") + c.name, c.bytes);
        sound const& loaded = manager.load<sound>(c.name);
        // For short.wav three of the four samples are present, but a partial decode is dropped as
        // a whole.
        EXPECT_EQ(loaded.buffer.getSampleCount(), 0U) << c.name;
    }
    EXPECT_EQ(report.get_errors().size(), 0U);
}

TEST_F(sound_loader_test, a_header_that_claims_more_samples_than_the_file_holds_loads_nothing) {
    // The data chunk claims nearly 4 GiB; the file holds four samples. The
    // load takes no memory by the claimed size.
    files.add("sound/liar.wav",
              wav_writer().add_samples({10, 20, 30, 40}).set_data_size(0xFFFFFFF0u).build());

    sound const& liar = manager.load<sound>("liar.wav");

    // The four samples that do exist are not kept either.
    EXPECT_EQ(liar.buffer.getSampleCount(), 0U);
    EXPECT_EQ(report.get_errors().size(), 0U);
}

} // namespace
