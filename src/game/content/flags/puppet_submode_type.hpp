#pragma once

#include <cstdint>

namespace tolm::flags {

// An action of a puppet mode, by its slot number (0 to 63). The names are
// those that puppet files use; 27 to 34, 37 and 43 to 63 have none.
enum class puppet_submode_type : std::int32_t {
    stand = 0,
    walk = 1,
    run = 2,
    walkback = 3,
    strafeleft = 4,
    straferight = 5,
    death = 6,
    death2 = 7,
    fire = 8,
    hit = 9,
    rising = 10,
    drop = 11,
    fall = 12,
    activate = 13,
    crouchforward = 14,
    toss = 15,
    place = 16,
    magic = 17,
    fire2 = 18,
    choke = 19,
    leap = 20,
    turnleft = 21,
    turnright = 22,
    crouchback = 23,
    fidget = 24,
    fidget2 = 25,
    land = 26,
    magic2 = 35,
    magic3 = 36,
    windup = 38,
    holster = 39,
    drawfists = 40,
    drawgun = 41,
    drawsaber = 42,
};

} // namespace tolm::flags
