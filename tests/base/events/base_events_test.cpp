/*
 * Pins what code on both sides of the base events relies on: their type ids, the values they start
 * with and their way over a bus. Events are fired on a child bus and handled on its root, so the
 * last test covers the step to the parent as well as the fields.
 */
#include "base/events/destroyed.hpp"
#include "base/events/exit.hpp"
#include "base/events/exiting.hpp"
#include "base/events/print.hpp"
#include "base/events/resized.hpp"
#include "base/events/terminated.hpp"
#include "base/events/window_focus.hpp"
#include "base/utility/event_bus.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace events = tolm::events;

namespace {

TEST(base_events, carry_their_fixed_and_distinct_type_ids) {
    std::array<std::uint32_t, 7> const ids{events::exit::type_id,       events::exiting::type_id,
                                           events::terminated::type_id, events::print::type_id,
                                           events::resized::type_id,    events::window_focus::type_id,
                                           events::destroyed::type_id};
    // The ids are written out as literals, so an accidental change to one fails here even if they
    // all stay distinct.
    EXPECT_EQ(ids, (std::array<std::uint32_t, 7>{0xeaee74c1, 0x0a329346, 0xdd3a41c9, 0x0606c838, 0xd7d57626,
                                                 0x2a2ca5d8, 0x16e7f704}));
    auto sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    // adjacent_find compares neighbours, so it finds duplicates just in sorted data; hence the
    // sorted copy, which leaves ids in declared order.
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
}

TEST(base_events, start_with_the_values_their_firers_rely_on) {
    EXPECT_FALSE(events::exiting{}.cancel);
    // Entity -1 is what an event has before its firer fills it in.
    EXPECT_EQ(int(events::destroyed{}.entity), -1);
}

TEST(base_events, travel_on_a_bus_with_their_fields) {
    tolm::utility::event_bus root;
    tolm::utility::event_bus child(&root);
    std::string text;
    tolm::math::box<2, int> size;
    // The starting values differ from those sent, 0 against 17 and true against false, so a
    // handler that did not run is noticed.
    int entity = 0;
    bool focus = true;
    root.add_handler<events::print>([&](events::print& e) { text = e.text; });
    root.add_handler<events::resized>([&](events::resized& e) { size = e.view_size; });
    root.add_handler<events::destroyed>([&](events::destroyed& e) { entity = e.entity; });
    root.add_handler<events::window_focus>([&](events::window_focus& e) { focus = e.has_focus; });

    std::string const line = "\"a.jkl\"(1,2): error: r [s]";
    // A named object is needed because handlers take the event by non-const reference.
    events::print print{line};
    child.fire_event(print);
    events::resized resized{{{0, 0}, {1280, 720}}};
    child.fire_event(resized);
    events::destroyed destroyed{17};
    child.fire_event(destroyed);
    events::window_focus lost{false};
    child.fire_event(lost);

    EXPECT_EQ(text, line);
    EXPECT_EQ(size, (tolm::math::box<2, int>({0, 0}, {1280, 720})));
    EXPECT_EQ(entity, 17);
    EXPECT_FALSE(focus);
}

} // namespace
