// Reads a component system from arbitrary bytes. A read either succeeds or
// throws, and a failed read leaves no entity behind; what a read produced is
// written again, and reading that output back must succeed.
#include "base/utility/binary_integer.hpp"
#include "base/utility/component_deserializer.hpp"
#include "base/utility/component_serializer.hpp"
#include "base/utility/component_system.hpp"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

using namespace tolm;
using utility::component_system;
using utility::entity_id;

namespace {

// Four bytes of data.
struct counter {
    // Key under which make_deserializer registers the reader of this component. Each component
    // here needs its own value, since the reader is picked by this number alone.
    static constexpr std::uint32_t type_id = 0x4916cda7;
    explicit counter(std::uint32_t value) : value(value) {}
    std::uint32_t value;
};

// No data at all.
struct marker {
    static constexpr std::uint32_t type_id = 0x03407085;
    marker() = default;
};

// A length byte and that many bytes.
struct label {
    static constexpr std::uint32_t type_id = 0x80f1359d;
    explicit label(std::string text) : text(std::move(text)) {}
    std::string text;
};

// Reads from memory it does not own, so the bytes must outlive the stream. The position never
// passes the size, which the bounds check below relies on.
class input : public io::binary_input_stream {
public:
    input(std::uint8_t const* data, std::size_t size) : data(data), size(size) {}

    void read_bytes(unsigned char* destination, std::size_t count) override {
        // Subtracting keeps the check free of overflow, where position + count could wrap. The
        // throw comes before any byte is copied, so a refused read leaves the position alone: with
        // size 10 and position 8, a count of 3 exceeds the 2 bytes left and throws.
        if (count > size - position) {
            throw io::file_read_exception();
        }
        for (std::size_t i = 0; i < count; ++i) {
            destination[i] = data[position++];
        }
    }

private:
    std::uint8_t const* data;
    std::size_t size;
    std::size_t position = 0;
};

class output : public io::binary_output_stream {
public:
    void write_bytes(unsigned char const* source, std::size_t count) override {
        bytes.insert(bytes.end(), source, source + count);
    }

    std::vector<unsigned char> bytes;
};

// Each reader must take exactly the bytes its counterpart in make_serializer writes, or the second
// read of a run goes out of step with the data.
utility::component_deserializer make_deserializer() {
    utility::component_deserializer deserializer;
    deserializer.add_deserializer(counter::type_id,
                                  [](component_system& cs, entity_id e, io::binary_input_stream& in) {
                                      cs.emplace_component<counter>(e, utility::read_uint32(in));
                                  });
    deserializer.add_deserializer(
        marker::type_id,
        [](component_system& cs, entity_id e, io::binary_input_stream&) { cs.emplace_component<marker>(e); });
    deserializer.add_deserializer(
        label::type_id, [](component_system& cs, entity_id e, io::binary_input_stream& in) {
            // The length is 0 to 255, so a hostile byte can ask for little memory. Both reads
            // finish before the component is emplaced; a label cut short throws without having
            // been added to the entity.
            unsigned char length;
            in.read_bytes(&length, 1);
            std::string text(length, '\0');
            in.read_bytes(reinterpret_cast<unsigned char*>(text.data()), text.size());
            cs.emplace_component<label>(e, std::move(text));
        });
    return deserializer;
}

utility::component_serializer make_serializer() {
    utility::component_serializer serializer;
    serializer.add_serializer<counter>(
        [](counter const& c, io::binary_output_stream& out) { utility::write_uint32(out, c.value); });
    // Writes nothing, just as the marker's reader takes nothing from the stream.
    serializer.add_serializer<marker>([](marker const&, io::binary_output_stream&) {});
    serializer.add_serializer<label>([](label const& c, io::binary_output_stream& out) {
        // The cast loses nothing here, because each label written came from the reader above,
        // whose single length byte caps the text at 255. A longer text would get a wrong length
        // byte while all its characters were still written.
        auto const length = static_cast<unsigned char>(c.text.size());
        out.write_bytes(&length, 1);
        out.write_bytes(reinterpret_cast<unsigned char const*>(c.text.data()), c.text.size());
    });
    return serializer;
}

// Both systems go through this before they read, so the first read and the second start with the
// same pools. A new component type belongs here, in both factories and in the sum checked after a
// failed read.
void register_pools(component_system& cs) {
    cs.get_pool<counter>();
    cs.get_pool<marker>();
    cs.get_pool<label>();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    // Built on the first call and shared by all later runs, so the readers and writers must keep
    // no state between inputs.
    static auto deserializer = make_deserializer();
    static auto const serializer = make_serializer();

    // Entity counts up to the reader's limit all take the same path; large
    // ones only make a run slow, so they are left to the unit tests.
    if (size >= 12) {
        // Bytes 8 to 11 form a little-endian signed count, which is why at least 12 bytes are
        // needed. Each byte is widened to unsigned before its shift, so a high top byte does not
        // shift into a sign bit.
        auto const count =
            static_cast<std::int32_t>(std::uint32_t(data[8]) | (std::uint32_t(data[9]) << 8) |
                                      (std::uint32_t(data[10]) << 16) | (std::uint32_t(data[11]) << 24));
        // Bytes 01 10 00 00 give 4097, which is skipped if within the limit, while 00 10 00 00
        // give 4096 and run. Negative counts and counts above the limit still go to the reader.
        // Returning -1 tells libFuzzer to keep the input out of its corpus.
        if (count > 4096 && count <= component_system::max_read_entity_count) {
            return -1;
        }
    }

    // Declared before the systems that hold its address, so it is destroyed after them.
    utility::event_bus root;
    component_system cs(&root);
    register_pools(cs);

    input in(data, size);
    try {
        cs.deserialize(in, deserializer);
    } catch (std::exception const&) {
        // Entities and components are checked separately, since a component could stay in its pool
        // after its entity is gone.
        if (cs.begin() != cs.end() ||
            cs.get_pool<counter>().size() + cs.get_pool<marker>().size() + cs.get_pool<label>().size() != 0) {
            __builtin_trap();
        }
        return 0;
    }

    output written;
    cs.serialize(written, serializer);
    component_system again(&root);
    register_pools(again);
    // Borrows the buffer of the output, which must not grow or go away while this stream is in
    // use.
    input reread(written.bytes.data(), written.bytes.size());
    again.deserialize(reread, deserializer); // an exception here aborts the run
    return 0;
}
