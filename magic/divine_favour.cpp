// What a god does once it is decided: an angry god's punishments, its
// lightning and disintegration, a satisfied god's fixes and favours, water
// on an altar turned holy or unholy, and the gift that lands at the hero's
// feet.

#include <cstdio>

#include "core/attributes.h"
#include "core/experience.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/text_utils.h"
#include "combat/combat.h"
#include "combat/monster_combat.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "magic/gods.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_creation.h"
#include "monsters/monster_death.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"
#include "objects/random_objects.h"
#include "objects/worn_items.h"
#include "storage/game_end.h"

namespace {

// The intrinsic sources of a property (a level, a race, from outside).
constexpr uint32_t intrinsic_sources = from_role_level | from_race_level | from_outside;

bool in_gehennom() { return in_hellish_dungeon(hero.level); }

bool on_shrine() { return hero_on_altar() && (level_cell(hero.x, hero.y).flags & altar_shrine); }

// The property and the form bit must name the same resistance. Any one source is enough: the
// hero's own property words, the resistances held in hero_monster or those of the current form.
bool hero_resists(int property, uint8_t form_bit) {
    return property_words_set(property) || (hero_monster.resistances & form_bit) || (hero_form()->resistances & form_bit);
}

// Works on a copy in the caller's buffer, so the text handed in by the naming functions is left
// unchanged.
const char *capitalised_copy(char *buffer, size_t size, const char *text) {
    std::snprintf(buffer, size, "%s", text);
    capitalize_first(buffer);
    return buffer;
}

// The engulfer takes the god's bolt or beam in the hero's place.
void engulfer_struck(bool resists, int kill_flags) {
    // The holder must not be null; divine_lightning checks this before both calls.
    monster *holder = hero.holder;
    char name[message_line_size];
    capitalised_copy(name, sizeof name, monster_the_name(holder));
    if (resists) {
        show_message("%s seems unaffected.", name);
    } else {
        show_message("%s fries to a crisp!", name);
        monster_killed_by_hero(holder, kill_flags);
    }
}

// The disintegration beam takes the worn armour that gives neither
// reflection nor disintegration resistance, outer layers first.
void disintegrate_worn_armor() {
    // The extrinsic words record which worn pieces supply reflection or disintegration resistance,
    // so a piece whose bit is set there survives.
    uint32_t kept = hero.properties[prop_reflection].extrinsic |
                    hero.properties[prop_disintegration_resistance].extrinsic;
    if (worn_shield && !(kept & worn_bit_shield)) destroy_worn_armor(worn_shield);
    if (worn_cloak && !(kept & worn_bit_cloak)) destroy_worn_armor(worn_cloak);
    // The cloak pointer is read again after the step above, so a cloak that was just destroyed no
    // longer covers the armour and both can go in one beam. A cloak that survives shields the
    // armour and the shirt below it. The order of these lines is what makes the layers work.
    if (worn_armor && !(kept & worn_bit_armor) && !worn_cloak) destroy_worn_armor(worn_armor);
    if (worn_shirt && !worn_armor && !worn_cloak) destroy_worn_armor(worn_shirt);
}

// ---- The favours of a satisfied god ----

void repair_weapon() {
    // Does nothing unless the hero wields a weapon, a weapon-like tool or something welded to the
    // hand. A cursed weapon is only uncursed and an uncursed one is blessed, so two favours are
    // needed to go from cursed to blessed.
    object *weapon = worn_weapon;
    if (!weapon || !(weapon_is_welded(weapon) || weapon->object_class == weapon_class || is_weapon_tool_object(weapon)))
        return;
    bool eroded = weapon->erosion || weapon->erosion2;
    char note[message_line_size] = "";
    if (eroded) std::snprintf(note, sizeof note, " and %s now as good as new", verb_for_object(weapon, "are"));
    if (weapon->cursed) {
        uncurse_object(weapon);
        weapon->blessing_known = true;
        if (!hero_blind())
            msg_your("%s %s%s.", counted_name_with_verb(weapon, "softly glow"), shown_colour_name("amber"), note);
        else
            msg_you_feel("the power of %s over your %s.", hero_god_name(), object_short_name(weapon));
        // The repair was part of the glow message, so emptying the note keeps it from being told
        // twice. For a weapon that was blessed already the note survives, and the message further
        // down reports the repair.
        note[0] = 0;
    } else if (!weapon->blessed) {
        bless_object(weapon);
        weapon->blessing_known = true;
        if (!hero_blind())
            msg_your("%s with %s aura%s.", counted_name_with_verb(weapon, "softly glow"),
                     with_article_a(shown_colour_name("light blue")), note);
        else
            msg_you_feel("the blessing of %s over your %s.", hero_god_name(), object_short_name(weapon));
        note[0] = 0;
    }
    if (eroded) {
        weapon->erosion = weapon->erosion2 = 0;
        if (note[0]) msg_your("%s as good as new!", counted_name_with_verb(weapon, hero_blind() ? "feel" : "look"));
    }
    notify_inventory_changed();
}

// The first and second hint of the castle's tune; false when there is
// nothing more to tell.
bool tell_castle_tune(int alignment) {
    // False sends grant_favour on to the golden glow, so the favour is not lost on a hero who
    // needs no hint. The first hint is given only while the drawbridge is unopened; the second
    // needs only that the first was heard.
    int heard = hero_passtune_knowledge();
    if (!(hero.event_bits & event_drawbridge_opened) && heard == passtune_unknown) {
        god_voice_says(alignment, nullptr);
        msg_quoted_speech("Hark, %s!", mortal_word());
        msg_quoted_speech("To enter the castle, thou must play the right tune!");
    } else if (heard == passtune_heard_of) {
        msg_you_hear("a divine music...");
        show_message("It sounds like:  \"%s\".", level_tune);
    } else {
        return false;
    }
    // The old knowledge bits are cleared before the next value is stored, leaving the other event
    // bits alone. Adding one relies on the stages of knowledge being consecutive numbers.
    hero.event_bits = static_cast<uint8_t>((hero.event_bits & ~event_passtune_mask) |
                                           ((heard + 1) << event_passtune_shift));
    return true;
}

void golden_glow() {
    if (!hero_blind()) msg_you("are surrounded by %s glow.", with_article_a(shown_colour_name("golden")));
    // A hero below an earlier peak recovers through raise_level, and the peak drops by one first:
    // with level 8 and peak 10, the peak becomes 9. A hero at the peak gains 5 maximum hit points
    // instead, in both bodies when polymorphed.
    if (hero.experience_level < hero.highest_level) {
        hero.highest_level--;
        raise_level(false);
    } else {
        hero.hp_max += 5;
        if (hero_polymorphed()) hero.polyform_hp_max += 5;
    }
    // Healing comes after the maximum has been settled, so the new points are filled as well.
    hero.hp = hero.hp_max;
    if (hero_polymorphed()) hero.polyform_hp = hero.polyform_hp_max;
    hero.attributes.attr_current[attr_str] = hero.attributes.attr_max[attr_str];
    if (hero.nutrition < 900) reset_nutrition();
    // Only bad luck is wiped out; good luck keeps its value.
    if (hero.luck < 0) hero.luck = 0;
    set_blindness(0, true);
    gflags.status_redraw = true;
}

void uncurse_pack() {
    if (!hero_blind()) msg_you("are surrounded by %s aura.", with_article_a(shown_colour_name("light blue")));
    else msg_you_feel("the power of %s.", hero_god_name());
    bool told = false;
    // The whole pack is walked, worn and wielded things included. A blind hero's objects are
    // uncursed silently and their blessing_known is not set, which is why the inventory notice
    // depends on something having been told.
    for (object *o = invent; o; o = o->next) {
        if (!o->cursed) continue;
        uncurse_object(o);
        if (!hero_blind()) {
            msg_your("%s %s.", counted_name_with_verb(o, "softly glow"), shown_colour_name("amber"));
            o->blessing_known = true;
            told = true;
        }
    }
    if (told) notify_inventory_changed();
}

// Gives the property from outside when no source of its own holds it.
bool grant_missing_intrinsic(int property) {
    uint32_t &word = hero.properties[property].intrinsic;
    // Only the sources listed in intrinsic_sources count as already having the property; other
    // bits in the word do not stop the gift.
    if (word & intrinsic_sources) return false;
    word |= from_outside;
    return true;
}

// Offers telepathy, speed, stealth and protection in that order and stops at the first one
// missing. When none is missing, divine protection grows by one, so this favour always has
// something to give.
void grant_intrinsic() {
    god_voice_says(hero.alignment_type, "Thou hast pleased me with thy progress,");
    const char *gift;
    if (grant_missing_intrinsic(prop_telepathy)) {
        gift = "Telepathy";
        // Telepathy changes what a blind hero perceives, so the monsters are drawn again at once.
        if (hero_blind()) redisplay_monsters();
    } else if (grant_missing_intrinsic(prop_fast)) {
        gift = "Speed";
    } else if (grant_missing_intrinsic(prop_stealth)) {
        gift = "Stealth";
    } else {
        if (grant_missing_intrinsic(prop_protection)) {
            // A first grant starts the protection at 2 to 4, but an amount that is already there
            // is kept.
            if (!hero.divine_protection) hero.divine_protection = rand_below(3) + 2;
        } else {
            hero.divine_protection++;
        }
        gift = "my protection";
    }
    show_message("\"and thus I grant thee the gift of %s!\"", gift);
    msg_quoted_speech("Use it wisely in my name!");
}

bool carries_magic_marker() {
    for (object *o = invent; o; o = o->next)
        if (o->kind == kind_magic_marker) return true;
    return false;
}

// A spellbook the hero can use, drawn again (up to the hero's level in
// tries) while it is one already known or of a school the hero cannot learn.
void give_spellbook() {
    announce_gift_arrival("An object");
    object *book = make_random_object(spellbook_class, false);
    if (!book) return;
    // The limit bounds the redraws, not the quality: a hero of level 3 gets at most three, and
    // whatever kind was drawn last is then given even if it is unsuitable.
    for (int tries = 0; tries < hero.experience_level; ++tries) {
        if (book->kind != kind_spellbook_blank_paper) {
            int school = object_kinds[book->kind].skill;
            // A book is kept when its spell is still unknown and its school is not restricted.
            // Blank paper is kept if its kind is unidentified or the hero has a marker to write
            // with.
            if (known_spell_index(book->kind) < 0 && hero.skills[school].level != skill_restricted) break;
        } else if (!kind_has(kind_spellbook_blank_paper, kf_name_known) || carries_magic_marker()) {
            break;
        }
        // The kind is changed on the same object, so nothing has to be freed between tries.
        book->kind = static_cast<int16_t>(random_kind_in_range(kind_spellbook_dig, kind_spellbook_blank_paper));
    }
    bless_object(book);
    place_object(book, hero.x, hero.y);
    update_square(hero.x, hero.y);
}

void grant_favour(int alignment, int favour) {
    switch (favour) {
        case 0: break;
        case 1: repair_weapon(); break;
        case 3:
            // The tune hint replaces the glow only if there was one to give.
            if (tell_castle_tune(alignment)) break;
            golden_glow();
            break;
        case 2: golden_glow(); break;
        case 4: uncurse_pack(); break;
        case 5: grant_intrinsic(); break;
        case 7:
        case 8:
        case 9:
            // A hero with a record of at least 20 who is not yet crowned is crowned; others
            // drawing these numbers get a spellbook, as with 6.
            if (hero.alignment_record >= 20 && !hero_crowning()) {
                crown_champion();
                break;
            }
            give_spellbook();
            break;
        case 6: give_spellbook(); break;
        default: impossible("Confused deity!"); break;
    }
}

// Fixes troubles while the next worst one passes the test; a trouble that
// its fix could not remove ends the fixing rather than being tried forever.
void fix_troubles_while(bool (*go_on)(int), int trouble) {
    // The test decides how far the cures go: god_rewards passes one that continues through any
    // trouble and one that stops once the number is no longer positive.
    while (go_on(trouble)) {
        fix_worst_trouble(trouble);
        int next = worst_trouble();
        if (next == trouble) break;
        trouble = next;
    }
}

// How much the god fixes (0 nothing .. 5 everything and a favour).
int fixing_action(int32_t record) {
    int base = on_shrine() ? 4 : hero_on_altar() ? 3 : 2;
    // Luck and place widen the draw. With luck 0 on ordinary floor it gives 1 or 2; with luck 3 on
    // a shrine it gives 1 to 7, and the last line holds that to 5. Away from an altar the result
    // is limited to 3.
    int action = rand_below(hero_luck() + base) + 1;
    if (!hero_on_altar() && action > 3) action = 3;
    // A low record overrides the draw entirely: a positive one gives 1, and zero or less gives 1
    // or 0 by a luck-adjusted roll.
    if (record < 4) action = record > 0 || luck_adjusted_random(2) == 0 ? 1 : 0;
    return action > 5 ? 5 : action;
}

}  // namespace

// Gives god_punishes the bound of its draw, from 1 to 15. For the hero's own god, luck 6 with
// anger 2 gives -2 + 6 = 4, while luck -5 with a record of 0 and anger 1 gives 5 + 3 = 8. For
// another god a good record counts against the hero: luck 0 and record 10 give 5.
int god_anger_scale(int alignment) {
    int luck = hero_luck();
    int32_t record = hero.alignment_record;
    int scale = -luck;
    if (alignment == hero.alignment_type) {
        if (luck > 0 || record >= 4) scale = -luck / 3;
        scale += 3 * hero.god_anger;
    } else {
        if (luck > 0) scale = -luck / 3;
        scale += record / 2;
    }
    if (scale < 1) scale = 1;
    if (scale > 15) scale = 15;
    return scale;
}

void god_angered_voice(int alignment) { god_voice_says(alignment, "Thou hast angered me."); }

void god_punishes(int alignment) {
    // The god is replaced before the scale is computed, so in Gehennom anger is measured by the
    // rules for the unaligned god.
    if (in_gehennom()) alignment = unaligned_god;
    hero.divine_protection = 0;
    // The draw runs from 0 to one below the scale. A scale of 1 can only bring displeasure, and
    // lightning, at 9 or more, needs a scale of at least 10.
    int draw = rand_below(god_anger_scale(alignment));
    // A hero already chained to a ball has items cursed instead of being punished again.
    if (draw == 6 && worn_ball) draw = 4;
    switch (draw) {
        case 0:
        case 1:
            msg_you_feel("that %s is %s.", god_name_of(alignment), hero_hallucinating() ? "bummed" : "displeased");
            break;
        case 2:
        case 3:
            god_voice_says(alignment, nullptr);
            show_message("\"Thou %s, %s.\"",
                         hero.alignment_record < 0 && alignment == hero.alignment_type ? "hast strayed from the path"
                                                                                      : "art arrogant",
                         mortal_word());
            msg_quoted_speech("Thou must relearn thy lessons!");
            change_attribute(attr_wis, -1, 0);
            drain_level(nullptr);
            break;
        case 6:
            god_angered_voice(alignment);
            punish_hero(nullptr);
            break;
        case 4:
        case 5: {
            god_angered_voice(alignment);
            // A shielded or blind hero misses only the message; curse_random_items is called
            // either way.
            if (!hero_blind() && !hero_shielded_from_magic_attacks())
                show_message("%s glow surrounds you.", with_article_a_cap(shown_colour_name("black")));
            curse_random_items();
            break;
        }
        case 7:
        case 8:
            god_voice_says(alignment, nullptr);
            msg_quoted_speech("Thou durst %s me?",
                              hero_on_altar() && altar_alignment_at(hero.x, hero.y) != alignment ? "scorn" : "call upon");
            show_message("\"Then die, %s!\"", mortal_word());
            send_god_minion(alignment, false);
            break;
        default:
            god_angered_voice(alignment);
            divine_lightning(alignment);
            break;
    }
    hero.prayer_timeout = random_log_scale(300);
}

// Offending the hero's own god adds to its anger, while offending another god eases it, if there
// is any. The count changes before the punishment because god_anger_scale reads it: one more point
// of anger adds 3 to the scale.
void offend_god(int alignment) {
    if (alignment == hero.alignment_type) hero.god_anger++;
    else if (hero.god_anger) hero.god_anger--;
    god_punishes(alignment);
}

void slain_by_god(int alignment) {
    msg_you("fry to a crisp.");
    // The cause of death must be in place before end_game, which needs it for the record.
    killer_format = 1;
    std::snprintf(killer_text, sizeof killer_text, "the wrath of %s", god_name_of(alignment));
    end_game(cause_died);
}

// Strikes twice: lightning first, then a disintegration beam that comes whatever the first one
// did. An engulfer takes the blows for the hero. Steps after slain_by_god run only if end_game
// lets the hero go on.
void divine_lightning(int alignment) {
    if (hero_engulfed() && hero.holder) {
        show_message("Suddenly a bolt of lightning comes down at you from the heavens!");
        show_message("It strikes %s!", monster_the_name(hero.holder));
        engulfer_struck(hero.holder->resistances & mres::electricity, 0);
    } else {
        show_message("Suddenly, a bolt of lightning strikes you!");
        // Reflection is tried before shock resistance, and either one alone stops the bolt.
        if (hero_has_reflection()) {
            shield_effect_at(hero.x, hero.y);
            if (!hero_blind()) hero_reflects("%s reflects from your %s.", "It");
            else show_message("For some reason you're unaffected.");
        } else if (hero_resists(prop_shock_resistance, mres::electricity)) {
            shield_effect_at(hero.x, hero.y);
            show_message("It seems not to affect you.");
        } else {
            slain_by_god(alignment);
        }
    }
    show_message("%s is not deterred...", god_name_of(alignment));
    // The engulfer is looked up again because the bolt may have killed it; in that case the beam
    // reaches the hero.
    if (hero_engulfed() && hero.holder) {
        show_message("A wide-angle disintegration beam aimed at you hits %s!", monster_the_name(hero.holder));
        engulfer_struck(hero.holder->resistances & mres::disintegration, kill_no_corpse);
        return;
    }
    show_message("A wide-angle disintegration beam hits you!");
    // The armour is taken before the hero's own resistance is tested, so a hero who resists can
    // still lose shield, cloak, armour and shirt.
    disintegrate_worn_armor();
    if (hero_resists(prop_disintegration_resistance, mres::disintegration)) {
        msg_you("bask in its %s glow for a minute...", "black");
        god_voice_says(alignment, "I believe it not!");
    } else {
        slain_by_god(alignment);
    }
    if (hero_at_high_temple()) {
        msg_quoted_speech("Thou cannot escape my wrath, mortal!");
        for (int i = 0; i < 3; ++i) send_god_minion(alignment, false);
        msg_quoted_speech("Destroy %s, my servants!", gflags.female ? "her" : "him");
    }
}

void god_rewards(int alignment) {
    int trouble = worst_trouble();
    // The record is read once, so the small adjustments below do not alter the mood or the choice
    // of cures in this prayer.
    int32_t record = hero.alignment_record;
    bool seeing_things = hero_hallucinating();
    const char *mood = record >= 14 ? (seeing_things ? "pleased as punch" : "well-pleased")
                       : record >= 4 ? (seeing_things ? "ticklish" : "pleased")
                                     : (seeing_things ? "full" : "satisfied");
    msg_you_feel("that %s is %s.", god_name_of(alignment), mood);

    // On an altar of another alignment the prayer costs one point of record and ends there: no
    // trouble is cured and the prayer timeout is left alone.
    if (hero_on_altar() && prayer_state.alignment != hero.alignment_type) {
        change_alignment_record(-1);
        return;
    }
    if (record < 2 && trouble <= 0) change_alignment_record(1);

    bool favour = false;
    if (trouble == trouble_none && record >= 14) {
        // A favour without any cure needs the prayer to have started free of trouble too, so a
        // trouble that went away in the meantime does not earn one.
        favour = prayer_state.trouble == trouble_none;
    } else {
        switch (fixing_action(record)) {
            // The cases build on one another. Action 5 does the work of 4 and adds a favour, 3
            // cures the worst trouble whatever its sign and then does the work of 2, and 1 cures a
            // single positive trouble.
            case 5: favour = true; [[fallthrough]];
            case 4:
                fix_worst_trouble(trouble);
                fix_troubles_while([](int t) { return t != trouble_none; }, worst_trouble());
                break;
            case 3: fix_worst_trouble(trouble); [[fallthrough]];
            case 2: fix_troubles_while([](int t) { return t > 0; }, worst_trouble()); break;
            case 1:
                if (trouble > 0) fix_worst_trouble(trouble);
                break;
            default: break;
        }
    }
    // Luck sets the range of favours: luck 0 draws from 0 to 2, and luck 10 from 0 to 7.
    if (favour) grant_favour(alignment, rand_below((hero_luck() + 6) >> 1));

    hero.prayer_timeout = random_log_scale(350);
    int blessings = (hero_crowning() ? 1 : 0) + ((hero.event_bits2 & event2_demigod) ? 1 : 0);
    // Being crowned and being a demigod each count once. With both, a single extra roll is
    // doubled, not rolled twice.
    if (blessings > 0) hero.prayer_timeout += blessings * random_log_scale(1000);
}

// Works on the pile under the hero and sets the state in one go, so cursed water becomes blessed
// directly. Returns true if any potion changed, seen or not.
bool altar_water_change(bool bless) {
    int32_t changed = 0;
    bool other_potions = false;
    bool sees = !hero_blind();
    for (object *o = object_piles[hero.x][hero.y]; o; o = o->nexthere) {
        if (o->object_class != potion_class) continue;
        if (o->kind == kind_potion_water && (bless ? !o->blessed : !o->cursed)) {
            o->blessed = bless;
            o->cursed = !bless;
            o->blessing_known = sees && !hero_hallucinating();
            changed += o->quantity;
        } else {
            other_potions = true;
        }
    }
    // The count is of potions, not stacks. Three changed waters beside a juice read "Some of the
    // potions on the altar glow", and one changed water beside it reads "One of the potions on the
    // altar glows". Water already in the wanted state counts among the others.
    if (sees && changed > 0)
        show_message("%s potion%s on the altar glow%s %s for a moment.",
                     other_potions && changed > 1 ? "Some of the" : other_potions ? "One of the" : "The",
                     other_potions || changed > 1 ? "s" : "", changed > 1 ? "" : "s",
                     shown_colour_name(bless ? "light blue" : "black"));
    return changed > 0;
}

void announce_gift_arrival(const char *text) {
    // The name is replaced before either message is built, so a blind hero is not told what
    // arrived. The verb is then fitted to the new subject.
    if (hero_blind()) text = "Something";
    if (hero_engulfed() && hero.holder) {
        show_message("%s %s into %s %s.", text, verb_for_subject(text, "drop"), monster_possessive(hero.holder),
                     monster_body_part(hero.holder, body_stomach));
        return;
    }
    // A hero who floats, or has the form of an eye, finds the gift beneath the feet and not at
    // them.
    bool beneath = hero_levitating() || hero_form()->mclass == mclass_eye;
    show_message("%s %s %s your %s!", text, hero_blind() ? "lands" : verb_for_subject(text, "appear"),
                 beneath ? "beneath" : "at", plural_of(hero_body_part(body_foot)));
}
