// Tools that show, hear or call: the camera's flash, the towel, the
// stethoscope (free once in a turn), the mirror, the whistles and the bells.

#include <cstdio>

#include "combat/combat.h"
#include "combat/monster_combat.h"
#include "core/attributes.h"
#include "core/commands.h"
#include "core/encumbrance.h"
#include "core/hero.h"
#include "core/map_geometry.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/roles.h"
#include "core/timeouts.h"
#include "core/turn_cycle.h"
#include "display/glyphs.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/searching.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"
#include "magic/beams.h"
#include "magic/magic.h"
#include "magic/zap.h"
#include "monsters/monster.h"
#include "monsters/monster_creation.h"
#include "monsters/monster_death.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_reactions.h"
#include "monsters/monster_transfers.h"
#include "monsters/monster_turn.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/looking_tools.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"
#include "objects/tools.h"
#include "objects/worn_items.h"

// The turn and movement points of the last stethoscope use.
stethoscope_use last_stethoscope_use;

// No turn is numbered -1, so the next use cannot match the record and is free.
void reset_stethoscope_use() { last_stethoscope_use = {-1, -1}; }

namespace {

const char *hand() { return hero_body_part(body_hand); }
const char *hands() { return plural_of(hero_body_part(body_hand)); }
const char *face() { return hero_body_part(body_face); }

// "ugly", "beautiful" or "handsome", by Charisma and the form.
const char *looks_word() {
    // Charisma 14 or less gives "ugly" for either gender; only from 15 does gender choose the
    // word.
    if (effective_attribute(attr_cha) < 15) return "ugly";
    return monster_gender(&hero_monster) == 1 ? "beautiful" : "handsome";
}

bool engulfed_by_interference() {
    if (!hero_engulfed() || !hero.holder) return false;
    const monster_kind *k = hero.holder->kind;
    // Only vortices and air elementals disturb the sound. The odds are one in ten for a healer and
    // one in three for others.
    if (k->mclass != mclass_vortex && k != kind_of(mk_air_elemental)) return false;
    return rand_below(hero_role_is(role_healer) ? 10 : 3) == 0;
}

void interferes() {
    // Relies on hero.holder being set, which a true result from engulfed_by_interference
    // guarantees.
    show_message("%s interferes.", monster_the_name_cap(hero.holder));
    monster_status_line(hero.holder);
}

// The stethoscope on a monster's square.
void listen_to_monster(monster *m) {
    monster_status_line(m);
    // Listening exposes a hiding monster for good, not just for the message.
    if (m->hidden) {
        m->hidden = false;
        if (is_in_sight(m->x, m->y)) update_square(m->x, m->y);
    }
    // One the hero still cannot perceive is marked on the map as an unseen monster.
    if (!hero_spots_monster(m)) remember_unseen_monster(m->x, m->y);
}

// The stethoscope on an empty square; true when it found something.
bool listen_to_square(int x, int y) {
    map_cell &cell = level_cell(x, y);
    // Reaching this point means no monster stands here, so a remembered "invisible monster" mark
    // is stale. Clearing it does not count as a find, and the search for secret doors goes on.
    if (cell.remembered == glyph_invisible) {
        forget_object_at(x, y);
        update_square(x, y);
        msg_the("invisible monster must have moved.");
    }
    if (cell.terrain == terrain_sdoor || cell.terrain == terrain_scorr) {
        bool door = cell.terrain == terrain_sdoor;
        msg_you_hear("a hollow sound.  This must be a secret %s!", door ? "door" : "passage");
        // The two kinds need different handling: a door is converted by its own helper, while a
        // corridor is set by hand and must also be marked clear for sight.
        if (door) {
            secret_door_to_door(cell);
        } else {
            cell.terrain = terrain_corridor;
            mark_sight_clear(x, y);
        }
        // A blind hero learns the changed square by touch, since a redraw relies on seeing it.
        if (hero_blind()) feel_square(x, y);
        else update_square(x, y);
        return true;
    }
    return false;
}

// The mirror's reflection shown to a monster the hero spots or not.
void monster_meets_reflection(monster *m, object *&mirror) {
    // Only the messages depend on this; the monster reacts whether or not the hero perceives it.
    bool spotted = hero_spots_monster(m);
    const monster_kind *k = m->kind;
    // A cancelled or invisible monster skips the special cases for Medusa, floating eye, hulk and
    // nymph, and falls to the general reaction at the end.
    bool sees_itself = !m->cancelled && !m->invisible;
    char name[monster_phrase_size];
    // Copied into its own buffer, so the name stays intact whatever other text helpers run before
    // it is printed.
    std::snprintf(name, sizeof name, "%s", monster_the_name_cap(m));
    if (m->asleep) {
        if (spotted) show_message("%s is too tired to look at your mirror.", name);
        return;
    }
    if (!m->can_see) {
        if (spotted) show_message("%s can't see anything right now.", name);
        return;
    }
    if (k->mclass == mclass_vampire || k->mclass == mclass_ghost) {
        if (spotted) show_message("%s doesn't have a reflection.", name);
        return;
    }
    if (k == kind_of(mk_medusa) && sees_itself) {
        // A Medusa with reflection of her own throws the gaze back out and is unharmed.
        if (monster_has_reflection(m, "The gaze is reflected away by %s %s!")) return;
        if (spotted) show_message("%s is turned to stone!", name);
        // The flag marks this one kill as a stoning. It must be cleared straight after, or later
        // deaths would be taken for stonings too.
        stoning_kill_pending = true;
        monster_killed_by_hero(m, 0);
        stoning_kill_pending = false;
        return;
    }
    if (k == kind_of(mk_floating_eye) && sees_itself) {
        // The length is one die for each of the kind's levels, sided by its first attack, but one
        // time in four it is a flat 120.
        int t = roll_dice(k->level, k->attacks[0].sides);
        if (!rand_below(4)) t = 120;
        if (spotted) show_message("%s is frozen by its reflection.", name);
        else msg_you_hear("%s stop moving.", "something");
        m->can_move = false;
        int frozen = m->paralysis_timer + t;
        // The total is capped at 127: 30 turns left plus 120 makes 150, which is stored as 127.
        m->paralysis_timer = static_cast<uint8_t>(frozen > 127 ? 127 : frozen);
        return;
    }
    if (k == kind_of(mk_limber_hulk) && sees_itself) {
        if (spotted) show_message("%s confuses itself!", name);
        m->confused = true;
        return;
    }
    if ((k->mclass == mclass_nymph || k == kind_of(mk_succubus)) && sees_itself) {
        if (spotted) {
            show_message("%s admires herself in your mirror.", name);
            show_message("She takes it!");
        } else {
            show_message("It steals your mirror!");
        }
        // The mirror must leave its worn slot and the inventory before the monster takes it, so
        // that it never has two owners.
        clear_worn_object(mirror);
        remove_from_inventory(mirror);
        monster_takes_object(m, mirror);
        // Clears the caller's pointer, since the mirror is no longer the hero's.
        mirror = nullptr;
        if (!teleport_forbidden_for(m)) rloc(m, false);
        return;
    }
    bool unseeing_invisible = m->invisible && !kind_has1(k, mf1::sees_invisible);
    // The class letter also covers horses, so the liking for gems is tested as well to pick out
    // true unicorns.
    bool unicorn = k->mclass == mclass_unicorn && kind_has2(k, mf2::likes_gems);
    // These are the monsters that take no fright: unicorns, humanoids, invisible ones that cannot
    // see themselves, and one in five of the rest.
    if (unicorn || kind_has1(k, mf1::humanoid) || unseeing_invisible || !rand_below(5)) {
        if (hero_blind()) return;
        // The hero can describe an invisible monster's indifference only when able to see
        // invisible things.
        if (!m->invisible || hero_sees_invisible()) {
            if (unseeing_invisible) show_message("%s doesn't seem to notice its reflection.", name);
            else show_message("%s ignores %s reflection.", name, possessive_pronoun(m));
        }
        return;
    }
    if (spotted) show_message("%s is frightened by its reflection.", name);
    // Flight lasts 2 to 8 turns.
    make_monster_flee(m, roll_dice(2, 4), false, false);
}

// The hero looking at the mirror.
void look_at_self() {
    bool sees_self = !hero_blind() && (!hero_is_invisible() || hero_sees_invisible());
    if (!sees_self) {
        msg_you_cant("see your %s %s.", looks_word(), face());
        return;
    }
    const monster_kind *form = hero_form();
    // The first match wins: the hero's form comes before hallucination, then sickness, then
    // hunger, so a sick vampire only hears about the missing reflection.
    if (form == kind_of(mk_floating_eye)) {
        if (has_property(prop_free_action)) {
            msg_you("stiffen momentarily under your gaze.");
        } else {
            show_message(hero_hallucinating() ? "Yow!  The mirror stares back!" : "Yikes!  You've frozen yourself!");
            // Higher levels shorten the freeze: at experience level 10 the roll is 1 to 26. The
            // minus sign marks it as a count of helpless turns.
            become_helpless(-roll_die(36 - hero.experience_level), false);
        }
    } else if (form->mclass == mclass_vampire) {
        msg_you("don't have a reflection.");
    } else if (form == kind_of(mk_limber_hulk)) {
        show_message("Huh?  That doesn't look like you!");
        // Adds to what is left: 5 turns remaining and a roll of 7 make 12.
        set_confusion(static_cast<int32_t>(property_timeout(prop_confused)) + roll_dice(3, 4), false);
    } else if (hero_hallucinating()) {
        msg_you("look %s.", random_colour_name());
    } else if (has_property(prop_sick)) {
        msg_you("look peaked.");
    } else if (hero.hunger_state >= hunger_weak) {
        msg_you("look undernourished.");
    } else {
        msg_you("look as %s as ever.", looks_word());
    }
}

}  // namespace

// Returns 1 once a direction is given, even with an empty camera; under water or with no direction
// it returns 0.
int apply_camera(object *camera) {
    if (hero_under_water()) {
        show_message("Using your camera underwater would void the warranty.");
        return 0;
    }
    if (!ask_direction(nullptr)) return 0;
    if (camera->enchantment <= 0) {
        show_message("Nothing happens.");
        return 1;
    }
    // Spent before the curse is rolled, so a picture that goes off in the hero's own face costs a
    // charge too.
    consume_charge(camera, true);
    if (camera->cursed && !rand_below(2)) {
        wand_hits_self(camera, true);
    } else if (hero_engulfed() && hero.holder) {
        msg_you("take a picture of %s %s.", monster_possessive(hero.holder), monster_body_part(hero.holder, body_stomach));
    } else if (hero.dz) {
        msg_you("take a picture of the %s.", hero.dz < 0 ? ceiling_word(hero.x, hero.y) : surface_word(hero.x, hero.y));
    } else if (hero.dx || hero.dy) {
        // walk_beam takes the address of an object pointer and may change it, so it gets a copy
        // and camera stays usable.
        object *walking = camera;
        if (monster *m = walk_beam(hero.dx, hero.dy, 80, flashed_light, nullptr, nullptr, &walking)) {
            // A carried object has no map square of its own, so the camera is given the hero's as
            // the flash's starting point.
            camera->x = hero.x;
            camera->y = hero.y;
            flash_blinds_monster(m, camera);
        }
    } else {
        wand_hits_self(camera, true);
    }
    return 1;
}

int apply_towel(object *towel) {
    if (!has_free_hand()) {
        msg_you("have no free %s!", hand());
        return 0;
    }
    if (towel == worn_eyewear) {
        msg_you("cannot use it while you're wearing it!");
        return 0;
    }
    // A cursed towel misbehaves two times in three; a roll of 0 leaves the switch and wipes as
    // usual.
    if (towel->cursed) {
        switch (rand_below(3)) {
        case 1:
            // A towel can also be worn over the eyes. It is not one of these two kinds, so wearing
            // another towel leads to the gunk instead.
            if (worn_eyewear && (worn_eyewear->kind == kind_blindfold || worn_eyewear->kind == kind_lenses)) {
                // Kept in a local, so the drop below still has the object after taking it off has
                // changed the worn slot.
                object *eyewear = worn_eyewear;
                const char *what = eyewear->kind == kind_lenses ? "lenses" : "blindfold";
                if (eyewear->cursed) {
                    msg_you("push your %s %s.", what, rand_below(2) ? "cock-eyed" : "crooked");
                } else {
                    msg_you("push your %s off.", what);
                    blindfold_removed(eyewear);
                    drop_from_hero(eyewear);
                }
            } else {
                int more = rand_below(10) + 3;
                bool creamed_before = hero.creamed_turns > 0;
                // The same 3 to 12 turns go to creamed_turns and to the blindness, so that a later
                // wipe can tell which part of the blindness is gunk.
                hero.creamed_turns += more;
                show_message("Yecch! Your %s %s gunk on it!", face(), creamed_before ? "has more" : "now has");
                set_blindness(static_cast<int32_t>(property_timeout(prop_blinded)) + more, false);
            }
            return 1;
        case 2: {
            bool slippery = property_timeout(prop_slippery_fingers) > 0;
            add_timeout_value(hero.properties[prop_slippery_fingers].intrinsic, rand_below(10) + 3);
            msg_your("%s %s!", hands(), slippery ? "are filthier than ever" : "get slimy");
            return 1;
        }
        default: break;
        }
    }
    // One use cleans one thing, hands before face, so a hero with both dirty must apply the towel
    // twice.
    if (property_timeout(prop_slippery_fingers)) {
        set_property_timeout(prop_slippery_fingers, 0);
        msg_you("wipe off your %s.", hands());
        return 1;
    }
    if (hero.creamed_turns > 0) {
        // Only the gunk's share is wiped away: with 20 turns of blindness and 8 of them gunk, 12
        // remain. With 8 and 8 nothing remains and sight returns.
        int32_t left = static_cast<int32_t>(property_timeout(prop_blinded)) - hero.creamed_turns;
        hero.creamed_turns = 0;
        if (left > 0) {
            set_property_timeout(prop_blinded, left);
            msg_your("%s feels clean now.", face());
        } else {
            show_message("You've got the glop off.");
            // Leaves one turn standing so that set_blindness still has a blindness to end, and can
            // announce the return of sight.
            set_property_timeout(prop_blinded, 1);
            set_blindness(0, true);
        }
        return 1;
    }
    msg_your("%s and %s are already clean.", face(), hands());
    return 0;
}

// Returns whether a corpse or statue gave the hero something to hear. It writes to *result only
// for the hallucinated voice, which always takes time; otherwise the caller's value stands.
bool stethoscope_object(int x, int y, int *result) {
    if (!floor_within_reach()) return false;
    if (hero_hallucinating()) {
        for (object *o = object_piles[x][y]; o; o = o->nexthere)
            if (o->kind == kind_corpse) {
                msg_you_hear("a voice say, \"It's dead, Jim.\"");
                *result = 1;
                return true;
            }
    }
    // Only healers can read corpses and statues; for others the square counts as holding nothing.
    if (!hero_role_is(role_healer)) return false;
    object *found = nullptr;
    for (object *o = object_piles[x][y]; o; o = o->nexthere) {
        if (o->kind == kind_statue && o == object_piles[x][y]) {
            found = o;
            break;
        }
        // The first corpse or statue from the top of the pile is the one reported.
        if (!found && (o->kind == kind_corpse || o->kind == kind_statue)) found = o;
    }
    if (!found) return false;
    if (found->kind == kind_corpse) {
        msg_you("determine that %s unfortunate being is dead.", x == hero.x && y == hero.y ? "this" : "that");
    } else {
        level_trap *trap = trap_at_spot(x, y);
        char kind_name[128];
        std::snprintf(kind_name, sizeof kind_name, "%s", with_article_the_cap(kind_of(found->corpse_kind)->name));
        // "Extraordinary" is the healer's hint that a statue trap lies here.
        show_message("%s appears to be in %s health for a statue.", kind_name,
                     trap && trap->kind == trap_statue ? "extraordinary" : "excellent");
    }
    return true;
}

int apply_stethoscope(object *stethoscope) {
    // Rolled once at the start, so every branch below works from the same outcome.
    bool interference = engulfed_by_interference();
    if (hero_form_has_no_hands()) {
        msg_you("have no hands!");
        return 0;
    }
    if (!has_free_hand()) {
        msg_you("have no free %s.", hand());
        return 0;
    }
    if (!ask_direction(nullptr)) return 0;
    // The first use in a turn is free; another at the same moment takes time.
    int result = last_stethoscope_use.turn == turn_count && last_stethoscope_use.movement == hero_monster.movement;
    last_stethoscope_use = {turn_count, hero_monster.movement};

    bool horizontal = hero.dx || hero.dy;
    // Listening downward while riding examines the steed, not the floor.
    if (hero.steed && hero.dz > 0) {
        if (interference) interferes();
        else monster_status_line(hero.steed);
        return result;
    }
    // Any direction from inside an engulfer reaches the engulfer itself. Interference matters only
    // below, when the hero listens to himself.
    if (hero_engulfed() && hero.holder && (horizontal || hero.dz)) {
        monster_status_line(hero.holder);
        return result;
    }
    if (hero_engulfed() && hero.holder && interference) {
        interferes();
        return result;
    }
    if (hero.dz) {
        if (hero_under_water()) {
            msg_you_hear("faint splashing.");
        } else if (hero.dz > 0 && floor_within_reach()) {
            // Passes result on, so the hallucinated voice can turn a free use into one that takes
            // time.
            if (!stethoscope_object(hero.x, hero.y, &result)) {
                if (same_level(hero.level, castle_level)) msg_you_hear("the crackling of hellfire.");
                else msg_the("%s seems healthy enough.", surface_word(hero.x, hero.y));
            }
        } else {
            msg_you_cant("reach the %s.", hero.dz < 0 ? ceiling_word(hero.x, hero.y) : surface_word(hero.x, hero.y));
        }
        return result;
    }
    // Tested before the direction is scrambled, so it applies only when the hero chose himself.
    if (!horizontal && stethoscope->cursed && !rand_below(2)) {
        msg_you_hear("your heart beat.");
        return result;
    }
    if (hero_stunned() || (hero_confused() && !rand_below(5))) scramble_direction();
    // Checked after the scrambling, which can change the direction the hero picked.
    if (!hero.dx && !hero.dy) {
        hero_status_line();
        return result;
    }
    int x = hero.x + hero.dx, y = hero.y + hero.dy;
    if (!on_playable_map(x, y)) {
        msg_you_hear("a faint typing noise.");
        // Listening past the map's edge takes no time, even on a repeated use.
        return 0;
    }
    if (monster *m = unburied_monster_at(x, y)) {
        listen_to_monster(m);
        return result;
    }
    if (listen_to_square(x, y)) return result;
    if (!stethoscope_object(x, y, &result)) msg_you("hear nothing special.");
    return result;
}

// Once a direction is given, every outcome takes a turn, including a fogged mirror and a beam that
// meets nobody.
int apply_mirror(object *mirror) {
    if (!ask_direction(nullptr)) return 0;
    if (mirror->cursed && !rand_below(2)) {
        if (!hero_blind()) msg_the("mirror fogs up and doesn't reflect!");
        return 1;
    }
    if (!hero.dx && !hero.dy && !hero.dz) {
        look_at_self();
        return 1;
    }
    if (hero_engulfed() && hero.holder) {
        if (!hero_blind())
            msg_you("reflect %s %s.", monster_possessive(hero.holder), monster_body_part(hero.holder, body_stomach));
        return 1;
    }
    if (hero_under_water()) {
        if (hero_hallucinating()) msg_you("give the fish a chance to fix their makeup.");
        else msg_you("reflect the murky water.");
        return 1;
    }
    if (hero.dz) {
        if (!hero_blind())
            msg_you("reflect the %s.", hero.dz < 0 ? ceiling_word(hero.x, hero.y) : surface_word(hero.x, hero.y));
        return 1;
    }
    object *walking = mirror;
    monster *m = walk_beam(hero.dx, hero.dy, 80, invisible_beam, nullptr, nullptr, &walking);
    // An eyeless monster cannot react, so it is dropped before the reactions are worked out.
    if (!m || kind_has1(m->kind, mf1::no_eyes)) return 1;
    monster_meets_reflection(m, mirror);
    return 1;
}

void apply_tin_whistle(object *whistle) {
    // The curse changes only the wording; monsters are woken either way.
    msg_you("produce a %s whistling sound.", whistle->cursed ? "shrill" : "high");
    wake_monsters_near_hero();
}

// Brings each living pet to the hero's side. When cursed it fails half the time and just wakes the
// monsters nearby.
void apply_magic_whistle(object *whistle) {
    if (whistle->cursed && !rand_below(2)) {
        msg_you("produce a high-pitched humming noise.");
        wake_monsters_near_hero();
        return;
    }
    msg_you("produce a %s whistling sound.", hero_hallucinating() ? "normal" : "strange");
    int spotted = 0;
    for (monster *m = fmon, *next; m; m = next) {
        // Taken before the pet is moved, because mintrap at the end of the loop can kill it.
        next = m->next;
        if (m->tameness <= 0 || m->hit_points <= 0) continue;
        if (m->trapped) {
            m->trapped = false;
            // Must run before the move, while m->x and m->y still name the pit the pet was in.
            settle_boulder_in_pit(m->x, m->y);
        }
        move_monster_near_hero(m);
        // Counted on arrival, before a trap can kill the pet.
        if (hero_spots_monster(m)) ++spotted;
        // The new square may hold a trap of its own; a pet lost to it costs the hero a point of
        // Luck.
        if (mintrap(m) == trap_result_died) adjust_luck(-1);
    }
    // The whistle is identified only when the hero perceived at least one pet arriving.
    if (spotted) record_discovery(whistle->kind, true, true);
}

namespace {

void discover_bell_of_opening(object *bell) {
    record_discovery(kind_bell_of_opening, true, true);
    bell->known = true;
}

// If even one of the three kinds is gone, a cursed bell summons no nymph at all.
bool nymphs_all_possible() {
    for (int kind : {mk_water_nymph, mk_wood_nymph, mk_mountain_nymph})
        if (kind_gone(kind)) return false;
    return true;
}

}  // namespace

// Takes the pointer by reference and sets it to null if the bell shatters, so callers must not use
// it unchecked.
void apply_bell(object *&bell) {
    // A Bell of Opening without charges acts as a plain bell.
    bool ordinary = bell->kind == kind_bell || bell->enchantment <= 0;
    // A zero x means the level has no invocation position. A stair square never qualifies.
    bool invocation = bell->kind == kind_bell_of_opening && invocation_position.x &&
                      hero.x == invocation_position.x && hero.y == invocation_position.y &&
                      !is_stair_square(hero.x, hero.y);
    msg_you("ring %s.", with_article_the(object_short_name(bell)));
    if (hero_under_water() || (hero_engulfed() && ordinary)) {
        show_message("But the sound is muffled.");
    } else if (ordinary && invocation) {
        // Only a Bell of Opening without charges gets here. Its silence on this spot is enough to
        // identify it.
        show_message("But it makes no sound.");
        discover_bell_of_opening(bell);
        return;
    }
    if (ordinary) {
        if (bell->cursed && !rand_below(4) && nymphs_all_possible()) {
            // mkclass returns a pointer into the table of kinds, so the subtraction turns it into
            // the index spawn_monster expects. A null pointer means there is no nymph.
            const monster_kind *kind = mkclass(mclass_nymph, 0);
            monster *nymph = kind ? spawn_monster(static_cast<int>(kind - monster_kinds), hero.x, hero.y, 0) : nullptr;
            if (nymph) {
                msg_you("summon %s!", monster_a_name(nymph));
                // The bell usually breaks. If it holds, one of three equal outcomes follows: the
                // nymph's speed changes, the hero is helpless for 1 or 2 turns, or nothing more
                // happens.
                if (!object_resist_roll(bell, 93, 100)) {
                    show_message("%s shattered!", the_name_with_verb(bell, "have"));
                    use_up_one(bell);
                    bell = nullptr;
                } else {
                    switch (rand_below(3)) {
                    case 1: change_monster_speed(nymph, 2, nullptr); break;
                    case 2:
                        become_helpless(-roll_die(2), false);
                        wake_message = "";
                        break;
                    default: break;
                    }
                }
            }
        }
        wake_monsters_near_hero();
        return;
    }
    // Paid before the result is known, so every outcome below costs a charge, including "Nothing
    // happens."
    consume_charge(bell, true);
    if (hero_engulfed() && hero.holder) {
        if (bell->cursed) show_message("Nothing happens.");
        else open_things_nearby();
        return;
    }
    // Tested before the invocation, so a cursed bell raises undead even on the right square.
    if (bell->cursed) {
        summon_undead_near(hero.x, hero.y, false, 1);
        wake_monsters_near_hero();
        return;
    }
    if (invocation) {
        show_message("%s an unsettling shrill sound...", the_name_with_verb(bell, "issue"));
        // Stamps the bell with the turn it was rung here.
        bell->age = static_cast<int32_t>(turn_count);
        discover_bell_of_opening(bell);
        wake_monsters_near_hero();
        return;
    }
    if (bell->blessed) {
        remove_ball_and_chain();
        int opened = open_things_nearby();
        if (opened == 1) {
            // A single opening is too vague to identify the bell; two or more do.
            show_message("%s opens...", "Something");
        } else if (opened > 1) {
            show_message("Things open around you...");
            discover_bell_of_opening(bell);
        } else {
            show_message("Nothing happens.");
        }
        return;
    }
    // A bell neither cursed nor blessed searches the surroundings, and is identified only if
    // something turns up.
    if (reveal_hidden_nearby()) discover_bell_of_opening(bell);
    else show_message("Nothing happens.");
}
