#pragma once
// Naming objects and kinds by the player.

struct object;

// Gives the object its own name (at most 62 characters); the record may
// move, so the result is the one to use from then on.
object *set_object_name(object *o, const char *name);

// Asks the player to call the object's kind by a name of their own.
void call_object_kind(object *o);

// C names a monster, N (and #name) an object or a kind; no time.
int name_monster_command();
int name_command();
