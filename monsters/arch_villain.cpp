// The arch-villain and the other covetous monsters: each turn they choose to
// heal, to go for the item they covet or to harass the hero, and teleport to
// do it. Also the Amulet's warmth and the villain's waking, its harassment
// after its first death, its return, its clones, the nasty monsters it
// summons, the waking of a whole level and the villain's curses.

#include <cstdio>

#include "core/flags.h"
#include "core/game.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/text_utils.h"
#include "core/turn_cycle.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"
#include "monsters/monster.h"
#include "monsters/monster_creation.h"
#include "monsters/monster_death.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_polymorph.h"
#include "monsters/monster_reactions.h"
#include "monsters/monster_transfers.h"
#include "monsters/monster_turn.h"
#include "monsters/shops.h"
#include "monsters/spellcasting.h"
#include "monsters/temple_priests.h"
#include "objects/grammar.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"
#include "objects/worn_items.h"

namespace {

// The strategy word as the covetous monsters fill it.
constexpr uint32_t covet_bits = 0xFF;
// These goal codes sit in the strategy word from bit 24 up. covetous_tactics reads them back
// through a mask of 7, so a new code must fit in three bits.
constexpr uint32_t goal_held_by_hero = 1;
constexpr uint32_t goal_held_by_monster = 2;
constexpr uint32_t goal_on_floor = 4;
constexpr uint32_t waiting_bits = strategy_keep_near_post | strategy_wait_for_hero;

// Layout: the item's covet bit in bits 0-7, y in 8-15, x in 16-23, the goal code above. Covet bit
// 1 on the floor at x 10, y 5 gives 0x040A0501. The covet bit is not masked, so one above bit 7
// would run into y.
uint32_t goal_word(int bit, uint32_t goal, int x, int y) {
    return static_cast<uint32_t>(bit) | static_cast<uint32_t>(y & 0xFF) << 8 |
           static_cast<uint32_t>(x & 0xFF) << 16 | goal << 24;
}

const int arch_villain_disguises[] = {
    mk_human, mk_water_demon, mk_vampire, mk_red_dragon, mk_troll, mk_limber_hulk,
    mk_xorn,  mk_xan,         mk_cockatrice, mk_floating_eye, mk_guardian_naga, mk_trapper,
};
// clone_arch_villain draws its index with a literal 12, so a change to the table's length has to
// stop the build until that number follows.
static_assert(sizeof arch_villain_disguises / sizeof arch_villain_disguises[0] == 12);

// Bare nouns without article or punctuation, because cuss_hero sets them into the middle or at the
// end of a sentence and adds the exclamation mark itself.
const char *const arch_villain_insults[] = {
    "antic",     "blackguard", "caitiff",    "chucklehead", "coistrel",   "craven",    "cretin",
    "cur",       "dastard",    "demon fodder", "dimwit",    "dolt",       "fool",      "footpad",
    "imbecile",  "knave",      "maledict",   "miscreant",   "niddering",  "poltroon",  "rattlepate",
    "reprobate", "scapegrace", "varlet",     "villein",     "wittol",     "worm",      "wretch",
};
constexpr int insult_count = sizeof arch_villain_insults / sizeof arch_villain_insults[0];
static_assert(insult_count == 28);

// Each entry breaks off where an insult can follow: "Prepare to die, thou" and "craven" are joined
// to "Prepare to die, thou craven!".
const char *const arch_villain_maledictions[] = {
    "Hell shall soon claim thy remains,",
    "I chortle at thee, thou pathetic",
    "Prepare to die, thou",
    "Resistance is useless,",
    "Surrender or die, thou",
    "There shall be no mercy, thou",
    "Thou shalt repent of thy cunning,",
    "Thou art as a flea to me,",
    "Thou art doomed,",
    "Thy fate is sealed,",
    "Verily, thou shalt be one dead",
};
constexpr int malediction_count = sizeof arch_villain_maledictions / sizeof arch_villain_maledictions[0];
static_assert(malediction_count == 11);

const char *random_insult() { return arch_villain_insults[rand_below(insult_count)]; }

// The alignment a minion kind serves: an Angel's is its own record's.
int minion_alignment(const monster *m) {
    // The extension length is tested before the record is read; an Angel without one falls back to
    // its kind's alignment.
    if (m->kind == kind_of(mk_angel) && m->extension_length > 0) return priest_own_alignment(m);
    return m->kind->alignment;
}

bool is_covet_item(const object *o, int bit) {
    // A zero kind means that no fixed object kind answers to the bit, and the object is then
    // tested as the role's quest artifact.
    int kind = covets_item_bit_kind(bit);
    return kind ? o->kind == kind : is_role_quest_artifact(o);
}

bool carries_covet_item(const monster *m, int bit) {
    // Walks the monster's own chain only; what lies inside a container in it is not looked at.
    for (const object *o = m->minvent; o; o = o->next)
        if (is_covet_item(o, bit)) return true;
    return false;
}

// Where the wanted item is: the strategy word for it, or 0.
uint32_t covet_target(int bit, monster *m) {
    // Zero for a monster that does not covet the item or has it already, so covetous_strategy
    // passes on to the next item in its order.
    if (!(m->kind->flags3 & bit) || carries_covet_item(m, bit)) return 0;
    // The covet bit is tested directly against the hero's carried word, so the two sets of bits
    // must keep the same values.
    if (hero.carried_specials & bit) return goal_word(bit, goal_held_by_hero, hero.x, hero.y);
    for (object *o = fobj; o; o = o->next)
        if (is_covet_item(o, bit)) return goal_word(bit, goal_on_floor, o->x, o->y);
    // The monster itself and those without hit points are passed over, since the dead can still be
    // on the list. Carriers come last: an item on the floor is preferred to one in another
    // monster's hands.
    for (monster *other = fmon; other; other = other->next)
        if (other != m && other->hit_points > 0 && carries_covet_item(other, bit))
            return goal_word(bit, goal_held_by_monster, other->x, other->y);
    return 0;
}

// The goal kind 4: the monster goes onto the square and takes the item
// when it is there; true when it took it.
bool take_from_floor(monster *m, int bit, int x, int y) {
    monster *there = unburied_monster_at(x, y);
    // Another monster on the square blocks the pickup. One time in 5 the thief then goes for the
    // hero instead.
    if (there && there != m) {
        if (!rand_below(5)) move_monster_near_hero(m);
        return false;
    }
    // The monster moves in before the pile is searched, so it ends up on the square even when the
    // search finds nothing.
    move_monster_to(m, x, y);
    for (object *o = object_piles[x][y]; o; o = o->nexthere) {
        if (!is_covet_item(o, bit)) continue;
        if (is_in_sight(x, y)) {
            // Beyond squared distance 5 the item is named as seen from afar: 2 columns and 1 row
            // away is 5 and gets the full name, 2 and 2 is 8 and does not.
            const char *name = squared_distance(x, y, hero.x, hero.y) > 5 ? name_from_afar(o, object_full_name)
                                                                           : object_full_name(o);
            char who[monster_phrase_size];
            std::snprintf(who, sizeof who, "%s", monster_the_name_cap(m));
            show_message("%s picks up %s.", who, name);
        }
        // The object has to leave the floor before it joins the inventory. The return that follows
        // keeps the loop from following the pile link of an object that is no longer there.
        obj_extract_self(o);
        monster_takes_object(m, o);
        return true;
    }
    return false;
}

// The heal strategy; true when it regained hit points.
bool retreat_to_heal(monster *m) {
    m->provoked = true;
    // The weaker the monster, the likelier the jump: with 45 hit points it is 1 in 7, below 10 it
    // is 1 in 3. An up_stairs.x of 0 means the level has no such stairs.
    if (inside_tower(m->x, m->y, hero.level) || (m->arch_villain && !up_stairs.x && !carries_the_amulet(m))) {
        if (!rand_below(m->hit_points / 10 + 3)) rloc(m, false);
    } else if (up_stairs.x && (m->x != up_stairs.x || m->y != up_stairs.y)) {
        move_monster_near(m, up_stairs.x, up_stairs.y, true);
    }
    // Healing needs distance, more than 8 squares in a straight line, and at least 8 missing hit
    // points, so that the roll of up to 8 can't lift the monster above its maximum.
    if (squared_distance(m->x, m->y, hero.x, hero.y) > 64 && m->hit_points <= m->max_hit_points - 8) {
        m->hit_points += roll_die(8);
        return true;
    }
    return false;
}

// A monster made at the hero's behest of the villain: hostile, untamed,
// awake.
void make_hostile_and_awake(monster *m) {
    m->peaceful = false;
    m->tameness = 0;
    m->asleep = false;
    m->can_move = true;
    m->paralysis_timer = 0;
    // Comes after the changes to peaceful and tameness so that the value is worked out from the
    // new mood.
    set_kill_alignment_value(m);
}

}  // namespace

int covets_item_bit_kind(int bit) {
    switch (bit) {
    case mf3::covets_amulet: return kind_amulet_of_vadova;
    case mf3::covets_bell: return kind_bell_of_opening;
    case mf3::covets_book: return kind_book_of_the_dead;
    case mf3::covets_candelabrum: return kind_candelabrum;
    default: return 0;
    }
}

bool carries_special_item(const monster *m) {
    // Relies on the covet bits being consecutive, with the Amulet's lowest and the quest
    // artifact's highest; a bit outside that run would not be tried.
    for (int bit = mf3::covets_amulet; bit <= mf3::covets_quest_artifact; bit <<= 1)
        if (carries_covet_item(m, bit)) return true;
    return false;
}

uint32_t covetous_strategy(monster *m) {
    if (!kind_has3(m->kind, mf3::covets_any)) return 0;
    if (m->shopkeeper && in_own_shop(m)) return 0;
    // Health in whole thirds, rounded down: of 60 hit points, 19 gives 0, 20 gives 1, 40 to 59
    // give 2, and 3 needs all 60. A maximum of 0 counts as 0 and leads to healing.
    int ratio = m->max_hit_points > 0 ? m->hit_points * 3 / m->max_hit_points : 0;
    uint32_t fallback;
    switch (ratio) {
    case 1:
        // In the middle third other monsters break off to heal, while the arch-villain still looks
        // for its items first and heals only when none is found.
        if (!m->arch_villain) return strategy_heal;
        fallback = strategy_heal;
        break;
    case 2: fallback = strategy_heal; break;
    case 3: fallback = 0; break;
    default: return strategy_heal;
    }
    // The Amulet outranks the other items in either order below, but is looked for only once it
    // has been made.
    if (gflags.made_special_amulet)
        if (uint32_t t = covet_target(mf3::covets_amulet, m)) return t;
    static const int before[] = {mf3::covets_book, mf3::covets_bell, mf3::covets_candelabrum, mf3::covets_quest_artifact};
    static const int after[] = {mf3::covets_quest_artifact, mf3::covets_book, mf3::covets_bell, mf3::covets_candelabrum};
    // Once the invocation is done the quest artifact moves from last to first; the other three
    // keep their order among themselves.
    const int *order = (hero.event_bits2 & event2_invoked) ? after : before;
    for (int i = 0; i < 4; ++i)
        if (uint32_t t = covet_target(order[i], m)) return t;
    // Nothing to fetch: a monster at full health gets 0, which covetous_tactics turns into
    // harassing the hero.
    return fallback;
}

int covetous_tactics(monster *m) {
    uint32_t plan = covetous_strategy(m);
    // Only the waiting bits survive from the old word, so a goal from an earlier turn can't linger
    // beside the new one.
    m->strategy = (m->strategy & waiting_bits) | plan;
    if (plan && plan != strategy_heal) {
        int bit = static_cast<int>(plan & covet_bits);
        if (!bit) return 0;
        int gx = static_cast<int>(plan >> 16 & 0xFF), gy = static_cast<int>(plan >> 8 & 0xFF);
        uint32_t goal = plan >> 24 & 7;
        // An item lying under the hero is handled like one the hero holds: the monster goes for
        // the hero instead of the square.
        if ((gx == hero.x && gy == hero.y) || goal == goal_held_by_hero) {
            move_monster_near_hero(m);
        } else if (goal == goal_on_floor) {
            // A pickup or regained hit points make the result 1; a teleport alone gives 0.
            if (take_from_floor(m, bit, gx, gy)) return 1;
        } else if (goal == goal_held_by_monster) {
            move_monster_near(m, gx, gy, false);
        }
        return 0;
    }
    if (plan == strategy_heal && retreat_to_heal(m)) return 1;
    // Also reached when retreat_to_heal regained nothing, so a wounded monster may still harass: 1
    // time in 5, or 1 in 33 while fleeing.
    if (!rand_below(m->fleeing ? 33 : 5)) move_monster_near_hero(m);
    return 0;
}

void arch_villain_amulet_turn() {
    // The Amulet must be worn or wielded to give warmth; one merely carried is not considered.
    object *amulet = worn_amulet && worn_amulet->kind == kind_amulet_of_vadova   ? worn_amulet
                     : worn_weapon && worn_weapon->kind == kind_amulet_of_vadova ? worn_weapon
                                                                                 : nullptr;
    if (amulet && !rand_below(15)) {
        for (const level_trap *t = current_level.traps; t; t = t->next) {
            if (t->kind != trap_magic_portal) continue;
            int d = squared_distance(t->x, t->y, hero.x, hero.y);
            const char *feel = the_name_with_verb(amulet, "feel");
            // The limits are squared distances: 3, 8 and 12 squares in a straight line. Beyond the
            // last the Amulet gives no sign.
            if (d <= 9) show_message("%s hot!", feel);
            else if (d <= 64) show_message("%s very warm.", feel);
            else if (d <= 144) show_message("%s warm.", feel);
            // Only the first portal in the trap list counts, even when it was too far away for a
            // message.
            break;
        }
    }
    if (gflags.villain_created <= 0) return;
    for (monster *m = fmon; m; m = m->next) {
        // Each sleeping villain has 1 chance in 40, and the return below lets at most one wake in
        // a call.
        if (m->hit_points <= 0 || !m->arch_villain || !m->asleep || rand_below(40)) continue;
        m->asleep = false;
        // A squared distance of 2 is a diagonal neighbour, so the feeling comes only when the
        // villain is not next to the hero.
        if (squared_distance(m->x, m->y, hero.x, hero.y) > 2)
            msg_you("get the creepy feeling that somebody noticed your taking the Amulet.");
        return;
    }
}

void arch_villain_died() {
    // Kept from falling below 0, because arch_villain_returns takes a positive count to mean that
    // a villain still lives.
    if (gflags.villain_created > 0) --gflags.villain_created;
    // Only the first death starts the harassment, after 50 to 299; later deaths leave the
    // countdown alone.
    if (!(hero.event_bits2 & event2_demigod)) {
        hero.event_bits2 |= event2_demigod;
        hero.harassment_countdown = 50 + rand_below(250);
    }
}

void arch_villain_harasses() {
    // On the Astral level the roll is 1 to 4, which rules out the villain's return. Elsewhere it
    // is 0 to 5, and the nervous feeling takes two of the six.
    int what = on_astral_level() ? roll_die(4) : rand_below(6);
    switch (what) {
    case 0:
    case 1: msg_you_feel("vaguely nervous."); break;
    case 2:
        // Blindness hides only the glow; the curse falls either way.
        if (!hero_blind())
            msg_you("notice a %s glow surrounding you.",
                    hero_hallucinating() ? hallucinatory_colours[rand_below(hallucinatory_colour_count)] : "black");
        curse_random_items();
        break;
    case 3: rouse_all_monsters(); break;
    case 4: summon_nasties(nullptr); break;
    default: arch_villain_returns(); break;
    }
}

void arch_villain_returns() {
    monster *back = nullptr;
    const char *verb = "elude";
    if (gflags.villain_created > 0) {
        // The link to the current monster is kept so that it can be taken out of the list wherever
        // it stands, the head included.
        for (monster **link = &migrating_monsters; *link; link = &(*link)->next) {
            monster *m = *link;
            // Passes over a villain that has the Amulet, and one whose last move was not before
            // this turn, so n below is at least 1.
            if (!m->arch_villain || carries_the_amulet(m) || m->last_move_turn >= turn_count) continue;
            int n = static_cast<int>(turn_count - m->last_move_turn);
            catch_up_monster(m, n);
            // Stamped even if the villain then proves unable to come, so that a later call doesn't
            // make up for the same turns again.
            m->last_move_turn = static_cast<int32_t>(turn_count);
            // Long absence makes waking likelier: 1000 turns give 21 and so 20 chances in 21,
            // while fewer than 50 give 1, and rand_below(1) never wakes it.
            int awake_odds = (n < 32766 ? n : 32766) / 50 + 1;
            if (m->asleep && rand_below(awake_odds)) m->asleep = false;
            if (!m->can_move && m->paralysis_timer == 1) {
                m->can_move = true;
                m->paralysis_timer = 0;
            }
            if (m->asleep || !m->can_move) continue;
            *link = m->next;
            mon_arrive(m, true);
            back = m;
            break;
        }
        // A villain lives but none could come, so no second one is made in its place.
        if (!back) return;
    } else {
        back = spawn_monster(mk_wizard_of_vadova, hero.x, hero.y, spawn::no_strategy);
        verb = "kill";
        if (!back) return;
    }
    make_hostile_and_awake(back);
    show_message("A voice booms out...");
    msg_quoted_speech("So thou thought thou couldst %s me, fool.", verb);
}

void clone_arch_villain(monster *) {
    // A new monster asked for at the hero's square; nothing is copied from the argument.
    monster *m = spawn_monster(mk_wizard_of_vadova, hero.x, hero.y, spawn::no_strategy);
    if (!m) return;
    make_hostile_and_awake(m);
    // The false amulet is handed out half the time, and only while the hero doesn't carry the real
    // one.
    if (!(hero.carried_specials & carry_amulet) && !rand_below(2))
        if (object *fake = make_object(kind_fake_amulet, false, false)) monster_takes_object(m, fake);
    m->disguise_type = disguise_monster;
    m->disguise = arch_villain_disguises[rand_below(12)];
    // The square is redrawn after the disguise is set, so that the disguise is what shows.
    update_square(m->x, m->y);
}

int summon_nasties(monster *summoner) {
    int caster = summoner ? summoner->kind->alignment : -1;
    if (in_hellish_dungeon(hero.level) && !rand_below(10)) {
        // This replaces the nasties altogether, and the result is 1 whatever the help amounts to.
        summon_minion_help(nullptr);
        return 1;
    }
    // Level 10 gives 3, and so 1 to 3 groups; below level 4 there is one.
    int tries = hero.experience_level < 4 ? 1 : hero.experience_level / 3;
    int groups = roll_die(tries);
    int fitting = 0;
    for (int g = 0; g < groups; ++g) {
        // A monster that doesn't fit is not removed. It stays and the next attempt makes another,
        // so one group can leave up to 20 behind.
        for (int attempt = 0; attempt < 20; ++attempt) {
            int kind;
            do {
                // With a summoner, a spellcaster of equal or greater difficulty is drawn again, so
                // the casters chosen here rank below the one who called them.
                kind = random_nasty_kind();
            } while (summoner && has_attack_type(kind_of(kind), attack_magic) &&
                     kind_difficulty[kind] >= kind_difficulty[monsndx(summoner->kind)]);
            int x = hero.x, y = hero.y;
            if (summoner) {
                map_pos spot;
                // The search centres on where the summoner believes the hero to be; without a free
                // spot the attempt is spent.
                if (!nearest_free_spot(&spot, summoner->believed_x, summoner->believed_y, kind_of(kind))) continue;
                x = spot.x;
                y = spot.y;
            }
            monster *m = spawn_monster(kind, x, y, 0);
            // If the chosen kind can't be made, kind -1 is asked for instead. That substitute
            // keeps the mood it was made with but can still count as fitting.
            if (m) make_hostile_and_awake(m);
            else m = spawn_monster(-1, x, y, 0);
            if (!m) continue;
            int a = m->kind->alignment;
            // Fitting means unaligned or on the caster's side: for a caster of -5, a -3 fits and a
            // 2 does not. Without a summoner the side is that of -1.
            if (a == alignment_none || sign_of(a) == sign_of(caster)) {
                ++fitting;
                break;
            }
        }
    }
    return fitting;
}

void rouse_all_monsters() {
    for (monster *m = fmon; m; m = m->next) {
        if (m->hit_points <= 0) continue;
        m->asleep = false;
        // Sleepers wake without fail, but a paralysed monster is freed only 1 time in 5.
        if (!m->can_move && !rand_below(5)) {
            m->can_move = true;
            m->paralysis_timer = 0;
        }
    }
}

void cuss_hero(monster *m) {
    if (m->arch_villain) {
        // The tests run in order and a failed roll falls to the next, so the demand for the Amulet
        // or a remark on low hit points can give way to the plain malediction at the end.
        if (!rand_below(5)) {
            show_message("%s laughs fiendishly.", monster_the_name_cap(m));
        } else if ((hero.carried_specials & carry_amulet) && !rand_below(28)) {
            msg_quoted_speech("Relinquish the amulet, %s!", random_insult());
        } else if (hero.hp < 5 && rand_below(2)) {
            if (rand_below(2)) msg_quoted_speech("Even now thy life force ebbs, %s!", random_insult());
            else msg_quoted_speech("Savor thy breath, %s, it be thy last!", random_insult());
        } else if (m->hit_points < 5 && rand_below(2)) {
            msg_quoted_speech(rand_below(2) ? "I shall return." : "I'll be back.");
        } else {
            msg_quoted_speech("%s %s!", arch_villain_maledictions[rand_below(malediction_count)], random_insult());
        }
        return;
    }
    if (kind_has2(m->kind, mf2::minion_kind) && minion_alignment(m) > 0) {
        // Texts 10 to 18, and 19 as well for a hallucinating hero.
        com_pager(10 + rand_below(hero_hallucinating() ? 10 : 9));
        return;
    }
    if (rand_below(5)) com_pager(30 + rand_below(20));
    else show_message("%s casts aspersions on your ancestry.", monster_the_name_cap(m));
}
