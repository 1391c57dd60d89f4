#pragma once
// What the hero's disturbances do to monsters: a peaceful monster turning
// hostile, waking, the town watch, moving a monster near the hero or a
// square, and poison taking effect on the hero. wake_monster, reveal_mimic,
// anger_town_guards and monster_reacts_to_attack are declared with the turn
// (monsters/monster_turn.h), wake_monsters_around and move_monster_near_hero
// with the record (monsters/monster.h).

#include <cstdint>

struct monster;

// A watchman or watch captain of a town.
bool is_watch(const monster *m);
// A peaceful monster turns hostile, with the alignment cost and its anger shown.
void anger_monster(monster *m);
// Every monster near the hero by the hero's experience level wakes.
void wake_monsters_near_hero();
// Every watchman and watch captain of the level turns peaceful.
void pacify_town_watch();
// Moves the monster to (x, y) or the nearest square that suits it; with
// move_occupant the monster there is moved aside first. True when an
// occupant was moved and did not land back on (x, y).
bool move_monster_near(monster *m, int x, int y, bool move_occupant);
// The poison of the reason takes effect: an attribute loss, damage, or
// death; a negative chance is a weak poison (a poisoned missile).
void poison_hero(const char *reason, int attribute, const char *killer, int chance);
// "You feel weaker." and the other five attribute-loss lines.
void attribute_loss_message(int attribute);
// A monster disguised as an object, hit by the beam of the healing or the
// extra healing spell (their spellbook kinds), looks more vivid.
void disguised_healing_message(const monster *m, int object_kind);
// The own alignment a temple priest serves (the first byte of its extension).
int priest_own_alignment(const monster *m);
// The pet's record of the turn it was last called (woken near the hero).
void set_pet_call_time(monster *m, int32_t turn);
