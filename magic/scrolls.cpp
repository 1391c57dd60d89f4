// Reading scrolls: the read command (scrolls, spellbooks, fortune cookies
// and T-shirts), each scroll kind's effect by its blessing, changed when
// the hero is confused, and shared with the spells and artifacts that work
// as a scroll does; lighting and darkening the hero's surroundings; taming.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "combat/combat.h"
#include "combat/monster_combat.h"
#include "core/attributes.h"
#include "core/commands.h"
#include "core/encumbrance.h"
#include "core/experience.h"
#include "core/flags.h"
#include "core/front_end.h"
#include "core/game.h"
#include "core/hero.h"
#include "core/light_sources.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/regions.h"
#include "core/roles.h"
#include "core/turn_cycle.h"
#include "display/detection.h"
#include "display/glyph_buffer.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/object_naming.h"
#include "display/searching.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_creation.h"
#include "monsters/monster_death.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_reactions.h"
#include "monsters/rumors.h"
#include "monsters/shops.h"
#include "objects/artifacts.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"
#include "objects/worn_items.h"

// Turns a chosen inventory object into a reading. read_command sends cookies, shirts and
// spellbooks to their own readers and passes scrolls to apply_scroll_effect, which picks an effect
// by kind; code elsewhere can call that same dispatcher with a spell's or a made-up object. An
// effect that returns 0 leaves the scroll to read_command, which names and uses it up; a nonzero
// result makes read_command return at once without touching the object, which may be gone. Effects
// report that the hero has recognised the scroll through scroll_known_flag, which read_command
// clears before each reading and consults afterwards.
uint8_t scroll_known_flag = 0;

namespace {

bool seeing() { return !hero_blind(); }
const char *hands() { return plural_of(hero_body_part(body_hand)); }
void known() { scroll_known_flag = 1; }
// Turns of confusion still to run. Callers add to this before set_confusion, so a new dose
// lengthens the old one instead of replacing it.
int32_t confusion_turns() { return static_cast<int32_t>(property_timeout(prop_confused)); }

// The slogans of T-shirts, by the shirt's id.
constexpr int shirt_text_count = 16;
// read_shirt picks the entry by shirt id modulo the count, so a given shirt keeps its slogan.
// Reordering the table changes what existing shirts say.
const char *const shirt_texts[shirt_text_count] = {
    "I explored the Dungeons of Doom and all I got was this lousy T-shirt!",
    "Is that Mjollnir in your pocket or are you just happy to see me?",
    "It's not the size of your sword, it's how #enhance'd you are with it.",
    "Madame Elvira's House O' Succubi Lifetime Customer",
    "Madame Elvira's House O' Succubi Employee of the Month",
    "Ludios Vault Guards Do It In Small, Dark Rooms",
    "Vadova Military Soldiers Do It In Large Groups",
    "I survived Vadova Military Boot Camp",
    "Ludios Accounting School Intra-Mural Lacrosse Team",
    "Oracle(TM) Fountains 10th Annual Wet T-Shirt Contest",
    "Hey, black dragon!  Disintegrate THIS!",
    "I'm With Stupid -->",
    "Don't blame me, I voted for Tobrek!",
    "Don't Panic",
    "Furinkan High School Athletic Dept.",
    "Hel-LOOO, Nurse!",
};

// Whether remove curse counts the carried object as worn: any worn bit but
// a carried or invoked artifact's and the ball's; the secondary weapon only
// while fighting with two, the quiver only with ammunition or sling stones.
bool counts_as_worn(const object *o) {
    // The ignored bits are stripped first so that the equality tests below see the remaining slots
    // alone. An object in the secondary slot and in another slot as well equals neither single bit
    // and counts as worn outright.
    uint32_t worn = o->worn_mask & ~(worn_bit_artifact | worn_bit_invoked_artifact | worn_bit_ball);
    if (!worn) return false;
    if (worn == worn_bit_secondary_weapon) return hero.two_weapon != 0;
    if (worn == worn_bit_quiver) {
        // A quivered weapon qualifies when its kind merges into stacks; a quivered gem or stone
        // qualifies just while a sling is wielded.
        bool stacking_weapon = o->object_class == weapon_class && kind_has(o->kind, kf_merges);
        bool sling_stone = o->object_class == gem_class && worn_weapon && worn_weapon->kind == kind_sling;
        return stacking_weapon || sling_stone;
    }
    return true;
}

bool form_makes_sounds() { return hero_form()->sound != sound_silent; }

// ---------------------------------------------------------------------------
// Enchant armor and destroy armor.

bool special_armor(const object *o) {
    // These pieces bear enchantment up to 5 instead of 3 before they risk evaporating. The
    // cornuthaum has the higher limit for wizards alone.
    switch (o->kind) {
        case kind_elven_leather_helm:
        case kind_elven_mithril_coat:
        case kind_elven_cloak:
        case kind_elven_shield:
        case kind_elven_boots: return true;
        case kind_cornuthaum: return hero_role_index() == role_wizard;
        default: return false;
    }
}

// Relies on the scale kinds being numbered in one unbroken run from gray to yellow. enchant_armor
// also needs the mail kinds to follow the same order.
bool is_dragon_scales(int kind) { return kind >= kind_gray_dragon_scales && kind <= kind_yellow_dragon_scales; }

// The piece already shows the colour the scroll would make it glow.
bool same_colour_as_glow(const object *o, bool cursed) {
    // A cursed scroll glows black and the others silver. When the piece already has that colour,
    // enchant_armor leaves the colour word out of its messages.
    if (cursed) return o->kind == kind_black_dragon_scale_mail || o->kind == kind_gray_dragon_scales + 5;
    return o->kind == kind_silver_dragon_scale_mail || o->kind == kind_silver_dragon_scales ||
           o->kind == kind_shield_of_reflection;
}

// The piece leaves its slot with the effects of taking it off.
void armor_comes_off(object *o) {
    // Each slot has its own removal routine, so the piece is matched against the worn pointers to
    // find the right one. Body armor is simply unset.
    if (o == worn_cloak) cloak_removed();
    else if (o == worn_boots) boots_removed();
    else if (o == worn_helmet) helmet_removed();
    else if (o == worn_gloves) gloves_removed();
    else if (o == worn_shield) shield_removed();
    else if (o == worn_shirt) shirt_removed();
    else if (o == worn_armor) Setworn(nullptr, worn_bit_armor);
    // Clears any worn bits still left, since enchant_armor destroys the piece right after this and
    // no slot may go on pointing at it.
    if (o->worn_mask) clear_worn_object(o);
}

// The confused reading of an armour or weapon scroll proofs the piece (a
// cursed one takes the proofing away) and may mend its erosion.
void proof_piece(object *piece, object *scroll, const char *name, const char *are, const char *cursed_colour,
                 const char *cursed_word, const char *word, const char *warm_text) {
    // A blessed or uncursed scroll sets the proofing and a cursed one clears it. The hero learns
    // the state by seeing the glow; a blind hero loses any earlier knowledge of it, because it may
    // just have changed.
    piece->erodeproof = !scroll->cursed;
    if (seeing()) {
        piece->proofing_known = true;
        msg_your("%s %s covered by a %s %s %s!", name, are, scroll->cursed ? "mottled" : "shimmering",
                 shown_colour_name(scroll->cursed ? cursed_colour : "golden"), scroll->cursed ? cursed_word : word);
    } else {
        piece->proofing_known = false;
        msg_your("%s", warm_text);
    }
    // After a cursed scroll erodeproof is false here, so existing damage stays. Otherwise both
    // kinds of erosion are wiped together.
    if (piece->erodeproof && (piece->erosion || piece->erosion2)) {
        piece->erosion = piece->erosion2 = 0;
        msg_your("%s %s as good as new!", name, verb_for_object(piece, seeing() ? "look" : "feel"));
    }
}

// Works on one random worn piece. Returns 1 when nothing is worn, because the odd feeling deals
// with the scroll itself, and 0 when read_command should use the scroll up.
int enchant_armor(object *scroll, bool confused) {
    object *piece = random_worn_armor(nullptr);
    if (!piece) {
        // The odd feeling may use the scroll up: its curse is read first.
        bool cursed = scroll->cursed;
        odd_feeling_message(scroll, seeing() ? "Your skin glows then fades." : "Your skin feels warm for a moment.");
        record_exercise(attr_con, !cursed);
        record_exercise(attr_str, !cursed);
        return 1;
    }
    const char *name = object_short_name(piece);
    if (confused) {
        char warm[300];
        std::snprintf(warm, sizeof warm, "%s %s warm for a moment.", name, verb_for_object(piece, "feel"));
        const char *layer = piece == worn_shield ? "layer" : "shield";
        proof_piece(piece, scroll, name, verb_for_object(piece, "are"), "black", "glow", layer, warm);
        return 0;
    }
    bool special = special_armor(piece);
    int limit = special ? 5 : 3;
    // The sign is flipped for a cursed scroll, so pushing a piece far down is as risky as pushing
    // it far up: a -4 piece under a cursed scroll gives s = 4, just like a +4 piece under an
    // uncursed one.
    int s = scroll->cursed ? -piece->enchantment : piece->enchantment;
    const char *glow = seeing() ? "glow" : "vibrate";
    bool colour_shown = seeing() && !same_colour_as_glow(piece, scroll->cursed);
    // Past the limit the piece survives one time in s. An ordinary +4 piece has s = 4 against a
    // limit of 3 and evaporates three times in four; an elven one at +4 is still within its limit
    // of 5.
    if (s > limit && rand_below(s) != 0) {
        msg_your("%s violently %s%s%s for a while, then %s.", name, verb_for_object(piece, glow),
                 colour_shown ? " " : "", colour_shown ? shown_colour_name(scroll->cursed ? "black" : "silver") : "",
                 verb_for_object(piece, "evaporate"));
        armor_comes_off(piece);
        use_up_one(piece);
        return 0;
    }
    // From +9 up the piece gains a point just once in as many tries as its enchantment. This case
    // must precede the blessed one, whose die has 3 - enchantment / 3 sides: three at +0 to +2,
    // two at +3 to +5, one at +6 to +8, and none at +9.
    int change = scroll->cursed ? -1
                 : piece->enchantment >= 9 ? (rand_below(piece->enchantment) == 0 ? 1 : 0)
                 : scroll->blessed ? roll_die(3 - piece->enchantment / 3)
                                   : 1;
    // Dragon scales turn into the matching mail instead of taking the rolled change. A blessed
    // scroll adds exactly one point and a blessing; an uncursed one just lifts any curse. A cursed
    // scroll has change -1 and never gets here.
    if (change >= 0 && is_dragon_scales(piece->kind)) {
        msg_your("%s merges and hardens!", name);
        // The slot is noted before the armor is unset, since that clears it. The piece comes off
        // under its old kind and goes back on under the new one, so the effects of wearing it
        // follow the kind.
        uint32_t slot = piece->worn_mask & worn_bit_armor;
        Setworn(nullptr, worn_bit_armor);
        // Carries the scales' offset from gray over to the mail kinds: the third scales become the
        // third mail.
        piece->kind = static_cast<int16_t>(piece->kind - kind_gray_dragon_scales + kind_gray_dragon_scale_mail);
        piece->weight = static_cast<uint32_t>(object_weight(piece));
        piece->cursed = false;
        if (scroll->blessed) {
            piece->blessed = true;
            ++piece->enchantment;
        }
        piece->known = true;
        if (slot) Setworn(piece, slot);
        compute_hero_ac();
        return 0;
    }
    msg_your("%s %s%s%s%s for a %s.", name, change == 0 ? "violently " : "", verb_for_object(piece, glow),
             colour_shown ? " " : "", colour_shown ? shown_colour_name(scroll->cursed ? "black" : "silver") : "",
             change * change > 1 ? "while" : "moment");
    // The piece takes on the scroll's blessing. For a blessed scroll on a cursed piece both steps
    // run in order, first lifting the curse and then blessing.
    if (scroll->cursed && !piece->cursed) curse_object(piece);
    else if (!scroll->cursed && piece->cursed) uncurse_object(piece);
    if (scroll->blessed && !piece->blessed) bless_object(piece);
    // The attribute bonus that some armor gives is moved by the same amount as the enchantment, so
    // the two stay in step.
    if (change) {
        piece->enchantment = static_cast<int8_t>(piece->enchantment + change);
        adjust_armor_attr_bonus(piece, change);
    }
    // The scroll is recognised just when the piece's own enchantment was already known, because
    // then the hero can see the number change.
    scroll_known_flag = piece->known;
    // Warns that the piece is now over its limit. Special armor vibrates every time, ordinary
    // armor once in seven: a +2 mail raised by 2 ends at +4, over 3, and faces the evaporation
    // roll at the next scroll.
    if (piece->enchantment > limit && (special || rand_below(7) == 0))
        msg_your("%s suddenly %s %s.", name, verb_for_object(piece, "vibrate"), seeing() ? "unexpectedly" : "again");
    compute_hero_ac();
    return 0;
}

// Returns 1 when there was nothing to act on and the odd feeling took charge of the scroll, 0
// otherwise.
int destroy_armor(object *scroll, bool confused) {
    object *piece = random_worn_armor(nullptr);
    if (confused) {
        if (!piece) {
            odd_feeling_message(scroll, "Your bones itch.");
            record_exercise(attr_str, false);
            record_exercise(attr_con, false);
            return 1;
        }
        // The reverse of proof_piece: here the cursed scroll grants the proofing and the others
        // take it away.
        piece->erodeproof = scroll->cursed;
        armor_glow_message(piece, "purple");
        return 0;
    }
    // A cursed scroll on a cursed piece spares it: the piece loses a point, down to -7 at the
    // lowest, and the hero is stunned for 10 to 19 turns on top of any stun still running. The
    // null test on piece must come before its curse is read.
    if (scroll->cursed && piece && piece->cursed) {
        msg_your("%s %s.", object_short_name(piece), verb_for_object(piece, "vibrate"));
        if (piece->enchantment > -7) --piece->enchantment;
        compute_hero_ac();
        set_stun(static_cast<int32_t>(property_timeout(prop_stunned)) + 10 + rand_below(10), true);
        return 0;
    }
    // A true result means some armor was really destroyed, which is what lets the hero recognise
    // the scroll.
    if (destroy_worn_armor(nullptr)) {
        known();
        return 0;
    }
    odd_feeling_message(scroll, "Your skin itches.");
    record_exercise(attr_str, false);
    record_exercise(attr_con, false);
    return 1;
}

// ---------------------------------------------------------------------------
// The monster scrolls.

void confuse_monster(object *scroll, bool confused) {
    // Only a human form reading an uncursed or blessed scroll gets the touch; any other reading
    // confuses the reader for up to 100 further turns.
    if (hero_form()->mclass != mclass_human || scroll->cursed) {
        if (!hero_confused()) msg_you_feel("confused.");
        set_confusion(confusion_turns() + roll_die(100), false);
        return;
    }
    // A reference into the hero, so the increments below change the stored charges. The messages
    // read the count before it is raised, so "even more" means charges were there already.
    int32_t &count = hero.confuse_touch_charges;
    if (confused) {
        if (scroll->blessed) {
            show_message("A %s%s surrounds your %s.", seeing() ? shown_colour_name("red") : "",
                         seeing() ? " glow" : "faint buzz", hero_body_part(body_head));
            // A confused reader gets no charges: a blessed scroll ends the confusion, while an
            // uncursed one prolongs it.
            set_confusion(0, true);
        } else {
            msg_your("%s begin to %s%s.", hands(), seeing() ? "glow " : "tingle",
                     seeing() ? shown_colour_name("purple") : "");
            set_confusion(confusion_turns() + roll_die(100), false);
        }
        return;
    }
    if (scroll->blessed) {
        if (seeing())
            msg_your("%s glow a%s brilliant %s.", hands(), count ? "n even more" : "", shown_colour_name("red"));
        else
            msg_your("%s tingle %s sharply.", hands(), count ? "even more" : "very");
        // A blessed scroll adds 2 to 9 charges while there are fewer than 40, so the jump can
        // reach 48 at most; beyond that each reading adds a single one.
        count += count < 40 ? 2 + rand_below(8) : 1;
    } else {
        msg_your("%s%s %s%s.", hands(), seeing() ? " begin to glow" : "",
                 seeing() ? shown_colour_name("red") : "tingle", count ? " even more" : "");
        ++count;
    }
}

// Frightens the monsters in view or, when confused or cursed, rouses them and ends their flight.
// The scroll is not marked as recognised here; the sound is the hero's clue.
void scare_monsters(object *scroll, bool confused) {
    bool wake = confused || scroll->cursed;
    int counted = 0;
    for (monster *m = fmon; m; m = m->next) {
        // Monsters without hit points can still be on the list and are skipped, as are those out
        // of sight.
        if (m->hit_points <= 0 || !is_in_sight(m->x, m->y)) continue;
        if (wake) {
            m->asleep = false;
            m->paralysis_timer = 0;
            m->can_move = true;
            m->fleeing = false;
            m->flee_timer = 0;
        } else if (!monster_resists_damage(m, scroll_class, 0, false)) {
            make_monster_flee(m, 0, false, false);
        }
        // Counts monsters that are not tame whether or not they resisted. The count does nothing
        // but decide how near the sound seems.
        if (m->tameness <= 0) ++counted;
    }
    const char *sound = wake ? "sad wailing" : "maniacal laughter";
    if (!counted) msg_you_hear("%s in the distance.", sound);
    else if (scroll->object_class == scroll_class) msg_you_hear("%s close by.", sound);
}

void create_monster_effect(object *scroll, bool confused) {
    // Normally one monster. Unless the scroll is blessed, one reading in 73 adds 1 to 4 more, and
    // confusion or a curse adds 12, so 17 is the most asked for. A confused reading fixes the kind
    // to acid blobs, while -1 names no kind. The scroll is recognised just when the creation
    // reports success.
    int count = 1;
    if (!scroll->blessed && rand_below(73) == 0) count += roll_die(4);
    if (confused || scroll->cursed) count += 12;
    if (create_monsters_near_hero(count, confused ? mk_acid_blob : -1)) known();
}

void taming(object *scroll, bool confused) {
    // Inside an engulfer the effect reaches that monster and nothing outside.
    if (hero_engulfed()) {
        if (hero.holder) tame_one_monster(hero.holder, scroll);
        return;
    }
    // Covers a square block round the hero: 3 by 3 normally, 11 by 11 when confused. Squares off
    // the map are dropped before any monster is looked up.
    int reach = confused ? 5 : 1;
    for (int x = hero.x - reach; x <= hero.x + reach; ++x)
        for (int y = hero.y - reach; y <= hero.y + reach; ++y)
            if (on_playable_map(x, y))
                if (monster *m = unburied_monster_at(x, y)) tame_one_monster(m, scroll);
}

// ---------------------------------------------------------------------------
// Teleportation, identify and mapping.

int teleport_effect(object *scroll, bool confused) {
    if (confused || scroll->cursed) {
        level_teleport_hero();
        return 0;
    }
    bool controlled = hero_has_teleport_control();
    // A blessed scroll names itself before asking, so a refusal still teaches the hero what it
    // was. The refusal returns 0, and read_command uses the scroll up all the same.
    if (scroll->blessed && !controlled) {
        known();
        if (ask_choice("Do you wish to teleport?", "yn", 'n') == 'n') return 0;
    }
    int old_x = hero.x, old_y = hero.y;
    teleport_hero();
    int dx = hero.x - old_x, dy = hero.y - old_y;
    // A short hop may pass unnoticed. The scroll is recognised with control, when the old square
    // is out of view, or when the squared distance is at least 16: 3 across and 2 down gives 13
    // and is not enough, 4 straight gives 16 and is.
    if (controlled || !is_could_see(old_x, old_y) || dx * dx + dy * dy >= 16) known();
    return 0;
}

int identify_effect(object *scroll, bool confused) {
    if (confused) msg_you("identify this as an identify scroll.");
    else show_message("This is an identify scroll.");
    int count = 1;
    // A blessed scroll, or one in five of the others, rolls 0 to 4 in place of the usual 1. Good
    // luck lifts a blessed roll of 1 to 2.
    if (scroll->blessed || rand_below(5) == 0) {
        count = rand_below(5);
        if (count == 1 && scroll->blessed && hero_luck() > 0) ++count;
    }
    // The experience must be given before the discovery is recorded, since afterwards the kind
    // would already be known. This effect handles naming and use itself, as its return of 1 makes
    // read_command skip them.
    if (!kind_has(kind_scroll_identify, kf_name_known)) add_experience(0, 10);
    // The scroll goes before the inventory is identified, so it is not among the things offered.
    // It may have been the last item, hence the test of invent below.
    use_up_one(scroll);
    record_discovery(kind_scroll_identify, true, true);
    if (!confused && invent) identify_inventory(count);
    return 1;
}

int magic_mapping(object *scroll, bool confused) {
    // Spells arrive here with a spellbook object, so the class tells the two apart for the
    // messages.
    bool spell = scroll->object_class == spellbook_class;
    // A level that refuses mapping confuses the hero for up to 30 further turns. The scroll is not
    // recognised, as known() comes later.
    if (current_level.level_flags.features & level_no_magic_map) {
        if (spell) {
            msg_your("%s spins as %s blocks the spell!", hero_body_part(body_head), "something");
        } else {
            msg_your("mind is filled with crazy lines!");
            if (hero_hallucinating()) show_message("Wow!  Modern art.");
            else msg_your("%s spins in bewilderment.", hero_body_part(body_head));
        }
        set_confusion(confusion_turns() + roll_die(30), false);
        return 0;
    }
    // Secret doors become real ones before the map is drawn, so that they appear on it.
    if (scroll->blessed)
        for (int x = 1; x < map_columns; ++x)
            for (int y = 0; y < map_rows; ++y)
                if (level_cell(x, y).terrain == terrain_sdoor) secret_door_to_door(level_cell(x, y));
    known();
    show_message("A map coalesces in your mind!");
    if (scroll->cursed && !confused) {
        // The map comes as a confused reader would see it.
        uint32_t &word = hero.properties[prop_confused].intrinsic;
        // The low bits of the word hold the countdown and the rest hold other sources, which are
        // kept. Setting the countdown to 1 makes the hero count as confused while the level is
        // mapped. The bits are cleared afterwards, which loses no turns because this branch needs
        // a hero who was not confused.
        word = (word & ~timeout_mask) | 1;
        map_whole_level();
        word &= ~timeout_mask;
        show_message("Unfortunately, you can't grasp the details.");
    } else {
        map_whole_level();
    }
    return 0;
}

void amnesia_effect(object *scroll, bool confused) {
    known();
    // Each part of the forgetting can be spared separately: a blessed scroll spares the spells,
    // and confusion spares the whole map unless the scroll is cursed. Blessed and confused
    // together give a mode of 0.
    int mode = (scroll->blessed ? 0 : amnesia_spells) | (confused && !scroll->cursed ? 0 : amnesia_whole_map);
    amnesia_forget(mode);
    if (hero_hallucinating()) msg_your("mind releases itself from mundane concerns.");
    else if (strncasecmp(player_name, "Ivra", 4) == 0)
        show_message("As your mind turns inward on itself, you forget everything else.");
    else if (rand_below(2))
        show_message("Who was that Ivra person anyway?");
    else
        show_message("Thinking of Ivra you forget everything else.");
    record_exercise(attr_wis, false);
}

// ---------------------------------------------------------------------------
// Fire and earth.

bool hero_resists_fire_now() { return hero_resists(prop_fire_resistance, mres::fire); }

int fire_effect(object *scroll, bool confused) {
    if (!kind_has(kind_scroll_fire, kf_name_known)) add_experience(0, 10);
    // The blessing is read before use_up_one, after which the scroll must not be touched again.
    // The function returns 1 on every path for the same reason.
    int sign = blessing_sign(scroll);
    use_up_one(scroll);
    record_discovery(kind_scroll_fire, true, true);
    if (confused) {
        if (hero_resists_fire_now()) {
            shield_effect_at(hero.x, hero.y);
            if (seeing()) show_message("Oh, look, what a pretty fire in your %s.", hands());
            else msg_you_feel("a pleasant warmth in your %s.", hands());
        } else {
            hero_hit_flash();
            msg_the("scroll catches fire and you burn your %s.", hands());
            take_damage(1, "scroll of fire", 0);
        }
        return 1;
    }
    if (hero_under_water()) {
        msg_the("water around you vaporizes violently!");
    } else {
        msg_the("scroll erupts in a tower of flame!");
        slime_burned_off();
    }
    // Integer division makes the strength 3 to 5 for a sign of 1, 2 or 3 for 0, and 1 or 2 for -1.
    // For example, a sign of 1 with a roll of 2 gives (4 + 4 + 7) / 3 = 5.
    explode_at(hero.x, hero.y, 11, (4 * sign + 2 * rand_below(3) + 7) / 3, scroll_class, 5);
    return 1;
}

// A form the falling rocks pass through.
bool kind_unhit_by_rocks(const monster_kind *k) {
    return kind_has1(k, mf1::amorphous | mf1::passes_walls | mf1::unsolid) || k->mclass == mclass_ghost;
}

bool metal_helmet(object *helmet) { return helmet && kind_is_metallic(helmet->kind); }

// A boulder (a rock when confused) falls on x, y and any monster there.
void drop_rock_on_square(int x, int y, bool confused) {
    object *o = make_object(confused ? kind_rock : kind_boulder, false, false);
    if (!o) return;
    // A confused reading drops 2 to 6 rocks as one stack. The weight has to be worked out again
    // after the quantity is changed.
    o->quantity = confused ? 2 + rand_below(5) : 1;
    o->weight = static_cast<uint32_t>(object_weight(o));
    monster *m = unburied_monster_at(x, y);
    if (m && !kind_unhit_by_rocks(m->kind)) {
        bool seen = is_in_sight(x, y);
        object *helmet = mon_worn_in_slot(m, worn_bit_helmet);
        if (seen) {
            show_message("%s is hit by %s!", monster_the_name_cap(m), object_full_name(o));
            if (m->invisible && !sense_monster(m)) remember_unseen_monster(x, y);
        }
        // The damage of one rock is multiplied by the size of the stack. A metal helmet then cuts
        // the total to 2 at most; any other helmet changes nothing but the message.
        int damage = weapon_damage_roll(o, m) * o->quantity;
        if (metal_helmet(helmet)) {
            if (seen) show_message("Fortunately, %s is wearing a hard helmet.", monster_the_name(m));
            else if (gflags.verbose) msg_you_hear("a clanging sound.");
            damage = std::min(damage, 2);
        } else if (helmet && seen) {
            static const char *const pronouns[] = {"him", "her", "it"};
            show_message("%s's %s does not protect %s.", monster_the_name_cap(m), object_short_name(helmet),
                         pronouns[std::clamp(pronoun_class(m), 0, 2)]);
        }
        m->hit_points -= damage;
        // The death counts as the hero's kill. The monster is not used again after this, and the
        // rock still lands on its square.
        if (m->hit_points <= 0) monster_killed_by_hero(m, kill_show_message);
    }
    // A true result means the floor has already dealt with the object, so it must not be placed as
    // well.
    if (flooreffects(o, x, y, "fall")) return;
    place_object(o, x, y);
    merge_with_floor_pile(o);
    update_square(x, y);
}

void drop_rock_on_hero(object *scroll, bool confused) {
    object *o = make_object(confused ? kind_rock : kind_boulder, false, false);
    if (!o) return;
    o->quantity = confused ? 2 + rand_below(5) : 1;
    o->weight = static_cast<uint32_t>(object_weight(o));
    int damage = 0;
    if (!kind_unhit_by_rocks(hero_form()) && !has_property(prop_passes_walls)) {
        hero_hit_flash();
        msg_you("are hit by %s!", object_full_name(o));
        damage = weapon_damage_roll(o, &hero_monster) * o->quantity;
        // A cursed scroll ignores even a metal helmet, and the hero is then told that it gives no
        // protection.
        if (worn_helmet && metal_helmet(worn_helmet) && !scroll->cursed) {
            show_message("Fortunately, you are wearing a hard helmet.");
            damage = std::min(damage, 2);
        } else if (worn_helmet && gflags.verbose) {
            msg_your("%s does not protect you.", object_short_name(worn_helmet));
        }
    }
    if (!flooreffects(o, hero.x, hero.y, "fall")) {
        place_object(o, hero.x, hero.y);
        merge_with_floor_pile(o);
        update_square(hero.x, hero.y);
    }
    // The harm comes last, once the rock is lying on the floor or disposed of, so nothing is left
    // half done should the blow kill the hero. Forms that rocks pass through have a damage of 0
    // and skip it.
    if (damage) take_damage(damage, "scroll of earth", 0);
}

void earth_effect(object *scroll, bool confused) {
    // On these levels nothing falls and the scroll is not recognised, yet read_command still uses
    // it up.
    if (on_rogue_level() || (in_endgame() && !on_earth_level())) return;
    msg_the("%s rumbles %s you!", ceiling_word(hero.x, hero.y), scroll->blessed ? "around" : "above");
    known();
    if (hero_in_dovarod()) adjust_luck(-1);
    // The blessing decides who is hit: a blessed scroll hits just the squares around the hero, an
    // uncursed one those and the hero, a cursed one the hero alone.
    if (!scroll->cursed)
        for (int x = hero.x - 1; x <= hero.x + 1; ++x)
            for (int y = hero.y - 1; y <= hero.y + 1; ++y) {
                // The map test has to come before level_cell, since a hero near the edge has
                // neighbours off the map.
                if ((x == hero.x && y == hero.y) || !on_playable_map(x, y)) continue;
                const map_cell &c = level_cell(x, y);
                bool shut = c.terrain == terrain_door && (c.flags & (door_closed | door_locked));
                if (shut || c.terrain < 16 || c.terrain == 34 || c.terrain == 35) continue;
                drop_rock_on_square(x, y, confused);
            }
    if (!scroll->blessed) drop_rock_on_hero(scroll, confused);
}

// ---------------------------------------------------------------------------
// Charging and stinking cloud.

void charging_effect(object *scroll, bool confused) {
    if (confused) {
        msg_you_feel("charged up!");
        // Restores spell energy to its maximum. A hero who is already full has the maximum raised
        // by 5d4, 5 to 20 points, instead.
        if (hero.energy < hero.energy_max) {
            hero.energy = hero.energy_max;
        } else {
            hero.energy_max += roll_dice(5, 4);
            hero.energy = hero.energy_max;
        }
        gflags.status_redraw = true;
        return;
    }
    // Recognised before an item is chosen, so backing out of the choice still identifies the
    // scroll and uses it up.
    known();
    show_message("This is a charging scroll.");
    static const char chargeable[] = {allow_any, wand_class, ring_class, tool_class, 0};
    object *o = choose_inventory_object(chargeable, "charge");
    if (!o || o == &blank_object) return;
    recharge_object(o, scroll->cursed ? -1 : scroll->blessed ? 1 : 0);
}

void stinking_cloud(object *scroll) {
    msg_you("have found a scroll of stinking cloud!");
    known();
    show_message("Where do you want to center the cloud?");
    map_pos at{static_cast<int8_t>(hero.x), static_cast<int8_t>(hero.y)};
    // The cursor starts on the hero's own square. A negative result means the choice was
    // abandoned; the scroll is already recognised and is still used up.
    if (pick_map_position(&at, 1, "the desired position") < 0) {
        show_message("Never mind.");
        return;
    }
    int dx = at.x - hero.x, dy = at.y - hero.y;
    // The centre must be in sight and at a squared distance under 32: 5 by 2 gives 29 and works, 4
    // by 4 gives 32 and fails.
    if (!is_in_sight(at.x, at.y) || dx * dx + dy * dy >= 32) {
        msg_you("smell rotten eggs.");
        return;
    }
    int sign = blessing_sign(scroll);
    // The last two arguments grow with the blessing: 2 and 4 for a sign of -1, 3 and 8 for 0, 4
    // and 12 for 1.
    create_gas_cloud(at.x, at.y, 3 + sign, 8 + 4 * sign);
}

// ---------------------------------------------------------------------------
// Light.

struct light_change {
    // Carries the on or off choice through the untyped argument that do_clear_area hands to
    // light_square for each square.
    bool on;
};

void light_square(int x, int y, void *arg) { set_square_lit(x, y, static_cast<light_change *>(arg)->on); }

}  // namespace

// Changes the lit bit and nothing else, because the same flags byte holds the door bits on door
// squares. Darkening also puts out the light sources lying there, which would otherwise go on
// lighting the square.
void set_square_lit(int x, int y, bool on) {
    map_cell &c = level_cell(x, y);
    if (on) {
        c.flags |= cell_lit;
    } else {
        c.flags &= static_cast<uint8_t>(~cell_lit);
        extinguish_lights_at(x, y);
    }
}

// Lights or darkens the surroundings of the hero. The source may be null; it serves solely to
// widen the area for a blessed scroll.
void light_area(bool on, object *source) {
    if (!on && seeing()) {
        if (hero_engulfed()) {
            show_message("It seems even darker in here than before.");
            return;
        }
        if (worn_weapon && artifact_gives_light(worn_weapon) && worn_weapon->lit)
            show_message("Suddenly, the only light left comes from %s!", the_name_with_verb(worn_weapon, nullptr));
        else
            msg_you("are surrounded by darkness!");
        for (object *o = invent; o; o = o->next)
            if (o->lit) extinguish_light_source(o);
    }
    if (on && seeing()) {
        if (hero_engulfed()) {
            monster *engulfer = hero.holder;
            if (engulfer && kind_has1(engulfer->kind, mf1::animal))
                show_message("%s %s is lit.", monster_possessive_cap(engulfer),
                             monster_body_part(engulfer, body_stomach));
            else if (engulfer && (engulfer->kind->mclass == mclass_vortex || monsndx(engulfer->kind) == mk_air_elemental))
                show_message("%s shines briefly.", monster_the_name_cap(engulfer));
            else if (engulfer)
                show_message("%s glistens.", monster_the_name_cap(engulfer));
            return;
        }
        show_message("A lit field surrounds you!");
    }
    // Under water or on the water level no square changes, though the messages above have been
    // shown by then.
    if (hero_under_water() || on_water_level()) return;
    // The ball and chain are lifted before the squares go dark and set down afterwards. The choice
    // is kept in one variable so that the two calls pair up; a return added between them would
    // leave the ball lifted.
    bool lift_ball = !on && worn_ball && seeing();
    if (lift_ball) shift_ball_and_chain(true, 0, 0, 0, 0, 0);
    light_change change{on};
    if (on_rogue_level()) {
        // On this level light works by whole rooms. A square whose room number falls outside the
        // table, such as one in no room, changes nothing. The loops run one square past the room
        // on each side to take in its walls, and the room's own flag is updated to match.
        int room = level_cell(hero.x, hero.y).room & room_number_mask;
        if (room >= room_number_offset && room - room_number_offset < room_table_size) {
            room_info &r = current_level.rooms[room - room_number_offset];
            for (int x = r.lx - 1; x <= r.hx + 1; ++x)
                for (int y = r.ly - 1; y <= r.hy + 1; ++y)
                    if (on_playable_map(x, y)) set_square_lit(x, y, on);
            r.lit = on;
        }
    } else {
        // A blessed scroll reaches 9 squares and everything else reaches 5, including a null
        // source.
        bool wide = source && source->object_class == scroll_class && source->blessed;
        do_clear_area(hero.x, hero.y, wide ? 9 : 5, light_square, &change);
    }
    if (lift_ball) shift_ball_and_chain(false, 0, 0, 0, 0, 0);
    // The view is worked out at once so the change shows, and the pending flag asks for a full
    // pass later.
    if (seeing()) recompute_vision(0);
    vision_recalc_pending = 1;
}

// A cursed source angers the monster with no chance to resist. Shopkeepers are calmed but not
// tamed, also without a roll. Others resist according to the class of the source, so scroll and
// spell can differ.
void tame_one_monster(monster *m, object *source) {
    if (source->cursed) {
        anger_monster(m);
    } else if (m->shopkeeper) {
        pacify_shopkeeper(m, false);
    } else if (!monster_resists_damage(m, source->object_class, 0, false)) {
        tame_monster(m, nullptr);
    }
}

void remove_curse_effect(object *scroll, bool confused) {
    if (confused)
        msg_you_feel(hero_hallucinating() ? "the power of the Force against you!" : "like you need some help.");
    else
        msg_you_feel(hero_hallucinating() ? "in touch with the Universal Oneness." : "like someone is helping you.");
    // A cursed scroll leaves the inventory alone but does not return, so the ball and chain below
    // still come off.
    if (scroll->cursed) {
        msg_the("scroll disintegrates.");
    } else {
        for (object *o = invent, *next; o; o = next) {
            // The link is read before the object is changed, so the walk does not depend on what
            // happens to it.
            next = o->next;
            // A leash with a nonzero corpse_kind is tied to a pet and counts as in use.
            bool leash_on_pet = o->kind == kind_leash && o->corpse_kind;
            // A blessed scroll treats everything carried; an uncursed one takes worn things,
            // loadstones and a leash in use. When confused, the same objects may be blessed or
            // cursed at random instead of freed.
            if (!scroll->blessed && !counts_as_worn(o) && o->kind != kind_loadstone && !leash_on_pet) continue;
            if (confused) maybe_bless_or_curse(o, 2);
            else if (o->cursed) uncurse_object(o);
        }
    }
    if (worn_ball && !confused) remove_ball_and_chain();
    notify_inventory_changed();
}

// Gives the effect of the scroll without one in the inventory, using a temporary on the stack.
// That works because remove_curse_effect never uses its object up; a kind whose effect does must
// not be built this way. The hero's own confusion still applies.
void read_remove_curse_scroll() {
    object scroll = blank_object;
    scroll.kind = kind_scroll_remove_curse;
    scroll.object_class = scroll_class;
    scroll.quantity = 1;
    apply_scroll_effect(&scroll);
}

int apply_scroll_effect(object *scroll) {
    // Read once before any effect runs, as several of them change the hero's confusion.
    bool confused = hero_confused();
    if (kind_has(scroll->kind, kf_magic)) record_exercise(attr_wis, true);
    switch (scroll->kind) {
        case kind_scroll_enchant_armor: return enchant_armor(scroll, confused);
        case kind_scroll_destroy_armor: return destroy_armor(scroll, confused);
        case kind_scroll_confuse_monster:
        case kind_spellbook_confuse_monster: confuse_monster(scroll, confused); return 0;
        case kind_scroll_scare_monster:
        case kind_spellbook_cause_fear: scare_monsters(scroll, confused); return 0;
        case kind_scroll_remove_curse:
        case kind_spellbook_remove_curse: remove_curse_effect(scroll, confused); return 0;
        case kind_scroll_enchant_weapon: {
            object *weapon = worn_weapon;
            bool weapon_like = weapon && (weapon->object_class == weapon_class || is_weapon_tool_object(weapon));
            // A confused hero with empty hands, or wielding something that is not a weapon, goes
            // on to the ordinary enchantment below.
            if (confused && weapon_like) {
                const char *name = counted_name_with_verb(weapon, "are");
                proof_piece(weapon, scroll, name, "", "purple", "glow", "shield", "weapon feels warm for a moment.");
                return 0;
            }
            // Same scale as in enchant_armor: a blessed scroll on a +4 weapon rolls a two-sided
            // die. The test for no weapon must come before the enchantment is read.
            int amount = scroll->cursed ? -1
                         : !weapon ? 1
                         : weapon->enchantment >= 9 ? (rand_below(weapon->enchantment) == 0 ? 1 : 0)
                         : scroll->blessed ? roll_die(3 - weapon->enchantment / 3)
                                           : 1;
            // The call's result is turned round: failure gives 1, which makes read_command leave
            // the scroll alone.
            return enchant_wielded_weapon(scroll, amount) ? 0 : 1;
        }
        case kind_scroll_create_monster:
        case kind_spellbook_create_monster: create_monster_effect(scroll, confused); return 0;
        case kind_scroll_taming:
        case kind_spellbook_charm_monster: taming(scroll, confused); return 0;
        case kind_scroll_genocide:
            msg_you("have found a scroll of genocide!");
            known();
            // A blessed scroll takes a whole class whatever the hero's state. Otherwise a curse
            // drops the destroying flag and confusion adds the hero's own kind.
            if (scroll->blessed) genocide_class();
            else genocide_kind((scroll->cursed ? 0 : genocide_destroy) | (confused ? genocide_own_kind : 0));
            return 0;
        case kind_scroll_light:
            if (seeing()) known();
            light_area(!(confused || scroll->cursed), scroll);
            return 0;
        case kind_scroll_teleportation: return teleport_effect(scroll, confused);
        case kind_scroll_gold_detection: {
            // Confused or cursed, it finds traps in place of gold. The detection's own result is
            // passed up, so a nonzero one stops read_command from using the scroll up a second
            // time.
            int result = confused || scroll->cursed ? detect_traps(scroll) : detect_gold(scroll);
            if (result == 0 || detection_known) known();
            return result;
        }
        case kind_scroll_food_detection:
        case kind_spellbook_detect_food: {
            int result = detect_food(scroll);
            if (result == 0 || detection_known) known();
            return result;
        }
        case kind_scroll_identify: return identify_effect(scroll, confused);
        // Kept apart from identify_effect, which would use up the object and record the scroll as
        // discovered; the spell needs just the roll of 0 to 4.
        case kind_spellbook_identify: {
            int count = rand_below(5);
            if (!confused && invent) identify_inventory(count);
            return 1;
        }
        case kind_scroll_magic_mapping:
        case kind_spellbook_magic_mapping: return magic_mapping(scroll, confused);
        case kind_scroll_amnesia: amnesia_effect(scroll, confused); return 0;
        case kind_scroll_fire: return fire_effect(scroll, confused);
        case kind_scroll_earth: earth_effect(scroll, confused); return 0;
        case kind_scroll_punishment:
            known();
            if (confused || scroll->blessed) msg_you_feel("guilty.");
            else punish_hero(scroll);
            return 0;
        case kind_scroll_charging: charging_effect(scroll, confused); return 0;
        case kind_scroll_stinking_cloud: stinking_cloud(scroll); return 0;
        case kind_scroll_blank_paper:
            if (seeing()) show_message("This scroll seems to be blank.");
            else msg_you("don't remember there being any magic words on this scroll.");
            known();
            return 0;
        // An unlisted kind is reported and returns 0, so read_command would still use it up.
        default:
            impossible("What weird effect is this? (%u)", static_cast<unsigned>(scroll->kind));
            return 0;
    }
}

namespace {

int read_fortune_cookie(object *cookie) {
    if (gflags.verbose) msg_you("break up the cookie and throw away the pieces.");
    // The blessing steers the rumor and must be read before the cookie is used up. A blind hero
    // gets the call too, but it does not count against the literacy conduct.
    show_rumor(blessing_sign(cookie), 1);
    if (seeing()) ++hero.conduct[conduct_literacy];
    use_up_one(cookie);
    return 1;
}

int read_shirt(object *shirt) {
    if (hero_blind()) {
        msg_you_cant("feel any Braille writing.");
        return 0;
    }
    ++hero.conduct[conduct_literacy];
    if (gflags.verbose) show_message("It reads:");
    // A working copy, since smudge_text alters the text in place and the table is constant.
    char text[128];
    std::snprintf(text, sizeof text, "%s", shirt_texts[shirt->id % shirt_text_count]);
    int erosion = std::max(shirt->erosion, shirt->erosion2);
    if (erosion) {
        // The worse of the two erosions smudges up to a sixth of the letters per level: "Don't
        // Panic" has 11 characters, so erosion 3 gives 33 / 6 = 5.
        int count = erosion * static_cast<int>(std::strlen(text)) / 6;
        // The last argument depends on nothing but the shirt and the hero's birth time, so it is
        // the same at each reading in one game.
        smudge_text(text, count, static_cast<int>(shirt->id ^ static_cast<uint32_t>(hero.birth_time)));
    }
    show_message("\"%s\"", text);
    return 1;
}

}  // namespace

// Returns 0 when the hero backs out or cannot read the thing, and 1 once a scroll, cookie or shirt
// has been read. Cookies and shirts are handled before the class test because they are neither
// scrolls nor spellbooks.
int read_command() {
    scroll_known_flag = 0;
    if (refuse_if_overloaded(nullptr)) return 0;
    static const char readable[] = {allow_any, scroll_class, spellbook_class, 0};
    object *o = choose_inventory_object(readable, "read");
    if (!o || o == &blank_object) return 0;
    if (o->kind == kind_fortune_cookie) return read_fortune_cookie(o);
    if (o->kind == kind_t_shirt) return read_shirt(o);
    if (o->object_class != scroll_class && o->object_class != spellbook_class) {
        show_message("That is a silly thing to %s.", "read");
        return 0;
    }
    if (hero_blind()) {
        if (o->object_class == spellbook_class) {
            show_message("Being blind, you cannot read the %s.", "mystic runes");
            return 0;
        }
        // A blind hero can still recite a scroll whose label has been seen before.
        if (!o->appearance_seen) {
            show_message("Being blind, you cannot read the %s.", "formula on the scroll");
            return 0;
        }
    }
    bool blank = o->kind == kind_scroll_blank_paper || o->kind == kind_spellbook_blank_paper;
    if (!blank && o->kind != kind_book_of_the_dead) ++hero.conduct[conduct_literacy];
    bool confused = hero_confused();
    if (o->object_class == spellbook_class) return study_spellbook(o);
    // Marks the scroll as being spent while its effect runs. The mark is taken off again at the
    // end for a blank one, which is kept.
    o->in_use = true;
    if (!blank) {
        const char *verb = form_makes_sounds() ? "pronounce" : "cogitate";
        if (hero_blind()) show_message("As you %s the formula on it, the scroll disappears.", verb);
        else show_message("As you read the scroll, it disappears.");
        if (confused) {
            if (hero_hallucinating()) show_message("Being so trippy, you screw up...");
            else show_message("Being confused, you mis%s the magic words...",
                              form_makes_sounds() ? "pronounce" : "understand");
        }
    }
    // After a nonzero result the scroll may no longer exist, so nothing below may look at it.
    if (apply_scroll_effect(o)) return 1;
    // A newly recognised kind is recorded and earns 10 points of experience. If it stays
    // unrecognised, the player is asked to name it, unless a name was given earlier.
    if (!kind_has(o->kind, kf_name_known)) {
        if (scroll_known_flag) {
            record_discovery(o->kind, true, true);
            add_experience(0, 10);
        } else if (!object_kinds[o->kind].user_name) {
            call_object_kind(o);
        }
    }
    if (blank) o->in_use = false;
    else use_up_one(o);
    return 1;
}
