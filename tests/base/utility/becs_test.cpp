/*
 * Checks the byte stream a component system is written to and read from, by comparing written
 * bytes with hand-built ones and by feeding hand-built bytes to the reader. A stream holds a magic
 * text, a version, an entity count, the free ids and a pool count, then for each pool its type id,
 * a component count and the components, each led by its entity id. The system handles that framing
 * itself and leaves a component's payload to the function registered for its type. The fixture
 * registers such functions for two component types and logs the destroyed events of its system, so
 * a test that needs a type without them uses sound_component.
 */
#include "base/events/destroyed.hpp"
#include "base/io/exception.hpp"
#include "base/utility/binary_integer.hpp"
#include "base/utility/component_deserializer.hpp"
#include "base/utility/component_serializer.hpp"
#include "base/utility/component_system.hpp"
#include "support/becs_builder.hpp"
#include "support/memory_binary_stream.hpp"
#include "support/test_components.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <typeinfo>
#include <vector>

using tolm::test::actor_component;
using tolm::test::becs_builder;
using tolm::test::memory_binary_input_stream;
using tolm::test::memory_binary_output_stream;
using tolm::test::sound_component;
using tolm::test::thing_component;
using tolm::utility::component_deserializer;
using tolm::utility::component_serializer;
using tolm::utility::component_system;
using tolm::utility::entity_id;
using tolm::utility::event_bus;

namespace {

// Test components travel as their value, 4 bytes.
template <typename T>
void add_value_serializer(component_serializer& serializer) {
    // Only the payload is written here. The entity id in front of it comes from the system, so one
    // record takes 8 bytes in all.
    serializer.add_serializer<T>(
        [](T const& c, tolm::io::binary_output_stream& out) { tolm::utility::write_uint32(out, c.value); });
}

// Must read exactly the 4 bytes its serializer counterpart writes. The stream carries no payload
// length, so a mismatch would shift everything read after it.
template <typename T>
void add_value_deserializer(component_deserializer& deserializer) {
    deserializer.add_deserializer(
        T::type_id, [](component_system& cs, entity_id e, tolm::io::binary_input_stream& in) {
            // Filing goes through the ordinary emplace, which makes each record read the newest of
            // its entity. A stream written newest first therefore comes back in reverse order.
            cs.emplace_component<T>(e, static_cast<int>(tolm::utility::read_uint32(in)));
        });
}

std::vector<int> live_ids(component_system const& cs) {
    std::vector<int> ids;
    for (entity_id const id : cs) {
        ids.push_back(id);
    }
    return ids;
}

// Entity -> values, newest first, of one type.
template <typename T>
std::map<int, std::vector<int>> contents(component_system& cs) {
    // The map drops the order of entities within the pool but keeps the order of values within an
    // entity, so comparisons don't depend on how the pool's index arranges its entities.
    std::map<int, std::vector<int>> result;
    for (auto const& entry : cs.get_pool<T>()) {
        result[entry.entity].push_back(entry.value.value);
    }
    return result;
}

class becs_test : public ::testing::Test {
protected:
    // Registers functions for things and actors only. The handler sits on the system's own bus and
    // captures this, so it logs events of cs but not of other systems a test makes on the same
    // root.
    becs_test() {
        add_value_serializer<thing_component>(serializer);
        add_value_serializer<actor_component>(serializer);
        add_value_deserializer<thing_component>(deserializer);
        add_value_deserializer<actor_component>(deserializer);
        cs.bus.add_handler<tolm::events::destroyed>(
            [this](tolm::events::destroyed& event) { destroyed.push_back(event.entity); });
    }

    // Takes any system but always uses the fixture's serializer, so each pool registered in that
    // system, even an empty one, must be a thing or actor pool or the call throws.
    std::vector<unsigned char> write(component_system const& system) {
        memory_binary_output_stream out;
        system.serialize(out, serializer);
        return out.bytes;
    }

    // Reads the bytes into cs and checks that all of them were used.
    void read(std::vector<unsigned char> const& bytes) {
        memory_binary_input_stream in(bytes);
        cs.deserialize(in, deserializer);
        // A reader that stopped early would still leave a plausible system, so leftover bytes
        // count as a failure too.
        EXPECT_EQ(in.remaining(), 0u);
    }

    // Declared before cs because cs is built with its address. Members are destroyed in reverse
    // order, so the bus also outlives the system.
    event_bus root;
    component_system cs{&root};
    component_serializer serializer;
    component_deserializer deserializer;
    std::vector<int> destroyed;
};

// Five 4-byte fields: the magic text, version 1, then zero entities, zero free ids and zero pools.
// Numbers are little-endian, as the version's leading 01 shows.
TEST_F(becs_test, writes_an_empty_system_as_its_twenty_byte_header) {
    EXPECT_EQ(write(cs),
              (std::vector<unsigned char>{0x42, 0x45, 0x43, 0x53, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00,
                                          0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));
}

// The count is one past the highest live id, not the number of live entities. After the erasures
// 0, 2 and 5 remain, so 6 is written. The free ids 6 and 7 lie at or above it and are dropped,
// while 1, 3 and 4 are listed in ascending order. That gives 16 bytes up to the free count, 12 for
// the ids and 4 for the pool count, 32 together.
TEST_F(becs_test, writes_the_entity_count_and_the_free_ids_below_it) {
    for (int i = 0; i < 8; ++i) {
        cs.make_entity();
    }
    for (int id : {1, 3, 4, 6, 7}) {
        cs.erase_entity(id);
    }
    auto const bytes = write(cs);
    EXPECT_EQ(bytes, (becs_builder().text("BECS").u32(1).i32(6).u32(3).i32(1).i32(3).i32(4).u32(0).bytes));
    EXPECT_EQ(bytes.size(), 32u);
}

// Free ids are reused as a stack: listed as 1, 3, 4, they come back as 4, 3, 1. Once they run out,
// the next id is the entity count, 6. Reading also announces each free id as destroyed, in listed
// order.
TEST_F(becs_test, reading_makes_the_listed_ids_free_and_hands_them_out_last_listed_first) {
    std::vector<int> read_destroyed;
    component_system fresh(&root);
    fresh.bus.add_handler<tolm::events::destroyed>(
        [&](tolm::events::destroyed& event) { read_destroyed.push_back(event.entity); });
    memory_binary_input_stream in(becs_builder().header(6, {1, 3, 4}).u32(0).bytes);
    fresh.deserialize(in, deserializer);

    EXPECT_EQ(live_ids(fresh), (std::vector<int>{0, 2, 5}));
    EXPECT_EQ(read_destroyed, (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(fresh.make_entity(), 4);
    EXPECT_EQ(fresh.make_entity(), 3);
    EXPECT_EQ(fresh.make_entity(), 1);
    EXPECT_EQ(fresh.make_entity(), 6);
}

TEST_F(becs_test, writes_pool_blocks_byte_for_byte_in_registration_order) {
    // Asking for a pool registers it. Doing so for actors before any thing is filed fixes the
    // block order, and the actor block is written even though it stays empty.
    cs.get_pool<actor_component>();
    auto const a = cs.make_entity();
    auto const b = cs.make_entity();
    cs.emplace_component<thing_component>(b, 0x0102);
    cs.emplace_component<thing_component>(a, 7);
    cs.emplace_component<thing_component>(b, 0x0304);
    // Entities in index order (b got its first thing first), each newest first.
    EXPECT_EQ(write(cs), (becs_builder()
                              .header(2, {})
                              .u32(2)
                              .u32(actor_component::type_id)
                              .u32(0)
                              .u32(thing_component::type_id)
                              .u32(3)
                              .i32(b)
                              .u32(0x0304)
                              .i32(b)
                              .u32(0x0102)
                              .i32(a)
                              .u32(7)
                              .bytes));
}

TEST_F(becs_test, an_empty_pool_is_written_as_its_id_and_a_zero_count_and_still_needs_a_deserializer) {
    cs.get_pool<sound_component>();
    component_serializer sound_serializer;
    add_value_serializer<sound_component>(sound_serializer);
    memory_binary_output_stream out;
    cs.serialize(out, sound_serializer);
    auto const expected = becs_builder().header(0, {}).u32(1).u32(sound_component::type_id).u32(0).bytes;
    EXPECT_EQ(out.bytes, expected);

    // A failed read uses up the stream, so the second check below builds its own from the same
    // bytes. The first check shows that the error can also be caught as a plain std::exception.
    memory_binary_input_stream in(expected);
    EXPECT_THROW(cs.deserialize(in, deserializer), std::exception);
    EXPECT_THROW(
        {
            memory_binary_input_stream again(expected);
            cs.deserialize(again, deserializer);
        },
        tolm::utility::missing_deserializer_exception);
    // With the function in place the same bytes read without error, so the missing function alone
    // caused the failures above.
    add_value_deserializer<sound_component>(deserializer);
    read(expected);
}

TEST_F(becs_test, writing_needs_a_serializer_of_the_right_type_for_every_pool) {
    cs.get_pool<sound_component>(); // empty, without a serializer
    memory_binary_output_stream out;
    EXPECT_THROW(cs.serialize(out, serializer), std::exception);
    EXPECT_THROW(cs.serialize(out, serializer), tolm::utility::missing_serializer_exception);

    // A serializer registered under the sound's id for another type.
    serializer.add_serializer(sound_component::type_id,
                              std::make_unique<tolm::utility::component_type_serializer<thing_component>>(
                                  [](thing_component const&, tolm::io::binary_output_stream&) {}));
    // The type mismatch shows up although the sound pool is empty, so the serializer's type is
    // checked per pool and not when the first component is written.
    EXPECT_THROW(cs.serialize(out, serializer), std::bad_cast);
}

// Entity 0 holds 2 then 1, newest first, and is written that way. Reading files 2 and then 1,
// which makes 1 the newest, hence the expected {1, 2}. A second round trip would restore the first
// order.
TEST_F(becs_test, round_trips_entities_and_components_and_reverses_each_entitys_order) {
    component_system source(&root);
    for (int i = 0; i < 5; ++i) {
        source.make_entity();
    }
    source.erase_entity(1);
    source.emplace_component<thing_component>(0, 1);
    source.emplace_component<thing_component>(0, 2); // newest of entity 0
    source.emplace_component<thing_component>(3, 30);
    source.emplace_component<actor_component>(3, 31);
    source.emplace_component<actor_component>(4, 41);
    source.get_pool<actor_component>();

    // The reader registers its pools in the opposite order to the source, so blocks have to be
    // matched by type id and not by position.
    cs.get_pool<thing_component>();
    cs.get_pool<actor_component>();
    read(write(source));

    EXPECT_EQ(live_ids(cs), (std::vector<int>{0, 2, 3, 4}));
    EXPECT_EQ(contents<thing_component>(cs), (std::map<int, std::vector<int>>{{0, {1, 2}}, {3, {30}}}));
    EXPECT_EQ(contents<actor_component>(cs), (std::map<int, std::vector<int>>{{3, {31}}, {4, {41}}}));
}

TEST_F(becs_test, reading_replaces_what_the_system_held_and_keeps_its_pools_and_bus) {
    for (int i = 0; i < 1500; ++i) {
        cs.make_entity();
    }
    cs.erase_entity(3);
    cs.emplace_component<thing_component>(1400, 9);
    // The address is kept to show that reading empties a pool in place. Code that holds a
    // reference to a pool can go on using it after a read.
    auto* const pool = &cs.get_pool<thing_component>();
    cs.get_pool<actor_component>();
    // Drops the event for entity 3, so that only those sent by the read are counted below.
    destroyed.clear();

    read(becs_builder().header(3, {1}).u32(1).u32(actor_component::type_id).u32(1).i32(2).u32(5).bytes);

    EXPECT_EQ(destroyed.size(), 1499u + 1u); // every live entity, then the free id 1
    EXPECT_EQ(destroyed.back(), 1);
    EXPECT_EQ(live_ids(cs), (std::vector<int>{0, 2}));
    EXPECT_EQ(pool, &cs.get_pool<thing_component>());
    EXPECT_EQ(pool->size(), 0u);
    EXPECT_EQ(contents<actor_component>(cs), (std::map<int, std::vector<int>>{{2, {5}}}));
    EXPECT_EQ(tolm::test::registered_pools(cs),
              (std::vector<std::uint32_t>{thing_component::type_id, actor_component::type_id}));
    // The old numbering is gone: the stream's free id 1 comes first, then its entity count 3, and
    // nothing continues from the 1500 ids made earlier.
    EXPECT_EQ(cs.make_entity(), 1);
    EXPECT_EQ(cs.make_entity(), 3);
}

TEST_F(becs_test, a_count_of_zero_or_less_makes_no_entity_live) {
    // The last value is the smallest int. It is written as a subtraction because 2147483648
    // doesn't fit an int, which would give the list elements of different types.
    for (int count : {0, -1, -2147483647 - 1}) {
        read(becs_builder().header(count, {}).u32(0).bytes);
        EXPECT_TRUE(live_ids(cs).empty()) << count;
    }
}

// Every malformed stream fails with the format's exception or the stream's
// own, and leaves a system without entities or components.
TEST_F(becs_test, refuses_hostile_streams_and_leaves_nothing_half_read) {
    struct case_t {
        char const* name;
        std::vector<unsigned char> bytes;
        bool corrupt; // else the stream runs out
    };
    auto const thing = thing_component::type_id;
    // Some entries also pin down the order of checks. "More free ids than entities" holds only two
    // of its three ids and "huge free count" holds none, yet both must fail as corrupt, so the
    // count is compared with the entity count before any id is read. "Huge free count, few ids"
    // claims 8 of 8, which is allowed, so it fails only when the stream ends. Likewise, huge pool
    // and component counts are not refused as such but run out of data.
    case_t const cases[] = {
        {"version 2", becs_builder().text("BECS").u32(2).i32(0).u32(0).u32(0).bytes, true},
        {"wrong magic", becs_builder().text("SCEB").u32(1).i32(0).u32(0).u32(0).bytes, true},
        {"huge entity count", becs_builder().header(0x7fffffff, {}).u32(0).bytes, true},
        {"entity count above the limit",
         becs_builder().header(component_system::max_read_entity_count + 1, {}).u32(0).bytes, true},
        {"more free ids than entities", becs_builder().text("BECS").u32(1).i32(2).u32(3).i32(0).i32(1).bytes,
         true},
        {"huge free count", becs_builder().text("BECS").u32(1).i32(4).u32(0xffffffff).bytes, true},
        {"free id at the count", becs_builder().header(4, {4}).u32(0).bytes, true},
        {"negative free id", becs_builder().header(4, {-1}).u32(0).bytes, true},
        {"free id listed twice", becs_builder().header(4, {1, 1}).u32(0).bytes, true},
        {"free ids descending", becs_builder().header(4, {2, 1}).u32(0).bytes, true},
        {"unknown pool", becs_builder().header(2, {}).u32(2).u32(thing).u32(0).u32(0x12345678).u32(0).bytes,
         true},
        {"record of a free id", becs_builder().header(3, {1}).u32(1).u32(thing).u32(1).i32(1).u32(0).bytes,
         true},
        {"record beyond the count", becs_builder().header(3, {}).u32(1).u32(thing).u32(1).i32(3).u32(0).bytes,
         true},
        {"record of no entity", becs_builder().header(3, {}).u32(1).u32(thing).u32(1).i32(-1).u32(0).bytes,
         true},
        {"no pool count", becs_builder().header(8, {}).bytes, false},
        {"huge free count, few ids", becs_builder().text("BECS").u32(1).i32(8).u32(8).i32(0).i32(1).bytes,
         false},
        {"huge pool count", becs_builder().header(2, {}).u32(0xffffffff).u32(thing).u32(0).bytes, false},
        {"huge component count",
         becs_builder().header(2, {}).u32(1).u32(thing).u32(0xffffffff).i32(0).u32(1).bytes, false},
        {"half a component", becs_builder().header(2, {}).u32(1).u32(thing).u32(1).i32(0).text("ab").bytes,
         false},
    };
    for (auto const& c : cases) {
        cs.get_pool<thing_component>();
        // Gives the system something to lose, so the emptiness checks below prove that a failed
        // read also discards the earlier contents.
        cs.emplace_component<thing_component>(cs.make_entity(), 1); // what the system held before
        memory_binary_input_stream in(c.bytes);
        if (c.corrupt) {
            EXPECT_THROW(cs.deserialize(in, deserializer), tolm::io::file_corrupt_exception) << c.name;
        } else {
            EXPECT_THROW(cs.deserialize(in, deserializer), tolm::io::file_read_exception) << c.name;
        }
        EXPECT_TRUE(live_ids(cs).empty()) << c.name;
        EXPECT_EQ(cs.get_pool<thing_component>().size(), 0u) << c.name;
        // Getting id 0 shows that numbering starts afresh after a failed read, with no free ids
        // left over from the stream. The entity is erased again so that the next case starts
        // without it.
        EXPECT_EQ(cs.make_entity(), 0) << c.name;
        cs.erase_entity(0);
    }
}

// The stream is 64 bytes long: 20 up to and including the free id 2, 4 for the pool count, 16 for
// the thing block with one record and 24 for the actor block with two. Each length from 0 to 63 is
// tried on the same system, so a failed read must not hinder the next.
TEST_F(becs_test, every_truncation_of_a_valid_stream_fails_cleanly) {
    component_system source(&root);
    for (int i = 0; i < 4; ++i) {
        source.make_entity();
    }
    source.erase_entity(2);
    source.emplace_component<thing_component>(0, 5);
    source.emplace_component<actor_component>(3, 6);
    source.emplace_component<actor_component>(3, 7);
    auto const bytes = write(source);
    cs.get_pool<thing_component>();
    cs.get_pool<actor_component>();
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        memory_binary_input_stream in(std::vector<unsigned char>(bytes.begin(), bytes.begin() + size));
        // The common base class is expected here because the test doesn't fix which of the reading
        // errors a given cut produces.
        EXPECT_THROW(cs.deserialize(in, deserializer), tolm::io::io_exception) << size;
        EXPECT_TRUE(live_ids(cs).empty()) << size;
        EXPECT_EQ(cs.get_pool<thing_component>().size() + cs.get_pool<actor_component>().size(), 0u) << size;
    }
    // The full stream still reads into the system that went through all the failures.
    read(bytes);
    EXPECT_EQ(live_ids(cs), (std::vector<int>{0, 1, 3}));
}

TEST(component_deserializer, refuses_an_unknown_type_and_an_empty_function) {
    component_deserializer deserializer;
    EXPECT_THROW(deserializer.get_deserializer(1), std::exception);
    // An empty function is accepted at registration and found by the lookup. It fails only when
    // called, with the exception std::function throws when it has no target.
    deserializer.add_deserializer(1, tolm::utility::component_type_deserializer::function());
    event_bus root;
    component_system cs(&root);
    memory_binary_input_stream in({});
    EXPECT_THROW(deserializer.get_deserializer(1).deserialize(cs, 0, in), std::bad_function_call);
}

} // namespace
