// Zapping from the keyboard: charges spent and wrested, wands crumbling and
// exploding, the direction prompt, zaps at oneself, down at the steed and
// up or down, the score of a discovery; what the beams do to monsters and
// objects (cancelling, polymorphing piles, reviving corpses); and breaking
// wands with apply.

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "core/commands.h"
#include "core/experience.h"
#include "core/roles.h"
#include "magic/beam_effects.h"
#include "magic/beams.h"
#include "magic/magic.h"
#include "magic/zap.h"
#include "monsters/monster_turn.h"
#include "objects/inventory.h"
#include "objects/object_names.h"
#include "objects/tools.h"
#include "storage/game_end.h"
#include "tests/core/movement_fixture.h"
#include "tests/support/queued_answers.h"

namespace {

// Runs zap_command, break_wand and the beam functions on a small lit level, then checks messages,
// charges, damage and what is left in the pack and on the map. A typical test makes an item with
// wand(), queues its letter and a direction with keys(), and runs the command, whose prompts are
// answered from that queue. Random outcomes are handled by seeding, looking at the first draw and
// seeding again with the same number, or by repeating until the wanted outcome shows. Hero,
// monsters, messages and answers are shared global state, so SetUp prepares them for each test and
// TearDown undoes what the zaps left behind.
class Zapping : public MovementLevel {
protected:
    void SetUp() override {
        MovementLevel::SetUp();
        answers().clear();
        questions().clear();
        // Each prompt is recorded before it is answered; asked_direction() searches that record.
        // The answer comes from the queue keys() fills, and tests rely on an exhausted queue
        // reading as Escape.
        active_port.query_answer_key = [](const char *prompt, const char *, int) {
            questions().push_back(prompt ? prompt : "");
            return next_queued_answer();
        };
        hero_role = role_table[role_archeologist];
        hero_race = race_table[race_human];
        // Strength matters to break_wand: TheRefusals shows 9 turned down and 16 accepted, so 18
        // keeps the other breaking tests clear of that check. The 200 hit points let damage be
        // read as 200 - hero.hp.
        hero.attributes.attr_current[attr_str] = hero.attributes.attr_max[attr_str] = 18;
        hero.hp = hero.hp_max = 200;
        gflags.fixinv = true;
        lit_room(10, 3, 60, 15);
        place_hero(20, 9);
        current_wand = nullptr;
    }
    void TearDown() override {
        answers().clear();
        current_wand = nullptr;
        // The hero's links to monsters are dropped first, since the records they point to are
        // about to be freed.
        hero.steed = hero.holder = nullptr;
        // The monsters the zaps made are freed here, those put down by the
        // fixture by its own tear-down.
        std::vector<monster *> made;
        // Walks a copied list of pointers, so nothing here depends on the next links while
        // monsters are being stripped. Every monster loses its items, but only those absent from
        // the fixture's own `monsters` are collected; freeing the others here as well would free
        // them twice.
        for (monster *m : fmon_list()) {
            free_monster_items(m);
            if (std::find(monsters.begin(), monsters.end(), m) == monsters.end()) made.push_back(m);
        }
        // The global list is emptied before the records go, so it never leads to freed memory, and
        // the base tear-down starts with no list.
        fmon = nullptr;
        for (monster *m : made) free_monster_record(m);
        MovementLevel::TearDown();
    }
    // Returns a snapshot: the caller may empty fmon or free records without disturbing its loop.
    // An empty level gives an empty vector.
    std::vector<monster *> fmon_list() {
        std::vector<monster *> all;
        for (monster *m = fmon; m; m = m->next) all.push_back(m);
        return all;
    }
    int monster_count() { return static_cast<int>(fmon_list().size()); }
    // The keys of the next command; what the last one left unread goes.
    void keys(const std::string &k) {
        answers().clear();
        for (char c : k) answers().push_back(c);
    }
    // Works for any object kind, and the table of self-zaps also passes spellbooks and a horn. The
    // charge count is stored in the int8_t enchantment, so it must fit -128 to 127. Callers must
    // use the returned pointer, because addinv hands back the object that is really in the pack.
    // The letter is assigned last, as keys() needs it to pick the item.
    object *wand(int kind, int charges, bool cursed = false) {
        object *o = make_object(kind, false, false);
        o->enchantment = static_cast<int8_t>(charges);
        o->cursed = cursed;
        o->blessed = false;
        o->weight = static_cast<uint32_t>(object_weight(o));
        o = addinv(o);
        assign_inventory_letter(o);
        return o;
    }
    // Compares addresses along the inventory chain and never reads through `o`, so it can be asked
    // about a wand that the command has just used up.
    bool carries(const object *o) {
        for (object *i = invent; i; i = i->next)
            if (i == o) return true;
        return false;
    }
    // The record of prompts is emptied only in SetUp, not by keys() or clear_messages(). A false
    // result therefore covers the whole test so far, and a true one may come from an earlier zap.
    bool asked_direction() {
        for (const std::string &q : questions())
            if (q == "In what direction?") return true;
        return false;
    }
    // Matches only the tail of a line, which lets tests leave out the wand's name or a varying
    // verb. The length check comes first because the unsigned subtraction would wrap for a line
    // shorter than `end`.
    bool said_ending(const std::string &end) const {
        for (const std::string &l : movement_lines())
            if (l.size() >= end.size() && l.compare(l.size() - end.size(), end.size(), end) == 0) return true;
        return false;
    }
    // The first seed from `from` whose first draw of rand_below(n) is (or is not) 0.
    static int seed_where_first_draw(int n, bool zero, int from = 1) {
        // The search has no upper limit and stops only at a match. It returns with one draw
        // already taken from the generator, so the caller must call seed_random with the result
        // again before running the code under test.
        for (int s = from;; ++s) {
            seed_random(s);
            if ((rand_below(n) == 0) == zero) return s;
        }
    }
    void clear_messages() { movement_lines().clear(); }
};

// ---------------------------------------------------------------------------
// Charges.

TEST_F(Zapping, AnEmptyWandGivesALastChargeOneTimeIn121AndThenCrumbles) {
    int wrested = 0, refused = 0;
    // At one chance in 121, 600 seeds hold about five wrests on average, enough to find the two
    // wanted. The loop ends as soon as two of each outcome have been seen.
    for (int s = 1; s <= 600 && (wrested < 2 || refused < 2); ++s) {
        seed_random(s);
        bool expect = rand_below(121) == 0;
        // Once two refusals are checked, only seeds that promise a wrest are worth a full zap.
        if (!expect && refused >= 2) continue;
        clear_messages();
        object *w = wand(kind_wand_striking, 0);
        keys(std::string(1, w->letter) + "l");
        // Seeding again after the wand is made discards any draws its creation took. The
        // prediction holds only while the wrest roll is the first draw zap_command makes; a new
        // draw ahead of it would break this test.
        seed_random(s);
        EXPECT_EQ(zap_command(), 1);
        EXPECT_EQ(said("You wrest one last charge from the worn-out wand."), expect) << all_lines();
        if (expect) {
            ++wrested;
            EXPECT_FALSE(carries(w)) << "a wrested wand crumbles";
            EXPECT_TRUE(said_ending(" to dust.")) << all_lines();
        } else {
            ++refused;
            EXPECT_TRUE(said("Nothing happens."));
            ASSERT_TRUE(carries(w)) << "a wand at 0 that gave nothing stays";
            EXPECT_EQ(w->enchantment, 0);
            // The refused wand is removed by hand so that leftovers do not pile up in the pack
            // over the passes.
            use_up_one(w);
        }
    }
    EXPECT_EQ(wrested, 2);
    EXPECT_EQ(refused, 2);
}

TEST_F(Zapping, AWandBelowZeroDoesNothingAndTurnsToDust) {
    // -1 is the charge cancel_object leaves on a striking wand, as a later test checks. Unlike a
    // wand at 0, it gets no chance of a last charge.
    object *w = wand(kind_wand_striking, -1);
    keys(std::string(1, w->letter));
    EXPECT_EQ(zap_command(), 1) << "the turn is spent";
    EXPECT_TRUE(said("Nothing happens."));
    EXPECT_TRUE(said_ending(" to dust.")) << all_lines();
    EXPECT_FALSE(carries(w));
    EXPECT_FALSE(asked_direction());
}

TEST_F(Zapping, ACursedWandExplodesWithTheChargesLeft) {
    // A charge is spent without a draw, so the explosion roll comes first.
    for (int charges : {1, 4}) {
        // Finds a seed whose first roll out of 100 is 0, the one that sets off the explosion. The
        // searches start at 1000 and 4000, so the two charge counts do not begin from the same
        // seed.
        int s = seed_where_first_draw(100, true, charges * 1000);
        object *w = wand(kind_wand_striking, charges, true);
        keys(std::string(1, w->letter) + "l");
        hero.hp = hero.hp_max = 200;
        clear_messages();
        seed_random(s);
        EXPECT_EQ(zap_command(), 1);
        EXPECT_TRUE(said_ending(" suddenly explodes!")) << all_lines();
        EXPECT_FALSE(carries(w));
        EXPECT_FALSE(asked_direction()) << "it explodes before the direction";
        int lost = 200 - hero.hp;
        // With 1 charge this is 1 - 1 + 2 = 2 dice, a loss of 2 to 12; with 4 charges it is 5
        // dice, a loss of 5 to 30.
        int dice = charges - 1 + 2;  // the charges left after the one spent
        EXPECT_GE(lost, dice);
        EXPECT_LE(lost, 6 * dice);
    }
}

TEST_F(Zapping, ANonDirectionalWandNeverAsksADirection) {
    object *w = wand(kind_wand_create_monster, 3);
    keys(std::string(1, w->letter));
    int before = monster_count();
    EXPECT_EQ(zap_command(), 1);
    EXPECT_FALSE(asked_direction());
    // Only an increase is required, not exactly one more, because some kinds arrive in groups.
    EXPECT_GT(monster_count(), before);
    EXPECT_EQ(w->enchantment, 2);
    EXPECT_TRUE(kind_has(kind_wand_create_monster, kf_name_known)) << "the hero saw the monster come";
}

TEST_F(Zapping, CancellingTheDirectionCostsTheChargeAndTheTurn) {
    object *w = wand(kind_wand_striking, 5);
    keys(std::string(1, w->letter));  // the direction prompt sees Escape
    EXPECT_EQ(zap_command(), 1);
    EXPECT_TRUE(asked_direction());
    EXPECT_EQ(w->enchantment, 4);
    EXPECT_TRUE(said_ending(" glows and fades.")) << all_lines();

    // A blind hero sees no glow.
    clear_messages();
    // The earlier glow message has to be cleared before this second zap, or the check that nothing
    // was seen would find the old line. The charge still drops, from 4 to 3.
    hero.properties[prop_blinded].intrinsic = 50;
    keys(std::string(1, w->letter));
    EXPECT_EQ(zap_command(), 1);
    EXPECT_EQ(w->enchantment, 3);
    EXPECT_FALSE(said_ending(" glows and fades.")) << all_lines();
}

TEST_F(Zapping, ZappingOneselfWithStrikingBashes) {
    object *w = wand(kind_wand_striking, 5);
    keys(std::string(1, w->letter) + ".");
    EXPECT_EQ(zap_command(), 1);
    EXPECT_TRUE(said("You bash yourself!")) << all_lines();
    EXPECT_LT(hero.hp, 200);
    // The loss may be at most 24, so the hero ends between 176 and 199.
    EXPECT_GE(hero.hp, 200 - 24);
    EXPECT_TRUE(kind_has(kind_wand_striking, kf_name_known));

    // Magic resistance turns it aside.
    clear_messages();
    hero.hp = 200;
    hero.properties[prop_magic_resistance].intrinsic = from_outside;
    keys(std::string(1, w->letter) + ".");
    zap_command();
    EXPECT_TRUE(said("Boing!"));
    EXPECT_EQ(hero.hp, 200);
}

TEST_F(Zapping, EachKindAimedAtOneselfDoesWhatItsRowSays) {
    // Each row is fed straight to wand_hits_self, so no letter, direction or charge is involved.
    // The damage is read from the return value and not from the hero's hit points. A row with no
    // line demands complete silence, and a row with one demands that it be the only message.
    struct {
        int kind;
        const char *line;  // nullptr: nothing said
        int least, most;   // the damage dealt
    } rows[] = {
        {kind_wand_magic_missile, "Idiot!  You've shot yourself!", 4, 24},
        {kind_spellbook_magic_missile, "Idiot!  You've shot yourself!", 4, 24},
        {kind_spellbook_force_bolt, "You bash yourself!", 2, 24},
        {kind_frost_horn, "You imitate a popsicle!", 12, 72},
        {kind_spellbook_healing, "You feel better.", 0, 0},
        {kind_wand_nothing, nullptr, 0, 0},
        {kind_wand_locking, nullptr, 0, 0},
        {kind_wand_digging, nullptr, 0, 0},
        {kind_spellbook_dig, nullptr, 0, 0},
        {kind_spellbook_wizard_lock, nullptr, 0, 0},
        {kind_spellbook_detect_unseen, nullptr, 0, 0},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << "kind " << r.kind);
        object *o = wand(r.kind, 5);
        clear_messages();
        int damage = wand_hits_self(o, true);
        EXPECT_GE(damage, r.least);
        EXPECT_LE(damage, r.most);
        if (r.line) EXPECT_EQ(movement_lines(), std::vector<std::string>{r.line});
        else EXPECT_TRUE(movement_lines().empty()) << all_lines();
    }
}

TEST_F(Zapping, ADeathRayAtOneselfNamesTheHerosOwnSex) {
    // The debug mode's "Die?" is answered no, so the death is only noted.
    static std::string death;
    gflags.debug_mode = true;
    // Replaces the fixture's callback. "Die?" copies killer_text at that moment and answers no,
    // which lets the loop go on; other prompts take the next queued key, or 27 (Escape) when none
    // is left. Prompts are not recorded here, so asked_direction() would tell nothing in this
    // test.
    active_port.query_answer_key = [](const char *prompt, const char *, int) {
        if (std::string(prompt ? prompt : "") == "Die?") {
            death = killer_text;
            return static_cast<int>('n');
        }
        if (answers().empty()) return 27;
        int key = answers().front();
        answers().pop_front();
        return key;
    };
    struct sex_case {
        bool female;
        int form;  // 0: the own form
        const char *death;
    };
    // The last row keeps the hero female while in a dwarf king's form, checking that the wording
    // follows gflags.female and not the form taken.
    const sex_case cases[] = {
        {true, 0, "shot herself with a death ray"},
        {false, 0, "shot himself with a death ray"},
        {true, mk_dwarf_king, "shot herself with a death ray"},
    };
    for (const sex_case &c : cases) {
        gflags.female = c.female;
        if (c.form) {
            ASSERT_TRUE(take_monster_form(c.form));
        }
        // Without this, a case in which no death was noted could pass on the text of the one
        // before.
        death.clear();
        object *w = wand(kind_wand_death, 5);
        keys(std::string(1, w->letter) + ".");
        zap_command();
        EXPECT_EQ(death, c.death);
        // The own shape is restored before the hit points are reset, so that no case leaks its
        // form into what follows.
        if (hero_polymorphed()) {
            return_to_own_shape(nullptr, nullptr);
        }
        hero.hp = hero.hp_max = 200;
    }
}

TEST_F(Zapping, ARayWandZappedUpOrDownActsOnTheHerosSquareOnly) {
    for (char key : {'>', '<'}) {
        clear_messages();
        // Three webs: one under the hero that must burn, and neighbours to the east and south that
        // must survive. All traps are removed at the end of each pass, so the second direction
        // starts from the same layout.
        put_trap(trap_web, hero.x, hero.y);
        put_trap(trap_web, hero.x + 1, hero.y);
        put_trap(trap_web, hero.x, hero.y + 1);
        object *w = wand(kind_wand_fire, 5);
        keys(std::string(1, w->letter) + key);
        EXPECT_EQ(zap_command(), 1);
        EXPECT_EQ(trap_at_spot(hero.x, hero.y), nullptr) << key << ": the web under the hero burns";
        EXPECT_NE(trap_at_spot(hero.x + 1, hero.y), nullptr) << key << ": the ray goes nowhere";
        EXPECT_NE(trap_at_spot(hero.x, hero.y + 1), nullptr) << key;
        EXPECT_TRUE(said("Bolt of fire hits you!") || said("Bolt of fire whizzes by you!")) << all_lines();
        hero.hp = 200;
        while (level_trap *t = current_level.traps) remove_trap(t);
    }
}

TEST_F(Zapping, ZappingDownWhileRidingHitsTheSteedAndNotTheFloor) {
    monster *steed = put_monster(mk_pony, hero.x, hero.y);
    steed->tameness = 10;
    hero.steed = steed;
    object *dagger = put(kind_dagger, hero.x, hero.y);
    // The +2 serves as a marker: cancellation would bring it to 0, so any effect on the floor
    // shows at once.
    dagger->enchantment = 2;
    object *w = wand(kind_wand_cancellation, 4);
    keys(std::string(1, w->letter) + ">");
    seed_random(3);
    EXPECT_EQ(zap_command(), 1);
    EXPECT_EQ(dagger->enchantment, 2) << "the floor under the steed is untouched";
    // The steed may resist the magic; over a few tries it is cancelled.
    for (int i = 0; i < 20 && !steed->cancelled; ++i) {
        keys(std::string(1, w->letter) + ">");
        // Refilled on every pass so that twenty tries cannot run the wand dry. Whether or not this
        // loop runs, 3 charges remain for the last zap.
        w->enchantment = 4;
        zap_command();
    }
    EXPECT_TRUE(steed->cancelled);
    EXPECT_EQ(dagger->enchantment, 2);
    // With the link cleared, the next downward zap has no steed to strike and reaches the dagger.
    hero.steed = nullptr;

    // Without a steed the same zap cancels the floor.
    keys(std::string(1, w->letter) + ">");
    zap_command();
    EXPECT_EQ(dagger->enchantment, 0);
}

TEST_F(Zapping, AnUndiscoveredKindScoresTenOnce) {
    object *w = wand(kind_wand_probing, 5);
    int32_t score = hero.score_experience;
    keys(std::string(1, w->letter) + ">");
    EXPECT_EQ(zap_command(), 1);
    EXPECT_TRUE(kind_has(kind_wand_probing, kf_name_known));
    EXPECT_EQ(hero.score_experience, score + 10);
    EXPECT_TRUE(said("You probe beneath the floor.")) << all_lines();
    EXPECT_TRUE(said("Your probe reveals nothing."));
    keys(std::string(1, w->letter) + ">");
    zap_command();
    EXPECT_EQ(hero.score_experience, score + 10) << "a known kind scores nothing more";
}

TEST_F(Zapping, TheWandOfWishingNeedsLuck) {
    object *w = wand(kind_wand_wishing, 3);
    // The test sets no seed of its own, so luck of -10 has to settle the outcome whatever is
    // rolled. The wand still becomes known, but no wish is counted in the hero's conduct.
    hero.luck = -10;
    keys(std::string(1, w->letter));
    EXPECT_EQ(zap_command(), 1);
    EXPECT_TRUE(said("Unfortunately, nothing happens.")) << all_lines();
    EXPECT_TRUE(kind_has(kind_wand_wishing, kf_name_known));
    EXPECT_EQ(hero.conduct[conduct_wishes], 0);
}

TEST_F(Zapping, AStrikingBeamHitsOrMissesTheMonsterInItsWay) {
    monster *m = put_monster(mk_jackal, hero.x + 3, hero.y);
    // Far more hit points than a jackal has, so it outlasts the repeated zaps and each hit shows
    // as a drop.
    m->hit_points = m->max_hit_points = 500;
    object *w = wand(kind_wand_striking, 8);
    bool hit = false, missed = false;
    // Eight passes match the eight charges, so the wand never reaches the empty case. The loop
    // stops early once both outcomes are seen, but only a hit is required afterwards.
    for (int i = 0; i < 8 && !(hit && missed); ++i) {
        clear_messages();
        int before = m->hit_points;
        keys(std::string(1, w->letter) + "l");
        zap_command();
        if (said("The wand hits the jackal!") || said("The wand hits the jackal.")) {
            hit = true;
            EXPECT_LT(m->hit_points, before);
        } else {
            EXPECT_TRUE(said("The wand misses the jackal.")) << all_lines();
            EXPECT_EQ(m->hit_points, before);
            missed = true;
        }
    }
    EXPECT_TRUE(hit);
    EXPECT_TRUE(kind_has(kind_wand_striking, kf_name_known));
}

TEST_F(Zapping, SpeedAndSlownessOnOneself) {
    object *speed = wand(kind_wand_speed_monster, 5);
    keys(std::string(1, speed->letter) + ".");
    zap_command();
    EXPECT_TRUE(said("You speed up.")) << all_lines();
    EXPECT_TRUE(hero.properties[prop_fast].intrinsic & from_outside);
    clear_messages();
    keys(std::string(1, speed->letter) + ".");
    zap_command();
    EXPECT_FALSE(said("You speed up.")) << "already fast for good: nothing to tell";

    object *slow = wand(kind_wand_slow_monster, 5);
    keys(std::string(1, slow->letter) + ".");
    zap_command();
    // Compares the whole field with 0, so slowing must clear every source of speed held there, not
    // just the bit the speed wand set.
    EXPECT_EQ(hero.properties[prop_fast].intrinsic, 0u);
    EXPECT_TRUE(said("You slow down.")) << all_lines();
}

TEST_F(Zapping, StrikingUpwardDislodgesARock) {
    object *w = wand(kind_wand_striking, 20);
    bool fell = false;
    for (int i = 0; i < 10 && !fell; ++i) {
        // Resetting before each zap makes the final loss that of the last zap alone: 1 to 6
        // points, leaving 194 to 199.
        hero.hp = 200;
        keys(std::string(1, w->letter) + "<");
        zap_command();
        fell = said("A rock is dislodged from the ceiling and falls on your head.");
    }
    ASSERT_TRUE(fell) << all_lines();
    EXPECT_LT(hero.hp, 200);
    EXPECT_GE(hero.hp, 194);
    ASSERT_NE(object_piles[hero.x][hero.y], nullptr);
    EXPECT_EQ(object_piles[hero.x][hero.y]->kind, kind_rock);
}

TEST_F(Zapping, ARayWandIsAlwaysSeen) {
    object *w = wand(kind_wand_digging, 5);
    int32_t score = hero.score_experience;
    keys(std::string(1, w->letter) + "l");
    zap_command();
    EXPECT_TRUE(kind_has(kind_wand_digging, kf_name_known));
    EXPECT_EQ(hero.score_experience, score + 10);
}

// ---------------------------------------------------------------------------
// Beams on monsters and objects.

TEST_F(Zapping, CancellingLeavesAWandAtMinusOneButNotAWandOfCancellation) {
    object *striking = wand(kind_wand_striking, 6);
    object *cancellation = wand(kind_wand_cancellation, 6);
    object *armour = make_object(kind_leather_armor, false, false);
    armour->enchantment = 3;
    armour->blessed = true;
    armour = addinv(armour);
    // The same call gives three results: striking goes from 6 to -1, the wand of cancellation
    // keeps its 6, and the armour goes from +3 to 0 and loses its blessing.
    cancel_object(striking);
    cancel_object(cancellation);
    cancel_object(armour);
    EXPECT_EQ(striking->enchantment, -1);
    EXPECT_EQ(cancellation->enchantment, 6);
    EXPECT_EQ(armour->enchantment, 0);
    EXPECT_FALSE(armour->blessed);
}

TEST_F(Zapping, DrainingTakesOnePointOfEnchantment) {
    object *dagger = make_object(kind_dagger, false, false);
    dagger->enchantment = 2;
    dagger = addinv(dagger);
    int drained = 0;
    // Summing the return values ties them to the real change. Starting from 2, both checks on the
    // enchantment hold only if the sum ends at 2, so at least eight of the ten calls must return
    // 0.
    for (int i = 0; i < 10; ++i) drained += reduce_object_enchantment(dagger);
    EXPECT_EQ(dagger->enchantment, 2 - drained);
    EXPECT_GE(drained, 1);
    EXPECT_EQ(dagger->enchantment, 0) << "nothing below 0 is drained";
    object *rock = make_object(kind_rock, false, false);
    rock = addinv(rock);
    EXPECT_EQ(reduce_object_enchantment(rock), 0);
}

TEST_F(Zapping, ACorpseInABagOfHoldingRevivesOneTimeIn40) {
    int rose = 0, stayed = 0;
    for (int s = 1; s <= 400 && (rose < 1 || stayed < 3); ++s) {
        seed_random(s);
        bool expect = rand_below(40) == 0;
        // Three failures are enough; after that only seeds predicted to revive the corpse are run.
        // At one in 40, the 400 seeds hold about ten of those.
        if (!expect && stayed >= 3) continue;
        object *bag = put(kind_bag_of_holding, 30, 9);
        object *corpse = make_object(kind_corpse, false, false);
        corpse->corpse_kind = mk_jackal;
        corpse->weight = static_cast<uint32_t>(object_weight(corpse));
        add_to_container(bag, corpse);
        // Making the bag and corpse may take draws, so the seed is set again here. The roll
        // against 40 must then be the first draw corpse_to_monster makes.
        seed_random(s);
        monster *m = corpse_to_monster(corpse);
        EXPECT_EQ(m != nullptr, expect) << "seed " << s;
        if (m) {
            ++rose;
            EXPECT_EQ(bag->contents, nullptr) << "the corpse is taken out of the bag";
        } else {
            ++stayed;
        }
        // Also disposes of a corpse still inside, so each seed starts with a fresh bag.
        delete_object(bag);
    }
    EXPECT_EQ(rose, 1);
    EXPECT_EQ(stayed, 3);
}

TEST_F(Zapping, ACorpseThreeContainersDeepNeverRevivesTwoDeepAlways) {
    object *outer = put(kind_sack, 30, 9);
    object *middle = add_to_container(outer, make_object(kind_sack, false, false));
    object *inner = add_to_container(middle, make_object(kind_sack, false, false));
    object *corpse = make_object(kind_corpse, false, false);
    corpse->corpse_kind = mk_jackal;
    corpse = add_to_container(inner, corpse);
    // One corpse serves all twenty seeds, because a failed attempt leaves it where it was.
    for (int s = 1; s <= 20; ++s) {
        seed_random(s);
        EXPECT_EQ(corpse_to_monster(corpse), nullptr);
    }
    // The corpse has to be unlinked from the inner sack before it joins the middle one, since an
    // object sits in one chain at a time. It is then two containers deep, and the monster appears
    // at the outer sack's column.
    obj_extract_self(corpse);
    corpse = add_to_container(middle, corpse);
    monster *m = corpse_to_monster(corpse);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->x, 30);
    EXPECT_TRUE(m->revived);
    EXPECT_EQ(middle->contents, inner) << "only the corpse left the sacks";
    delete_object(outer);
}

TEST_F(Zapping, UndeadTurningRaisesTheCorpsesInItsWay) {
    // The hero stands at (20, 9), so this square is three steps along the path of a zap to the
    // east.
    object *corpse = put(kind_corpse, 23, 9);
    corpse->corpse_kind = mk_jackal;
    object *w = wand(kind_wand_undead_turning, 4);
    keys(std::string(1, w->letter) + "l");
    int before = monster_count();
    zap_command();
    EXPECT_EQ(monster_count(), before + 1);
    EXPECT_EQ(object_piles[23][9], nullptr);
}

TEST_F(Zapping, OneObjectZappedByPolymorphNeverFormsAGolem) {
    object *w = make_object(kind_wand_polymorph, false, false);
    int shudders = 0;
    for (int s = 1; s <= 150; ++s) {
        seed_random(s);
        put(kind_rock, 30, 9);
        // The flag is global and is cleared by hand so that each pass counts only its own shudder,
        // added below as 0 or 1.
        objects_shuddered = false;
        beam_hits_pile(w, bhito, 30, 9);
        shudders += objects_shuddered;
        // This test puts down no monsters, so any entry in fmon would have to be a golem formed
        // from the pile.
        EXPECT_EQ(fmon, nullptr) << "seed " << s;
        delete_objects_at(30, 9);
    }
    EXPECT_GT(shudders, 0) << "some of them shuddered";

    // A pile of many shudders into a golem now and then.
    bool golem = false;
    for (int s = 1; s <= 150 && !golem; ++s) {
        seed_random(s);
        // Four stacks of ten make forty rocks on the square, against the single rock of the first
        // loop.
        for (int i = 0; i < 4; ++i) {
            object *rocks = put(kind_rock, 30, 9);
            rocks->quantity = 10;
        }
        beam_hits_pile(w, bhito, 30, 9);
        // Stopping at the first monster leaves fmon non-null and makes it the one whose class is
        // checked below.
        golem = fmon != nullptr;
        delete_objects_at(30, 9);
    }
    EXPECT_TRUE(golem);
    ASSERT_NE(fmon, nullptr);
    EXPECT_EQ(fmon->kind->mclass, mclass_golem);
    // This wand never went into the pack or onto the floor, so the test has to free it itself.
    dealloc_obj(w);
}

TEST_F(Zapping, PolymorphChangesAnObjectWithinItsClass) {
    init_object_kinds();  // the class probabilities a random kind is drawn by
    object *ring = put(kind_ring_adornment, 30, 9);
    ring->cursed = true;
    // A kind of 0 asks for a random kind of the same class, while a nonzero kind, as in the meat
    // ring below, is taken exactly. The result takes the old object's place in the pile, so the
    // returned pointer is the one to go on with.
    object *changed = polymorph_object(ring, 0);
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->object_class, ring_class);
    EXPECT_EQ(object_piles[30][9], changed);
    EXPECT_TRUE(changed->cursed);
    object *made = polymorph_object(changed, kind_meat_ring);
    EXPECT_EQ(made->kind, kind_meat_ring);
    // Being at the head of the floor list with nothing after it on the square shows that the
    // replaced ring was not left behind.
    EXPECT_EQ(fobj, made);
    EXPECT_EQ(made->nexthere, nullptr);
}

TEST_F(Zapping, ProbingAMonsterShowsWhatItCarries) {
    monster *m = put_monster(mk_jackal, hero.x + 2, hero.y);
    m->hit_points = m->max_hit_points = 50;
    object *w = wand(kind_wand_probing, 3);
    keys(std::string(1, w->letter) + "l");
    zap_command();
    EXPECT_TRUE(said("The jackal is not carrying anything.")) << all_lines();
    EXPECT_TRUE(kind_has(kind_wand_probing, kf_name_known));
}

// ---------------------------------------------------------------------------
// Breaking wands.

class BreakingWands : public Zapping {};

TEST_F(BreakingWands, AFireWandWithFiveChargesExplodesForForty) {
    struct row {
        int kind;
        int lost;
    };
    // With five charges these totals come to 8, 16 and 4 points per charge: 5 * 8 = 40, 5 * 16 =
    // 80 and 5 * 4 = 20. The test expects exact values, so a broken ray wand's damage must not
    // depend on a roll.
    for (row r : {row{kind_wand_fire, 40}, row{kind_wand_death, 80}, row{kind_wand_magic_missile, 20}}) {
        hero.hp = hero.hp_max = 200;
        object *w = wand(r.kind, 5);
        keys("y");
        EXPECT_EQ(break_wand(w), 1);
        EXPECT_TRUE(said_ending("you break it in two!")) << all_lines();
        EXPECT_FALSE(carries(w));
        EXPECT_EQ(current_wand, nullptr);
        EXPECT_EQ(200 - hero.hp, r.lost) << "kind " << r.kind;
        EXPECT_TRUE(kind_has(r.kind, kf_name_known));
    }
}

TEST_F(BreakingWands, StrikingWithThreeChargesBurstsForADieOfFourDice) {
    // The burst is one die of 4d6 (1 to 24) and the bolt on the hero 4d6
    // (4 to 24); the explosion's own rolls come between, so only the bounds
    // are fixed, and over a few breaks both ends of the burst show.
    int least = 1000, most = 0;
    for (int s = 1; s <= 40; ++s) {
        hero.hp = hero.hp_max = 200;
        object *w = wand(kind_wand_striking, 3);
        keys("y");
        clear_messages();
        // Seeded after the wand is made, so each break depends only on s.
        seed_random(s);
        break_wand(w);
        EXPECT_TRUE(said("A wall of force smashes down around you!"));
        int lost = 200 - hero.hp;
        EXPECT_GE(lost, 1 + 4) << "seed " << s;
        EXPECT_LE(lost, 24 + 24) << "seed " << s;
        least = std::min(least, lost);
        most = std::max(most, lost);
    }
    // The bolt takes at least 4, so a loss of 13 or less means a burst of 9 or less. At the other
    // end, a burst of one six-sided die could reach only 6 + 24 = 30.
    EXPECT_LT(least, 14);
    EXPECT_GT(most, 30) << "a burst of a single die of 6 would never reach it";
}

TEST_F(BreakingWands, CreateMonsterMakesOneForEachSquareOnTheMap) {
    // In the open each of the nine squares brings a monster (a kind that
    // comes in groups brings its group).
    object *w = wand(kind_wand_create_monster, 4);
    keys("y");
    break_wand(w);
    EXPECT_GE(monster_count(), 9);
    EXPECT_FALSE(carries(w));
}

TEST_F(BreakingWands, DiggingWhereTheFloorIsHardMakesOnlyPits) {
    // Marks the floor as hard, which must turn would-be holes into pits; any hole found in the
    // trap list fails the test.
    current_level.level_flags.features |= level_hard_floor;
    object *w = wand(kind_wand_digging, 8);
    keys("y");
    seed_random(4);
    break_wand(w);
    int pits = 0;
    for (level_trap *t = current_level.traps; t; t = t->next) {
        EXPECT_NE(t->kind, trap_hole);
        pits += t->kind == trap_pit;
    }
    EXPECT_GT(pits, 0);
}

TEST_F(BreakingWands, TheRefusals) {
    object *w = wand(kind_wand_wishing, 3);
    keys("n");
    EXPECT_EQ(break_wand(w), 0) << "a cancelled question costs nothing";
    EXPECT_TRUE(carries(w));
    // A search with rfind limited to position 0 is a starts-with test, so the wand's name at the
    // end of the question does not matter.
    EXPECT_EQ(questions().back().rfind("Are you really sure you want to break ", 0), 0u);

    // Here the question is answered yes and weakness alone stops the break. A refusal returns 0,
    // so no turn passes, and the wand stays in the pack for the next attempt.
    hero.attributes.attr_current[attr_str] = hero.attributes.attr_max[attr_str] = 9;
    keys("y");
    EXPECT_EQ(break_wand(w), 0);
    EXPECT_TRUE(said_ending("!") && carries(w));
    EXPECT_TRUE(said("You don't have the strength to break your wand!") ||
                said_ending("don't have the strength to break " + std::string(possessive_object_name(w)) + "!"))
        << all_lines();

    // Enough strength for the break to go through: it returns 1 and destroys the wand, yet the
    // wish count stays 0.
    hero.attributes.attr_current[attr_str] = hero.attributes.attr_max[attr_str] = 16;
    keys("y");
    EXPECT_EQ(break_wand(w), 1);
    EXPECT_TRUE(said("But nothing else happens...")) << "no wish from a broken wand of wishing";
    EXPECT_EQ(hero.conduct[conduct_wishes], 0);
    EXPECT_FALSE(carries(w));
}

}  // namespace
