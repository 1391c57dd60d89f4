#pragma once
// Monster phrases for messages, the random names and colour words of
// hallucination, and the names given to ghosts and to the hero of the
// tribute level. A phrase is written into the next buffer of a small ring
// (monster_phrase_ring buffers of 256 bytes); a caller that keeps a phrase
// longer than that copies it.

#include <cstddef>

struct monster;

// The articles and the suppression bits of monster_phrase.
enum : int { article_none = 0, article_the = 1, article_a = 2, article_your = 3 };
constexpr int suppress_it = 1;
constexpr int suppress_invisible = 2;
constexpr int suppress_hallucination = 4;
constexpr int suppress_saddled = 8;
constexpr int suppress_all = 15;
// Not part of suppress_all: the phrase leaves out the monster's given name
// and names it by its kind (or title), as if it had none.
constexpr int suppress_given_name = 16;
constexpr int monster_phrase_size = 256;
constexpr int monster_phrase_ring = 4;

// The monster's phrase: the article, the adjective, "invisible " and
// "saddled ", then its own, a shopkeeper's, a priest's, a title's or its
// kind's name (a random name while the hero hallucinates); "it" for a
// monster the hero neither sees nor senses unless suppress_it is given.
// The called form writes "<kind> called <name>" for a named monster.
const char *monster_phrase(const monster *m, int article, const char *adjective, int suppress, bool called_form);

// The wrappers (each suppresses "saddled " for a named monster).
const char *monster_called_name(const monster *m);     // no article, the called form
const char *monster_the_name(const monster *m);        // "the jackal", "it"
const char *monster_the_name_cap(const monster *m);    // "The jackal", "It"
const char *monster_the_name_sure(const monster *m);   // never "it"
const char *monster_the_name_sure_cap(const monster *m);
const char *monster_bare_name(const monster *m);       // no article, nothing suppressed shown
const char *monster_your_name(const monster *m);       // "your" for a tame one
const char *monster_adj_name_cap(const monster *m, const char *adjective);
const char *monster_a_name(const monster *m);          // "a jackal"
const char *monster_a_name_cap(const monster *m);

// The look and naming commands' name: the high priest of the Astral Plane
// seen from afar is only "high priest(ess)"; the result is copied into buffer.
const char *looked_at_monster_name(const monster *m, int article, char *buffer, size_t size);
// The look command's name of a coyote: "<phrase> - <mock-Latin species>".
const char *coyote_phrase(const monster *m, char *buffer, size_t size);

// A random monster name for hallucination: an ordinary kind's name (never a
// proper name or a kind that is never generated) or a made-up creature.
const char *random_monster_name();
// A name for a new ghost: a row of the ghost names, 1 in 7 the player's name.
const char *random_ghost_name();
// The hero's name on the tribute level: "name=" of ROGUEOPTS, else one of
// three fixed names.
const char *rogue_level_player_name();
// The colour word, or a made-up colour while the hero hallucinates (or when
// none is given).
const char *shown_colour_name(const char *colour);
// The word of an object colour number ("" for none of the sixteen).
const char *object_colour_word(int colour);
// A random object colour word ("colorless" for transparent), or a made-up one
// while hallucinating.
const char *random_colour_name();

// The tables, for their tests.
constexpr int hallucinatory_monster_name_count = 87;
constexpr int hallucinatory_colour_count = 33;
constexpr int coyote_name_count = 22;
constexpr int ghost_name_count = 33;
constexpr int random_monster_name_range = 413;  // 326 ordinary kinds, then the made-up names
extern const char *const hallucinatory_monster_names[];
extern const char *const hallucinatory_colours[];
extern const char *const coyote_names[];
extern const char *const ghost_names[];
