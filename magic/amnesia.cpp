// Forgetting: whole levels of the dungeon and the names of object kinds go
// from the hero's memory, as amnesia and a mind flayer's meal take them.

#include <cstdlib>
#include <vector>

#include "core/messages.h"
#include "core/random.h"
#include "core/hero.h"
#include "core/movement.h"
#include "display/glyph_buffer.h"
#include "display/glyphs.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"
#include "dungeon/dungeon.h"
#include "magic/magic.h"
#include "objects/inventory.h"
#include "objects/object_kinds.h"

namespace {

// The first n entries become a uniformly drawn selection of the whole.
void shuffle_ints(std::vector<int> &values) {
    // Works from the back: each step draws one of the first i entries into slot i - 1, which later
    // steps leave alone.
    for (size_t i = values.size(); i > 1; --i) {
        // The draw runs from 0 to i - 1 and so includes the slot itself; an entry must be able to
        // stay put or the selection would not be uniform.
        size_t j = static_cast<size_t>(rand_below(static_cast<int>(i)));
        std::swap(values[i - 1], values[j]);
    }
}

}  // namespace

// Kind 0 and numbers outside the table are ignored.
void forget_object_kind(int kind) {
    if (kind <= 0 || kind >= object_kind_count) return;
    object_kind &k = object_kinds[kind];
    // Asked before the flags and the name go, so that the answer describes the kind as it was
    // still known.
    bool listed = discovery_listed(kind);
    k.flags &= static_cast<uint8_t>(~(kf_name_known | kf_pre_known));
    std::free(k.user_name);
    k.user_name = nullptr;
    if (listed) remove_discovery(kind);
}

// A percent of 0 returns at once, before visited Dovarod floors could raise the share, so a drawn
// 0 forgets nothing.
void forget_levels(int percent) {
    if (percent == 0) return;
    if (percent < 0 || percent > 100) {
        impossible("forget_levels: bad percent %d", percent);
        return;
    }
    int here = ledger_number(hero.level);
    std::vector<int> candidates;
    int bonus = 0;
    for (int ledger = 1; ledger <= ledger_count() && ledger < ledger_flags_size; ++ledger) {
        // Only levels that were visited, are not the current one and are not yet forgotten can be
        // chosen.
        if (ledger == here || !(ledger_flags[ledger] & ledger_visited) || (ledger_flags[ledger] & ledger_forgotten))
            continue;
        // Dovarod's floors are not forgotten one by one: each raises the share.
        if (ledger_to_dnum(ledger) == dungeon_landmarks.dovarod_dungeon) {
            // With percent 20 and three visited Dovarod floors the share becomes 26.
            bonus += 2;
            continue;
        }
        candidates.push_back(ledger);
    }
    int share = percent + bonus > 100 ? 100 : percent + bonus;
    shuffle_ints(candidates);
    // Adding 50 before dividing rounds to the nearest whole: 26 percent of 10 levels is (260 + 50)
    // / 100 = 3. At 100 percent the result is exactly the number of candidates.
    size_t count = static_cast<size_t>((share * static_cast<int>(candidates.size()) + 50) / 100);
    for (size_t i = 0; i < count && i < candidates.size(); ++i) ledger_flags[candidates[i]] |= ledger_forgotten;
}

void forget_level_map(bool every_square) {
    if (hero_in_dovarod()) return;
    for (int x = 0; x < map_columns; ++x)
        for (int y = 0; y < map_rows; ++y) {
            // Unless every square is to go, about one square in seven keeps its memory.
            if (!every_square && rand_below(7) == 0) continue;
            map_cell &c = level_cell(x, y);
            // The remembered glyph, the sides it was seen from and the lit mark go together, so no
            // half-known square remains.
            c.remembered = glyph_cmap_base + symbol_stone;
            c.seen_from = 0;
            c.flags &= static_cast<uint8_t>(~cell_waslit);
        }
}

void forget_level_traps() {
    // Holes stay known, and so does the trap on the hero's own square.
    for (level_trap *t = current_level.traps; t; t = t->next)
        if (t->kind != trap_hole && !(t->x == hero.x && t->y == hero.y)) t->seen = false;
}

void forget_objects(int percent) {
    if (percent == 0) return;
    if (percent < 0 || percent > 100) {
        impossible("forget_objects: bad percent %d", percent);
        return;
    }
    std::vector<int> candidates;
    for (int kind = 1; kind < object_kind_count; ++kind) {
        const char *appearance = kind_appearance(kind);
        // Kinds without an appearance text are passed over.
        if (!appearance || !*appearance) continue;
        // A name given by the player counts as knowledge too, and forget_object_kind frees it.
        if (kind_has(kind, kf_name_known) || object_kinds[kind].user_name) candidates.push_back(kind);
    }
    shuffle_ints(candidates);
    size_t count = static_cast<size_t>((percent * static_cast<int>(candidates.size()) + 50) / 100);
    for (size_t i = 0; i < count && i < candidates.size(); ++i) forget_object_kind(candidates[i]);
    // Told once after the whole batch, not for each kind.
    notify_inventory_changed();
}

void amnesia_forget(int mode) {
    if (worn_ball) hero.ball_chain_felt = 0;
    if (!hero_in_dovarod()) {
        scroll_known_flag = 1;
        forget_level_map(mode & amnesia_whole_map);
    }
    forget_level_traps();
    // Levels and object kinds each go with a chance of one in three, at a share of 0 to 24
    // percent.
    if (rand_below(3) == 0) forget_levels(rand_below(25));
    if (rand_below(3) == 0) forget_objects(rand_below(25));
    if (mode & amnesia_spells) forget_recent_spells();
    // The redraw comes last, once map memory and trap marks have their new state.
    redraw_map();
}
