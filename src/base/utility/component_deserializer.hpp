#pragma once

#include "base/exception.hpp"
#include "base/io/binary_input_stream.hpp"
#include "base/utility/entity_id.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>

namespace tolm::utility {

class component_system;

// No deserializer is registered for a component type that is to be read.
class missing_deserializer_exception : public tolm::exception {};

// Reads one component of one type and files it under an entity.
class base_component_type_deserializer {
public:
    virtual ~base_component_type_deserializer() = default;
    virtual void deserialize(component_system& system, entity_id entity, io::binary_input_stream& stream) = 0;
};

// A type deserializer that calls the function it was built from; calling one
// built from an empty function throws std::bad_function_call.
class component_type_deserializer : public base_component_type_deserializer {
public:
    using function = std::function<void(component_system&, entity_id, io::binary_input_stream&)>;

    explicit component_type_deserializer(function read) : read(std::move(read)) {}

    void deserialize(component_system& system, entity_id entity, io::binary_input_stream& stream) override {
        read(system, entity, stream);
    }

private:
    function read;
};

// The type deserializers by component type id.
class base_component_deserializer {
public:
    virtual ~base_component_deserializer() = default;
    virtual base_component_type_deserializer& get_deserializer(std::uint32_t type_id) = 0;
};

// Owns its type deserializers.
class component_deserializer : public base_component_deserializer {
public:
    // Registers the deserializer of a type id, replacing any earlier one.
    void add_deserializer(std::uint32_t type_id,
                          std::unique_ptr<base_component_type_deserializer> deserializer) {
        deserializers[type_id] = std::move(deserializer);
    }

    void add_deserializer(std::uint32_t type_id, component_type_deserializer::function read) {
        add_deserializer(type_id, std::make_unique<component_type_deserializer>(std::move(read)));
    }

    // Throws missing_deserializer_exception when none is registered.
    base_component_type_deserializer& get_deserializer(std::uint32_t type_id) override {
        auto const found = deserializers.find(type_id);
        if (found == deserializers.end() || found->second == nullptr) {
            throw missing_deserializer_exception();
        }
        return *found->second;
    }

private:
    std::unordered_map<std::uint32_t, std::unique_ptr<base_component_type_deserializer>> deserializers;
};

} // namespace tolm::utility
