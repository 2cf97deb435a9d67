#pragma once

#include "base/utility/component_serializer.hpp"
#include "base/utility/component_system.hpp"
#include "support/memory_binary_stream.hpp"
#include "support/test_components.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tolm::test {

// Builds BECS bytes field by field, so every byte of a fixture is named.
class becs_builder {
public:
    becs_builder& text(std::string const& characters) {
        bytes.insert(bytes.end(), characters.begin(), characters.end());
        return *this;
    }

    becs_builder& u32(std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<unsigned char>(value >> shift));
        }
        return *this;
    }

    becs_builder& i32(std::int32_t value) { return u32(static_cast<std::uint32_t>(value)); }

    // Magic, version 1, the entity count and the free ids.
    becs_builder& header(std::int32_t entity_count, std::vector<std::int32_t> const& free_ids) {
        text("BECS").u32(1).i32(entity_count).u32(static_cast<std::uint32_t>(free_ids.size()));
        for (std::int32_t const id : free_ids) {
            i32(id);
        }
        return *this;
    }

    std::vector<unsigned char> bytes;
};

// The type ids of the pools a system has registered, ascending. Reads them
// from the system's own BECS output, written with serializers that write no
// component bytes for the test component types.
inline std::vector<std::uint32_t> registered_pools(utility::component_system const& system) {
    utility::component_serializer serializer;
    serializer.add_serializer<thing_component>([](thing_component const&, io::binary_output_stream&) {});
    serializer.add_serializer<actor_component>([](actor_component const&, io::binary_output_stream&) {});
    serializer.add_serializer<sound_component>([](sound_component const&, io::binary_output_stream&) {});
    serializer.add_serializer<logged_component>([](logged_component const&, io::binary_output_stream&) {});
    memory_binary_output_stream out;
    system.serialize(out, serializer);

    memory_binary_input_stream in(out.bytes);
    auto const next = [&in] { return utility::read_uint32(in); };
    next();
    next();
    next();
    for (std::uint32_t free_count = next(); free_count > 0; --free_count) {
        next();
    }
    std::vector<std::uint32_t> ids;
    for (std::uint32_t pool_count = next(); pool_count > 0; --pool_count) {
        ids.push_back(next());
        for (std::uint32_t records = next(); records > 0; --records) {
            next();
        }
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace tolm::test
