// What the game tells the player about the hero: the attribute summary of
// ^X (the character as it began and as it is, and the pantheon), the full
// report of every property the hero has (in debug and explore mode after
// ^X, by magic, and at the end of the game), and the list of the voluntary
// challenges kept.

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/attributes.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/movement.h"
#include "core/roles.h"
#include "core/messages.h"
#include "core/text_utils.h"
#include "display/monster_names.h"
#include "dungeon/dungeon.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_turn.h"
#include "objects/artifacts.h"
#include "objects/grammar.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/objects.h"
#include "core/game.h"
#include "core/window_port.h"
#include "storage/disclosure.h"
#include "storage/game_end.h"

namespace {

// The text window the report and the conduct list are written into.
int report_window = -1;

constexpr int menu_bold = 1;

void add_summary_line(int window, int attribute, const char *text) {
    // The entries carry a zero identifier because nothing in the summary is there to be picked.
    menu_id none = 0;
    active_port.menu_append_item(window, -1, &none, 0, 0, attribute, text, false);
}

// Lines labels and values up either with a tab, when the port is set to separate menu columns that
// way, or by padding the label to 15 characters.
void add_summary_value(int window, const char *label, const char *value) {
    char line[128];
    if (iflags.menu_tab_sep)
        std::snprintf(line, sizeof line, "%s:\t%-12s", label, value);
    else
        std::snprintf(line, sizeof line, "%-15s: %-12s", label, value);
    add_summary_line(window, 0, line);
}

// A role without a female name uses the male one for both.
const char *role_name_for(bool female) {
    return female && hero_role.name_female ? hero_role.name_female : hero_role.name_male;
}

// Read for a hero in the own form as well, and the callers use the result without a null test, so
// polyform_kind must be a valid kind whenever a report is written.
const monster_kind *form_kind() { return kind_of(hero.polyform_kind); }

bool form_resists(uint8_t bits) { return (form_kind()->resistances & bits) != 0; }
bool form_has1(uint32_t bits) { return kind_has1(form_kind(), bits); }

// Finds the first inventory object worn in any of the slots given, or null.
const object *worn_at(uint32_t slot) {
    for (const object *o = invent; o; o = o->next)
        if (o->worn_mask & slot) return o;
    return nullptr;
}

// The sum of the enchantments of the worn rings of that kind.
int worn_ring_total(int kind, bool *any) {
    // any is kept apart from the sum because worn rings can cancel out: +2 and -2 total 0, yet the
    // hero is wearing them.
    int total = 0;
    *any = false;
    for (uint32_t slot : {worn_bit_left_ring, worn_bit_right_ring}) {
        const object *ring = worn_at(slot);
        if (ring && ring->kind == kind) {
            total += ring->enchantment;
            *any = true;
        }
    }
    return total;
}

// The report's "at will": only sources the hero can end at will hold the
// hero up, an artifact or the at-will bit (with the time it lasts), and
// nothing else.
bool levitation_only_at_will() {
    const hero_property &p = hero.properties[prop_levitation];
    constexpr uint32_t artifact_bits = worn_bit_artifact | worn_bit_invoked_artifact;
    // One source outside the allowed bits, such as a worn ring, is enough to say no.
    if (p.extrinsic & ~artifact_bits) return false;
    if (p.intrinsic & ~(under_control | timeout_mask)) return false;
    // A bare timeout passes both tests above but fails here, since the hero cannot end it at will.
    // The at-will bit passes, with or without a timeout.
    return (p.extrinsic & artifact_bits) || (p.intrinsic & under_control);
}

// The report's own lines. at_end: mode 1 or more; the three forms write
// "You are/were", "You have/had" and "You can/could" before the text.
struct report {
    bool at_end;
    void line(const char *prefix, const char *middle, const char *suffix) const {
        attribute_line(prefix, middle, suffix);
    }
    // Text and extra are joined first because a report line has only three parts, and the first
    // two are taken by "You " and the verb.
    void are(const char *text, const char *extra = "") const {
        char buffer[256];
        std::snprintf(buffer, sizeof buffer, "%s%s", text, extra);
        line("You ", at_end ? "were " : "are ", buffer);
    }
    void have(const char *text) const { line("You ", at_end ? "had " : "have ", text); }
    void can(const char *text, const char *extra = "") const {
        char buffer[256];
        std::snprintf(buffer, sizeof buffer, "%s%s", text, extra);
        line("You ", at_end ? "could " : "can ", buffer);
    }
    // "You fumble" + "d" at the end + the rest.
    void verb(const char *verb_text, const char *ending, const char *rest) const {
        // The ending is added only in a final report, so "fumble" with "d" reads "You fumble."
        // during play and "You fumbled." afterwards.
        char buffer[128];
        std::snprintf(buffer, sizeof buffer, "%s%s", verb_text, at_end ? ending : "");
        line("You ", buffer, rest);
    }
};

const char *piety_text(int32_t r, bool *have_form) {
    *have_form = false;
    // Tested from the top down, so the first match decides: 9 is fervent, 8 strident, and 2 or 1
    // halting.
    if (r >= 20) return "piously aligned";
    if (r >= 14) return "devoutly aligned";
    if (r >= 9) return "fervently aligned";
    if (r >= 4) return "stridently aligned";
    if (r == 3) return "aligned";
    if (r >= 1) return "haltingly aligned";
    if (r == 0) return "nominally aligned";
    *have_form = true;
    // Negative records need "have" instead of "are", which have_form tells the caller. -3 is
    // strayed, -4 sinned and -9 transgressed.
    if (r >= -3) return "strayed";
    if (r >= -8) return "sinned";
    return "transgressed";
}

void resistance_lines(const report &r) {
    struct row {
        int property;
        uint8_t form_bit;
        const char *text;
    };
    // Each resistance counts if the hero has the property or if the current form has the matching
    // bit.
    static constexpr row rows[] = {
        {prop_fire_resistance, mres::fire, "fire resistant"},
        {prop_cold_resistance, mres::cold, "cold resistant"},
        {prop_sleep_resistance, mres::sleep, "sleep resistant"},
        {prop_disintegration_resistance, mres::disintegration, "disintegration-resistant"},
        {prop_shock_resistance, mres::electricity, "shock resistant"},
        {prop_poison_resistance, mres::poison, "poison resistant"},
    };
    for (const row &x : rows)
        if (has_property(x.property) || form_resists(x.form_bit)) r.are(x.text);
    if (has_property(prop_drain_resistance) || resists_level_drain(&hero_monster)) r.are("level-drain resistant");
    const monster_kind *form = form_kind();
    // Fungus forms and ghouls are immune by nature, whatever properties the hero has.
    bool form_immune = form->mclass == mclass_fungus || monsndx(form) == mk_ghoul;
    const object *weapon = hero_wielded_weapon();
    if (has_property(prop_sickness_resistance) || form_immune ||
        (weapon && artifact_resists_type(damage_disease, weapon)))
        r.are("immune to sickness");
    if (hero_shielded_from_magic_attacks()) r.are("magic-protected");
    // For acid and for petrification just below, only the extrinsic word and the form are looked
    // at, so an intrinsic source alone prints no line.
    if (hero.properties[prop_acid_resistance].extrinsic || form_resists(mres::acid)) r.are("acid resistant");
    if (hero.properties[prop_stoning_resistance].extrinsic || form_resists(mres::stoning))
        r.are("petrification resistant");
    if (hero_invulnerable()) r.are("invulnerable");
}

void condition_lines(const report &r) {
    if (hero.state_bits & state_senses_harmful_food) r.can("recognize detrimental food");
    if (has_property(prop_hallucination_resistance) || has_damage_type(form_kind(), damage_hallucinate))
        r.verb("resist", "ed", " hallucinations");
    // These states are listed only in a final report.
    if (r.at_end) {
        if (hero_hallucinating()) r.are("hallucinating");
        if (hero_stunned()) r.are("stunned");
        if (hero_confused()) r.are("confused");
        if (hero_blind()) r.are("blinded");
        if (has_property(prop_sick)) {
            // The two kinds of sickness are separate bits, so both lines can appear.
            if (hero.sickness_kinds & sick_food_poisoning) r.are("sick from food poisoning");
            if (hero.sickness_kinds & sick_illness) r.are("sick from illness");
        }
    }
    if (has_property(prop_stoned)) r.are("turning to stone");
    if (has_property(prop_slimed)) r.are("turning into slime");
    if (has_property(prop_strangled)) r.are(hero_buried() ? "buried" : "being strangled");
    char buffer[128];
    if (has_property(prop_slippery_fingers)) {
        std::snprintf(buffer, sizeof buffer, "slippery %s", plural_of(hero_body_part(body_hand)));
        r.have(buffer);
    }
    if (has_property(prop_fumbling)) r.verb("fumble", "d", "");
    if (has_property(prop_wounded_legs)) {
        // While riding, the wounded legs are reported as the steed's, and only in debug mode.
        if (!hero.steed) {
            std::snprintf(buffer, sizeof buffer, "wounded %s", plural_of(hero_body_part(body_leg)));
            r.have(buffer);
        } else if (gflags.debug_mode) {
            std::snprintf(buffer, sizeof buffer, "%s", monster_your_name(hero.steed));
            // The steed's name opens the sentence, so a lower-case first letter is raised.
            if (buffer[0] >= 'a' && buffer[0] <= 'z') buffer[0] = static_cast<char>(buffer[0] - 'a' + 'A');
            r.line(buffer, r.at_end ? " had" : " has", " wounded legs");
        }
    }
    if (has_property(prop_sleepy)) r.line("You ", r.at_end ? "fell" : "fall", " asleep");
    if (has_property(prop_hunger)) r.verb("hunger", "ed", " rapidly");
}

void sense_lines(const report &r) {
    if (hero_sees_invisible())
        r.line("You ", r.at_end ? "saw" : "see", " invisible");
    if (hero_telepathic()) r.are("telepathic");
    if (has_property(prop_warning)) r.are("warned");
    if (has_property(prop_warned_of_monster) && gflags.warned_of_flags) {
        // The first match wins: with both flags set only the orcs are named, and flags for neither
        // give "something".
        const char *what = (gflags.warned_of_flags & mf2::orc)     ? "orcs"
                           : (gflags.warned_of_flags & mf2::demon) ? "demons"
                                                                   : "something";
        char buffer[128];
        std::snprintf(buffer, sizeof buffer, "aware of the presence of %s", what);
        r.are(buffer);
    }
    if (has_property(prop_warned_of_undead)) r.are("warned of undead");
    if (has_property(prop_searching)) r.have("automatic searching");
    if (has_property(prop_clairvoyant)) r.are("clairvoyant");
    if (hero_has_infravision()) r.have("infravision");
    if (has_property(prop_detect_monsters)) r.are("sensing the presence of monsters");
    if (hero.confuse_touch_charges > 0) r.are("going to confuse monsters");
}

void appearance_lines(const report &r) {
    bool adorned = false;
    int adornment = worn_ring_total(kind_ring_adornment, &adorned);
    // Rings that add up to 0 still read "adorned"; only a negative total is poor.
    if (adorned) r.are(adornment < 0 ? "poorly adorned" : "adorned");
    // A hero with some source of invisibility that is not in effect is called visible, while one
    // with no source gets no line.
    const hero_property &invisibility = hero.properties[prop_invisible];
    if (hero_is_invisible())
        r.are(hero_sees_invisible() ? "invisible to others" : "invisible");
    else if (invisibility.intrinsic || invisibility.extrinsic)
        r.are("visible");
    if (has_property(prop_displaced)) r.are("displaced");
    if (has_property(prop_stealth)) r.are("stealthy");
    if (has_property(prop_aggravate_monster)) r.verb("aggravate", "d", " monsters");
    if (has_property(prop_conflict)) r.verb("cause", "d", " conflict");
    if (has_property(prop_jumping)) r.can("jump");
    if (has_property(prop_teleportitis) || hero_form_teleports()) r.can("teleport");
    if (has_property(prop_teleport_control) || form_has1(mf1::teleport_control)) r.have("teleport control");
}

void movement_lines(const report &r) {
    // Levitation takes precedence, so a hero who could also fly is not told so while levitating.
    if (hero_levitating())
        r.are(levitation_only_at_will() ? "levitating, at will" : "levitating");
    else if (hero_flying() || form_has1(mf1::flies) || steed_flies())
        r.can("fly");
    if (has_property(prop_water_walking) && !on_water_level()) r.can("walk on water");
    if (has_property(prop_swimming) || form_has1(mf1::swims) ||
        (hero.steed && hero.steed->kind && kind_has1(hero.steed->kind, mf1::swims)))
        r.can("swim");
    // A hero who needs no air is told only that; breathing water is the lesser ability and is
    // mentioned only without it.
    if (has_property(prop_magical_breathing) || form_has1(mf1::breathless))
        r.can("survive without air");
    else if (form_has1(mf1::amphibious))
        r.can("breathe water");
    if (has_property(prop_passes_walls) || form_has1(mf1::passes_walls)) r.can("walk through walls");
    char buffer[160];
    // The recorded cause of death is compared so that a hero killed in a riding accident is not
    // described as still riding.
    bool riding_death = r.at_end && std::strcmp(killer_text, "riding accident") == 0;
    if (hero.steed && !riding_death) {
        std::snprintf(buffer, sizeof buffer, "riding %s", monster_your_name(hero.steed));
        r.are(buffer);
    }
    // Being swallowed also sets a holder, so it is tested before the plain hold.
    if (hero_engulfed() && hero.holder) {
        std::snprintf(buffer, sizeof buffer, "swallowed by %s", monster_a_name(hero.holder));
        char turns[32] = "";
        if (gflags.debug_mode) std::snprintf(turns, sizeof turns, " (%u)", static_cast<unsigned>(hero.engulfed_turns));
        r.are(buffer, turns);
    } else if (hero.holder) {
        // hero_form_sticks decides the direction: a sticky form is the one doing the holding.
        std::snprintf(buffer, sizeof buffer, "%s %s", hero_form_sticks() ? "holding" : "held by",
                      monster_a_name(hero.holder));
        r.are(buffer);
    }
}

void body_lines(const report &r) {
    char buffer[128];
    // The exact number appears in debug mode or in the final report; otherwise bonus_text gives a
    // word for its size.
    if (hero.hit_bonus) r.have(bonus_text("to hit", hero.hit_bonus, r.at_end || gflags.debug_mode, buffer));
    if (hero.damage_bonus) r.have(bonus_text("damage", hero.damage_bonus, r.at_end || gflags.debug_mode, buffer));
    if (has_property(prop_slow_digestion)) r.have("slower digestion");
    if (has_property(prop_regeneration) || hero_form_regenerates()) r.verb("regenerate", "d", "");
    bool rings = false;
    // Rings, spell and divine protection are summed, so a ring total of -3 with 1 from a spell
    // gives -2 and reads "ineffectively protected".
    int protection = worn_ring_total(kind_ring_protection, &rings) + hero.spell_protection + hero.divine_protection;
    if (rings || hero.spell_protection || hero.divine_protection || has_property(prop_protection))
        r.are(protection < 0 ? "ineffectively protected" : "protected");
    if (has_property(prop_protection_from_shape_changers)) r.are("protected from shape changers");
    if (has_property(prop_polymorphitis)) r.are("polymorphing");
    if (has_property(prop_polymorph_control)) r.have("polymorph control");
    if (hero.lycanthropy_kind >= 0 && valid_kind_number(hero.lycanthropy_kind))
        r.are(with_article_a(kind_of(hero.lycanthropy_kind)->name));
    if (hero_polymorphed()) {
        char turns[32] = "";
        if (gflags.debug_mode) std::snprintf(turns, sizeof turns, " (%d)", static_cast<int>(hero.polymorph_turns));
        // A form that matches the lycanthropy is called the beast form; any other is named.
        if (hero.lycanthropy_kind >= 0 && hero.polyform_kind == hero.lycanthropy_kind) {
            r.are("in beast form", turns);
        } else {
            std::snprintf(buffer, sizeof buffer, "polymorphed into %s", with_article_a(form_kind()->name));
            r.are(buffer, turns);
        }
    }
    if (has_property(prop_unchanging)) r.can("not change from your current form");
    if (has_property(prop_fast)) {
        const hero_property &speed = hero.properties[prop_fast];
        // Speed from level, race or outside alone is "fast". An extrinsic source or any other
        // intrinsic bit, a running timeout included, makes it "very fast".
        bool very = speed.extrinsic || (speed.intrinsic & ~(from_role_level | from_race_level | from_outside));
        r.are(very ? "very fast" : "fast");
    }
    if (has_property(prop_reflection) || monsndx(form_kind()) == mk_silver_dragon) r.have("reflection");
    if (has_property(prop_free_action)) r.have("free action");
    if (has_property(prop_fixed_abilities)) r.have("fixed abilities");
    if (has_property(prop_life_saving)) r.line("Your life ", r.at_end ? "would have been" : "will be", " saved");
    if (hero.two_weapon) r.are("wielding two weapons at once");
}

void fortune_lines(const report &r, int mode) {
    char buffer[128];
    int luck = hero_luck();
    if (luck != 0) {
        int size = std::abs(luck);
        // The wording uses the size and the sign apart: -6 reads "very unlucky", 10 "extremely
        // lucky" and 2 just "lucky".
        std::snprintf(buffer, sizeof buffer, "%s%slucky", size >= 10 ? "extremely " : size >= 5 ? "very " : "",
                      luck < 0 ? "un" : "");
        char extra[32] = "";
        if (gflags.debug_mode) std::snprintf(extra, sizeof extra, " (%d)", luck);
        r.are(buffer, extra);
    } else if (gflags.debug_mode) {
        r.line("Your luck ", r.at_end ? "was" : "is", " zero");
    }
    if (hero.extra_luck > 0) r.have("extra luck");
    else if (hero.extra_luck < 0) r.have("reduced luck");
    bool luck_item = false;
    // Stops at the first object that carries luck, since one is enough to ask for the sign.
    for (const object *o = invent; o && !luck_item; o = o->next) luck_item = carries_luck(o);
    if (luck_item) {
        int sign = luck_item_sign(false);
        // A sign of 0 passes both this test and the next, so both lines are printed; otherwise
        // only the one matching the sign is.
        if (sign <= 0) r.line("Bad luck ", r.at_end ? "did" : "does", " not time out for you");
        if (sign >= 0) r.line("Good luck ", r.at_end ? "did" : "does", " not time out for you");
    }
    // A god's anger is reported in place of the prayer line, so the two never appear together.
    if (hero.god_anger) {
        int anger = hero.god_anger;
        std::snprintf(buffer, sizeof buffer, " %sangry with you",
                      anger >= 7 ? "extremely " : anger >= 4 ? "very " : "");
        if (gflags.debug_mode) {
            // The number is written from the terminating zero onwards, limited to the space left
            // in the buffer.
            size_t used = std::strlen(buffer);
            std::snprintf(buffer + used, sizeof buffer - used, " (%d)", anger);
        }
        r.line(hero_god_name(), r.at_end ? " was" : " is", buffer);
    } else if (mode == 0) {
        // Written only in the report during play, as the prospects of prayer mean nothing once the
        // game is over.
        char extra[32] = "";
        if (gflags.debug_mode) std::snprintf(extra, sizeof extra, " (%d)", static_cast<int>(hero.prayer_timeout));
        std::snprintf(buffer, sizeof buffer, "%ssafely pray", prayer_prospects(false) ? "" : "not ");
        r.can(buffer, extra);
    }
}

void death_lines(const report &r, int mode) {
    int deaths = hero.deaths_survived;  // every death so far, the last one too
    char buffer[64];
    // Mode 2 and up is a report on a dead hero. The count of deaths is added from the second one
    // on, as in "(2nd time!)".
    if (mode >= 2) {
        if (deaths == 0) impossible("dead without dying?");
        buffer[0] = 0;
        if (deaths >= 2) std::snprintf(buffer, sizeof buffer, " (%d%s time!)", deaths, ordinal_suffix(deaths));
        r.line("You ", "are dead", buffer);
    } else if (deaths > 0) {
        // One to three deaths have their own words. From four on the text is built in buffer, and
        // times points into it until the line is written.
        const char *times = deaths == 1 ? "once" : deaths == 2 ? "twice" : deaths == 3 ? "thrice" : nullptr;
        if (!times) {
            std::snprintf(buffer, sizeof buffer, "%d times", deaths);
            times = buffer;
        }
        r.line("You ", r.at_end ? "survived after being killed " : "have been killed ", times);
    } else if (r.at_end) {
        // A final report on a hero who never died.
        r.line("You ", "survived", "");
    }
}

}  // namespace

void attribute_line(const char *prefix, const char *middle, const char *suffix) {
    // Lines are accepted only while a report or the conduct list has its window open; at other
    // times they are dropped.
    if (report_window < 0) return;
    char line[512];
    // Adds the full stop, so callers pass their text without one. A longer text is cut to fit the
    // buffer.
    std::snprintf(line, sizeof line, "%s%s%s.", prefix, middle, suffix);
    active_port.write_text(report_window, 0, line);
}

// The caller supplies a buffer of at least bonus_text_size characters and gets it back as the
// result.
const char *bonus_text(const char *what, int value, bool exact, char *buffer) {
    char word[32];
    if (exact)
        std::snprintf(word, sizeof word, value > 0 ? "+%d" : "%d", value);
    else {
        int size = std::abs(value);
        // The size ignores the sign: 3 is small, 4 to 6 moderate, 7 to 12 large, and beyond that
        // huge.
        std::snprintf(word, sizeof word, "%s", size <= 3 ? "small" : size <= 6 ? "moderate" : size <= 12 ? "large" : "huge");
    }
    // Zero would read as a penalty, so callers ask only about a nonzero value.
    const char *kind = value > 0 ? "bonus" : "penalty";
    // Damage goes before the noun and anything else after it: "a small damage bonus", but "a small
    // bonus to hit".
    bool damage = std::strcmp(what, "damage") == 0;
    std::snprintf(buffer, bonus_text_size, "%s %s %s", with_article_a(word), damage ? "damage" : kind,
                  damage ? kind : what);
    return buffer;
}

// Returns false when no window opens or the pager reports a negative result, and the caller then
// skips the full report.
bool show_attribute_summary() {
    int window = active_port.open_window(window_type_menu);
    if (window < 0) return false;
    active_port.menu_reset(window);
    int heading = menu_bold;

    add_summary_line(window, heading, "Starting");
    add_summary_value(window, "name", player_name);
    add_summary_value(window, "race", hero_race.noun);
    bool started_female = gflags.initial_gender == gender_female;
    add_summary_value(window, "role", role_name_for(started_female));
    add_summary_value(window, "gender", gender_table[started_female ? gender_female : gender_male].adjective);
    add_summary_value(window, "alignment", alignment_word(hero.alignment_at_birth));

    add_summary_line(window, 0, "");
    add_summary_line(window, heading, "Current");
    bool polymorphed = hero_polymorphed();
    add_summary_value(window, "race", polymorphed ? form_kind()->name : hero_race.noun);
    // In another form gflags.female need not match the hero's own gender, so the base role and
    // base gender are taken from the own form.
    bool own_female = hero_is_female_own_form();
    if (polymorphed)
        add_summary_value(window, "role (base)", role_name_for(own_female));
    else
        add_summary_value(window, "role", role_name_for(gflags.female));
    // A form without gender overrides the female flag.
    int gender = hero_form_gender() == 2 ? gender_neuter : gflags.female ? gender_female : gender_male;
    add_summary_value(window, "gender", gender_table[gender].adjective);
    int own_gender = own_female ? gender_female : gender_male;
    // Added only when it tells something new, that is, when the form's gender differs from the
    // hero's own.
    if (polymorphed && own_gender != gender) add_summary_value(window, "gender (base)", gender_table[own_gender].adjective);
    add_summary_value(window, "alignment", alignment_word(hero.alignment_type));

    add_summary_line(window, 0, "");
    add_summary_line(window, heading, "Deities");
    struct deity {
        const char *label;
        int alignment;
    };
    for (deity d : {deity{"Chaotic", -1}, deity{"Neutral", 0}, deity{"Lawful", 1}}) {
        // Marks the starting and the current alignment: "(s,c)" on one god if it never changed,
        // otherwise "(s)" and "(c)" on two.
        bool start = hero.alignment_at_birth == d.alignment, now = hero.alignment_type == d.alignment;
        char value[96];
        std::snprintf(value, sizeof value, "%s%s", god_name_of(d.alignment),
                      start && now ? " (s,c)" : start ? " (s)" : now ? " (c)" : "");
        add_summary_value(window, d.label, value);
    }
    active_port.menu_finish(window, "Base Attributes");
    menu_pick *picks = nullptr;
    int n = active_port.menu_run_pager(window, 0, &picks);
    // The pager may allocate a pick list even though no choice is wanted. Freeing a null pointer
    // does nothing.
    std::free(picks);
    active_port.close_window(window);
    return n >= 0;
}

int attribute_summary_command() {
    // The full report follows only if the summary ended normally, and then only in debug or
    // explore mode.
    if (show_attribute_summary() && (gflags.debug_mode || gflags.explore_mode)) describe_hero_attributes(0);
    return 0;
}

// Mode 0 reports during play; 1 and up use the past tense, and 2 and up also say that the hero is
// dead.
void describe_hero_attributes(int mode) {
    // Must be set before any line is written, because the helpers below reach the window only
    // through this variable.
    report_window = active_port.open_window(window_type_text);
    if (report_window < 0) return;
    report r{mode >= 1};
    active_port.write_text(report_window, 0, r.at_end ? "Final Attributes:" : "Current Attributes:");
    active_port.write_text(report_window, 0, "");

    static const char *const crowns[] = {"the Hand of Roveviru", "the Envoy of Balance", "the Glory of Arioch"};
    int crown = hero_crowning();
    // Crownings run from 1 to 3 while the table starts at 0; any other value prints no title.
    if (crown >= 1 && crown <= 3) r.are(crowns[crown - 1]);
    bool have_form = false;
    const char *piety = piety_text(hero.alignment_record, &have_form);
    if (have_form) r.have(piety);
    else r.are(piety);
    if (gflags.debug_mode) {
        char value[32];
        std::snprintf(value, sizeof value, " %d", static_cast<int>(hero.alignment_record));
        r.line("Your alignment ", r.at_end ? "was" : "is", value);
    }
    resistance_lines(r);
    condition_lines(r);
    sense_lines(r);
    appearance_lines(r);
    movement_lines(r);
    body_lines(r);
    fortune_lines(r, mode);
    death_lines(r, mode);

    active_port.show_window(report_window, true);
    active_port.close_window(report_window);
    // Forgetting the closed window makes attribute_line drop later calls instead of writing to it.
    report_window = -1;
}

// A conduct counter of 0 means the challenge was kept. Most broken ones are passed over in silence
// unless debug mode asks for the count.
void list_conduct(int final) {
    report_window = active_port.open_window(window_type_text);
    if (report_window < 0) return;
    bool end = final != 0;
    active_port.write_text(report_window, 0, "Voluntary challenges:");
    active_port.write_text(report_window, 0, "");
    // Chooses between the wording for a game in progress and the one for a finished game: "have
    // been " against "were ".
    auto you = [&](const char *during, const char *after, const char *rest) {
        attribute_line("You ", end ? after : during, rest);
    };
    const int32_t *c = hero.conduct;
    char buffer[96];
    // Formats into the one shared buffer, so each result has to be written out before the next
    // call. The number is widened to long to match the %ld in the formats.
    auto counted = [&](const char *format, long n, const char *plural = "s") {
        std::snprintf(buffer, sizeof buffer, format, n, n == 1 ? "" : plural);
        return buffer;
    };
    // Goes from the strictest diet to the loosest and prints only the first that holds, since
    // eating nothing also satisfies the other two.
    if (!c[conduct_food]) you("have gone", "went", " without food");
    else if (!c[conduct_non_vegan]) you("have ", "", "followed a strict vegan diet");
    else if (!c[conduct_non_vegetarian]) you("have been ", "were ", "vegetarian");

    if (!c[conduct_religious]) you("have been ", "were ", "an atheist");

    if (!c[conduct_weapon_hits]) you("have never ", "never ", "hit with a wielded weapon");
    else if (gflags.debug_mode) you("have ", "", counted("used a wielded weapon %ld time%s", c[conduct_weapon_hits]));

    if (!c[conduct_kills]) you("have been ", "were ", "a pacifist");

    if (!c[conduct_literacy]) you("have been ", "were ", "illiterate");
    else if (gflags.debug_mode) you("have ", "", counted("read items or engraved %ld time%s", c[conduct_literacy]));

    // Counted from the kinds themselves instead of a conduct counter, and told in every mode.
    int genocides = count_genocided();
    if (genocides > 0) {
        // One suffix serves both nouns: "1 type of monster", "2 types of monsters".
        const char *s = genocides == 1 ? "" : "s";
        std::snprintf(buffer, sizeof buffer, "genocided %d type%s of monster%s", genocides, s, s);
        you("have ", "", buffer);
    } else {
        you("have never ", "never ", "genocided any monsters");
    }

    if (!c[conduct_polymorphed_objects]) you("have never ", "never ", "polymorphed an object");
    else if (gflags.debug_mode) you("have ", "", counted("polymorphed %ld item%s", c[conduct_polymorphed_objects]));

    if (!c[conduct_form_changes]) you("have never ", "never ", "changed form");
    else if (gflags.debug_mode) you("have ", "", counted("changed form %ld time%s", c[conduct_form_changes]));

    if (c[conduct_wishes]) {
        // Wishes are told in every mode, with "es" as the plural: "1 wish", "3 wishes".
        you("have ", "", counted("used %ld wish%s", c[conduct_wishes], "es"));
        // Worth saying only to a hero who did wish; without wishes the line below covers it.
        if (!c[conduct_artifact_wishes]) attribute_line("You ", end ? "did not wish" : "have not wished", " for any artifacts");
    } else {
        you("have ", "", "used no wishes");
    }

    active_port.show_window(report_window, true);
    active_port.close_window(report_window);
    report_window = -1;
}
