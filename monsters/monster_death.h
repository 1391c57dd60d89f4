#pragma once
// How monsters leave play: plain death, death with a corpse, death at the
// hero's hand with its rewards and penalties, life saving, petrification and
// removal without death; the corpse decision, corpses and golem remains.
// Every way ends in detach_dead_monster, which takes the record off the map
// and counts it for dmonsfree.

#include <cstdint>
#include <string>

struct monster;
struct object;
struct byte_writer;
struct byte_reader;

// The quest's record, quest_status, lives with the quest.
#include "monsters/quest.h"

// Set by the stoning attack: the monster being killed turns to stone.
extern bool stoning_kill_pending;

// Off the map with its inventory dropped; hit points 0, counted for dmonsfree.
void detach_dead_monster(monster *m);
// The worn amulet of life saving, or none (golems, undead, vortices and the
// manes are never saved).
object *life_saving_amulet_of(const monster *m);
// Saves the monster with its amulet, or sets its hit points to 0.
void try_life_saving(monster *m);
// Whether the dying monster leaves a corpse; an exploding kind explodes
// here (at its square, or inside the engulfer when swallowed).
bool death_leaves_corpse(monster *m, monster *engulfer, bool swallowed);
// The corpse or remains left at the monster's square, or none.
object *make_monster_corpse(monster *m);
// A kind's generic race kind; a quest guardian's role kind when asked for.
int kind_genus(int kind, bool role_form);
// 1 chameleon, 2 doppelganger, 3 sandestin, else 0.
int shape_changer_code(int kind);
// The base kind of a shape-changer code, -1 for none.
int shape_changer_base(int code);
// Death at the hero's hand; bit 0 of flags shows the kill message.
constexpr int kill_show_message = 1;
// Bit 1: nothing is left behind, neither a corpse nor a random object.
constexpr int kill_no_corpse = 2;
void monster_killed_by_hero(monster *m, int flags);
inline void hero_kills_monster(monster *m) { monster_killed_by_hero(m, kill_show_message); }

// The monster lets go of the hero it holds; an engulfed hero comes out on
// its square.
void release_held_hero(monster *m);

// What a death asks of the guard, the pets, the quest, the arch-villain and
// the shops.
// Whether the dying guard stays (its false corridor is not yet gone).
bool vault_guard_survives_death(monster *m);
void arch_villain_died();
void shopkeeper_removed(monster *m);
