#pragma once
// The tables of blow effects by damage type: rows of {damage type, effect}
// in ascending damage-type order, each type once, and the 256-entry index
// they make, every type without a row given the fallback effect.

#include <array>
#include <cstddef>

template <typename Row, std::size_t N>
constexpr bool rows_ascend_by_damage_type(const Row (&rows)[N]) {
    for (std::size_t i = 1; i < N; ++i)
        if (rows[i].damage <= rows[i - 1].damage) return false;
    return true;
}

template <typename Effect, typename Row, std::size_t N>
constexpr std::array<Effect, 256> index_by_damage_type(const Row (&rows)[N], Effect fallback) {
    std::array<Effect, 256> effects{};
    for (auto &e : effects) e = fallback;
    for (const Row &row : rows) effects[row.damage] = row.effect;
    return effects;
}
