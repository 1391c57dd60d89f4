// Casting spells: the 'Z' command with its costs in energy and nutrition,
// the chance of failure by role, armour, attribute and skill, the effects
// (through the wands', potions' and scrolls' effects, or a spell's own),
// and the '+' list of known spells that lets the player reorder them.

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "combat/combat.h"
#include "core/attributes.h"
#include "core/commands.h"
#include "core/encumbrance.h"
#include "core/flags.h"
#include "core/front_end.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/roles.h"
#include "core/window_port.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "magic/magic.h"
#include "magic/zap.h"
#include "monsters/monster.h"
#include "monsters/pets.h"
#include "monsters/shops.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/objects.h"

namespace {

// Lets the player pick a known spell and casts it, or lists the spells and swaps entries.
// choose_spell gives an index into known_spells; cast_spell then checks that the spell can be
// cast, takes the costs, rolls against spell_success_percent and builds a temporary object for
// spell_effect to hand to the wand, potion or scroll code. hero.dx, dy and dz carry the aim, and
// hold a direction for wand-like spells but a map square for bursts. The index also fixes the menu
// letter, so reordering changes the letters.
constexpr int menu_bold = 1;

int spell_kind(int index) { return known_spells[index].kind; }
int spell_level(int index) { return known_spells[index].level; }

bool is_healing_spell(int kind) {
    switch (kind) {
        case kind_spellbook_healing:
        case kind_spellbook_extra_healing:
        case kind_spellbook_cure_blindness:
        case kind_spellbook_cure_sickness:
        case kind_spellbook_restore_ability:
        case kind_spellbook_remove_curse: return true;
        default: return false;
    }
}

// Null counts as not metallic, so an empty armour slot needs no test of its own.
bool metallic(const object *o) { return o && kind_is_metallic(o->kind); }

// The hero's level in the school's skill (0 restricted .. 4 expert).
int school_skill(int kind) {
    int school = spell_school_of(kind);
    // A school outside the skill table reads as 0 instead of indexing past it.
    return school >= 0 && school < skill_count ? hero.skills[school].level : 0;
}

// The menu's letter of a list entry.
char spell_letter(int index) { return static_cast<char>(index < 26 ? 'a' + index : 'A' + index - 26); }

// The spell strikes the hero: its effect, and the damage it does.
void spell_hits_hero(object *spell) {
    // Zero means the spell did no damage, so no cause of death is needed.
    int damage = wand_hits_self(spell, true);
    if (damage) {
        char cause[64];
        std::snprintf(cause, sizeof cause, "zapped %sself with a spell", hero_is_female_own_form() ? "her" : "him");
        take_damage(damage, cause, 2);
    }
}

// The skilled fireball and cone of cold drop several bursts around the
// chosen spot.
void spell_bursts(object *spell) {
    // Giving up the target ends the spell here, but cast_spell has already taken the energy.
    if (!choose_spell_target()) return;
    spell_cast_effect();
    // These are map coordinates, not a direction, and are saved because the loop overwrites
    // hero.dx and hero.dy.
    int centre_x = hero.dx, centre_y = hero.dy;
    bool fire = spell->kind == kind_spellbook_fireball;
    // Derived from the kind's distance to magic missile, so it depends on the order of the
    // spellbook kinds.
    int type = spell->kind - kind_spellbook_magic_missile + 10;
    // Two to nine bursts.
    for (int n = roll_die(8) + 1; n > 0; --n) {
        // All zero means the hero is engulfed, and the burst strikes the hero instead. At
        // experience level 10 the strength passed is 10 / 2 + 1 = 6 plus the bonus.
        if (hero.dx || hero.dy || hero.dz)
            explode_at(hero.dx, hero.dy, type, hero.experience_level / 2 + 1 + spell_damage_bonus(), 0, fire ? 5 : 6);
        else
            spell_hits_hero(spell);
        // The next burst lies at most one square from the centre, not from the burst before it, so
        // the group cannot wander off.
        int x = centre_x + roll_die(3) - 2, y = centre_y + roll_die(3) - 2;
        if (on_playable_map(x, y) && is_in_sight(x, y) && level_cell(x, y).terrain > 12 && !hero_engulfed()) {
            hero.dx = static_cast<int8_t>(x);
            hero.dy = static_cast<int8_t>(y);
        } else {
            // A square that fails the tests puts the next burst on the centre. For an engulfed
            // hero the centre is 0, 0, so the later bursts strike the hero too.
            hero.dx = static_cast<int8_t>(centre_x);
            hero.dy = static_cast<int8_t>(centre_y);
        }
    }
}

// The spells that work as a wand does, in a direction or none.
void wand_like_spell(object *spell, bool at_self) {
    if (kind_direction(spell->kind) == dir_none) {
        spell_cast_effect();
        weffects(spell);
    } else {
        // Three zeros mean the hero is the target. Refusing a direction does not cancel the cast,
        // which goes on with what the displacements then hold.
        if (at_self) hero.dx = hero.dy = hero.dz = 0;
        else if (!ask_direction(nullptr)) msg_the("magical energy is released!");
        spell_cast_effect();
        if (!hero.dx && !hero.dy && !hero.dz) spell_hits_hero(spell);
        else weffects(spell);
    }
    notify_inventory_changed();
}

void cure_sickness_spell() {
    spell_cast_effect();
    // Said before heal_hero is asked for the cure, while the property can still tell whether the
    // hero was ill.
    if (has_property(prop_sick)) msg_you("are no longer ill.");
    if (has_property(prop_slimed)) {
        msg_the("slime disappears!");
        set_property_timeout(prop_slimed, 0);
    }
    heal_hero(0, 0, true, false);
}

// The effect of a working spell; false for a kind that is no spell.
bool spell_effect(object *spell, bool at_self, int skill) {
    switch (spell->kind) {
        case kind_spellbook_fireball:
        case kind_spellbook_cone_of_cold:
            // Below skilled, both spells are aimed in a direction like a wand.
            if (skill >= skill_skilled) {
                spell_bursts(spell);
                return true;
            }
            wand_like_spell(spell, at_self);
            return true;
        case kind_spellbook_dig:
        case kind_spellbook_magic_missile:
        case kind_spellbook_sleep:
        case kind_spellbook_finger_of_death:
        case kind_spellbook_light:
        case kind_spellbook_healing:
        case kind_spellbook_knock:
        case kind_spellbook_force_bolt:
        case kind_spellbook_drain_life:
        case kind_spellbook_slow_monster:
        case kind_spellbook_wizard_lock:
        case kind_spellbook_detect_unseen:
        case kind_spellbook_extra_healing:
        case kind_spellbook_turn_undead:
        case kind_spellbook_polymorph:
        case kind_spellbook_teleport_away:
        case kind_spellbook_cancellation:
        case kind_spellbook_stone_to_flesh: wand_like_spell(spell, at_self); return true;
        case kind_spellbook_detect_monsters:
        case kind_spellbook_haste_self:
        case kind_spellbook_levitation:
        case kind_spellbook_restore_ability:
        case kind_spellbook_detect_treasure:
            // Blessing the temporary object is how skill reaches the potion code; cast_spell hands
            // it over neither blessed nor cursed.
            if (skill >= skill_skilled) spell->blessed = true;
            [[fallthrough]];
        case kind_spellbook_invisibility:
            spell_cast_effect();
            apply_potion_effect(spell);
            return true;
        case kind_spellbook_confuse_monster:
        case kind_spellbook_detect_food:
        case kind_spellbook_cause_fear:
        case kind_spellbook_remove_curse:
            // The same device for the scroll code. The four kinds after the fallthrough get no
            // blessing for skill.
            if (skill >= skill_skilled) spell->blessed = true;
            [[fallthrough]];
        case kind_spellbook_create_monster:
        case kind_spellbook_charm_monster:
        case kind_spellbook_magic_mapping:
        case kind_spellbook_identify:
            spell_cast_effect();
            apply_scroll_effect(spell);
            return true;
        case kind_spellbook_cure_blindness:
            spell_cast_effect();
            heal_hero(0, 0, false, true);
            return true;
        case kind_spellbook_clairvoyance:
            spell_cast_effect();
            // When clairvoyance is blocked by something other than the cornuthaum, the spell ends
            // without a message.
            if (!hero.properties[prop_clairvoyant].blocked) map_vicinity();
            else if (worn_helmet && worn_helmet->kind == kind_cornuthaum)
                msg_you("sense a pointy hat on top of your %s.", hero_body_part(body_head));
            return true;
        case kind_spellbook_cure_sickness: cure_sickness_spell(); return true;
        case kind_spellbook_create_familiar:
            spell_cast_effect();
            create_familiar(nullptr, hero.x, hero.y, false);
            return true;
        case kind_spellbook_protection:
            spell_cast_effect();
            raise_spell_shield();
            return true;
        case kind_spellbook_jumping:
            spell_cast_effect();
            // A restricted skill of 0 jumps as if it were 1.
            if (!jump_to_spot(std::max(skill, 1))) show_message("Nothing happens.");
            return true;
        // Tells cast_spell that nothing was cast, so it reports the kind and gives no practice.
        default: return false;
    }
}

}  // namespace

// The inverse of spell_letter: 'c' is 2 and 'B' is 27. It knows nothing of the list's length, so
// the caller must compare the index with the count.
int spell_index_of_letter(int c) {
    if (c >= 'a' && c <= 'z') return c - 'a';
    if (c >= 'A' && c <= 'Z') return c - 'A' + 26;
    return -1;
}

// Takes away successive odd numbers, whose sums are the squares: 10 - 1 - 3 - 5 leaves 1, less
// than 7, so the root is 3. It rounds down, and gives 0 for zero or less.
int int_sqrt(int n) {
    int root = 0;
    for (int odd = 1; n >= odd; odd += 2) {
        n -= odd;
        ++root;
    }
    return root;
}

int spell_success_percent(int index) {
    const role_info &role = hero_role;
    int kind = spell_kind(index), level = spell_level(index);
    // Higher is worse, and it may go below zero, which helps the caster.
    int penalty = role.spell_base;
    bool robe = worn_cloak && worn_cloak->kind == kind_robe;
    // A robe halves the penalty of metallic body armour; without such armour it takes the full
    // amount off instead.
    if (worn_armor && metallic(worn_armor)) penalty += robe ? role.spell_armour / 2 : role.spell_armour;
    else if (robe) penalty -= role.spell_armour;
    if (worn_shield) penalty += role.spell_shield;
    if (metallic(worn_helmet) && worn_helmet->kind != kind_helm_of_brilliance) penalty += 4;
    if (metallic(worn_gloves)) penalty += 6;
    if (metallic(worn_boots)) penalty += 2;
    if (kind == role.spell_special) penalty += role.spell_special_bonus;
    if (is_healing_spell(kind)) penalty += role.spell_heal;
    // Capped so that 20 - penalty in the last line cannot turn negative.
    penalty = std::min(penalty, 20);

    int chance = 11 * effective_attribute(role.spell_stat) / 2;
    // Restricted and unskilled both count as 0, and expert as 3.
    int skill = std::max(school_skill(kind), 1) - 1;
    // A level 5 spell at skill level 2 and experience level 10 gives 16 - (6 + 3 + 1) = 6.
    int difficulty = (level - 1) * 4 - (skill * 6 + hero.experience_level / 3 + 1);
    if (difficulty > 0) {
        // Difficulty 6 costs int_sqrt(7400) = 86, so an attribute of 18 falls from 99 to 13.
        chance -= int_sqrt(900 * difficulty + 2000);
    } else {
        // An easy spell gains up to 20: level 1, unskilled, at experience level 10 has difficulty
        // -4, and 60 is cut to 20. The max avoids dividing by zero.
        int learning = 15 * -difficulty / std::max(level, 1);
        chance += std::min(learning, 20);
    }
    chance = std::clamp(chance, 0, 120);
    // A shield heavier than the small one quarters the chance, or halves it for the role's special
    // spell.
    if (worn_shield && object_kinds[worn_shield->kind].weight > object_kinds[kind_small_shield].weight)
        chance /= kind == role.spell_special ? 2 : 4;
    // A chance of 99 with penalty 10 gives 99 * 10 / 15 - 10 = 56. The penalty thus counts twice,
    // once as a factor and once taken off.
    return std::clamp(chance * (20 - penalty) / 15 - penalty, 0, 100);
}

void spell_backlash(int index) {
    // Grows with the spell's level: 12 at level 3. Of ten draws, four give confusion 12, three
    // confusion 8 and stun 4, two stun 8 and confusion 4, and one stun 12.
    int t = 3 * (spell_level(index) + 1);
    int draw = rand_below(10);
    if (draw <= 3) {
        set_confusion(t, false);
    } else if (draw <= 6) {
        set_confusion(2 * t / 3, false);
        set_stun(t / 3, false);
    } else if (draw <= 8) {
        set_stun(2 * t / 3, false);
        set_confusion(t / 3, false);
    } else {
        set_stun(t, false);
    }
}

// Returns 1 with the square in hero.dx and hero.dy, or 0 when there is no target. Callers must not
// read them as a direction afterwards.
int choose_spell_target() {
    if (hero_under_water()) {
        show_message("You're joking! In this weather?");
        return 0;
    }
    if (on_water_level()) {
        msg_you("had better wait for the sun to come out.");
        return 0;
    }
    show_message("Where do you want to cast the spell?");
    map_pos at{static_cast<int8_t>(hero.x), static_cast<int8_t>(hero.y)};
    if (pick_map_position(&at, 1, "the desired position") < 0) return 0;
    // The larger of the two offsets counts, so ten squares is in reach in any direction and eleven
    // is not.
    if (std::max(std::abs(at.x - hero.x), std::abs(at.y - hero.y)) >= 11) {
        msg_the("spell dissipates over the distance!");
        return 0;
    }
    if (hero_engulfed()) {
        msg_the("spell is cut short!");
        record_exercise(attr_wis, false);
        // Every displacement is cleared, so the bursts strike the hero and
        // never a map square named by a stale one.
        hero.dx = hero.dy = hero.dz = 0;
        return 1;
    }
    if (is_in_sight(at.x, at.y) && level_cell(at.x, at.y).terrain > 12) {
        hero.dx = at.x;
        hero.dy = at.y;
        return 1;
    }
    msg_your("mind fails to lock onto that location!");
    return 0;
}

void raise_spell_shield() {
    int level = hero.experience_level, digits = 0;
    // Counts the binary digits of the level: 1 gives 1, 10 gives 4 and 30 gives 5.
    for (int v = level; v > 0; v >>= 1) ++digits;
    int natural = hero.armour_class - hero.spell_protection;
    // At most 3, which keeps the divisor 4 - f below from reaching zero.
    int f = std::min((10 - natural) / 10, 3);
    // Protection already held shrinks the gain. With f at 0, level 10 gains 4 at first, then 4 - 4
    // / 4 = 3.
    int gain = digits - hero.spell_protection / (4 - f);
    if (gain < 1) {
        msg_your("skin feels warm for a moment.");
        return;
    }
    if (!hero_blind()) {
        const char *golden = shown_colour_name("golden");
        // Chosen before the protection is raised, so zero here means a first casting.
        if (hero.spell_protection)
            msg_the("%s haze around you becomes more dense.", golden);
        else
            msg_the("%s around you begins to shimmer with %s haze.",
                    hero_under_water() || on_water_level() ? "water" : "air", with_article_a(golden));
    }
    // Limited to what the 8-bit field can hold.
    hero.spell_protection = static_cast<uint8_t>(std::min(hero.spell_protection + gain, 255));
    hero.spell_protection_interval = hero.skills[spell_school_of(kind_spellbook_protection)].level >= skill_expert ? 20 : 10;
    // A countdown already running is left alone, so casting again does not put off the next decay.
    if (hero.spell_protection_countdown == 0) hero.spell_protection_countdown = hero.spell_protection_interval;
    compute_hero_ac();
}

int cast_spell(int index, bool at_self) {
    bool confused = hero_confused();
    known_spell &entry = known_spells[index];
    int kind = entry.kind, level = entry.level;
    // A forgotten spell harms the caster before any energy or nutrition is taken.
    if (entry.turns_remembered <= 0) {
        msg_your("knowledge of this spell is twisted.");
        show_message("It invokes nightmarish images in your mind...");
        spell_backlash(index);
        return 0;
    }
    if (entry.turns_remembered <= 100) msg_you("strain to recall the spell.");
    else if (entry.turns_remembered <= 1000) msg_your("knowledge of this spell is growing faint.");
    int energy = 5 * level;
    // Detect food is exempt here and from the hunger cost below, so a starving hero can still look
    // for a meal.
    if (hero.nutrition <= 10 && kind != kind_spellbook_detect_food) {
        msg_you("are too hungry to cast that spell.");
        return 0;
    }
    if (effective_attribute(attr_str) < 4) {
        msg_you("lack the strength to cast spells.");
        return 0;
    }
    // Unlike the refusals around it, this one returns 1.
    if (refuse_if_overloaded("Your concentration falters while carrying so much stuff.")) return 1;
    if (!has_free_hand()) {
        msg_your("arms are not free to cast!");
        return 0;
    }
    if (hero.carried_specials & carry_amulet) {
        msg_you_feel("the amulet draining your energy away.");
        // Added before the energy test, so the raised cost must be affordable. A level 3 spell
        // costs 15 plus 1 to 30, and the hunger cost doubles that whole sum.
        energy += roll_die(10 * level);
    }
    if (hero.energy < energy) {
        msg_you("don't have enough energy to cast that spell.");
        return 0;
    }
    if (kind != kind_spellbook_detect_food) {
        int hunger = 2 * energy;
        // Roles other than wizard are given 10, which pays the full hunger cost.
        int intelligence = hero_role_is(role_wizard) ? effective_attribute(attr_int) : 10;
        if (intelligence >= 17) hunger = 0;
        else if (intelligence == 16) hunger /= 4;
        else if (intelligence == 15) hunger /= 2;
        // Leaves at least 3 nutrition. A cost of 30 at nutrition 20 takes 17.
        hunger = std::min(hunger, hero.nutrition - 3);
        if (hunger > 0) use_nutrition(hunger);
    }
    // Confusion fails without a roll. The hunger has already been paid by now, whatever the
    // outcome.
    if (confused || roll_die(100) > spell_success_percent(index)) {
        play_sound_effect(sound_spell_miss);
        msg_you("fail to cast the spell correctly.");
        // A failure costs half the energy, rounded down: 7 of 15.
        hero.energy -= energy / 2;
        gflags.status_redraw = true;
        return 1;
    }
    hero.energy -= energy;
    gflags.status_redraw = true;
    record_exercise(attr_wis, true);
    object *spell = make_object(kind, false, false);
    if (!spell) return 1;
    spell->blessed = spell->cursed = false;
    // More than one, so an effect that uses up a single item still leaves the object for obfree to
    // release.
    spell->quantity = 20;
    int skill = school_skill(kind);
    if (!spell_effect(spell, at_self, skill)) {
        // The energy is not given back on this path, but the temporary object must still be freed.
        impossible("Unknown spell %d attempted.", index);
        obfree(spell, nullptr);
        return 0;
    }
    practice_skill(spell_school_of(kind), level);
    obfree(spell, nullptr);
    return 1;
}

int cast_spell_by_index(int index) { return cast_spell(index, false); }

// An action of 0 or more is the entry being swapped, shown preselected; -1 means the plain list
// and -2 a choice to cast. False means there is nothing for the caller to do.
bool spell_menu(const char *prompt, int action, int *out) {
    int window = active_port.open_window ? active_port.open_window(window_type_menu) : -1;
    if (window < 0) return false;
    active_port.menu_reset(window);
    // The heading takes identifier 0, so entries carry their index plus 1 and the picks below
    // subtract it again.
    menu_id none = 0;
    active_port.menu_append_item(window, -1, &none, 0, 0, menu_bold,
                                 iflags.menu_tab_sep ? "Name\tLevel\tCategory\tFail"
                                                     : "    Name            Lv  Category    Fail",
                                 false);
    int count = known_spell_count();
    for (int i = 0; i < count; ++i) {
        char text[80];
        const known_spell &s = known_spells[i];
        // A star marks a forgotten spell, and the last column is the chance to fail, not to
        // succeed.
        std::snprintf(text, sizeof text, "%-16s%2d%s %-12s%3d%%",
                      kind_actual_name(s.kind), s.level, s.turns_remembered > 0 ? " " : "*",
                      spell_school_name(spell_school_of(s.kind)), 100 - spell_success_percent(i));
        menu_id id = i + 1;
        active_port.menu_append_item(window, -1, &id, spell_letter(i), 0, 0, text, i == action);
    }
    active_port.menu_finish(window, prompt);
    // A lone spell has nothing to swap with, so the plain list then offers no pick.
    int how = action == -1 && count == 1 ? pick_none : pick_one;
    menu_pick *picks = nullptr;
    int n = active_port.menu_run_pager(window, how, &picks);
    active_port.close_window(window);
    if (n > 0 && picks) {
        int index = picks[0].identifier - 1;
        // The preselected entry may come back along with the new pick, in which case the other one
        // is meant.
        if (n > 1 && index == action) index = picks[1].identifier - 1;
        // Freed once the index is copied out, ahead of the returns below.
        std::free(picks);
        if (index < 0 || index >= count) return false;
        *out = index;
        return index != action;
    }
    std::free(picks);
    // With nothing picked, the preselected entry itself is handed back, and the caller's swap then
    // changes nothing.
    if (action >= 0) {
        *out = action;
        return true;
    }
    return false;
}

int choose_spell(int *out) {
    int count = known_spell_count();
    if (count == 0) {
        msg_you("don't know any spells right now.");
        return 0;
    }
    if (gflags.menustyle == 0) {
        char range[16];
        char last = spell_letter(count - 1);
        // Five spells give "a-e", twenty-seven "a-zA" and thirty "a-zA-D".
        if (count == 1) std::snprintf(range, sizeof range, "a");
        else if (count <= 26) std::snprintf(range, sizeof range, "a-%c", last);
        else if (count == 27) std::snprintf(range, sizeof range, "a-zA");
        else std::snprintf(range, sizeof range, "a-zA-%c", last);
        char query[64];
        std::snprintf(query, sizeof query, "Cast which spell? [%s ?]", range);
        // Asks again after an unknown letter; '?' leaves the loop for the menu and the cancelling
        // keys return 0.
        for (;;) {
            int key = ask_choice(query, nullptr, 0);
            if (key == '?') break;
            if (key == ' ' || key == '\r' || key == '\n' || key == 0x1B || key == 0) return 0;
            int index = spell_index_of_letter(key);
            if (index >= 0 && index < count) {
                *out = index;
                return 1;
            }
            msg_you("don't know that spell.");
        }
    }
    // -2 matches no entry, so nothing is preselected, and even a lone spell can be picked.
    return spell_menu("Choose which spell to cast", -2, out) ? 1 : 0;
}

int cast_command() {
    int index = 0;
    if (!choose_spell(&index)) return 0;
    return cast_spell(index, false);
}

int spell_list_command() {
    if (known_spell_count() == 0) {
        msg_you("don't know any spells right now.");
        return 0;
    }
    int first = 0;
    // The list opens again after a swap, showing the new order, until a menu returns false.
    while (spell_menu("Currently known spells", -1, &first)) {
        char prompt[48];
        std::snprintf(prompt, sizeof prompt, "Reordering spells; swap '%c' with", spell_letter(first));
        int second = 0;
        if (!spell_menu(prompt, first, &second)) break;
        // Whole entries change places, so level and remaining memory move with the spell and just
        // the letters differ.
        std::swap(known_spells[first], known_spells[second]);
    }
    return 0;
}
