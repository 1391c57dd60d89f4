// The object prompt: "What do you want to <verb>?", asked by every command
// that acts on one carried object, with its letter list, counts, the
// inventory menu behind '?' and '*', gold and bare hands.

#include <cstdio>
#include <cstring>

#include "core/commands.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "magic/magic.h"
#include "monsters/monster_kinds.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/objects.h"

// Asks the player to pick one carried object for a verb and turns the typed key, count or menu
// choice into the object the command should act on. The prompt walks the inventory, uses the
// refusal tests to leave out objects the verb cannot or would not use, and shows the remaining
// letters, with long runs shortened. It then loops over keys until one gives a result or cancels.
// The refusals only shape the displayed list: a typed letter is checked by class alone, so callers
// must still test what they get. Verbs are matched by their exact text, so a reworded verb in a
// caller silently loses its special cases here.
void compress_letter_runs(char *text) {
    char *out = text;
    for (const char *in = text; *in;) {
        const char *run_end = in;
        while (run_end[1] && run_end[1] == run_end[0] + 1) ++run_end;
        if (run_end - in >= 2) {
            char first = *in, last = *run_end;
            *out++ = first;
            *out++ = '-';
            *out++ = last;
        } else {
            // Writing never overtakes reading: each run is written no longer than it was.
            for (const char *p = in; p <= run_end; ++p) *out++ = *p;
        }
        in = run_end + 1;
    }
    *out = '\0';
}

// Both take-off verbs share one set of refusals; only silly_thing_message tells them apart, to
// name the right command for armor and accessories.
bool is_take_off_verb(const char *verb) { return !std::strcmp(verb, "take off") || !std::strcmp(verb, "remove"); }
bool is_wear_verb(const char *verb) { return !std::strcmp(verb, "wear") || !std::strcmp(verb, "put on"); }

namespace {

bool is_accessory_kind(const object *o) {
    return o->object_class == ring_class || o->object_class == amulet_class || o->kind == kind_meat_ring ||
           o->kind == kind_blindfold || o->kind == kind_towel || o->kind == kind_lenses;
}

// Needs both halves: this object's appearance has been seen and its kind's name is known. A known
// kind seen only by touch, say, does not pass.
bool identified_appearance(const object *o) { return o->appearance_seen && kind_has(o->kind, kf_name_known); }

// An empty class string matches nothing here, yet the prompt takes it to mean that no class filter
// applies, so callers test for it first.
bool class_listed(const char *classes, int object_class) {
    for (const char *c = classes; *c; ++c)
        if (*c == object_class) return true;
    return false;
}

// The refusals that count: objects the verb cannot act on at all now.
bool refused_counted(const object *o, const char *verb) {
    // A true result drops the object from the list and also puts "else" into the "don't have
    // anything" message, since the hero does carry something of the right class.
    if (is_take_off_verb(verb)) {
        if (!(o->worn_mask & (worn_bit_armor | worn_bit_cloak | worn_bit_helmet | worn_bit_shield | worn_bit_gloves |
                              worn_bit_boots | worn_bit_shirt | worn_bit_amulet | worn_bit_left_ring |
                              worn_bit_right_ring | worn_bit_eyewear)))
            return true;
        // Covered layers stay out of the list until the outer one is off: body armor under a
        // cloak, and a shirt under either.
        if (o == worn_armor && worn_cloak) return true;
        if (o == worn_shirt && (worn_armor || worn_cloak)) return true;
    } else if (is_wear_verb(verb)) {
        if (o->worn_mask) return true;
    } else if (!std::strcmp(verb, "ready")) {
        if (o == worn_weapon || (hero.two_weapon && o == worn_alt_weapon)) return true;
    }
    return false;
}

// The refusals that do not count: what the verb would not use.
bool refused_quietly(object *o, const char *verb, const char *classes) {
    // Unlike refused_counted, a refusal here leaves no trace in the message. The verbs are tested
    // as one chain, so at most one branch applies.
    int cls = o->object_class, kind = o->kind;
    if (is_wear_verb(verb)) {
        if (cls == food_class && kind != kind_meat_ring) return true;
        if (cls == tool_class && kind != kind_lenses && kind != kind_blindfold && kind != kind_towel) return true;
    } else if (!std::strcmp(verb, "wield")) {
        if (cls == tool_class && object_kinds[kind].skill == 0) return true;
    } else if (!std::strcmp(verb, "eat")) {
        if (!is_edible_now(o)) return true;
    } else if (!std::strcmp(verb, "sacrifice")) {
        if (kind != kind_corpse && kind != kind_amulet_of_vadova && kind != kind_fake_amulet) return true;
    } else if (!std::strcmp(verb, "write with")) {
        if (cls == tool_class && kind != kind_magic_marker && kind != kind_towel) return true;
    } else if (!std::strcmp(verb, "tin")) {
        if (kind != kind_corpse || !can_tin_corpse(o)) return true;
    } else if (!std::strcmp(verb, "rub")) {
        if (cls == tool_class && kind != kind_oil_lamp && kind != kind_magic_lamp && kind != kind_brass_lantern)
            return true;
        if (cls == gem_class && kind != kind_luckstone && kind != kind_loadstone && kind != kind_touchstone &&
            kind != kind_flint)
            return true;
    } else if (!std::strncmp(verb, "rub on the stone", 16) && classes[0] == gem_class) {
        // Gems already identified are left out, but only when the gem class leads the caller's
        // list.
        if (cls == gem_class && identified_appearance(o)) return true;
    } else if (!std::strcmp(verb, "use or apply") || !std::strcmp(verb, "untrap with")) {
        int skill = object_kinds[kind].skill;
        if (cls == weapon_class && skill != 4 && skill != 3 && skill != 17 && skill != 21 && kind != kind_bullwhip)
            return true;
        if (cls == potion_class && (kind != kind_potion_oil || !identified_appearance(o))) return true;
        if (cls == food_class && kind != kind_cream_pie && kind != kind_eucalyptus_leaf) return true;
        // A range test: it relies on the kinds from luckstone through flint being numbered
        // consecutively, with the other gem-class kinds outside that range.
        if (cls == gem_class && (kind < kind_luckstone || kind > kind_flint)) return true;
        if (!std::strcmp(verb, "untrap with") && cls == tool_class && kind != kind_can_of_grease) return true;
    } else if (!std::strcmp(verb, "invoke")) {
        // An oil lamp stays listed until it is identified, just as a magic lamp always is, so the
        // list does not give away which of the two the hero holds.
        bool invokable = o->artifact || kind_has(kind, kf_unique) || (kind == kind_fake_amulet && !o->known) ||
                         kind == kind_crystal_ball || kind == kind_mirror || kind == kind_magic_lamp ||
                         (kind == kind_oil_lamp && !identified_appearance(o));
        if (!invokable) return true;
    } else if (!std::strcmp(verb, "charge")) {
        if (!is_chargeable(o)) return true;
    }
    return false;
}

bool is_blank_answer(int key) { return key == ' ' || key == '\r' || key == '\n' || key == escape_key || key == 0; }

void never_mind() {
    if (gflags.verbose) show_message("Never mind.");
}

}  // namespace

// With wear and a ring this prints "Use the 'P' command to put that on."; with remove and boots,
// "Use the 'T' command to take those off." When no key is found the verb is simply called silly.
void silly_thing_message(const char *verb, const object *o) {
    const char *key = nullptr, *word = nullptr, *particle = "";
    if (o->object_class == armor_class) {
        if (!std::strcmp(verb, "put on")) key = "W", word = "wear";
        else if (!std::strcmp(verb, "remove")) key = "T", word = "take", particle = " off";
    } else if (is_accessory_kind(o)) {
        if (!std::strcmp(verb, "wear")) key = "P", word = "put", particle = " on";
        else if (!std::strcmp(verb, "take off")) key = "R", word = "remove";
    }
    if (!key) {
        show_message("That is a silly thing to %s.", verb);
        return;
    }
    // For armor the kind's skill field holds its body slot. Accessories get -1, so their skill can
    // never be mistaken for gloves or boots.
    int slot = o->object_class == armor_class ? object_kinds[o->kind].skill : -1;
    const char *those = o->kind == kind_lenses || slot == slot_gloves || slot == slot_boots ? "those" : "that";
    show_message("Use the '%s' command to %s %s%s.", key, word, those, particle);
}

// Returns null when the player cancels or the choice is refused, blank_object for '-', a gold
// object for '$', and otherwise the carried object or the part split from its stack. Callers must
// tell blank_object from a real item.
object *choose_inventory_object(const char *allowed, const char *verb) {
    bool counts_allowed = false, gold_allowed = false, gold_shown = false, any_object = false, none_allowed = false;
    const char *classes = allowed;
    // The markers are optional but must come in this order: count, gold, any, none. Each test
    // steps past its own marker, and what remains is the list of class characters; a marker out of
    // order would be read as a class.
    if (*classes == allow_count) counts_allowed = true, ++classes;
    if (*classes == allow_gold) {
        gold_allowed = true;
        gold_shown = hero.gold != 0;
        ++classes;
        if (!std::strcmp(verb, "eat")) {
            const monster_kind *form = hero_form();
            bool metal_eater = form && (form->flags1 & mf1::eats_metal) && hero.polyform_kind != mk_rust_monster;
            if (!metal_eater) gold_allowed = gold_shown = false;
        }
    }
    if (*classes == allow_any) {
        // For "read" the marker alone does not open the prompt to other classes; the inventory
        // walk does that if a fortune cookie or T-shirt is carried.
        any_object = std::strcmp(verb, "read") != 0;
        ++classes;
    }
    if (*classes == allow_none) none_allowed = true, ++classes;
    bool boulders_too = false;
    if (classes[0] == weapon_class && !std::strcmp(verb, "throw")) {
        const monster_kind *form = hero_form();
        boulders_too = form && (form->flags2 & mf2::throws_boulders);
    }

    // The letter list, with its prefix.
    char list[64];
    int n = 0;
    if (none_allowed) list[n++] = '-';
    if (gold_shown) list[n++] = '$';
    // Only a lone '-' gets the space, giving "- abc"; with gold shown the prefix stays "-$".
    if (n && list[n - 1] == '-') list[n++] = ' ';
    int prefix_length = n;
    char cannot_wear[56];
    int cannot_wear_count = 0;
    bool counted_refusal = false;
    int slot = 0;
    for (object *o = invent; o; o = o->next, ++slot) {
        // Without fixed letters, objects are relettered by position on each call: slot 0 is 'a',
        // 25 is 'z', 26 is 'A'.
        if (!gflags.fixinv) o->letter = slot < 26 ? static_cast<char>('a' + slot) : static_cast<char>('A' + slot - 26);
        bool listed = !*classes || class_listed(classes, o->object_class) || (boulders_too && o->kind == kind_boulder);
        if (!listed) {
            if (!std::strcmp(verb, "read") && (o->kind == kind_fortune_cookie || o->kind == kind_t_shirt))
                any_object = true;
            continue;
        }
        if (refused_counted(o, verb)) {
            counted_refusal = true;
            continue;
        }
        if (refused_quietly(o, verb, classes)) continue;
        if (is_wear_verb(verb) && classes[0] == armor_class && o->object_class == armor_class &&
            !can_wear_object(o, false)) {
            // Armor of the right class that cannot go on now is kept apart. It is not offered in
            // the prompt, but '?' shows it when nothing else qualifies, and any_object keeps the
            // prompt from ending early.
            if (cannot_wear_count < 52) cannot_wear[cannot_wear_count++] = o->letter;
            any_object = true;
            continue;
        }
        if (n < 52 + prefix_length) list[n++] = o->letter;
    }
    if (!gflags.fixinv) last_inventory_slot = slot;
    cannot_wear[cannot_wear_count] = '\0';
    bool no_letters = n == prefix_length;
    list[n] = '\0';
    char plain_letters[56];
    // The menu needs the individual letters, so they are copied before compression turns "abcdef"
    // into "a-f".
    std::snprintf(plain_letters, sizeof plain_letters, "%s", list + prefix_length);
    // "- " with nothing after it is shown as "-"; the letters were copied first.
    if (no_letters && n && list[n - 1] == ' ') list[--n] = '\0';
    if (n - prefix_length > 5) compress_letter_runs(list + prefix_length);
    if (no_letters && !any_object && !gold_shown && !none_allowed) {
        msg_you("don't have anything %sto %s.", counted_refusal ? "else " : "", verb);
        return nullptr;
    }

    char prompt[160];
    if (iflags.hidechoices) std::snprintf(prompt, sizeof prompt, "What do you want to %s?", verb);
    else if (list[0]) std::snprintf(prompt, sizeof prompt, "What do you want to %s? [%s or ?*]", verb, list);
    else std::snprintf(prompt, sizeof prompt, "What do you want to %s? [*]", verb);

    // A continue asks again; a return ends the prompt. During replay the next key comes from the
    // recorded input, so some mistakes below return instead of consuming more of it.
    for (;;) {
        int32_t count = 0;
        bool count_typed = false, zero = false;
        // ask_choice remembers its answer for the repeat key; keys read
        // after it are remembered here.
        int key = replaying ? next_command_char() : ask_choice(prompt, nullptr, 0);
        // True while the latest key is already recorded by ask_choice. For "12c" the '1' is
        // skipped, and '2' and 'c' are remembered here.
        bool remembered = true;
        if (key == '0') zero = true;
        if (key >= '0' && key <= '9') {
            if (!counts_allowed) {
                show_message("No count allowed with this command.");
                continue;
            }
            while (key >= '0' && key <= '9') {
                if (!remembered) remember_key(key);
                remembered = false;
                int64_t grown = static_cast<int64_t>(count) * 10 + (key - '0');
                count = grown > INT32_MAX ? -1 : static_cast<int32_t>(grown);  // overflow reads as negative
                // Once negative, the count stays so: -1 times 10 plus a digit is at most -1, and
                // this resets it to -1. Further digits cannot bring it back into range.
                if (count < 0) count = -1;
                count_typed = true;
                key = next_command_char();
            }
        }
        if (is_blank_answer(key)) {
            never_mind();
            return nullptr;
        }
        if (key == '-') return none_allowed ? &blank_object : nullptr;
        if (key == '$') {
            if (!gold_allowed) {
                // Skipping three characters drops "rub", so "rub on the stone" becomes "cannot rub
                // gold on the stone."
                if (!std::strncmp(verb, "rub on ", 7)) msg_you("cannot rub gold%s.", verb + 3);
                else msg_you("cannot %s gold.", verb);
                return nullptr;
            }
            if (hero.gold == 0) {
                msg_you("are not carrying any gold.");
                return nullptr;
            }
            if (count_typed && count == 0 && zero) return nullptr;
            if (count_typed && count < 0) {
                msg_the("ZUZ would be very interested to know you have that much.");
                return nullptr;
            }
            // A count at or above the purse takes all the gold, whereas too large a count for an
            // object is refused.
            return gold_object_from_purse(count_typed && count < hero.gold ? count : hero.gold);
        }
        if (key == '?' || key == '*') {
            const char *letters = nullptr;
            // '*' passes null rather than a letter list. '?' passes the offered letters, or the
            // unwearable armor if there are none of those.
            if (key == '?') letters = plain_letters[0] || !cannot_wear[0] ? plain_letters : cannot_wear;
            int32_t menu_count = -1;
            char chosen = show_inventory_menu(letters, true, counts_allowed ? &menu_count : nullptr);
            if (!chosen) continue;
            if (chosen == escape_key) {
                never_mind();
                return nullptr;
            }
            // The count starts at -1, so a value of zero or more means one was entered in the
            // menu; it replaces any count typed before.
            if (menu_count >= 0) {
                count = menu_count;
                count_typed = true;
                zero = menu_count == 0;
            }
            key = static_cast<unsigned char>(chosen);
            remembered = false;
        }
        if (count_typed && !std::strcmp(verb, "throw")) {
            if (count == 0 && zero) return nullptr;
            if (count > 1) {
                msg_you("can only throw one item at a time.");
                continue;
            }
            // A count of one is dropped, so a throw returns the whole stack unsplit.
            count_typed = false;
        }
        if (!remembered) remember_key(key);
        object *o = inventory_object_with_letter(static_cast<char>(key));
        if (!o) {
            msg_you("don't have that object.");
            if (replaying) return nullptr;
            continue;
        }
        // Also catches an overflowed count, which arrives as -1.
        if (count_typed && (count < 0 || count > o->quantity)) {
            msg_you("don't have that many!  You have only %ld.", static_cast<long>(o->quantity));
            if (replaying) return nullptr;
            continue;
        }
        // any_object or an empty class string lets any carried object through; otherwise a wrong
        // class ends the prompt with a hint.
        if (!any_object && *classes && !class_listed(classes, o->object_class) &&
            !(boulders_too && o->kind == kind_boulder)) {
            silly_thing_message(verb, o);
            return nullptr;
        }
        if (!count_typed) return o;
        if (count == 0) return nullptr;
        if (count == o->quantity) return o;
        if (o->kind == kind_loadstone && o->cursed) {
            // A cursed loadstone stack is never split here: the whole stack is returned, with the
            // wanted count left in corpse_kind.
            o->corpse_kind = count;
            return o;
        }
        // Reached only for a count from 1 to one less than the stack, such as 3 of 10.
        return splitobj(o, count);
    }
}
