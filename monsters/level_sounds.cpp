// The dungeon's voice: the ambient sounds of a level's fountains, sinks and
// special rooms (one room line a turn at most), and the growls, yelps and
// whimpers of monsters and the begging of hungry pets.

#include <cstdio>
#include <cstring>

#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/turn_cycle.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "monsters/pets.h"
#include "monsters/shops.h"
#include "monsters/vault_guard.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/objects.h"

namespace {

// Ambient sounds start in level_ambient_sounds, which rolls for the features flagged on the level
// and hands each room to a helper. The helper looks for someone who could be heard there and picks
// a line from the tables below. Growls, yelps and whimpers go another way: a verb is chosen by the
// kind's sound, noise_line prints it, and after_noise interrupts a run and wakes the neighbours.
// Hallucination shifts the choice on both paths. The level's flags are written as well as read,
// since a vault or shop that can't be found has its flag cleared.
const char *const hallucinatory_noises[] = {
    "beep", "boing", "sing", "belche", "creak", "cough", "rattle",
    "ululate", "pop", "jingle", "sniffle", "tinkle", "eep",
};
constexpr int noise_count = sizeof hallucinatory_noises / sizeof hallucinatory_noises[0];
static_assert(noise_count == 13);

// The ambient lines of each feature; the last row of each is heard only
// while hallucinating (the index gains 1 then).
const char *const fountain_lines[] = {"bubbling water.", "water falling on coins.", "the splashing of a naiad.",
                                      "a soda fountain!"};
const char *const sink_lines[] = {"a slow drip.", "a gurgling noise.", "dishes being washed!"};
// Row 2 is null because court_sound builds that line itself, to fit "her" or "his" into it. Keep
// the row, so that index 3 still reaches the hallucinatory line.
const char *const court_lines[] = {"the tones of courtly conversation.", "a sceptre pounded in judgment.", nullptr,
                                   "Queen Beruthiel's cats!"};
// These rows carry their own verb because they follow "You" through msg_you, while the other
// tables complete "You hear".
const char *const swamp_lines[] = {"hear mosquitoes!", "smell marsh gas!", "hear Donald Duck!"};
const char *const barracks_lines[] = {"blades being honed.", "loud snoring.", "dice being thrown.",
                                      "General MacArthur!"};
const char *const zoo_lines[] = {"a sound reminiscent of an elephant stepping on a peanut.",
                                 "a sound reminiscent of a seal barking.", "Doctor Doolittle!"};
const char *const shop_lines[] = {"someone cursing shoplifters.", "the chime of a cash register.",
                                  "Bartleby Quill and Marigold Penhallow arguing over the till!"};
// The oracle's index gains 2 rather than 1, so the last two rows need hallucination and row 2 can
// come up either way.
const char *const oracle_lines[] = {"a strange wind.", "convulsive ravings.", "snoring snakes.",
                                    "someone say \"No more woodchucks!\"", "a loud ZOT!"};
// The row counts must match the rolls: for fountains rand_below(3) + 1 reaches 3 at most, the last
// of 4 rows. A row added without widening its roll would shift which line is kept for
// hallucination.
static_assert(sizeof fountain_lines / sizeof *fountain_lines == 4);
static_assert(sizeof sink_lines / sizeof *sink_lines == 3);
static_assert(sizeof court_lines / sizeof *court_lines == 4);
static_assert(sizeof swamp_lines / sizeof *swamp_lines == 3);
static_assert(sizeof barracks_lines / sizeof *barracks_lines == 4);
static_assert(sizeof zoo_lines / sizeof *zoo_lines == 3);
static_assert(sizeof shop_lines / sizeof *shop_lines == 3);
static_assert(sizeof oracle_lines / sizeof *oracle_lines == 5);

// A number rather than a bool, to be added to a row index: rand_below(2) + dazed() gives 0 or 1
// normally and 1 or 2 while hallucinating, so row 0 then drops out.
int dazed() { return hero_hallucinating() ? 1 : 0; }

bool alive(const monster *m) { return m->hit_points > 0; }

// The throne room's court: true when it spoke.
bool court_sound() {
    for (monster *m = fmon; m; m = m->next) {
        if (!alive(m) || kind_has1(m->kind, mf1::animal)) continue;
        // A sleeper of any rank counts as court, but a waking monster must be a lord or a prince.
        if (!m->asleep && !kind_has2(m->kind, mf2::lord | mf2::prince)) continue;
        if (!monster_in_room_type(m, room_throne)) continue;
        int i = rand_below(3) + dazed();
        if (i == 2)
            show_message("Someone shouts \"Off with %s head!\"", gflags.female ? "her" : "his");
        else msg_you_hear("%s", court_lines[i]);
        return true;
    }
    return false;
}

// The result tells whether a line was printed, but level_ambient_sounds ignores it and ends the
// room sounds either way.
bool vault_sound() {
    room_info *vault = find_room_of_type(room_vault);
    if (!vault) {
        // With no such room left, dropping the bit spares later turns the roll and the search.
        current_level.level_flags.special_rooms &= ~level_has_vault;
        return false;
    }
    if (!vault_sound_possible()) return false;
    int i = rand_below(2) + dazed();
    if (i == 0) {
        msg_you_hear("the footsteps of a guard on patrol.");
    } else if (i == 1) {
        bool inside = hero.x >= vault->lx && hero.x <= vault->hx && hero.y >= vault->ly && hero.y <= vault->hy;
        // Both loop conditions test gold, so the search ends at the first pile. The room's bounds
        // are inclusive, hence <=.
        bool gold = false;
        for (int x = vault->lx; x <= vault->hx && !gold; ++x)
            for (int y = vault->ly; y <= vault->hy && !gold; ++y) gold = gold_pile_at(x, y) != nullptr;
        if (inside) msg_you_hear("the footsteps of a guard on patrol.");
        else if (gold) msg_you_hear("%s", hero_hallucinating() ? "the quarterback calling the play." : "someone counting money.");
        else msg_you_hear("someone searching.");
    } else {
        msg_you_hear("Ebenezer Scrooge!");
    }
    return true;
}

bool beehive_sound() {
    for (monster *m = fmon; m; m = m->next) {
        // Bees are recognised as the flying members of the ant class, so a walking ant in the hive
        // doesn't count.
        if (!alive(m) || m->kind->mclass != mclass_ant || !kind_has1(m->kind, mf1::flies)) continue;
        if (!monster_in_room_type(m, room_beehive)) continue;
        int i = rand_below(2) + dazed();
        if (i == 2) msg_you_hear("bees in your %sbonnet!", worn_helmet ? "" : "(nonexistent) ");
        else msg_you_hear("%s", i ? "an angry drone." : "a low buzzing.");
        return true;
    }
    return false;
}

bool graveyard_sound() {
    for (monster *m = fmon; m; m = m->next) {
        if (!alive(m) || !kind_has2(m->kind, mf2::undead) || !monster_in_room_type(m, room_graveyard)) continue;
        // A clear-headed hero gets case 0 or 1, a hallucinating one case 1 or 2, so the default
        // line is heard only while hallucinating.
        switch (rand_below(2) + dazed()) {
        case 0: msg_you("suddenly realize it is unnaturally quiet."); break;
        case 1:
            msg_the("%s on the back of your %s stands up.", hero_body_part(body_hair), hero_body_part(body_neck));
            break;
        default:
            msg_the("%s on your %s seems to stand up.", hero_body_part(body_hair), hero_body_part(body_head));
            break;
        }
        return true;
    }
    return false;
}

bool barracks_sound() {
    int awake = 0;
    for (monster *m = fmon; m; m = m->next) {
        if (!alive(m) || !kind_has2(m->kind, mf2::mercenary) || !monster_in_room_type(m, room_barracks)) continue;
        // One sleeping soldier is enough at once, while waking ones are counted until the sixth.
        // Five awake and none asleep stay silent, and the caller goes on to the zoo and shop
        // rolls.
        if (m->asleep || ++awake >= 6) {
            msg_you_hear("%s", barracks_lines[rand_below(3) + dazed()]);
            return true;
        }
    }
    return false;
}

bool zoo_sound() {
    for (monster *m = fmon; m; m = m->next) {
        // Any sleeper in the zoo will do, but a waking monster must be an animal.
        if (!alive(m) || (!m->asleep && !kind_has1(m->kind, mf1::animal)) || !monster_in_room_type(m, room_zoo))
            continue;
        msg_you_hear("%s", zoo_lines[rand_below(2) + dazed()]);
        return true;
    }
    return false;
}

// Silent unless the keeper is in the shop and the hero is outside it. The caller stops for the
// turn even when nothing is heard.
void shop_sound() {
    room_info *shop = find_room_of_type(any_shop);
    if (!shop) {
        current_level.level_flags.special_rooms &= ~level_has_shop;
        return;
    }
    if (!room_keeper_in_shop(shop)) return;
    const char *rooms = rooms_at_square(hero.x, hero.y, 0);
    // The pointer difference is the room's table index; adding room_number_offset turns it into
    // the number stored in map cells, which the rooms string is searched for. monster_in_room_type
    // does the reverse.
    int number = static_cast<int>(shop - room_table) + room_number_offset;
    if (std::strchr(rooms, number)) return;
    msg_you_hear("%s", shop_lines[rand_below(2) + dazed()]);
}

void oracle_sound() {
    for (monster *m = fmon; m; m = m->next) {
        if (!alive(m) || m->kind != kind_of(mk_oracle)) continue;
        // A clear-headed hero who can see the oracle hears nothing; hallucination lifts that
        // condition. The first living oracle found settles the matter.
        if (hero_hallucinating() || !hero_sees_monster(m))
            msg_you_hear("%s", oracle_lines[rand_below(3) + (hero_hallucinating() ? 2 : 0)]);
        return;
    }
}

// The verb of a noise agreeing with the monster's name, "%s %s" + end.
void noise_line(monster *m, const char *verb, const char *end) {
    // Replaced before the grammar call, so that the random verb is also made to agree with the
    // name.
    if (hero_hallucinating()) verb = hallucinatory_noises[rand_below(noise_count)];
    char who[monster_phrase_size];
    // One bounded copy of the name serves both as the subject for the verb and as the start of the
    // message; an overlong name is cut, not overrun.
    std::snprintf(who, sizeof who, "%s", monster_the_name_cap(m));
    show_message("%s %s%s", who, verb_for_subject(who, verb), end);
}

bool can_make_noise(const monster *m) { return !m->asleep && m->can_move && m->kind->sound != sound_silent; }

// The reach passed on grows with the kind's level: at level 3 a growl gives 3 * 18 = 54, a yelp 36
// and a whimper 18.
void after_noise(monster *m, int per_level) {
    if (gflags.running) set_multi_count(0);
    wake_monsters_around(m->x, m->y, m->kind->level * per_level);
}

}  // namespace

// A cell whose number lies below room_number_offset belongs to no room in the table and gives a
// negative index. The range test must come before the table is read.
bool monster_in_room_type(const monster *m, int type) {
    int room = level_cell(m->x, m->y).room & room_number_mask;
    int index = room - room_number_offset;
    return index >= 0 && index < room_table_size && room_table[index].kind == type;
}

// Fountain and sink lines don't end the function, so both can sound in the same turn as a room
// line. The order of the rooms is their priority. Court, beehive, graveyard, barracks and zoo stop
// the turn only if they spoke; swamp, vault and shop stop it once their 1 in 200 roll succeeds.
void level_ambient_sounds() {
    if (!gflags.sound || hero_engulfed() || hero_under_water()) return;
    const level_flag_set &f = current_level.level_flags;
    if (f.fountain_count && !rand_below(400)) msg_you_hear("%s", fountain_lines[rand_below(3) + dazed()]);
    if (f.sink_count && !rand_below(300)) msg_you_hear("%s", sink_lines[rand_below(2) + dazed()]);
    if ((f.special_rooms & level_has_throne_room) && !rand_below(200) && court_sound()) return;
    if ((f.features & level_has_swamp) && !rand_below(200)) {
        msg_you("%s", swamp_lines[rand_below(2) + dazed()]);
        return;
    }
    if ((f.special_rooms & level_has_vault) && !rand_below(200)) {
        vault_sound();
        return;
    }
    if ((f.special_rooms & level_has_beehive) && !rand_below(200) && beehive_sound()) return;
    if ((f.special_rooms & level_has_graveyard_room) && !rand_below(200) && graveyard_sound()) return;
    if ((f.special_rooms & level_has_barracks) && !rand_below(200) && barracks_sound()) return;
    if ((f.special_rooms & level_has_zoo) && !rand_below(200) && zoo_sound()) return;
    if ((f.special_rooms & level_has_shop) && !rand_below(200)) {
        shop_sound();
        return;
    }
    if (same_level(hero.level, dungeon_landmarks.oracle) && !rand_below(400)) oracle_sound();
}

// monster_growls turns silent kinds away beforehand, so "commotion" reaches only callers that ask
// for the word directly.
const char *growl_word(const monster *m) {
    switch (m->kind->sound) {
    case sound_bark:
    case sound_growl: return "growl";
    case sound_mew:
    case sound_hiss: return "hiss";
    case sound_roar: return "roar";
    case sound_squeak: return "squeal";
    case sound_squawk: return "screech";
    case sound_buzz: return "buzz";
    case sound_neigh: return "neigh";
    case sound_wail: return "wail";
    case sound_silent: return "commotion";
    default: return "scream";
    }
}

void monster_growls(monster *m) {
    if (!can_make_noise(m)) return;
    noise_line(m, growl_word(m), "!");
    after_noise(m, 18);
}

// A kind with no verb here, such as a hissing or buzzing one, leaves before noise_line, so it
// neither prints, interrupts a run nor wakes anyone, even while the hero hallucinates.
void monster_yelps(monster *m) {
    if (!can_make_noise(m)) return;
    const char *verb = nullptr;
    switch (m->kind->sound) {
    case sound_bark:
    case sound_growl: verb = "yelp"; break;
    case sound_mew: verb = "yowl"; break;
    case sound_roar: verb = "snarl"; break;
    case sound_squeak: verb = "squeal"; break;
    case sound_squawk: verb = "screak"; break;
    case sound_wail: verb = "wail"; break;
    default: break;
    }
    if (!verb) return;
    noise_line(m, verb, "!");
    after_noise(m, 12);
}

// Fewer sounds have a verb here than in monster_yelps: a roaring kind snarls there but makes no
// noise at all here.
void monster_whimpers(monster *m) {
    if (!can_make_noise(m)) return;
    const char *verb = nullptr;
    switch (m->kind->sound) {
    case sound_bark: verb = "whine"; break;
    case sound_mew:
    case sound_growl: verb = "whimper"; break;
    case sound_squeak: verb = "squeal"; break;
    default: break;
    }
    if (!verb) return;
    noise_line(m, verb, ".");
    after_noise(m, 6);
}

// Only a pet that eats meat or plants can beg; one with neither flag returns early.
void pet_begs(monster *pet) {
    if (pet->asleep || !pet->can_move) return;
    if (!kind_has1(pet->kind, mf1::carnivore) && !kind_has1(pet->kind, mf1::herbivore)) return;
    int sound = pet->kind->sound;
    // The comparisons depend on the order of the sound constants. Bark to burble go to
    // monster_speaks, humanoid and above ask in words, and a value between the two ranges does
    // nothing. Inserting a constant can move a kind from one group to another.
    if (sound >= sound_bark && sound <= sound_burble) {
        monster_speaks(pet);
    } else if (sound >= sound_humanoid) {
        if (!hero_perceives_monster(pet)) remember_unseen_monster(pet->x, pet->y);
        msg_quoted_speech("I'm hungry.");
    }
}
