// Talking to monsters: what every kind says by its sound, and the chat
// command that picks whom the hero talks to.

#include <cstddef>
#include <cstdio>
#include <iterator>

#include "combat/combat.h"
#include "combat/monster_combat.h"
#include "core/calendar.h"
#include "core/commands.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/roles.h"
#include "core/turn_cycle.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_creation.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_turn.h"
#include "monsters/pets.h"
#include "monsters/quest.h"
#include "monsters/rumors.h"
#include "monsters/shops.h"
#include "monsters/temple_priests.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"

namespace {

bool hero_is_vampire() { return hero_form()->mclass == mclass_vampire; }
bool hero_is_wolf() { return hero_form_is(mk_wolf) || hero_form_is(mk_winter_wolf_cub) || hero_form_is(mk_winter_wolf); }

bool pet_is_hungry(const monster *m) {
    // The stored time plus 500 turns: with 1000 stored, the pet is hungry from turn 1500 on. The
    // extension is tested first because a monster without one has no such field to read.
    return has_pet_extension(m) && pet_field(m, pet_hunger_time) + 500 <= turn_count;
}
bool pet_fed_ahead(const monster *m) {
    // With 3000 stored, a pet counts as fed ahead up to turn 1999.
    return has_pet_extension(m) && pet_field(m, pet_hunger_time) > turn_count + 1000;
}

// The race's word for one of its people.
const char *race_individual_word() {
    const char *word = gflags.female ? hero_race.individual_female : hero_race.individual_male;
    // A race without a word for the hero's sex falls back to its noun.
    return word ? word : hero_race.noun;
}

// The count must match the table's length, since the callers give it as a plain number.
const char *pick(const char *const *lines, int count) { return lines[rand_below(count)]; }

int humanoid_speech(monster *m, const char **line) {
    if (!m->peaceful) {
        // Such a monster does its own talking. The line stays unset, so monster_speaks adds
        // nothing to it.
        if (in_endgame() && is_player_monster_kind(monsndx(m->kind))) {
            player_monster_talk(m);
            return 1;
        }
        return 0;
    }
    const monster_kind *k = m->kind;
    // The first match wins, so the order is one of urgency. With a maximum of 40, a monster below
    // 10 hit points moans before its confusion, blindness or trap is looked at; one with 10 to 19
    // asks for healing only if none of these holds. The race and kind lines are left for those
    // without troubles.
    if (m->fleeing) *line = "wants nothing to do with you.";
    else if (m->hit_points < m->max_hit_points / 4) *line = "moans.";
    else if (m->confused || m->stunned) *line = !rand_below(3) ? "Huh?" : rand_below(2) ? "What?" : "Eh?";
    else if (!m->can_see) *line = "I can't see!";
    else if (m->trapped) {
        // Complaining of the trap gives it away: it is marked as seen.
        if (level_trap *t = trap_at_spot(m->x, m->y)) t->seen = true;
        *line = "I'm trapped!";
    } else if (m->hit_points < m->max_hit_points / 2) *line = "asks for a potion of healing.";
    else if (m->tameness > 0 && !m->minion && pet_is_hungry(m)) *line = "I'm hungry.";
    else if (kind_has2(k, mf2::elf)) *line = "curses orcs.";
    else if (kind_has2(k, mf2::dwarf)) *line = "talks about mining.";
    else if (kind_has2(k, mf2::likes_magic)) *line = "talks about spellcraft.";
    else if (k->mclass == mclass_centaur) *line = "discusses hunting.";
    else if (m->kind == kind_of(mk_hobbit))
        *line = m->max_hit_points - m->hit_points < 10 ? "asks you about the One Ring."
                                                       : "complains about unpleasant dungeon conditions.";
    else if (m->kind == kind_of(mk_archeologist)) *line = "describes a recent article in \"Zeririzav Adivu\" magazine.";
    else if (m->kind == kind_of(mk_tourist)) *line = "Aloha.";
    else *line = "discusses dungeon exploration.";
    return 1;
}

// Armour a nurse wants off: anything but the shirt.
bool wears_armour_over_shirt() {
    return worn_cloak || worn_armor || worn_helmet || worn_shield || worn_gloves || worn_boots;
}

// One monster's turn to speak while its sound's handler works: the speaker,
// its mood as the talk began, and the line it says (nullptr for nothing
// more), which may be written into the text buffer.
struct monster_chat {
    monster *speaker;
    bool peaceful;
    bool tame;
    const char *line;
    // The line may point into this buffer, so the record has to live until the line is shown;
    // monster_speaks keeps it in its own frame.
    char text[256];
};

// What a handler returns to have the line said and the talk take its time;
// any other value is what monster_speaks returns at once.
constexpr int chat_goes_on = -1;

using chat_handler = int (*)(monster_chat &c);

// The sounds that say nothing more: the silent kinds and the animal noise no
// kind makes.
int says_nothing(monster_chat &) { return chat_goes_on; }

int bark_chat(monster_chat &c) {
    monster *m = c.speaker;
    // In moon phase 4 the night howl comes before any mood, tame or hostile.
    if (is_night() && gflags.moon_phase == 4) c.line = "howls.";
    else if (c.peaceful) {
        // Trouble is tested before contentment, so a hungry or frightened pet whines. A peaceful
        // dingo to which neither applies leaves the line unset and stays silent.
        if (c.tame && (m->confused || m->fleeing || m->trapped || pet_is_hungry(m) || m->tameness < 5))
            c.line = "whines.";
        else if (c.tame && pet_fed_ahead(m)) c.line = "yips.";
        else if (m->kind != kind_of(mk_dingo)) c.line = "barks.";
    } else {
        c.line = "growls.";
    }
    return chat_goes_on;
}

int growl_chat(monster_chat &c) {
    c.line = c.peaceful ? "snarls." : "growls!";
    return chat_goes_on;
}

// A tame cat's mood; an untamed one growls.
int mew_chat(monster_chat &c) {
    monster *m = c.speaker;
    // growl_chat reads the mood again: a peaceful cat that isn't tame snarls, a hostile one
    // growls.
    if (!c.tame) return growl_chat(c);
    // Trouble outranks hunger here, and each has its own sound, unlike in bark_chat.
    if (m->confused || m->fleeing || m->trapped || m->tameness < 5) c.line = "yowls.";
    else if (pet_is_hungry(m)) c.line = "meows.";
    else if (pet_fed_ahead(m)) c.line = "purrs.";
    else c.line = "mews.";
    return chat_goes_on;
}

int roar_chat(monster_chat &c) {
    c.line = c.peaceful ? "snarls." : "roars!";
    return chat_goes_on;
}

int squeak_chat(monster_chat &c) {
    c.line = "squeaks.";
    return chat_goes_on;
}

int squawk_chat(monster_chat &c) {
    // The capital letter makes monster_speaks put the raven's word in quotes as speech, while the
    // squawk is told as an action.
    c.line = (c.speaker->kind == kind_of(mk_raven) && !c.peaceful) ? "Nevermore!" : "squawks.";
    return chat_goes_on;
}

int hiss_chat(monster_chat &c) {
    // The 0 ends the talk without a line and without using time.
    if (c.peaceful) return 0;
    c.line = "hisses!";
    return chat_goes_on;
}

int buzz_chat(monster_chat &c) {
    c.line = c.peaceful ? "drones." : "buzzes angrily.";
    return chat_goes_on;
}

int grunt_chat(monster_chat &c) {
    c.line = "grunts.";
    return chat_goes_on;
}

int neigh_chat(monster_chat &c) {
    // Only tameness 5 and above shows hunger or content; a less tame horse neighs like a wild one.
    if (c.speaker->tameness > 4) c.line = pet_is_hungry(c.speaker) ? "whinnies." : "whickers.";
    else c.line = "neighs.";
    return chat_goes_on;
}

int wail_chat(monster_chat &c) {
    c.line = "wails mournfully.";
    return chat_goes_on;
}

int gurgle_chat(monster_chat &c) {
    c.line = "gurgles.";
    return chat_goes_on;
}

int burble_chat(monster_chat &c) {
    c.line = "burbles.";
    return chat_goes_on;
}

int shriek_chat(monster_chat &c) {
    // Chatting with a shrieker has a price: the monsters of the whole level are roused before the
    // line is shown.
    rouse_all_monsters();
    c.line = "shrieks.";
    return chat_goes_on;
}

int rattle_chat(monster_chat &c) {
    // Shown directly because the freeze has to follow it in order; the line stays unset so that
    // monster_speaks adds nothing.
    show_message("%s rattles noisily.", monster_the_name_cap(c.speaker));
    msg_you("freeze for a moment.");
    set_multi_count(-2);
    return chat_goes_on;
}

int laugh_chat(monster_chat &c) {
    static const char *const laughs[] = {"giggles.", "chuckles.", "snickers.", "laughs."};
    c.line = pick(laughs, 4);
    return chat_goes_on;
}

int mumble_chat(monster_chat &c) {
    c.line = "mumbles incomprehensibly.";
    return chat_goes_on;
}

int imitate_chat(monster_chat &c) {
    c.line = "imitates you.";
    return chat_goes_on;
}

// The 1 becomes chat_goes_on so that the stored line is still said, while the 0 of a hostile
// monster ends the talk at once.
int humanoid_chat(monster_chat &c) { return humanoid_speech(c.speaker, &c.line) ? chat_goes_on : 0; }

int arrest_chat(monster_chat &c) {
    if (c.peaceful) {
        // The form of address varies, so the line is put together in the record's buffer, which
        // outlasts this call.
        std::snprintf(c.text, sizeof c.text, "Just the facts, %s.", gflags.female ? "Ma'am" : "Sir");
        c.line = c.text;
    } else {
        static const char *const arrest[] = {"Anything you say can be used against you.", "You're under arrest!",
                                             "Stop in the name of the Law!"};
        c.line = pick(arrest, 3);
    }
    return chat_goes_on;
}

int soldier_chat(monster_chat &c) {
    static const char *const angry[] = {"Resistance is useless!", "You're dog meat!", "Surrender!"};
    static const char *const calm[] = {"What lousy pay we're getting here!", "The food's not fit for Orcs!",
                                       "My feet hurt, I've been on them all day!"};
    c.line = c.peaceful ? pick(calm, 3) : pick(angry, 3);
    return chat_goes_on;
}

int guard_chat(monster_chat &c) {
    c.line = hero.gold > 0 ? "Please drop that gold and follow me." : "Please follow me.";
    return chat_goes_on;
}

int djinni_chat(monster_chat &c) {
    if (c.tame) c.line = "Sorry, I'm all out of wishes.";
    else if (c.peaceful) c.line = c.speaker->kind == kind_of(mk_water_demon) ? "gurgles." : "I'm free!";
    else c.line = "This will teach you not to disturb me!";
    return chat_goes_on;
}

int nurse_chat(monster_chat &c) {
    // The order is what has to go first: weapon, outer armour, shirt. Tools that serve as weapons
    // count, but another wielded object doesn't trouble the nurse.
    if (worn_weapon && (worn_weapon->object_class == weapon_class || is_weapon_tool_object(worn_weapon)))
        c.line = "Put that weapon away before you hurt someone!";
    else if (wears_armour_over_shirt())
        c.line = hero_role_index() == role_healer ? "Doc, I can't help you unless you cooperate."
                                                  : "Please undress so I can examine you.";
    else if (worn_shirt) c.line = "Take off your shirt, please.";
    else c.line = "Relax, this won't hurt a bit.";
    return chat_goes_on;
}

int seduce_chat(monster_chat &c) {
    monster *m = c.speaker;
    // Nymphs, and those for whom can_seduce gives anything but 1, only talk. For the rest
    // seduce_hero runs the whole scene and the line stays unset.
    if (m->kind->mclass == mclass_nymph || can_seduce(m, &hero_monster, nullptr) != 1) {
        // With the same gender the line is fixed; otherwise one of three is drawn.
        bool same_sex = hero_form_gender() == (m->female ? 1 : 0);
        if (same_sex) {
            c.line = "cajoles you.";
        } else {
            static const char *const lines[] = {"cajoles you.", "comes on to you.", "Hello, sailor."};
            c.line = pick(lines, 3);
        }
    } else {
        seduce_hero(m);
    }
    return chat_goes_on;
}

int vampire_chat(monster_chat &c) {
    char *text = c.text;
    const size_t size = sizeof c.text;
    // The lines depend on the vampire's mood first, then on the hero's present form, then on the
    // hour. A tame vampire treats a vampire hero as its master.
    if (c.tame) {
        if (hero_is_vampire()) {
            std::snprintf(text, size, "Good %s to you Master%s", is_night() ? "evening" : "day",
                          is_night() ? "!" : ".  Why do we not rest?");
        } else {
            // The greeting to a wolf is put before the complaint or left empty. Midnight is tested
            // before night, which would otherwise hide it.
            std::snprintf(text, size, "%s%s", hero_is_wolf() ? "Child of the night, " : "",
                          is_midnight() ? "I can stand this craving no longer!"
                          : is_night()  ? "I beg you, help me satisfy this growing craving!"
                                        : "I find myself growing a little weary.");
        }
    } else if (c.peaceful) {
        if (hero_is_vampire() && is_night())
            std::snprintf(text, size, "Good feeding %s!", gflags.female ? "sister" : "brother");
        else if (hero_is_wolf() && is_night())
            std::snprintf(text, size, "How nice to hear you, child of the night!");
        else std::snprintf(text, size, "I only drink... potions.");
    } else if (hero_is_vampire()) {
        // Among hostile vampires a fellow vampire or a silver dragon gets a fixed threat; other
        // forms get one of two at even odds.
        std::snprintf(text, size, "This is my hunting ground that you dare to prowl!");
    } else if (hero_form_is(mk_silver_dragon) || hero_form_is(mk_baby_silver_dragon)) {
        std::snprintf(text, size, "%s! Your silver sheen does not frighten me!",
                      hero_form_is(mk_baby_silver_dragon) ? "Young Fool" : "Fool");
    } else if (rand_below(2)) {
        std::snprintf(text, size, "I vant to suck your %s!", hero_body_part(body_blood));
    } else {
        // A polymorphed hero is called by the name of the form, otherwise by the word for the
        // race.
        const char *who = hero_polymorphed() ? hero_form()->name : race_individual_word();
        std::snprintf(text, size, "I vill come after %s without regret!", with_article_a(who));
    }
    // Each branch above has filled the buffer, and each text begins with a capital, so it is shown
    // as speech.
    c.line = text;
    return chat_goes_on;
}

int cuss_chat(monster_chat &c) {
    // A peaceful one has nothing to say, and the talk takes no time.
    if (c.peaceful) return 0;
    // cuss_hero shows its own messages, so no line is set.
    cuss_hero(c.speaker);
    return chat_goes_on;
}

// A peaceful demon lord or prince asks for a bribe; any other briber cusses.
int bribe_chat(monster_chat &c) {
    monster *m = c.speaker;
    // A tame demon is not sent to the bribe; it goes on to cuss_chat, which stays silent if the
    // demon is peaceful.
    if (c.peaceful && !c.tame && kind_has2(m->kind, mf2::lord | mf2::prince) && kind_has2(m->kind, mf2::demon)) {
        demon_demands_bribe(m);
        return chat_goes_on;
    }
    return cuss_chat(c);
}

int rider_chat(monster_chat &c) {
    // Only Death can give the first line, 1 time in 10; the other riders have just the question.
    c.line = (c.speaker->kind == kind_of(mk_death) && !rand_below(10)) ? "is busy reading a copy of Sandman #8."
                                                                      : "Who do you think you are, War?";
    return chat_goes_on;
}

// The quest's leader, nemesis and guardian (a guardian of another quest
// speaks as a humanoid).
int quest_speaker_chat(monster_chat &c) {
    // The talk itself is held by the quest code; with no line set, monster_speaks only reports
    // that time was spent.
    quest_chat(c.speaker);
    return chat_goes_on;
}

int shopkeeper_speaker_chat(monster_chat &c) {
    shopkeeper_chat(c.speaker);
    return chat_goes_on;
}

// The result of the consultation becomes that of the talk, so it is decided there whether time
// passes. A -1 would be taken for chat_goes_on.
int oracle_chat(monster_chat &c) { return consult_oracle(c.speaker); }

int priest_chat(monster_chat &c) {
    temple_priest_chat(c.speaker);
    return chat_goes_on;
}

int spell_chat(monster_chat &c) {
    c.line = "seems to mutter a cantrip.";
    return chat_goes_on;
}

int were_chat(monster_chat &c) {
    monster *m = c.speaker;
    // In moon phase 4 the howl comes 12 times in 13 at night but only 1 in 13 by day; in other
    // phases there is only the whisper.
    if (gflags.moon_phase == 4 && (is_night() ? rand_below(13) != 0 : rand_below(13) == 0)) {
        show_message("%s throws back %s head and lets out a blood curdling %s!", monster_the_name_cap(m),
                     gender_table[pronoun_class(m)].possessive,
                     m->kind == kind_of(mk_human_wererat) || m->kind == kind_of(mk_wererat) ? "shriek" : "howl");
        // The howl wakes the monsters around the speaker; the whisper below wakes none.
        wake_monsters_around(m->x, m->y, 121);
    } else {
        c.line = "whispers inaudibly.  All you can make out is \"moon\".";
    }
    return chat_goes_on;
}

// A hostile giant boasts; a peaceful one speaks as a humanoid.
int boast_chat(monster_chat &c) {
    monster *m = c.speaker;
    // Handed on whole, so the answer can depend on the giant's wounds or hunger like that of other
    // humanoids.
    if (c.peaceful) return humanoid_chat(c);
    switch (rand_below(4)) {
    case 0:
        // The pronoun must be worked into the sentence, so it is shown here and the line stays
        // unset.
        show_message("%s boasts about %s gem collection.", monster_the_name_cap(m),
                     gender_table[pronoun_class(m)].possessive);
        break;
    case 1: c.line = "complains about a diet of mutton."; break;
    default:
        // Rolls 2 and 3 both land here, so the shout, which also wakes the neighbourhood, comes
        // half the time and the other two a quarter each.
        c.line = "shouts \"Fee Fie Foe Foo!\" and guffaws.";
        wake_monsters_around(m->x, m->y, 49);
        break;
    }
    return chat_goes_on;
}

struct chat_row {
    // Serves the compile-time check below; monster_speaks finds the row by its index and doesn't
    // read this field.
    uint8_t sound;
    chat_handler handler;
};

// Every sound's handler, one row per sound in sound-number order.
constexpr chat_row chat_rows[] = {
    // sound                handler
    {sound_silent,          says_nothing},
    {sound_bark,            bark_chat},
    {sound_mew,             mew_chat},
    {sound_roar,            roar_chat},
    {sound_growl,           growl_chat},
    {sound_squeak,          squeak_chat},
    {sound_squawk,          squawk_chat},
    {sound_hiss,            hiss_chat},
    {sound_buzz,            buzz_chat},
    {sound_grunt,           grunt_chat},
    {sound_neigh,           neigh_chat},
    {sound_wail,            wail_chat},
    {sound_gurgle,          gurgle_chat},
    {sound_burble,          burble_chat},
    {sound_animal,          says_nothing},
    {sound_shriek,          shriek_chat},
    {sound_rattle,          rattle_chat},
    {sound_laugh,           laugh_chat},
    {sound_mumble,          mumble_chat},
    {sound_imitate,         imitate_chat},
    {sound_humanoid,        humanoid_chat},
    {sound_arrest,          arrest_chat},
    {sound_soldier,         soldier_chat},
    {sound_guard,           guard_chat},
    {sound_djinni,          djinni_chat},
    {sound_nurse,           nurse_chat},
    {sound_seduce,          seduce_chat},
    {sound_vampire,         vampire_chat},
    {sound_bribe,           bribe_chat},
    {sound_cuss,            cuss_chat},
    {sound_rider,           rider_chat},
    {sound_leader,          quest_speaker_chat},
    {sound_nemesis,         quest_speaker_chat},
    {sound_guardian,        quest_speaker_chat},
    {sound_sell,            shopkeeper_speaker_chat},
    {sound_oracle,          oracle_chat},
    {sound_priest,          priest_chat},
    {sound_spell,           spell_chat},
    {sound_were,            were_chat},
    {sound_boast,           boast_chat},
};
// Holds only while sound_boast is the last sound number; a sound added after it needs its own row
// and a new bound here.
static_assert(std::size(chat_rows) == sound_boast + 1, "one row per sound");

// The length alone would still be right if two rows changed places, and monsters would then speak
// with the wrong handler, so each row's number is compared with its index.
constexpr bool rows_follow_sound_numbers() {
    for (size_t i = 0; i < std::size(chat_rows); ++i)
        if (chat_rows[i].sound != i) return false;
    return true;
}
static_assert(rows_follow_sound_numbers(), "row i is the handler of sound i");

}  // namespace

int monster_speaks(monster *m) {
    // With sound off nobody speaks. chat_command turns it on for its own call, so a chat the
    // player asks for gets past this test.
    if (!gflags.sound) return 0;
    int sound = m->kind->sound;
    if (sound == sound_silent) return 0;
    // Changed before the lookup, so that a guardian of another role's quest never reaches
    // quest_chat.
    if (sound == sound_guardian && m->kind != kind_of(hero_role.quest_guardian))
        sound = sound_humanoid;
    // A speaker the hero can't perceive is marked on the map before it is heard.
    if (!hero_perceives_monster(m)) remember_unseen_monster(m->x, m->y);

    // Keeps the table index in range; a number outside it says nothing but still counts as a talk.
    if (sound < 0 || sound >= static_cast<int>(std::size(chat_rows))) return 1;
    // The mood is copied before the handler runs, so the handler's choices rest on how the talk
    // began. The line starts as nullptr, which is how a handler that shows its own messages leaves
    // it.
    monster_chat c{m, m->peaceful, m->tameness > 0, nullptr, {}};
    int ended = chat_rows[sound].handler(c);
    if (ended != chat_goes_on) return ended;
    const char *line = c.line;
    if (line) {
        // The first letter decides: "barks." is put after the monster's name as an action,
        // "Aloha." is quoted as speech. A new line must begin in the right case.
        if (*line >= 'a' && *line <= 'z') show_message("%s %s", monster_the_name_cap(m), line);
        else msg_quoted_speech("%s", line);
    }
    return 1;
}

int talk_in_direction() {
    // What keeps the hero from being heard is settled first, so the player isn't asked for a
    // direction in vain, and none of these refusals takes time.
    if (hero_form()->sound == sound_silent) {
        show_message("As %s, you cannot speak.", with_article_a(hero_form()->name));
        return 0;
    }
    if (has_property(prop_strangled)) {
        msg_you_cant("speak.  You're choking!");
        return 0;
    }
    if (hero_engulfed()) {
        show_message("They won't hear you out there.");
        return 0;
    }
    if (hero_under_water()) {
        msg_your("speech is unintelligible underwater.");
        return 0;
    }
    // Goods with a price underfoot come before any talk: the list is shown, time passes and no
    // direction is asked. A blind hero goes straight on to the question.
    if (!hero_blind())
        if (object *goods = priced_object_at(hero.x, hero.y)) {
            show_price_list(goods);
            return 1;
        }
    if (!ask_direction("Talk to whom? (in what direction)")) return 0;
    if (hero.dz) {
        // Down means the steed while riding; otherwise neither up nor down reaches a listener.
        if (hero.dz > 0 && hero.steed) return monster_speaks(hero.steed);
        show_message("They won't hear you %s there.", hero.dz < 0 ? "up" : "down");
        return 0;
    }
    if (!hero.dx && !hero.dy) {
        show_message("Talking to yourself is a bad habit for a dungeoneer.");
        return 0;
    }
    monster *m = unburied_monster_at(hero.x + hero.dx, hero.y + hero.dy);
    // A monster that is hidden or passes for an object or a feature gets the same silent 0 as an
    // empty square, so its disguise isn't given away. One disguised as another monster can be
    // addressed.
    if (!m || m->hidden || m->disguise_type == disguise_map_feature || m->disguise_type == disguise_object) return 0;
    // A temple priest can be addressed even while asleep or unable to move.
    if ((!m->asleep && m->can_move) || m->temple_priest) {
        // Being spoken to ends a monster's waiting, even if it then says nothing; the rest of its
        // strategy is kept.
        m->strategy &= ~(strategy_keep_near_post | strategy_wait_for_hero);
        // A pet at its meal doesn't answer, and the attempt costs no time.
        if (m->tameness > 0 && m->eating_turns > 0) {
            if (!hero_perceives_monster(m)) remember_unseen_monster(m->x, m->y);
            show_message("%s is eating noisily.", monster_the_name_cap(m));
            return 0;
        }
        return monster_speaks(m);
    }
    // An unperceived monster that can't respond gives no message, so its presence isn't revealed.
    if (hero_perceives_monster(m)) show_message("%s seems not to notice you.", monster_the_name_cap(m));
    return 0;
}

int chat_command() {
    bool sound = gflags.sound;
    // monster_speaks is mute without this flag. The player's own setting is put back after the
    // call, whichever way talk_in_direction ended.
    gflags.sound = true;
    int took = talk_in_direction();
    gflags.sound = sound;
    return took;
}
