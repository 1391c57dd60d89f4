// Steeds and riding: saddling a monster, the ride command, mounting and its
// refusals, spurring the steed, dismounting with its landing rules, and the
// riding skill's practice. While riding, the steed shares the hero's square
// and is off the monster grid.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "combat/combat.h"
#include "core/attributes.h"
#include "core/front_end.h"
#include "core/status.h"
#include "core/commands.h"
#include "core/encumbrance.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/roles.h"
#include "core/text_utils.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_death.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_reactions.h"
#include "monsters/monster_transfers.h"
#include "monsters/monster_turn.h"
#include "monsters/pets.h"
#include "objects/floor.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"
#include "objects/worn_items.h"

namespace {

// True while a dismount moves the hero off the steed.
bool dismounting_now = false;

// dismount_hero has no case for this value, so it lands in the default branch, the one that can
// refuse; find_landing_spot compares against it to look for a careful landing.
constexpr int riding_reason_by_choice = 6;



// The eye class is named separately so that floaters count even without the flying flag.
bool steed_floats_or_flies(const monster *m) {
    return m->kind->mclass == mclass_eye || kind_has1(m->kind, mf1::flies);
}

// Looks for the worn bit and not the object's kind, so a saddle that is merely carried does not
// count. Null when the monster wears none.
object *saddle_of(const monster *m) {
    for (object *o = m->minvent; o; o = o->next)
        if (o->worn_mask & worn_bit_saddle) return o;
    return nullptr;
}

const char *a_name(const monster *m) {
    return with_article_a(m->kind->name);
}

// The text with its first letter raised, in a buffer of its own.
const char *capitalised(const char *text) {
    // The next call overwrites this buffer, so a caller that needs the text for longer has to copy
    // it, as spur_steed does.
    static char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%s", text);
    if (buffer[0] >= 'a' && buffer[0] <= 'z') buffer[0] = static_cast<char>(buffer[0] - 'a' + 'A');
    return buffer;
}

// Goes by the kind's appearance, not its real name; the 7 characters compared include the space.
// Null, for an empty slot, gives false.
bool riding_gear(const object *o) {
    if (!o) return false;
    const char *looks = kind_appearance(o->kind);
    return looks && std::strncmp(looks, "riding ", 7) == 0;
}

// The square the hero would land on around its own: the nearest free one,
// ties broken at random as they are met; on the first pass squares with a
// seen trap or a boulder are left out.
bool scan_landing(map_pos *spot, bool avoid_hazards) {
    int best = -1;
    for (int x = hero.x - 1; x <= hero.x + 1; ++x)
        for (int y = hero.y - 1; y <= hero.y + 1; ++y) {
            if (!on_playable_map(x, y) || (x == hero.x && y == hero.y)) continue;
            // Terrain values up to the iron bars are ruled out as a range, so this depends on the
            // order of the terrain constants.
            if (level_cell(x, y).terrain <= terrain_iron_bars || unburied_monster_at(x, y) || door_is_shut(x, y))
                continue;
            if (avoid_hazards) {
                level_trap *t = trap_at_spot(x, y);
                // A boulder is no hazard to a hero whose form throws boulders.
                if ((t && t->seen) || (boulder_at(x, y) && !kind_has2(hero_form(), mf2::throws_boulders))) continue;
            }
            int d = squared_distance(x, y, hero.x, hero.y);
            if (best >= 0 && d > best) continue;
            // A tie replaces the earlier choice half the time, which favours squares met later: of
            // three equally near ones the first two are chosen with 1/4 each and the third with
            // 1/2. A strictly nearer square always replaces the choice.
            if (best >= 0 && d == best && rand_below(2)) continue;
            best = d;
            *spot = {static_cast<int8_t>(x), static_cast<int8_t>(y)};
        }
    return best >= 0;
}

}  // namespace

bool levitation_takes_the_steed_along() {
    const hero_property &p = hero.properties[prop_levitation];
    // The timer bits are masked off, so a running turn count is not mistaken for source bits.
    uint32_t sources = p.intrinsic & ~timeout_mask;
    bool at_will = (sources & under_control) || (p.extrinsic & worn_bit_artifact);
    bool others = (sources & ~under_control) || (p.extrinsic & ~worn_bit_artifact);
    // True only when every source counted can be switched at will: a single other one, such as a
    // worn item, makes it false. A hero in an eye-class form is also excluded.
    return at_will && !others && hero_form()->mclass != mclass_eye;
}

// Reads true only during the calls dismount_hero makes to move the hero off and to end levitation,
// which lets the code they reach recognise a dismount.
bool hero_dismounting() { return dismounting_now; }

// Judges the kind alone; tameness, and whether a saddle is already on, are left to the callers.
bool can_wear_saddle(const monster *m) {
    const monster_kind *k = m->kind;
    switch (k->mclass) {
    case mclass_quadruped: case mclass_unicorn: case mclass_angel: case mclass_centaur: case mclass_dragon:
    case mclass_jabberwock:
        break;
    default: return false;
    }
    if (k->size < size_medium) return false;
    // Centaurs are the exception because they carry the humanoid flag yet have a back for a
    // saddle.
    if (kind_has1(k, mf1::humanoid) && k->mclass != mclass_centaur) return false;
    if (kind_has1(k, mf1::amorphous) || kind_has1(k, mf1::unsolid)) return false;
    if (k->mclass == mclass_ghost || k->mclass == mclass_vortex || monster_is_kind(m, mk_air_elemental)) return false;
    return true;
}

// Tests both sides: the steed must be tame, and the hero's present form humanoid and small or
// medium. Under water the steed must also swim.
bool can_be_ridden(const monster *m) {
    const monster_kind *form = hero_form();
    if (m->tameness <= 0 || !kind_has1(form, mf1::humanoid)) return false;
    if (form->size != size_small && form->size != size_medium) return false;
    return !hero_under_water() || kind_has1(m->kind, mf1::swims);
}

bool riding_unskilled() { return hero.steed && hero.skills[skill_riding].level < skill_basic; }

// Returns 0 while no target has been tried (no hands, no direction, the hero's own square) and 1
// from then on, even when the attempt is refused or fails.
int apply_saddle(object *saddle) {
    if (kind_has1(hero_form(), mf1::no_hands)) {
        msg_you("have no hands!");
        return 0;
    }
    if (!has_free_hand()) {
        msg_you("have no free %s.", hero_body_part(body_hand));
        return 0;
    }
    if (hero_engulfed() || hero_under_water() || !ask_direction(nullptr)) {
        show_message("Never mind.");
        return 0;
    }
    if (!hero.dx && !hero.dy) {
        show_message("Saddle yourself?  Very funny...");
        return 0;
    }
    int x = hero.x + hero.dx, y = hero.y + hero.dy;
    // The bounds are checked before the lookup because a direction can point off the map.
    monster *m = on_playable_map(x, y) ? unburied_monster_at(x, y) : nullptr;
    if (!m || !hero_spots_monster(m)) {
        show_message("I see nobody there.");
        return 1;
    }
    // Tested before the petrifying touch, so a monster that is already saddled is never touched.
    if (m->worn_mask & worn_bit_saddle) {
        show_message("%s doesn't need another one.", monster_the_name_cap(m));
        return 1;
    }
    if (is_petrifying_kind(m->kind) && !worn_gloves && !(hero_monster.resistances & mres::stoning) &&
        !has_property(prop_stoning_resistance)) {
        char cause[128];
        std::snprintf(cause, sizeof cause, "attempting to saddle %s", a_name(m));
        msg_you("touch %s.", monster_the_name(m));
        // The form change is attempted only if the hero's form can become a stone golem; if it
        // cannot, or the change fails, the hero turns to stone. The saddling is over in either
        // case.
        if (!(turns_to_stone_golem(hero_form()) && take_monster_form(mk_stone_golem))) hero_turns_to_stone(cause);
        return 1;
    }
    if (monster_is_kind(m, mk_incubus) || monster_is_kind(m, mk_succubus)) {
        show_message("Shame on you!");
        record_exercise(attr_wis, false);
        return 1;
    }
    if (m->minion || m->shopkeeper || m->vault_guard || m->temple_priest || m->arch_villain) {
        show_message("I think %s would mind.", monster_the_name(m));
        return 1;
    }
    if (!can_wear_saddle(m)) {
        msg_you_cant("saddle such a creature.");
        return 1;
    }
    int chance = saddle_chance(m);
    // A curse takes 50 points off: a chance of 70 succeeds on rolls 0 to 69, but with a cursed
    // saddle only on 0 to 19. A chance of 100 or more cannot fail and one of 0 or less cannot
    // succeed.
    if (rand_below(100) < (saddle->cursed ? chance - 50 : chance)) {
        msg_you("put the saddle on %s.", monster_the_name(m));
        // The saddle has to leave the hero's worn slots and inventory before the monster receives
        // it. The worn bits come after the transfer, on both sides: the monster's mask blocks a
        // second saddle, and the object's mask is what saddle_of searches for.
        if (saddle->worn_mask) take_off_worn_item(saddle);
        remove_from_inventory(saddle);
        monster_takes_object(m, saddle);
        m->worn_mask |= worn_bit_saddle;
        saddle->worn_mask = worn_bit_saddle;
        // The field is reused here to hold the id of the monster wearing the saddle.
        saddle->corpse_kind = static_cast<int32_t>(m->id);
        mon_worn_property(m, saddle, true, false);
    } else {
        show_message("%s resists!", monster_the_name_cap(m));
    }
    return 1;
}

int saddle_chance(const monster *m) {
    // Level counts 20 a piece for a tame monster and 5 otherwise. Dexterity 14, charisma 10,
    // tameness 10 and hero level 5 give 14 + 5 + 20 + 100 = 139; an untamed monster of level 3
    // gives 14 + 5 + 0 + 25 - 30 = 14. The result is not clamped to 0..100.
    int chance = effective_attribute(attr_dex) + effective_attribute(attr_cha) / 2 + 2 * m->tameness +
                 hero.experience_level * (m->tameness > 0 ? 20 : 5);
    if (m->tameness <= 0) chance -= 10 * m->level;
    if (hero_role_is(role_knight)) chance += 20;
    switch (hero.skills[skill_riding].level) {
    case skill_basic: break;
    case skill_skilled: chance += 15; break;
    case skill_expert: chance += 30; break;
    default: if (hero.skills[skill_riding].level < skill_basic) chance -= 20; break;
    }
    // Any impairment costs 20 once, however many there are, and also rules out the bonus for
    // riding gear. Gloves and boots together still add only 10.
    if (has_property(prop_confused) || has_property(prop_fumbling) || has_property(prop_slippery_fingers))
        chance -= 20;
    else if (riding_gear(worn_gloves) || riding_gear(worn_boots))
        chance += 10;
    return chance;
}

int ride_command() {
    // The same command gets the hero down, and it returns 1 even when dismount_hero refuses.
    if (hero.steed) {
        dismount_hero(riding_reason_by_choice);
        return 1;
    }
    if (!ask_direction(nullptr)) return 0;
    int x = hero.x + hero.dx, y = hero.y + hero.dy;
    if (!on_playable_map(x, y)) return 0;
    bool force = gflags.debug_mode && ask_choice("Force the mount to succeed?", "yn", 'n') == 'y';
    // The monster may be null here; climb_onto_steed answers that case with its own message.
    return climb_onto_steed(unburied_monster_at(x, y), force) ? 1 : 0;
}

// Returns true only when the hero ends up mounted. The checks run in order and some leave a mark
// when they fail: lost tameness, damage from a slip, or petrification. With force many of them are
// skipped, but not the saddle, the tameness or the fit of steed and rider.
bool climb_onto_steed(monster *m, bool force) {
    if (hero.steed) {
        msg_you("are already riding %s.", monster_the_name(hero.steed));
        return false;
    }
    if (hero_hallucinating() && !force) {
        show_message("Maybe you should find a designated driver.");
        return false;
    }
    if (has_property(prop_wounded_legs)) {
        msg_your("%s are in no shape for riding.", plural_of(hero_body_part(body_leg)));
        if (!(force && gflags.debug_mode && ask_choice("Heal your legs?", "yn", 'n') == 'y')) return false;
        heal_hero_legs();
    }
    const monster_kind *form = hero_form();
    // Body shape is tested here only for a hero in another form than its own.
    if (hero.polyform_kind != hero.own_kind &&
        (!kind_has1(form, mf1::humanoid) || form->size == size_tiny || form->size >= size_large ||
         kind_has1(form, mf1::slithers))) {
        msg_you("won't fit on a saddle.");
        return false;
    }
    if (!force && current_encumbrance() >= load_stressed) {
        msg_you_cant("do that while carrying so much stuff.");
        return false;
    }
    bool blind_unaware = hero_blind() && !hero_telepathic();
    // Force overrides blindness and disguises, but it cannot conjure a steed on an empty square.
    if (!m || (!force && (blind_unaware || m->hidden || m->disguise_type == disguise_object ||
                          m->disguise_type == disguise_map_feature))) {
        show_message("I see nobody there.");
        return false;
    }
    int dx = m->x - hero.x, dy = m->y - hero.y;
    bool held = hero.holder != nullptr;
    bool chained = worn_ball && worn_chain;
    if (hero_engulfed() || held || hero.trap_turns || chained || !can_step_to(hero.x, hero.y, dx, dy, 0)) {
        // A hero who is chained, or whose step is blocked, gets the second message; being
        // engulfed, held or trapped without a chain gets the first.
        if ((hero_engulfed() || held || hero.trap_turns) && !chained) msg_you("are stuck here for now.");
        else msg_you("are unable to swing your %s over.", hero_body_part(body_leg));
        return false;
    }
    object *saddle = saddle_of(m);
    if (!saddle) {
        show_message("%s is not saddled.", monster_the_name_cap(m));
        return false;
    }
    if (is_petrifying_kind(m->kind) && !(hero_monster.resistances & mres::stoning) && !has_property(prop_stoning_resistance)) {
        char cause[128];
        std::snprintf(cause, sizeof cause, "attempting to ride %s", a_name(m));
        msg_you("touch %s.", monster_the_name(m));
        hero_turns_to_stone(cause);
        return false;
    }
    if (m->tameness <= 0 || m->minion) {
        show_message("I think %s would mind.", monster_the_name(m));
        return false;
    }
    if (m->trapped) {
        level_trap *t = trap_at_spot(m->x, m->y);
        msg_you_cant("mount %s while %s's trapped in %s.", monster_the_name(m), gender_table[pronoun_class(m)].subject,
                     with_article_a(t ? trap_name(t->kind) : "a trap"));
        return false;
    }
    // Each attempt by anyone but a Knight costs one point of tameness, and the test order spares
    // Knights and forced mounts. At tameness 1 it drops to 0 and the monster resists. The refusals
    // further down come after this, so they cost the point as well.
    if (!force && !hero_role_is(role_knight) && --m->tameness <= 0) {
        update_square(m->x, m->y);
        // Read before the release so that the message can still mention the leash.
        bool leashed = m->leashed;
        if (leashed) release_leashed_monster(m, false);
        show_message("%s resists%s!", monster_the_name_cap(m), leashed ? " and its leash comes off" : "");
        return false;
    }
    if (!force && hero_under_water() && !kind_has1(m->kind, mf1::swims)) {
        msg_you_cant("ride that creature while under water.");
        return false;
    }
    if (!can_wear_saddle(m) || !can_be_ridden(m)) {
        msg_you_cant("ride such a creature.");
        return false;
    }
    // A levitating hero can mount only if the levitation carries the steed along or the steed is
    // itself off the ground.
    if (!force && hero_levitating() && !levitation_takes_the_steed_along() && !steed_floats_or_flies(m)) {
        msg_you("cannot reach %s.", monster_the_name(m));
        return false;
    }
    if (!force && worn_armor && kind_is_metallic(worn_armor->kind) && (worn_armor->erosion || worn_armor->erosion2)) {
        msg_your("%s armor is too stiff to be able to mount %s.", worn_armor->erosion ? "rusty" : "corroded",
                 monster_the_name(m));
        return false;
    }
    if (!force) {
        bool steady = !has_property(prop_confused) && !has_property(prop_fumbling) &&
                      !has_property(prop_slippery_fingers) && !has_property(prop_wounded_legs) && !saddle->cursed;
        // A clumsy state or a cursed saddle always fails; otherwise tameness plus level must reach
        // a d20 roll. For a level 5 hero other than a Knight, tameness 10 has just become 9, so
        // the total is 14 and rolls of 15 to 20 slip, 6 in 20.
        if (!steady || m->tameness + hero.experience_level < roll_die(20)) {
            if (hero_levitating()) {
                show_message("%s slips away from you.", monster_the_name_cap(m));
            } else {
                char cause[128];
                std::snprintf(cause, sizeof cause, "slipped while mounting %s", monster_a_name(m));
                queue_map_effect(hero.x, hero.y, map_effect_hit);
                msg_you("slip while trying to get on %s.", monster_the_name(m));
                // From 10 to 14 points.
                take_damage(10 + rand_below(5), cause, 1);
            }
            return false;
        }
        if (hero_levitating() && !steed_floats_or_flies(m))
            show_message("%s magically floats up!", monster_the_name_cap(m));
        msg_you("mount %s.", monster_the_name(m));
    }
    // The steed must be off the grid before the hero moves, since the hero takes over its square.
    hero.steed = m;
    remove_monster_at(m->x, m->y);
    move_hero_to_spot(m->x, m->y, true);
    return true;
}

void spur_steed() {
    monster *steed = hero.steed;
    if (!steed) return;
    if (steed->asleep || !steed->can_move) {
        char name[64];
        // Copied because capitalised reuses its buffer.
        std::snprintf(name, sizeof name, "%s", capitalised(gender_table[pronoun_class(steed)].subject));
        // Half the attempts do nothing. A steed that cannot move and has no paralysis timer
        // running never responds.
        if ((steed->can_move || steed->paralysis_timer > 0) && rand_below(2)) {
            if (steed->can_move) {
                steed->asleep = false;
            } else if (steed->paralysis_timer < 3) {
                steed->can_move = true;
                steed->paralysis_timer = 0;
            } else {
                // Paralysis is shortened by two turns, so 7 becomes 5 and the steed only stirs.
                // One or two turns left are ended outright above, yet a steed that is also asleep
                // then needs a further spur to wake.
                steed->paralysis_timer = static_cast<uint8_t>(steed->paralysis_timer - 2);
            }
            if (!steed->asleep && steed->can_move)
                show_message("%s rouses %sself!", name, gender_table[pronoun_class(steed)].object);
            else
                show_message("%s stirs.", name);
        } else {
            show_message("%s does not respond.", name);
        }
        return;
    }
    // Every spur of an alert steed costs a point of tameness before the roll. Tameness 6 and hero
    // level 4 leave 5 + 4 = 9, so the steed gallops on rolls 1 to 9 of 20; at tameness 0 the hero
    // is always thrown.
    if (steed->tameness > 0) --steed->tameness;
    if (steed->tameness <= 0 && steed->leashed) release_leashed_monster(steed, true);
    if (steed->tameness > 0 && steed->tameness + hero.experience_level >= roll_die(20)) {
        show_message("%s gallops!", capitalised(monster_your_name(steed)));
        // Adds 30 to 49 turns to whatever gallop is still running.
        hero.gallop_turns += 30 + rand_below(20);
        return;
    }
    update_square(hero.x, hero.y);
    dismount_hero(dismount_thrown);
}

void steed_reach_message() { msg_you("aren't skilled enough to reach from %s.", monster_your_name(hero.steed)); }

// Tries up to three searches: the adjacent squares without seen traps and boulders, for a
// deliberate dismount by a hero in control; then any free adjacent square; and only with force the
// nearest free spot further away.
bool find_landing_spot(map_pos *spot, int reason, bool force) {
    bool careful = reason == riding_reason_by_choice && !has_property(prop_stunned) && !has_property(prop_confused) &&
                   !has_property(prop_fumbling);
    if ((careful && scan_landing(spot, true)) || scan_landing(spot, false)) return true;
    if (!force) return false;
    return nearest_free_spot(spot, hero.x, hero.y, nullptr);
}

// Works in stages: the reason decides the message, the harm and whether to refuse; then the riding
// state is cleared; then the steed returns to the grid and the hero steps off. Only the default
// branch refuses, leaving the hero mounted, and nothing happens to a hero without a steed.
void dismount_hero(int reason) {
    map_pos spot{0, 0};
    bool have_spot = find_landing_spot(&spot, reason, false);
    monster *steed = hero.steed;
    if (!steed) return;
    switch (reason) {
    case dismount_fell:
    case dismount_thrown:
        queue_map_effect(hero.x, hero.y, map_effect_hit);
        msg_you("%s off of %s!", reason == dismount_fell ? "fall" : "are thrown", monster_your_name(steed));
        // A forced dismount cannot be refused for lack of room, so the search widens beyond the
        // adjacent squares.
        if (!have_spot) have_spot = find_landing_spot(&spot, reason, true);
        take_damage(10 + rand_below(10), "riding accident", 1);
        // Both sides are named, so both legs are wounded. The new duration adds 5 to 9 turns to
        // what remains: with 12 turns left it becomes 17 to 21.
        wound_hero_legs(worn_bit_left_ring | worn_bit_right_ring,
                        rand_below(5) + static_cast<int32_t>(hero.properties[prop_wounded_legs].intrinsic & timeout_mask) + 5);
        break;
    case dismount_polymorphed:
        msg_you("can no longer ride %s.", monster_your_name(steed));
        if (!have_spot) have_spot = find_landing_spot(&spot, reason, true);
        break;
    case dismount_generic:
    case dismount_engulfed:
    case dismount_bones:
        // No message and no wider search for these; without a spot the steed is the one displaced
        // further down.
        break;
    default: {
        object *saddle = saddle_of(steed);
        if (saddle && saddle->cursed) {
            // The wording depends on whether the curse was known, so the message has to come
            // before the flag is set.
            msg_you("can't.  The saddle %s cursed.", saddle->blessing_known ? "is" : "seems to be");
            saddle->blessing_known = true;
            return;
        }
        if (!have_spot) {
            msg_you("can't. There isn't anywhere for you to stand.");
            return;
        }
        if (monster_own_name(steed)) {
            msg_you("dismount %s.", monster_your_name(steed));
        } else {
            show_message("You've been through the dungeon on %s with no name.", a_name(steed));
            if (hero_hallucinating()) show_message("It felt good to get out of the rain.");
        }
        break;
    }
    }
    // A fall or throw has just wounded the legs, and healing here would undo that.
    if (reason != dismount_fell && reason != dismount_thrown) heal_hero_legs();
    // The hero's link is cleared before anything is moved; the local pointer carries the steed
    // through the rest.
    hero.steed = nullptr;
    hero.gallop_turns = 0;
    // Here the steed is placed nearby, or at a random place if there is no room, and the hero does
    // not move.
    if (reason == dismount_bones) {
        map_pos near;
        if (nearest_free_spot(&near, hero.x, hero.y, steed->kind)) move_monster_to(steed, near.x, near.y);
        else rloc(steed, false);
        return;
    }
    // Read before the hero moves, because the steed stays behind in the trap and is tested against
    // it afterwards.
    bool was_trapped = hero.trap_turns > 0;
    // A steed that is already dead is not put back on the map, and the hero then stays on the same
    // square.
    if (steed->hit_points > 0) {
        put_monster_at(steed, hero.x, hero.y);
        // The steed first gets the shared square. If the hero is held or has nowhere to go, the
        // steed is moved away instead; with no room for it either, it dies and the alignment
        // record drops by one.
        if (hero.holder || !have_spot) {
            map_pos near;
            remove_monster_at(hero.x, hero.y);
            if (nearest_free_spot(&near, hero.x, hero.y, steed->kind)) {
                move_monster_to(steed, near.x, near.y);
            } else {
                hero_kills_monster(steed);
                change_alignment_record(-1);
            }
        } else {
            // Clinging counts here besides flying and floating, so such steeds do not fall into
            // water or lava.
            bool floats = kind_has1(steed->kind, mf1::flies) || steed->kind->mclass == mclass_eye ||
                          kind_has1(steed->kind, mf1::clings);
            if (!floats && is_water_square(hero.x, hero.y)) {
                if (!hero_under_water())
                    show_message("%s falls into the %s!", monster_the_name_cap(steed), surface_word(hero.x, hero.y));
                // Swimmers, amphibious and breathless steeds survive the water; others die at the
                // hero's expense.
                if (!kind_has1(steed->kind, mf1::swims) && !kind_has1(steed->kind, mf1::amphibious) &&
                    !kind_has1(steed->kind, mf1::breathless)) {
                    hero_kills_monster(steed);
                    change_alignment_record(-1);
                }
            } else if (!floats && is_lava_square(hero.x, hero.y)) {
                show_message("%s is pulled into the lava!", monster_the_name_cap(steed));
                if (!monster_is_kind(steed, mk_fire_elemental) && !monster_is_kind(steed, mk_salamander)) {
                    hero_kills_monster(steed);
                    change_alignment_record(-1);
                }
            }
            // Tested again because water or lava may just have killed the steed; in that case the
            // hero does not step off to the spot found.
            if (steed->hit_points > 0) {
                dismounting_now = true;
                move_hero_to_spot(spot.x, spot.y, true);
                dismounting_now = false;
                if (was_trapped) mintrap(steed);
            }
        }
    }
    // Being engulfed skips the levitation, load and vision updates.
    if (reason != dismount_engulfed) {
        dismounting_now = true;
        // Ends the levitation tied to the saddle, with the flag raised again so that the code
        // reached can tell this from an ordinary landing.
        end_levitation(0, worn_bit_saddle);
        dismounting_now = false;
        report_encumbrance_change();
        vision_recalc_pending = 1;
    }
    gflags.status_redraw = true;
}

void riding_practice_tick() {
    if (!hero.steed) return;
    // The old value is compared before the increment: from 0, a hundred calls count up to 100, and
    // the next one resets the counter and gives one point of practice. Calls made on foot leave
    // the count as it is.
    if (hero.ride_turns++ >= 100) {
        hero.ride_turns = 0;
        practice_skill(skill_riding, 1);
    }
}
