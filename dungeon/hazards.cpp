// Hazards of the hero's body: rising into the air and coming down again,
// falling into water and crawling out, stepping into lava, the anti-magic
// field's drain, being out cold, and the touch of a petrifying corpse.

#include <cstdio>
#include <cstring>
#include <string>

#include "combat/monster_combat.h"
#include "core/encumbrance.h"
#include "core/flags.h"
#include "core/front_end.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/timeouts.h"
#include "core/turn_cycle.h"
#include "display/glyph_buffer.h"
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
#include "monsters/monster_turn.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"
#include "storage/game_end.h"

namespace {

// A hero in this form stays up without the levitation property, so end_levitation stops early for
// it.
bool eye_form() { return hero_form()->mclass == mclass_eye; }

// A swimming steed counts as well, since it carries the hero through the water.
bool hero_swims() {
    return has_property(prop_swimming) || kind_has1(hero_form(), mf1::swims) ||
           (hero.steed && kind_has1(hero.steed->kind, mf1::swims));
}

// Breathless forms count too: what does not breathe cannot drown.
bool hero_amphibious() {
    const monster_kind *k = hero_form();
    return has_property(prop_magical_breathing) || kind_has1(k, mf1::amphibious) || kind_has1(k, mf1::breathless);
}

// The property counts for nothing on the water level.
bool hero_water_walks() { return has_property(prop_water_walking) && !on_water_level(); }

}  // namespace

// Picks the wording in the levitation messages; the holder is tested because the kind is read
// through it.
bool engulfed_by_animal() { return hero_engulfed() && hero.holder && kind_has1(hero.holder->kind, mf1::animal); }

// ---------------------------------------------------------------------------
// Levitation.

void begin_levitation() {
    // Of the holds, only the pit lets go, and its boulder may then settle into the empty place. In
    // the other cases trap_turns is left standing, so the hero floats but remains held. The whole
    // chain gives a single message, the hold being considered before the surroundings.
    if (hero.trap_turns) {
        if (hero.trap_type == hold_pit) {
            hero.trap_turns = 0;
            msg_you("float up, out of the pit!");
            vision_recalc_pending = 1;
            settle_boulder_in_pit(hero.x, hero.y);
        } else if (hero.trap_type == hold_stuck_in_floor) {
            msg_your("body pulls upward, but your %s are still stuck.", plural_of(hero_body_part(body_leg)));
        } else {
            msg_you("float up, only your %s is still stuck.", hero_body_part(body_leg));
        }
    } else if (on_water_level()) {
        show_message("It feels as though you've lost some weight.");
    } else if (hero_under_water()) {
        square_arrival_effects(1);
    } else if (hero_engulfed()) {
        if (engulfed_by_animal())
            msg_you("float away from the %s.", surface_word(hero.x, hero.y));
        else
            msg_you("spiral up into %s.", monster_the_name(hero.holder));
    } else if (hero_hallucinating()) {
        show_message("Up, up, and awaaaay!  You're walking on air!");
    } else if (on_air_level()) {
        msg_you("gain control over your movements.");
    } else {
        msg_you("start to float in the air!");
    }
    monster *steed = hero.steed;
    // A steed that flies or is of the eye class is up in the air by itself. Any other either rises
    // with the hero or loses its rider.
    if (steed && steed->kind->mclass != mclass_eye && !kind_has1(steed->kind, mf1::flies)) {
        if (levitation_takes_the_steed_along()) {
            show_message("%s magically floats up!", monster_the_name_cap(steed));
        } else {
            msg_you("cannot stay on %s.", monster_the_name(steed));
            dismount_hero(dismount_generic);
        }
    }
}

// Takes away the given sources of levitation and, if nothing else keeps the hero up, brings him
// down: dragged by the ball, into water or lava, onto a trap, then to the objects lying there. It
// returns 0 when the hero still floats and 1 when the levitation has ended. The masks name single
// sources, so with two extrinsic bits set, clearing one leaves the hero in the air.
int end_levitation(uint32_t intrinsic_mask, uint32_t extrinsic_mask) {
    hero_property &p = hero.properties[prop_levitation];
    p.intrinsic &= ~intrinsic_mask;
    p.extrinsic &= ~extrinsic_mask;
    gflags.status_redraw = true;
    if (hero_levitating() || eye_form()) return 0;
    if (hero_engulfed()) {
        msg_you("float down, but you are still %s.", engulfed_by_animal() ? "swallowed" : "engulfed");
        return 1;
    }
    // landing is the trap to be set off at the end; pulled tells that the ball chose it, in which
    // case the ordinary landing and its messages are skipped.
    level_trap *landing = nullptr;
    bool pulled = false;
    if (worn_chain && worn_ball && worn_ball->location == loc_floor) {
        int bx = worn_ball->x, by = worn_ball->y;
        level_trap *t = trap_at_spot(bx, by);
        bool pulls = is_water_square(bx, by) ||
                     (t && (is_pit_kind(t->kind) || t->kind == trap_trap_door ||
                            t->kind == trap_hole));
        // A ball lying in water, a pit or a hole drags the hero to its square. If he is above it
        // already there is nothing to move.
        if (pulls && !(bx == hero.x && by == hero.y)) {
            int ox = hero.x, oy = hero.y;
            hero.prev_x = static_cast<int8_t>(ox);
            hero.prev_y = static_cast<int8_t>(oy);
            hero.x = static_cast<int8_t>(bx);
            hero.y = static_cast<int8_t>(by);
            // The chain on the floor must come along, or it would stay behind at the square the
            // hero has left.
            if (worn_chain->location == loc_floor) {
                remove_object(worn_chain);
                place_object(worn_chain, bx, by);
            }
            update_square(ox, oy);
            vision_recalc_pending = 1;
            // Over water no trap is kept and pulled stays false, so the water test below deals
            // with the new square.
            landing = is_water_square(bx, by) ? nullptr : t;
            pulled = landing != nullptr;
        }
    }
    bool spoken = false;
    // A hero who can fly does not drop, so he keeps his holder and touches neither water nor lava.
    if (!hero_flies_now()) {
        if (hero.holder && !hero_engulfed()) {
            // When the hero's own form does the sticking, holder is the one he holds; otherwise it
            // is the one holding him. The tie is cut both ways.
            if (hero_form_sticks())
                msg_you("aren't able to maintain your hold on %s.", monster_the_name(hero.holder));
            else
                show_message("Startled, %s can no longer hold you!", monster_the_name(hero.holder));
            hero.holder = nullptr;
        }
        if (is_water_square(hero.x, hero.y) && (!hero_water_walks() || on_water_level()) && !hero_swims() &&
            !hero_under_water()) {
            // True means that the hero has left the water or come back from death, and the landing
            // messages would no longer fit.
            spoken = fall_into_water();
        } else if (is_lava_square(hero.x, hero.y)) {
            hero_in_lava();
            spoken = true;
        }
    }
    if (!pulled) {
        // Looked up only now because the water or lava may have put the hero on another square.
        landing = trap_at_spot(hero.x, hero.y);
        if (on_air_level()) {
            msg_you("begin to tumble in place.");
        } else if (on_water_level() && !spoken) {
            msg_you_feel("heavier.");
        } else if (!hero_under_water() && !spoken && !(extrinsic_mask & worn_bit_saddle)) {
            bool puzzle_trap = landing && hero_in_dovarod();
            if (hero_hallucinating()) {
                show_message("Bummer!  You've %s.", is_water_square(hero.x, hero.y) ? "splashed down"
                                                    : puzzle_trap                    ? "crashed"
                                                                                     : "hit the ground");
            } else if (puzzle_trap) {
                queue_map_effect(hero.x, hero.y, map_effect_hit);
                msg_you("fall over.");
                take_damage(roll_die(2), "dangerous winds", 1);
                if (hero.steed) dismount_hero(dismount_fell);
                // A fall can press a wielded corpse against the hero, and he may turn to stone.
                self_touch_check("As you fall, you");
            } else {
                msg_you("float gently to the %s.", surface_word(hero.x, hero.y));
            }
        }
    }
    // Remembered because the trap may take the hero to another level, where the objects are no
    // concern of this landing.
    level_id here = hero.level;
    if (landing && hero.trap_turns == 0) {
        bool acts = landing->kind != trap_statue;
        // A hole works only where the level lets one fall and nobody holds the hero. A statue trap
        // is not set off by landing, and a hero still held by an earlier trap sets off none.
        if (landing->kind == trap_hole || landing->kind == trap_trap_door)
            acts = fall_through_allowed(hero.level) && !hero.holder;
        if (acts) dotrap(landing, 0);
    }
    if (!on_air_level() && !on_water_level() && !hero_engulfed() && hero.level == here) pick_up_objects(1);
    return 1;
}

// ---------------------------------------------------------------------------
// Water.

namespace {

// Refuses what cannot be shed in a hurry: the listed worn pieces, cursed or not, a cursed
// loadstone and a welded weapon. Helmet and shield are refused only when cursed.
bool may_drop_to_crawl(object *o) {
    if (o->kind == kind_loadstone && o->cursed) return false;
    if (o == worn_amulet || o == worn_left_ring || o == worn_right_ring || o == worn_eyewear || o == worn_armor ||
        o == worn_cloak || o == worn_gloves || o == worn_boots || o == worn_shirt)
        return false;
    if ((o == worn_helmet || o == worn_shield) && o->cursed) return false;
    if (o == worn_weapon && weapon_is_welded(o)) return false;
    return true;
}

// A limit on the grade of encumbrance, not on weight: 1 is still allowed, but with the chain on it
// must be 0.
bool light_enough() {
    return current_encumbrance() <= (worn_chain ? 0 : 1);
}

void leashes_slip() {
    // Counted first, since the message needs the plural and comes before the leashes are released.
    int count = 0;
    for (monster *m = fmon; m; m = m->next)
        if (m->leashed) ++count;
    if (!count) return;
    msg_the("leash%s slip%s loose.", count > 1 ? "es" : "", count > 1 ? "" : "s");
    for (monster *m = fmon; m; m = m->next)
        if (m->leashed) release_leashed_monster(m, false);
}

// The hero dies of the cause (the killer text in its format: 0 with an
// article, 1 without) and, surviving, is put back somewhere dry.
void die_and_come_back(int cause, const char *killer, int format, const char *still, const char *back) {
    // end_game comes back only if the hero's life is kept. If no spot can then be found he is
    // still in the same danger and dies again, so the killer is written afresh on each pass.
    for (;;) {
        killer_format = format;
        std::snprintf(killer_text, sizeof killer_text, "%s", killer);
        end_game(cause);
        if (random_teleport_spot(true)) break;
        show_message("%s", still);
    }
    msg_you("find yourself back %s.", back);
}

}  // namespace

// Drops one thing after another until the hero is light enough, and returns false when nothing
// droppable is left and he is still too heavy. The flag lost may be null; it is set here but not
// cleared, so the caller starts it at false.
bool drop_gear_to_crawl(bool *lost) {
    while (!light_enough()) {
        int n = 0;
        for (object *o = invent; o; o = o->next) ++n;
        object *candidate = nullptr;
        if (n > 0) {
            // Picks a random place in the pack and takes the last droppable object up to it, or
            // failing that the first one after it. With five objects and a roll of 2, the choice
            // is made among the first three, and the last two are tried only if none of those will
            // do. A null candidate thus means that nothing at all can be dropped.
            int count = rand_below(n);
            for (object *o = invent; o; o = o->next) {
                if (may_drop_to_crawl(o)) candidate = o;
                if (--count < 0 && candidate) break;
            }
        }
        if (candidate) {
            // Taken off while still in the pack, so that no worn slot is left pointing at an
            // object on the floor.
            if (candidate->worn_mask) take_off_worn_item(candidate);
            remove_from_inventory(candidate);
            drop_from_hero(candidate);
            if (lost) *lost = true;
            continue;
        }
        // The purse goes last. The loop counts on hero.gold being brought down by making the gold
        // object, or this branch would repeat.
        if (hero.gold > 0) {
            show_message("In desperation, you drop your purse.");
            object *purse = gold_object_from_purse(hero.gold);
            if (purse) drop_from_hero(purse);
            if (lost) *lost = true;
            continue;
        }
        return false;
    }
    return true;
}

// Returns true when the hero is out of the water at the end, by teleport, dismounting, crawling or
// coming back from death, and false when he stays where he is. The ways out are tried in that
// order, and drowning is what remains.
bool fall_into_water() {
    bool safe = hero_swims() || hero_amphibious();
    bool only_wet = false;
    if (hero_under_water()) {
        if (!is_water_square(hero.prev_x, hero.prev_y)) return false;
        // One who can stay under and is already there does not plunge again. Four times in five
        // nothing happens; the fifth time the pack is soaked and the function ends after the
        // wetting.
        if (safe) {
            if (rand_below(5)) return false;
            only_wet = true;
        }
    } else {
        bool calm = hero_amphibious() || hero_swims();
        msg_you("%s into the water%c", on_water_level() ? "plunge" : "fall", calm ? '.' : '!');
        if (!hero_swims() && !on_water_level()) msg_you("sink like %s.", hero_hallucinating() ? "the Titanic" : "a rock");
    }
    soak_object(invent, false, false);
    if (hero_form_is(mk_gremlin) && rand_below(3)) divide_monster(&hero_monster, nullptr);
    if (hero_form_is(mk_iron_golem)) {
        queue_map_effect(hero.x, hero.y, map_effect_hit);
        msg_you("rust!");
        int damage = roll_dice(2, 6);
        // The maximum is lowered only if something is left of it: with 10 and a damage of 7 it
        // becomes 3, with 6 it stays. The damage is dealt in full either way.
        if (hero.polyform_hp_max > damage) hero.polyform_hp_max -= damage;
        take_damage(damage, "rusting away", 1);
    }
    if (only_wet) return false;
    // Comes after the only_wet return, so leashes slip on a real plunge and not at each later
    // soaking.
    leashes_slip();
    if (safe) {
        if (hero_amphibious()) {
            if (gflags.verbose) show_message("But you aren't drowning.");
            if (!on_water_level()) {
                if (hero_hallucinating())
                    msg_your("keel hits the bottom.");
                else
                    msg_you("touch bottom.");
            }
        }
        // The bit is set before the view is drawn; from now on hero_under_water is what later
        // calls go by.
        hero.state_bits |= state_under_water;
        show_underwater_view(1);
        vision_recalc_pending = 1;
        return false;
    }
    // Without teleport control, luck decides: at luck 0 the roll succeeds two times in three, at
    // -1 once in three, at -2 or lower not at all, and from 1 up always.
    if ((has_property(prop_teleportitis) || hero_form_teleports()) && !hero_is_asleep() &&
        (hero_has_teleport_control() || rand_below(3) < hero_luck() + 2)) {
        msg_you("attempt a teleport spell.");
        if (current_level.level_flags.features & level_no_teleport) {
            msg_the("attempted teleport spell fails.");
        } else {
            teleport_command();
            // The teleport may end on water again, or not happen; then the next way out is tried.
            if (!is_water_square(hero.x, hero.y)) return true;
        }
    }
    if (hero.steed) {
        dismount_hero(dismount_generic);
        if (!is_water_square(hero.x, hero.y)) return true;
    }
    // Must come before the test of multi_turns, which a sleeping hero would fail.
    if (hero_is_asleep()) resume_movement("Suddenly you wake up!");
    if (multi_turns >= 0 && (!hero_polymorphed() || hero_form()->speed > 0)) {
        map_pos spot = {0, 0};
        bool found = false;
        // Random tries come first so that the side he crawls to varies. The scan after them makes
        // sure that a single usable neighbour is not missed by bad luck.
        for (int i = 0; i < 100 && !found; ++i) {
            int x = hero.x - 1 + rand_below(3), y = hero.y - 1 + rand_below(3);
            if (!(x == hero.x && y == hero.y) && spot_is_valid_for(x, y, &hero_monster, 0)) {
                spot = {static_cast<int8_t>(x), static_cast<int8_t>(y)};
                found = true;
            }
        }
        for (int x = hero.x - 1; x <= hero.x + 1 && !found; ++x)
            for (int y = hero.y - 1; y <= hero.y + 1 && !found; ++y)
                if (!(x == hero.x && y == hero.y) && spot_is_valid_for(x, y, &hero_monster, 0)) {
                    spot = {static_cast<int8_t>(x), static_cast<int8_t>(y)};
                    found = true;
                }
        if (found) {
            bool lost = false;
            // Gear is thrown away only once there is a square to reach. On the water level weight
            // does not matter and nothing is dropped.
            bool light = on_water_level() || drop_gear_to_crawl(&lost);
            msg_you("try to crawl out of the water.");
            if (lost) msg_you("dump some of your gear to lose weight...");
            if (light) {
                show_message("Pheew!  That was close.");
                move_hero_to_spot(spot.x, spot.y, true);
                return true;
            }
            show_message("But in vain.");
        }
    }
    // The hero dies as one under water; the bit is cleared again once he has been put back on a
    // dry place.
    hero.state_bits |= state_under_water;
    msg_you("drown.");
    bool pool = level_cell(hero.x, hero.y).terrain == terrain_pool || hero.level == dungeon_landmarks.medusa;
    die_and_come_back(cause_drowned, pool ? "pool of water" : "moat", 0, "You're still drowning.",
                      on_water_level() ? "in an air bubble" : "on land");
    hero.state_bits &= static_cast<uint8_t>(~state_under_water);
    return true;
}

// ---------------------------------------------------------------------------
// Lava.

bool hero_in_lava() {
    // Returns true only when the hero burned to death and came back. Slime is burned off before
    // anything else, so even the forms that lava cannot hurt are rid of it.
    slime_burned_off();
    if (hero_form_is(mk_fire_elemental) || hero_form_is(mk_salamander)) return false;
    bool resistant = hero_resists(prop_fire_resistance, mres::fire);
    if (resistant) {
        // Walking on the lava, the hero does not sink in and is not burnt.
        if (!hero_water_walks()) {
            // Two numbers are packed into one: 4 to 7 in the low byte and 12 to 15 times 256 above
            // it. A roll of 5 and 13 gives 3333, so the value must not be read as a plain count of
            // turns.
            hero.trap_turns = 4 + rand_below(4) + 256 * (12 + rand_below(4));
            hero.trap_type = hold_lava;
            queue_map_effect(hero.x, hero.y, map_effect_hit);
            msg_you("sink into the lava, but it only burns slightly!");
            // A hero down to his last hit point is spared the damage.
            if (hero.hp > 1) take_damage(1, "molten lava", 1);
        }
    } else {
        bool dies = true;
        if (hero_water_walks()) {
            // Walking on the lava costs 6 to 36 points. If that is as much as he has left, no
            // damage is taken here and he goes the same way as one who fell in.
            int damage = roll_dice(6, 6);
            queue_map_effect(hero.x, hero.y, map_effect_hero_hurt);
            msg_the("lava here burns you!");
            if (damage < current_hit_points()) {
                take_damage(damage, "molten lava", 1);
                dies = false;
            }
        } else {
            msg_you("fall into the lava!");
        }
        if (dies) {
            // Decides only whether the burning of worn things is told, which matters to a hero who
            // may live on without them.
            bool may_survive = has_property(prop_life_saving) || gflags.explore_mode || gflags.debug_mode;
            for (object *o = invent, *following; o; o = following) {
                // The next object is fetched first because this one may be destroyed. The material
                // test leans on the order of the constants: everything up to mat_wooden burns
                // unless it is erodeproof.
                following = o->next;
                if (kind_material(o->kind) > mat_wooden || o->erodeproof) continue;
                if (o->worn_mask) {
                    if (may_survive) msg_your("%s into flame!", counted_name_with_verb(o, "burst"));
                    take_off_worn_item(o);
                }
                destroy_inventory_object(o);
            }
            hero.hp = -1;
            msg_you("burn to a crisp...");
            die_and_come_back(cause_burned, "molten lava", 1, "You're still burning.",
                              (std::string("on solid ") + surface_word(hero.x, hero.y)).c_str());
            return true;
        }
    }
    // Only those who lived get here: the fire resistant, and water walkers who endured the burn.
    // Their boots touched the lava and burn under the same material rule.
    if (worn_boots && kind_material(worn_boots->kind) <= mat_wooden && !worn_boots->erodeproof) {
        msg_your("%s bursts into flame!", object_short_name(worn_boots));
        // Kept in a local because taking the boots off may empty worn_boots.
        object *boots = worn_boots;
        take_off_worn_item(boots);
        destroy_inventory_object(boots);
    }
    destroy_hero_items(scroll_class, damage_fire);
    destroy_hero_items(spellbook_class, damage_fire);
    destroy_hero_items(potion_class, damage_fire);
    return false;
}

// ---------------------------------------------------------------------------
// Energy, consciousness and stone.

void drain_hero_energy(int n) {
    // What the present energy cannot cover is taken from the maximum. With 5 of 20 and a drain of
    // 12, energy falls to -7, so the maximum becomes 13 and energy 0. The maximum stops at 0, and
    // a hero without any is left alone, with no message.
    if (hero.energy_max == 0) return;
    msg_you_feel("your magical energy drain away!");
    hero.energy -= n;
    if (hero.energy < 0) {
        hero.energy_max += hero.energy;
        if (hero.energy_max < 0) hero.energy_max = 0;
        hero.energy = 0;
    }
    gflags.status_redraw = true;
}

// Being helpless is not enough, as many occupations are too. He counts as unconscious when asleep,
// when no wake message is set, or when the message begins with one of two phrases. Those 14
// letters must match the text given where the hero is knocked out.
bool hero_is_unconscious() {
    if (multi_turns >= 0) return false;
    if (!wake_message || hero_is_asleep()) return true;
    return std::strncmp(wake_message, "You regain con", 14) == 0 || std::strncmp(wake_message, "You are consci", 14) == 0;
}

// May return with the hero alive: resistant, turned into a stone golem, or back from death.
// Callers must not take it for the end of the game.
void hero_turns_to_stone(const char *cause) {
    if (hero_resists(prop_stoning_resistance, mres::stoning)) return;
    if (turns_to_stone_golem(hero_form()) && take_monster_form(mk_stone_golem)) return;
    msg_you("turn to stone...");
    // Format 1 adds no article, so the cause has to bring its own.
    killer_format = 1;
    std::snprintf(killer_text, sizeof killer_text, "%s", cause ? cause : "");
    end_game(cause_stoned);
}

// A golem that can become a stone golem changes form and lives on. Other monsters are slowed, then
// die by the hero's hand or become a statue directly.
void monster_turns_to_stone(monster *m, bool by_hero) {
    if (m->resistances & mres::stoning) return;
    if (turns_to_stone_golem(m->kind)) {
        change_monster_form(m, kind_of(mk_stone_golem), false, true);
        return;
    }
    change_monster_speed(m, -2, nullptr);
    if (is_in_sight(m->x, m->y)) show_message("%s turns to stone.", monster_the_name_cap(m));
    if (by_hero) {
        // Raised only around this kill, so that the death is handled as a stoning; left standing
        // it would mark the next kill as well.
        stoning_kill_pending = true;
        hero_kills_monster(m);
        stoning_kill_pending = false;
    } else {
        monster_turns_to_statue(m);
    }
}

namespace {

}  // namespace

void self_touch_check(const char *prefix) {
    // The second weapon counts only while both are wielded, and either entry may be null. If the
    // hero survives the first corpse, the second is still checked, with his resistance asked
    // again.
    for (object *o : {worn_weapon, hero.two_weapon ? worn_alt_weapon : nullptr}) {
        if (!is_petrifying_corpse(o) || hero_resists(prop_stoning_resistance, mres::stoning)) continue;
        const char *name = kind_of(o->corpse_kind)->name;
        show_message("%s touch the %s corpse.", prefix, name);
        char cause[killer_text_size];
        std::snprintf(cause, sizeof cause, "%s corpse", with_article_a(name));
        hero_turns_to_stone(cause);
    }
}

void monster_self_touch_check(monster *m, const char *prefix, bool by_hero) {
    object *o = m->wielded;
    if (!is_petrifying_corpse(o) || (m->resistances & mres::stoning)) return;
    if (is_in_sight(m->x, m->y)) {
        // After a prefix the name stands inside the sentence; without one it opens it and needs a
        // capital. The prefix is joined on directly, so it must end in its own space, unlike the
        // one for self_touch_check.
        const char *name = prefix ? monster_the_name(m) : monster_the_name_cap(m);
        show_message("%s%s touches the %s corpse.", prefix ? prefix : "", name, kind_of(o->corpse_kind)->name);
    }
    monster_turns_to_stone(m, by_hero);
}
