#pragma once

#include "base/exception.hpp"
#include "base/io/binary_output_stream.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>

namespace tolm::utility {

// No serializer is registered for a component type that is to be written.
class missing_serializer_exception : public tolm::exception {};

// Base of the per-type serializers.
class base_component_type_serializer {
public:
    virtual ~base_component_type_serializer() = default;
};

// Writes one component of type T through the function it was built from.
template <typename T>
class component_type_serializer : public base_component_type_serializer {
public:
    using function = std::function<void(T const&, io::binary_output_stream&)>;

    explicit component_type_serializer(function write) : write(std::move(write)) {}

    void serialize(T const& component, io::binary_output_stream& stream) const { write(component, stream); }

private:
    function write;
};

// The serializers by component type id, handed to component_system::serialize.
class component_serializer {
public:
    // Registers the serializer of a type id, replacing any earlier one.
    void add_serializer(std::uint32_t type_id, std::unique_ptr<base_component_type_serializer> serializer) {
        serializers[type_id] = std::move(serializer);
    }

    template <typename T>
    void add_serializer(typename component_type_serializer<T>::function write) {
        add_serializer(T::type_id, std::make_unique<component_type_serializer<T>>(std::move(write)));
    }

    // Throws missing_serializer_exception when none is registered.
    base_component_type_serializer const& get_serializer(std::uint32_t type_id) const {
        auto const found = serializers.find(type_id);
        if (found == serializers.end() || found->second == nullptr) {
            throw missing_serializer_exception();
        }
        return *found->second;
    }

private:
    std::unordered_map<std::uint32_t, std::unique_ptr<base_component_type_serializer>> serializers;
};

} // namespace tolm::utility
