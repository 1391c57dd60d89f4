// Working tools: tinning a corpse, greasing what is not covered and bare
// fingers, rubbing coins and gems on a gray stone, and a cream pie in the
// face that costs no time.

#include "core/roles.h"
#include "magic/magic.h"
#include "objects/object_kinds.h"
#include "objects/objects.h"
#include "tests/objects/tools_fixture.h"

namespace {

// Drives the apply functions of the tinning kit, grease can, touchstone and cream pie, then checks
// charges, messages and the objects left behind. Each test carries its tool, queues the keys for
// the questions with answer() before the call, and reads the outcome back from the object, the
// hero and the shown lines. The tinning tests first lay a corpse with floor_corpse, which sets the
// monster kind on a corpse already placed on the floor.
class WorkingTools : public ToolTest {
public:
    object *floor_corpse(int monster_kind) {
        object *corpse = floor_object(kind_corpse);
        corpse->corpse_kind = monster_kind;
        return corpse;
    }
};

TEST_F(WorkingTools, TheTinningKitMakesAHomeMadeTin) {
    object *kit = carry(kind_tinning_kit);
    // Enchantment is the kit's charge count. At 0 the kit stops before asking anything, so no
    // question may have been recorded and the corpse stays for the second try.
    kit->enchantment = 0;
    floor_corpse(mk_jackal);
    apply_tinning_kit(kit);
    EXPECT_TRUE(said("You seem to be out of tins.")) << all_said();
    EXPECT_TRUE(port_state.questions.empty()) << port_state.questions.front();

    kit->enchantment = 2;
    kit->blessed = true;
    answer("y");
    apply_tinning_kit(kit);
    // One tin costs one charge, 2 to 1. The tin takes over the jackal from the corpse and the
    // blessing set on the kit.
    EXPECT_EQ(kit->enchantment, 1);
    object *tin = carried_object_of_kind(kind_tin);
    ASSERT_NE(tin, nullptr) << all_said();
    EXPECT_EQ(tin->corpse_kind, mk_jackal);
    EXPECT_EQ(tin->enchantment, -1);
    EXPECT_TRUE(tin->blessed);
    EXPECT_TRUE(tin->known);
    // The corpse was the pile's one object, so an empty pile shows that tinning used it up.
    EXPECT_EQ(pile_count(), 0);

    // Partly eaten corpses and kinds without nutrition are not tinnable.
    object *eaten = plain(kind_corpse);
    eaten->corpse_kind = mk_jackal;
    EXPECT_TRUE(can_tin_corpse(eaten));
    eaten->eaten = 5;
    EXPECT_FALSE(can_tin_corpse(eaten));
    // Made whole again, so that the next answer depends on the kind alone.
    eaten->eaten = 0;
    eaten->corpse_kind = mk_floating_eye;
    // Compared with the kind's own nutrition, not a fixed answer, so the check follows the monster
    // table.
    EXPECT_EQ(can_tin_corpse(eaten), kind_of(mk_floating_eye)->nutrition != 0);
    delete_object(eaten);
}

// A Rider's corpse will not be tinned: it rises, and the kit keeps its tin.
TEST_F(WorkingTools, TinningARidersCorpseRevivesItAndSpendsNothing) {
    object *kit = carry(kind_tinning_kit);
    kit->enchantment = 3;
    floor_corpse(mk_death);
    answer("y");
    apply_tinning_kit(kit);
    EXPECT_EQ(kit->enchantment, 3);
    EXPECT_EQ(carried_object_of_kind(kind_tin), nullptr);
    EXPECT_TRUE(said("\"Yes...  But War does not preserve its enemies...\"")) << all_said();
    // Looks for a living Death among the monsters; a record without hit points would not count as
    // risen.
    bool risen = false;
    for (monster *m = fmon; m; m = m->next)
        if (m->kind == kind_of(mk_death) && m->hit_points > 0) risen = true;
    EXPECT_TRUE(risen);
}

TEST_F(WorkingTools, GreaseIsRefusedUnderACloakAndCoatsBareFingers) {
    object *can = carry(kind_can_of_grease);
    can->enchantment = 3;
    object *mail = carry(kind_ring_mail);
    object *cloak = carry(kind_leather_cloak);
    Setworn(mail, worn_bit_armor);
    Setworn(cloak, worn_bit_cloak);
    answer(std::string(1, mail->letter));
    apply_grease(can);
    EXPECT_TRUE(said("You need to remove your leather cloak to grease your ring mail.")) << all_said();
    // A refusal must cost no charge: the can still holds 3.
    EXPECT_EQ(can->enchantment, 3);
    EXPECT_FALSE(mail->greased);

    answer(std::string(1, cloak->letter));
    apply_grease(can);
    EXPECT_TRUE(cloak->greased);
    EXPECT_EQ(can->enchantment, 2);

    // The dash picks the fingers instead of an inventory letter.
    answer("-");
    apply_grease(can);
    EXPECT_TRUE(said("You coat your fingers with grease.")) << all_said();
    EXPECT_EQ(can->enchantment, 1);
    EXPECT_GT(property_timeout(prop_slippery_fingers), 0u);

    // Slippery fingers drop the can at once.
    apply_grease(can);
    // No longer carried but one object in the pile: the can fell to the floor and was not
    // destroyed.
    EXPECT_EQ(carried_object_of_kind(kind_can_of_grease), nullptr);
    EXPECT_EQ(pile_count(), 1);
}

TEST_F(WorkingTools, RubbingOnAStoneKeepsTheCoinsAndIdentifiesForAnArcheologist) {
    object *stone = carry(kind_touchstone);
    hero.gold = 40;
    answer("$");
    apply_touchstone(stone);
    EXPECT_EQ(hero.gold, 40) << all_said();
    EXPECT_TRUE(said("You make golden scratch marks on the stone.")) << all_said();

    // Set only after the coins were rubbed, so that part ran with the fixture's role.
    hero_role = role_table[role_archeologist];
    object *glass = carry(kind_blue_glass);
    answer(std::string(1, glass->letter));
    apply_touchstone(stone);
    // The flag sits in the table of kinds, so what is learned holds for the kind and not just this
    // piece. One rub names both glass and stone.
    EXPECT_TRUE(object_kinds[glass->kind].flags & kf_name_known) << all_said();
    EXPECT_TRUE(object_kinds[kind_touchstone].flags & kf_name_known);

    answer(std::string(1, stone->letter));
    apply_touchstone(stone);
    EXPECT_TRUE(said("You can't rub the touchstone on itself.")) << all_said();
}

TEST_F(WorkingTools, ACreamPieInTheFaceTakesNoTime) {
    // Two pies, so that one is left to count after the other is used.
    object *pie = carry(kind_cream_pie, 2);
    EXPECT_EQ(apply_cream_pie(pie), 0);
    object *left = carried_object_of_kind(kind_cream_pie);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->quantity, 1);
    EXPECT_GT(hero.creamed_turns, 0);
    EXPECT_TRUE(hero_blind());
    EXPECT_TRUE(all_said().find("You immerse your face in one of the cream pies.") != std::string::npos) << all_said();
}

}  // namespace
