// The run state: what lives from turn to turn but no save holds begins
// afresh with every game, through the manifest's reset.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/attributes.h"
#include "core/encumbrance.h"
#include "core/movement.h"
#include "core/turn_cycle.h"
#include "dungeon/dungeon.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "objects/object_kinds.h"
#include "storage/game_end.h"
#include "storage/game_state.h"
#include "storage/save_game.h"

namespace {

int keep_going() { return 1; }

}  // namespace

TEST(RunState, EveryPieceBeginsAfreshWithTheNextGame) {
    // A game in the middle of things: a delayed death under way, a dig, a
    // count and an occupation running, known spells, a form record.
    std::snprintf(pending_killer_text, sizeof pending_killer_text, "%s", "cockatrice");
    std::snprintf(killer_text, sizeof killer_text, "%s", "jackal");
    killer_format = 2;
    game_over = true;
    checkpoint_was_on = true;
    dig_context.effort = 50;
    dig_context.x = 10;
    last_boulder_push_turn = 300;
    last_health_warning_turn = 310;
    next_exercise_check = 1400;
    multi_turns = 5;
    current_occupation = keep_going;
    occupation_text = "digging";
    wake_message = "You wake up.";
    known_spells[0] = {kind_spellbook_knock, 1, 900};
    hero_monster.hit_points = 17;

    reset_whole_game();

    EXPECT_STREQ(pending_killer_text, "");
    EXPECT_STREQ(killer_text, "");
    EXPECT_EQ(killer_format, 0);
    EXPECT_FALSE(game_over);
    EXPECT_FALSE(checkpoint_was_on);
    EXPECT_EQ(dig_context.effort, 0);
    EXPECT_EQ(dig_context.x, 0);
    EXPECT_EQ(last_boulder_push_turn, 0);
    EXPECT_EQ(last_health_warning_turn, 0);
    EXPECT_EQ(next_exercise_check, 600);
    EXPECT_EQ(multi_turns, 0);
    EXPECT_EQ(current_occupation, nullptr);
    EXPECT_EQ(occupation_text, nullptr);
    EXPECT_EQ(wake_message, nullptr);
    EXPECT_EQ(known_spell_count(), 0);
    EXPECT_EQ(hero_monster.hit_points, 0);
}
