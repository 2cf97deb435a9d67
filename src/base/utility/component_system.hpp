#pragma once

#include "base/io/binary_input_stream.hpp"
#include "base/io/binary_output_stream.hpp"
#include "base/io/exception.hpp"
#include "base/utility/aspect.hpp"
#include "base/utility/binary_integer.hpp"
#include "base/utility/component_deserializer.hpp"
#include "base/utility/component_pool.hpp"
#include "base/utility/component_serializer.hpp"
#include "base/utility/entity_id.hpp"
#include "base/utility/event_bus.hpp"
#include "base/utility/pool.hpp"
#include "base/utility/range.hpp"
#include "base/utility/time.hpp"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tolm::utility {

// The entities of a level and the components filed under them: one paged
// pool of entity ids and one component pool per component type, keyed by the
// type's 32-bit type_id. Runs its aspects once per step and owns a bus below
// the one it was given, on which erasing an entity is announced.
class component_system {
public:
    // The value of the entity pool; an entity is nothing but its id.
    class entity {};

    // The owner of one component type's pool.
    class pool_container {
    public:
        virtual ~pool_container() = default;
        virtual void erase_entity(entity_id entity) = 0;
        virtual void serialize(io::binary_output_stream& stream,
                               component_serializer const& serializer) const = 0;
        virtual void deserialize(component_system& system, io::binary_input_stream& stream,
                                 base_component_deserializer& deserializer) = 0;
    };

    template <typename T>
    class pool_container_impl : public pool_container {
    public:
        void erase_entity(entity_id entity) override { components.erase_entity(entity); }

        // Writes the count, then each component with its entity in index order.
        void serialize(io::binary_output_stream& stream,
                       component_serializer const& serializer) const override {
            auto const& writer =
                dynamic_cast<component_type_serializer<T> const&>(serializer.get_serializer(T::type_id));
            write_uint32(stream, static_cast<std::uint32_t>(components.size()));
            for (auto const& entry : components) {
                entry.entity.serialize(stream);
                writer.serialize(entry.value, stream);
            }
        }

        // Reads the count, then each entity and has the type deserializer file
        // its component. A record for an entity that is not live is refused
        // with file_corrupt_exception.
        void deserialize(component_system& system, io::binary_input_stream& stream,
                         base_component_deserializer& deserializer) override {
            auto& reader = deserializer.get_deserializer(T::type_id);
            std::uint32_t const count = read_uint32(stream);
            for (std::uint32_t i = 0; i < count; ++i) {
                entity_id const entity(io::deserialization_constructor, stream);
                if (!system.is_live(entity)) {
                    throw io::file_corrupt_exception();
                }
                reader.deserialize(system, entity, stream);
            }
        }

        component_pool<T> components;
    };

    template <bool is_const>
    class basic_entity_iterator {
        using inner =
            std::conditional_t<is_const, pool<entity, 1024>::const_iterator, pool<entity, 1024>::iterator>;

    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = entity_id;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = entity_id;

        basic_entity_iterator() = default;
        explicit basic_entity_iterator(inner position) : position(position) {}

        entity_id operator*() const { return position->get_index(); }

        basic_entity_iterator& operator++() {
            ++position;
            return *this;
        }

        basic_entity_iterator operator++(int) {
            basic_entity_iterator previous = *this;
            ++position;
            return previous;
        }

        bool operator==(basic_entity_iterator const&) const = default;

    private:
        inner position;
    };

    // The live entities in ascending id order.
    using entity_iterator = basic_entity_iterator<false>;
    using entity_const_iterator = basic_entity_iterator<true>;

    // Bounds the ids that a read makes live, so a hostile count cannot take
    // unbounded memory.
    static constexpr std::int32_t max_read_entity_count = std::int32_t(1) << 20;

    // The parent bus must not be null and must outlive the system.
    explicit component_system(event_bus* parent);

    component_system(component_system const&) = delete;
    component_system& operator=(component_system const&) = delete;

    entity_id make_entity();

    // Announces the erasure with events::destroyed, then destroys the
    // entity's components and frees its id. An id that is not live is refused
    // (page_num_out_of_bounds_exception or free_slot_exception) before
    // anything is announced.
    void erase_entity(entity_id entity);

    // Files a new component under the entity (live or not; that is the
    // caller's duty) and returns it.
    template <typename T, typename... Args>
    T& emplace_component(entity_id entity, Args&&... args) {
        return get_pool<T>().emplace(entity, std::forward<Args>(args)...);
    }

    // Destroys the one component of the entity that the reference names and
    // keeps the rest of the entity; false when the entity has no such
    // component. Safe during a join and inside a destroyed handler.
    template <typename T>
    bool erase_component(entity_id entity, T const& component) {
        return get_pool<T>().erase(entity, component);
    }

    // The pool of T, registered when there is none yet.
    template <typename T>
    component_pool<T>& get_pool() {
        auto const found = pools.by_type.find(T::type_id);
        if (found == pools.by_type.end()) {
            return create_and_get_pool<T>();
        }
        return components_of<T>(*found->second);
    }

    // Registers a new pool of T unless one is registered already, and returns
    // the registered one.
    template <typename T>
    component_pool<T>& create_and_get_pool() {
        static_assert(std::is_same_v<std::remove_cv_t<decltype(T::type_id)>, std::uint32_t>,
                      "a component type declares a 32-bit unsigned type_id");
        if (auto const found = pools.by_type.find(T::type_id); found != pools.by_type.end()) {
            return components_of<T>(*found->second);
        }
        auto created = std::make_unique<pool_container_impl<T>>();
        auto& result = created->components;
        pools.add(T::type_id, std::move(created));
        return result;
    }

    // The entity's components of type T, newest first.
    template <typename T>
    range<typename component_pool<T>::iterator> find_component(entity_id entity) {
        return get_pool<T>().find(entity);
    }

    // Constructs an aspect over this system and the arguments, and appends it.
    template <typename A, typename... Args>
    A& emplace_aspect(Args&&... args) {
        auto created = std::make_unique<A>(*this, std::forward<Args>(args)...);
        A& result = *created;
        aspects.items.push_back(std::move(created));
        return result;
    }

    // Calls every aspect in the order they were added.
    void update(time const& t);
    void draw(time const& t);

    entity_iterator begin() { return entity_iterator(entities.begin()); }
    entity_iterator end() { return entity_iterator(entities.end()); }
    entity_const_iterator begin() const { return entity_const_iterator(entities.begin()); }
    entity_const_iterator end() const { return entity_const_iterator(entities.end()); }

    // Writes the system in the BECS format.
    void serialize(io::binary_output_stream& stream, component_serializer const& serializer) const;

    // Replaces the entities and components with those of a BECS stream. Every
    // type in the stream needs a registered pool. A malformed stream throws
    // io::file_corrupt_exception (or the stream's own exception when it ends
    // early) and leaves the system without entities.
    void deserialize(io::binary_input_stream& stream, base_component_deserializer& deserializer);

private:
    // Distinct component types have distinct type ids; a clash is caught here
    // in debug builds.
    template <typename T>
    static component_pool<T>& components_of(pool_container& container) {
        assert(dynamic_cast<pool_container_impl<T>*>(&container) != nullptr);
        return static_cast<pool_container_impl<T>&>(container).components;
    }

    bool is_live(entity_id entity) const { return entities.try_get_pool_object(entity) != nullptr; }
    void erase_every_entity();
    void read_entities_and_pools(io::binary_input_stream& stream, base_component_deserializer& deserializer);

    // The pools by type id, and in the order they were registered. That order
    // is the pool map's order: erasing, teardown and the BECS pool blocks
    // follow it, and a walk by position stays valid while pools are added.
    struct pool_map {
        pool_map() = default;
        pool_map(pool_map const&) = delete;
        ~pool_map() {
            for (auto& item : in_order) {
                item.second.reset();
            }
        }

        void add(std::uint32_t type_id, std::unique_ptr<pool_container> container) {
            pool_container* const added = container.get();
            in_order.emplace_back(type_id, std::move(container));
            try {
                by_type.emplace(type_id, added);
            } catch (...) {
                in_order.pop_back();
                throw;
            }
        }

        std::unordered_map<std::uint32_t, pool_container*> by_type;
        std::vector<std::pair<std::uint32_t, std::unique_ptr<pool_container>>> in_order;
    };

    // The aspects go first to last, not in whatever order the vector uses.
    struct aspect_list {
        aspect_list() = default;
        aspect_list(aspect_list const&) = delete;
        ~aspect_list() {
            for (auto& item : items) {
                item.reset();
            }
        }
        std::vector<std::unique_ptr<aspect>> items;
    };

    // Destroyed in reverse: the bus, the aspects, the pools, the entities.
    pool<entity, 1024> entities;
    pool_map pools;
    aspect_list aspects;

public:
    event_bus bus;
};

} // namespace tolm::utility
