// The engrave command: the stylus decides the kind of text (dust, engraved,
// burned, marker, blood), wands zapped at the floor show what they are,
// an old text is added to or wiped out, letters may come out wrong, and a
// long text keeps the hero busy while weapons dull and markers dry out.

#include <cstdio>
#include <cstring>
#include <string>

#include "core/attributes.h"
#include "core/commands.h"
#include "core/encumbrance.h"
#include "core/experience.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/turn_cycle.h"
#include "core/timeouts.h"
#include "core/window_port.h"
#include "display/monster_names.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_creation.h"
#include "monsters/monster_kinds.h"
#include "monsters/shops.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "magic/zap.h"
#include "objects/object_names.h"

namespace {

// The kind a polymorphed text gets: any of the first five.
constexpr int engr_weird = 0;
// Counts characters without the terminating zero; the text buffers are one larger.
constexpr int text_limit = 255;

// The phrases must fit both "You ... the dust with" and "What do you want to ... the dust here?",
// as engrave_command puts them into either sentence.
struct engrave_verb {
    const char *fresh;
    const char *adding;
};

// The verb by kind (weird, dust .. headstone), and on ice for burned texts.
engrave_verb verb_for(int kind, bool ice) {
    switch (kind) {
    case engr_dust: return {"write in", "add to the writing in"};
    case engr_engraved: return {"engrave in", "add to the engraving in"};
    case engr_burned:
        return ice ? engrave_verb{"melt into", "add to the text melted into"}
                   : engrave_verb{"burn into", "add to the text burned into"};
    case engr_marker: return {"scribble on", "add to the graffiti on"};
    case engr_blood: return {"scrawl on", "add to the scrawl on"};
    case engr_headstone: return {"engrave on", "add to the epitaph on"};
    default: return {"write strangely on", "add to the weird writing on"};
    }
}

// These kinds can be wiped off before new writing. They also cannot be written over a kind that is
// not wipeable.
bool wipeable(int kind) { return kind == engr_dust || kind == engr_blood || kind == engr_marker; }

// Spaces are free: "a b c" counts 3. The time taken, the wear of the stylus and the length limit
// are all measured in this count.
int non_space_length(const char *text) {
    int n = 0;
    for (const char *p = text; *p; ++p)
        if (*p != ' ') ++n;
    return n;
}

// "Your dagger is" / "Your daggers are": the name with the verb fitted.
std::string name_with_verb(object *o, const char *verb) {
    std::string name = object_short_name(o);
    return name + " " + verb_for_object(o, verb);
}

// Whether a letter written now comes out wrong.
bool letter_slips(int kind) {
    if ((kind == engr_dust || kind == engr_blood) && rand_below(25) == 0) return true;
    if (hero_blind() && rand_below(11) == 0) return true;
    if (hero_confused() && rand_below(7) == 0) return true;
    const monster_kind *form = hero_form();
    // The forms of a stalker or a bat write as badly as a stunned hero.
    bool stunned = hero_stunned() || hero.polyform_kind == mk_stalker || (form && form->mclass == mclass_bat);
    if (stunned && rand_below(4) == 0) return true;
    if (hero_hallucinating() && rand_below(2) == 0) return true;
    return false;
}

// The state of one engraving as the command goes.
struct engraving_plan {
    int kind;
    // False ends the command before any text is asked for, but the turn is still spent.
    bool write = true;
    // The first two take effect before the text is asked for; the third waits until a text has
    // been entered, so backing out keeps the old engraving.
    bool delete_old = false, relocate_old = false, erase_when_written = false;
    bool zapped = false, identify = false, flash_blinds = false;
    // Shown only after the text has been written; a command that ends earlier drops it.
    std::string after;
    // Not empty means a polymorphed text is to take the old one's place.
    char random_text[text_limit + 1] = "";
    // Counted in letters without spaces. Weapons and markers lower it according to their
    // enchantment.
    int max_length = text_limit;
};

// The zap of a wand at the floor, by its kind.
void zap_wand_at_floor(object *wand, engraving *old, engraving_plan &p, const char *surface, bool ice) {
    bool sees = !hero_blind();
    char line[200];
    // Does nothing for a kind already known. The message depends on the verbose option, but the
    // discovery is noted either way and recorded by engrave_command.
    auto identify = [&](const char *what) {
        if (kind_has(wand->kind, kf_name_known)) return;
        if (gflags.verbose) show_message("This %s is a wand of %s!", object_short_name(wand), what);
        p.identify = true;
    };
    // Headstones are immune. A blind hero gets no message, though the text is removed all the
    // same.
    auto vanishes = [&]() {
        if (!old || old->kind == engr_headstone) return;
        if (sees) msg_the("engraving on the %s vanishes!", surface);
        p.delete_old = true;
    };
    switch (wand->kind) {
    case kind_wand_light:
    case kind_wand_secret_door_detection:
    case kind_wand_enlightenment:
    case kind_wand_create_monster:
    case kind_wand_wishing:
        zap_nondirectional(wand);
        break;
    case kind_wand_striking:
        p.after = "The wand unsuccessfully fights your attempt to write!";
        break;
    case kind_wand_slow_monster:
    case kind_wand_speed_monster:
        if (sees) {
            std::snprintf(line, sizeof line, "The bugs on the %s %s!", surface,
                          wand->kind == kind_wand_slow_monster ? "slow down" : "speed up");
            p.after = line;
        }
        break;
    case kind_wand_polymorph:
        if (old) {
            if (sees) {
                // The weird kind also matters at a grave: there it is turned into a headstone
                // text, and the replacement of the old text is not cancelled.
                p.kind = engr_weird;
                random_engraving_text(p.random_text, sizeof p.random_text);
            }
            p.delete_old = true;
        }
        break;
    case kind_wand_teleportation:
        if (old && old->kind != engr_headstone) {
            if (sees) msg_the("engraving on the %s vanishes!", surface);
            // Only noted here; the move itself comes after the grave check in engrave_command.
            p.relocate_old = true;
        }
        break;
    case kind_wand_digging:
        p.kind = engr_engraved;
        identify("digging");
        if (!sees) p.after = "You hear drilling!";
        else if (level_cell(hero.x, hero.y).terrain == terrain_grave) p.after = "Chips fly out from the headstone.";
        else if (ice) p.after = "Ice chips fly up from the ice surface!";
        else p.after = "Gravel flies up from the floor.";
        break;
    case kind_wand_magic_missile:
        if (sees) {
            std::snprintf(line, sizeof line, "The %s is riddled by bullet holes!", surface);
            p.after = line;
        }
        break;
    case kind_wand_fire:
        p.kind = engr_burned;
        identify("fire");
        p.after = sees ? "Flames fly from the wand." : "You feel the wand heat up.";
        break;
    case kind_wand_lightning:
        p.kind = engr_burned;
        identify("lightning");
        if (sees) {
            p.after = "Lightning arcs from the wand.";
            // The blindness is put off until the text is written, so it affects neither the
            // questions nor the letters of this command.
            p.flash_blinds = true;
        } else {
            p.after = "You hear crackling!";
        }
        break;
    case kind_wand_cold:
        if (sees) p.after = "A few ice cubes drop from the wand.";
        // Cold removes burned texts only, while the two wands below remove every kind but
        // headstones.
        if (old && old->kind == engr_burned) vanishes();
        break;
    case kind_wand_make_invisible:
    case kind_wand_cancellation:
        vanishes();
        break;
    case kind_wand_sleep:
    case kind_wand_death:
        if (sees) {
            std::snprintf(line, sizeof line, "The bugs on the %s stop moving!", surface);
            p.after = line;
        }
        break;
    default:
        break;
    }
}

// The towel wipes a text that lies on the floor.
void wipe_with_towel(object *towel, engraving *&old, bool ice) {
    std::string gets = name_with_verb(towel, "get");
    if (old && wipeable(old->kind)) {
        if (hero_blind()) msg_your("%s %s.", gets.c_str(), ice ? "frosty" : "dusty");
        else msg_you("wipe out the message here.");
        del_engr(old);
        old = nullptr;
    } else if (old) {
        msg_your("%s can't wipe out this engraving.", object_short_name(towel));
    } else {
        msg_your("%s %s.", gets.c_str(), ice ? "frosty" : "dusty");
    }
}

// What the stylus makes; false when the command ends here without time.
bool choose_kind_by_stylus(object *stylus, engraving *&old, engraving_plan &p, const char *surface, bool ice) {
    switch (stylus->object_class) {
    case weapon_class: {
        int skill = object_kinds[stylus->kind].skill;
        // Weapons with other skills keep the default kind and merely scratch in the dust.
        if (skill >= 1 && skill <= 10) {
            // At -3 or below the blade no longer cuts and the text falls back to the default kind.
            // A text too long for a weapon sets it to exactly this -3.
            if (stylus->enchantment > -3) p.kind = engr_engraved;
            else msg_your("%s too dull for engraving.", name_with_verb(stylus, "are").c_str());
        }
        break;
    }
    case armor_class:
        // For armor the skill field holds the slot it is worn in. Boots can write in the dust; all
        // other armor falls through to the refusal.
        if (object_kinds[stylus->kind].skill == slot_boots) {
            p.kind = engr_dust;
            break;
        }
        [[fallthrough]];
    case rock_class:
    case ball_class:
        msg_you_cant("engrave with such a large object!");
        p.write = false;
        break;
    case ring_class:
    case gem_class:
        // A ring or gem that is not tough keeps the default kind.
        if (kind_is_tough(stylus->kind)) p.kind = engr_engraved;
        break;
    case food_class:
    case scroll_class:
    case spellbook_class:
        msg_your("%s would get %s.", object_short_name(stylus), ice ? "all frosty" : "too dirty");
        p.write = false;
        break;
    case tool_class:
        // Tested before the towel and the marker, so a towel worn over the eyes wipes nothing.
        if ((stylus->worn_mask & worn_bit_eyewear) &&
            (stylus->kind == kind_blindfold || stylus->kind == kind_towel || stylus->kind == kind_lenses)) {
            show_message("That is a bit difficult to engrave with, don't you think?");
            return false;
        }
        if (stylus->kind == kind_towel) {
            p.write = false;
            wipe_with_towel(stylus, old, ice);
        } else if (stylus->kind == kind_magic_marker) {
            // The enchantment of a marker is its remaining ink. A dry one still writes, but with
            // the default kind.
            if (stylus->enchantment > 0) p.kind = engr_marker;
            else msg_your("marker has dried out.");
        }
        break;
    case wand_class:
        if (use_wand_charge(stylus)) {
            if (stylus->unpaid) charge_unpaid_usage(stylus);
            p.zapped = true;
            // A hero off the floor cannot write, yet the zap below still takes effect; therefore
            // only the flag is cleared.
            if (hero_levitating() || hero_floating_form()) p.write = false;
            zap_wand_at_floor(stylus, old, p, surface, ice);
        } else if (!floor_within_reach()) {
            msg_you_cant("reach the %s!", surface);
            return false;
        }
        break;
    case venom_class:
        if (gflags.debug_mode) {
            show_message("Writing a poison pen letter??");
            break;
        }
        // Outside debug mode venom is reported like an illegal object; the command then continues
        // with the default kind.
        [[fallthrough]];
    case illegal_class:
        impossible("You're engraving with an illegal object!");
        break;
    default:
        break;
    }
    return true;
}

// The refusals before a stylus is chosen; true when the hero may write.
bool may_engrave_here(const char *surface) {
    // Only animals, vortices and air elementals refuse here. Inside any other engulfer the command
    // goes on to the choice of a stylus and ends with the dissolving message.
    if (hero_engulfed() && hero.holder) {
        const monster_kind *engulfer = hero.holder->kind;
        if (kind_has1(engulfer, mf1::animal)) {
            show_message("What would you write?  \"Jonah was here\"?");
            return false;
        }
        if (engulfer->mclass == mclass_vortex || hero.holder->kind_number == mk_air_elemental) {
            msg_you_cant("reach the %s.", surface);
            return false;
        }
    } else if (!hero_engulfed()) {
        // The terrain matters only while the hero is not engulfed.
        int terrain = level_cell(hero.x, hero.y).terrain;
        if (terrain == terrain_lava) {
            msg_you_cant("write on the lava!");
            return false;
        }
        if (terrain == terrain_pool || terrain == terrain_moat || terrain == terrain_water ||
            terrain == terrain_fountain) {
            msg_you_cant("write on the water!");
            return false;
        }
    }
    if (on_air_level() || on_water_level()) {
        msg_you_cant("write in thin air!");
        return false;
    }
    // The form may be null, in which case the test for hands and size does not apply.
    const monster_kind *form = hero_form();
    if (form && (kind_has1(form, mf1::no_hands) || form->size == size_tiny)) {
        msg_you_cant("even hold anything!");
        return false;
    }
    return !refuse_if_overloaded(nullptr);
}

}  // namespace

// Returns 1 when the turn is used and 0 when it is not. The order is: refusals, stylus, effects of
// the stylus, fate of the old text, input of the new one, then wear and time. From the stylus
// effects on, old is null as soon as its engraving is gone.
int engrave_command() {
    const int x = hero.x, y = hero.y;
    const bool ice = is_ice_square(x, y);
    const bool grave = level_cell(x, y).terrain == terrain_grave;
    char surface[64];
    std::snprintf(surface, sizeof surface, "%s", surface_word(x, y));
    if (!may_engrave_here(surface)) return 0;

    engraving *old = engraving_at(x, y);
    engraving_plan p;
    const monster_kind *form = hero_form();
    // Demons and vampires write in blood whenever the stylus does not decide otherwise.
    bool bleeds = form && (form->mclass == mclass_demon || form->mclass == mclass_vampire);
    p.kind = bleeds ? engr_blood : engr_dust;

    static const char allowed[] = {allow_any, allow_none, tool_class, weapon_class, wand_class,
                                   gem_class, ring_class, 0};
    object *stylus = choose_inventory_object(allowed, "write with");
    if (!stylus) return 0;
    // The blank object stands for the bare fingers and is turned into null, so later code must
    // test stylus before using it. The engraved, burned, marker and headstone kinds arise only
    // with a real stylus.
    const bool fingers = stylus == &blank_object;
    if (fingers) stylus = nullptr;
    char stylus_word[128];
    std::snprintf(stylus_word, sizeof stylus_word, "%s",
                  fingers ? plural_of(hero_body_part(body_finger)) : object_short_name(stylus));

    // A stylus already worn or wielded needs no other free hand.
    if (stylus && !stylus->worn_mask && !has_free_hand()) {
        msg_you("have no free %s to write with!", hero_body_part(body_hand));
        return 0;
    }
    if (hero_engulfed()) {
        msg_you("tickle %s with your %s.", hero.holder ? monster_the_name(hero.holder) : "it", stylus_word);
        msg_your("message dissolves...");
        return 0;
    }
    const bool wand = stylus && stylus->object_class == wand_class;
    // Wands pass even out of reach, since a zap works from above; choose_kind_by_stylus decides
    // about them once it knows whether a charge was spent.
    if (!wand && !floor_within_reach()) {
        msg_you_cant("reach the %s!", surface);
        return 0;
    }
    if (level_cell(x, y).terrain == terrain_altar) {
        msg_you("make a motion towards the altar with your %s.", stylus_word);
        desecrated_altar_wrath(x, y);
        return 0;
    }
    if (grave) {
        if (fingers) {
            msg_you("would only make a small smudge on the %s.", surface);
            return 0;
        }
        // The first attempt only raises the ghoul and uses the turn. The flag is set so that the
        // next attempt at this grave gets through to the writing.
        if (!(level_cell(x, y).flags & grave_disturbed)) {
            msg_you("disturb the undead!");
            level_cell(x, y).flags |= grave_disturbed;
            spawn_monster(mk_ghoul, x, y, spawn::shift_if_taken);
            record_exercise(attr_wis, false);
            return 1;
        }
    }

    // Fingers skip this and keep the default kind.
    if (stylus && !choose_kind_by_stylus(stylus, old, p, surface, ice)) return 0;

    if (grave) {
        // Only a cutting stylus or a polymorph changes the headstone itself. For anything else the
        // pending removal, move or random text is dropped and the writing goes into the dust.
        if (p.kind == engr_engraved || p.kind == engr_weird) {
            p.kind = engr_headstone;
        } else {
            p.kind = engr_dust;
            p.delete_old = p.relocate_old = false;
            p.random_text[0] = '\0';
        }
    }
    if (p.identify) {
        record_discovery(stylus->kind, true, false);
        add_experience(0, 10);
    }
    // Moving and deleting both clear old, so at most one of them happens and the questions below
    // see a bare floor.
    if (old && p.relocate_old) {
        relocate_engraving(old);
        old = nullptr;
    }
    if (old && p.delete_old) {
        del_engr(old);
        old = nullptr;
    }
    // The polymorphed text is the result of the command, so the hero is not asked for another.
    if (p.random_text[0]) {
        add_engraving(x, y, p.random_text, static_cast<long>(turn_count), engr_weird);
        msg_the("engraving now reads: \"%s\".", p.random_text);
        p.write = false;
    }
    // An enchantment below zero after the zap means the wand is spent. Its name is needed for the
    // message before it is used up; afterwards the pointer is cleared and the writing called off.
    if (p.zapped && stylus->enchantment < 0) {
        show_message("%s %sturns to dust.", with_article_the_cap(object_short_name(stylus)),
                     hero_blind() ? "" : "glows violently, then ");
        if (!grave)
            msg_you("are not going to get anywhere trying to write in the %s with your dust.", ice ? "frost" : "dust");
        use_up_one(stylus);
        stylus = nullptr;
        p.write = false;
    }
    if (!p.write) {
        // This tells a hero who zapped from above why no text follows.
        if (wand && !floor_within_reach()) msg_you_cant("reach the %s!", surface);
        return 1;
    }

    if (old) {
        // With no question asked the old text is to be replaced, as when the kinds differ.
        char answer = 'n';
        if (p.kind == engr_headstone) {
            answer = 'y';
        } else if (p.kind == old->kind &&
                   (!hero_blind() || old->kind == engr_burned || old->kind == engr_engraved)) {
            answer = static_cast<char>(ask_choice("Do you want to add to the current engraving?", "ynq", 'y'));
            if (answer == 'q') {
                show_message("Never mind.");
                return 0;
            }
        }
        // A blind hero comes here even after a yes, but then no branch applies when the kinds are
        // equal and not wipeable, so the text is still added to.
        if (answer == 'n' || hero_blind()) {
            if (wipeable(old->kind)) {
                if (!hero_blind()) {
                    msg_you("wipe out the message that was %s here.",
                            old->kind == engr_dust ? "written in the dust"
                                                   : old->kind == engr_blood ? "scrawled in blood" : "written");
                    // A text the hero sees is wiped at once, so giving up at the prompt does not
                    // bring it back.
                    del_engr(old);
                    old = nullptr;
                } else {
                    // The blind hero does not notice the old text; it disappears only when the new
                    // one is written.
                    p.erase_when_written = true;
                }
            } else if (wipeable(p.kind)) {
                msg_you("cannot wipe out the message that is %s the %s here.",
                        old->kind == engr_burned ? (ice ? "melted into" : "burned into") : "engraved in", surface);
                return 1;
            } else if (p.kind != old->kind || answer == 'n') {
                if (!hero_blind() || floor_within_reach()) msg_you("will overwrite the current message.");
                p.erase_when_written = true;
            }
        }
    }

    engrave_verb verb = verb_for(p.kind, ice);
    // The adding form is used only if the old text will really be kept.
    const char *verb_text = old && !p.erase_when_written ? verb.adding : verb.fresh;
    const char *place = p.kind == engr_dust ? (ice ? "frost" : "dust") : surface;
    // Fingers have no object to name, so they take the word prepared earlier.
    if (fingers) msg_you("%s the %s with your %s.", verb_text, place, stylus_word);
    else msg_you("%s the %s with %s.", verb_text, place, object_full_name(stylus));

    char question[160];
    std::snprintf(question, sizeof question, "What do you want to %s the %s here?", verb_text, place);
    // The buffer starts empty, so without a read_line function the command ends as if the hero had
    // entered nothing.
    char text[text_limit + 1] = "";
    if (active_port.read_line) active_port.read_line(question, text, sizeof text);
    text[text_limit] = '\0';
    int length = non_space_length(text);
    // A text of nothing but spaces counts as a cancellation, and so does an escape anywhere in it.
    if (length == 0 || std::strchr(text, escape_key)) {
        // The charge is already spent, so backing out after a zap costs the turn.
        if (p.zapped) {
            if (!hero_blind()) {
                std::string glows = std::string(with_article_the_cap(object_short_name(stylus))) + " " +
                                    verb_for_object(stylus, "glow");
                show_message("%s, then %s.", glows.c_str(), verb_for_object(stylus, "fade"));
            }
            return 1;
        }
        show_message("Never mind.");
        return 0;
    }
    // A lone x, the mark of someone who cannot write, does not break the illiterate conduct.
    if (std::strcmp(text, "x") != 0 && std::strcmp(text, "X") != 0) ++hero.conduct[conduct_literacy];

    for (char *c = text; *c; ++c)
        if (*c != ' ' && letter_slips(p.kind)) *c = static_cast<char>(32 + roll_die(94));

    if (old && p.erase_when_written) {
        del_engr(old);
        old = nullptr;
    }

    // Ten letters take one turn: 25 letters give 2, and fewer than ten leave the hero free at
    // once. Some styluses below replace this value.
    int helpless = length / 10;
    const char *wake = nullptr;
    switch (p.kind) {
    case engr_dust:
        wake = "You finish writing in the dust.";
        break;
    case engr_engraved:
    case engr_headstone:
        // An athame that is not cursed neither dulls nor slows the hero; it keeps the rate of ten
        // letters a turn.
        if (stylus->object_class == weapon_class && (stylus->kind != kind_athame || stylus->cursed)) {
            helpless = length;
            // Two letters cost one point, down to -3. A +0 weapon has room for 7 letters, and all
            // 7 cost 7 / 2 = 3 points, which ends at -3; a -2 weapon has room for 3.
            p.max_length = 2 * stylus->enchantment + 7;
            msg_your("%s dull.", name_with_verb(stylus, "get").c_str());
            if (stylus->unpaid) {
                msg_you("damage it, you pay for it!");
                bill_picked_up_object(stylus, true, true, false);
            }
            if (length > p.max_length) {
                // The time covers only the letters that fit; the text itself is cut further down.
                helpless = p.max_length;
                stylus->enchantment = -3;
            } else {
                stylus->enchantment = static_cast<int8_t>(stylus->enchantment - (length > 1 ? length / 2 : 1));
            }
        } else if (stylus->object_class == ring_class || stylus->object_class == gem_class) {
            // Rings and gems take one turn per letter but do not wear. A wand of digging comes
            // through neither branch and keeps the fast rate.
            helpless = length;
        }
        wake = "You finish engraving.";
        break;
    case engr_burned:
        wake = ice ? "You finish melting your message into the ice." : "You finish burning your message into the floor.";
        break;
    case engr_marker:
        if (stylus->kind == kind_magic_marker) {
            // Each point of ink gives two letters. With 5 points, 10 letters use them all, while
            // 12 letters dry the marker, are cut to 10 and take 1 turn.
            p.max_length = 2 * stylus->enchantment;
            if (length > p.max_length) {
                msg_your("marker dries out.");
                stylus->enchantment = 0;
                helpless = p.max_length / 10;
            } else {
                stylus->enchantment = static_cast<int8_t>(stylus->enchantment - (length > 1 ? length / 2 : 1));
            }
        }
        wake = "You finish defacing the dungeon.";
        break;
    case engr_blood:
        wake = "You finish scrawling.";
        break;
    default:
        wake = "You finish your weird engraving.";
        break;
    }

    // The text is cut before the first letter beyond the limit, and spaces are passed over
    // uncounted: with a limit of 3, "ab cde" becomes "ab c".
    if (length > p.max_length) {
        int kept = 0;
        char *c = text;
        for (; *c; ++c) {
            if (*c == ' ') continue;
            if (kept == p.max_length) break;
            ++kept;
        }
        *c = '\0';
        // The wake message is used only if the hero is kept busy, so it is replaced only then.
        if (helpless) wake = "You cannot write any more.";
        msg_you("only are able to write \"%s\"", text);
    }

    char final_text[text_limit + 1];
    // The new text follows the old one with no space between, and what goes beyond 255 characters
    // is cut off. If the old text was removed, old is null and only the new one counts.
    std::snprintf(final_text, sizeof final_text, "%s%s", old ? old->text : "", text);
    // The engraving is dated to the turn on which the hero finishes it.
    add_engraving(x, y, final_text, static_cast<long>(turn_count + helpless), p.kind);
    if (helpless) {
        become_helpless(-helpless, false);
        wake_message = wake;
    }

    if (!p.after.empty()) show_message("%s", p.after.c_str());
    // The flag is set only if the hero could see at the time of the zap.
    if (p.flash_blinds && !resists_blinding(&hero_monster)) {
        msg_you("are blinded by the flash!");
        set_blindness(roll_die(50), false);
        // Tested after the blindness is set, for a hero who can see in spite of it.
        if (!hero_blind()) msg_your("vision quickly clears.");
    }
    return 1;
}
