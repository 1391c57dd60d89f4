// The grammar of messages: articles, plurals, singulars and verb agreement,
// each as a table of texts and what they must become.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/flags.h"
#include "core/messages.h"
#include "frontend/window_port.h"
#include "objects/artifacts.h"
#include "objects/grammar.h"
#include "objects/object.h"
#include "objects/object_names.h"

namespace {

// Runs tables of input and expected text through the English-building helpers and compares the
// results as C strings. The fixture installs a window port whose write_text is capture, so the
// complaints the helpers print land in shown, and empties the port again afterwards. A test that
// expects a complaint reads the front of shown, so stale lines have to be cleared before the call
// under test. Results are compared at once, because the helpers return pointers into a shared ring
// of buffers that later calls overwrite.
std::vector<std::string> shown;
void capture(int, int, const char *text) { shown.push_back(text); }

class Grammar : public ::testing::Test {
protected:
    void SetUp() override {
        shown.clear();
        active_port = window_port{};
        active_port.write_text = capture;
        iflags.windows_ready = true;
        last_message[0] = '\0';
    }
    void TearDown() override {
        // The flag goes down before the port is emptied, the reverse of SetUp, so it is never up
        // while capture is missing.
        iflags.windows_ready = false;
        active_port = window_port{};
    }
};

struct text_case {
    const char *in;
    const char *out;
};

// The head word takes the ending and the tail introduced by "of", "labeled", "called" or "with" is
// put back unchanged. Lookalikes stand side by side to keep a rule from reaching too far: "woman"
// gives "women", but "shaman" and "human" just take an s. A lone letter and a text ending in a
// digit take an apostrophe and s, and leading spaces are dropped.
TEST_F(Grammar, PluralsFollowTheHeadWordRules) {
    const text_case cases[] = {
        {"potion of healing", "potions of healing"},
        {"pair of boots", "pair of boots"},
        {"wolf", "wolves"},
        {"dwarf", "dwarves"},
        {"staff", "staves"},
        {"knife", "knives"},
        {"vortex", "vortices"},
        {"fire vortex", "fire vortices"},
        {"mouse", "mice"},
        {"louse", "lice"},
        {"samurai", "samurai"},
        {"ya", "ya"},
        {"jellyfish", "jellyfish"},
        {"shuriken", "shuriken"},
        {"woman", "women"},
        {"shaman", "shamans"},
        {"human", "humans"},
        {"tooth", "teeth"},
        {"foot", "feet"},
        {"homunculus", "homunculi"},
        {"lotus", "lotuses"},
        {"djinni", "djinn"},
        {"mumak", "mumakil"},
        {"erinys", "erinyes"},
        {"matzoh", "matzot"},
        {"child", "children"},
        {"box", "boxes"},
        {"torch", "torches"},
        {"potato", "potatoes"},
        {"ruby", "rubies"},
        {"monkey", "monkeys"},
        {"larva", "larvae"},
        {"scroll labeled FOO", "scrolls labeled FOO"},
        {"wand called zappy", "wands called zappy"},
        {"cloak with holes", "cloaks with holes"},
        {"x", "x's"},
        {"R2", "R2's"},
        {"  ring", "rings"},
    };
    // The input is added to the failure text because the rows share one source line.
    for (const text_case &c : cases) EXPECT_STREQ(plural_of(c.in), c.out) << c.in;
}

// Empty input still gets the bare ending "s", and the complaint goes out beside it.
TEST_F(Grammar, PluralOfNothingIsReported) {
    EXPECT_STREQ(plural_of(""), "s");
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), "plural of null?");
}

// Words that end in s without being plural, such as "paralysis" and "glass", and things named as a
// pair or set, such as "gloves" and "boots of speed", must come back untouched. "cookies" and
// "pies" lose only the s, whereas "rubies" turns back into "ruby".
TEST_F(Grammar, SingularsUndoThePlurals) {
    const text_case cases[] = {
        {"potions of healing", "potion of healing"},
        {"boots of speed", "boots of speed"},
        {"gauntlets of power", "gauntlets of power"},
        {"Eyes of the Overworld", "Eyes of the Overworld"},
        {"scrolls", "scroll"},
        {"dragon scales", "dragon scales"},
        {"knives", "knife"},
        {"staves", "staff"},
        {"leaves", "leaf"},
        {"vortices", "vortex"},
        {"rubies", "ruby"},
        {"fortune cookies", "fortune cookie"},
        {"cream pies", "cream pie"},
        {"boxes", "box"},
        {"torches", "torch"},
        {"gloves", "gloves"},
        {"lenses", "lenses"},
        {"teeth", "tooth"},
        {"fungi", "fungus"},
        {"paralysis", "paralysis"},
        {"glass", "glass"},
        {"iron bars", "iron bars"},
        {"bag of tricks", "bag of tricks"},
        {"apples", "apple"},
    };
    for (const text_case &c : cases) EXPECT_STREQ(singular_of(c.in), c.out) << c.in;
    // The table may have left lines behind, and front() below must be the complaint about the
    // empty text.
    shown.clear();
    EXPECT_STREQ(singular_of(""), "");
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), "singular of null?");
}

// Sound decides, not spelling: "unicorn", "useful" and "one-eyed" begin with vowels yet take "a".
// "ice", "molten lava" and "iron bars" take no article, and a text that already opens with "the"
// in either case is left alone.
TEST_F(Grammar, IndefiniteArticles) {
    const text_case cases[] = {
        {"dagger", "a dagger"},          {"apple", "an apple"},       {"Orcish dagger", "an Orcish dagger"},
        {"one-eyed thing", "a one-eyed thing"}, {"unicorn horn", "a unicorn horn"},
        {"uranium wand", "a uranium wand"}, {"useful tool", "a useful tool"},
        {"eucalyptus leaf", "a eucalyptus leaf"}, {"ice", "ice"}, {"molten lava", "molten lava"},
        {"iron bars", "iron bars"},      {"The Orb of Fate", "The Orb of Fate"}, {"the thing", "the thing"},
    };
    for (const text_case &c : cases) EXPECT_STREQ(with_article_a(c.in), c.out) << c.in;
    EXPECT_STREQ(with_article_a_cap("apple"), "An apple");
}

// Capitals usually mean a proper name and no article, but an "of" brings "the" back, as in "the
// Magic Mirror of Merlin", unless "named" comes before it. A leading "The" is lowered, not
// doubled.
TEST_F(Grammar, DefiniteArticlesKnowProperNames) {
    const text_case cases[] = {
        {"Excalibur", "Excalibur"},
        {"Magic Mirror of Merlin", "the Magic Mirror of Merlin"},
        {"The Orb of Fate", "the Orb of Fate"},
        {"Fire Brand", "Fire Brand"},
        {"long sword", "the long sword"},
        {"Grey-elf corpse", "the Grey-elf corpse"},
        {"Mjollnir", "Mjollnir"},
        {"Sir Bors named Fred of Kent", "Sir Bors named Fred of Kent"},
        {"Old Platinum Vadovaian Express Card", "the Old Platinum Vadovaian Express Card"},
    };
    for (const text_case &c : cases) EXPECT_STREQ(with_article_the(c.in), c.out) << c.in;
    EXPECT_STREQ(with_article_the_cap("long sword"), "The long sword");
}

// A null subject counts as singular, so those rows test the verb endings alone: "fly" gives
// "flies" but "play" gives "plays". In the others the word before "of" decides the number, a
// leading "a" makes even "dogs" singular, and "bus", "erinys" and "Cyclops" are singular despite
// their s.
TEST_F(Grammar, VerbsAgreeWithTheirSubjects) {
    struct verb_case {
        const char *subject;
        const char *verb;
        const char *out;
    };
    const verb_case cases[] = {
        {nullptr, "are", "is"},       {nullptr, "have", "has"},     {"the dogs", "bark", "bark"},
        {"the dog", "bark", "barks"}, {"the amnesia", "hit", "hits"}, {"they", "hit", "hit"},
        {"You", "hit", "hit"},        {nullptr, "fly", "flies"},    {nullptr, "play", "plays"},
        {nullptr, "go", "goes"},      {nullptr, "miss", "misses"},  {nullptr, "touch", "touches"},
        {"a dogs", "bark", "barks"},  {"the potions of healing", "shatter", "shatter"},
        {"the potion of boots", "shatter", "shatters"}, {"the bus", "stop", "stops"},
        {"the teeth", "bite", "bite"}, {"the erinys", "hit", "hits"}, {"the Cyclops", "hit", "hits"},
    };
    for (const verb_case &c : cases)
        EXPECT_STREQ(verb_for_subject(c.subject, c.verb), c.out) << (c.subject ? c.subject : "(none)") << " " << c.verb;
}

// Either the quantity or the artifact number can make an object plural. The last row, one number
// below the Eyes and also a single object, shows that a neighbouring artifact is not caught by
// mistake.
TEST_F(Grammar, AStackAndThePluralNamedArtifactAreSpokenOfInThePlural) {
    struct { long quantity; int artifact; bool plural; const char *glows; } cases[] = {
        {1, 0, false, "glows"},
        {3, 0, true, "glow"},
        {1, art_eyes_of_the_overworld, true, "glow"},
        {1, art_eyes_of_the_overworld - 1, false, "glows"},
    };
    for (const auto &c : cases) {
        object o{};
        o.quantity = c.quantity;
        o.artifact = static_cast<uint8_t>(c.artifact);
        EXPECT_EQ(object_is_plural(&o), c.plural) << c.quantity << " " << c.artifact;
        EXPECT_STREQ(verb_for_object(&o, "glow"), c.glows);
    }
}

// Each result takes the next buffer in turn. "wolves" and eleven "cats" fill all twelve, then
// "dog" comes round to the first buffer, so the unchanged pointer first now reads "dogs". A caller
// that needs a name for longer must copy it.
TEST_F(Grammar, ResultsLiveInTheNameRingAndStayBounded) {
    const char *first = plural_of("wolf");
    for (int i = 0; i < name_ring_size - 1; ++i) plural_of("cat");
    EXPECT_STREQ(first, "wolves");  // eleven later names leave it alone
    plural_of("dog");
    EXPECT_STREQ(first, "dogs");  // the twelfth reuses its buffer
    // Too long for one buffer, so the result must be cut to leave room for the closing null.
    std::string huge(400, 'a');
    std::string result = plural_of(huge.c_str());
    EXPECT_EQ(result.size(), static_cast<size_t>(name_buffer_size - 1));
    // The article counts toward the same limit, so putting it in front cannot push the text past
    // the end.
    result = with_article_a(huge.c_str());
    EXPECT_EQ(result.size(), static_cast<size_t>(name_buffer_size - 1));
}

}  // namespace
