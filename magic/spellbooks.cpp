// Studying spellbooks: the study occupation that learns or refreshes the
// book's spell, the bad effects of a book too hard or read while confused,
// the Book of the Dead and its ritual at the invocation square, forgetting
// the spells learnt last, and the schools of the spells.

#include <algorithm>
#include <cstdio>

#include "combat/monster_combat.h"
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
#include "core/turn_cycle.h"
#include "core/window_port.h"
#include "display/map_memory.h"
#include "display/object_naming.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/erosion.h"
#include "dungeon/level.h"
#include "dungeon/special_levels.h"
#include "magic/beam_effects.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_creation.h"
#include "monsters/monster_kinds.h"
#include "monsters/shops.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"

// Spreads the study of a book over many turns. study_spellbook sets a negative delay, settles at
// once whether the book is too hard or the hero too confused, and otherwise starts
// learn_spell_step as an occupation. That step counts the delay up to zero and then writes the
// spell into known_spells, or hands the Book of the Dead to read_dead_book. studied_book and
// study_delay outlast an interruption, so the same book can be taken up again; code that removes
// or replaces a book has to keep the pointer valid through the two helpers below.
object *studied_book = nullptr;
// Negative while turns of study remain, zero when none do. As an int8_t it can hold at most 128
// turns, which bounds level and delay in study_time.
int8_t study_delay = 0;

namespace {

int spell_level_of(int kind) { return object_kinds[kind].aux_level; }

bool wearing_lenses() { return worn_eyewear && worn_eyewear->kind == kind_lenses; }

// The turns a book of the level takes, by the kind's delay.
int study_time(int level, int delay) {
    // The steps are uneven: with a delay of 5, level 2 takes 5 turns, level 3 takes 10, level 4
    // takes 15, level 5 takes 25 and level 7 takes 40.
    if (level <= 2) return delay;
    if (level <= 4) return (level - 1) * delay;
    if (level <= 6) return level * delay;
    return 8 * delay;
}

// The book goes, the player asked to name its unknown kind first.
void destroy_book(object *book) {
    // The prompt needs the book, so it comes before use_up_one takes it away.
    if (!kind_identified_or_named(book->kind)) call_object_kind(book);
    use_up_one(book);
}

// Bare hands get only the message here; cursed_book_effect tests worn_gloves again and deals the
// harm itself. Worn gloves take the poison in the hero's place.
void contact_poison() {
    object *gloves = worn_gloves;
    if (!gloves) {
        queue_map_effect(hero.x, hero.y, map_effect_hit);
        msg_the("book was coated with contact poison!");
        return;
    }
    msg_the("book was coated with contact poison!");
    int material = kind_material(gloves->kind);
    if (gloves->erodeproof || (material != mat_iron && material != mat_copper)) {
        msg_your("gloves seem unaffected.");
    } else if (gloves->erosion2 >= 3) {
        msg_your("gloves %s completely corroded.", hero_blind() ? "feel" : "look");
    } else if (gloves->greased) {
        grease_shields_object(gloves, "gloves", nullptr);
    } else {
        // The old value picks the wording: 0 gives "corrode!", 1 "further", 2 "completely". The
        // last brings erosion2 to 3, the limit tested above.
        int before = gloves->erosion2;
        msg_your("gloves corrode%s!", before == 2 ? " completely" : before == 1 ? " further" : "");
        ++gloves->erosion2;
    }
}

}  // namespace

const char *spell_school_name(int skill) {
    static const char *const names[] = {"attack", "healing", "divination", "enchantment",
                                        "clerical", "escape", "matter"};
    // Skills 30 to 36 map onto the table in order, so 32 gives "divination". Anything else is
    // reported and yields an empty string, so callers never get null.
    if (skill < 30 || skill > 36) {
        impossible("Unknown spell skill, %d;", skill);
        return "";
    }
    return names[skill - 30];
}

int spell_school_of(int kind) { return object_kinds[kind].skill; }

// Only addresses are compared. With the pointer cleared, a running learn_spell_step still counts
// down its delay but ends without teaching anything.
void clear_studied_book_if(const object *o) {
    if (o && o == studied_book) studied_book = nullptr;
}

// The delay is left alone, so study goes on with the new object where the old one stopped.
void replace_studied_book(const object *old_book, object *new_book) {
    if (old_book && old_book == studied_book) studied_book = new_book;
}

void reset_study_state() {
    studied_book = nullptr;
    study_delay = 0;
}

// Returns true when the book is lost and the caller must remove it. The roll runs from 0 to level
// - 1, so a level 1 book can only teleport, while the explosion needs level 7.
bool cursed_book_effect(object *book) {
    switch (rand_below(spell_level_of(book->kind))) {
        case 0:
            msg_you_feel("a wrenching sensation.");
            teleport_hero();
            break;
        case 1:
            msg_you_feel("threatened.");
            rouse_all_monsters();
            break;
        // The new time is added to what is left: 20 turns of blindness become 270 to 369.
        case 2: set_blindness(static_cast<int32_t>(property_timeout(prop_blinded)) + 250 + rand_below(100), true); break;
        case 3: take_all_gold(); break;
        case 4:
            show_message("These runes were just too much to comprehend.");
            set_confusion(static_cast<int32_t>(property_timeout(prop_confused)) + 16 + rand_below(7), false);
            break;
        case 5:
            contact_poison();
            if (!worn_gloves) {
                bool resistant = hero_resists(prop_poison_resistance, mres::poison);
                book->in_use = false;
                // Resistance softens the poison but does not cancel it: 1 or 2 strength instead of
                // 3 to 6, and a d6 of damage instead of a d10.
                lose_strength(resistant ? 1 + rand_below(2) : 3 + rand_below(4));
                take_damage(resistant ? roll_die(6) : roll_die(10), "contact-poisoned spellbook", 0);
                book->in_use = true;
            }
            break;
        case 6:
            // Magic resistance spares the hero, not the book: both branches reach the return of
            // true.
            if (hero_magic_resistant()) {
                shield_effect_at(hero.x, hero.y);
                msg_the("book %s, but you are unharmed!", "radiates explosive energy");
            } else {
                queue_map_effect(hero.x, hero.y, map_effect_hero_hurt);
                show_message("As you read the book, it %s in your %s!", "radiates explosive energy",
                             hero_body_part(body_face));
                // One die is doubled, so the damage is an odd number from 7 to 25.
                take_damage(2 * roll_die(10) + 5, "exploding rune", 0);
            }
            return true;
        default: break;
    }
    return false;
}

// Returns true when the book has been destroyed, after which the caller must not touch it. That
// happens one time in three, and never to the Book of the Dead.
bool confused_reading(object *book) {
    if (rand_below(3) != 0 || book->kind == kind_book_of_the_dead) {
        msg_you("find yourself reading the %s line over and over again.", book == studied_book ? "next" : "first");
        return false;
    }
    book->in_use = true;
    show_message("Being confused you have difficulties in controlling your actions.");
    // The window hook is optional, hence the test before the call.
    if (active_port.show_window) active_port.show_window(message_window_id, false);
    msg_you("accidentally tear the spellbook to pieces.");
    destroy_book(book);
    return true;
}

// Away from the invocation square a cursed book raises the dead, a blessed one calms undead and a
// plain one only prints a message. On the square, a ritual with both items carried but not both
// ready falls through to raising the dead, even with an uncursed book.
void read_dead_book(object *book) {
    msg_you("turn the pages of the Book of the Dead...");
    record_discovery(book->kind, true, true);
    book->known = true;
    // Once the square holds stairs or a ladder, the book reads there as it would anywhere else.
    bool at_stairs = level_cell(hero.x, hero.y).terrain == terrain_stairs || level_cell(hero.x, hero.y).terrain == terrain_ladder;
    bool cursed_reading = book->cursed;
    if (is_invocation_square(hero.x, hero.y) && !at_stairs) {
        if (book->cursed) {
            msg_the("runes appear scrambled.  You can't read them!");
            return;
        }
        // Lacking either item ends the reading harmlessly; the inventory walk below judges only
        // whether carried items are ready.
        bool bell = hero.carried_specials & carry_bell, candelabrum = hero.carried_specials & carry_candelabrum;
        if (!bell || !candelabrum) {
            show_message("A chill runs down your %s.", hero_body_part(body_spine));
            if (!bell) msg_you_hear("a faint chime...");
            if (!candelabrum) show_message("Vlad's doppelganger is amused.");
            return;
        }
        bool lit_candles = false, rung = false, cursed_artifact = false;
        for (object *o = invent; o; o = o->next) {
            if (o->kind == kind_candelabrum && o->enchantment == 7 && o->lit) {
                if (o->cursed) cursed_artifact = true;
                else lit_candles = true;
            }
            // The bell counts for five turns: with an age of 100, world clocks 100 to 104 pass. A
            // cursed bell rung earlier than that is ignored, not reported as cursed.
            if (o->kind == kind_bell_of_opening && world_clock - o->age < 5) {
                if (o->cursed) cursed_artifact = true;
                else rung = true;
            }
        }
        // Tested before success, so one ready but cursed item spoils the ritual even if good ones
        // are present.
        if (cursed_artifact) {
            msg_the("invocation fails!");
            show_message("At least one of your artifacts is cursed...");
            return;
        }
        if (lit_candles && rung) {
            int s = roll_dice(2, 6);
            make_invocation_area();
            hero.event_bits2 |= event2_invoked | event2_demigod;
            // Zero means no countdown is running. With a roll of 7, a countdown of 0 or 50 becomes
            // 7, while 3 stays, so the ritual never delays harassment.
            if (hero.harassment_countdown == 0 || hero.harassment_countdown > s) hero.harassment_countdown = s;
            return;
        }
        msg_you("have a feeling that %s is amiss...", "something");
        cursed_reading = true;
    }
    if (!cursed_reading) {
        if (book->blessed) {
            for (monster *m = fmon; m; m = m->next) {
                if (m->hit_points <= 0 || !kind_has2(m->kind, mf2::undead) || !is_in_sight(m->x, m->y)) continue;
                m->peaceful = true;
                int dx = m->x - hero.x, dy = m->y - hero.y;
                int sign = m->kind->alignment > 0 ? 1 : m->kind->alignment < 0 ? -1 : 0;
                // The squared distance is 2 for a diagonal neighbour and 4 for two squares
                // straight, so only adjacent undead of the hero's alignment are tamed. Other
                // undead in sight turn peaceful and flee.
                if (sign == hero.alignment_type && dx * dx + dy * dy < 4) {
                    if (m->tameness <= 0) tame_monster(m, nullptr);
                    else if (m->tameness < 20) ++m->tameness;
                } else {
                    make_monster_flee(m, 0, false, true);
                }
            }
        } else {
            switch (rand_below(3)) {
                case 0: msg_your("ancestors are annoyed with you!"); break;
                case 1: msg_the("headstones in the cemetery begin to move!"); break;
                default: show_message("Oh my!  Your name appears in the book!"); break;
            }
        }
        return;
    }
    msg_you("raised the dead!");
    if (rand_below(3) == 0) {
        monster *m = spawn_monster(mk_master_lich, hero.x, hero.y, spawn::no_inventory | spawn::hostile | spawn::shift_if_taken);
        // The second kind is tried only if no master lich could be placed, and both attempts may
        // fail.
        if (!m) m = spawn_monster(mk_nalfeshnee, hero.x, hero.y, spawn::no_inventory | spawn::hostile | spawn::shift_if_taken);
        if (m) set_kill_alignment_value(m);
    }
    revive_carried_corpses(&hero_monster);
    summon_undead_near(hero.x, hero.y, true, spawn::no_inventory);
}

// Occupation callback: 1 asks for another turn, 0 ends the study.
int learn_spell_step() {
    object *book = studied_book;
    // The delay is negative, so this is a bonus step on about half the turns: 30 turns shrink to
    // roughly 20. If it reaches zero here, the spell is learnt this same turn.
    if (study_delay && wearing_lenses() && rand_below(2)) ++study_delay;
    if (hero_confused()) {
        if (book) confused_reading(book);
        studied_book = nullptr;
        // The turns not yet studied are handed over in one go, so this must come before the delay
        // is zeroed.
        set_multi_count(study_delay);
        study_delay = 0;
        return 0;
    }
    if (study_delay) {
        ++study_delay;
        return 1;
    }
    record_exercise(attr_wis, true);
    if (!book) return 0;
    if (book->kind == kind_book_of_the_dead) {
        read_dead_book(book);
        studied_book = nullptr;
        return 0;
    }
    char name[160];
    if (kind_has(book->kind, kf_name_known)) std::snprintf(name, sizeof name, "\"%s\"", kind_actual_name(book->kind));
    else std::snprintf(name, sizeof name, "the \"%s\" spell", kind_actual_name(book->kind));
    // Cleared only when the spell is still well remembered, so a reading that gains nothing is not
    // billed.
    bool charge = true;
    int i = 0;
    // One pass both searches and appends, which works because the list has no gaps. The last slot
    // is never filled, since restore_known_spells rejects a list without an empty end.
    for (; i < known_spell_slots - 1; ++i) {
        known_spell &s = known_spells[i];
        if (s.kind == book->kind) {
            // enchantment counts the uses. A book starting at 0 goes to 1 on learning and to 4
            // after three refreshes; the next study blanks it, however well the spell is
            // remembered. The kind changes before record_discovery, so blank paper is what gets
            // discovered.
            if (book->enchantment > 3) {
                show_message("This spellbook is too faint to be read any more.");
                book->kind = kind_spellbook_blank_paper;
            } else if (s.turns_remembered <= 1000) {
                msg_your("knowledge of %s is keener.", name);
                s.turns_remembered = spell_memory_turns;
                ++book->enchantment;
                record_exercise(attr_wis, true);
            } else {
                msg_you("know %s quite well already.", name);
                charge = false;
            }
            record_discovery(book->kind, true, true);
            break;
        }
        if (s.kind == 0) {
            s.kind = book->kind;
            s.level = static_cast<int8_t>(spell_level_of(book->kind));
            s.turns_remembered = spell_memory_turns;
            ++book->enchantment;
            if (i == 0) msg_you("learn %s.", name);
            else msg_you("add %s to your repertoire.", name);
            record_discovery(book->kind, true, true);
            break;
        }
    }
    if (i == known_spell_slots - 1) impossible("Too many spells memorized!");
    // study_spellbook turns cursed books away, so this one was cursed after study began. The spell
    // is kept either way; a book that is destroyed is not billed.
    if (book->cursed && cursed_book_effect(book)) use_up_one(book);
    else if (charge) charge_unpaid_usage(book);
    studied_book = nullptr;
    return 0;
}

// Returns 0 only for an impossible level, before any study state has changed.
int study_spellbook(object *book) {
    bool confused = hero_confused();
    // Resuming needs leftover delay, the same book and a clear head, and skips the difficulty
    // roll. Any other case starts afresh with a full delay.
    bool continuing = study_delay && !confused && book == studied_book && book->kind != kind_spellbook_blank_paper;
    if (continuing) {
        msg_you("continue your efforts to memorize the spell.");
    } else {
        if (book->kind == kind_spellbook_blank_paper) {
            show_message("This spellbook is all blank.");
            record_discovery(book->kind, true, true);
            return 1;
        }
        int level = spell_level_of(book->kind);
        // Applies to the Book of the Dead too. cursed_book_effect rolls below the level, so zero
        // must not get through.
        if (level < 1 || level > 7) {
            impossible("Unknown spellbook level %d, book %d;", level, book->kind);
            return 0;
        }
        study_delay = static_cast<int8_t>(-study_time(level, object_kinds[book->kind].delay));
        book->in_use = true;
        bool too_hard = false;
        if (!book->blessed && book->kind != kind_book_of_the_dead) {
            if (book->cursed) {
                too_hard = true;
            } else {
                // Intelligence 16, experience level 10 and a level 5 book without lenses give 16 +
                // 4 + 5 - 10 = 15, so a d20 fails on 16 to 20, one time in four.
                int ability = effective_attribute(attr_int) + 4 + hero.experience_level / 2 - 2 * level +
                              (wearing_lenses() ? 2 : 0);
                // An ability of 20 or more cannot fail the roll, so no warning is needed. Other
                // roles and confused wizards get none.
                if (hero_role_index() == role_wizard && !confused && ability < 20) {
                    char question[96];
                    std::snprintf(question, sizeof question, "This spellbook is %sdifficult to comprehend. Continue?",
                                  ability < 12 ? "very " : "");
                    if (ask_choice(question, "yn", 'n') != 'y') {
                        book->in_use = false;
                        return 1;
                    }
                }
                too_hard = roll_die(20) > ability;
            }
        }
        if (too_hard) {
            bool destroyed = cursed_book_effect(book);
            set_multi_count(study_delay);
            study_delay = 0;
            // An exploded book is always removed, without the dust message; otherwise one in three
            // crumbles.
            if (destroyed || rand_below(3) == 0) {
                if (!destroyed) msg_the("spellbook crumbles to dust!");
                destroy_book(book);
            } else {
                book->in_use = false;
            }
            return 1;
        }
        if (confused) {
            // in_use is cleared only if the book survived, as a torn one is already gone.
            if (!confused_reading(book)) book->in_use = false;
            set_multi_count(study_delay);
            study_delay = 0;
            return 1;
        }
        book->in_use = false;
        msg_you("begin to %s the runes.", book->kind == kind_book_of_the_dead ? "recite" : "memorize");
    }
    // Set before the occupation starts, because learn_spell_step finds its book only through this
    // pointer.
    studied_book = book;
    start_occupation(learn_spell_step, "studying", false);
    return 1;
}

void forget_recent_spells() {
    // Happens even when no spell is known, so an interrupted book has to be started over.
    studied_book = nullptr;
    int n = known_spell_count();
    if (n <= 0) return;
    // The cap matters when confused: with 5 spells, a roll of 5 plus 1 would be 6 and is cut to 5.
    int count = std::min(roll_die(n) + (hero_confused() ? 1 : 0), n);
    // Clearing from the tail keeps the list free of gaps, which known_spell_count and the search
    // in learn_spell_step rely on.
    for (int i = n - count; i < n; ++i) {
        known_spells[i] = known_spell{};
        record_exercise(attr_wis, false);
    }
}
