#pragma once
// The small English grammar the messages share: articles, plurals and
// singulars of noun phrases, and verbs agreeing with their subject. Every
// result is written into the next buffer of the name ring (object_names.h)
// and stays valid until twelve more names have been made. Results are cut
// to the 255 characters a buffer holds.

struct object;

// "a " or "an " in front; nothing before a text that begins with "the " and
// before "molten lava", "iron bars" and "ice".
const char *with_article_a(const char *text);
const char *with_article_a_cap(const char *text);
// "the " in front unless the text is a proper name.
const char *with_article_the(const char *text);
const char *with_article_the_cap(const char *text);
const char *plural_of(const char *text);
const char *singular_of(const char *text);
// The verb agreeing with the subject (none: a singular one).
const char *verb_for_subject(const char *subject, const char *verb);
const char *verb_for_object(const object *o, const char *verb);
// Whether the object is spoken of in the plural: a stack of several, or the
// one artifact whose name is plural.
bool object_is_plural(const object *o);
// "%ld " and the name for several items, the name alone for one; with a
// verb, a blank and the agreeing verb.
const char *counted_name_with_verb(object *o, const char *verb);
// The short name with "The"; with a verb, a blank and the agreeing verb.
const char *the_name_with_verb(object *o, const char *verb);
