#pragma once
// Naming objects and kinds by the player.

struct object;

// Gives the object its own name (at most 62 characters; an empty one takes
// it away), which may make it the artifact of that name; an artifact, or the
// name of an artifact of the kind that exists, leaves it as it is. The
// record may move, so the result is the one to use from then on.
object *set_object_name(object *o, const char *name);

// Asks for a name for the one object ("What do you want to name this ...?"):
// an artifact's name is spelt the artifact's way, and a name naming may not
// give comes out with one letter slipped.
void name_object_prompt(object *o);

// Asks the player to call the object's kind by a name of their own (only for
// an object whose appearance was seen); an answer of blanks removes it.
void call_object_kind(object *o);

// C names a monster, N (and #name) an object or a kind; no time.
int name_monster_command();
int name_command();
