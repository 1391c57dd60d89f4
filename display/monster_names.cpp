// Monster phrases: one builder decides what the hero can tell of a monster
// and puts the article in front; the wrappers fix the article and what is
// suppressed. Also the made-up names and colours of hallucination and the
// names of ghosts, coyotes and the tribute level's hero.

#include "display/monster_names.h"

#include <cstdio>
#include <cstring>

#include "core/config_file.h"
#include "core/flags.h"
#include "core/game.h"
#include "core/hero.h"
#include "core/random.h"
#include "core/status.h"
#include "core/text_utils.h"
#include "dungeon/dungeon.h"
#include "monsters/monster.h"
#include "monsters/shops.h"
#include "objects/grammar.h"
#include "storage/game_end.h"

// Made-up creatures, shown as monster names while the hero hallucinates.
const char *const hallucinatory_monster_names[] = {
    "marmalade lurker", "teacup dragon", "Grand Vizier of Lint", "sock goblin", "clockwork walrus",
    "pudding golem", "lesser spork", "velvet hydra", "disco centipede", "sneezing gargoyle",
    "paper-mache owl", "Baron Wobblesworth", "tax elemental", "moon-calf", "giant amoeba of doom",
    "crumb imp", "tentacled accountant", "wandering doorknob", "spectral kazoo", "bubblewrap ooze",
    "porcelain badger", "invisible pink wombat", "singing jellybean", "brass moth", "lint dragon",
    "angry houseplant", "Lady Fizzlebottom", "pickled kraken", "overdue librarian", "haunted umbrella",
    "ceiling sloth", "lava lamp", "ghost of a sandwich", "knitted basilisk", "cosmic hamster",
    "Duke of Drizzle", "tin-foil golem", "dust bunny lord", "sentient hat", "bicycle centaur",
    "marzipan troll", "chalk wyvern", "stamp collector", "mirror weasel", "corduroy ape",
    "yodelling newt", "Count Blancmange", "shrink-wrapped mummy", "fog accountant", "toaster wraith",
    "weeping turnip", "plaid minotaur", "octopus in a trenchcoat", "pocket behemoth", "rubber duckling",
    "lemon meringue ghoul", "quilted naga", "nine-legged spider", "hiccuping dragon", "pillow fiend",
    "Sir Reginald Teapot", "polka-dot leopard", "mustard vortex", "caffeinated snail", "cardboard knight",
    "galactic jellyfish", "oversized pigeon", "confused compass", "velcro bat", "biscuit demon",
    "unpaid intern", "three-headed goldfish", "glitter elemental", "walking radiator", "cousin Hubert",
    "boiled-egg beholder", "lunch lady", "sandpaper serpent", "lesser thingamajig", "greater doodad",
    "Queen of Crumpets", "parking warden", "banjo wolf", "jam jar mimic", "feather duster fiend",
    "clay pigeon", "Emperor Noodle",
};
// The count constant bounds the draw in random_monster_name, so adding or dropping a name here
// must change the constant with it or the build stops.
static_assert(sizeof hallucinatory_monster_names / sizeof hallucinatory_monster_names[0] ==
              hallucinatory_monster_name_count);

// Colours that do not exist, shown while the hero hallucinates.
const char *const hallucinatory_colours[] = {
    "ultraviolet", "infrared", "bluish-orange", "reddish-green", "dark white", "light black",
    "sky blue-pink", "salty", "sweet", "sour", "bitter", "striped", "spiral", "swirly", "plaid",
    "checkered", "argyle", "paisley", "blotchy", "guernsey-spotted", "polka-dotted", "square",
    "round", "triangular", "cabernet", "sangria", "fuchsia", "wisteria", "lemon-lime",
    "strawberry-banana", "peppermint", "romantic", "incandescent",
};
// shown_colour_name picks an index below this constant, so the table and the constant must grow
// together.
static_assert(sizeof hallucinatory_colours / sizeof hallucinatory_colours[0] == hallucinatory_colour_count);

namespace {
// The object colour words by colour number.
const char *const object_colour_words[] = {
    "black",       "red",  "green",       "brown",        "blue",        "magenta", "cyan",
    "gray",        "transparent", "orange", "bright green", "yellow", "bright blue", "bright magenta",
    "bright cyan", "white",
};
// Sixteen rows, because random_colour_name draws an index from 0 to 15 and object_colour_word uses
// the colour number itself as the index; the order of the words therefore matters.
static_assert(sizeof object_colour_words / sizeof object_colour_words[0] == 16);
}  // namespace

// Mock-Latin species names the look command gives a coyote.
const char *const coyote_names[] = {
    "Nibblus quickfootus",  "Hungrius perpetuus",  "Cliffus plummetus",  "Rocketus misfirus",
    "Anvilus underneathus", "Dinnerus elusivus",   "Sneakus tiptoeus",   "Gadgetus backfirus",
    "Dustcloudus suddenus", "Famishus maximus",    "Schemus elaboratus", "Skinnius ribcagus",
    "Howlus moonwardus",    "Chasius endlessus",   "Tumbleweedus fleetus", "Catapultus reversus",
    "Sandwichus dreamus",   "Plottus thwartedus",  "Gravitus ignorantus", "Mesa leapus",
    "Canyonus bottomus",    "Persistentia eterna",
};
static_assert(sizeof coyote_names / sizeof coyote_names[0] == coyote_name_count);

// First names and nicknames of the departed.
const char *const ghost_names[] = {
    "Agatha", "Bartholomew", "Cordelia", "Dusty", "Ezekiel", "Florrie", "Gideon", "Hattie", "Ignatius",
    "Juniper", "Kit", "Lazlo", "Mildred", "Nobby", "Ottoline", "Percival", "Queenie", "Rufus",
    "Sibyl", "Thaddeus", "Ursula", "Vernon", "Winnie", "Xavier", "Yolanda", "Zebedee", "Old Tom",
    "Lefty", "Boots", "Mags", "Pip", "Bramwell", "Edwina",
};
static_assert(sizeof ghost_names / sizeof ghost_names[0] == ghost_name_count);

namespace {

// The tribute level's three fixed names of its hero.
const char *const rogue_level_names[] = {"Wendell", "Tobias", "Kenrick"};

constexpr int ordinary_kind_count = mk_long_worm_tail;  // kinds before the long worm tail
// random_monster_name draws one number over both tables and subtracts ordinary_kind_count for the
// made-up names; this equality keeps that index inside the made-up table.
static_assert(random_monster_name_range == ordinary_kind_count + hallucinatory_monster_name_count);

// Phrases live in a ring, so one message can hold several names at once. A returned phrase is
// overwritten after monster_phrase_ring further phrases; whoever needs it longer must copy it.
char phrase_ring[monster_phrase_ring][monster_phrase_size];
int next_phrase = 0;

// The buffer is emptied because append measures what is already there, and monster_phrase tells
// from an empty phrase that no adjective was written.
char *next_phrase_buffer() {
    char *buffer = phrase_ring[next_phrase];
    next_phrase = (next_phrase + 1) % monster_phrase_ring;
    buffer[0] = '\0';
    return buffer;
}

// Appends text to the phrase, cut to the buffer.
void append(char *phrase, const char *text) {
    size_t used = std::strlen(phrase);
    // With no room left beyond the terminator nothing is added; otherwise snprintf cuts the text
    // to the space left and terminates it.
    if (used + 1 >= static_cast<size_t>(monster_phrase_size)) return;
    std::snprintf(phrase + used, monster_phrase_size - used, "%s", text);
}

// The kind's row number; a kind record that is not a row of the table (a
// changed copy) goes by the monster's own kind number.
int kind_row(const monster *m) {
    const monster_kind *kind = m->kind;
    if (kind >= monster_kinds && kind < monster_kinds + monster_kind_count) return static_cast<int>(kind - monster_kinds);
    return m->kind_number;
}

// Relies on the role kinds being numbered without gaps from mk_archeologist to mk_wizard.
bool player_like_kind(const monster *m) {
    int n = kind_row(m);
    return n >= mk_archeologist && n <= mk_wizard;
}

bool proper_kind_name(const monster_kind *kind) { return kind->flags2 & mf2::proper_name; }

// Writes through the const pointer, so it may only be given text in writable storage. The wrappers
// pass phrases from the ring, which qualify even when the phrase is "it". A first character
// outside a..z stays as it is.
char *capitalise(const char *phrase) {
    char *out = const_cast<char *>(phrase);
    if (out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 'a' + 'A');
    return out;
}

bool saddled(const monster *m) { return m->worn_mask & worn_bit_saddle; }

// The suppression of a wrapper: "saddled " is left out for a named monster.
int named_suppress(const monster *m, int suppress) { return suppress | (monster_own_name(m) ? suppress_saddled : 0); }

}  // namespace

// Adjectives are gathered first, then the name, and the article is put in front at the end. "it",
// priests and minions, shopkeepers and titled player names return early and so skip the article
// step. The result points into the phrase ring.
const char *monster_phrase(const monster *m, int article, const char *adjective, int suppress, bool called_form) {
    char *phrase = next_phrase_buffer();
    if (!m || !m->kind) {
        std::snprintf(phrase, monster_phrase_size, "it");
        return phrase;
    }
    // Once the game is over monsters go by their real names, and the test for "it" below is
    // skipped as well.
    if (game_over) suppress |= suppress_hallucination;
    // Must come before the test for "it": article_your exempts a monster from that test, and only
    // a tame one may keep the exemption.
    if (article == article_your && m->tameness <= 0) article = article_the;
    const bool hallucinated = hero_hallucinating() && !(suppress & suppress_hallucination);
    const bool show_invisible = m->invisible && !(suppress & suppress_invisible);
    const monster_kind *kind = m->kind;

    // What the hero cannot tell apart is "it".
    if (!hero_perceives_monster(m) && article != article_your && !game_over && m != hero.steed &&
        !(hero_engulfed() && hero.holder == m) && !(suppress & suppress_it)) {
        // Reached only when no exemption holds: a tame monster asked for with "your", the steed,
        // the monster engulfing the hero and callers passing suppress_it all get a real phrase.
        std::snprintf(phrase, monster_phrase_size, "it");
        return phrase;
    }

    if (m->temple_priest || m->minion) {
        char priest[monster_phrase_size];
        priest_phrase(m, priest, sizeof priest, hallucinated, show_invisible);
        const char *text = priest;
        // priest_phrase may supply its own "the ", which is dropped when no article is wanted. For
        // other articles its text is used unchanged, and the adjective is not used in this branch.
        if (article == article_none && std::strncmp(text, "the ", 4) == 0) text += 4;
        std::snprintf(phrase, monster_phrase_size, "%s", text);
        return phrase;
    }

    if (m->shopkeeper && !hallucinated) {
        const char *name = shopkeeper_name(m);
        // A shopkeeper's name normally stands without an article; only an adjective together with
        // "the" gives the form "the angry Name".
        if (adjective && article == article_the) {
            std::snprintf(phrase, monster_phrase_size, "the %s %s", adjective, name);
            return phrase;
        }
        std::snprintf(phrase, monster_phrase_size, "%s", name);
        // The kind is added when the name alone would mislead: a shopkeeper in newt form reads
        // "Name the newt", and an invisible one gets "invisible " before the kind.
        if (kind_row(m) != mk_shopkeeper || show_invisible) {
            append(phrase, " the ");
            if (show_invisible) append(phrase, "invisible ");
            append(phrase, kind->name);
        }
        return phrase;
    }

    if (adjective) {
        append(phrase, adjective);
        append(phrase, " ");
    }
    if (show_invisible) append(phrase, "invisible ");
    if (!(suppress & suppress_saddled) && saddled(m) && !hero_blind() && !hero_hallucinating())
        append(phrase, "saddled ");
    // Has to be read here, while the phrase holds nothing but adjectives; after the name is
    // appended it would be true every time.
    const bool has_adjectives = phrase[0] != '\0';

    // Set when the name part is a proper name, which decides below whether an article fits.
    bool name_first = false;
    const char *own = (suppress & suppress_given_name) ? nullptr : monster_own_name(m);
    if (hallucinated) {
        append(phrase, random_monster_name());
    } else if (own) {
        name_first = true;
        char part[monster_phrase_size];
        if (kind_row(m) == mk_ghost) {
            // A ghost named Agatha becomes "Agatha's ghost", which counts as a proper name and
            // takes no article unless adjectives precede it.
            std::snprintf(part, sizeof part, "%s ghost", make_possessive(own));
        } else if (called_form) {
            std::snprintf(part, sizeof part, "%s called %s", kind->name, own);
            // "dog called Rex" starts with the kind, so it still takes an article unless the
            // kind's own name is a proper one.
            name_first = proper_kind_name(kind);
        } else if (!player_like_kind(m)) {
            std::snprintf(part, sizeof part, "%s", own);
        } else if (const char *the = find_substring_nocase(own, " the ")) {
            // "Name the title": the adjectives go between " the " and the title.
            const size_t head = static_cast<size_t>(the - own) + 5;
            // With the name "Rex the Bold" and the phrase "invisible ", " the " is found at offset
            // 3, head is 8, and the result is "Rex the invisible Bold". A separate buffer is
            // needed because the phrase is itself one of the inputs.
            char built[monster_phrase_size];
            std::snprintf(built, sizeof built, "%.*s%s%s", static_cast<int>(head), own, has_adjectives ? phrase : "",
                          own + head);
            std::snprintf(phrase, monster_phrase_size, "%s", built);
            return phrase;
        } else {
            std::snprintf(part, sizeof part, "%s", own);
        }
        append(phrase, part);
    } else if (!player_like_kind(m) || in_endgame()) {
        append(phrase, kind->name);
        name_first = proper_kind_name(kind);
    } else {
        // The rank title depends on level, role and sex. It is copied so that it can be put in
        // lower case, and name_first stays false, so it takes an article like a common noun.
        char title[monster_phrase_size];
        std::snprintf(title, sizeof title, "%s", role_rank_title(m->level, kind_row(m), m->female));
        for (char *c = title; *c; ++c)
            if (*c >= 'A' && *c <= 'Z') *c = static_cast<char>(*c - 'A' + 'a');
        append(phrase, title);
    }

    // "the" before plain "Rex" is dropped, but "invisible Rex" keeps it as "the invisible Rex".
    // "your" is dropped even with adjectives. The one kind singled out here gets "the" whatever
    // article was asked for.
    if (name_first && (article == article_your || !has_adjectives)) {
        article = kind_row(m) == mk_wizard_of_vadova ? article_the : article_none;
    } else if (article == article_a && kind_is_unique(kind)) {
        // There is only one of a unique kind, so "a" turns into "the".
        article = article_the;
    }
    // The phrase is copied because snprintf must not read from the buffer it is writing to.
    char body[monster_phrase_size];
    std::snprintf(body, sizeof body, "%s", phrase);
    switch (article) {
    case article_the: std::snprintf(phrase, monster_phrase_size, "the %s", body); break;
    case article_your: std::snprintf(phrase, monster_phrase_size, "your %s", body); break;
    case article_a: std::snprintf(phrase, monster_phrase_size, "%s", with_article_a(body)); break;
    default: break;
    }
    return phrase;
}

// The wrappers test for null before named_suppress, which reads the monster; monster_phrase then
// answers null with "it".
const char *monster_called_name(const monster *m) {
    return monster_phrase(m, article_none, nullptr, m ? named_suppress(m, 0) : 0, true);
}
const char *monster_the_name(const monster *m) {
    return monster_phrase(m, article_the, nullptr, m ? named_suppress(m, 0) : 0, false);
}
const char *monster_the_name_cap(const monster *m) { return capitalise(monster_the_name(m)); }
// suppress_it names the monster even when the hero does not perceive it; a null monster still
// gives "it".
const char *monster_the_name_sure(const monster *m) {
    return monster_phrase(m, article_the, nullptr, m ? named_suppress(m, suppress_it) : suppress_it, false);
}
const char *monster_the_name_sure_cap(const monster *m) { return capitalise(monster_the_name_sure(m)); }
const char *monster_bare_name(const monster *m) { return monster_phrase(m, article_none, nullptr, suppress_all, false); }
const char *monster_your_name(const monster *m) {
    int suppress = m ? named_suppress(m, 0) : 0;
    // The steed loses "saddled" even when it has no name of its own, giving "your pony" rather
    // than "your saddled pony".
    if (m && m == hero.steed) suppress |= suppress_saddled;
    return monster_phrase(m, article_your, nullptr, suppress, false);
}
const char *monster_adj_name_cap(const monster *m, const char *adjective) {
    return capitalise(monster_phrase(m, article_the, adjective, m ? named_suppress(m, 0) : 0, false));
}
const char *monster_a_name(const monster *m) {
    return monster_phrase(m, article_a, nullptr, m ? named_suppress(m, 0) : 0, false);
}
const char *monster_a_name_cap(const monster *m) { return capitalise(monster_a_name(m)); }

const char *looked_at_monster_name(const monster *m, int article, char *buffer, size_t size) {
    // Squared distance 2 is a diagonal neighbour, so this covers high priests that are not
    // adjacent: two squares away in a line gives 4. They are described by title alone, bypassing
    // priest_phrase.
    if (m && m->kind && kind_row(m) == mk_high_priest && on_astral_level() && !hero_hallucinating() &&
        squared_distance(m->x, m->y, hero.x, hero.y) > 2) {
        std::snprintf(buffer, size, "%s%s", article == article_the ? "the " : "",
                      m->female ? "high priestess" : "high priest");
        return buffer;
    }
    // Copied to the caller's buffer, so the result outlives the ring. Suppression 0 keeps
    // "saddled" even for a named monster.
    std::snprintf(buffer, size, "%s", monster_phrase(m, article, nullptr, 0, true));
    return buffer;
}

const char *coyote_phrase(const monster *m, char *buffer, size_t size) {
    // A cancelled coyote shows its real species name; otherwise a new mock name is drawn at each
    // call.
    const char *species = m && m->cancelled ? "Canis latrans" : coyote_names[rand_below(coyote_name_count - 1)];
    std::snprintf(buffer, size, "%s - %s", monster_phrase(m, article_none, nullptr, 0, true), species);
    return buffer;
}

const char *random_monster_name() {
    int n = rand_below(random_monster_name_range);
    if (n < ordinary_kind_count) {
        const monster_kind *kind = kind_of(n);
        // Proper names and kinds barred from random generation are redrawn among ordinary kinds
        // only, so rejections do not raise the share of made-up names.
        while (proper_kind_name(kind) || (kind->generation & mgen::not_random)) {
            n = rand_below(ordinary_kind_count);
            kind = kind_of(n);
        }
        return kind->name;
    }
    return hallucinatory_monster_names[n - ordinary_kind_count];
}

const char *random_ghost_name() {
    // Six times in seven a name from the table, otherwise the player's own.
    if (rand_below(7)) return ghost_names[rand_below(ghost_name_count)];
    return player_name;
}

const char *rogue_level_player_name() {
    static char name[player_name_size];
    const char *options = safe_getenv("ROGUEOPTS");
    if (const char *at = options ? std::strstr(options, "name=") : nullptr) {
        // Skips the five characters of "name=" and takes what follows up to a comma or the end:
        // "name=Fred,fruit=kiwi" gives "Fred". The copy is cut to fit the static buffer, which the
        // next such call overwrites.
        at += 5;
        size_t length = std::strcspn(at, ",");
        if (length > sizeof name - 1) length = sizeof name - 1;
        std::memcpy(name, at, length);
        name[length] = '\0';
        return name;
    }
    // One in three for the first name, then an even choice between the other two, so each has a
    // chance of one third.
    if (rand_below(3) == 0) return rogue_level_names[0];
    return rogue_level_names[1 + rand_below(2)];
}

const char *shown_colour_name(const char *colour) {
    // A null colour asks for a made-up one even without hallucination; random_colour_name passes
    // null for this.
    if (hero_hallucinating() || !colour) return hallucinatory_colours[rand_below(hallucinatory_colour_count)];
    return colour;
}

const char *object_colour_word(int colour) {
    // Numbers outside the table give an empty string instead of reading past its ends.
    if (colour < 0 || colour >= static_cast<int>(sizeof object_colour_words / sizeof object_colour_words[0])) return "";
    return object_colour_words[colour];
}

const char *random_colour_name() {
    int k = rand_below(16);
    if (hero_hallucinating()) return shown_colour_name(nullptr);
    // Row 8 is "transparent" in the table but is called "colorless" here.
    return k == 8 ? "colorless" : object_colour_words[k];
}
