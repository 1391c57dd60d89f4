// What an immediate beam does to the monster it meets: healing on a plain
// monster, on one disguised as an object, a feature or another monster.

#include <string>

#include "magic/beam_effects.h"
#include "magic/zap.h"
#include "objects/object_kinds.h"
#include "tests/core/movement_fixture.h"

namespace {

// Each test builds a lit room with the hero at (10, 8), passes a freshly made spell object to one
// beam routine and checks the message lines, the state left behind, or both. The beam comes in
// through beam_hits_monster for a monster, wand_hits_self for what the hero carries, and bhito for
// one object on the floor. Message lines pile up between calls, so a test that reads them clears
// them just before the call it measures. The spell object belongs to no inventory, and the test
// frees it after use.
class BeamEffects : public MovementLevel {
protected:
    void SetUp() override {
        MovementLevel::SetUp();
        lit_room(1, 1, 30, 15);
        place_hero(10, 8);
    }
};

TEST_F(BeamEffects, HealingTellsWhatTheHeroSeesOfTheMonsterOrItsDisguise) {
    struct healed_case {
        int kind;
        uint8_t disguise_type;
        int32_t disguise;
        int spell;
        const char *line;
    };
    const healed_case cases[] = {
        {mk_newt, disguise_none, 0, kind_spellbook_healing, "The newt looks better."},
        {mk_newt, disguise_none, 0, kind_spellbook_extra_healing, "The newt looks much better."},
        {mk_small_mimic, disguise_object, kind_dagger, kind_spellbook_healing, "The dagger quivers for a moment."},
        {mk_large_mimic, disguise_object, kind_dagger, kind_spellbook_extra_healing, "The dagger quivers all over."},
        {mk_large_mimic, disguise_map_feature, 15, kind_spellbook_healing, "The closed door ripples for a moment."},
        {mk_giant_mimic, disguise_monster, mk_jackal, kind_spellbook_healing, "The jackal twitches for a moment."},
    };
    for (const healed_case &c : cases) {
        monster *m = put_monster(c.kind, 12, 8);
        m->max_hit_points = 100;
        // One hit point out of 100 leaves room for healing of either strength, so the check for
        // more than 1 shows that the beam healed and did not merely print its line.
        m->hit_points = 1;
        m->disguise_type = c.disguise_type;
        m->disguise = c.disguise;
        object *spell = make_object(c.spell, false, false);
        movement_lines().clear();
        beam_hits_monster(m, spell);
        EXPECT_TRUE(said(c.line)) << c.line << " | " << all_lines();
        EXPECT_GT(m->hit_points, 1) << c.line;
        EXPECT_EQ(m->disguise_type, c.disguise_type) << "the disguise holds: " << c.line;
        // Every row puts its monster on the same square, so this one must go before the next is
        // placed.
        remove_monster_at(12, 8);
        dealloc_obj(spell);
    }
}

TEST_F(BeamEffects, StoneToFleshTurnsCarriedStonesToMeatWithoutComplaint) {
    object *rock = carry(kind_rock);
    object *flint = carry(kind_flint);
    object *dagger = carry(kind_dagger);
    object *spell = make_object(kind_spellbook_stone_to_flesh, false, false);
    movement_lines().clear();
    wand_hits_self(spell, true);
    EXPECT_FALSE(said("bhito: obj is not floor or Stone To Flesh spell")) << all_lines();
    int meatballs = 0, rocks = 0;
    for (object *o = invent; o; o = o->next) {
        // Meatballs are summed by quantity because the two stones end in one stack: counting
        // objects would give 1 where 2 is expected.
        meatballs += o->kind == kind_meatball ? o->quantity : 0;
        rocks += o->kind == kind_rock || o->kind == kind_flint;
    }
    EXPECT_EQ(meatballs, 2) << "both stones, merged into one stack";
    EXPECT_EQ(rocks, 0);
    EXPECT_EQ(dagger->kind, kind_dagger) << "iron stays iron";
    EXPECT_TRUE(said("You smell the odor of meat.") || said("You smell a delicious smell.")) << all_lines();
    (void)rock;
    (void)flint;
    dealloc_obj(spell);
}

TEST_F(BeamEffects, AFleshyFigurineThatCannotComeAliveBecomesItsCorpse) {
    object *figurine = put(kind_figurine, 14, 8);
    figurine->corpse_kind = mk_jackal;
    kind_vitals[mk_jackal].flags |= vital_genocided;  // no jackal can be made
    object *spell = make_object(kind_spellbook_stone_to_flesh, false, false);
    EXPECT_EQ(bhito(figurine, spell), 1);
    object *corpse = object_of_kind_at(kind_corpse, 14, 8);
    ASSERT_NE(corpse, nullptr);
    EXPECT_EQ(corpse->corpse_kind, mk_jackal);
    EXPECT_EQ(object_of_kind_at(kind_figurine, 14, 8), nullptr);
    // kind_vitals outlives the test, so the genocide bit is taken back here; the other bits of the
    // jackal's flags stay as they were.
    kind_vitals[mk_jackal].flags &= static_cast<uint8_t>(~vital_genocided);
    dealloc_obj(spell);
}

}  // namespace
