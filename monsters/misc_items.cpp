// The items a monster uses to make itself stronger (gain level,
// invisibility, speed, polymorph, the bullwhip against the hero's weapon)
// and the one a new monster may carry for that; what a collecting monster
// wants to pick up; and the cure of a monster turning to stone.

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/text_utils.h"
#include "core/turn_cycle.h"
#include "core/window_port.h"
#include "display/glyph_buffer.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/object_naming.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_creation.h"
#include "monsters/monster_death.h"
#include "monsters/monster_items.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_life.h"
#include "monsters/monster_transfers.h"
#include "monsters/monster_turn.h"
#include "monsters/pets.h"
#include "monsters/worms.h"
#include "objects/artifacts.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"
#include "objects/worn_items.h"

namespace {

// The miscellaneous choices, in scan order.
enum : int {
    // Zero means nothing chosen. find_misc_item leaves one of these values in monster_choice for
    // use_misc_item to act on. They are only compared for equality, so their numeric order doesn't
    // set the priority.
    misc_none = 0,
    misc_gain_level,
    misc_bullwhip,
    misc_make_invisible,
    misc_invisibility,
    misc_speed_wand,
    misc_speed_potion,
    misc_polymorph_wand,
    misc_polymorph_potion,
    misc_polymorph_trap,
};

// A peaceful monster won't vanish from a hero who couldn't see it afterwards. One with a gaze
// attack stays visible unless it is cancelled.
bool may_turn_invisible(const monster *m) {
    return !m->invisible && !m->invisibility_blocked && (!m->peaceful || hero_sees_invisible()) &&
           (!has_attack_type(m->kind, attack_gaze) || m->cancelled);
}
bool may_speed_up(const monster *m) { return m->speed != speed_fast && !m->vault_guard; }
// The limit of 6 keeps stronger monsters from risking their form, and it matches the difficulty of
// 5 or less at which random_misc_item hands out polymorph items.
bool may_polymorph(const monster *m) {
    return !m->shape_changer && kind_difficulty[monsndx(m->kind)] < 6;
}
bool gain_level_allowed(const monster *m, const object *o) {
    // A cursed potion can carry the drinker off the level, so guards, shopkeepers and priests
    // accept it only uncursed.
    return !o->cursed || !(m->vault_guard || m->shopkeeper || m->temple_priest);
}
bool bullwhip_ready(const monster *m, const object *o) {
    // A squared distance of 1 means straight beside the hero; a diagonal neighbour is at 2 and
    // can't use the whip. The whip must already be in hand, as no turn is spent here on wielding
    // it.
    return o == m->wielded && squared_distance(m->x, m->y, hero.x, hero.y) == 1 && worn_weapon && !m->peaceful;
}

// A row ties an item kind to the choice it leads to and the test the monster must pass. Rows stand
// in order of preference, because the scan in find_misc_item stops at the row of the current
// choice.
struct misc_row {
    int choice;
    int kind;
    bool (*condition)(const monster *m);
};
const misc_row misc_rows[] = {
    // choice                 item                      condition
    {misc_make_invisible,   kind_wand_make_invisible, may_turn_invisible},
    {misc_invisibility,     kind_potion_invisibility, may_turn_invisible},
    {misc_speed_wand,       kind_wand_speed_monster,  may_speed_up},
    {misc_speed_potion,     kind_potion_speed,        may_speed_up},
    {misc_polymorph_wand,   kind_wand_polymorph,      may_polymorph},
    {misc_polymorph_potion, kind_potion_polymorph,    may_polymorph},
};
static_assert(sizeof misc_rows / sizeof misc_rows[0] == 6);

void choose_misc(object *o, int misc) {
    // The item is only pointed to, still in the monster's inventory, so the choice must be used
    // before that inventory changes.
    monster_choice.misc_item = o;
    monster_choice.misc = misc;
}

bool look_for_polymorph_trap(monster *m) {
    for (int x = m->x - 1; x <= m->x + 1; ++x) {
        for (int y = m->y - 1; y <= m->y + 1; ++y) {
            if (x == hero.x && y == hero.y) continue;
            // The monster's own square is in the scanned block too and drops out here, because the
            // monster itself occupies it. The map test comes first to keep the grid index in
            // range.
            if (on_playable_map(x, y) && monster_grid[x][y]) continue;
            level_trap *t = usable_trap_beside(m, x, y);
            if (!t || t->kind != trap_polymorph) continue;
            // No item is recorded for a trap, so misc_item keeps the null set at the start of
            // find_misc_item. The first fitting square ends the search, going column by column
            // from the west.
            monster_choice.misc = misc_polymorph_trap;
            monster_choice.trap_x = x;
            monster_choice.trap_y = y;
            return true;
        }
    }
    return false;
}

bool is_lizard_or_acidic_corpse(const object *o) {
    // The kind number is checked before kind_of uses it further down. Green slime is excluded even
    // where its kind has the acidic bit.
    if (o->kind != kind_corpse || !valid_kind_number(o->corpse_kind)) return false;
    return o->corpse_kind == mk_lizard ||
           (kind_has1(kind_of(o->corpse_kind), mf1::acidic) && o->corpse_kind != mk_green_slime);
}
// "the jackal's", "its", "the Riders'": the possessive of a name.
const char *possessive_of_name(const char *name) {
    char *out = next_name_buffer();
    size_t n = std::strlen(name);
    if (std::strcmp(name, "it") == 0 || std::strcmp(name, "It") == 0)
        std::snprintf(out, 256, "%ss", name);
    else if (n && (name[n - 1] == 's' || name[n - 1] == 'S'))
        std::snprintf(out, 256, "%s'", name);
    else
        std::snprintf(out, 256, "%s's", name);
    return out;
}

int use_bullwhip(monster *m, object *whip, bool vismon) {
    object *weapon = worn_weapon;
    // Four attempts in five end here without a message, and the 0 tells the caller that nothing
    // was done.
    if (!weapon || rand_below(5)) return 0;
    const char *whip_name = vismon ? "The bullwhip" : "A whip";
    // The four outcomes are equally likely at first: 0 slips free, 1 drops the weapon under the
    // monster, 2 drops it under the hero and 3 puts it in the monster's inventory. The checks
    // below can still change the outcome.
    int where = rand_below(4);
    char weapon_name[256];
    // The name is copied while the hero still holds the weapon, because the later messages use it
    // after the weapon has left the inventory.
    std::snprintf(weapon_name, sizeof weapon_name, "%s", with_article_the(object_short_name(weapon)));
    bool both_hands = (weapon->object_class == weapon_class || weapon->object_class == tool_class) &&
                      (object_kinds[weapon->kind].bits & kb_big);
    const char *hand = hero_body_part(body_hand);
    char hands[64];
    std::snprintf(hands, sizeof hands, "%s", both_hands ? plural_of(hand) : hand);
    (void)whip;
    if (vismon) show_message("%s flicks a bullwhip towards your %s!", monster_the_name_cap(m), hands);
    // The ball can't be pulled away, but the attempt still counts as an action and returns 1.
    if (weapon->kind == kind_heavy_iron_ball) {
        show_message("%s fails to wrap around %s.", whip_name, weapon_name);
        return 1;
    }
    show_message("%s wraps around %s you're wielding!", whip_name, weapon_name);
    // A welded weapon can't leave the hand, so the outcome is forced to slipping free, whatever
    // was rolled.
    if (weapon_is_welded(weapon)) {
        bool plural = weapon->quantity > 1 || weapon->artifact == art_eyes_of_the_overworld;
        show_message("%s welded to your %s%c", plural ? "They are" : "It is", hands,
                     weapon->blessing_known ? '.' : '!');
        where = 0;
    }
    if (where == 0) {
        msg_the("whip slips free.");
        return 1;
    }
    // A monster that silver hurts doesn't take a silver weapon into its own inventory; it flings
    // it to the hero's square instead.
    if (where == 3 && kind_material(weapon->kind) == mat_silver && silver_sensitive(m->kind)) where = 2;
    // The weapon must leave the hero's inventory and hand before it is placed anywhere else, or it
    // would belong to two places at once.
    remove_from_inventory(weapon);
    primary_weapon_gone();
    switch (where) {
        case 1:
            show_message("%s yanks %s from your %s!", monster_the_name_cap(m), weapon_name, hands);
            place_object(weapon, m->x, m->y);
            update_square(m->x, m->y);
            break;
        case 2:
            show_message("%s yanks %s to the %s!", monster_the_name_cap(m), weapon_name, surface_word(hero.x, hero.y));
            place_dropped_object(weapon);
            break;
        default:
            show_message("%s snatches %s!", monster_the_name_cap(m), weapon_name);
            monster_takes_object(m, weapon);
            break;
    }
    return 1;
}

int use_gain_level(monster *m, object *potion, bool vismon, bool oseen) {
    monster_quaff_message(m, potion);
    if (!potion->cursed) {
        if (vismon) show_message("%s seems more experienced.", monster_the_name_cap(m));
        if (oseen) record_discovery(kind_potion_gain_level, true, false);
        // The potion goes before the growth, because a null from grow_monster means the monster is
        // no longer there to take it from. In that case the function returns 1 without touching m
        // again.
        monster_uses_up_object(m, potion);
        if (!grow_monster(m, nullptr)) return 1;
        return 2;
    }
    level_id above;
    bool rises = false;
    if (rise_up_allowed(m->x, m->y, hero.level)) {
        get_level(&above, level_depth(hero.level) - 1);
        // The target is one level up, so depth 5 asks for depth 4. If get_level gives back the
        // hero's current level there is nowhere to rise to, and the monster only looks uneasy.
        rises = !(above.dungeon == hero.level.dungeon && above.level == hero.level.level);
    }
    // The player is asked to name the potion only if its kind is neither known nor already named.
    // Both branches ask before the potion is used up, since the call needs the object.
    bool unnamed = !kind_has(kind_potion_gain_level, kf_name_known) && !object_kinds[kind_potion_gain_level].user_name;
    if (rises) {
        if (vismon)
            show_message("%s rises up, through the %s!", monster_the_name_cap(m), ceiling_word(m->x, m->y));
        if (unnamed) call_object_kind(potion);
        monster_uses_up_object(m, potion);
        send_monster_to_level(m, ledger_number(above), monster_arrives_random, nullptr);
        return 2;
    }
    if (vismon) show_message("%s looks uneasy.", monster_the_name_cap(m));
    if (unnamed) call_object_kind(potion);
    monster_uses_up_object(m, potion);
    return 2;
}

int use_invisibility(monster *m, object *o, bool wand, bool vismon, bool oseen) {
    char name[256];
    // The name is fixed before the monster vanishes, when it can still be named as seen. The
    // capitalized form opens the first message below, and the plain form stands in the middle of
    // the other.
    std::snprintf(name, sizeof name, "%s", hero_sees_invisible() ? monster_the_name_cap(m) : monster_the_name(m));
    if (wand) {
        monster_zap_message(m, o, true);
        --o->enchantment;
    } else {
        monster_quaff_message(m, o);
    }
    make_monster_invisible(m);
    // vismon was taken before the change, so it still tells whether the hero was watching. The
    // flag is tested again in case the monster didn't turn invisible.
    if (vismon && m->invisible) {
        if (hero_sees_invisible()) {
            show_message("%s body takes on a %s transparency.", possessive_of_name(name),
                         hero_hallucinating() ? "normal" : "strange");
        } else {
            show_message("Suddenly you cannot see %s.", name);
        }
        if (oseen) record_discovery(o->kind, true, false);
    }
    if (wand) return 2;
    // The curse is read and acted on while the potion still exists; using it up comes last.
    if (o->cursed) aggravation_vision(m);
    monster_uses_up_object(m, o);
    return 2;
}

}  // namespace

bool find_misc_item(monster *m) {
    // Old results are cleared first, so an early return can't leave a choice made for another
    // monster.
    monster_choice.misc_item = nullptr;
    monster_choice.misc = misc_none;
    const monster_kind *kind = m->kind;
    if (kind_has1(kind, mf1::animal | mf1::mindless)) return false;
    if (hero_engulfed() && hero.holder == m) return false;
    // The limit is about six squares from where the monster believes the hero to be: an offset of
    // 6 and 0 gives 36 and passes, while 6 and 1 gives 37 and fails.
    if (squared_distance(m->x, m->y, m->believed_x, m->believed_y) >= 37) return false;
    // A trap is tried before the test for hands, because stepping on it needs none. When one is
    // found the inventory isn't searched at all.
    if (hero.holder != m && kind->speed > 0 && may_polymorph(m) && look_for_polymorph_trap(m)) return true;
    if (kind_has1(kind, mf1::no_hands)) return false;
    int &misc = monster_choice.misc;
    for (object *o = m->minvent; o; o = o->next) {
        // A later potion of gain level replaces any choice.
        if (o->kind == kind_potion_gain_level && gain_level_allowed(m, o)) choose_misc(o, misc_gain_level);
        // Once the whip is chosen, only a potion of gain level can replace it.
        if (misc == misc_bullwhip) continue;
        if (o->kind == kind_bullwhip && bullwhip_ready(m, o)) choose_misc(o, misc_bullwhip);
        for (const misc_row &row : misc_rows) {
            // Reaching the row of the current choice ends the scan for this object, so only
            // earlier rows can replace it. With a speed wand chosen, a potion of invisibility
            // takes over but a polymorph wand doesn't. Gain level has no row, so a later item from
            // the table can replace it.
            if (misc == row.choice) goto next_object;
            // For wands enchantment holds the charges, and an empty one is passed over. Potions
            // pass whatever their value.
            bool charged = o->object_class != wand_class || o->enchantment > 0;
            if (o->kind == row.kind && charged && row.condition(m)) choose_misc(o, row.choice);
        }
    next_object:;
    }
    return misc != misc_none;
}

int use_misc_item(monster *m) {
    object *o = monster_choice.misc_item;
    // A nonzero result ends the action and goes straight to the caller. For a trap the item passed
    // here is null.
    int mishap = item_mishap_check(m, o);
    if (mishap) return mishap;
    bool vis = is_in_sight(m->x, m->y);
    bool vismon = hero_sees_monster(m);
    // Kinds become known to the hero only when there is an item and the monster using it is seen.
    bool oseen = o && vismon;
    switch (monster_choice.misc) {
        case misc_gain_level: return use_gain_level(m, o, vismon, oseen);
        case misc_make_invisible: return use_invisibility(m, o, true, vismon, oseen);
        case misc_invisibility: return use_invisibility(m, o, false, vismon, oseen);
        case misc_speed_potion:
            monster_quaff_message(m, o);
            // The potion is handed to the speed change as its cause, so it must not be used up
            // until afterwards.
            change_monster_speed(m, 1, o);
            monster_uses_up_object(m, o);
            return 2;
        case misc_speed_wand:
            monster_zap_message(m, o, true);
            --o->enchantment;
            change_monster_speed(m, 1, o);
            return 2;
        case misc_polymorph_wand:
            monster_zap_message(m, o, true);
            --o->enchantment;
            change_monster_form(m, new_form_for_monster(m), true, false);
            if (oseen) record_discovery(kind_wand_polymorph, true, false);
            return 2;
        case misc_polymorph_potion:
            monster_quaff_message(m, o);
            // The message comes before the change so that it names the old form.
            if (vismon) show_message("%s suddenly mutates!", monster_the_name_cap(m));
            change_monster_form(m, new_form_for_monster(m), false, false);
            if (oseen) record_discovery(kind_potion_polymorph, true, false);
            monster_uses_up_object(m, o);
            return 2;
        case misc_polymorph_trap: {
            int x = monster_choice.trap_x, y = monster_choice.trap_y;
            if (vismon)
                show_message("%s deliberately %s onto a polymorph trap!", monster_the_name_cap(m),
                             plural_of(locomotion_verb(m->kind, "jump")));
            // The trap is revealed if its user's square is in sight, even when the monster itself
            // can't be seen.
            if (vis) {
                if (level_trap *t = trap_at_spot(x, y)) reveal_trap(t);
            }
            step_onto(m, x, y);
            // The new form is left to change_monster_form here, while the wand and the potion pass
            // one from new_form_for_monster.
            change_monster_form(m, nullptr, false, false);
            return 2;
        }
        case misc_bullwhip: return use_bullwhip(m, o, vismon);
        default:
            impossible("%s wanted to perform action %d?", monster_the_name_cap(m), monster_choice.misc);
            return 0;
    }
}

const monster_kind *new_form_for_monster(monster *m) {
    object *armor = mon_worn_in_slot(m, worn_bit_armor);
    if (armor) {
        // The offset within the scales is reused within the dragons, so both ranges must keep the
        // same color order. Scales two places after gray give the kind two places after the gray
        // dragon. The mail range below relies on the same rule.
        if (armor->kind >= kind_gray_dragon_scales && armor->kind <= kind_yellow_dragon_scales)
            return kind_of(mk_gray_dragon + (armor->kind - kind_gray_dragon_scales));
        if (armor->kind >= kind_gray_dragon_scale_mail && armor->kind <= kind_yellow_dragon_scale_mail)
            return kind_of(mk_gray_dragon + (armor->kind - kind_gray_dragon_scale_mail));
    }
    return rndmonst();
}

void aggravation_vision(monster *m) {
    show_message("For some reason, %s presence is known to you.", possessive_of_name(monster_the_name_sure(m)));
    // The map is emptied so that only the monster and the hero are drawn on it. After the window
    // has been shown, redraw_map brings back the rest.
    clear_map_window();
    if (active_port.keep_in_view) active_port.keep_in_view(m->x, m->y);
    display_monster(m->x, m->y, m, monster_detected, false);
    show_glyph(hero.x, hero.y, hero_or_steed_glyph());
    msg_you_feel("aggravated at %s.", monster_the_name_sure(m));
    if (active_port.show_window) active_port.show_window(map_window_id, true);
    redraw_map();
    // An unconscious hero's remaining helpless time is cut to -1, with a message to go with the
    // waking.
    if (hero_is_unconscious()) {
        multi_turns = -1;
        wake_message = "Aggravated, you are jolted into full consciousness.";
    }
    update_square(m->x, m->y);
    // If the hero can't spot the monster normally once the map is back, a remembered mark keeps
    // its position visible.
    if (!hero_spots_monster(m)) remember_unseen_monster(m->x, m->y);
}

bool monster_wants_item(const monster *m, const object *o) {
    const monster_kind *kind = m->kind;
    if (kind_has1(kind, mf1::animal | mf1::mindless) || kind == kind_of(mk_ghost)) return false;
    // The value counts charges only for the wands and horns below. Other kinds don't look at it,
    // so the sign of their enchantment doesn't matter.
    bool charged = o->enchantment > 0;
    switch (o->kind) {
        case kind_potion_speed:
        case kind_wand_speed_monster: return m->speed != speed_fast && (o->kind != kind_wand_speed_monster || charged);
        case kind_potion_invisibility:
        case kind_wand_make_invisible:
            // This is stricter than may_turn_invisible about gaze attacks, since being cancelled
            // doesn't help, but it doesn't ask whether the monster is peaceful.
            return !m->invisible && !m->invisibility_blocked && !has_attack_type(kind, attack_gaze) &&
                   (o->kind != kind_wand_make_invisible || charged);
        case kind_amulet_of_life_saving: return !kind_is_nonliving(kind);
        case kind_amulet_of_reflection: return true;
        case kind_fire_horn:
        case kind_frost_horn: return charged;
        case kind_pick_axe: return kind_has1(kind, mf1::needs_pick);
        case kind_unicorn_horn: return !o->cursed && !(kind->mclass == mclass_unicorn && kind_has2(kind, mf2::likes_gems));
        case kind_corpse:
            // With gloves on, a petrifying corpse is wanted for its own sake. Otherwise a corpse
            // is of interest only as a cure for stoning, and so only to a monster that doesn't
            // resist it.
            if (mon_worn_in_slot(m, worn_bit_gloves) && is_petrifying_kind(o->corpse_kind)) return true;
            return !(m->resistances & mres::stoning) && is_lizard_or_acidic_corpse(o);
        case kind_egg: return is_petrifying_kind(o->corpse_kind);
        case kind_potion_confusion:
        case kind_potion_paralysis:
        case kind_potion_healing:
        case kind_potion_extra_healing:
        case kind_potion_gain_level:
        case kind_potion_sleeping:
        case kind_potion_full_healing:
        case kind_potion_polymorph:
        case kind_potion_acid: return true;
        case kind_potion_blindness: return !has_attack_type(kind, attack_gaze);
        case kind_scroll_create_monster:
        case kind_scroll_teleportation:
        case kind_scroll_earth: return true;
        case kind_wand_digging: return charged && kind->mclass != mclass_eye;
        case kind_wand_polymorph: return charged && kind_difficulty[monsndx(kind)] < 6;
        case kind_wand_magic_missile:
        case kind_wand_fire:
        case kind_wand_cold:
        case kind_wand_sleep:
        case kind_wand_death:
        case kind_wand_lightning:
        case kind_wand_create_monster:
        case kind_wand_striking:
        case kind_wand_teleportation: return charged;
        default: return false;
    }
}

bool monster_cures_stoning(monster *m, bool by_hero) {
    // A monster that resists needs no cure, and one that is busy eating, unable to move or asleep
    // can't take one.
    if ((m->resistances & mres::stoning) || m->eating_turns > 0 || !m->can_move || m->asleep) return false;
    for (object *o = m->minvent; o; o = o->next) {
        if (o->kind == kind_potion_acid || is_lizard_or_acidic_corpse(o)) {
            // The first cure found is used, and the loop returns at once because the item may be
            // gone and its link with it. True means a cure was taken, not that the monster lived,
            // as the acid can kill it.
            monster_eats_cure(m, o, by_hero, true);
            return true;
        }
    }
    return false;
}

void monster_eats_cure(monster *m, object *item, bool by_hero, bool stoning) {
    bool corpse = item->kind == kind_corpse;
    // The meal size and the flags below are all read before the item is used up. For a potion the
    // nutrition is 0, which later skips the feeding of a pet.
    int nutrition = corpse ? pet_meal_size(m, item) : 0;
    change_monster_speed(m, -3, nullptr);
    bool seen = hero_sees_monster(m);
    bool potion = item->object_class == potion_class;
    bool acidic = item->kind == kind_potion_acid ||
                  (corpse && valid_kind_number(item->corpse_kind) && kind_has1(kind_of(item->corpse_kind), mf1::acidic));
    bool lizard = corpse && item->corpse_kind == mk_lizard;
    if (seen) {
        char name[256];
        std::snprintf(name, sizeof name, "%s", monster_the_name_cap(m));
        int quantity = item->quantity;
        // The quantity is set to 1 for a moment so that the name describes a single item from a
        // stack. It must be restored before one is used up, or the rest of the stack would be
        // lost.
        item->quantity = 1;
        const char *what = name_from_afar(item, object_full_name);
        item->quantity = quantity;
        show_message("%s %ss %s.", name, potion ? "quaff" : "eat", what);
    } else if (gflags.sound) {
        msg_you_hear("%s.", potion ? "drinking" : "chewing");
    }
    monster_uses_up_object(m, item);
    if (acidic && !(m->resistances & mres::acid)) {
        // The damage is 1 to 15, so a monster with 10 hit points dies on a roll of 10 or more.
        m->hit_points -= roll_die(15);
        show_message("%s has a very bad case of stomach acid.", monster_the_name_cap(m));
    }
    if (m->hit_points < 1) {
        show_message("%s dies!", monster_the_name_cap(m));
        // The death is credited to the hero only when the caller says the hero caused the stoning.
        // After either call the function returns without touching the monster again.
        if (by_hero) monster_killed_by_hero(m, 0);
        else monster_dies(m);
        return;
    }
    if (stoning && seen) {
        if (hero_hallucinating())
            show_message("What a pity - %s just ruined a future piece of art!", monster_the_name(m));
        else
            show_message("%s seems limber!", monster_the_name_cap(m));
    }
    if (lizard && m->confused) {
        m->confused = false;
        if (seen) show_message("%s seems steadier now.", monster_the_name_cap(m));
    }
    if (m->tameness > 0 && !m->minion && nutrition && has_pet_extension(m)) {
        // The meal counts from now if the hunger time has already passed. At clock 1000 a meal of
        // 50 moves a hunger time of 900 to 1050, and one of 1200 to 1250.
        int32_t since = std::max<int32_t>(pet_field(m, pet_hunger_time), static_cast<int32_t>(world_clock));
        set_pet_field(m, pet_hunger_time, since + nutrition);
        m->confused = false;
    }
    m->last_move_turn = static_cast<int32_t>(turn_count);
}

int random_misc_item(const monster *m) {
    const monster_kind *kind = m->kind;
    if (kind_uses_no_items(kind)) return 0;
    int d = kind_difficulty[monsndx(kind)];
    // Weak monsters get a polymorph item one time in 30, and five in six of those are potions.
    // When the roll fails, the choices below are still open.
    if (d <= 5 && !rand_below(30)) return rand_below(6) ? kind_potion_polymorph : kind_wand_polymorph;
    if (!rand_below(40) && !kind_is_nonliving(kind)) return kind_amulet_of_life_saving;
    switch (rand_below(3)) {
        case 0:
            // A guard gets nothing here instead of another roll, because may_speed_up would never
            // let it use the item.
            if (m->vault_guard) return 0;
            return rand_below(6) ? kind_potion_speed : kind_wand_speed_monster;
        case 1:
            // This agrees with may_turn_invisible: a peaceful monster wouldn't use the item while
            // the hero can't see invisible things, so it gets none.
            if (m->peaceful && !hero_sees_invisible()) return 0;
            return rand_below(6) ? kind_potion_invisibility : kind_wand_make_invisible;
        default: return kind_potion_gain_level;
    }
}
