// Monsters in traps: the trap under a monster after its move, the trap the
// hero sprang reaching the ridden steed, a trap's missile or blow hitting a
// monster, and monsters sent away by teleporters, holes and portals.

#include <cstdio>

#include "combat/combat.h"
#include "combat/monster_combat.h"
#include "core/flags.h"
#include "core/front_end.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/turn_cycle.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/erosion.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_death.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_reactions.h"
#include "monsters/monster_turn.h"
#include "monsters/worms.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"

namespace {

bool is(const monster *m, int kind) { return m->kind == kind_of(kind); }
bool flies(const monster *m) { return kind_has1(m->kind, mf1::flies); }
// Only a long worm with more than five tail segments counts, and such a worm is too long for pits
// and holes and tears webs.
bool long_tail(const monster *m) { return is(m, mk_long_worm) && worm_tail_length(m) > 5; }
bool whirls(const monster *m) { return m->kind->mclass == mclass_vortex || is(m, mk_air_elemental); }
bool flows(const monster *m) {
    return kind_has1(m->kind, mf1::amorphous) || whirls(m) || kind_has1(m->kind, mf1::unsolid);
}

// The position is copied first because the trap must not be read once it has been removed.
void remove_and_redraw(level_trap *trap) {
    int x = trap->x, y = trap->y;
    remove_trap(trap);
    update_square(x, y);
}

// Makes a single missile whatever quantity make_object chose, and recomputes the weight to match.
// The result may be null, in which case the callers let the trap do nothing.
object *new_missile(int kind) {
    object *o = make_object(kind, false, false);
    if (!o) return nullptr;
    o->quantity = 1;
    o->weight = static_cast<uint32_t>(object_weight(o));
    return o;
}

object *worn_by(monster *m, uint32_t slot) {
    for (object *o = m->minvent; o; o = o->next)
        if (o->worn_mask & slot) return o;
    return nullptr;
}

// A monster that can fall asleep does, for 1d25 turns; true when it did.
bool gas_puts_to_sleep(monster *m, bool in_sight) {
    if ((m->resistances & mres::sleep) || kind_has1(m->kind, mf1::breathless) || m->asleep || !m->can_move)
        return false;
    m->can_move = false;
    int turns = roll_die(25);
    m->paralysis_timer = static_cast<uint8_t>(turns > 127 ? 127 : turns);
    if (in_sight) show_message("%s suddenly falls asleep!", monster_the_name_cap(m));
    return true;
}

// A polymorph trap changes the monster unless it resists; true when it changed.
bool trap_polymorphs(monster *m) {
    // Both callers test resists_magic beforehand, so this is a second and separate chance to
    // resist.
    if (monster_resists_damage(m, wand_class, 0, false)) return false;
    return change_monster_form(m, nullptr, false, false);
}

// The rust trap's gush of water on a monster; true when it died.
bool rust_trap_on_monster(level_trap *trap, monster *m, bool in_sight) {
    if (in_sight) reveal_trap(trap);
    const char *gush = "A gush of water hits";
    const char *name = monster_the_name(m);
    // Five equally likely rolls: one for the head, one for each arm, and two for the body through
    // the default case.
    switch (rand_below(5)) {
    case 0:
        if (in_sight) show_message("%s %s on the %s!", gush, name, monster_body_part(m, body_head));
        erode_object(worn_by(m, worn_bit_helmet), "helmet", erode_rust, true, m);
        break;
    case 1:
        if (in_sight) show_message("%s %s's left %s!", gush, name, monster_body_part(m, body_arm));
        // A shield takes the whole gush on the left arm, and the break spares the weapon and
        // gloves.
        if (object *shield = worn_by(m, worn_bit_shield)) {
            erode_object(shield, "shield", erode_rust, true, m);
            break;
        }
        // The left arm reaches the wielded item only if its kind has kb_big or it is a weapon
        // tool. A gush on the right arm tries the wielded item without that test.
        if (m->wielded && ((object_kinds[m->wielded->kind].bits & kb_big) || is_weapon_tool_object(m->wielded)))
            rust_or_corrode_object(m->wielded, false, false);
        erode_object(worn_by(m, worn_bit_gloves), "gauntlets", erode_rust, true, m);
        break;
    case 2:
        if (in_sight) show_message("%s %s's right %s!", gush, name, monster_body_part(m, body_arm));
        rust_or_corrode_object(m->wielded, false, false);
        erode_object(worn_by(m, worn_bit_gloves), "gauntlets", erode_rust, true, m);
        break;
    default: {
        if (in_sight) show_message("%s %s!", gush, name);
        for (object *o = m->minvent; o; o = o->next)
            if (o->lit) extinguish_light_source(o);
        // Only the outermost layer gets wet: armor is tried when there is no cloak, and a shirt
        // when there is neither. Lit items have all been put out by then, whatever is worn.
        if (object *cloak = worn_by(m, worn_bit_cloak))
            erode_object(cloak, cloak_word(cloak), erode_rust, true, m);
        else if (object *armor = worn_by(m, worn_bit_armor))
            erode_object(armor, "armor", erode_rust, true, m);
        else if (object *shirt = worn_by(m, worn_bit_shirt))
            erode_object(shirt, "shirt", erode_rust, true, m);
        break;
    }
    }
    // An iron golem is killed whichever part the water struck. Its hit points are read again after
    // the death call, so one that comes through with points left is reported as alive.
    if (is(m, mk_iron_golem)) {
        if (in_sight)
            show_message("%s falls to pieces!", monster_the_name_cap(m));
        else if (m->tameness > 0)
            show_message("May %s rust in peace.", monster_the_name(m));
        monster_dies_maybe_corpse(m);
        return m->hit_points <= 0;
    }
    if (is(m, mk_gremlin) && rand_below(3)) divide_monster(m, nullptr);
    return false;
}

// The tower of flame under a monster; true when it died.
bool fire_trap_on_monster(level_trap *trap, monster *m, bool in_sight) {
    // Seeing the square and seeing the monster are separate questions: flames under an unseen
    // monster can still be watched, with a message that doesn't mention it.
    bool square_seen = is_in_sight(m->x, m->y);
    if (in_sight)
        show_message("A %s erupts from the %s under %s!", "tower of flame", surface_word(m->x, m->y),
                     monster_the_name(m));
    else if (square_seen)
        msg_you("see a %s erupt from the %s!", "tower of flame", surface_word(m->x, m->y));
    bool died = false;
    // Resistance spares the monster itself but not its belongings, since the burning of armor and
    // items below depends only on its being alive.
    if (m->resistances & mres::fire) {
        if (in_sight) {
            shield_effect_at(m->x, m->y);
            show_message("%s is uninjured.", monster_the_name_cap(m));
        }
    } else {
        int damage = roll_dice(2, 4);
        // These golems lose a share of their maximum in place of the 2d4. At a maximum of 20,
        // paper loses 20, straw 10, wood 5 and leather 2.
        if (is(m, mk_paper_golem))
            damage = m->max_hit_points;
        else if (is(m, mk_straw_golem))
            damage = m->max_hit_points / 2;
        else if (is(m, mk_wood_golem))
            damage = m->max_hit_points / 4;
        else if (is(m, mk_leather_golem))
            damage = m->max_hit_points / 8;
        // A share can round down to nothing, as 7 / 8 does. The damage must not be zero, because
        // trap_hits_monster reads zero as no fixed damage and would roll to hit instead.
        if (damage < 1) damage = 1;
        died = trap_hits_monster(0, m, nullptr, damage, is(m, mk_paper_golem));
        if (!died) {
            // A survivor also loses from 0 up to the full damage off its maximum. The maximum
            // stays at 1 or more, and current hit points are cut to fit under it.
            m->max_hit_points -= rand_below(damage + 1);
            if (m->max_hit_points < 1) m->max_hit_points = 1;
            if (m->hit_points > m->max_hit_points) m->hit_points = m->max_hit_points;
        }
    }
    int x = trap->x, y = trap->y;
    // Scrolls, spellbooks and potions are exposed whenever worn armor burned, and otherwise two
    // times in three.
    if (!died && (burn_worn_armor(m) || rand_below(3))) {
        destroy_monster_items(m, scroll_class, damage_fire);
        destroy_monster_items(m, spellbook_class, damage_fire);
        destroy_monster_items(m, potion_class, damage_fire);
    }
    if (burn_paper_at(x, y, in_sight, false) && !square_seen) {
        // Smoke carries three squares, measured as a circle: offsets of 2 and 2 give 8 and are
        // smelled, 3 and 1 give 10 and are not.
        int dx = x - hero.x, dy = y - hero.y;
        if (dx * dx + dy * dy <= 9) msg_you("smell smoke.");
    }
    if (is_ice_square(x, y)) melt_ice(x, y);
    if (square_seen) reveal_trap(trap);
    return died;
}

// The land mine under a monster; true when it died.
bool land_mine_on_monster(level_trap *trap, monster *m, bool in_sight) {
    // The mine goes off one time in three. A flier must pass a second roll with the same odds, so
    // it sets the mine off one time in nine.
    if (rand_below(3)) return false;
    int x = trap->x, y = trap->y;
    if (flies(m)) {
        // Remembered before reveal_trap changes it, so that a mine noticed just now is called "it"
        // in the later message and one known earlier is named in full.
        bool already_seen = trap->seen;
        if (in_sight && !already_seen) {
            show_message("A trigger appears in a pile of soil below %s.", monster_the_name(m));
            reveal_trap(trap);
        }
        if (rand_below(3)) return false;
        if (in_sight) {
            update_square(x, y);
            msg_the("air currents set %s off!", already_seen ? "a land mine" : "it");
        }
    } else if (in_sight) {
        update_square(x, y);
        show_message("KAABLAMM!!!  %s triggers %s land mine!", monster_the_name_cap(m), trap_article(trap, false));
    }
    if (!in_sight) show_message("Kaablamm!  You hear an explosion in the distance!");
    explode_land_mine(trap);
    bool died = trap_hits_monster(0, m, nullptr, roll_die(16), false);
    // The blast changes the square, so a survivor goes through mintrap again, which looks up
    // whatever trap is there now. The position was copied at the top because the old trap is not
    // to be read after the explosion.
    if (!died && mintrap(m) == trap_result_died) died = true;
    settle_boulder_in_pit(x, y);
    if (m->hit_points < 1) died = true;
    // The noise ends the hero's unconsciousness at any distance, whether or not the monster was
    // seen.
    if (hero_is_unconscious()) {
        set_multi_count(-1);
        wake_message = "The explosion awakens you!";
    }
    return died;
}

// The web under a monster: it is held, passes, or the web goes.
void web_on_monster(level_trap *trap, monster *m, bool in_sight) {
    if (is(m, mk_cave_spider) || is(m, mk_giant_spider)) return;
    // Flowing monsters are never held. Acidic ones, gelatinous cubes and fire elementals destroy
    // the web on the way, and the others leave it whole.
    if (flows(m)) {
        if (kind_has1(m->kind, mf1::acidic) || is(m, mk_gelatinous_cube) || is(m, mk_fire_elemental)) {
            if (in_sight)
                show_message("%s %s %s spider web!", monster_the_name_cap(m),
                             is(m, mk_fire_elemental) ? "burns" : "dissolves", trap_article(trap, false));
            remove_and_redraw(trap);
        } else if (in_sight) {
            show_message("%s flows through %s spider web.", monster_the_name_cap(m), trap_article(trap, false));
            reveal_trap(trap);
        }
        return;
    }
    // An unseen bear is held just as a seen one would be further down; only the message differs, a
    // roar in place of a sight.
    if ((is(m, mk_owlbear) || is(m, mk_bugbear)) && !in_sight) {
        msg_you_hear("the roaring of a confused bear!");
        m->trapped = true;
        return;
    }
    static const int always_tear[] = {mk_titanothere, mk_baluchitherium, mk_mastodon, mk_purple_worm,
                                      mk_jabberwock,  mk_iron_golem,     mk_balrog,   mk_kraken};
    bool tears = false;
    for (int k : always_tear) tears = tears || is(m, k);
    const monster_kind *k = m->kind;
    // Giants tear webs as a class, dragons only if they are also nasty, and long worms only with a
    // long tail. Tearing removes the web for good.
    if (k->mclass == mclass_giant || (k->mclass == mclass_dragon && kind_has2(k, mf2::nasty)) || long_tail(m))
        tears = true;
    if (tears) {
        if (in_sight) show_message("%s tears through %s spider web!", monster_the_name_cap(m), trap_article(trap, false));
        remove_and_redraw(trap);
        return;
    }
    if (in_sight) {
        show_message("%s is caught in %s spider web.", monster_the_name_cap(m), trap_article(trap, false));
        reveal_trap(trap);
    }
    m->trapped = true;
}

}  // namespace

// Takes over the object o, if there is one: it ends up on the floor or is freed, so callers must
// not touch it afterwards. Returns true only if the monster really died. A nonzero fixed_damage
// hits without a roll.
bool trap_hits_monster(int trap_level, monster *m, object *o, int fixed_damage, bool no_corpse) {
    // The position is kept because the redraw and the dropped object need it after the monster may
    // have been killed.
    int x = m->x, y = m->y;
    bool in_sight = is_in_sight(x, y);
    bool landed;
    if (fixed_damage) {
        landed = true;
    } else {
        int target = trap_level + mon_armor_class(m) + (o ? o->enchantment : 0);
        // A lower armour class makes the number smaller: hit more often.
        landed = roll_die(20) >= target;
    }
    bool died = false;
    if (landed) {
        if (in_sight) {
            queue_map_effect(m->x, m->y, map_effect_hit);
            if (o) show_message("%s is hit by %s!", monster_the_name_cap(m), object_full_name(o));
        }
        int damage = fixed_damage;
        // Fixed damage comes first, then the weapon roll for the object, and a hit costs at least
        // 1 point in either case.
        if (!damage && o) {
            damage = weapon_damage_roll(o, m);
            if (damage < 1) damage = 1;
        }
        if (!damage) damage = 1;
        m->hit_points -= damage;
        if (m->hit_points <= 0) {
            monster_killed_by(m, "", no_corpse ? damage_digest : 0);
            // The hit points are tested again because monster_killed_by may leave the monster
            // alive, and then it does not count as dead.
            if (m->hit_points <= 0) {
                died = true;
                update_square(x, y);
            }
        }
    } else if (o && in_sight) {
        show_message("%s is almost hit by %s!", monster_the_name_cap(m), object_full_name(o));
    }
    if (o) {
        // A missile that missed lies where the monster stood, and so does an object with fixed
        // damage even though it hit. That is why a falling rock stays on the floor while an arrow
        // that strikes home is used up.
        if (!landed || fixed_damage) {
            place_object(o, x, y);
            merge_with_floor_pile(o);
            update_square(x, y);
        } else {
            dealloc_obj(o);
        }
    }
    return died;
}

// Works on the monster's current square, so it is to be called after the move. The result tells
// the caller whether the monster is free, held, dead or gone from the level; in the last two cases
// it should not go on acting here.
int mintrap(monster *m) {
    level_trap *trap = trap_at_spot(m->x, m->y);
    if (!trap) {
        // A monster can still be marked as held after its trap has gone, so the mark is cleared
        // here.
        m->trapped = false;
        return trap_result_none;
    }
    int kind = trap->kind;
    bool in_sight = hero_sees_monster(m) || m == hero.steed;
    if (m->trapped) {
        if (!trap->seen && (kind == trap_bear || is_pit_kind(kind) || kind == trap_hole || kind == trap_web) &&
            is_in_sight(m->x, m->y) && hero_sees_monster(m))
            reveal_trap(trap);
        // A held monster gets free one turn in 40. Under a boulder in a pit it must also win an
        // even roll, which makes it one in 80, and the boulder then settles into the pit it left.
        if (rand_below(40) == 0) {
            if (is_pit_kind(kind) && boulder_at(m->x, m->y)) {
                if (rand_below(2)) {
                    m->trapped = false;
                    if (in_sight) show_message("%s pulls free...", monster_the_name_cap(m));
                    settle_boulder_in_pit(m->x, m->y);
                }
            } else {
                m->trapped = false;
            }
        } else if (kind_has1(m->kind, mf1::eats_metal)) {
            if (kind == trap_bear) {
                if (in_sight) show_message("%s eats a bear trap!", monster_the_name_cap(m));
                remove_and_redraw(trap);
                m->eating_turns = 5;
                m->trapped = false;
            } else if (kind == trap_spiked_pit) {
                if (in_sight) show_message("%s munches on some spikes!", monster_the_name_cap(m));
                trap->kind = trap_pit;
                m->eating_turns = 5;
            }
        }
        return m->trapped ? trap_result_trapped : trap_result_none;
    }
    // The steed cannot avoid a trap, and in Dovarod neither can any monster at a pit or hole the
    // hero did not make. This overrides both the caution below and the flying and size exemptions
    // for pits and falls.
    bool inescapable = ((kind == trap_hole || is_pit_kind(kind)) && hero_in_dovarod() && !trap->made_by_hero) ||
                       m == hero.steed;
    // Kinds count from 1, so kind 3 uses the bit worth 4. The bit is used only after kind has been
    // checked against the valid range.
    uint32_t bit = 1u << (kind - 1);
    bool knows = kind >= 1 && kind <= trap_kind_count && (m->known_traps & bit);
    // A monster with a mind treats a hole as a known danger even the first time it meets one.
    bool wary_of_hole = kind == trap_hole && !kind_has1(m->kind, mf1::mindless);
    // An unfamiliar trap is sprung and remembered for next time. A known one is avoided three
    // times in four.
    if (inescapable || (!knows && !wary_of_hole)) {
        if (kind >= 1 && kind <= trap_kind_count) m->known_traps |= bit;
    } else if (rand_below(4)) {
        return trap_result_none;
    }
    if (trap->made_by_hero && luck_adjusted_random(5) != 0) anger_monster(m);
    bool died = false;
    switch (kind) {
    case trap_arrow:
    case trap_dart: {
        // The trap can run out only after it has fired once and the hero has seen it; from then on
        // each visit has a one in 15 chance of finding it empty, and it is removed.
        if (trap->once && trap->seen && rand_below(15) == 0) {
            if (in_sight && is_in_sight(m->x, m->y))
                show_message("%s triggers a trap but nothing happens.", monster_the_name_cap(m));
            remove_and_redraw(trap);
            break;
        }
        trap->once = true;
        object *missile = new_missile(kind == trap_arrow ? kind_arrow : kind_dart);
        if (!missile) break;
        if (kind == trap_dart && rand_below(6) == 0) missile->trapped = true;
        if (in_sight) reveal_trap(trap);
        died = trap_hits_monster(kind == trap_arrow ? 8 : 7, m, missile, 0, false);
        break;
    }
    case trap_falling_rock: {
        if (trap->once && trap->seen && rand_below(15) == 0) {
            if (in_sight) show_message("A trap door above %s opens, but nothing falls out!", monster_the_name(m));
            remove_and_redraw(trap);
            break;
        }
        trap->once = true;
        object *rock = new_missile(kind_rock);
        if (!rock) break;
        if (in_sight) reveal_trap(trap);
        // The 2d6 is passed as fixed damage, so a falling rock always hits.
        died = trap_hits_monster(0, m, rock, roll_dice(2, 6), false);
        break;
    }
    case trap_squeaky_board:
        if (flies(m)) break;
        if (in_sight) {
            show_message("A board beneath %s squeaks loudly.", monster_the_name(m));
            reveal_trap(trap);
        } else {
            msg_you_hear("a distant squeak.");
        }
        wake_monsters_around(m->x, m->y, 40);
        break;
    case trap_bear:
        // Small, flying, amorphous, whirling and unsolid monsters pass over a bear trap without
        // being caught.
        if (m->kind->size > size_small && !kind_has1(m->kind, mf1::amorphous) && !flies(m) && !whirls(m) &&
            !kind_has1(m->kind, mf1::unsolid)) {
            m->trapped = true;
            if (in_sight) {
                show_message("%s is caught in %s bear trap!", monster_the_name_cap(m), trap_article(trap, false));
                reveal_trap(trap);
            } else if ((is(m, mk_owlbear) || is(m, mk_bugbear)) && gflags.sound) {
                msg_you_hear("the roaring of an angry bear!");
            }
        }
        break;
    case trap_land_mine: died = land_mine_on_monster(trap, m, in_sight); break;
    case trap_rolling_boulder: {
        if (flies(m)) break;
        update_square(m->x, m->y);
        if (in_sight)
            show_message("Click! %s triggers %s.", monster_the_name_cap(m),
                         trap->seen ? "a rolling boulder trap" : "something");
        // The far end of the boulder's path is packed into two signed bytes, x in the low one and
        // y in the high one: 0x0514 means x 20, y 5.
        int far_x = static_cast<int8_t>(trap->launch_data & 0xFF), far_y = static_cast<int8_t>(trap->launch_data >> 8);
        if (launch_rolling_object(kind_boulder, trap->launch_x, trap->launch_y, far_x, far_y,
                                  in_sight ? roll_plain : roll_unseen)) {
            if (in_sight) reveal_trap(trap);
            // The boulder may have rolled over the very monster that set it off, so its hit points
            // tell whether it died. A launch that fails removes the trap.
            if (m->hit_points < 1) died = true;
        } else {
            remove_and_redraw(trap);
        }
        break;
    }
    case trap_sleeping_gas:
        if (gas_puts_to_sleep(m, in_sight) && in_sight) reveal_trap(trap);
        break;
    case trap_rust: died = rust_trap_on_monster(trap, m, in_sight); break;
    case trap_fire: died = fire_trap_on_monster(trap, m, in_sight); break;
    case trap_pit:
    case trap_spiked_pit: {
        const monster_kind *k = m->kind;
        bool stays_up = flies(m) || k->mclass == mclass_eye || long_tail(m) || kind_has1(k, mf1::clings);
        if (stays_up && !inescapable) break;
        // Monsters that pass through walls still fall and take the damage, but the pit does not
        // hold them.
        if (!kind_has1(k, mf1::passes_walls)) m->trapped = true;
        if (in_sight) {
            show_message("%s %s into %s pit!", monster_the_name_cap(m), stays_up ? "is dragged" : "falls",
                         trap_article(trap, false));
            if (is(m, mk_pit_viper) || is(m, mk_pit_fiend)) show_message("How pitiful.  Isn't that the pits?");
            reveal_trap(trap);
        }
        monster_self_touch_check(m, "Falling, ", false);
        // The fall itself can kill through monster_self_touch_check, and a monster already dead
        // must not be hit and killed a second time.
        if (m->hit_points <= 0)
            died = true;
        else
            died = trap_hits_monster(0, m, nullptr, kind == trap_pit ? roll_die(6) : roll_die(10), false);
        break;
    }
    case trap_hole:
    case trap_trap_door: {
        if (!fall_through_allowed(hero.level)) {
            impossible("mintrap: %ss cannot exist on this level.", trap_name(kind));
            break;
        }
        const monster_kind *k = m->kind;
        // Fliers, eyes, wumpuses, long-tailed worms and anything above large size do not fall,
        // unless the trap is inescapable and drags them down.
        if (flies(m) || k->mclass == mclass_eye || is(m, mk_wumpus) || long_tail(m) || k->size > size_large) {
            if (!inescapable) break;
            if (in_sight) {
                show_message("%s seems to be yanked down!", monster_the_name_cap(m));
                reveal_trap(trap);
            }
        }
        // A monster sent away is no longer on this level, so the function returns without looking
        // at its state again.
        if (monster_level_trap(m, trap, inescapable, in_sight) == trap_result_moved_away)
            return trap_result_moved_away;
        break;
    }
    case trap_teleport: monster_teleport_trap(m, trap, in_sight); break;
    case trap_level_teleport:
    case trap_magic_portal:
        if (monster_level_trap(m, trap, inescapable, in_sight) == trap_result_moved_away)
            return trap_result_moved_away;
        break;
    case trap_web: web_on_monster(trap, m, in_sight); break;
    case trap_statue:
    case trap_anti_magic: break;
    case trap_magic:
        // One time in 21 a magic trap acts on a monster as a fire trap; otherwise nothing happens.
        if (rand_below(21) == 0) died = fire_trap_on_monster(trap, m, in_sight);
        break;
    case trap_polymorph:
        if (resists_magic(m)) {
            shield_effect_at(m->x, m->y);
        } else if (trap_polymorphs(m) && in_sight) {
            reveal_trap(trap);
        }
        break;
    default: impossible("Some monster encountered a strange trap of type %d.", kind); break;
    }
    if (died) return trap_result_died;
    return m->trapped ? trap_result_trapped : trap_result_none;
}

// Handles a trap the hero has already sprung, so there are no rolls to avoid it. For arrows and
// darts the missile passes to trap_hits_monster, which places or frees it.
int steed_springs_trap(level_trap *trap, object *missile) {
    monster *steed = hero.steed;
    if (!steed || !trap) return trap_steed_not_concerned;
    // The steed's own position is brought up to date first, because trap_hits_monster uses it for
    // sight, redrawing and dropped missiles.
    steed->x = static_cast<uint8_t>(hero.x);
    steed->y = static_cast<uint8_t>(hero.y);
    bool in_sight = !hero_blind();
    bool died = false;
    switch (trap->kind) {
    case trap_arrow:
    case trap_dart:
        if (!missile) {
            impossible(trap->kind == trap_arrow ? "steed hit by non-existant arrow?" : "steed hit by non-existant dart?");
            return trap_steed_not_concerned;
        }
        died = trap_hits_monster(trap->kind == trap_arrow ? 8 : 7, steed, missile, 0, false);
        break;
    case trap_land_mine: died = trap_hits_monster(0, steed, nullptr, roll_die(16), false); break;
    case trap_sleeping_gas: gas_puts_to_sleep(steed, in_sight); break;
    case trap_pit:
    case trap_spiked_pit:
        // A steed with no hit points left counts as dead at once and is not struck again.
        died = steed->hit_points <= 0 ||
               trap_hits_monster(0, steed, nullptr, trap->kind == trap_pit ? roll_die(6) : roll_die(10), false);
        break;
    case trap_polymorph:
        if (resists_magic(steed)) return trap_steed_not_concerned;
        if (trap_polymorphs(steed)) {
            // The hero stays mounted only if the new form can both wear a saddle and be ridden.
            if (can_wear_saddle(steed) && can_be_ridden(steed))
                msg_you("have to adjust yourself in the saddle on %s.",
                        monster_own_name(steed) ? monster_own_name(steed) : monster_a_name(steed));
            else
                dismount_hero(dismount_polymorphed);
        }
        break;
    default: return trap_steed_not_concerned;
    }
    if (died || steed->hit_points <= 0) {
        // The hero may be off the steed by now, so the dismount happens only while one is still
        // set.
        if (hero.steed) dismount_hero(dismount_polymorphed);
        return trap_steed_died;
    }
    return trap_steed_handled;
}

void monster_teleport_trap(monster *m, level_trap *trap, bool in_sight) {
    if (teleport_forbidden_for(m) || !leash_allows_teleport(m, false)) return;
    char name[monster_phrase_size];
    // The name is copied before the move, because afterwards the monster may be out of sight and
    // could be named differently.
    std::snprintf(name, sizeof name, "%s", monster_the_name_cap(m));
    // On a teleporter the once flag selects the vault as the destination instead of a random spot.
    if (trap->once)
        vault_teleport_monster(m);
    else
        rloc(m, false);
    if (in_sight) {
        if (hero_sees_monster(m))
            show_message("%s seems disoriented.", name);
        else
            show_message("%s suddenly disappears!", name);
        reveal_trap(trap);
    }
}

int monster_level_trap(monster *m, level_trap *trap, bool inescapable, bool in_sight) {
    // A monster holding the hero stays, as does one whose leash does not let it go, and the trap
    // then has no effect.
    if (m == hero.holder || !leash_allows_teleport(m, inescapable)) return trap_result_none;
    // Starting from the current level means a fall only has to change the level number, while the
    // other cases replace the whole destination.
    level_id destination = hero.level;
    int arrival = monster_arrives_random;
    switch (trap->kind) {
    case trap_hole:
    case trap_trap_door:
        // The castle's holes lead into another dungeon, to the first level of the one containing
        // the valley, so adding one to the level would not do.
        if (hero.level == castle_level) {
            destination = {dungeon_landmarks.valley.dungeon, 1};
        } else if (!is_bottom_level(hero.level)) {
            destination.level = static_cast<int8_t>(hero.level.level + 1);
        } else {
            if (trap->seen && in_sight)
                show_message("%s avoids the %s.", monster_the_name_cap(m),
                             trap->kind == trap_hole ? "hole" : "trap");
            return trap_result_none;
        }
        break;
    case trap_magic_portal:
        // In the endgame a portal refuses whoever carries the Amulet and elementals on their home
        // plane; the elementals are turned back without a message.
        if (in_endgame() && (carries_the_amulet(m) || on_home_elemental_plane(m->kind))) {
            if (in_sight && m->kind->mclass != mclass_elemental) {
                show_message("%s seems to shimmer for a moment.", monster_the_name_cap(m));
                reveal_trap(trap);
            }
            return trap_result_none;
        }
        destination = trap->destination;
        arrival = monster_arrives_portal;
        break;
    default: {  // the level teleporter
        if (carries_the_amulet(m) || in_endgame()) {
            if (in_sight) show_message("%s seems very disoriented for a moment.", monster_the_name_cap(m));
            return trap_result_none;
        }
        int depth = random_teleport_depth();
        // Drawing the depth the monster is already at counts as no journey, so it stays with only
        // a shudder.
        if (depth == level_depth(hero.level)) {
            if (in_sight) show_message("%s shudders for a moment.", monster_the_name_cap(m));
            return trap_result_none;
        }
        get_level(&destination, depth);
        break;
    }
    }
    // The message must come before the transfer, while the monster is still here to be named.
    if (in_sight) {
        show_message("Suddenly, %s disappears out of sight.", monster_the_name(m));
        reveal_trap(trap);
    }
    send_monster_to_level(m, ledger_number(destination), arrival, nullptr);
    return trap_result_moved_away;
}
