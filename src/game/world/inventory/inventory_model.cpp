/*
 * Keeps the bins of each player, made on first use from the inventory's definitions. Value changes
 * pass through clamped and cooldown steps through moved_cooldown, while get_bin supplies the bin
 * to change.
 */
#include "game/world/inventory/inventory_model.hpp"

#include <algorithm>
#include <cstdint>

namespace tolm::game::world::inventory {

namespace {

// Written as a comparison so that a cooldown that is not a number ends at 0.
float moved_cooldown(float cooldown, float delta) {
    float const moved = cooldown + delta;
    return moved > 0.0f ? moved : 0.0f;
}

// In 64 bits, so that no sum of two script integers overflows before the
// bounds are applied.
int clamped(content::assets::inventory_bin const& definition, std::int64_t value) {
    // The upper bound is applied last, so it wins over a larger minimum; std::clamp would be
    // undefined there. With bounds 0 and 5, a value of 9 gives 5.
    return static_cast<int>(
        std::min<std::int64_t>(definition.max_value, std::max<std::int64_t>(definition.min_value, value)));
}

} // namespace

player_bin_model& player_inventory_model::get_bin(int bin) {
    auto const it = bins.find(bin);
    return it != bins.end() ? it->second : initialize_bin(bin);
}

// The definition is fetched first, so an undefined number throws before the table changes. An
// existing bin is overwritten in place, timers included.
player_bin_model& player_inventory_model::initialize_bin(int bin) {
    auto const& definition = inventory.get_bin(bin);
    player_bin_model made;
    made.available = (definition.flags & 0x20u) != 0;
    made.value = definition.min_value;
    return bins.insert_or_assign(bin, made).first->second;
}

void player_inventory_model::set_bin_value(int bin, int value) {
    auto const& definition = inventory.get_bin(bin);
    get_bin(bin).value = clamped(definition, value);
}

void player_inventory_model::mod_bin_value(int bin, int delta) {
    auto const& definition = inventory.get_bin(bin);
    player_bin_model& b = get_bin(bin);
    b.value = clamped(definition, std::int64_t{b.value} + delta);
}

void player_inventory_model::mod_all_cooldowns(float delta) {
    for (auto& [number, bin] : bins) {
        bin.cooldown = moved_cooldown(bin.cooldown, delta);
    }
}

player_inventory_model& inventory_model::get_inventory(int player) {
    // An existing inventory is returned untouched; try_emplace builds one only for a new id.
    return players.try_emplace(player, inventory).first->second;
}

void inventory_model::mod_all_cooldowns(float delta) {
    for (auto& [player, bins] : players) {
        bins.mod_all_cooldowns(delta);
    }
}

} // namespace tolm::game::world::inventory
