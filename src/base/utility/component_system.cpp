#include "base/utility/component_system.hpp"

#include "base/events/destroyed.hpp"
#include "base/utility/fourcc.hpp"

namespace tolm::utility {

namespace {

constexpr std::uint32_t becs_version = 1;

} // namespace

component_system::component_system(event_bus* parent) : bus(parent) {}

entity_id component_system::make_entity() {
    return entities.emplace().get_index();
}

void component_system::erase_entity(entity_id entity) {
    entities.get_pool_object(entity);
    bus.fire_event(events::destroyed{entity});
    for (std::size_t i = 0; i < pools.in_order.size(); ++i) {
        pools.in_order[i].second->erase_entity(entity);
    }
    entities.erase(entity);
}

void component_system::update(time const& t) {
    for (std::size_t i = 0; i < aspects.items.size(); ++i) {
        aspects.items[i]->update(t);
    }
}

void component_system::draw(time const& t) {
    for (std::size_t i = 0; i < aspects.items.size(); ++i) {
        aspects.items[i]->draw(t);
    }
}

void component_system::serialize(io::binary_output_stream& stream,
                                 component_serializer const& serializer) const {
    fourcc("BECS").serialize(stream);
    write_uint32(stream, becs_version);

    std::int32_t count = 0;
    std::uint32_t live = 0;
    for (entity_id const entity : *this) {
        count = entity + 1;
        ++live;
    }
    write_uint32(stream, static_cast<std::uint32_t>(count));
    write_uint32(stream, static_cast<std::uint32_t>(count) - live);
    std::int32_t expected = 0;
    for (entity_id const entity : *this) {
        for (; expected < entity; ++expected) {
            entity_id(expected).serialize(stream);
        }
        expected = entity + 1;
    }

    write_uint32(stream, static_cast<std::uint32_t>(pools.in_order.size()));
    for (auto const& item : pools.in_order) {
        write_uint32(stream, item.first);
        item.second->serialize(stream, serializer);
    }
}

void component_system::deserialize(io::binary_input_stream& stream,
                                   base_component_deserializer& deserializer) {
    erase_every_entity();
    // Every id is free now; relink them so that the ids made live next are
    // exactly 0 upward, whatever this system held before.
    entities.reset();
    try {
        read_entities_and_pools(stream, deserializer);
    } catch (...) {
        // Leave no half-read system behind: no entities, and ids handed out
        // from 0 as after an empty read.
        erase_every_entity();
        entities.reset();
        throw;
    }
}

void component_system::read_entities_and_pools(io::binary_input_stream& stream,
                                               base_component_deserializer& deserializer) {
    fourcc const magic(io::deserialization_constructor, stream);
    std::uint32_t const version = read_uint32(stream);
    if (magic != fourcc("BECS") || version != becs_version) {
        throw io::file_corrupt_exception();
    }

    auto const count = static_cast<std::int32_t>(read_uint32(stream));
    if (count > max_read_entity_count) {
        throw io::file_corrupt_exception();
    }
    for (std::int32_t i = 0; i < count; ++i) {
        make_entity();
    }

    // The free ids lie below the count, strictly ascending, so none is
    // erased twice.
    std::uint32_t const free_count = read_uint32(stream);
    if (free_count > static_cast<std::uint32_t>(count > 0 ? count : 0)) {
        throw io::file_corrupt_exception();
    }
    std::int32_t previous = -1;
    for (std::uint32_t i = 0; i < free_count; ++i) {
        entity_id const entity(io::deserialization_constructor, stream);
        if (entity <= previous || entity >= count) {
            throw io::file_corrupt_exception();
        }
        erase_entity(entity);
        previous = entity;
    }

    std::uint32_t const pool_count = read_uint32(stream);
    for (std::uint32_t i = 0; i < pool_count; ++i) {
        std::uint32_t const type_id = read_uint32(stream);
        auto const found = pools.by_type.find(type_id);
        if (found == pools.by_type.end()) {
            throw io::file_corrupt_exception();
        }
        // The container is owned through a pointer, so it stays put when a
        // type deserializer registers further pools.
        pool_container& container = *found->second;
        container.deserialize(*this, stream, deserializer);
    }
}

void component_system::erase_every_entity() {
    // A destroyed handler may make entities; go on until none is left.
    while (entities.begin() != entities.end()) {
        for (auto position = entities.begin(); position != entities.end();) {
            int const entity = position->get_index();
            ++position;
            erase_entity(entity);
        }
    }
}

} // namespace tolm::utility
