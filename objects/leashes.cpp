// Leashes: tying a pet to the hero, keeping leashed pets next to the hero as
// the hero moves or leaves, the strain of a pet left behind, and untying.
// A carried leash holds its monster's id in corpse_kind (0: not tied); the
// monster carries its leashed bit.

#include <cstdlib>

#include "core/commands.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/roles.h"
#include "core/text_utils.h"
#include "display/monster_names.h"
#include "dungeon/dungeon.h"
#include "monsters/monster.h"
#include "monsters/monster_death.h"
#include "monsters/monster_kinds.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/objects.h"
#include "objects/tools.h"

namespace {

// Ties pets to carried leashes and keeps both ends of each tie in step: the monster's id in the
// leash and the leashed bit on the monster. Code that clears one end must clear the other, as
// untie does. apply_leash makes and removes ties, leashed_pets_keep_up pulls pets near or lets
// them go, and check_leash_strain compares the hero's old and new squares. Searches for a pet's
// leash walk the hero's inventory only, so a tied leash outside it would not be found.
constexpr int most_leashes = 2;

// The kind is tested first because corpse_kind has another meaning on other objects, such as eggs.
bool is_tied_leash(const object *o) { return o->kind == kind_leash && o->corpse_kind != 0; }
bool holds(const object *leash, const monster *m) {
    return is_tied_leash(leash) && static_cast<uint32_t>(leash->corpse_kind) == m->id;
}
// This is a squared distance: 2 is a diagonal neighbour, so anything above 2 is not adjacent.
int distance_to_hero(const monster *m) { return squared_distance(m->x, m->y, hero.x, hero.y); }

// The living monster of the level with the id, or none.
monster *level_monster_with_id(uint32_t id) {
    for (monster *m = fmon; m; m = m->next)
        if (m->id == id && m->hit_points > 0) return m;
    return nullptr;
}

void tie(object *leash, monster *m) {
    m->leashed = true;
    leash->corpse_kind = static_cast<int32_t>(m->id);
}
void untie(object *leash, monster *m) {
    m->leashed = false;
    leash->corpse_kind = 0;
}

// The cursed leash pulled too tight on a breathing pet.
void choke(monster *m, bool too_far) {
    // Within reach the pet loses 1 or 2 hit points and may survive; too far away it dies whatever
    // its hit points.
    if (!too_far) {
        m->hit_points -= roll_die(2);
        if (m->hit_points > 0) {
            show_message("%s chokes on the leash!", monster_the_name_cap(m));
            // Tameness drops unless the roll is 0. At tameness 1 the roll can only be 0, so
            // choking never brings a pet down to 0 and turns it wild.
            if (m->tameness > 0 && rand_below(m->tameness)) --m->tameness;
            return;
        }
    }
    msg_your("leash chokes %s to death!", monster_the_name(m));
    // A death the monster's amulet undoes is no kill of the hero's.
    int32_t kills = hero.conduct[conduct_kills];
    monster_killed_by_hero(m, 0);
    if (m->hit_points > 0) hero.conduct[conduct_kills] = kills;
}

}  // namespace

// Each axis is tested alone, so the range is a square: with range 3, an offset of 3 and 3 is
// inside and 4 and 0 is outside.
bool outside_hero_range(int x, int y, int range) { return std::abs(x - hero.x) > range || std::abs(y - hero.y) > range; }

int count_used_leashes() {
    int n = 0;
    for (object *o = invent; o; o = o->next)
        if (is_tied_leash(o)) ++n;
    return n;
}

object *leash_of_monster(const monster *m) {
    // Gives null when no carried leash is tied to the monster.
    for (object *o = invent; o; o = o->next)
        if (holds(o, m)) return o;
    return nullptr;
}

void detach_leash(object *leash) {
    // The monster is found by id, so this works without the leash being in the inventory.
    for (monster *m = fmon; m; m = m->next)
        if (static_cast<int32_t>(m->id) == leash->corpse_kind) m->leashed = false;
    leash->corpse_kind = 0;
}

void release_leashed_monster(monster *m, bool tell) {
    // Callers with a message of their own, such as check_leash_strain, pass false.
    if (tell) {
        if (hero_sees_monster(m))
            show_message("%s pulls free of %s leash!", monster_the_name_cap(m), gender_table[pronoun_class(m)].possessive);
        else
            msg_your("leash falls slack.");
    }
    for (object *o = invent; o; o = o->next)
        if (holds(o, m)) o->corpse_kind = 0;
    m->leashed = false;
}

void clear_all_leashes() {
    for (object *o = invent; o; o = o->next)
        if (o->kind == kind_leash) o->corpse_kind = 0;
    for (monster *m = fmon; m; m = m->next) m->leashed = false;
}

void apply_leash(object *leash) {
    // The limit stops only an untied leash. A tied one must get through, since applying it is how
    // a pet is released.
    if (!is_tied_leash(leash) && count_used_leashes() >= most_leashes) {
        msg_you("cannot leash any more pets.");
        return;
    }
    int x, y;
    if (!pick_adjacent_square(nullptr, nullptr, hero.x, hero.y, &x, &y)) return;
    monster *m;
    bool spotted;
    // The hero's own square can only mean the steed, and only when the direction points down.
    if (x == hero.x && y == hero.y) {
        if (!hero.steed || hero.dz <= 0) {
            show_message("Leash yourself?  Very funny...");
            return;
        }
        m = hero.steed;
        spotted = true;
    } else {
        m = monster_at(x, y);
        if (!m || m->buried) {
            msg_there("is no creature there.");
            return;
        }
        spotted = hero_spots_monster(m);
    }

    // This also covers monsters the hero cannot spot: they get the same words as an empty square,
    // so nothing is given away.
    if (m->tameness <= 0) {
        if (spotted) show_message("%s %s leashed!", monster_the_name_cap(m), is_tied_leash(leash) ? "is not" : "cannot be");
        else msg_there("is no creature there.");
        return;
    }
    if (is_tied_leash(leash)) {
        if (!holds(leash, m)) {
            show_message("This leash is not attached to that creature.");
        } else if (leash->cursed) {
            // A cursed leash stays tied, and the failure shows the hero that it is cursed.
            msg_the("leash would not come off!");
            leash->blessing_known = true;
        } else {
            untie(leash, m);
            msg_you("remove the leash from %s%s.", spotted ? "your " : "", monster_called_name(m));
        }
        return;
    }
    // The leash in hand is untied here, so another one holds this pet. Refusing keeps each pet to
    // one leash.
    if (m->leashed) {
        show_message("This %s is already leashed.", spotted ? monster_called_name(m) : "monster");
        return;
    }
    msg_you("slip the leash around %s%s.", spotted ? "your " : "", monster_called_name(m));
    tie(leash, m);
    m->asleep = false;
}

int leashed_pets_keep_up() {
    for (monster *m = fmon; m; m = m->next) {
        if (m->hit_points <= 0 || !m->leashed) continue;
        if (distance_to_hero(m) > 2) move_monster_near_hero(m);
        // The distance is measured again because the move may not have brought the pet next to the
        // hero.
        if (distance_to_hero(m) <= 2) continue;
        for (object *o = invent; o; o = o->next) {
            if (!holds(o, m)) continue;
            // A cursed leash cannot be loosened, so the answer is 0 at once; pets earlier in the
            // chain may already have been let go.
            if (o->cursed) return 0;
            // The count is taken before untying and so includes this leash: one tied gives "the",
            // two give "a".
            msg_you_feel("%s leash go slack.", count_used_leashes() < 2 ? "the" : "a");
            untie(o, m);
        }
    }
    if (hero.steed && carries_the_amulet(hero.steed)) return 0;
    return 1;
}

void check_leash_strain(int previous_x, int previous_y) {
    for (object *leash = invent; leash; leash = leash->next) {
        if (!is_tied_leash(leash)) continue;
        monster *m = level_monster_with_id(static_cast<uint32_t>(leash->corpse_kind));
        if (!m) {
            impossible("leash in use isn't attached to anything?");
            // An id that matches no living monster is reported and cleared, so it is not reported
            // again on the next step.
            leash->corpse_kind = 0;
            continue;
        }
        // Only a step that increases the distance strains the leash; staying as far away or coming
        // nearer does nothing. Up to 3 squares away there is slack, at 4 or 5 the leash pulls, and
        // beyond 5 it snaps or chokes.
        bool farther = distance_to_hero(m) > squared_distance(m->x, m->y, previous_x, previous_y);
        if (!farther || !outside_hero_range(m->x, m->y, 3)) continue;
        bool too_far = outside_hero_range(m->x, m->y, 5);
        // A pet that does not breathe cannot choke, so even a cursed leash pulls or snaps loose
        // for it.
        if (leash->cursed && !kind_has1(m->kind, mf1::breathless)) {
            // The pet may die in this call, so m must not be used after it in this round.
            choke(m, too_far);
        } else if (too_far) {
            show_message("%s leash snaps loose!", make_possessive(monster_the_name_cap(m)));
            release_leashed_monster(m, false);
        } else {
            msg_you("pull on the leash.");
            // Silent kinds make no noise; others growl, yelp or whimper with equal chance.
            if (m->kind->sound != sound_silent) {
                switch (rand_below(3)) {
                    case 0: monster_growls(m); break;
                    case 1: monster_yelps(m); break;
                    default: monster_whimpers(m); break;
                }
            }
        }
    }
}
