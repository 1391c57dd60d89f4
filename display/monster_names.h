#pragma once
// Monster phrases for messages, each in a buffer the next call overwrites.

struct monster;

// The articles and the suppression bits of monster_phrase.
enum : int { article_none = 0, article_the = 1, article_a = 2, article_your = 3 };
constexpr int suppress_it = 1;
constexpr int suppress_invisible = 2;
constexpr int suppress_hallucination = 4;
constexpr int suppress_saddled = 8;
// The monster's phrase: the article, the adjective, "invisible " and
// "saddled ", then its own, a title's or its kind's name; "it" for a monster
// the hero neither sees nor senses unless suppress_it is given.
const char *monster_phrase(const monster *m, int article, const char *adjective, int suppress, bool called_form);
// The monster's name with "the".
const char *monster_the_name(const monster *m);

// A name for a new ghost.
const char *random_ghost_name();
// The monster's name without an article ("jackal", or its own name).
const char *monster_plain_name(const monster *m);
// The monster's name with "a" or "an" (its own name without one).
const char *monster_a_name(const monster *m);
// The colour word, or a made-up colour while the hero hallucinates (or when
// none is given).
const char *shown_colour_name(const char *colour);
// The same capitalised, as a sentence begins.
const char *monster_the_name_cap(const monster *m);
const char *monster_a_name_cap(const monster *m);
