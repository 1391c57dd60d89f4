// Where a creature or an object may be put: whether one square is
// acceptable for a creature, and the search for the nearest acceptable
// square around a given one, ring by ring.

#include "core/commands.h"
#include "core/hero.h"
#include "core/movement.h"
#include "core/random.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "monsters/monster.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "display/map_memory.h"

namespace {

constexpr int ignore_water = 0x80;
// Both the size of the candidate array and the count at which the search stops.
constexpr int collected_max = 15;

bool boulder_on(int x, int y) {
    // The whole pile is walked, since a boulder need not lie on top.
    for (object *o = current_level.objects[x][y]; o; o = o->nexthere)
        if (o->kind == kind_boulder) return true;
    return false;
}

bool shut_door_on(int x, int y) {
    const map_cell &c = level_cell(x, y);
    // The terrain is tested first because the same flag bits mean other things on other squares.
    return c.terrain == terrain_door && (c.flags & (door_closed | door_locked));
}

// Whether the hero, in the current form and with what is worn and ridden,
// can be put on water.
bool hero_survives_water() {
    const monster_kind *form = hero_monster.kind;
    const monster_kind *steed = hero.steed ? hero.steed->kind : nullptr;
    if (hero.properties[prop_levitation].intrinsic != 0) return true;
    if (hero.properties[prop_flying].extrinsic != 0) return true;
    if (form && kind_has1(form, mf1::flies)) return true;
    if (steed && kind_has1(steed, mf1::flies)) return true;
    // Water walking does not count on the water level; the other means are accepted there too.
    if (hero.properties[prop_water_walking].extrinsic != 0 && !on_water_level()) return true;
    if (has_property(prop_swimming) || (form && kind_has1(form, mf1::swims))) return true;
    if (steed && kind_has1(steed, mf1::swims)) return true;
    if (has_property(prop_magical_breathing)) return true;
    return form && kind_has1(form, mf1::amphibious | mf1::breathless);
}

}  // namespace

bool spot_is_valid_for(int x, int y, const monster *m, int flags) {
    if (!on_playable_map(x, y)) return false;
    bool is_hero = m && m == &hero_monster;
    // The hero's square is taken for everyone but the hero and the steed.
    if (x == hero.x && y == hero.y && !is_hero && !(m && m == hero.steed)) return false;
    bool water_ignored = (flags & ignore_water) != 0;
    const monster_kind *kind = m ? m->kind : nullptr;
    // With a null creature the tests for occupants, water and lava are skipped, leaving terrain,
    // doors and boulders.
    if (m) {
        monster *there = unburied_monster_at(x, y);
        // A creature does not block itself, except a long worm, whose tail can occupy squares
        // under the same record.
        if (there && (there != m || (kind && kind == kind_of(mk_long_worm)))) return false;
        if (is_water_square(x, y) && !water_ignored) {
            if (is_hero) return hero_survives_water();
            return kind && kind_has1(kind, mf1::flies | mf1::swims | mf1::clings);
        }
        // A sea creature accepts dry land only once in thirteen tries, so the same square can give
        // different answers on repeated calls.
        if (kind && kind->mclass == mclass_sea && !water_ignored && rand_below(13)) return false;
        if (is_lava_square(x, y)) {
            if (is_hero) return hero.properties[prop_levitation].intrinsic != 0;
            return kind && (kind_has1(kind, mf1::flies) || kind == kind_of(mk_fire_elemental) ||
                            kind == kind_of(mk_salamander));
        }
        // Wall-passers are accepted here, ahead of the terrain, door and boulder tests that would
        // stop others.
        if (kind && kind_has1(kind, mf1::passes_walls) && square_passable_by_phasing(x, y)) return true;
    }
    if (!can_enter_type(level_cell(x, y).terrain) && !(water_ignored && is_water_square(x, y))) return false;
    if (shut_door_on(x, y) && !(kind && kind_has1(kind, mf1::amorphous))) return false;
    if (boulder_on(x, y) && !(kind && kind_has2(kind, mf2::throws_boulders))) return false;
    return true;
}

bool nearest_free_spot_flags(map_pos *out, int x, int y, const monster_kind *kind, int flags) {
    // A blank record of the kind stands in for the creature.
    monster probe = {};
    // Without a kind the hero's own kind is used, or kind 0 if that number is invalid. The probe
    // is not the hero's record, so occupied squares and the hero's square are refused.
    probe.kind = kind ? kind : kind_of(valid_kind_number(hero.own_kind) ? hero.own_kind : 0);
    map_pos found[collected_max];
    int count = 0;
    auto consider = [&](int cx, int cy) {
        if (count >= collected_max) return;
        if (spot_is_valid_for(cx, cy, &probe, flags))
            found[count++] = {static_cast<int8_t>(cx), static_cast<int8_t>(cy)};
    };
    for (int radius = 1;;) {
        // Rings are clipped to columns from 1 and rows from 0. With x = 2 and radius 3 the left
        // side would be -1 and becomes 1.
        int left = x - radius < 1 ? 1 : x - radius;
        int right = x + radius > map_columns - 1 ? map_columns - 1 : x + radius;
        int top = y - radius < 0 ? 0 : y - radius;
        int bottom = y + radius > map_rows - 1 ? map_rows - 1 : y + radius;
        for (int cx = left; cx <= right && count < collected_max; ++cx) consider(cx, top);
        for (int cx = left; cx <= right && count < collected_max; ++cx) consider(cx, bottom);
        // The columns leave out the corners, which the two rows have already covered, so no square
        // gets a double chance.
        for (int cy = top + 1; cy < bottom && count < collected_max; ++cy) consider(left, cy);
        for (int cy = top + 1; cy < bottom && count < collected_max; ++cy) consider(right, cy);
        // The fifteenth square ends the walk there and then: the ring is not
        // finished, so the radius limit does not apply to it.
        if (count >= collected_max) break;
        ++radius;
        // Gives up once the radius exceeds both map dimensions, leaving out unwritten; callers
        // must check the result before using it.
        if (radius > map_rows && radius > map_columns) return false;
        if (count > 0) break;
    }
    *out = found[rand_below(count)];
    return true;
}

bool nearest_free_spot(map_pos *out, int x, int y, const monster_kind *kind) {
    return nearest_free_spot_flags(out, x, y, kind, 0);
}

void move_monster_to(monster *m, int x, int y) {
    // The old position is saved first because placing the monster changes it, and both squares
    // need redrawing afterwards.
    int ox = m->x, oy = m->y;
    remove_monster_at(ox, oy);
    put_monster_at(m, x, y);
    update_square(ox, oy);
    update_square(x, y);
}
