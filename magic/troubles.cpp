// The troubles a god may take away: the list of them in the order they are
// looked for (the worst first), the cursed thing that troubles the hero most,
// and how each one is fixed.

#include <cstdio>

#include "combat/combat.h"
#include "core/attributes.h"
#include "core/encumbrance.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/map_geometry.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/text_utils.h"
#include "display/monster_names.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "magic/gods.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "objects/artifacts.h"
#include "objects/floor.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/objects.h"
#include "objects/worn_items.h"
#include "storage/game_end.h"

namespace {

// Finds the worst thing wrong with the hero and puts it right. worst_trouble runs its tests from
// the gravest down and returns the code of the first that holds; fix_worst_trouble takes such a
// code and applies the cure. Both lean on the same predicates and the same search for cursed
// things. Only the code passes between them, so a cure looks up its object afresh and counts on
// the hero's state being what it was when the code was found.
bool has_timeout(int property) { return property_timeout(property) != 0; }

bool cursed_worn(const object *o, int kind) { return o && o->kind == kind && o->cursed; }

// Takes the first match in pack order. The filter is a plain function pointer, so a lambda passed
// here can't capture anything.
object *cursed_in_pack(bool (*wanted)(const object *)) {
    for (object *o = invent; o; o = o->next)
        if (o->cursed && wanted(o)) return o;
    return nullptr;
}

// A handless form that cannot leave its shape, or is held in it by a cursed
// amulet of unchanging.
bool stuck_in_handless_form() {
    if (!hero_polymorphed() || !hero_form_has_no_hands()) return false;
    // Without unchanging, the form itself can be undone, so being handless is enough. With it,
    // only a cursed amulet counts, because fix_unusable_hands can lift that curse but has no cure
    // for unchanging from another source.
    if (!hero_unchanging()) return true;
    object *amulet = wearing_unchanging_amulet();
    return amulet && amulet->cursed;
}

bool neighbour_blocked(int dx, int dy) {
    int x = hero.x + dx, y = hero.y + dy;
    // The map test comes first so that level_cell is not asked about a square off the map.
    if (!on_playable_map(x, y) || is_solid_type(level_cell(x, y).terrain)) return true;
    // boulder_wall_at takes the step from the hero, not the square. A form that throws boulders
    // isn't held in by them.
    return boulder_wall_at(dx, dy) && !kind_has2(hero_form(), mf2::throws_boulders);
}

bool stuck_in_rock() {
    if (property_words_set(prop_passes_walls) || kind_has1(hero_form(), mf1::passes_walls)) return false;
    // One open neighbour among the eight settles it; the hero's own square is skipped, since
    // standing on it proves nothing.
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if ((dx || dy) && !neighbour_blocked(dx, dy)) return false;
    return true;
}

// What keeps a worn ring of levitation on, or none.
object *ring_keeping_levitation(object *ring) { return stuck_ring(ring, kind_ring_levitation); }

bool low_hit_points() {
    int hp = current_hit_points();
    int most = hero_polymorphed() ? hero.polyform_hp_max : hero.hp_max;
    // Low means 5 or fewer, or at most a seventh of the maximum. With a maximum of 70, 10 points
    // count (70 >= 70) and 11 do not (70 < 77). The product is taken in 64 bits so that it can't
    // overflow.
    return hp <= 5 || most >= 7 * static_cast<int64_t>(hp);
}

// The uncursing step of a fix, with the glow text given (none: the
// object's name with "softly glow").
void uncurse_with_glow(object *o, const char *glow) {
    // A cure that finds no object disagrees with the trouble it was called for; that is reported
    // and nothing is changed.
    if (!o) {
        impossible("fix_worst_trouble: nothing to uncurse.");
        return;
    }
    uncurse_object(o);
    if (!hero_blind()) {
        msg_your("%s %s.", glow ? glow : counted_name_with_verb(o, "softly glow"), shown_colour_name("amber"));
        // The amber glow gives the lifted curse away, so the object's state becomes known only to
        // a hero who can see it.
        o->blessing_known = true;
    }
    notify_inventory_changed();
}

// Names the hand when the object is a worn ring, and otherwise leaves the wording to the object's
// own name. A null passes both tests and is reported by uncurse_with_glow.
void uncurse_ring_or_other(object *o) {
    const char *glow = nullptr;
    if (o && o == worn_left_ring) glow = "left ring softly glows";
    else if (o && o == worn_right_ring) glow = "right ring softly glows";
    uncurse_with_glow(o, glow);
}

// Counts the eyes of the present form, which for a polymorphed hero need not be two; fix_blindness
// words its message by it.
int eye_count() {
    const monster_kind *form = hero_form();
    if (kind_has1(form, mf1::no_eyes)) return 0;
    if (form == kind_of(mk_cyclops) || form == kind_of(mk_floating_eye)) return 1;
    return 2;
}

void restore_lost_attributes() {
    bool changed = false;
    for (int a = 0; a < attribute_count; ++a)
        if (hero.attributes.attr_current[a] < hero.attributes.attr_max[a]) {
            hero.attributes.attr_current[a] = hero.attributes.attr_max[a];
            changed = true;
        }
    if (changed) gflags.status_redraw = true;
}

void fix_low_hit_points() {
    msg_you_feel("much better.");
    if (hero_polymorphed()) {
        hero.polyform_hp_max += roll_die(5);
        // Six is the least maximum that clears the trouble: at 5 a fully healed hero would still
        // pass the "5 or fewer" test in low_hit_points.
        if (hero.polyform_hp_max <= 5) hero.polyform_hp_max = 6;
        hero.polyform_hp = hero.polyform_hp_max;
    }
    // A maximum that is small for the level grows by 1 to 5. At level 3 the bound is 26, so 25
    // still grows and 26 does not.
    if (hero.hp_max < hero.experience_level * 5 + 11) hero.hp_max += roll_die(5);
    if (hero.hp_max <= 5) hero.hp_max = 6;
    // The hero's own points are refilled even in another form, so a later return to the old shape
    // finds them full.
    hero.hp = hero.hp_max;
    gflags.status_redraw = true;
}

// Serves both hunger troubles; the starving case restores strength separately before calling it.
void fix_hunger() {
    msg_your("%s feels content.", hero_body_part(body_stomach));
    reset_nutrition();
    gflags.status_redraw = true;
}

void fix_unusable_hands() {
    // A welded weapon is dealt with first, and the form is considered only when there is none.
    if (welded_weapon()) {
        uncurse_with_glow(worn_weapon, nullptr);
    } else if (hero_polymorphed() && hero_form_has_no_hands()) {
        // Unchanging rules out a return to the hero's own form, so in that case the amulet's curse
        // is lifted instead.
        if (!hero_unchanging()) {
            msg_your("shape becomes uncertain.");
            revert_to_own_form();
        } else if (object *amulet = wearing_unchanging_amulet(); amulet && amulet->cursed) {
            uncurse_with_glow(amulet, nullptr);
        }
    }
    if (hero_form_has_no_hands() || !has_free_hand()) impossible("fix_worst_trouble: couldn't cure hands.");
}

void fix_cursed_levitation() {
    object *o = nullptr;
    const char *glow = nullptr;
    // Boots, left ring, right ring: the same order as the test in worst_trouble, so the cure picks
    // the object that raised it.
    if (cursed_worn(worn_boots, kind_levitation_boots)) {
        o = worn_boots;
    } else if (object *left = ring_keeping_levitation(worn_left_ring)) {
        o = left;
        // What keeps a ring on may be an object other than the ring. Only the ring itself is
        // described by its hand; anything else glows under its own name.
        if (o == worn_left_ring) glow = "left ring softly glows";
    } else if (object *right = ring_keeping_levitation(worn_right_ring)) {
        o = right;
        if (o == worn_right_ring) glow = "right ring softly glows";
    }
    uncurse_with_glow(o, glow);
}

void fix_cursed_saddle() {
    object *saddle = hero.steed ? mon_worn_in_slot(hero.steed, worn_bit_saddle) : nullptr;
    // No steed or no saddle ends the cure quietly, without the report that uncurse_with_glow
    // makes.
    if (!saddle) return;
    uncurse_object(saddle);
    if (!hero_blind()) {
        char steed[message_line_size];
        // The name is copied to a local buffer because capitalize_first changes its text in place.
        std::snprintf(steed, sizeof steed, "%s", make_possessive(monster_your_name(hero.steed)));
        capitalize_first(steed);
        show_message("%s %s %s.", steed, counted_name_with_verb(saddle, "softly glow"), shown_colour_name("amber"));
        saddle->blessing_known = true;
    }
}

void fix_blindness() {
    int eyes = eye_count();
    const char *eye = hero_body_part(body_eye);
    // One eye gives "eye feels better"; any other count takes the plural, "eyes feel better".
    msg_your("%s feel%s better.", eyes == 1 ? eye : plural_of(eye), eyes == 1 ? "s" : "");
    hero.creamed_turns = 0;
    set_blindness(0, false);
}

void fix_poison() {
    if (hero_hallucinating()) show_message("There's a tiger in your tank.");
    else msg_you_feel("in good health again.");
    restore_lost_attributes();
    // Regained strength can change how heavy the load feels, so this has to follow the restoring.
    report_encumbrance_change();
}

}  // namespace

// Tells whether boulders bar a step in the given direction. With the hero at x 10 and dx 1, the
// boulder is looked for at 11 and the room to push it at 12.
bool boulder_wall_at(int dx, int dy) {
    int x = hero.x + dx, y = hero.y + dy;
    if (!within_map_array(x, y)) return false;
    int boulders = 0;
    for (object *o = object_piles[x][y]; o; o = o->nexthere)
        if (o->kind == kind_boulder) boulders += o->quantity;
    if (boulders == 0) return false;
    // Two or more boulders on the square block it whatever lies behind; only a single one can be
    // pushed.
    if (boulders > 1) return true;
    int bx = x + dx, by = y + dy;
    // The single boulder is stuck if the square beyond is off the map, solid or holds another
    // boulder. The map test must stay first, as it guards level_cell.
    return !on_playable_map(bx, by) || is_solid_type(level_cell(bx, by).terrain) ||
           object_of_kind_at(kind_boulder, bx, by);
}

object *most_troublesome_cursed_item() {
    // A loadstone leads the list only while the load is heavy; with a lighter load it waits until
    // the last search below.
    if (encumbrance_level(0) >= 3)
        if (object *stone = cursed_in_pack([](const object *o) { return o->kind == kind_loadstone; })) return stone;
    // A welded weapon outranks worn things when it is two-handed or a right ring is worn;
    // otherwise it waits until after them.
    if (welded_weapon() && (worn_right_ring || is_two_handed(worn_weapon))) return worn_weapon;
    // The array order is the ranking. Gloves come before rings, and cloak, armor and shirt run
    // from the outside in; empty slots are null and get skipped.
    object *const worn_order[] = {worn_gloves, worn_shield,     worn_cloak,      worn_armor,
                                  worn_helmet, worn_boots,      worn_shirt,      worn_amulet,
                                  worn_left_ring, worn_right_ring, worn_eyewear};
    for (object *o : worn_order)
        if (o && o->cursed) return o;
    if (welded_weapon()) return worn_weapon;
    if (hero.two_weapon && worn_alt_weapon && worn_alt_weapon->cursed) return worn_alt_weapon;
    // Of the things merely carried, only loadstones and luck items count; other cursed objects in
    // the pack are no trouble.
    return cursed_in_pack([](const object *o) { return o->kind == kind_loadstone || carries_luck(o); });
}

// The order of the tests is the ranking, so moving one changes what gets cured first. Several
// later tests rely on earlier ones having already returned.
int worst_trouble() {
    if (has_timeout(prop_stoned)) return trouble_stoned;
    if (has_timeout(prop_slimed)) return trouble_slimed;
    if (has_timeout(prop_strangled)) return trouble_strangled;
    if (hero.trap_turns && hero.trap_type == hold_lava) return trouble_lava;
    if (has_timeout(prop_sick)) return trouble_sick;
    if (hero.hunger_state >= hunger_weak) return trouble_starving;
    if (low_hit_points()) return trouble_low_hit_points;
    if (hero.lycanthropy_kind >= 0) return trouble_lycanthrope;
    // Needs both a heavy load and more than 3 points of strength lost: 18 down to 14 counts, 18
    // down to 15 does not.
    if (encumbrance_level(0) >= 4 && hero.attributes.attr_max[attr_str] - hero.attributes.attr_current[attr_str] > 3)
        return trouble_collapsing;
    if (stuck_in_rock()) return trouble_stuck_in_rock;
    if (cursed_worn(worn_boots, kind_levitation_boots) || ring_keeping_levitation(worn_left_ring) ||
        ring_keeping_levitation(worn_right_ring))
        return trouble_cursed_levitation;
    // Useless hands alone are not enough; there must also be a cause, a weapon or a form, that
    // fix_unusable_hands can work on.
    if ((hero_form_has_no_hands() || !has_free_hand()) && (welded_weapon() || stuck_in_handless_form()))
        return trouble_unusable_hands;
    // Lenses are left out because they do not cover the eyes.
    if (worn_eyewear && worn_eyewear->kind != kind_lenses && worn_eyewear->cursed) return trouble_cursed_blindfold;

    if (worn_ball) return trouble_punished;
    if (cursed_worn(worn_gloves, kind_gauntlets_of_fumbling) || cursed_worn(worn_boots, kind_fumble_boots))
        return trouble_fumbling;
    // Cursed levitation, blindfolds and fumbling have returned by now, so this catches the cursed
    // things without a trouble of their own.
    if (most_troublesome_cursed_item()) return trouble_cursed_items;
    if (hero.steed) {
        object *saddle = mon_worn_in_slot(hero.steed, worn_bit_saddle);
        if (saddle && saddle->kind == kind_saddle && saddle->cursed) return trouble_cursed_saddle;
    }
    // Blindness in its last turn is not counted, nor is any in a form without eyes.
    if (property_timeout(prop_blinded) > 1 && !kind_has1(hero_form(), mf1::no_eyes)) return trouble_blind;
    for (int a = 0; a < attribute_count; ++a)
        if (hero.attributes.attr_current[a] < hero.attributes.attr_max[a]) return trouble_poisoned;
    if (property_words_set(prop_wounded_legs) && !hero.steed) return trouble_wounded_legs;
    // The weak and worse have already returned as starving, so only milder hunger gets here.
    if (hero.hunger_state >= hunger_hungry) return trouble_hungry;
    if (has_timeout(prop_stunned)) return trouble_stunned;
    if (has_timeout(prop_confused)) return trouble_confused;
    // The timeout may run without the hero actually hallucinating, so both are asked.
    if (has_timeout(prop_hallucination) && hero_hallucinating()) return trouble_hallucinating;
    return trouble_none;
}

void fix_worst_trouble(int trouble) {
    switch (trouble) {
        case trouble_stoned:
            msg_you_feel("more limber.");
            set_property_timeout(prop_stoned, 0);
            gflags.status_redraw = true;
            // The text kept for a death by this cause is emptied, so that it doesn't outlast the
            // cure.
            pending_killer_text[0] = 0;
            break;
        case trouble_slimed:
            msg_the("slime disappears.");
            set_property_timeout(prop_slimed, 0);
            gflags.status_redraw = true;
            pending_killer_text[0] = 0;
            break;
        case trouble_strangled:
            // The amulet is used up as well as the timeout cleared, since otherwise the cause
            // would stay round the hero's neck.
            if (worn_amulet && worn_amulet->kind == kind_amulet_of_strangulation) {
                msg_your("amulet vanishes!");
                use_up_one(worn_amulet);
            }
            msg_you("can breathe again.");
            set_property_timeout(prop_strangled, 0);
            gflags.status_redraw = true;
            break;
        case trouble_lava:
            msg_you("are back on solid ground.");
            // If no spot is found the hero stays put, so the hold of the lava is ended here.
            if (!random_teleport_spot(false)) hero.trap_turns = 0;
            break;
        case trouble_sick:
            msg_you_feel("better.");
            set_sickness(0, nullptr, false, sick_food_poisoning | sick_illness);
            break;
        case trouble_starving:
            lose_strength(-1);
            fix_hunger();
            break;
        case trouble_low_hit_points: fix_low_hit_points(); break;
        case trouble_lycanthrope: cure_hero_lycanthropy(true); break;
        case trouble_collapsing:
            // Only strength is given back here; fix_poison restores all the attributes.
            hero.attributes.attr_current[attr_str] = hero.attributes.attr_max[attr_str];
            gflags.status_redraw = true;
            break;
        case trouble_stuck_in_rock:
            msg_your("surroundings change.");
            random_teleport_spot(false);
            break;
        case trouble_cursed_levitation: fix_cursed_levitation(); break;
        case trouble_unusable_hands: fix_unusable_hands(); break;
        case trouble_cursed_blindfold: uncurse_with_glow(worn_eyewear, nullptr); break;
        case trouble_punished:
            msg_your("chain disappears.");
            remove_ball_and_chain();
            break;
        case trouble_fumbling:
            // Gloves before boots, as in worst_trouble. If neither is cursed, the null is reported
            // by uncurse_with_glow.
            uncurse_with_glow(cursed_worn(worn_gloves, kind_gauntlets_of_fumbling) ? worn_gloves
                              : cursed_worn(worn_boots, kind_fumble_boots)          ? worn_boots
                                                                                    : nullptr,
                              nullptr);
            break;
        // The search is run again, and yields the same object as long as the pack and worn things
        // are unchanged.
        case trouble_cursed_items: uncurse_ring_or_other(most_troublesome_cursed_item()); break;
        case trouble_cursed_saddle: fix_cursed_saddle(); break;
        case trouble_blind: fix_blindness(); break;
        case trouble_poisoned: fix_poison(); break;
        case trouble_wounded_legs: heal_hero_legs(); break;
        case trouble_hungry: fix_hunger(); break;
        case trouble_stunned: set_stun(0, true); break;
        case trouble_confused: set_confusion(0, true); break;
        case trouble_hallucinating:
            show_message("Looks like you are back in Kansas.");
            set_hallucination(0, false, 0);
            break;
        // trouble_none and unknown codes do nothing.
        default: break;
    }
}
