#pragma once
// Object names: what the hero knows a thing to be (the short name), the full
// description of inventory lines, corpse names, possessives, the name in a
// cause of death and the words of a kind in the discoveries list.
//
// Every naming operation writes into the next of the 12 buffers of the name
// ring, so a result stays valid until twelve more names have been made;
// callers that keep a name longer copy it. Names are assembled with bounded
// appends: no name overruns its buffer, an overlong one is cut at its end.

struct object;
struct monster;

constexpr int name_ring_size = 12;
constexpr int name_buffer_size = 256;
// The short name starts this far into its buffer, leaving room for the
// prefix words of the full description.
constexpr int name_prefix_room = 80;

char *next_name_buffer();
// The prefix copied into the bytes right before the text (which must lie at
// least that far into a name buffer); a prefix longer than 80 characters is
// reported and the text returned without it.
char *prepend_prefix(char *text, const char *prefix);

char *object_short_name(object *o);
char *object_full_name(object *o);
char *object_full_name_cap(object *o);
const char *kind_name_text(int kind);
const char *kind_base_name(int kind);
// "%s corpse" of the corpse's monster kind, plural for several unless
// singular is asked.
const char *corpse_name(const object *o, bool singular);
const char *short_name_or_corpse(object *o);
using naming_operation = char *(*)(object *);
// The name as if the stack held one item.
const char *name_as_single(object *o, naming_operation name);
// The name made without teaching the hero the appearance.
const char *name_from_afar(object *o, naming_operation name);
const char *object_name_for_death(object *o);
const char *volley_item_name(object *o);
const char *possessive_object_name(object *o);
const char *possessive_object_name_cap(object *o);
const char *possessive_kind_name(object *o);
const char *possessive_kind_name_cap(object *o);
// The player's fruit word made singular, with " juice" when asked.
const char *fruit_name_word(bool juice);
bool has_proper_name(const object *o);
bool proper_unique_item(const object *o);
int not_fully_identified(const object *o);
const char *cloak_word(const object *o);
const char *mimicked_object_name(const monster *m);
// The samurai's native name of a kind, or none.
const char *native_kind_name(int kind);
// The erosion and proofing words of an object, appended to prefix (a name
// buffer).
void erosion_words(const object *o, char *prefix);
// "zorkmid" for 1, else "zorkmids".
const char *currency_word(long amount);

// Set by the pick-up report while it prints an object that merged into the
// wielded weapon: the wield note is left out of that line.
extern bool naming_merged_weapon;
