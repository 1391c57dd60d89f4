// Throwing and firing: the throw and fire commands, the volley, the flight
// of each missile along the beam walker and where it comes down; what is in
// flight right now, which the rest of the game reads while a missile
// travels.

#include "combat/combat.h"

#include <cstdio>
#include <cstring>

#include "combat/monster_combat.h"

#include "core/attributes.h"
#include "core/commands.h"
#include "core/encumbrance.h"
#include "core/front_end.h"
#include "core/light_sources.h"
#include "core/map_geometry.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/roles.h"
#include "core/text_utils.h"
#include "core/turn_cycle.h"
#include "core/window_port.h"
#include "display/glyph_buffer.h"
#include "display/map_memory.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "display/glyphs.h"
#include "display/monster_names.h"
#include "monsters/shops.h"
#include "magic/beams.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_transfers.h"
#include "monsters/monster_turn.h"
#include "objects/floor.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"
#include "storage/game_end.h"

// Points at the one object now travelling and does not own it. fly_thrown_object sets it once the
// slip and stamina checks have settled the direction, and the code here clears it before the
// object is placed on the floor, added to the pack or handed to a monster.
object *object_in_flight = nullptr;
// Describes the volley in progress: throw_volley fills it before the first missile leaves, counts
// index up from 1, and resets it after the last. fly_thrown_object reads fired_from_launcher from
// it to choose between a misfire and a slip.
volley_record volley_state = {};

namespace {

constexpr int artifact_thunder_hammer = 3;  // must be wielded to be thrown, and comes back

// A null object gives 0, so an empty weapon slot may be passed in. The sign matters to callers:
// darts, shuriken and boomerangs carry negated skills, while daggers carry a positive one.
int kind_skill(const object *o) { return o ? object_kinds[o->kind].skill : 0; }


bool is_missile_kind(const object *o) {
    // Negating the skills reverses their order, which is why the boomerang is the low end of the
    // range and the dart the high end.
    int s = kind_skill(o);
    return (o->object_class == weapon_class || o->object_class == tool_class) && s >= -skill_boomerang &&
           s <= -skill_dart;
}

bool form_cannot_hold() {
    const monster_kind *form = hero_form();
    return form && kind_has1(form, mf1::no_take);
}

bool form_is_giant() {
    const monster_kind *form = hero_form();
    return form && kind_has2(form, mf2::giant);
}

bool form_floats() {
    const monster_kind *form = hero_form();
    return form && form->mclass == mclass_eye;
}

// The hero has nothing to push against: the push of a throw moves it back.
bool without_footing() { return on_air_level() || hero_levitating() || form_floats(); }

// A lit candle thrown goes out in the rush of air.
void extinguish_candles(object *o) {
    // Other lit light sources pass through untouched and keep burning, so land_thrown_object must
    // still ask for a vision update for them.
    if (o->lit && is_candle_kind(o->kind)) extinguish_light_source(o);
}

bool is_pool_family(int terrain) { return is_water_type(terrain); }
bool soft_landing(int x, int y) {
    // On these squares fragile objects do not shatter, and container contents are left whole.
    int t = level_cell(x, y).terrain;
    return t == terrain_air || t == terrain_cloud || is_pool_family(t);
}

bool race_is(int race) { return hero_race.monster_kind == race_table[race].monster_kind; }

// The count typed before the command, as the most shots it may fire. A
// count of 1 leaves no turns to repeat, so the typed count itself tells it
// apart from no count at all (the command reader keeps every command it
// reads, counted or not).
int shot_limit_from_count() {
    // With multi_turns at 2 the limit is 3; with multi_turns at 0 but a count typed, it is 1; with
    // neither it is 0, which throw_volley takes as no limit.
    int limit = (multi_turns || last_count) ? multi_turns + 1 : 0;
    // The count is spent here as a limit on shots, so it must not also repeat the command.
    multi_turns = 0;
    return limit;
}

void return_gold_to_purse(object *gold) {
    // Undoes the choice of gold for a throw that did not happen. The object is given up here, so
    // callers must not touch the pointer afterwards.
    hero.gold += gold->quantity;
    gflags.status_redraw = true;
    dealloc_obj(gold);
}

// The number of missiles this throw sends at once.
int volley_size(object *o) {
    // Works out the largest volley the hero could manage, then rolls for the actual number. An
    // expert ranger with matching arrows has 1 + 2 + 1 = 4 and so sends 1 to 4 of them.
    int skill = kind_skill(o);
    bool matched = ammunition_matches(o, worn_weapon);
    // Without the matching launcher in hand, only daggers, darts and shuriken can go more than one
    // at a time.
    if (!matched && skill != skill_dagger && skill != -skill_dart && skill != -skill_shuriken) return 1;
    if (hero_confused() || hero_stunned() || staggering()) return 1;
    int sum = 1;
    switch (hero.skills[object_skill_index(o)].level) {
    case skill_skilled: sum += 1; break;
    case skill_expert: sum += 2; break;
    default: break;
    }
    if (hero_role_is(role_ranger)) ++sum;
    if (hero_role_is(role_rogue) && skill == skill_dagger) ++sum;
    if (hero_role_is(role_samurai) && o->kind == kind_ya && worn_weapon && worn_weapon->kind == kind_yumi) ++sum;
    if (race_is(race_orc) && o->kind == kind_orcish_arrow && worn_weapon && worn_weapon->kind == kind_orcish_bow)
        ++sum;
    if (race_is(race_elf) && o->kind == kind_elven_arrow && worn_weapon && worn_weapon->kind == kind_elven_bow)
        ++sum;
    // The cap comes before the roll, so a stack of 2 with a sum of 4 rolls between 1 and 2 instead
    // of piling the higher results onto 2.
    if (sum > o->quantity) sum = o->quantity;
    return roll_die(sum);
}

bool hero_resists_stoning() { return hero_resists(prop_stoning_resistance, mres::stoning); }

}  // namespace

bool is_throwing_weapon(const object *o) {
    int s = kind_skill(o);
    // This test comes first because it also accepts tools, which the weapon class check below
    // would turn away.
    if (is_missile_kind(o)) return true;
    if (o->object_class != weapon_class) return false;
    if (s == skill_spear || s == skill_javelin) return true;
    // Within this span of skills the kind must also be able to pierce, so purely slashing or blunt
    // weapons are refused.
    if (s >= skill_dagger && s <= skill_pick_axe && (kind_direction(o->kind) & blow_pierce)) return true;
    return o->kind == kind_war_hammer || o->kind == kind_aklys;
}

// Scans the pack once, keeping one candidate for each of four uses, and readies the best one at
// the end. A quiver already filled is left alone.
void fill_empty_quiver() {
    if (worn_quiver) return;
    object *ammunition = nullptr, *alternate = nullptr, *missile = nullptr, *other = nullptr;
    bool sling = worn_weapon && kind_skill(worn_weapon) == skill_sling;
    for (object *o = invent; o; o = o->next) {
        // Skips what is worn or wielded, artifacts, and objects whose appearance the hero has not
        // seen.
        if (o->worn_mask || o->artifact || !o->appearance_seen) continue;
        bool kind_known = kind_has(o->kind, kf_name_known);
        // Stones count as sling fodder only if they are plain rocks, or flint or glass the hero
        // has already identified.
        if (o->kind == kind_rock || (o->kind == kind_flint && kind_known) ||
            (o->object_class == gem_class && kind_known && kind_material(o->kind) == mat_glass)) {
            if (sling)
                ammunition = o;
            else if (ammunition_matches(o, worn_alt_weapon))
                alternate = o;
            else if (!other)
                other = o;
        } else if (o->object_class == gem_class) {
            // What remains here is real gems and stones not yet identified; they are passed over
            // so that they are not readied by accident.
            continue;
        } else if (is_launcher_ammunition(o)) {
            if (ammunition_matches(o, worn_weapon))
                ammunition = o;
            else if (ammunition_matches(o, worn_alt_weapon))
                alternate = o;
            else
                other = o;
        } else if (is_missile_kind(o)) {
            missile = o;
        } else if (is_throwing_weapon(o)) {
            // A dagger takes the missile slot only while it is empty, whereas a real missile
            // overwrites it. Dagger then dart leaves the dart as missile; dart then dagger leaves
            // the dart too and files the dagger under other.
            if (kind_skill(o) == skill_dagger && !missile)
                missile = o;
            else
                other = o;
        }
    }
    // Ammunition for the wielded launcher comes first, then things thrown by hand, then ammunition
    // for the alternate weapon, then the rest.
    object *chosen = ammunition ? ammunition : missile ? missile : alternate ? alternate : other;
    if (chosen) set_quiver(chosen);
}

int throw_command() {
    // Read before the refusals below, so a typed count is used up even when the throw is refused.
    int limit = shot_limit_from_count();
    if (form_cannot_hold()) {
        msg_you("are physically incapable of throwing anything.");
        return 0;
    }
    if (refuse_if_overloaded(nullptr)) return 0;
    // Both lists end in 0 and differ in the class they name: stones for a hero wielding a sling,
    // weapons otherwise.
    static const char suggest_weapons[] = {allow_count, allow_gold, allow_any, weapon_class, 0};
    static const char suggest_stones[] = {allow_count, allow_gold, allow_any, gem_class, 0};
    bool sling = worn_weapon && kind_skill(worn_weapon) == skill_sling;
    object *o = choose_inventory_object(sling ? suggest_stones : suggest_weapons, "throw");
    if (!o) return 0;
    return throw_volley(o, limit);
}

int fire_command() {
    if (form_cannot_hold()) {
        msg_you("are physically incapable of doing that.");
        return 0;
    }
    if (refuse_if_overloaded(nullptr)) return 0;
    // With an empty quiver the command either fills it or falls back to asking, through
    // throw_command.
    if (!worn_quiver) {
        if (!gflags.autoquiver) {
            msg_you("have no ammunition readied!");
            return throw_command();
        }
        fill_empty_quiver();
        if (!worn_quiver) {
            msg_you("have nothing appropriate for your quiver!");
            return throw_command();
        }
        print_inventory_line("You fill your quiver:", worn_quiver, 0);
    }
    // Read only now because throw_command reads the count itself. A second read would find
    // multi_turns already cleared and turn a typed count of 5 into a limit of 1.
    int limit = shot_limit_from_count();
    return throw_volley(worn_quiver, limit);
}

// Checks that the object can be thrown at all, fixes the size of the volley, then sends the
// missiles one by one through fly_thrown_object. It returns 0 when the throw is called off or
// refused outright, and 1 once an attempt has been made, including failed ones such as a welded
// weapon.
int throw_volley(object *o, int shot_limit) {
    if (!ask_direction(nullptr)) {
        // Gold already taken from the purse for this throw has to go back when no direction is
        // given; other objects are still in the pack.
        if (o->object_class == coin_class) return_gold_to_purse(o);
        return 0;
    }
    if (o->object_class == coin_class) return throw_gold(o);
    if (!check_can_release(o, "throw")) return 0;
    if (o->artifact == artifact_thunder_hammer && o != worn_weapon) {
        char name[256];
        // The name is copied to a local buffer because it is then capitalised in place.
        std::snprintf(name, sizeof name, "%s", with_article_the(object_short_name(o)));
        capitalize_first(name);
        show_message("%s must be wielded before it can be thrown.", name);
        return 0;
    }
    if ((o->artifact == artifact_thunder_hammer && effective_attribute(attr_str) < 125) ||
        (o->kind == kind_boulder && !form_is_giant())) {
        show_message("It's too heavy.");
        return 1;
    }
    if (!hero.dx && !hero.dy && !hero.dz) {
        msg_you("cannot throw an object at yourself.");
        return 0;
    }
    rub_out_under_hero(2);
    // Handling such a corpse without gloves petrifies the hero before it leaves the hand, whatever
    // the throw would have hit.
    if (!worn_gloves && !hero_resists_stoning() && is_petrifying_corpse(o)) {
        const char *name = kind_of(o->corpse_kind)->name;
        msg_you("throw the %s corpse with your bare %s.", name, hero_body_part(body_hand));
        char cause[killer_text_size];
        std::snprintf(cause, sizeof cause, "%s corpse", with_article_a(name));
        hero_turns_to_stone(cause);
    }
    if (weapon_is_welded(o)) {
        // Only a big weapon in the main hand ties up both hands, and the message then speaks of
        // hands instead of one hand.
        bool two_handed = kind_is_big(o->kind) && o == worn_weapon;
        const char *hand = hero_body_part(body_hand);
        show_message("%s %s welded to your %s!", object_short_name(o), verb_for_object(o, "are"),
                     two_handed ? plural_of(hand) : hand);
        return 1;
    }

    int size = volley_size(o);
    // The count can only lower the volley: a count of 2 cuts a roll of 3 to 2, but a count of 5
    // leaves it at 3.
    if (shot_limit > 0 && size > shot_limit) size = shot_limit;
    volley_state.fired_from_launcher = ammunition_matches(o, worn_weapon);
    // A single missile is announced only when the hero typed a count.
    if (size > 1 || shot_limit > 0) {
        const char *name = size == 1 ? name_as_single(o, object_short_name) : object_short_name(o);
        msg_you("%s %d %s.", volley_state.fired_from_launcher ? "shoot" : "throw", size, name);
    }
    // Saved before the loop because taking off the last missile clears its mask; a boomerang that
    // comes back needs it to return to the slot it left.
    uint32_t worn_mask = o->worn_mask;
    volley_state.count = size;
    volley_state.index = 1;
    volley_state.kind = o->kind;
    object *rest = o;
    // Throws single objects split from the stack. For 3 missiles from a stack of 3, two are split
    // off, then the last goes whole and rest becomes null.
    while (rest && volley_state.index <= volley_state.count) {
        // Read before the missile is taken off, so that a weapon which returns to the hand can
        // restore two-weapon fighting as it was.
        bool two_weapon = hero.two_weapon;
        object *missile;
        if (rest->quantity > 1) {
            missile = splitobj(rest, 1);
        } else {
            missile = rest;
            rest = nullptr;
            // A split-off missile leaves the rest of the stack in its slot; only the last one has
            // to empty the slot.
            if (missile->worn_mask & (worn_bit_quiver | worn_bit_weapon | worn_bit_secondary_weapon))
                take_off_worn_item(missile);
        }
        remove_from_inventory(missile);
        fly_thrown_object(missile, worn_mask, two_weapon);
        ++volley_state.index;
    }
    volley_state = volley_record{};
    return 1;
}

namespace {

// The hero's senses or hands are not to be trusted with a returning catch.
bool hero_impaired() {
    return hero_confused() || hero_stunned() || hero_blind() || hero_hallucinating() ||
           has_property(prop_fumbling);
}

bool hero_low_on_hit_points() {
    // Full health never counts as low, so a hero with 8 of 8 points is fine while one with 8 of 12
    // is low. In another form the limit is 5 instead of 10.
    if (hero_polymorphed()) return hero.polyform_hp < 5 && hero.polyform_hp != hero.polyform_hp_max;
    return hero.hp < 10 && hero.hp != hero.hp_max;
}

void flash_on_square(object *o, int x, int y) {
    tmp_at(tmp_flash, object_glyph(o));
    tmp_at(x, y);
    if (active_port.pause_output) active_port.pause_output();
    tmp_at(tmp_end, 0);
}

// The hammer comes back into the throwing hand and is wielded again.
void back_into_hand(object *o, bool two_weapon) {
    object_in_flight = nullptr;
    // The object may join a stack in the pack, so the pointer addinv returns must be used from
    // here on.
    o = addinv(o);
    report_encumbrance_change();
    set_primary_weapon(o);
    // Set after wielding, to put back the state saved before the throw.
    hero.two_weapon = two_weapon;
}

// The hero's straight-line range for the object.
int throw_range(object *o, int *push) {
    // Half the strength less one square per 40 of weight, or per 100 for the iron ball. A strength
    // of 18 and a weight of 100 give 9 - 2 = 7.
    int u = condensed_strength() / 2;
    int range = u - static_cast<int>(o->weight) / (o->kind == kind_heavy_iron_ball ? 100 : 40);
    // The chain shortens the flight of the ball to 5 squares, or to 1 while something holds the
    // hero.
    if (o == worn_ball) {
        if (hero.holder)
            range = 1;
        else if (range > 5)
            range = 5;
    }
    if (range < 1) range = 1;
    // Ammunition gains a square from its launcher, and without it loses half its range, so 9
    // becomes 4. Gems and stones are not halved.
    if (is_launcher_ammunition(o)) {
        if (ammunition_matches(o, worn_weapon))
            ++range;
        else if (o->object_class != gem_class)
            range /= 2;
    }
    *push = 0;
    // Without footing, part of the throw moves the hero instead. With u at 9 and range at 7, the
    // push is 2 and the range drops to 5; push stays 0 for a hero with firm ground.
    if (without_footing()) {
        u -= range;
        if (u < 1) u = 1;
        range -= u;
        if (range < 1) range = 1;
        *push = u;
    }
    // These cases replace the figure worked out above, so they must come last: a boulder flies 20
    // squares whatever its weight, and a hammer range of 7 becomes 4.
    if (o->kind == kind_boulder)
        range = 20;
    else if (o->artifact == artifact_thunder_hammer)
        range = (range + 1) / 2;
    else if (o == worn_ball && hero.trap_type == hold_stuck_in_floor && hero.trap_turns)
        range = 1;
    // Water overrules every case above, even the boulder.
    if (hero_under_water()) range = 1;
    return range;
}

// Where the object comes to rest on x, y at the end of its flight.
void land_thrown_object(object *o, int x, int y) {
    // Breakage is settled first, since a shattered object must not go on to fall, be sold or be
    // placed.
    if (!soft_landing(x, y) && object_is_breakable(o)) {
        flash_on_square(o, x, y);
        object_in_flight = nullptr;
        report_breakage(o, is_in_sight(x, y));
        break_object_effects(o, x, y, true, true);
        return;
    }
    // A true result means the floor has dealt with the object, so it must not be used again.
    if (flooreffects(o, x, y, "fall")) {
        object_in_flight = nullptr;
        return;
    }
    release_held_object(o);
    monster *there = monster_at(x, y);
    if (there && there->shopkeeper && (o->object_class == weapon_class || o->object_class == tool_class) &&
        kind_skill(o) == skill_pick_axe) {
        if (is_in_sight(x, y)) show_message("%s snatches up %s.", monster_the_name_cap(there),
                                            with_article_the(object_short_name(o)));
        // The shop account is settled while the object is still loose, before the keeper takes it.
        if (hero.shops_here[0]) settle_thrown_shop_goods(o, x, y, false);
        object_in_flight = nullptr;
        monster_takes_object(there, o);
        return;
    }
    extinguish_candles(o);
    // Objects roll down stairs only when no monster stands in the way; on true the object has left
    // this level.
    if (!monster_at(x, y) && send_object_downstairs(o, x, y, false)) {
        object_in_flight = nullptr;
        return;
    }
    object_in_flight = nullptr;
    bool ball = o == worn_ball;
    bool gives_light = object_emits_light(o);
    place_object(o, x, y);
    // The chained ball still belongs to the hero, so it is never offered to the shop.
    if (hero.shops_here[0] && !ball) settle_thrown_shop_goods(o, x, y, false);
    merge_with_floor_pile(o);
    if (ball) yank_hero_to_ball(x, y);
    if (is_in_sight(x, y)) update_square(x, y);
    // A light source in a new place changes which squares are lit.
    if (gives_light) vision_recalc_pending = 1;
    if (!soft_landing(x, y)) break_container_contents(o, x, y);
}

}  // namespace

void show_return_flight(object *o) {
    // The way back starts where the beam stopped and heads for the hero one square at a time.
    int x = beam_hit_position.x, y = beam_hit_position.y;
    if (x == hero.x && y == hero.y) return;
    int dx = hero.x > x ? 1 : hero.x < x ? -1 : 0;
    int dy = hero.y > y ? 1 : hero.y < y ? -1 : 0;
    // A hallucinating hero sees one random picture for the whole flight, since the glyph is picked
    // once.
    tmp_at(tmp_flash, hero_hallucinating() ? random_object_glyph() : object_glyph(o));
    // Starts one step back along the throw. For a hero at x 10 and a hit at 15, it draws 14, 13,
    // 12 and 11 and stops at the hero.
    x -= hero.dx;
    y -= hero.dy;
    // The bounds test ends the loop should the path miss the hero's square.
    while (within_map_array(x, y) && (x != hero.x || y != hero.y)) {
        tmp_at(x, y);
        if (active_port.pause_output) active_port.pause_output();
        x += dx;
        y += dy;
    }
    tmp_at(tmp_end, 0);
}

void throw_at_floor(object *o) {
    // With nothing hard to strike, the object is simply put down, with no hit message and no
    // breaking.
    if (soft_landing(hero.x, hero.y) || hero_under_water()) {
        place_dropped_object(o);
        return;
    }
    if (level_cell(hero.x, hero.y).terrain == terrain_altar)
        drop_on_altar(o);
    else
        show_message("%s hit%s the %s.", object_full_name_cap(o), o->quantity == 1 ? "s" : "",
                     surface_word(hero.x, hero.y));
    // Here and on the next line, true means the object is gone, so it must not be placed.
    if (object_breaks_by_hero(o, hero.x, hero.y, true)) return;
    if (send_object_downstairs(o, hero.x, hero.y, false)) return;
    place_dropped_object(o);
    if (!hero_engulfed()) break_container_contents(o, hero.x, hero.y);
}

// Handles an object thrown up indoors: it shatters on the ceiling, breaks on the hero's head, or
// strikes the head and drops to the floor. The caller sets hits_ceiling in 4 throws out of 5;
// otherwise the object almost reaches it and falls back whole.
bool toss_upward(object *o, bool hits_ceiling) {
    const char *ceiling = ceiling_word(hero.x, hero.y);
    bool breaks = object_is_breakable(o);
    if (hits_ceiling && breaks) {
        show_message("%s hits the %s.", object_full_name_cap(o), ceiling);
        report_breakage(o, !hero_blind());
        break_object_effects(o, hero.x, hero.y, true, true);
        return false;
    }
    queue_map_effect(hero.x, hero.y, map_effect_hit);
    show_message("%s%s hits the %s, then falls back on top of your %s.", object_full_name_cap(o),
                 hits_ceiling ? "" : " almost", ceiling, hero_body_part(body_head));
    if (o->object_class == potion_class) {
        potion_shatters_on(&hero_monster, o, true);
        return true;
    }
    if (breaks) {
        // What breaks on the hero's head spreads over it.
        int kind = o->kind;
        // All that the effects below need from the object is read now, because breaking it
        // destroys it.
        bool cockatrice_egg = kind == kind_egg && is_petrifying_kind(o->corpse_kind);
        int blinding = 0;
        if ((kind == kind_cream_pie || kind == kind_blinding_venom) &&
            blindable_by_attack(nullptr, &hero_monster, attack_weapon, o))
            blinding = roll_die(25);
        report_breakage(o, !hero_blind());
        break_object_effects(o, hero.x, hero.y, true, true);
        // The order matters: becoming a stone golem changes the hero, so it is tried only when
        // neither helmet nor resistance helps. If the change succeeds, the hero lives on.
        if (cockatrice_egg && !worn_helmet && !hero_resists_stoning() &&
            !(turns_to_stone_golem(hero_form()) && take_monster_form(mk_stone_golem))) {
            killer_format = 1;
            std::snprintf(killer_text, sizeof killer_text, "elementary physics");
            msg_you("turn to stone.");
            end_game(cause_stoned);
            return false;
        }
        if (kind == kind_egg || kind == kind_cream_pie || kind == kind_blinding_venom) {
            show_message("You've got it all over your %s!", hero_body_part(body_face));
            if (blinding) {
                if (kind == kind_blinding_venom && !hero_blind()) show_message("It blinds you!");
                hero.creamed_turns += blinding;
                // The new turns are added to the blindness still running, so 5 left plus 10 makes
                // 15.
                set_blindness(static_cast<int32_t>(property_timeout(prop_blinded)) + blinding, false);
                // Still seeing after that means the blindness did not take hold.
                if (!hero_blind()) msg_your("vision quickly clears.");
            }
        }
        return false;
    }
    // Relies on the metals lying together in the material order, from iron to mithril.
    bool hard_helmet = worn_helmet && kind_material(worn_helmet->kind) >= mat_iron &&
                       kind_material(worn_helmet->kind) <= mat_mithril;
    int damage = weapon_damage_roll(o, &hero_monster);
    bool artifact_spoke = o->artifact && artifact_special_hit(nullptr, &hero_monster, o, &damage, rand_below(18) + 2);
    // Objects with no damage of their own hurt by weight, from 1 to 6: a weight of 350 does 3.
    if (damage == 0) {
        damage = static_cast<int>(o->weight) / 100;
        if (damage < 1) damage = 1;
        if (damage > 6) damage = 6;
        if (hero.polyform_kind == mk_shade && kind_material(o->kind) != mat_silver) damage = 0;
    }
    // The helmet acts before the hero's own bonus is added, so a roll of 7 with a bonus of 2 gives
    // 1 + 2 = 3.
    if (damage > 1 && hard_helmet) damage = 1;
    if (damage > 0) damage += hero.damage_bonus;
    if (damage < 0) damage = 0;
    // Halving rounds up, so 3 becomes 2 and a single point stays 1.
    if (has_property(prop_half_physical_damage)) damage = (damage + 1) / 2;
    if (worn_helmet) {
        // The reassuring message is kept for a blow the hero will survive.
        if (hard_helmet && damage < current_hit_points()) {
            if (!artifact_spoke) show_message("Fortunately, you are wearing a hard helmet.");
        } else if (gflags.verbose && !is_petrifying_corpse(o))
            msg_your("%s does not protect you.", object_short_name(worn_helmet));
    } else if (is_petrifying_corpse(o) && !hero_resists_stoning() &&
               !(turns_to_stone_golem(hero_form()) && take_monster_form(mk_stone_golem))) {
        killer_format = 1;
        std::snprintf(killer_text, sizeof killer_text, "elementary physics");
        msg_you("turn to stone.");
        place_dropped_object(o);
        end_game(cause_stoned);
        return true;
    }
    // The object comes to rest before the damage is dealt, so it is already on the floor if the
    // blow kills the hero.
    throw_at_floor(o);
    take_damage(damage, "falling object", 0);
    return true;
}

// Carries one missile, already out of the pack, from the hand to its end. It settles mishaps
// first, then sends it by engulfer, vertical throw, boomerang or straight beam, then handles a
// struck monster, the hammer's return, and finally the landing. worn_mask and two_weapon describe
// the hero before the throw, for weapons that come back.
void fly_thrown_object(object *o, uint32_t worn_mask, bool two_weapon) {
    bool impaired = hero_impaired();
    // Cursed or greased objects go astray in one throw out of 7, but not when thrown straight up
    // or down.
    if ((o->cursed || o->greased) && (hero.dx || hero.dy) && rand_below(7) == 0) {
        bool slipped = false;
        if (volley_state.fired_from_launcher && ammunition_matches(o, worn_weapon)) {
            show_message("%s!", the_name_with_verb(o, "misfire"));
            slipped = true;
        } else if (o->greased || is_throwing_weapon(o)) {
            show_message("%s as you throw it!", the_name_with_verb(o, "slip"));
            slipped = true;
        }
        if (slipped) {
            // Each axis is redrawn from -1 to 1, so one slip in 9 leaves no direction and the
            // object goes to the floor.
            hero.dx = static_cast<int8_t>(rand_below(3) - 1);
            hero.dy = static_cast<int8_t>(rand_below(3) - 1);
            if (!hero.dx && !hero.dy) hero.dz = 1;
            // Counting the hero as impaired also stops a hammer thrown astray from being caught
            // again.
            impaired = true;
        }
    }
    // A weakened hero drops anything heavier than twice the current hit points: with 6 points, a
    // weight of 20 falls since 12 is less than 20.
    if ((hero.dx || hero.dy || hero.dz < 1) && encumbrance_level(static_cast<int>(o->weight)) > 1 &&
        hero_low_on_hit_points() && 2 * current_hit_points() < static_cast<int>(o->weight) && !on_air_level()) {
        msg_you("have so little stamina, %s drops from your grasp.", with_article_the(object_short_name(o)));
        record_exercise(attr_con, false);
        hero.dx = hero.dy = 0;
        hero.dz = 1;
    }
    object_in_flight = o;

    monster *target = nullptr;
    if (hero_engulfed()) {
        target = hero.holder;
        // No beam is walked inside an engulfer, so the hit position is set by hand for the code
        // below that reads it.
        beam_hit_position.x = target->x;
        beam_hit_position.y = target->y;
    } else if (hero.dz) {
        if (hero.dz < 0 && hero_role_is(role_valkyrie) && o->artifact == artifact_thunder_hammer && !impaired) {
            show_message("%s the %s and returns to your hand!", the_name_with_verb(o, "hit"),
                         ceiling_word(hero.x, hero.y));
            back_into_hand(o, two_weapon);
        } else if (hero.dz < 0 && !on_air_level() && !hero_under_water() && !on_water_level()) {
            object_in_flight = nullptr;
            toss_upward(o, rand_below(5) != 0);
        } else {
            object_in_flight = nullptr;
            throw_at_floor(o);
        }
        object_in_flight = nullptr;
        return;
    } else if (o->kind == kind_boomerang && !hero_under_water()) {
        // The recoil comes before the flight here, so the curved path is worked out after the hero
        // has moved.
        if (without_footing()) hero_recoils(-hero.dx, -hero.dy, 1, true);
        target = boomerang_path(hero.dx, hero.dy);
        if (target == &hero_monster) {
            record_exercise(attr_dex, true);
            object_in_flight = nullptr;
            o = addinv(o);
            // If the pack has already joined it to a stack in the same slot, there is nothing to
            // put back on.
            if (worn_mask && !(o->worn_mask & worn_mask)) {
                Setworn(o, worn_mask);
                hero.two_weapon = two_weapon;
            }
            return;
        }
    } else {
        int push = 0;
        int range = throw_range(o, &push);
        object *walking = o;
        // walk_beam may destroy the object, in which case it clears walking; that pointer, not o,
        // tells whether the missile still exists.
        target = walk_beam(hero.dx, hero.dy, range, thrown_weapon, nullptr, nullptr, &walking);
        // The push worked out by throw_range is applied after the flight, so the hero's movement
        // does not shift the missile's starting square.
        if (without_footing()) hero_recoils(-hero.dx, -hero.dy, push, true);
        if (!walking) {
            // Broken on the way (against bars).
            object_in_flight = nullptr;
            return;
        }
    }

    if (target) {
        // A shopkeeper who caught the object on the way already carries it, so it must not strike
        // or land.
        if (target->shopkeeper && o->carrier == target) {
            object_in_flight = nullptr;
            return;
        }
        extinguish_candles(o);
        // True when the missile struck a square other than the monster's own, as with the tail of
        // a long monster.
        not_on_head = target->x != beam_hit_position.x || target->y != beam_hit_position.y;
        bool gone = thrown_object_meets_monster(target, o);
        // Looked up afresh, since the hit may have killed or moved the target.
        monster *there = unburied_monster_at(beam_hit_position.x, beam_hit_position.y);
        if (there && there->shopkeeper) {
            // The first character is tested before the search because strchr would find the list's
            // terminator if given a zero.
            bool same_shop = hero.shops_here[0] &&
                             std::strchr(rooms_at_square(there->x, there->y, room_shop_base), hero.shops_here[0]);
            if (!same_shop) shopkeeper_pursues(there);
        }
        // The object no longer exists or has a new owner, so o must not be touched below.
        if (gone) return;
    }
    if (hero_engulfed()) {
        object_in_flight = nullptr;
        if (o != worn_ball) monster_takes_object(hero.holder, o);
        return;
    }
    // The hammer turns back in 99 of 100 throws, and an unimpaired hero catches it in 99 of 100 of
    // those, about 98 in 100 together.
    if (o->artifact == artifact_thunder_hammer && hero_role_is(role_valkyrie) && rand_below(100)) {
        show_return_flight(o);
        if (!impaired && rand_below(100)) {
            show_message("%s to your hand!", the_name_with_verb(o, "return"));
            back_into_hand(o, two_weapon);
            if (is_in_sight(beam_hit_position.x, beam_hit_position.y))
                update_square(beam_hit_position.x, beam_hit_position.y);
            return;
        }
        // A missed catch lands harmlessly half the time; otherwise n is 1 and the blow starts at 2
        // to 4 points.
        int n = rand_below(2);
        const char *feet = plural_of(hero_body_part(body_foot));
        if (n == 0) {
            const char *where = hero_levitating() || form_floats() ? "beneath" : "at";
            if (hero_blind())
                show_message("Something lands %s your %s.", where, feet);
            else
                show_message("%s back to you, landing %s your %s.", the_name_with_verb(o, "return"), where, feet);
        } else {
            int damage = n + roll_die(3);
            queue_map_effect(hero.x, hero.y, map_effect_hit);
            if (hero_blind())
                show_message("%s your %s!", the_name_with_verb(o, "hit"), hero_body_part(body_arm));
            else
                show_message("%s back toward you, hitting your %s!", the_name_with_verb(o, "fly"),
                             hero_body_part(body_arm));
            artifact_special_hit(nullptr, &hero_monster, o, &damage, 0);
            take_damage(damage, object_short_name(o), has_proper_name(o) ? 1 : 0);
        }
        object_in_flight = nullptr;
        // Once it has flown back, the hammer comes to rest at the hero's square and not where it
        // struck.
        if (!send_object_downstairs(o, hero.x, hero.y, false)) place_dropped_object(o);
        return;
    }
    land_thrown_object(o, beam_hit_position.x, beam_hit_position.y);
}

// Takes over the gold object: each way out returns it to the purse, gives it to a monster, or
// leaves it to the floor or the stairs.
int throw_gold(object *gold) {
    if (!hero.dx && !hero.dy && !hero.dz) {
        return_gold_to_purse(gold);
        msg_you("cannot throw gold at yourself.");
        return 0;
    }
    if (hero_engulfed()) {
        monster *engulfer = hero.holder;
        if (kind_has1(engulfer->kind, mf1::animal))
            show_message("The gold disappears in the %s's entrails.", monster_bare_name(engulfer));
        else
            show_message("The gold disappears into %s.", monster_the_name(engulfer));
        // A monster holds gold as a plain sum, so the amount is added and the object itself is
        // freed.
        engulfer->gold += gold->quantity;
        dealloc_obj(gold);
        return 1;
    }
    int x = hero.x, y = hero.y;
    if (hero.dz) {
        if (hero.dz < 0 && !on_air_level() && !hero_under_water() && !on_water_level()) {
            msg_the("gold hits the %s, then falls back on top of your %s.", ceiling_word(x, y),
                    hero_body_part(body_head));
            if (worn_helmet) show_message("Fortunately, you are wearing a helmet!");
        }
    } else {
        int range = condensed_strength() / 2 - static_cast<int>(gold->weight) / 40;
        int fx = hero.x + hero.dx, fy = hero.y + hero.dy;
        // With a wall or shut door right in front, the beam is not walked and the gold falls at
        // the hero's feet, because x and y still hold the hero's square.
        if (within_map_array(fx, fy) && !is_solid_type(level_cell(fx, fy).terrain) && !door_is_shut(fx, fy)) {
            object *walking = gold;
            monster *m = walk_beam(hero.dx, hero.dy, range, thrown_weapon, nullptr, nullptr, &walking);
            if (m) {
                // True means the monster kept the gold; otherwise it drops where the beam ended.
                if (gold_meets_monster(m, gold)) return 1;
            } else if (send_object_downstairs(gold, beam_hit_position.x, beam_hit_position.y, false)) {
                return 1;
            }
            x = beam_hit_position.x;
            y = beam_hit_position.y;
        }
    }
    if (flooreffects(gold, x, y, "fall")) return 1;
    if (hero.dz > 0) msg_the("gold hits the %s.", surface_word(x, y));
    place_object(gold, x, y);
    if (hero.shops_here[0]) sell_dropped_object(gold, gold->x, gold->y);
    merge_with_floor_pile(gold);
    update_square(x, y);
    return 1;
}

// Settles the account for an object thrown by a hero inside a shop, by where it ended up and
// whether it broke. x and y are the landing square, while charges are made at the hero's square.
void settle_thrown_shop_goods(object *o, int x, int y, bool broken) {
    if (!hero.shops_here[0] || !shopkeeper_at(hero.x, hero.y)) return;
    if (broken) {
        if (o->unpaid) {
            // The charge is made before the object leaves the bill, and the same order holds for
            // goods thrown out of the shop below.
            charge_stolen_goods(o, hero.x, hero.y, keeper_peaceful_at(hero.x, hero.y), false);
            remove_from_bill_tree(o);
        }
        o->no_charge = true;
        return;
    }
    bool own_shop_floor = on_shop_floor_for_sale(x, y) && std::strchr(rooms_at_square(x, y, room_shop_base),
                                                                       hero.shops_here[0]);
    if (own_shop_floor) {
        if (!on_shop_floor_for_sale(hero.x, hero.y)) return;
        monster *keeper = shopkeeper_at(x, y);
        // Unpaid goods that land back on the shop's floor are simply returned, so they leave the
        // bill without a charge. The hero's own goods are offered for sale, unless the keeper
        // stands on that very square.
        if (o->unpaid)
            remove_from_bill_tree(o);
        else if (!keeper || keeper->x != x || keeper->y != y)
            sell_dropped_object(o, x, y);
    } else if (o->unpaid) {
        charge_stolen_goods(o, hero.x, hero.y, keeper_peaceful_at(hero.x, hero.y), false);
        remove_from_bill_tree(o);
    }
}
