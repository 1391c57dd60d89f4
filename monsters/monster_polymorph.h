#pragma once
// Monsters changing kind: polymorph and shape-changers with the hit-point
// rule, the forms shape-changers choose, which eggs hatch into what, kinds
// gone by genocide, and the elemental effects on flesh and iron golems.
// change_monster_form itself is declared with the record (monsters/monster.h).

struct monster;

// The kind a shape-changer (or a polymorphed monster, code 0) turns into.
int choose_shape_changer_form(monster *m);
// A random animal kind below the never-random kinds.
int random_animal_kind();
void free_animal_kinds_list();
// The kind of the egg the parent lays.
int laid_egg_kind(int parent, bool ordinary_only);
// The kind is genocided, or (include_little) its little form is.
bool species_gone(int kind, bool include_little);
// After a genocide: the eggs of the chain (and of its containers) whose
// kind or little form is gone no longer hatch.
struct object;
void purge_genocided_eggs(object *chain);
// After a genocide: a living monster of a genocided kind dies, unless it is
// a shape-changer whose own kind lives on, which takes another form; one
// whose shape-changer kind is gone dies in any form; and no egg of a gone
// kind hatches, in any monster's pack, the hero's, on the floor or buried.
void purge_genocided_monsters();
// A golem turning into the stone golem.
void golem_turns_to_stone(monster *m);
// Electricity, fire and cold heal or slow flesh and iron golems.
void golem_damage_effect(monster *m, int damage_type, int damage);
// A random strong and nasty kind.
int random_nasty_kind();
// A monster arriving with its level: under the hero's protection from
// shape-changers it keeps its own form, without it it may change again.
void shape_changer_arrival_check(monster *m);
