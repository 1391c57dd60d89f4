// Rumors and the Oracle: the two sections of the rumors file and what a
// broken one gives, the cookie's and the paper's words, the consultations
// with their prices and the oracle texts shown once, and the saved index.

#include <string>

#include "core/bytes.h"
#include "core/hero.h"
#include "tests/monsters/quest_fixture.h"

namespace {

using quest_testing::answers;
using quest_testing::questions;
using quest_testing::windows;

// Follows rumor and oracle texts from source to message: the fixture compiles a small source,
// writes it where the game looks for its data, and the tests then ask for a rumor or consult the
// Oracle. Results are read from the message lines, the questions asked, the text windows, and the
// hero's gold and experience. Both readers remember what they found, failures included, so a
// changed rumors file needs forget_rumor_file and a changed oracles file needs
// reset_oracle_offsets before it is read again. Replies are queued in answers before a
// consultation, one letter for each question.
class Rumors : public QuestData {
protected:
    void install_rumors(const std::string &source) {
        std::string out, error;
        // A failed ASSERT leaves only this helper, not the test that called it, so later failures
        // in the same test may merely follow from this one.
        ASSERT_TRUE(textc::compile_rumors({"r", source}, &out, &error)) << error;
        write_file("rumors", out);
        forget_rumor_file();
    }
    // Unlike install_rumors this does not drop a loaded index, so it has to run before the test's
    // first use of the oracle texts.
    void install_oracles(const std::string &source) {
        std::string out, error;
        ASSERT_TRUE(textc::compile_oracles({"o", source}, &out, &error)) << error;
        write_file("oracles", out);
    }
    // A truth of 1 draws from the true section, -1 from the false one and 0 from either. With
    // reject set, rumors containing cookie words are passed over.
    std::string rumor(int truth, bool reject = false) {
        char out[128];
        pick_rumor(truth, out, sizeof out, reject);
        return out;
    }
    monster *oracle() {
        monster *m = put_monster(mk_oracle, 21, 8);
        m->peaceful = true;
        return m;
    }
};

TEST_F(Rumors, TrueAndFalseComeFromTheirSections) {
    install_rumors("@true\nTrue one.\nTrue two.\nTrue three.\n@false\nFalse one.\nFalse two.\n");
    for (int i = 0; i < 40; ++i) {
        std::string t = rumor(1), f = rumor(-1), any = rumor(0);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(t.rfind("True ", 0), 0u) << t;
        EXPECT_EQ(f.rfind("False ", 0), 0u) << f;
        EXPECT_FALSE(any.empty());
    }
    rumor(1);
    EXPECT_EQ(rumor(1).find('\n'), std::string::npos) << "cut at the newline";
}

TEST_F(Rumors, TheOracleRejectsCookieWords) {
    install_rumors("@true\nA fortune awaits.\nWhat a pity.\nPlain advice.\n@false\nNonsense.\n");
    // Two of the three true rumors contain "fortune" or "pity", so every draw has to end on the
    // third.
    for (int i = 0; i < 30; ++i) EXPECT_EQ(rumor(1, true), "Plain advice.");
    // Here both sections hold nothing but rejected words. The search gives up after its tries,
    // reports that, and still returns the last rumor drawn instead of an empty text.
    install_rumors("@true\nFortune only.\n@false\nPity only.\n");
    clear_seen();
    EXPECT_FALSE(rumor(0, true).empty()) << "the last pick is given";
    EXPECT_TRUE(said("Can't find non-cookie rumor?"));
}

TEST_F(Rumors, WithoutTheFileACookieStillSpeaks) {
    show_rumor(0, rumor_cookie);
    EXPECT_EQ(lines(), (std::vector<std::string>{"Can't open rumors file!", "This cookie has a scrap of paper inside.",
                                                 "It reads:", "Murkdelve rumors file closed for renovation."}));
    // The file that turns up later is not looked for again, nor is the
    // player told again.
    clear_seen();
    // The steps of install_rumors are written out without forget_rumor_file, because the
    // remembered failure is the very thing being tested.
    std::string out, error;
    ASSERT_TRUE(textc::compile_rumors({"r", "@true\nToo late.\n@false\nStill.\n"}, &out, &error));
    write_file("rumors", out);
    show_rumor(0, rumor_paper);
    EXPECT_EQ(lines(), (std::vector<std::string>{"It reads:", "Murkdelve rumors file closed for renovation."}));
}

TEST_F(Rumors, ABrokenFileMakesRumorsUnavailable) {
    // In the first row the size reads "a", ten in hexadecimal, and exactly ten characters follow,
    // so the true section uses up the file and leaves nothing for the false one.
    struct row {
        const char *what;
        std::string file;
    } rows[] = {
        {"no false section", "Troxdelve rumors\n     a\n0123456789"},
        {"a zero size", "Troxdelve rumors\n     0\nabc\ndef\n"},
        {"a negative size", "Troxdelve rumors\n    -5\nabc\ndef\n"},
        {"no size at all", "Troxdelve rumors\nhello\nabc\n"},
        {"only a header", "Troxdelve rumors\n"},
    };
    for (const row &r : rows) {
        write_file("rumors", r.file);
        // The previous row left rumors marked unavailable; without this the new file would not be
        // read at all.
        forget_rumor_file();
        EXPECT_EQ(rumor(0), "Error reading \"rumors\".") << r.what;
        EXPECT_EQ(rumor(0), "") << r.what << ": unavailable from then on";
    }
}

TEST_F(Rumors, CookiesAndPapersNeedEyesAndWakefulness) {
    install_rumors("@true\nSeen.\n@false\nSeen too.\n");
    hero.hunger_state = hunger_fainted;
    show_rumor(1, rumor_cookie);
    EXPECT_TRUE(lines().empty()) << "a fainted hero eats without reading";
    hero.hunger_state = hunger_not_hungry;
    set_property_timeout(prop_blinded, 10);
    // A blind hero still finds the scrap in the cookie, giving two lines, while the paper gives
    // only the regret: three lines in all.
    show_rumor(1, rumor_cookie);
    show_rumor(1, rumor_paper);
    EXPECT_EQ(lines(), (std::vector<std::string>{"This cookie has a scrap of paper inside.",
                                                 "What a pity that you cannot read it!",
                                                 "What a pity that you cannot read it!"}));
    set_property_timeout(prop_blinded, 0);
    clear_seen();
    show_rumor(1, rumor_paper);
    EXPECT_EQ(lines(), (std::vector<std::string>{"It reads:", "Seen."}));
}

TEST_F(Rumors, AMinorConsultationSellsATrueRumor) {
    install_rumors("@true\nListen well.\n@false\nNever mind.\n");
    monster *m = oracle();
    hero.gold = 60;
    answers = "y";
    EXPECT_EQ(consult_oracle(m), 1);
    EXPECT_EQ(hero.gold, 10);
    EXPECT_EQ(m->gold, 50) << "the Oracle keeps the money";
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "\"Wilt thou settle for a minor consultation?\" (50 zorkmids)");
    ASSERT_GE(lines().size(), 2u);
    EXPECT_EQ(lines()[0].rfind("True to her word, the Oracle ", 0), 0u) << lines()[0];
    EXPECT_EQ(lines()[1], "\"Listen well.\"");
    EXPECT_TRUE(hero.event_bits & event_minor_oracle);
    // A tenth of the 50 paid, 50 / 10 = 5.
    EXPECT_EQ(hero.experience, 5) << "a first minor consultation";
    // Too poor now.
    clear_seen();
    answers = "y";
    EXPECT_EQ(consult_oracle(m), 0);
    EXPECT_TRUE(said("You don't even have enough money for that!"));
}

TEST_F(Rumors, TheOracleRefusesWhoCannotConsult) {
    clear_seen();
    EXPECT_EQ(consult_oracle(nullptr), 0);
    monster *m = oracle();
    m->peaceful = false;
    EXPECT_EQ(consult_oracle(m), 0);
    m->peaceful = true;
    hero.gold = 0;
    EXPECT_EQ(consult_oracle(m), 0);
    ASSERT_EQ(lines().size(), 3u);
    EXPECT_EQ(lines()[0], "There is no one here to consult.");
    // The sentence is 33 characters long, so finding it at size - 33 means the line ends with it,
    // whatever name stands before it.
    EXPECT_EQ(lines()[1].find(" is in no mood for consultations."), lines()[1].size() - 33) << lines()[1];
    EXPECT_EQ(lines()[2], "You have no money.");
    EXPECT_TRUE(questions.empty());
}

TEST_F(Rumors, FiftyGoldBuysNoMajorConsultation) {
    install_oracles("@oracle\nZero.\n@oracle\nOne.\n@oracle\nTwo.\n");
    monster *m = oracle();
    hero.gold = 50;
    // A "y" is queued for a major consultation as well, so the unchanged gold shows that the
    // second question was never put, not that it was declined.
    answers = "ny";
    EXPECT_EQ(consult_oracle(m), 0);
    EXPECT_EQ(questions.size(), 1u) << "no second question";
    EXPECT_EQ(hero.gold, 50);
}

TEST_F(Rumors, EachMajorTextOnceThenOnlyTextZeroIsLeft) {
    install_oracles("@oracle\nZero.\n@oracle\nOne.\n@oracle\nTwo.\n");
    monster *m = oracle();
    hero.experience_level = 2;  // a major consultation costs 600
    std::vector<std::string> seen;
    for (int i = 0; i < 2; ++i) {
        // Experience from the first consultation may raise the hero's level, and the price depends
        // on the level; resetting it keeps the price at 600, so 1000 - 600 = 400 both times.
        hero.experience_level = 2;
        hero.gold = 1000;
        answers = "ny";
        windows.clear();
        EXPECT_EQ(consult_oracle(m), 1);
        EXPECT_EQ(hero.gold, 400);
        ASSERT_EQ(windows.size(), 1u);
        ASSERT_EQ(windows[0].lines.size(), 3u);
        EXPECT_EQ(windows[0].lines[0], "The Oracle meditates for a moment and then intones:");
        EXPECT_EQ(windows[0].lines[1], "");
        seen.push_back(windows[0].lines[2]);
    }
    EXPECT_NE(seen[0], seen[1]);
    // Text 0 is kept out of the paid draw. Three texts less the two shown leave one, and that one
    // is text 0.
    for (const std::string &s : seen) EXPECT_NE(s, "Zero.");
    EXPECT_EQ(hero.experience, 60) << "only the first paid major consultation: 600 / 10";
    EXPECT_EQ(oracle_texts_left(), 1);
    // Text 0 alone is left: no major consultation is offered.
    questions.clear();
    hero.experience_level = 2;
    hero.gold = 1000;
    answers = "ny";
    EXPECT_EQ(consult_oracle(m), 0);
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_EQ(hero.gold, 1000);
}

TEST_F(Rumors, AnUnderpayingHeroHearsTextZero) {
    install_oracles("@oracle\nZero.\n@oracle\nOne.\n");
    monster *m = oracle();
    // Enough to be asked the second question but short of the full price, so the whole purse is
    // taken and text 0 is given in place of a drawn one.
    hero.gold = 100;
    answers = "ny";
    EXPECT_EQ(consult_oracle(m), 1);
    EXPECT_EQ(hero.gold, 0);
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0].lines,
              (std::vector<std::string>{"The Oracle scornfully takes all your money and says:", "", "Zero."}));
    EXPECT_EQ(oracle_texts_left(), 2) << "text 0 stays";
    EXPECT_EQ(hero.experience, 0);
}

// A file of a single text: the first major consultation is offered (the file
// is not read yet) and paid, but shows nothing.
TEST_F(Rumors, ASingleTextFilePaysForNothing) {
    install_oracles("@oracle\nZero.\n");
    monster *m = oracle();
    hero.gold = 1000;
    answers = "ny";
    EXPECT_EQ(consult_oracle(m), 1);
    EXPECT_EQ(hero.gold, 1000 - 550);
    EXPECT_TRUE(windows.empty());
}

TEST_F(Rumors, WithoutTheOraclesFileOnlyTheMinorIsOffered) {
    monster *m = oracle();
    hero.gold = 1000;
    answers = "ny";
    // The missing file comes to light only when a text is wanted, so the first call still offers
    // and charges for the major consultation. The failure is remembered, and the next call asks
    // only the minor question.
    EXPECT_EQ(consult_oracle(m), 1);
    EXPECT_TRUE(said("Can't open oracles file!"));
    questions.clear();
    answers = "ny";
    EXPECT_EQ(consult_oracle(m), 0);
    EXPECT_EQ(questions.size(), 1u);
}

TEST_F(Rumors, TheSavedIndexRoundTripsAndRefusesDamage) {
    install_oracles("@oracle\nZero.\n@oracle\nOne.\n@oracle\nTwo.\n");
    // Showing one text loads the index of three and strikes the shown one off, leaving two.
    show_oracle_text(false, false);
    ASSERT_EQ(oracle_texts_left(), 2);
    std::vector<uint8_t> bytes;
    byte_writer out{&bytes};
    save_oracle_offsets(out);
    // A four-byte count and two four-byte offsets: 4 + 2 * 4 = 12.
    ASSERT_EQ(bytes.size(), 12u);
    reset_oracle_offsets();
    // -1 means that no index is loaded, as distinct from 0 texts left.
    EXPECT_EQ(oracle_texts_left(), -1);
    byte_reader in(bytes.data(), bytes.size());
    std::string error;
    ASSERT_TRUE(restore_oracle_offsets(in, &error)) << error;
    EXPECT_EQ(oracle_texts_left(), 2);

    // Numbers are stored low byte first: 00 00 00 40 is 0x40000000, or 1073741824. The third row
    // claims two offsets, which need eight bytes, but only four follow.
    struct row {
        std::vector<uint8_t> bytes;
        const char *error;
    } rows[] = {
        {{0xff, 0xff, 0xff, 0xff}, "oracle index: a count of -1 does not fit"},
        {{0x00, 0x00, 0x00, 0x40, 1, 2, 3, 4}, "oracle index: a count of 1073741824 does not fit"},
        {{0x02, 0, 0, 0, 1, 0, 0, 0}, "oracle index: a count of 2 does not fit"},
        {{0x01, 0, 0, 0, 0xff, 0xff, 0xff, 0xff}, "oracle index: a damaged offset"},
        {{0x01, 0}, "oracle index: cut short"},
    };
    for (const row &r : rows) {
        byte_reader damaged(r.bytes.data(), r.bytes.size());
        EXPECT_FALSE(restore_oracle_offsets(damaged, &error));
        EXPECT_EQ(error, r.error);
        // A refused restore must leave the index from the successful one in place, so nothing may
        // be overwritten before the input has been checked.
        EXPECT_EQ(oracle_texts_left(), 2) << "what was held stays";
    }
}

TEST_F(Rumors, AnOraclesFileWithABadCountIsUnusable) {
    // The counts fail in different ways: one is negative, one is far beyond what the file could
    // hold, and one promises two offsets where a single one follows.
    for (const char *file : {"Troxdelve oracles\n   -1\n", "Troxdelve oracles\n99999\n    0\n",
                             "Troxdelve oracles\n    2\n   20\n"}) {
        write_file("oracles", file);
        reset_oracle_offsets();
        clear_seen();
        show_oracle_text(false, true);
        EXPECT_TRUE(said("Error reading \"oracles\".")) << file;
        EXPECT_EQ(oracle_texts_left(), -1) << file;
        EXPECT_TRUE(windows.empty());
    }
}

}  // namespace
