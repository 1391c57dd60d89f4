// The hero's skills: their names and levels, the starting skills of the
// role, practice, advancing through the enhance menu, and the skill slots
// that experience levels give and take.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "combat/combat.h"
#include "core/commands.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/roles.h"
#include "core/window_port.h"
#include "monsters/monster_kinds.h"
#include "objects/objects.h"
#include "storage/game_end.h"

namespace {

// Keeps each skill's level, maximum and practice in hero.skills, together with a shared pool of
// slots that pays for advances. skill_init sets the starting state, practice_skill adds practice,
// and enhance_command shows the menu and passes the pick to raise_skill_level. Each advance spends
// slots and is appended to hero.skill_record, which lose_weapon_skill reads back from the end to
// undo the newest advance first. The record's size therefore also caps the number of advances. The
// loops and range tests rely on the order of the skill numbers.
constexpr int max_advances = skill_record_size;

// The object kind that names each weapon skill; -1 where a fixed word does.
constexpr int skill_name_kinds[] = {
    -1,                 // no skill
    kind_dagger,        kind_knife,          -1,                  kind_pick_axe,   kind_short_sword,
    kind_broadsword,    kind_long_sword,     kind_two_handed_sword, kind_scimitar, -1,
    kind_club,          kind_mace,           kind_morning_star,   kind_flail,      -1,
    kind_quarterstaff,  -1,                  kind_spear,          kind_javelin,    kind_trident,
    kind_lance,         kind_bow,            kind_sling,          kind_crossbow,   kind_dart,
    kind_shuriken,      kind_boomerang,      -1,                  kind_unicorn_horn,
};
// Checks the number of rows, not their order: a row in the wrong place would still compile and
// give a skill the wrong name.
static_assert(std::size(skill_name_kinds) == last_weapon_skill + 1, "one row per weapon skill and the row of no skill");

// The fixed words of the other skills, by skill number.
const char *fixed_skill_word(int skill) {
    // Covers the weapon skills whose table row is -1 as well as the skills beyond the table.
    switch (skill) {
        case skill_axe: return "axe";
        case skill_saber: return "saber";
        case skill_hammer: return "hammer";
        case skill_polearms: return "polearms";
        case skill_whip: return "whip";
        case skill_attack_spells: return "attack spells";
        case skill_healing_spells: return "healing spells";
        case skill_divination_spells: return "divination spells";
        case skill_enchantment_spells: return "enchantment spells";
        case skill_clerical_spells: return "clerical spells";
        case skill_escape_spells: return "escape spells";
        case skill_matter_spells: return "matter spells";
        case skill_bare_hands: return "bare handed combat";
        case skill_two_weapon: return "two weapon combat";
        case skill_riding: return "riding";
        default: return "no skill";
    }
}

// Indexes without a range check, so callers holding an unchecked number must test the range first.
bool restricted(int skill) { return hero.skills[skill].level == skill_restricted; }

// Grows with the square of the current level: 20 at level 1, 80 at level 2, 180 at level 3.
// Practice is a running total and is not reset by an advance.
int practice_needed(int skill) {
    int level = hero.skills[skill].level;
    return level * level * 20;
}

bool martial_arts_role() { return hero_role_is(role_samurai) || hero_role_is(role_monk); }

// The enhance menu's groups in their order.
struct skill_group {
    const char *name;
    // Both ends are included, so a group depends on its skills having consecutive numbers.
    int first, last;
};
constexpr skill_group enhance_groups[] = {
    {"Fighting Skills", skill_bare_hands, skill_riding},
    {"Weapon Skills", 1, last_weapon_skill},
    {"Spellcasting Skills", skill_attack_spells, skill_matter_spells},
};

// Passing false makes practice and slots count even in debug mode.
int count_ready_skills() {
    int n = 0;
    for (int s = 1; s < skill_count; ++s)
        if (skill_advance_ready(s, false)) ++n;
    return n;
}

// Shows the menu once; the skill picked, or 0.
int run_enhance_menu(bool without_practice) {
    // A first pass finds the widest name for the columns and counts the kinds of rows, because the
    // legend must be written before them. The order of tests matters: skill_advance_blocked is
    // also true for a skill that is ready.
    int longest = 0, to_advance = 0, eventually = 0, maxed = 0;
    for (int s = 1; s < skill_count; ++s) {
        if (restricted(s)) continue;
        int length = static_cast<int>(std::strlen(skill_name(s)));
        if (length > longest) longest = length;
        if (skill_advance_ready(s, without_practice)) ++to_advance;
        else if (skill_advance_blocked(s)) ++eventually;
        else if (skill_maxed_out(s)) ++maxed;
    }
    int window = active_port.open_window(window_type_menu);
    active_port.menu_reset(window);
    menu_id none = 0;
    char line[128];
    if (eventually > 0 || maxed > 0) {
        if (eventually > 0) {
            std::snprintf(line, sizeof line, "(Skill%s flagged by \"*\" may be enhanced %s.)", eventually == 1 ? "" : "s",
                          hero.experience_level < max_experience_level ? "when you're more experienced"
                                                                        : "if skill slots become available");
            active_port.menu_append_item(window, -1, &none, 0, 0, 0, line, false);
        }
        if (maxed > 0) {
            std::snprintf(line, sizeof line, "(Skill%s flagged by \"#\" cannot be enhanced any further.)",
                          maxed == 1 ? "" : "s");
            active_port.menu_append_item(window, -1, &none, 0, 0, 0, line, false);
        }
        active_port.menu_append_item(window, -1, &none, 0, 0, 0, "", false);
    }
    // If any row carries a mark, or any skill is ready, the plain rows are padded by four blanks,
    // the width of the "*" and "#" prefixes.
    bool any_flag = to_advance > 0 || eventually > 0 || maxed > 0;
    char letter = 'a';
    for (const skill_group &group : enhance_groups) {
        active_port.menu_append_item(window, -1, &none, 0, 0, iflags.menu_headings, group.name, false);
        for (int s = group.first; s <= group.last; ++s) {
            if (restricted(s)) continue;
            bool ready = skill_advance_ready(s, without_practice);
            const char *prefix = ready                    ? ""
                                 : skill_advance_blocked(s) ? "  * "
                                 : skill_maxed_out(s)       ? "  # "
                                 : any_flag                 ? "    "
                                                            : "";
            char level_word[16];
            skill_level_word(s, level_word);
            if (gflags.debug_mode) {
                int next = practice_needed(s) ? practice_needed(s) : 0;
                if (iflags.menu_tab_sep)
                    std::snprintf(line, sizeof line, " %s%s\t%s\t%5d(%4d)", prefix, skill_name(s), level_word,
                                  hero.skills[s].practice, next);
                else
                    std::snprintf(line, sizeof line, " %s%-*s %-12s %5d(%4d)", prefix, longest, skill_name(s),
                                  level_word, hero.skills[s].practice, next);
            } else if (iflags.menu_tab_sep) {
                std::snprintf(line, sizeof line, " %s%s\t[%s]", prefix, skill_name(s), level_word);
            } else {
                std::snprintf(line, sizeof line, " %s %-*s [%s]", prefix, longest, skill_name(s), level_word);
            }
            // Rows that can't be picked carry 0. Ready ones carry the skill number plus one, so
            // skill 5 travels as 6 and is turned back after the menu closes.
            menu_id identifier = ready ? s + 1 : 0;
            char accelerator = 0;
            // Letters are used up by ready rows alone, running from a to z and then on from A.
            if (ready) {
                accelerator = letter;
                letter = letter == 'z' ? 'A' : static_cast<char>(letter + 1);
            }
            active_port.menu_append_item(window, -1, &identifier, accelerator, 0, 0, line, false);
        }
    }
    char prompt[80];
    std::snprintf(prompt, sizeof prompt, "%s", to_advance ? "Pick a skill to advance:" : "Current skills:");
    if (gflags.debug_mode && !without_practice) {
        size_t used = std::strlen(prompt);
        std::snprintf(prompt + used, sizeof prompt - used, "  (%d slot%s available)", hero.weapon_slots,
                      hero.weapon_slots == 1 ? "" : "s");
    }
    active_port.menu_finish(window, prompt);
    menu_pick *picks = nullptr;
    int picked = active_port.menu_run_pager(window, to_advance ? 1 : 0, &picks);
    active_port.close_window(window);
    int skill = 0;
    // Accepting 2 to skill_count gives back skills 1 to skill_count - 1; a cancelled menu or any
    // other identifier yields 0.
    if (picked > 0 && picks && picks[0].identifier > 1 && picks[0].identifier <= skill_count)
        skill = picks[0].identifier - 1;
    // The caller owns the list of picks, so the skill is copied out before it is freed. Freeing
    // null is harmless.
    std::free(picks);
    return skill;
}

}  // namespace

const char *skill_name(int skill) {
    if (skill == skill_bare_hands && martial_arts_role()) return "martial arts";
    // The range is tested before the table is read. Rows of -1, and kinds without a name, fall
    // through to the fixed words.
    if (skill > 0 && skill <= last_weapon_skill && skill_name_kinds[skill] >= 0) {
        const char *name = kind_actual_name(skill_name_kinds[skill]);
        if (name) return name;
    }
    return fixed_skill_word(skill);
}

// The order of steps matters: everything is restricted first, then carried items and the role
// grant Basic, then the list sets maximums, and practice is derived last from the final levels.
// The pack must already hold the starting items.
void skill_init(const skill_limit *list) {
    for (hero_skill &s : hero.skills) s = {skill_restricted, skill_restricted, 0};
    for (object *o = invent; o; o = o->next) {
        int skill = object_skill_index(o);
        // Ammunition counts too, since object_skill_index drops the sign: carrying arrows is
        // enough for Basic in bow.
        if (skill != skill_none) hero.skills[skill].level = skill_basic;
    }
    if (hero_role_is(role_healer) || hero_role_is(role_monk)) hero.skills[skill_healing_spells].level = skill_basic;
    else if (hero_role_is(role_priest)) hero.skills[skill_clerical_spells].level = skill_basic;
    else if (hero_role_is(role_wizard)) {
        hero.skills[skill_attack_spells].level = skill_basic;
        hero.skills[skill_enchantment_spells].level = skill_basic;
    }
    // The list ends at an entry whose skill is 0, and a null list is accepted. Skills already
    // raised to Basic keep that level; the others listed become Unskilled.
    for (; list && list->skill; ++list) {
        if (list->skill >= skill_count) continue;
        hero_skill &s = hero.skills[list->skill];
        s.maximum = static_cast<int8_t>(list->maximum);
        if (s.level == skill_restricted) s.level = skill_unskilled;
    }
    if (hero.skills[skill_bare_hands].maximum > skill_expert) hero.skills[skill_bare_hands].level = skill_basic;
    if (hero_role.pet_kind == mk_pony) hero.skills[skill_riding].level = skill_basic;
    for (int i = 0; i < skill_count; ++i) {
        hero_skill &s = hero.skills[i];
        if (s.level == skill_restricted) continue;
        // Happens when an item or the role granted a skill that the list leaves out or caps lower.
        // It is reported, and the maximum is raised so that level never exceeds it.
        if (s.level > s.maximum) {
            impossible("skill_init: curr > max: %s", skill_name(i));
            s.maximum = s.level;
        }
        // Gives the practice that reaching this level would have taken: 0 at level 1 and 20 at
        // level 2, so a Basic skill starts 60 short of the 80 it needs next.
        s.practice = static_cast<uint16_t>((s.level - 1) * (s.level - 1) * 20);
    }
}

// No object means bare hands. The kind table stores ammunition under the negated skill of its
// launcher, and the sign is dropped here so that both share one skill.
int object_skill_index(const object *o) {
    if (!o) return skill_bare_hands;
    if (o->object_class != weapon_class && o->object_class != tool_class && o->object_class != gem_class)
        return skill_none;
    int skill = object_kinds[o->kind].skill;
    return skill < 0 ? -skill : skill;
}

bool is_launcher_ammunition(const object *o) {
    if (!o || (o->object_class != weapon_class && o->object_class != gem_class)) return false;
    int skill = object_kinds[o->kind].skill;
    // The negation reverses the range, so the crossbow's value is the lower bound and the bow's
    // the upper.
    return skill >= -skill_crossbow && skill <= -skill_bow;
}

bool ammunition_matches(const object *o, const object *launcher) {
    // Testing the ammunition first rules out a null object before its kind is read. A match means
    // the two table values are exact opposites.
    return is_launcher_ammunition(o) && launcher && launcher->object_class == weapon_class &&
           object_kinds[launcher->kind].skill == -object_kinds[o->kind].skill;
}

int wielded_skill_index() { return hero.two_weapon ? skill_two_weapon : object_skill_index(hero_wielded_weapon()); }

void practice_skill(int skill, int amount) {
    if (skill <= skill_none || skill >= skill_count || restricted(skill)) return;
    // Readiness is noted before the practice is added, so the hint appears on crossing the
    // threshold and not at every later use. If slots are short, no hint is given.
    bool was_ready = skill_advance_ready(skill, false);
    hero.skills[skill].practice = static_cast<uint16_t>(hero.skills[skill].practice + amount);
    if (!was_ready && skill_advance_ready(skill, false)) skill_advance_hint(skill);
}

// The price of leaving the current level. Weapon skills and two weapon combat cost the level
// itself, the rest half of it rounded up: from level 3 that is 3 slots against 2.
int skill_slot_cost(int skill) {
    int level = hero.skills[skill].level;
    if (skill <= last_weapon_skill || skill == skill_two_weapon) return level;
    return (level + 1) / 2;
}

// Debug mode without practice waives both practice and slots, but not restriction, the skill's
// maximum or the room left in the record.
bool skill_advance_ready(int skill, bool without_practice) {
    const hero_skill &s = hero.skills[skill];
    if (s.level == skill_restricted || s.level >= s.maximum || hero.skills_advanced >= max_advances) return false;
    if (gflags.debug_mode && without_practice) return true;
    return s.practice >= practice_needed(skill) && hero.weapon_slots >= skill_slot_cost(skill);
}

// Slots are not looked at, so this is also true for a skill that can advance now; it means
// "blocked" only after skill_advance_ready has said no.
bool skill_advance_blocked(int skill) {
    const hero_skill &s = hero.skills[skill];
    return s.level != skill_restricted && s.level < s.maximum && s.practice >= practice_needed(skill) &&
           hero.skills_advanced < max_advances;
}

// Reaching the maximum is not enough: the practice for one more level must be there too, so a
// skill capped at level 2 is marked from 80 on.
bool skill_maxed_out(int skill) {
    const hero_skill &s = hero.skills[skill];
    return s.level != skill_restricted && s.level >= s.maximum && s.practice >= practice_needed(skill);
}

// Tests neither practice nor slots; the caller must pass a skill that is ready. The cost is taken
// before the level rises, because afterwards skill_slot_cost would give the price of the next
// step.
void raise_skill_level(int skill) {
    hero.weapon_slots -= skill_slot_cost(skill);
    hero_skill &s = hero.skills[skill];
    ++s.level;
    if (hero.skills_advanced >= 0 && hero.skills_advanced < max_advances)
        hero.skill_record[hero.skills_advanced++] = static_cast<uint8_t>(skill);
    msg_you("are now %s skilled in %s.", s.level >= s.maximum ? "most" : "more", skill_name(skill));
}

// A number outside the three ranges, such as the skill_none passed by gain_skill_slots, leaves out
// the kind and speaks of skills in general.
void skill_advance_hint(int skill) {
    const char *kind = skill >= 1 && skill <= last_weapon_skill                  ? "weapon "
                       : skill >= skill_attack_spells && skill <= skill_matter_spells ? "spell casting "
                       : skill >= skill_bare_hands && skill <= skill_riding           ? "fighting "
                                                                                      : "";
    msg_you_feel("more confident in your %sskills.", kind);
}

// The buffer needs at least 13 bytes, for "Grand Master" and its terminator. Numbers out of range
// and levels outside 1 to 6 give "Unknown".
char *skill_level_word(int skill, char *buffer) {
    static const char *const words[] = {"Unskilled", "Basic", "Skilled", "Expert", "Master", "Grand Master"};
    int level = skill >= 0 && skill < skill_count ? hero.skills[skill].level : 0;
    std::strcpy(buffer, level >= 1 && level <= 6 ? words[level - 1] : "Unknown");
    return buffer;
}

// Comparing the counts before and after gives a single hint however many skills the new slots make
// ready, and none if they make no difference.
void gain_skill_slots(int n) {
    int before = count_ready_skills();
    hero.weapon_slots += n;
    if (count_ready_skills() > before) skill_advance_hint(skill_none);
}

// Takes n slots one at a time, free ones first. With none free, the newest advance is undone to
// pay; when there are no advances left either, the remaining passes change nothing.
void lose_weapon_skill(int n) {
    while (n-- > 0) {
        if (hero.weapon_slots > 0) {
            --hero.weapon_slots;
        } else if (hero.skills_advanced > 0) {
            int skill = hero.skill_record[--hero.skills_advanced];
            if (skill <= skill_none || skill >= skill_count || hero.skills[skill].level <= skill_unskilled) {
                panic("lose_weapon_skill (%d)", skill);
                return;
            }
            --hero.skills[skill].level;
            // The level is lowered first so that the cost is what the advance was charged, and one
            // slot of that refund is the one being lost. A weapon skill going back from level 3 to
            // 2 refunds 2 and leaves 1.
            hero.weapon_slots = skill_slot_cost(skill) - 1;
        }
    }
}

// Lifts a restriction, with Basic as the new maximum; a skill that is already open keeps its level
// and practice.
void allow_skill(int skill) {
    if (skill < 0 || skill >= skill_count || !restricted(skill)) return;
    hero.skills[skill] = {skill_unskilled, skill_basic, 0};
}

int enhance_command() {
    bool without_practice = false;
    if (gflags.debug_mode) without_practice = ask_choice("Advance skills without practice?", "yn", 'n') == 'y';
    for (;;) {
        int skill = run_enhance_menu(without_practice);
        if (!skill) break;
        raise_skill_level(skill);
        bool more = false;
        for (int s = 1; s < skill_count && !more; ++s) more = skill_advance_ready(s, without_practice);
        if (!more) break;
        // Normal play allows one advance per command and merely hints that more are possible.
        // Debug mode without practice shows the menu again until nothing is picked or nothing is
        // ready.
        if (!without_practice) {
            msg_you_feel("you could be more dangerous!");
            break;
        }
    }
    return 0;
}
