// Dropping: d and D, what the hero can let go of, the drop itself onto the
// floor, down a sink, onto an altar, to the level below or into the
// engulfer, and what any object landing on a square meets there: boulders
// fill pits, holes and pools, objects burn in lava and get wet in water.

#include <cstdio>
#include <cstring>

#include "combat/combat.h"
#include "core/commands.h"
#include "core/encumbrance.h"
#include "core/flags.h"
#include "core/front_end.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/text_utils.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/object_naming.h"
#include "display/glyph_buffer.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/erosion.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_creation.h"
#include "monsters/monster_death.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_transfers.h"
#include "monsters/shops.h"
#include "objects/floor.h"
#include "objects/grammar.h"
#include "objects/object_names.h"
#include "objects/objects.h"
#include "storage/game_end.h"

namespace {

// Any one of these worn bits makes check_can_release refuse the object. The weapon and quiver
// slots are handled separately by drop_one_object.
constexpr uint32_t worn_armour_or_accessory = 0xf007f;

bool hero_in_a_shop() { return hero.shops_here[0] != 0; }

bool throws_boulders_form() { return kind_has2(hero_form(), mf2::throws_boulders); }

// A null steed, meaning the hero is on foot, gives false.
bool flies_over(const monster *steed) { return steed && kind_has1(steed->kind, mf1::flies); }

// Above the water: levitating, flying (property, form or steed) or floating.
bool above_water() {
    return hero_levitating() || hero_flying() || kind_has1(hero_form(), mf1::flies) || flies_over(hero.steed) ||
           hero_floating_form();
}

// The coins at the head of the inventory are in it; a coin object made from
// the purse for a drop is not.
void take_out_of_inventory(object *o) {
    if (o->location != loc_invent) return;
    if (o->object_class == coin_class && o != invent) return;
    remove_from_inventory(o);
}

// The engulfer digests a corpse dropped into it at once.
void engulfer_digests(monster *m, object *corpse) {
    // Copied out because most branches delete the corpse before the engulfer changes.
    int kind = corpse->corpse_kind;
    if (shape_changer_code(kind)) {
        obj_extract_self(corpse);
        delete_object(corpse);
        change_monster_form(m, nullptr, false, false);
    } else if (kind == mk_green_slime) {
        obj_extract_self(corpse);
        delete_object(corpse);
        change_monster_form(m, kind_of(mk_green_slime), false, true);
    } else if (is_petrifying_kind(kind)) {
        // The flag is raised just for this one kill and must be lowered straight after, or later
        // kills would count as stonings too.
        stoning_kill_pending = true;
        hero_kills_monster(m);
        stoning_kill_pending = false;
        // The kill may set the hero free. The corpse is then deleted if it is still held
        // somewhere; a loose one is left alone.
        if (!hero_engulfed() && corpse->location != loc_free) delete_object(corpse);
    } else if (kind == mk_wraith) {
        obj_extract_self(corpse);
        delete_object(corpse);
        grow_monster(m, nullptr);
    } else if (kind == mk_nurse) {
        obj_extract_self(corpse);
        delete_object(corpse);
        // A nurse corpse heals the engulfer fully instead of changing its form.
        m->hit_points = m->max_hit_points;
    }
}

// A boulder landing on a pit, hole or trap door; true when it is gone.
bool boulder_onto_trap(object *boulder, level_trap *trap, int x, int y, const char *verb) {
    // False means the trap stays and the caller must still place the boulder; true means trap and
    // boulder are both gone. Anyone held in the pit is dealt with first, since a hit there can
    // stop the boulder from filling it.
    bool hero_here = hero.x == x && hero.y == y;
    monster *m = monster_at(x, y);
    bool monster_held = m && m->trapped && hero_sees_monster(m);
    bool hero_held = hero_here && hero.trap_turns > 0 && hero.trap_type == hold_pit;
    bool pit = is_pit_kind(trap->kind);
    if (monster_held || hero_held) {
        // An empty or null verb silences the messages, but the blows below still fall.
        if (verb && *verb) {
            if (hero_held) queue_map_effect(hero.x, hero.y, map_effect_hero_hurt);
            msg_the("boulder %s into the pit%s.", verb_for_subject("boulder", verb), hero_held ? " with you" : "");
        }
        if (monster_held) {
            // Monsters that pass through walls or throw boulders are not struck at all; they are
            // just released, and the boulder goes on to fill the pit.
            bool slips_by = kind_has1(m->kind, mf1::passes_walls) || kind_has2(m->kind, mf2::throws_boulders);
            if (!slips_by && hero_hits_monster_with(m, boulder, true)) {
                // A true result from the hit normally leaves the boulder lying there unused.
                // Vortices and air elementals do not stop it, so it goes on to fill the pit.
                bool windy = m->kind->mclass == mclass_vortex || m->kind == kind_of(mk_air_elemental);
                if (!windy) return false;
            }
            // Released because the pit is about to vanish; a monster with no hit points left is
            // not touched.
            if (m->hit_points > 0) m->trapped = false;
        }
        if (hero_held) {
            // The same two abilities spare the hero, who is freed without damage. Otherwise the
            // hero takes a roll of a 15-sided die, stays trapped, and the boulder does not fill
            // the pit.
            if (has_property(prop_passes_walls) || kind_has1(hero_form(), mf1::passes_walls) ||
                throws_boulders_form()) {
                hero.trap_turns = 0;
            } else {
                take_damage(roll_die(15), "squished under a boulder", 0);
                return false;
            }
        }
    }
    if (verb && *verb) {
        // A blind hero gets a sound, louder when standing on the square. A sighted hero who cannot
        // see the square is told nothing.
        if (hero_blind()) {
            if (hero_here) msg_you_hear("a CRASH! beneath you.");
            else msg_you_hear("the boulder %s.", verb_for_subject("boulder", verb));
        } else if (is_in_sight(x, y)) {
            msg_the("boulder %s%s.", trap->seen ? "" : "triggers and ",
                    trap->kind == trap_trap_door ? "plugs a trap door"
                    : trap->kind == trap_hole  ? "plugs a hole"
                                               : "fills a pit");
        }
    }
    (void)pit;
    // The trap has to go one way or the other: if destroy_floor_trap declines, remove_trap takes
    // it out directly.
    if (!destroy_floor_trap(trap)) remove_trap(trap);
    // The boulder was never placed on the floor, so it is freed without being unlinked from any
    // pile.
    dealloc_obj(boulder);
    bury_objects_at(x, y);
    update_square(x, y);
    return true;
}

// What the hero may see of a ring going down the drain.
bool ring_sight(object *ring) {
    // True means the hero had something to see, which lets ring_down_sink offer to name the kind.
    // False makes it fall back to the sound of the ring in the drainpipe.
    char colour[32];
    switch (ring->kind) {
    case kind_ring_adornment: msg_the("faucets flash brightly for a moment."); return true;
    case kind_ring_protection:
        // An enchantment of zero counts as silver; only a negative one shows black.
        std::snprintf(colour, sizeof colour, "%s", shown_colour_name(ring->enchantment < 0 ? "black" : "silver"));
        msg_the("sink glows %s for a moment.", colour);
        return true;
    case kind_ring_regeneration: msg_the("sink looks as good as new."); return true;
    case kind_ring_stealth: msg_the("sink seems to blend into the floor for a moment."); return true;
    case kind_ring_warning: msg_the("sink glows %s for a moment.", shown_colour_name("white")); return true;
    case kind_ring_fire_resistance: msg_the("hot water faucet flashes brightly for a moment."); return true;
    case kind_ring_cold_resistance: msg_the("cold water faucet flashes brightly for a moment."); return true;
    case kind_ring_free_action: msg_you("see the ring slide right down the drain!"); return true;
    case kind_ring_teleportation: msg_the("sink momentarily vanishes."); return true;
    case kind_ring_teleport_control: msg_the("sink looks like it is being beamed aboard somewhere."); return true;
    case kind_ring_polymorph: msg_the("sink momentarily looks like a fountain."); return true;
    case kind_ring_polymorph_control:
        msg_the("sink momentarily looks like a regularly erupting geyser.");
        return true;
    case kind_ring_invisibility: msg_you("don't see anything happen to the sink."); return true;
    case kind_ring_see_invisible: msg_you("see some air in the sink."); return true;
    case kind_ring_protection_from_shape_changers: msg_the("sink looks nothing like a fountain."); return true;
    default: return false;
    }
}

// Undoes the in_use mark set by ring_down_sink, since the ring stays in play, and then puts it on
// the hero's square.
void ring_back_on_floor(object *ring) {
    ring->in_use = false;
    place_object(ring, hero.x, hero.y);
    update_square(hero.x, hero.y);
}

}  // namespace

// ---- What the hero can let go of ----

bool check_can_release(object *o, const char *verb) {
    // With a null or empty verb the check gives the same answer without messages, so it can serve
    // as a plain test.
    bool talk = verb && *verb;
    if (o->worn_mask & worn_armour_or_accessory) {
        if (talk) show_message_once("You cannot %s %s you are wearing.", verb, "something");
        return false;
    }
    // For a loadstone, corpse_kind is borrowed as a count of how many the player asked for.
    // Nonzero adds "any of" to the message, and it is reset to 0 afterwards so the next refusal
    // starts fresh.
    if (o->kind == kind_loadstone && o->cursed) {
        if (talk) {
            if (!std::strcmp(verb, "throw") && o->quantity > 1) o->corpse_kind = 1;
            show_message("For some reason, you cannot %s%s the stone%s!", verb, o->corpse_kind ? " any of" : "",
                         o->quantity == 1 ? "" : "s");
        }
        o->corpse_kind = 0;
        // Being unable to let go proves the curse, so it becomes known even when no message was
        // asked for.
        o->blessing_known = true;
        return false;
    }
    // On a leash a nonzero corpse_kind means it is in use, so it cannot be released.
    if (o->kind == kind_leash && o->corpse_kind != 0) {
        if (talk) msg_the("leash is tied around your %s.", hero_body_part(body_hand));
        return false;
    }
    if (o->worn_mask & worn_bit_saddle) {
        if (talk) msg_you("cannot %s %s you are sitting on.", verb, "something");
        return false;
    }
    return true;
}

// ---- The purse lent to the inventory ----

object *lend_purse_to_inventory() {
    // An empty purse lends nothing, and return_lent_purse accepts the null that results.
    if (!hero.gold) return nullptr;
    // The purse keeps its value while the object stands in for it in the load.
    object *coins = make_object(kind_gold_piece, false, false);
    coins->quantity = hero.gold;
    coins->weight = static_cast<uint32_t>(object_weight(coins));
    // This mark is how return_lent_purse recognises lent coins, including pieces split off them.
    coins->in_use = true;
    coins->letter = '$';
    coins->location = loc_invent;
    // The coins must go at the head, because take_out_of_inventory treats a coin object elsewhere
    // in the chain as not part of the inventory.
    coins->next = invent;
    invent = coins;
    return coins;
}

void return_lent_purse(object *coins) {
    if (!coins) return;
    // What left the purse went through remove_from_inventory; the rest of
    // the lent coins, and any part split off them and left, goes unseen.
    for (object *o = invent, *following; o; o = following) {
        // Saved before the object is freed. The whole chain is walked, not just the head, so split
        // pieces are found wherever they sit.
        following = o->next;
        if (o->object_class != coin_class || !o->in_use) continue;
        extract_nobj(o, &invent);
        o->in_use = false;
        dealloc_obj(o);
    }
    notify_inventory_changed();
}

// ---- The commands ----

int drop_command() {
    static const char with_things[] = {allow_count, allow_gold, allow_any, 0};
    // Read once, so that the two reset_sell_answer calls stay paired even if the drop changes
    // which shop the hero is in.
    bool shop = hero_in_a_shop();
    if (shop) reset_sell_answer(1);
    object *o = choose_inventory_object(invent || hero.gold ? with_things : "", "drop");
    int result = o ? drop_one_object(o) : 0;
    if (shop) reset_sell_answer(0);
    reset_interrupted_actions();
    return result;
}

// With menustyle 0 the drop goes through typed class prompts, where -2 or -3 means the player
// asked for the menu after all. The count of dropped objects is reduced to 0 or 1 on return.
int multi_drop_command() {
    add_class_filter(0);
    bool shop = hero_in_a_shop();
    if (shop) reset_sell_answer(1);
    int result;
    if (gflags.menustyle != 0) {
        result = drop_by_menu(0);
    } else {
        result = choose_by_class_prompt("drop", drop_one_object, 0, false, nullptr);
        if (result == -2 || result == -3) result = drop_by_menu(result);
    }
    if (shop) reset_sell_answer(0);
    reset_interrupted_actions();
    return result > 0;
}

// Works in two stages: first settle which classes to show, then drop the picks. A how of -2 or -3
// means the prompt has already settled the first stage. Even a cancelled menu runs on to the end,
// because the lent coins must be taken back.
int drop_by_menu(int how) {
    object *coins = lend_purse_to_inventory();
    bool every_class = false, auto_select = false, finished = false;
    int dropped = 0;
    if (how == -2) {
        every_class = true;
    } else if (how == -3) {
        every_class = false;
    } else if (gflags.menustyle == 3) {
        category_pick *classes = nullptr;
        int n = query_category("Drop what type of items?", invent,
                               qc_unpaid | qc_all_types | qc_auto_select | qc_blessed | qc_cursed | qc_uncursed |
                                   qc_unknown,
                               &classes, pick_any);
        if (n <= 0) finished = true;
        for (int i = 0; i < n; ++i) {
            // -2 lifts the class filter; 'A' drops everything without a second menu; other values
            // are classes to add to the filter.
            if (classes[i].identifier == -2) every_class = true;
            else if (classes[i].identifier == 'A') auto_select = true;
            else add_class_filter(classes[i].identifier);
        }
        delete[] classes;
    } else if (gflags.menustyle == 1) {
        int flags = 0;
        int r = choose_by_class_prompt("drop", drop_one_object, 0, true, &flags);
        // The low bit of flags says the prompt has already done the dropping, so its result is the
        // count and no menu follows.
        if (flags & 1) {
            dropped = r;
            finished = true;
        } else if (r == -2) {
            every_class = true;
        }
    } else {
        every_class = true;
    }

    if (!finished && auto_select) {
        for (object *o = invent, *following; o; o = following) {
            // Taken before the drop, which may unlink or free the current object.
            following = o->next;
            dropped += drop_one_object(o);
        }
    } else if (!finished) {
        object_pick *picks = nullptr;
        int n = object_list_menu("What would you like to drop?", invent, olm_by_class | olm_own_letters, &picks,
                                 pick_any, every_class ? nullptr : matches_class_filter);
        for (int i = 0; i < n; ++i) {
            object *o = picks[i].item;
            int32_t count = picks[i].count;
            // Splits the stack only for a partial count. A welded weapon is left whole, since
            // drop_one_object will refuse it anyway.
            if (count < o->quantity && !weapon_is_welded(o)) {
                if (o->kind == kind_loadstone && o->cursed) {
                    // Not split, because it cannot be dropped; the count is left for
                    // check_can_release to word its refusal.
                    o->corpse_kind = count;
                } else if (o->object_class == coin_class) {
                    // The dropped part keeps the head of the chain and
                    // leaves the purse as it goes; the rest's object is
                    // freed without touching the purse.
                    object *rest = splitobj(o, o->quantity - count);
                    // Choosing 30 of 100 coins splits off the other 70 and frees them here, while
                    // the original object goes on to be dropped with 30.
                    extract_nobj(rest, &invent);
                    rest->location = loc_free;
                    dealloc_obj(rest);
                } else {
                    // From here on the object is the split-off part: 3 picked from 10 drops those
                    // 3 and leaves 7 in the pack.
                    o = splitobj(o, count);
                }
            }
            dropped += drop_one_object(o);
        }
        delete[] picks;
    }
    return_lent_purse(coins);
    return dropped;
}

// Returns 1 once the object has left the hero and 0 when it is refused, so callers can add up
// results. Refusals come first, then the weapon and quiver slots are emptied, and only then is a
// route chosen: sink, thrown from above, or a normal drop.
int drop_one_object(object *o) {
    if (!o || !check_can_release(o, "drop")) return 0;
    if (o == worn_weapon) {
        // Must precede emptying the slot, or a welded weapon would come loose before being
        // refused.
        if (weapon_is_welded(o)) {
            welded_message(o);
            return 0;
        }
        set_primary_weapon(nullptr);
    }
    if (o == worn_quiver) set_quiver(nullptr);
    if (o == worn_alt_weapon) set_secondary_weapon(nullptr);
    if (!hero_engulfed()) {
        // The meat ring is matched by kind as well as class, so it goes down a sink like the
        // others.
        bool ring = o->object_class == ring_class || o->kind == kind_meat_ring;
        if (ring && level_cell(hero.x, hero.y).terrain == terrain_sink) {
            // The ring must be loose first, because ring_down_sink either frees it or places it on
            // the floor.
            take_out_of_inventory(o);
            ring_down_sink(o);
            return 1;
        }
        // A hero who cannot reach the floor lets the object fall through throw_at_floor, bypassing
        // the altar and the gentle placement below.
        if (!floor_within_reach()) {
            if (gflags.verbose) msg_you("drop %s.", object_full_name(o));
            take_out_of_inventory(o);
            throw_at_floor(o);
            return 1;
        }
        // Quiet on an altar, where drop_on_altar tells a sighted hero how the object lands.
        if (gflags.verbose && level_cell(hero.x, hero.y).terrain != terrain_altar)
            msg_you("drop %s.", object_full_name(o));
    } else if (gflags.verbose) {
        msg_you("drop %s into %s %s.", object_full_name(o), make_possessive(monster_the_name(hero.holder)),
                monster_body_part(hero.holder, body_stomach));
    }
    drop_from_hero(o);
    return 1;
}

void drop_from_hero(object *o) {
    take_out_of_inventory(o);
    if (!hero_engulfed()) {
        // True means the object has already gone to another level and must not be touched again.
        if (send_object_downstairs(o, hero.x, hero.y, false)) return;
        if (level_cell(hero.x, hero.y).terrain == terrain_altar) drop_on_altar(o);
    }
    place_dropped_object(o);
}

void place_dropped_object(object *o) {
    // Clears any weapon or quiver slot still pointing at the object, for callers that did not
    // empty them as drop_one_object does.
    if (o->worn_mask & (worn_bit_weapon | worn_bit_quiver | worn_bit_secondary_weapon))
        Setworn(nullptr, o->worn_mask & (worn_bit_weapon | worn_bit_quiver | worn_bit_secondary_weapon));
    if (!hero_engulfed()) {
        // Has to run before place_object, since flooreffects insists on a loose object. True means
        // the object was used up, so nothing is left to place.
        if (flooreffects(o, hero.x, hero.y, "drop")) return;
        place_object(o, hero.x, hero.y);
        // Dropping the worn ball moves the hero to it and skips any sale.
        if (o == worn_ball) yank_hero_to_ball(hero.x, hero.y);
        else sell_dropped_object(o, hero.x, hero.y);
        // Merging waits until after the sale, so the shop deals with the dropped object and not a
        // larger pile.
        merge_with_floor_pile(o);
        if (hero_blind() && (hero_levitating() || hero_floating_form())) remember_object(o, false);
        update_square(hero.x, hero.y);
        return;
    }
    monster *engulfer = hero.holder;
    bool corpse = o->kind == kind_corpse;
    // True ends the handling here; digestion is tried only when the corpse is still separate and
    // the engulfer eats meat.
    if (monster_takes_object(engulfer, o)) return;
    if (corpse && kind_has1(engulfer->kind, mf1::carnivore)) engulfer_digests(engulfer, o);
}

// ---- Altars and sinks ----

void drop_on_altar(object *o) {
    // A blind hero sees no flash, so nothing is learned and the conduct count stays as it was.
    if (hero_blind()) return;
    ++hero.conduct[conduct_religious];
    // Coins take the plain landing message whatever their state.
    if ((o->blessed || o->cursed) && o->object_class != coin_class) {
        const char *colour = with_article_a(shown_colour_name(o->blessed ? "amber" : "black"));
        msg_there("is %s flash as %s %s the altar.", colour, object_full_name(o), verb_for_object(o, "hit"));
        // A hallucinating hero sees the flash but cannot trust its colour, so the blessing stays
        // unknown.
        if (hero_hallucinating()) return;
    } else {
        show_message("%s %s on the altar.", object_full_name_cap(o), verb_for_object(o, "land"));
    }
    o->blessing_known = true;
}

// Asks only about a kind that is neither identified nor already given a name by the player.
void offer_to_name_kind(object *o) {
    if (!(object_kinds[o->kind].flags & kf_name_known) && !object_kinds[o->kind].user_name) call_object_kind(o);
}

// Effects are tried in order: those noticed even when blind in the switch, then sights through
// ring_sight, then the plain sound of the ring falling. Anything noticed leads to an offer to name
// the kind. Two kinds come back at once and skip the final roll.
void ring_down_sink(object *ring) {
    msg_you("drop %s down the drain.", object_full_name(ring));
    // Marks the ring as busy while its effect runs; every way out clears the mark again.
    ring->in_use = true;
    bool negative = ring->enchantment < 0;
    bool seen = true;
    switch (ring->kind) {
    case kind_ring_gain_strength: msg_the("water flow seems %ser now.", negative ? "weak" : "strong"); break;
    case kind_ring_gain_constitution: msg_the("water flow seems %ser now.", negative ? "less" : "great"); break;
    case kind_ring_increase_accuracy: msg_the("water flow %s the drain.", negative ? "misses" : "hits"); break;
    case kind_ring_increase_damage: msg_the("water's force seems %ser now.", negative ? "small" : "great"); break;
    case kind_ring_searching:
        msg_you("thought your %s got lost in the sink, but there it is!", object_short_name(ring));
        ring_back_on_floor(ring);
        offer_to_name_kind(ring);
        return;
    case kind_ring_sustain_ability: msg_the("water flow seems fixed."); break;
    case kind_ring_levitation: msg_the("sink quivers upward for a moment."); break;
    case kind_ring_hunger: {
        // Counts as noticed only if the hero actually watches something vanish.
        seen = false;
        for (object *o = object_piles[hero.x][hero.y], *following; o; o = following) {
            following = o->nexthere;
            // The hero's own ball and chain are spared, as deleting them would leave the worn
            // pointers dangling.
            if (o == worn_ball || o == worn_chain) continue;
            if (object_resist_roll(o, 1, 99)) continue;
            if (!hero_blind()) {
                show_message("Suddenly, %s %s from the sink!", object_full_name(o), verb_for_object(o, "vanish"));
                seen = true;
            }
            delete_object(o);
        }
        break;
    }
    case kind_ring_aggravate_monster: show_message("Several flies buzz angrily around the sink."); break;
    case kind_ring_conflict: msg_you_hear("loud noises coming from the drain."); break;
    case kind_ring_poison_resistance: msg_you("smell rotten %s.", plural_of(fruit_name_word(false))); break;
    case kind_ring_shock_resistance: show_message("Static electricity surrounds the sink."); break;
    case kind_ring_slow_digestion:
        msg_the("ring is regurgitated!");
        ring_back_on_floor(ring);
        offer_to_name_kind(ring);
        return;
    case kind_meat_ring: show_message("Several flies buzz around the sink."); break;
    default: seen = false; break;
    }
    // Hunger is left out because the loop above has already decided whether anything was seen.
    if (!seen && !hero_blind() && ring->kind != kind_ring_hunger) seen = ring_sight(ring);
    if (seen) offer_to_name_kind(ring);
    else msg_you_hear("the ring bouncing down the drainpipe.");
    // Nineteen times in twenty the ring is gone for good; on a roll of 0 it returns to the floor.
    if (rand_below(20)) {
        // Down the drain for good.
        ring->in_use = false;
        obfree(ring, nullptr);
    } else {
        msg_the("sink backs up, leaving %s.", object_full_name(ring));
        ring_back_on_floor(ring);
    }
}

// ---- What a landing object meets ----

bool flooreffects(object *o, int x, int y, const char *verb) {
    // True tells the caller the object no longer exists; false means it must still be placed. The
    // object has to be loose on entry, because the branches may free it without unlinking it.
    if (o->location != loc_free) panic("flooreffects: obj not free");
    o->next = o->nexthere = nullptr;
    if (o->kind == kind_boulder) {
        // Water and lava are tried before traps, so a boulder that falls into a pool never reaches
        // the trap test.
        if (boulder_into_pool(o, x, y, false)) return true;
        level_trap *trap = trap_at_spot(x, y);
        if (trap && (is_pit_kind(trap->kind) || trap->kind == trap_hole ||
                     trap->kind == trap_trap_door))
            return boulder_onto_trap(o, trap, x, y, verb);
        return false;
    }
    // A positive result means the lava consumed the object.
    if (is_lava_square(x, y)) return scorch_object(o, false, false, x, y) > 0;
    // Water wets the object but does not use it up, so both paths return false and the caller
    // still places it.
    if (is_water_square(x, y)) {
        if (!hero_blind() && !above_water()) {
            soak_object(o, false, false);
            return false;
        }
        // Sounds are for the hero's own square: weight 10 or more splashes, while 9 or less plops
        // and only below a levitating or flying hero.
        if (gflags.sound && x == hero.x && y == hero.y) {
            if (!hero_under_water()) {
                if (o->weight >= 10) show_message("Splash!");
                else if (hero_levitating() || hero_flying()) show_message("Plop!");
            }
            remember_background(x, y, false);
            update_square(x, y);
        }
        soak_object(o, false, false);
        return false;
    }
    // Message only: an object tumbling into a known pit is still placed by the caller. A hero
    // already down in the pit is not told.
    if (x == hero.x && y == hero.y && !(hero.trap_turns > 0 && hero.trap_type == hold_pit)) {
        level_trap *trap = trap_at_spot(x, y);
        if (trap && trap->seen && is_pit_kind(trap->kind)) {
            if (hero_blind()) {
                if (gflags.sound) msg_you_hear("%s %s downwards.", the_name_with_verb(o, nullptr),
                                                verb_for_object(o, "tumble"));
            } else {
                char name[message_line_size];
                std::snprintf(name, sizeof name, "%s", with_article_the(object_short_name(o)));
                capitalize_first(name);
                show_message("%s %s into %s pit.", name, verb_for_object(o, "tumble"),
                             trap->made_by_hero ? "your" : "the");
            }
        }
    }
    return false;
}

// Returns 1 when the boulder is used up, whether it filled the square or sank, and 0 when nothing
// happened and it still exists.
int boulder_into_pool(object *boulder, int x, int y, bool pushing) {
    if (boulder->kind != kind_boulder) {
        impossible("Not a boulder?");
        return 0;
    }
    bool lava = is_lava_square(x, y);
    // On the water level, boulders neither fill nor sink here, so the caller carries on as with
    // ordinary ground.
    if (on_water_level() || (!is_water_square(x, y) && !lava)) return 0;
    const char *water = lava ? "lava" : water_body_word(x, y);
    // Water is filled nine times in ten, lava just once in ten.
    bool fills = lava ? rand_below(10) == 0 : rand_below(10) != 0;
    // Noted before the terrain changes, because the fill may leave a submerged hero on dry land.
    bool hero_under_here = hero_under_water() && hero.x == x && hero.y == y;
    char name[message_line_size];
    std::snprintf(name, sizeof name, "%s", with_article_the(object_short_name(boulder)));
    if (fills) {
        map_cell &cell = level_cell(x, y);
        // A raised drawbridge keeps its terrain and only what lies beneath it becomes floor; any
        // other square turns into room floor.
        if (cell.terrain == terrain_drawbridge_up) {
            cell.flags = static_cast<uint8_t>((cell.flags & ~drawbridge_under_mask) | drawbridge_under_floor);
        } else {
            cell.terrain = terrain_room;
            cell.flags = 0;
        }
        if (level_trap *trap = trap_at_spot(x, y)) destroy_floor_trap(trap);
        bury_objects_at(x, y);
        update_square(x, y);
        if (pushing) {
            msg_you("push %s into the %s.", name, water);
            if (gflags.verbose && !hero_blind()) show_message("Now you can cross it!");
        }
    }
    // A pushed boulder that fills the square has had its message already, so it makes no splash
    // and wakes nobody.
    if (!fills || !pushing) {
        bool splash_seen = !hero_blind() && (pushing || is_in_sight(x, y));
        if (!hero_under_water()) {
            if (splash_seen)
                msg_there("is a large splash as %s %s the %s.", name, fills ? "fills" : "falls into", water);
            else if (gflags.sound)
                msg_you_hear("a%s splash.", lava ? " sizzling" : "");
        }
        wake_monsters_around(x, y, 40);
        if (fills && hero_under_here) {
            // The water above the hero is gone, so the state bit, the map and the vision all have
            // to be brought up to date.
            hero.state_bits &= static_cast<uint8_t>(~state_under_water);
            redraw_map();
            vision_recalc_pending = 2;
            // A squared distance of 2 covers the hero's own square and its eight neighbours. Fire
            // resistance cuts the burn from three six-sided dice to one but does not prevent it.
            msg_you("find yourself on dry land again!");
        } else if (lava && squared_distance(x, y, hero.x, hero.y) <= 2) {
            bool resists = has_property(prop_fire_resistance);
            queue_map_effect(hero.x, hero.y, map_effect_hero_hurt);
            msg_you("are hit by molten lava%c", resists ? '.' : '!');
            slime_burned_off();
            take_damage(roll_dice(resists ? 1 : 3, 6), "molten lava", 0);
        } else if (!fills && gflags.verbose && splash_seen) {
            show_message("It sinks without a trace!");
        }
    }
    // A pushed boulder goes through delete_object, while one arriving from flooreffects is loose
    // and is simply freed.
    if (pushing) delete_object(boulder);
    else dealloc_obj(boulder);
    return 1;
}
