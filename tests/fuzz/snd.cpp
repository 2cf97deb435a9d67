// Loads arbitrary bytes as an SND sound class; the sounds it names are
// answered with empty files.
#include "asset_file_system.hpp"
#include "base/content/assets/sound.hpp"
#include "base/content/content_manager.hpp"
#include "base/content/loaders/sound_loader.hpp"
#include "base/diagnostics/stored_report.hpp"
#include "base/exception.hpp"
#include "game/content/assets/soundclass.hpp"
#include "game/content/loaders/soundclass_loader.hpp"

#include <SFML/Audio/SoundBuffer.hpp>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    // Holds the audio device open between runs; the last audio resource to
    // go would close it, and reopening it costs more than a run.
    static sf::SoundBuffer const keep_device_open;
    tolm::fuzz::asset_file_system files("misc/snd/fuzz.snd", data, size);
    tolm::diagnostics::stored_report report;
    tolm::content::content_manager manager(report, files);
    try {
        auto const& snd = manager.load<tolm::content::assets::soundclass>("fuzz.snd");
        // Every sound id is none or one that the manager handed out.
        for (auto const& entry : snd.entries) {
            if (entry.sound != -1) {
                manager.get_asset<tolm::content::assets::sound>(entry.sound);
            }
        }
    } catch (tolm::exception const&) {
    }
    return 0;
}
