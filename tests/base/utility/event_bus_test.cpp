/*
 * Tests how events travel through a tree of buses. Firing on a bus starts at its parent, if it has
 * one, and from there a depth-first walk runs each bus's own handlers before those of its
 * children; dispatching starts at the bus itself. Handlers append to a shared log, so the tests
 * compare the exact order of calls. Later tests change the tree or its handlers before, during and
 * between dispatches, and check that each handler is reached as often as its bus is held.
 */
#include "base/events/exiting.hpp"
#include "base/events/print.hpp"
#include "base/utility/event_bus.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using tolm::utility::event_bus;

namespace {

// The value lets a handler tell one ping from another, which the nested dispatch test needs in
// order to end its recursion.
struct ping {
    static constexpr std::uint32_t type_id = 0x70696e67;
    int value = 0;
};

struct pong {
    static constexpr std::uint32_t type_id = 0x706f6e67;
};

// A root with two children; every handler writes its name into the log.
struct bus_tree {
    event_bus root;
    // Attached before second, as members are initialised in declaration order; the expected logs
    // rely on this.
    event_bus first{&root};
    event_bus second{&root};
    std::vector<std::string> log;

    // The handler copies the name, since the argument may be a temporary, but keeps a pointer to
    // the tree, which therefore must stay where it was built.
    void log_ping(event_bus& bus, std::string const& name) {
        bus.add_handler<ping>([this, name](ping&) { log.push_back(name); });
    }

    // Registers in an order that differs from the walk, so a log in walk order cannot come from
    // registration order.
    bus_tree() {
        log_ping(second, "second");
        log_ping(root, "root");
        log_ping(first, "first");
    }
};

// The event is fired on the second child, yet first is called before it: the walk starts at the
// root, and the bus fired on gets no precedence.
TEST(event_bus, an_event_fired_on_a_child_reaches_the_root_then_every_child_in_attachment_order) {
    bus_tree tree;
    ping event;
    tree.second.fire_event(event);
    EXPECT_EQ(tree.log, (std::vector<std::string>{"root", "first", "second"}));
}

TEST(event_bus, an_event_fired_on_the_root_reaches_the_same_handlers_in_the_same_order) {
    bus_tree tree;
    ping event;
    tree.root.fire_event(event);
    EXPECT_EQ(tree.log, (std::vector<std::string>{"root", "first", "second"}));
}

// The ping carries 3, so the two ping handlers record 3 and 30; the pong handler registered
// between them would have recorded -1.
TEST(event_bus, handlers_of_one_type_run_in_registration_order_and_other_types_are_not_called) {
    event_bus bus;
    std::vector<int> calls;
    bus.add_handler<ping>([&](ping& e) { calls.push_back(e.value); });
    bus.add_handler<pong>([&](pong&) { calls.push_back(-1); });
    bus.add_handler<ping>([&](ping& e) { calls.push_back(e.value * 10); });
    ping event{3};
    bus.fire_event(event);
    EXPECT_EQ(calls, (std::vector<int>{3, 30}));
}

TEST(event_bus, firing_a_type_without_handlers_calls_nothing) {
    bus_tree tree;
    pong event;
    tree.first.fire_event(event);
    tree.root.fire_event(pong{});
    EXPECT_TRUE(tree.log.empty());
}

// Handlers receive the firer's own object by reference, even on a child of the bus it was fired
// on, so a handler can answer through the event.
TEST(event_bus, the_firer_sees_what_handlers_wrote_into_the_event) {
    event_bus root;
    event_bus child(&root);
    child.add_handler<tolm::events::exiting>([](tolm::events::exiting& e) { e.cancel = true; });
    tolm::events::exiting event;
    root.fire_event(event);
    EXPECT_TRUE(event.cancel);
}

// A constant event is delivered to handlers registered for the plain type and for the constant one
// alike. Firing and dispatching each call both, which gives two pairs of texts.
TEST(event_bus, a_constant_event_reaches_the_handlers_of_its_type) {
    event_bus bus;
    std::vector<std::string> texts;
    bus.add_handler<tolm::events::print>([&](tolm::events::print& e) { texts.push_back(e.text); });
    bus.add_handler<tolm::events::print const>(
        [&](tolm::events::print const& e) { texts.push_back(e.text + "!"); });
    tolm::events::print const event{"hello"};
    bus.fire_event(event);
    bus.dispatch_event(event);
    EXPECT_EQ(texts, (std::vector<std::string>{"hello", "hello!", "hello", "hello!"}));
}

// Firing on the grandchild starts at its parent, the child, and does not climb further, so the
// root's handler stays silent.
TEST(event_bus, an_event_goes_up_one_level_only) {
    event_bus root;
    event_bus child(&root);
    event_bus grandchild(&child);
    std::vector<std::string> log;
    root.add_handler<ping>([&](ping&) { log.push_back("root"); });
    child.add_handler<ping>([&](ping&) { log.push_back("child"); });
    grandchild.add_handler<ping>([&](ping&) { log.push_back("grandchild"); });
    grandchild.fire_event(ping{});
    EXPECT_EQ(log, (std::vector<std::string>{"child", "grandchild"}));
}

TEST(event_bus, the_walk_is_depth_first) {
    event_bus root;
    event_bus a(&root);
    event_bus a1(&a);
    event_bus b(&root);
    std::vector<std::string> log;
    // The first element fixes the pair type for the list; the braced ones after it convert to that
    // type.
    for (auto [bus, name] : {std::pair{&root, "root"}, {&a, "a"}, {&a1, "a1"}, {&b, "b"}}) {
        bus->add_handler<ping>([&log, name](ping&) { log.push_back(name); });
    }
    // The temporary pointer lives to the end of the full expression, so the event outlasts the
    // dispatch.
    root.dispatch_event(*std::make_unique<ping>());
    EXPECT_EQ(log, (std::vector<std::string>{"root", "a", "a1", "b"}));
}

TEST(event_bus, a_destroyed_child_leaves_its_parent) {
    event_bus root;
    std::vector<std::string> log;
    auto child = std::make_unique<event_bus>(&root);
    event_bus other(&root);
    child->add_handler<ping>([&](ping&) { log.push_back("child"); });
    other.add_handler<ping>([&](ping&) { log.push_back("other"); });
    // The bus must take itself out of the root's children here, or the next walk would call into a
    // destroyed object.
    child.reset();
    root.fire_event(ping{});
    EXPECT_EQ(log, (std::vector<std::string>{"other"}));
}

TEST(event_bus, remove_child_removes_every_occurrence_and_add_child_keeps_the_parent) {
    event_bus root;
    event_bus elsewhere;
    event_bus child(&elsewhere);
    event_bus kept(&root);
    std::vector<std::string> log;
    child.add_handler<ping>([&](ping&) { log.push_back("child"); });
    kept.add_handler<ping>([&](ping&) { log.push_back("kept"); });
    elsewhere.add_handler<ping>([&](ping&) { log.push_back("elsewhere"); });

    // Added twice, the child is walked twice per dispatch, after kept, which was attached first.
    root.add_child(&child);
    root.add_child(&child);
    root.dispatch_event(*std::make_unique<ping>());
    EXPECT_EQ(log, (std::vector<std::string>{"kept", "child", "child"}));

    // Still under its own parent: firing on it starts there.
    log.clear();
    child.fire_event(ping{});
    EXPECT_EQ(log, (std::vector<std::string>{"elsewhere", "child"}));

    log.clear();
    // One call undoes both additions; the child's link to its own parent is not touched.
    root.remove_child(&child);
    root.fire_event(ping{});
    EXPECT_EQ(log, (std::vector<std::string>{"kept"}));
}

// Every call registers enough further handlers to make a vector-backed list
// reallocate while the registering handler runs. Its captures are two
// references, small enough to live inside the handler object itself, and it
// reads them after registering.
struct registering_handler {
    event_bus& bus;
    int& calls;

    void operator()(ping&) const {
        for (int i = 0; i < 200; ++i) {
            // The capture binds to the counter itself and not to this handler's member, so it
            // stays valid after the handler object is gone.
            bus.add_handler<ping>([&late = calls](ping&) { late += 1000; });
            bus.add_handler<pong>([](pong&) {});
        }
        // Reads the captured reference after 400 registrations. If those had moved or freed the
        // running handler, this access would go through dead storage.
        ++calls;
    }
};

TEST(event_bus, handlers_registered_during_a_dispatch_are_first_called_by_the_next) {
    event_bus bus;
    int calls = 0;
    bus.add_handler<ping>(registering_handler{bus, calls});

    bus.fire_event(ping{});
    EXPECT_EQ(calls, 1);

    bus.fire_event(ping{});
    // The second dispatch calls the registering handler once more and the 200 ping handlers left
    // by the first, each adding 1000. The 200 it registers itself have to wait for a third.
    EXPECT_EQ(calls, 2 + 200 * 1000);
}

TEST(event_bus, a_nested_dispatch_begun_after_registrations_calls_them_and_the_outer_one_does_not) {
    event_bus bus;
    std::vector<std::string> log;
    bus.add_handler<ping>([&](ping& e) {
        log.push_back("outer " + std::to_string(e.value));
        // Just the event with value 0 registers and nests; the inner one carries 1, so the
        // recursion stops after one level.
        if (e.value == 0) {
            for (int i = 0; i < 100; ++i) {
                bus.add_handler<ping>([&](ping&) { log.push_back("late"); });
            }
            ping inner{1};
            bus.dispatch_event(inner);
        }
    });
    bus.dispatch_event(*std::make_unique<ping>());
    // The nested dispatch began after the registrations, so it calls them;
    // the outer one had counted a single handler.
    ASSERT_EQ(log.size(), 102U);
    EXPECT_EQ(log[0], "outer 0");
    EXPECT_EQ(log[1], "outer 1");
    EXPECT_EQ(log[101], "late");
}

TEST(event_bus, a_nested_dispatch_on_the_same_bus_leaves_the_outer_child_walk_intact) {
    event_bus root;
    std::vector<std::unique_ptr<event_bus>> children;
    std::vector<std::string> log;
    for (int i = 0; i < 5; ++i) {
        children.push_back(std::make_unique<event_bus>(&root));
        children.back()->add_handler<ping>([&log, i](ping&) { log.push_back("ping " + std::to_string(i)); });
        children.back()->add_handler<pong>([&log, i](pong&) { log.push_back("pong " + std::to_string(i)); });
    }
    // The second child answers each ping with a pong from the root, whose
    // walk runs over the same children while the ping's walk is under way.
    children[1]->add_handler<ping>([&](ping&) { children[3]->fire_event(pong{}); });

    root.fire_event(ping{});
    EXPECT_EQ(log, (std::vector<std::string>{"ping 0", "ping 1", "pong 0", "pong 1", "pong 2", "pong 3",
                                             "pong 4", "ping 2", "ping 3", "ping 4"}));
}

// The exception passes through to the firer. The first child's logging handler was registered
// earlier than the throwing one, so it still runs, while the second child is not reached.
TEST(event_bus, a_throwing_handler_stops_the_dispatch_and_leaves_the_bus_usable) {
    bus_tree tree;
    bool armed = true;
    tree.first.add_handler<ping>([&](ping&) {
        if (armed) {
            throw std::runtime_error("handler failed");
        }
    });
    EXPECT_THROW(tree.root.fire_event(ping{}), std::runtime_error);
    EXPECT_EQ(tree.log, (std::vector<std::string>{"root", "first"}));

    armed = false;
    tree.log.clear();
    // The full log shows that the aborted dispatch left no state behind that cuts the next one
    // short.
    tree.root.fire_event(ping{});
    EXPECT_EQ(tree.log, (std::vector<std::string>{"root", "first", "second"}));
}

// A root with a child `a` that holds `a1`, a second child `b`, and a loose bus
// that holds `loose1`. Handlers log their bus's name, pong handlers with a
// "pong" after it; `walk` dispatches a ping and then a pong from the root.
struct reach_tree {
    event_bus root;
    event_bus a{&root};
    event_bus a1{&a};
    event_bus b{&root};
    // Has no parent, so the root reaches it and the bus below it just while some bus in the tree
    // holds it as a child.
    event_bus loose;
    event_bus loose1{&loose};
    std::vector<std::string> log;

    void log_ping(event_bus& bus, std::string const& name) {
        bus.add_handler<ping>([this, name](ping&) { log.push_back(name); });
    }

    void log_pong(event_bus& bus, std::string const& name) {
        bus.add_handler<pong>([this, name](pong&) { log.push_back(name + " pong"); });
    }

    // Both types are dispatched, so a handler filed or counted under the wrong type shows as a
    // missing or extra line. The log is returned by copy and also stays in the tree.
    std::vector<std::string> walk() {
        log.clear();
        root.dispatch_event(*std::make_unique<ping>());
        root.dispatch_event(*std::make_unique<pong>());
        return log;
    }
};

// Each case assembles the tree in a different order of adding handlers, attaching and removing. A
// bus that tracks which handler types lie below it has to end up right whichever came first, or
// the walk would pass over a handler or visit one that no longer belongs.
TEST(event_bus, a_dispatch_reaches_every_handler_however_the_tree_was_put_together) {
    struct reach_case {
        char const* name;
        // The lambdas below capture nothing, so they convert to this plain function pointer.
        void (*build)(reach_tree&);
        std::vector<std::string> log;
    };
    reach_case const cases[] = {
        {"a handler on a grandchild added after its ancestors were made",
         [](reach_tree& t) { t.log_ping(t.a1, "a1"); }, {"a1"}},
        {"handlers below a subtree added before it is attached",
         [](reach_tree& t) {
             t.log_ping(t.loose1, "loose1");
             t.log_pong(t.loose, "loose");
             t.a.add_child(&t.loose);
         },
         {"loose1", "loose pong"}},
        {"a handler added below a subtree after it is attached",
         [](reach_tree& t) {
             t.a.add_child(&t.loose);
             t.log_ping(t.loose1, "loose1");
         },
         {"loose1"}},
        {"a bus held twice, with handlers added before and after",
         [](reach_tree& t) {
             t.log_pong(t.loose1, "loose1");
             t.root.add_child(&t.loose);
             t.root.add_child(&t.loose);
             // This handler comes after both additions and still has to be found through each of
             // them, hence two lines per type.
             t.log_ping(t.loose1, "loose1");
         },
         {"loose1", "loose1", "loose1 pong", "loose1 pong"}},
        {"a bus held twice and removed leaves the others counted",
         [](reach_tree& t) {
             t.log_ping(t.b, "b");
             t.log_ping(t.loose1, "loose1");
             t.root.add_child(&t.loose);
             t.root.add_child(&t.loose);
             t.log_ping(t.loose, "loose");
             // Takes back both additions together with the two ping handlers below them. The
             // handler on b must remain reachable, so no more than the loose bus's share may be
             // deducted.
             t.root.remove_child(&t.loose);
         },
         {"b"}},
        {"a removed bus is not walked, nor counted when it gains handlers",
         [](reach_tree& t) {
             t.log_ping(t.a1, "a1");
             t.root.add_child(&t.loose);
             t.root.remove_child(&t.loose);
             // The bus is detached by now, so its new handlers must not affect what the root
             // believes lies below it.
             t.log_ping(t.loose1, "loose1");
             t.log_pong(t.loose1, "loose1");
         },
         {"a1"}},
        {"a removed child holds its handlers for the next bus it joins",
         [](reach_tree& t) {
             t.log_ping(t.a1, "a1");
             t.a.remove_child(&t.a1);
             // The handler was registered while the bus was under a; b has to learn of it on
             // joining, as no further add_handler call will tell it.
             t.b.add_child(&t.a1);
         },
         {"a1"}},
        {"handlers of another type are counted apart",
         [](reach_tree& t) {
             t.log_pong(t.a1, "a1");
             t.log_ping(t.b, "b");
         },
         {"b", "a1 pong"}},
        {"a constant type is counted under its own id",
         [](reach_tree& t) {
             // The walk dispatches a ping that is not constant, and this handler still has to be
             // reached two levels below the root.
             t.loose1.add_handler<ping const>([&t](ping const&) { t.log.push_back("loose1 const"); });
             t.root.add_child(&t.loose);
         },
         {"loose1 const"}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh tree, so nothing carries over between rows.
        reach_tree tree;
        c.build(tree);
        EXPECT_EQ(tree.walk(), c.log);
    }
}

TEST(event_bus, a_handler_added_during_a_dispatch_is_called_on_a_bus_not_yet_reached_and_not_on_one_passed) {
    reach_tree tree;
    tree.root.add_child(&tree.loose);
    bool armed = true;
    // Only `a` handles pings at first, so `b` and `loose` hold none when the
    // dispatch begins.
    tree.log_ping(tree.a, "a");
    tree.a.add_handler<ping>([&](ping&) {
        // Disarms itself before registering, so the second walk adds nothing and its log shows the
        // settled tree.
        if (std::exchange(armed, false)) {
            tree.log_ping(tree.root, "root late");
            tree.log_ping(tree.a1, "a1 late");
            tree.log_ping(tree.b, "b late");
            tree.log_ping(tree.loose1, "loose1 late");
        }
    });
    // The root was passed before a ran, so its new handler waits for the second walk. The buses
    // a1, b and loose1 come later and are called at once, although no ping handler lay below them
    // when the dispatch began.
    EXPECT_EQ(tree.walk(), (std::vector<std::string>{"a", "a1 late", "b late", "loose1 late"}));
    EXPECT_EQ(tree.walk(), (std::vector<std::string>{"root late", "a", "a1 late", "b late", "loose1 late"}));
}

TEST(event_bus, a_destroyed_bus_leaves_every_bus_that_holds_it_and_every_bus_it_holds) {
    reach_tree tree;
    tree.log_ping(tree.b, "b");

    // Held by its parent and twice by the root.
    auto child = std::make_unique<event_bus>(&tree.loose);
    tree.log_ping(*child, "child");
    tree.root.add_child(child.get());
    tree.root.add_child(child.get());
    EXPECT_EQ(tree.walk(), (std::vector<std::string>{"b", "child", "child"}));
    // The destructor has to clear three entries, one in loose and two in the root; a leftover one
    // would send the next walk into freed memory.
    child.reset();
    EXPECT_EQ(tree.walk(), (std::vector<std::string>{"b"}));
    // With b gone, no ping handler is left below the root, so the one then added to a1 must be
    // noticed from a count of zero.
    tree.root.remove_child(&tree.b);
    tree.log_ping(tree.a1, "a1");
    EXPECT_EQ(tree.walk(), (std::vector<std::string>{"a1"}));

    // A holder that goes first no longer counts what it held.
    auto holder = std::make_unique<event_bus>(&tree.root);
    // Puts loose below the root through the holder, so loose1 is reached one level deeper than a
    // direct child would be.
    holder->add_child(&tree.loose);
    tree.log_ping(tree.loose1, "loose1");
    EXPECT_EQ(tree.walk(), (std::vector<std::string>{"a1", "loose1"}));
    holder.reset();
    // Registered after the holder's destruction, so the news must not travel up to the bus that is
    // gone.
    tree.log_pong(tree.loose1, "loose1");
    EXPECT_EQ(tree.walk(), (std::vector<std::string>{"a1"}));
    tree.log.clear();
    // With no parent, loose starts the walk at itself, and its own child is still attached with
    // both handlers.
    tree.loose.fire_event(ping{});
    tree.loose.fire_event(pong{});
    EXPECT_EQ(tree.log, (std::vector<std::string>{"loose1", "loose1 pong"}));
}

} // namespace
