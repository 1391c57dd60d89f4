// The displays of what others carry: a monster's possessions under a title
// that names it even when the hero cannot see it (not "It's").

#include "objects/objects.h"
#include "tests/objects/tools_fixture.h"

namespace {

using InventoryDisplay = ToolTest;

TEST_F(InventoryDisplay, AMonstersPossessionsAreTitledWithItsNameSeenOrNot) {
    struct title_case {
        bool invisible;
        const char *title;
    };
    const title_case cases[] = {{false, "The jackal's possessions:"}, {true, "The invisible jackal's possessions:"}};
    for (const title_case &c : cases) {
        monster *m = put_monster(mk_jackal, hero.x + 1, hero.y);
        m->invisible = c.invisible;
        add_to_minv(m, plain(kind_dagger));
        port_state.menus.clear();
        display_minventory(m, 3, nullptr);
        ASSERT_FALSE(port_state.menus.empty()) << c.invisible;
        EXPECT_EQ(port_state.menus.back().prompt, c.title) << c.invisible;
        remove_monster_no_corpse(m);
    }
}

}  // namespace
