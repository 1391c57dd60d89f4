// The hero's other dealings with the gods: offering a sacrifice on an altar
// (corpses, and in the endgame the Amulet), the crowning of a devout hero,
// turning undead, and the wrath of a god whose altar was desecrated.

#include <cstdio>
#include <cstring>

#include "combat/combat.h"
#include "core/attributes.h"
#include "core/flags.h"
#include "core/game.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/roles.h"
#include "core/turn_cycle.h"
#include "core/window_port.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/object_naming.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "magic/gods.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_creation.h"
#include "monsters/monster_death.h"
#include "monsters/temple_priests.h"
#include "objects/artifacts.h"
#include "objects/floor.h"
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

// The value of the freshest sacrifice is divided by this to weigh it.
constexpr int sacrifice_divisor = 24;
// A corpse older than this is worth nothing to a god.
constexpr int fresh_corpse_turns = 50;
// The chaotic crowning unlocks this skill whether the hero ends up with a blade, a book or
// nothing.
constexpr int skill_broadsword = 6;

// Where this holds the gods' reach ends: the callers skip god_punishes, and turning undead is
// refused.
bool in_gehennom() { return in_hellish_dungeon(hero.level); }

// The most the alignment record can be raised to now.
int32_t alignment_limit() { return static_cast<int32_t>(turn_count / 200 + 10); }

// One item of a stack is used up, from the inventory or from the floor. The callers make this
// their last use of the object.
void use_up_offering(object *o) {
    if (o->location == loc_invent) use_up_one(o);
    else use_up_floor_object(o, 1);
}

// Only the top-level inventory chain is walked, so a book inside a carried container does not
// count.
bool carries_kind(int kind) {
    for (object *o = invent; o; o = o->next)
        if (o->kind == kind) return true;
    return false;
}

// The monster of a minion check: a god whose altar was won over or lost may
// send one of its servants after the hero.
void minion_check(int alignment, int32_t threshold) {
    // The record must be positive before it can serve as the size of a die. With a record of 10
    // and a threshold of 15 no roll can succeed, so only a hero in good standing is worth a
    // minion.
    if (luck_adjusted_random(hero.experience_level) > 6 && hero.alignment_record > 0 &&
        roll_die(hero.alignment_record) > threshold)
        send_god_minion(alignment, true);
}

// The priest of the temple the hero stands in, when it serves another god.
void anger_foreign_priest() {
    // Room number 0 means that the hero is in no temple, and then there is no priest to look for.
    int temple = temple_of_rooms(hero.rooms_here);
    if (!temple) return;
    monster *priest = find_temple_priest(temple);
    // The first byte of the priest's extension is its alignment. It is read as signed so that a
    // chaotic -1 compares equal to the hero's -1, not as 255.
    if (priest && static_cast<int8_t>(monster_extension(priest)[0]) != hero.alignment_type) anger_temple_priest();
}

// ---- The offering of one's own kind ----

int offer_own_kind(object *corpse, int altar) {
    // The hero's present form decides only this reaction. The penalties at the end go by
    // alignment, so a lawful hero in demon form finds the idea satisfying and is still punished.
    if (kind_has2(hero_form(), mf2::demon)) {
        msg_you("find the idea very satisfying.");
        record_exercise(attr_wis, true);
    } else if (hero.alignment_type != -1) {
        show_message("You'll regret this infamous offense!");
        record_exercise(attr_wis, false);
    }
    map_cell &cell = level_cell(hero.x, hero.y);
    // A chaotic or unaligned altar may call up a demon. An altar of law or balance is stained and
    // turned chaotic instead.
    if (altar == -1 || altar == unaligned_god) {
        const char *after;
        if (altar == unaligned_god || hero.alignment_type == -1) {
            msg_the("blood covers the altar!");
            // The blood pleases only chaos: a chaotic hero at a chaotic altar gains 2 luck, while
            // at an unaligned altar anyone loses 2.
            adjust_luck(altar == unaligned_god ? -2 : 2);
            after = "blood coagulates";
        } else {
            show_message("The blood floods the altar, which vanishes in %s cloud!",
                         with_article_a(shown_colour_name("black")));
            // A hero who is not chaotic loses the chaotic altar altogether. The square becomes
            // floor and its low five flag bits, which held the altar's data, are cleared before
            // the redraw, so that nothing of the altar is left to show.
            cell.terrain = terrain_room;
            cell.flags &= static_cast<uint8_t>(~0x1f);
            update_square(hero.x, hero.y);
            anger_temple_priest();
            after = "cloud dissipates";
        }
        int demon = pick_demon_lord(altar);
        // A negative kind means there is no demon lord to send, and the spawn itself can fail.
        // Either way the blood or cloud just settles.
        monster *m = demon >= 0 ? spawn_monster(demon, hero.x, hero.y, 0) : nullptr;
        if (m) {
            msg_you("have summoned %s!", monster_a_name(m));
            // Only the signs are compared, since a monster's alignment can be any size: a hero at
            // -1 and a demon at -10 are on the same side, and the demon comes in peace.
            m->peaceful = sign_of(hero.alignment_type) == sign_of(m->kind->alignment);
            msg_you("are terrified, and unable to move.");
            set_multi_count(-3);
        } else {
            msg_the("%s.", after);
        }
    } else {
        msg_the("altar is stained with %s blood.", hero_race.adjective);
        // On the Astral level the altars keep their alignment whatever is spilled on them.
        // Elsewhere all low five bits are replaced, so the shrine bit that convert_altar preserves
        // is dropped here.
        if (!on_astral_level()) cell.flags = static_cast<uint8_t>((cell.flags & 0xe0) | altar_chaotic);
        anger_temple_priest();
    }
    // From here the hero's alignment alone counts, not the altar's: a chaotic hero gains 5 even at
    // a lawful altar, and the others pay in record, anger, Wisdom and luck.
    if (hero.alignment_type == -1) {
        change_alignment_record(5);
    } else {
        change_alignment_record(-5);
        hero.god_anger += 3;
        change_attribute(attr_wis, -1, 1);
        if (!in_gehennom()) god_punishes(hero.alignment_type);
        adjust_luck(-5);
    }
    use_up_offering(corpse);
    return 1;
}

// ---- The Amulet ----

int offer_amulet(object *amulet, int altar) {
    // Away from the Astral level the Amulet is not used up, yet the attempt still counts as an
    // action.
    if (!on_astral_level()) {
        msg_you_feel(hero_hallucinating() ? "homesick." : "an urge to return to the surface.");
        return 1;
    }
    // A worn amulet must come off before it is used up, or worn_amulet would go on pointing at an
    // object that is gone.
    if (amulet == worn_amulet) amulet_removed();
    // The bit is set for both endings, whichever god receives the Amulet; the cause passed to
    // end_game tells them apart.
    hero.event_bits2 |= event2_ascended;
    use_up_one(amulet);
    msg_you("offer the Amulet of Vadova to %s...", altar_god_here());
    if (altar == hero.alignment_type) {
        change_alignment_record(10);
        show_message("An invisible choir sings, and you are bathed in radiance...");
        god_voice_says(altar, "Congratulations, mortal!");
        if (active_port.show_window) active_port.show_window(message_window_id, false);
        msg_quoted_speech("In return for thy service, I grant thee the gift of Immortality!");
        msg_you("ascend to the status of Demigod%s...", gflags.female ? "dess" : "");
        end_game(cause_ascended);
    } else {
        change_alignment_record(-99);
        show_message("%s accepts your gift, and gains dominion over %s...", altar_god_here(), hero_god_name());
        show_message("%s is enraged...", hero_god_name());
        show_message("Fortunately, %s permits you to live...", altar_god_here());
        show_message("A cloud of %s smoke surrounds you...", shown_colour_name("orange"));
        end_game(cause_escaped);
    }
    return 1;
}

// ---- A sacrifice at another god's altar ----

void reject_or_convert(object *o, int altar) {
    // A hero can change gods only once. When the base alignment already differs from the one at
    // birth, or the altar is unaligned, the offering is refused, and this branch leaves the object
    // unconsumed.
    if (hero.alignment_base != hero.alignment_at_birth || altar == unaligned_god) {
        hero.god_anger += 3;
        change_alignment_record(-5);
        show_message("%s rejects your sacrifice!", altar_god_here());
        god_voice_says(altar, "Suffer, infidel!");
        adjust_luck(-5);
        change_attribute(attr_wis, -2, 1);
        if (!in_gehennom()) god_punishes(hero.alignment_type);
        return;
    }
    msg_you("have a strong feeling that %s is angry...", hero_god_name());
    offering_vanishes(o);
    show_message("%s accepts your allegiance.", altar_god_here());
    hero.alignment_base = static_cast<int8_t>(altar);
    // The base alignment changes at once, but a worn helm of opposite alignment goes on ruling the
    // current one, so the type is left alone until the helm no longer decides it.
    if (!(worn_helmet && worn_helmet->kind == kind_helm_of_opposite_alignment))
        hero.alignment_type = static_cast<int8_t>(altar);
    hero.divine_protection = 0;
    gflags.status_redraw = true;
    msg_you("have a sudden sense of a new direction.");
    adjust_luck(-3);
    hero.prayer_timeout += 300;
    // The original alignment sets the sign. At turn 2000 the limit is 20, so a hero born lawful
    // gets 10, one born chaotic -10 and one born neutral 0.
    change_alignment_record(alignment_limit() / 2 * hero.alignment_at_birth);
}

// The altar's old alignment arrives as a number taken before the square changes, so the minion
// check names the right god even after the altar has been won over.
void convert_altar(object *o, int altar) {
    offering_vanishes(o);
    // This must come before the flags change, while the square still belongs to the other god and
    // altar_god_here can name it.
    msg_you("sense a conflict between %s and %s.", hero_god_name(), altar_god_here());
    int32_t stage = static_cast<int32_t>(turn_count / 200);
    // The chance grows with level: at level 1 the roll is 0 to 8 and three of nine results win, at
    // level 10 it is 0 to 17 and twelve of eighteen do.
    if (rand_below(hero.experience_level + 8) >= 6) {
        msg_you_feel("the power of %s increase.", hero_god_name());
        record_exercise(attr_wis, true);
        adjust_luck(1);
        map_cell &cell = level_cell(hero.x, hero.y);
        // The upper three bits and the shrine bit stay, so a temple's altar remains a shrine; only
        // the alignment is replaced.
        cell.flags = static_cast<uint8_t>((cell.flags & (0xe0 | altar_shrine)) |
                                          altar_mask_of_alignment(hero.alignment_type));
        update_square(hero.x, hero.y);
        if (!hero_blind())
            msg_the("altar glows %s.", shown_colour_name(hero.alignment_type == 1    ? "white"
                                                         : hero.alignment_type == -1 ? "black"
                                                                                     : "gray"));
        // The threshold rises with the turn count: at turn 2000 the stage is 10 and the threshold
        // (30 + 30) / 4 = 15, so a record of 15 or less draws no minion.
        minion_check(altar, (3 * stage + 30) / 4);
        anger_foreign_priest();
    } else {
        show_message("Unluckily, you feel the power of %s decrease.", hero_god_name());
        adjust_luck(-1);
        record_exercise(attr_wis, false);
        // A failed attempt provokes the other god a little less: at turn 2000 the threshold is (70
        // + 70) / 8 = 17, against 15 after a success.
        minion_check(altar, (7 * stage + 70) / 8);
    }
}

// ---- A sacrifice at the hero's own god's altar ----

void hero_luck_rises_by_one() {
    // This only eases bad luck towards zero; luck of zero or better gains nothing.
    if (hero.luck < 0) hero.luck++;
}

void calm_anger(int value) {
    int32_t before = hero.god_anger;
    // Integer division makes small offerings worthless. A value of 8 takes off 8 * 3 / 24 = 1
    // anger and 7 takes off none; a chaotic hero needs 12 for the first point.
    int32_t share = value * (hero.alignment_type == -1 ? 2 : 3) / sacrifice_divisor;
    hero.god_anger = before - share < 0 ? 0 : before - share;
    bool seeing_things = hero_hallucinating();
    if (hero.god_anger == before) {
        if (seeing_things) msg_the("gods seem tall.");
        else msg_you("have a feeling of inadequacy.");
    } else if (hero.god_anger) {
        show_message("%s seems %s.", hero_god_name(), seeing_things ? "groovy" : "slightly mollified");
        hero_luck_rises_by_one();
    } else {
        show_message("%s seems %s.", hero_god_name(), seeing_things ? "cosmic (not a new fact)" : "mollified");
        // Full forgiveness wipes out all bad luck, where a partial one lifts it by a single point.
        if (hero.luck < 0) hero.luck = 0;
    }
}

void shorten_timeout(int value) {
    // Here the chaotic hero fares better: a value of 10 shortens the timeout by 5000 / 24 = 208
    // turns, against 3000 / 24 = 125 for the others. The result stops at zero.
    int32_t share = value * (hero.alignment_type == -1 ? 500 : 300) / sacrifice_divisor;
    int32_t before = hero.prayer_timeout;
    hero.prayer_timeout = before - share < 0 ? 0 : before - share;
    if (hero.prayer_timeout == before) return;
    bool seeing_things = hero_hallucinating();
    if (hero.prayer_timeout) {
        msg_you(seeing_things ? "realize that the gods are not like you and I." : "have a hopeful feeling.");
        hero_luck_rises_by_one();
    } else {
        if (seeing_things) show_message("Overall, there is a smell of fried onions.");
        else msg_you("have a feeling of reconciliation.");
        if (hero.luck < 0) hero.luck = 0;
    }
}

// The god may give an artifact of its altar's alignment; true when it did.
bool give_artifact_gift(int altar) {
    int existing = count_existing_artifacts();
    // The hero must be level 3 or higher with no bad luck. The first gift has one chance in ten;
    // after one gift and with three artifacts in existence it is one in 10 + 2 * 1 * 3 = 16.
    if (hero.experience_level <= 2 || hero.luck < 0 || rand_below(10 + 2 * hero.god_gifts * existing) != 0)
        return false;
    object *gift = choose_new_artifact(nullptr, altar);
    // When no artifact can be chosen the caller falls back to the luck reward, so nothing may be
    // changed before this point.
    if (!gift) return false;
    // The gift must not arrive as a burden: a negative enchantment is raised to zero and any curse
    // is lifted.
    if (gift->enchantment < 0) gift->enchantment = 0;
    uncurse_object(gift);
    gift->erodeproof = true;
    place_dropped_object(gift);
    announce_gift_arrival("An object");
    god_voice_says(hero.alignment_type, "Use my gift wisely!");
    hero.god_gifts++;
    // The count was taken before this gift was made: with three earlier artifacts the new timeout
    // is drawn on a scale of 450.
    hero.prayer_timeout = random_log_scale(300 + 50 * existing);
    record_exercise(attr_wis, true);
    allow_skill(object_skill_index(gift));
    record_artifact_discovery(gift->artifact);
    return true;
}

// One offering mends one trouble, the gravest first: anger, then a negative record, then the
// prayer timeout. Only a hero with none of these can get an artifact, or failing that, luck. The
// value is positive here.
void reward_own_god(object *o, int value, int altar, int8_t luck_before) {
    offering_vanishes(o);
    if (hero.god_anger) {
        calm_anger(value);
    } else if (hero.alignment_record < 0) {
        // The gain is capped at 24 and never lifts the record above zero: a value of 10 moves -5
        // to 0, and a value of 30 moves -40 to -16.
        int gain = value > sacrifice_divisor ? sacrifice_divisor : value;
        if (gain > -hero.alignment_record) gain = -hero.alignment_record;
        change_alignment_record(gain);
        msg_you_feel("partially absolved.");
    } else if (hero.prayer_timeout > 0) {
        shorten_timeout(value);
    } else if (!give_artifact_gift(altar)) {
        // A value of 10 gives 100 / 48 = 2 luck, while 4 or less rounds down to none.
        adjust_luck(value * 10 / (sacrifice_divisor * 2));
        if (hero.luck < 0) hero.luck = 0;
        // The clover is a sign of changed luck, so it is shown only when luck really differs from
        // what it was before the offering.
        if (hero.luck == luck_before) return;
        const char *foot = hero_body_part(body_foot);
        if (hero_blind()) msg_you("think %s brushed your %s.", "something", foot);
        else if (hero_hallucinating()) msg_you("see crabgrass at your %s.  A funny thing in a dungeon.", plural_of(foot));
        else msg_you("glimpse a four-leaf clover at your %s.", plural_of(foot));
    }
}

// ---- Weighing the corpse ----

// The corpse's value before the god, 0 for one too old; may end the
// offering (own kind) through *done.
int corpse_value(object *corpse, int altar, bool *done) {
    *done = false;
    // Counted before any test, so even a corpse too old to please a god breaks the conduct.
    hero.conduct[conduct_religious]++;
    // A negative result means that touching the corpse ended the matter, and the offering stops
    // without being weighed.
    if (touch_petrifying_corpse(corpse, false) < 0) {
        *done = true;
        return 0;
    }
    int kind = corpse->corpse_kind;
    if (!valid_kind_number(kind)) return 0;
    const monster_kind *k = kind_of(kind);
    int value = 0;
    // An acid blob counts as fresh at any age. Other corpses go by their age with time on ice
    // allowed for, and still count at exactly 50 turns.
    if (kind == mk_acid_blob || turn_count <= corpse_age_on_ice(corpse) + fresh_corpse_turns) {
        // The extra 1 keeps a fresh corpse of difficulty 0 apart from the 0 that means worthless.
        value = kind_difficulty[kind] + 1;
        if (corpse->eaten) value = partly_eaten_value(value, corpse);
    }
    // Age does not matter for the hero's own race: the value just worked out is dropped and the
    // rite goes ahead even with an old corpse.
    if (k->flags2 & hero_race.self_mask) {
        offer_own_kind(corpse, altar);
        *done = true;
        return 0;
    }
    // A corpse can carry the record of the monster it was. If that was a pet, the -1 sends the
    // caller on to offend_god, however fresh the corpse is.
    monster *former = attached_monster(corpse, false);
    if (former && former->tameness > 0) {
        show_message("So this is how you repay loyalty?");
        change_alignment_record(-3);
        hero.properties[prop_aggravate_monster].intrinsic |= from_outside;
        return -1;
    }
    if (kind_has2(k, mf2::undead)) {
        // This is added even to a value of 0, so an old undead corpse is still worth 1 to a hero
        // who is not chaotic.
        if (hero.alignment_type != -1) value++;
    } else if (k->mclass == mclass_unicorn && kind_has2(k, mf2::likes_gems)) {
        int unicorn = sign_of(k->alignment);
        // The order of these tests matters. A unicorn of the altar's own alignment is an insult
        // whoever offers it; only after that does it count whether the altar or the unicorn shares
        // the hero's alignment.
        if (unicorn == altar) {
            show_message("Such an action is an insult to %s!", unicorn == -1 ? "chaos" : unicorn == 1 ? "law" : "balance");
            change_attribute(attr_wis, -1, 1);
            value = -5;
        } else if (altar == hero.alignment_type) {
            // The message goes by the record before the 5 points are added, so it tells whether
            // there was still room to rise.
            if (hero.alignment_record < alignment_limit())
                msg_you_feel("appropriately %s.", alignment_word(hero.alignment_type));
            else
                msg_you_feel("you are thoroughly on the right path.");
            change_alignment_record(5);
            value += 3;
        } else if (unicorn == hero.alignment_type) {
            // Killing a unicorn of one's own side for another god is a betrayal. The record of -1
            // makes offer_command choose reject_or_convert over convert_altar, and the value of 1
            // ensures that it gets that far.
            hero.alignment_record = -1;
            value = 1;
        } else {
            value += 3;
        }
    }
    return value;
}

// The great blade of a chaotic or neutral champion who got no book: the one
// in hand speaks (the line given), else it is made when it exists nowhere
// yet. The object the crowning goes on to bless.
object *champion_blade(object *favoured, bool in_hand, bool exists, const char *speech, int kind, const char *name,
                       const char *arrival) {
    if (in_hand) {
        msg_your("%s", speech);
        favoured->appearance_seen = true;
        return favoured;
    }
    // The named blade is somewhere else in the world, so no second one is made and the favoured
    // object, possibly none, is kept.
    if (exists) return favoured;
    // The name is what makes the plain sword the artifact; the caller reads the artifact field
    // afterwards to record the discovery.
    object *blade = set_object_name(make_object(kind, true, false), name);
    announce_gift_arrival(arrival);
    blade->enchantment = 1;
    place_dropped_object(blade);
    hero.god_gifts++;
    return blade;
}

}  // namespace

// The message goes by what the hero can perceive: a blind lawful hero cannot see the flash of
// light and only notices that the offering is gone. The object must not be used after this call.
void offering_vanishes(object *o) {
    if (hero_hallucinating()) {
        static const char *const visions[] = {
            "sacrifice sprouts wings and a propeller and roars away!",
            "sacrifice puffs up, swelling bigger and bigger, and pops!",
            "sacrifice collapses into a cloud of dancing particles and fades away!",
        };
        msg_your("%s", visions[rand_below(3)]);
    } else if (hero_blind() && hero.alignment_type == 1) {
        msg_your("sacrifice disappears!");
    } else {
        msg_your("sacrifice is consumed in a %s!",
                 hero.alignment_type == 1 && !hero_blind() ? "flash of light" : "burst of flame");
    }
    use_up_offering(o);
    record_exercise(attr_wis, true);
}

// Returns 0 when no offering was made and 1 once one was, even if it came to nothing. The tests go
// from the special objects to the value and then to the altar's owner, so each later branch can
// rely on a positive value.
int offer_command() {
    if (level_cell(hero.x, hero.y).terrain != terrain_altar || hero_engulfed()) {
        msg_you("are not standing on an altar.");
        return 0;
    }
    object *o;
    // Only in the endgame does the prompt list amulets; elsewhere the choice is left to
    // choose_food.
    if (in_endgame()) {
        static const char food_or_amulet[] = {food_class, amulet_class, 0};
        o = choose_inventory_object(food_or_amulet, "sacrifice");
    } else {
        o = choose_food("sacrifice", 1);
    }
    if (!o || o == &blank_object) return 0;

    // Read once at the start, because several of the branches below change or remove the altar.
    int altar = altar_alignment_at(hero.x, hero.y);
    int value = 0;
    if (o->kind == kind_corpse) {
        bool done;
        value = corpse_value(o, altar, &done);
        if (done) return 1;
    }
    if (o->kind == kind_amulet_of_vadova) return offer_amulet(o, altar);
    // An unrecognized fake costs 1 luck, teaches the hero what it is and ends there. Offering one
    // already known is deliberate mockery: its value of -3 carries it on to the god's anger.
    if (o->kind == kind_fake_amulet) {
        if (gflags.sound) msg_you_hear("a nearby thunderclap.");
        if (!o->known) {
            msg_you("realize you have made a %s.", hero_hallucinating() ? "boo-boo" : "mistake");
            o->known = true;
            adjust_luck(-1);
            return 1;
        }
        adjust_luck(-3);
        change_alignment_record(-1);
        hero.god_anger += 3;
        value = -3;
    }
    // Objects that are neither corpses nor amulets of the two kinds above also end here, since
    // their value was never raised.
    if (value == 0) {
        show_message("Nothing happens.");
        return 1;
    }
    // This comes before the test for a negative value, so at a foreign High Temple even an
    // insulting offering draws the lightning instead of offend_god.
    if (altar != hero.alignment_type && hero_at_high_temple()) {
        msg_you_feel("the air around you grow charged...");
        show_message("Suddenly, you realize that %s has noticed you...", altar_god_here());
        god_voice_says(altar, "So, mortal!  You dare desecrate my High Temple!");
        divine_lightning(altar);
        return 1;
    }
    if (value < 0) {
        offend_god(altar);
        return 1;
    }
    int8_t luck_before = hero.luck;
    if (altar != hero.alignment_type) {
        // A negative record shows a hero already out of favour with the old god, who may change
        // sides. One in good standing fights for the altar instead.
        if (hero.alignment_record < 0 || (altar == unaligned_god && in_gehennom())) reject_or_convert(o, altar);
        else convert_altar(o, altar);
        return 1;
    }
    reward_own_god(o, value, altar, luck_before);
    return 1;
}

void crown_champion() {
    const int gifts[] = {prop_see_invisible, prop_fire_resistance, prop_cold_resistance,
                         prop_shock_resistance, prop_sleep_resistance, prop_poison_resistance};
    for (int p : gifts) hero.properties[p].intrinsic |= from_outside;
    god_voice_says(hero.alignment_type, nullptr);

    // Only something that works as a weapon can be blessed later; any other object in hand counts
    // as no weapon.
    object *weapon = worn_weapon && (worn_weapon->object_class == weapon_class || is_weapon_tool_object(worn_weapon))
                         ? worn_weapon
                         : nullptr;
    int alignment = hero.alignment_type;
    bool in_hand = false, exists = false;
    int crowning = 0;
    if (alignment == -1) {
        crowning = 3;
        in_hand = worn_weapon && worn_weapon->artifact == art_stormbringer;
        exists = artifact_name_taken(kind_runesword, "Stormbringer");
        // The blade exists also when it is in the hero's own hand. Souls are promised when the
        // hero holds it or is still to receive it, and lives only when it is elsewhere.
        msg_quoted_speech("Thou art chosen to %s for My Glory!", exists && !in_hand ? "take lives" : "steal souls");
    } else if (alignment == 0) {
        crowning = 2;
        in_hand = worn_weapon && worn_weapon->artifact == art_vorpal_weapon;
        exists = artifact_name_taken(kind_long_sword, "Vorpal-Weapon");
        msg_quoted_speech("Thou shalt be my Envoy of Balance!");
    } else if (alignment == 1) {
        crowning = 1;
        msg_quoted_speech("I crown thee...  The Hand of Roveviru!");
    }
    // The old crowning is cleared first so that the bits of two crownings cannot mix; 1 stands for
    // law, 2 for balance and 3 for chaos.
    hero.event_bits2 = static_cast<uint8_t>((hero.event_bits2 & ~event2_crowning_mask) | (crowning << event2_crowning_shift));

    // A class gift: the book a Wizard or a Monk would most want.
    int book_kind = 0;
    // A Wizard already wielding one of the two great blades gets no book, so that the blade is
    // honoured below. For a Monk any artifact in hand has the same effect.
    bool wields_great_blade =
        worn_weapon && (worn_weapon->artifact == art_vorpal_weapon || worn_weapon->artifact == art_stormbringer);
    if (hero_role_is(role_wizard) && !wields_great_blade && !carries_kind(kind_spellbook_finger_of_death))
        book_kind = kind_spellbook_finger_of_death;
    else if (hero_role_is(role_monk) && !(worn_weapon && worn_weapon->artifact) &&
             !carries_kind(kind_spellbook_restore_ability))
        book_kind = kind_spellbook_restore_ability;
    object *favoured = weapon;
    if (book_kind) {
        object *book = make_object(book_kind, true, false);
        book->cursed = false;
        bless_object(book);
        book->blessing_known = true;
        announce_gift_arrival("A spellbook");
        place_dropped_object(book);
        hero.god_gifts++;
        // A hero who already knows the spell has more use for the weapon, so it is favoured when
        // there is one. Otherwise the book is, and the weapon treatment at the end is passed over.
        favoured = weapon && known_spell_index(book_kind) >= 0 ? weapon : book;
    }

    if (alignment == -1) {
        char sword[message_line_size], hum[message_line_size];
        std::snprintf(sword, sizeof sword, "%s sword", shown_colour_name("black"));
        std::snprintf(hum, sizeof hum, "%s hums ominously!", sword);
        // A book takes the place of the blade; the skill below is unlocked in either case.
        if (!book_kind)
            favoured = champion_blade(favoured, in_hand, exists, hum, kind_runesword, "Stormbringer",
                                      with_article_a_cap(sword));
        allow_skill(skill_broadsword);
        if (favoured && favoured->artifact == art_stormbringer) record_artifact_discovery(art_stormbringer);
    } else if (alignment == 0) {
        char snack[message_line_size] = "";
        // The name is read only when the blade is in hand, since otherwise the favoured object may
        // be null.
        if (in_hand) std::snprintf(snack, sizeof snack, "%s goes snicker-snack!", object_short_name(favoured));
        if (!book_kind)
            favoured = champion_blade(favoured, in_hand, exists, snack, kind_long_sword, "Vorpal-Weapon", "A sword");
        allow_skill(skill_long_sword);
        if (favoured && favoured->artifact == art_vorpal_weapon) record_artifact_discovery(art_vorpal_weapon);
    } else if (alignment == 1) {
        // A lawful hero gets no new sword: a plain long sword in hand is renamed, and one that is
        // already an artifact keeps its identity.
        if (!book_kind && favoured && favoured->kind == kind_long_sword && !favoured->artifact) {
            if (!hero_blind()) msg_your("sword shines brightly for a moment.");
            favoured = set_object_name(favoured, "Excalibur");
            // The renaming need not produce the artifact, so the gift is counted only when it did.
            if (favoured->artifact) hero.god_gifts++;
        }
        allow_skill(skill_long_sword);
        if (favoured && favoured->artifact == art_excalibur) record_artifact_discovery(art_excalibur);
    } else {
        favoured = nullptr;
    }

    if (favoured && (favoured->object_class == weapon_class || is_weapon_tool_object(favoured))) {
        bless_object(favoured);
        favoured->erosion = favoured->erosion2 = 0;
        favoured->erodeproof = true;
        favoured->blessing_known = favoured->proofing_known = true;
        // This is a floor, not a bonus: -2 becomes 1, while 3 stays 3.
        if (favoured->enchantment < 1) favoured->enchantment = 1;
        allow_skill(object_skill_index(favoured));
    } else if (!book_kind) {
        // Said only to a hero who got no book and has no weapon to bless.
        msg_you_feel("unworthy.");
    }
    notify_inventory_changed();
}

int turn_undead_command() {
    if (!hero_role_is(role_priest) && !hero_role_is(role_knight)) {
        int spell = known_spell_index(kind_spellbook_turn_undead);
        // Other roles need both the book identified and the spell in memory; the turning is then
        // done by casting it.
        if (kind_has(kind_spellbook_turn_undead, kf_name_known) && spell >= 0) return cast_spell(spell, true);
        msg_you("don't know how to turn undead!");
        return 0;
    }
    hero.conduct[conduct_religious]++;
    const monster_kind *form = hero_form();
    // A god will not answer a demon or undead shape unless the hero is chaotic, nor a hero who has
    // angered it beyond 6. The failed call wakes the level instead.
    if ((hero.alignment_type != -1 && (kind_has2(form, mf2::demon) || kind_has2(form, mf2::undead))) ||
        hero.god_anger > 6) {
        show_message("For some reason, %s seems to ignore you.", hero_god_name());
        rouse_all_monsters();
        record_exercise(attr_wis, false);
        return 0;
    }
    if (in_gehennom()) {
        show_message("Since you are in Gehennom, %s won't help you.", hero_god_name());
        rouse_all_monsters();
        return 0;
    }
    show_message("Calling upon %s, you chant an arcane formula.", hero_god_name());
    record_exercise(attr_wis, true);

    // The range is kept squared to compare with squared distances: level 1 reaches 8 squares (64)
    // and level 14 reaches 2 + 8 = 10 (100).
    int reach = hero.experience_level / 5 + 8;
    int range = reach * reach;
    bool faltered = false;
    for (monster *m = fmon, *next; m; m = next) {
        // The next link is taken first because the monster may be killed in this pass.
        next = m->next;
        if (m->hit_points <= 0 || !is_in_sight(m->x, m->y) || m->peaceful) continue;
        int dx = m->x - hero.x, dy = m->y - hero.y;
        if (dx * dx + dy * dy > range) continue;
        // Demons are affected only from level 16 on, the undead at any level.
        if (!kind_has2(m->kind, mf2::undead) && !(kind_has2(m->kind, mf2::demon) && hero.experience_level > 15))
            continue;
        // Waking comes before the resistance roll, so a monster that shrugs off the chant is awake
        // all the same.
        m->asleep = false;
        if (hero_confused()) {
            if (!faltered) show_message("Unfortunately, your voice falters.");
            faltered = true;
            // A confused chant helps the monsters: they stop fleeing, lose their paralysis and can
            // act again.
            m->fleeing = false;
            m->flee_timer = 0;
            m->paralysis_timer = 0;
            m->can_move = true;
            continue;
        }
        // There are two rolls. Resisting this one leaves the monster unaffected; resisting the one
        // below only saves it from destruction, and it flees.
        if (monster_resists_damage(m, 0, 0, true)) continue;
        int needed = 0;
        switch (m->kind->mclass) {
            case mclass_lich: needed = 16; break;
            case mclass_ghost: needed = 14; break;
            case mclass_vampire: needed = 12; break;
            case mclass_wraith: needed = 10; break;
            case mclass_mummy: needed = 8; break;
            case mclass_zombie: needed = 6; break;
            default: break;
        }
        // At level 6 a zombie can be destroyed, at level 5 it can only be put to flight. Kinds
        // outside the table, demons among them, have 0 and can only flee.
        if (needed && hero.experience_level >= needed && !monster_resists_damage(m, 0, 0, false)) {
            if (hero.alignment_type == -1) {
                m->peaceful = true;
                // Called after the monster turns peaceful, so that the value of killing it is
                // worked out for its new attitude.
                set_kill_alignment_value(m);
            } else {
                hero_kills_monster(m);
            }
        } else {
            make_monster_flee(m, 0, false, true);
        }
    }
    // The chant leaves the hero helpless for a while, even when it was confused or reached no
    // monster.
    set_multi_count(-5);
    return 1;
}

void desecrated_altar_wrath(int x, int y) {
    const char *god = altar_god_at(x, y);
    // With no god for the square there is nobody to take offence.
    if (!god) return;
    // Gods are told apart by name. Another god takes a point of luck, while the hero's own speaks
    // aloud and takes a point of Wisdom.
    if (std::strcmp(god, hero_god_name()) != 0) {
        show_message("A voice (could it be %s?) whispers:", god);
        msg_quoted_speech("Thou shalt pay, infidel!");
        adjust_luck(-1);
    } else {
        god_voice_says(altar_alignment_at(x, y), "How darest thou desecrate my altar!");
        change_attribute(attr_wis, -1, 0);
    }
}
