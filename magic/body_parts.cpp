// The words for the parts of a body, chosen by the shape of the creature's
// kind, and the gender of the hero's current form.

#include <cstring>

#include "core/flags.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"

namespace {

// Turns a creature and a body part number into the word used in messages, such as "paw" or
// "pseudopod". monster_body_part tries exceptions by class and kind first, then picks one row of
// the word table by shape and indexes it by part. The order of its tests decides the answer,
// because an earlier match hides the later ones. hero_body_part runs the same lookup on the hero's
// monster record, so it follows that record's present kind. hero_form_gender reads the same record
// and answers 0, 1 or 2.
enum : int {
    words_humanoid = 0,
    words_jelly,
    words_animal,
    words_bird,
    words_hoofed,
    words_sphere,
    words_fungus,
    words_vortex,
    words_snake,
    words_fish,
};
// Must equal the number of word sets named above, whose values serve as row indexes.
constexpr int body_word_set_count = 10;

// One set of words per shape, one word per body part in part order.
const char *const body_part_words[][body_part_count] = {
    // arm, eye, face, finger, fingertip, foot, hand, handed, head, leg,
    // light headed, neck, spine, toe, hair, blood, lung, nose, stomach
    {"arm", "eye", "face", "finger", "fingertip", "foot", "hand", "handed", "head", "leg",
     "light headed", "neck", "spine", "toe", "hair", "blood", "lung", "nose", "stomach"},
    {"pseudopod", "dark spot", "front", "pseudopod extension", "pseudopod extremity", "pseudopod root", "grasp",
     "grasped", "cerebral area", "lower pseudopod", "viscous", "middle", "surface", "pseudopod extremity", "ripples",
     "juices", "surface", "sensor", "stomach"},
    {"forelimb", "eye", "face", "foreclaw", "claw tip", "rear claw", "foreclaw", "clawed", "head", "rear limb",
     "light headed", "neck", "spine", "rear claw tip", "fur", "blood", "lung", "nose", "stomach"},
    {"wing", "eye", "face", "wing", "wing tip", "foot", "wing", "winged", "head", "leg",
     "light headed", "neck", "spine", "toe", "feathers", "blood", "lung", "bill", "stomach"},
    {"foreleg", "eye", "face", "forehoof", "hoof tip", "rear hoof", "foreclaw", "hooved", "head", "rear leg",
     "light headed", "neck", "backbone", "rear hoof tip", "mane", "blood", "lung", "nose", "stomach"},
    {"appendage", "optic nerve", "body", "tentacle", "tentacle tip", "lower appendage", "tentacle", "tentacled",
     "body", "lower tentacle", "rotational", "equator", "body", "lower tentacle tip", "cilia", "life force", "retina",
     "olfactory nerve", "interior"},
    {"mycelium", "visual area", "front", "hypha", "hypha", "root", "strand", "stranded", "cap area", "rhizome",
     "sporulated", "stalk", "root", "rhizome tip", "spores", "juices", "gill", "gill", "interior"},
    {"region", "eye", "front", "minor current", "minor current", "lower current", "swirl", "swirled", "central core",
     "lower current", "addled", "center", "currents", "edge", "currents", "life force", "center", "leading edge",
     "interior"},
    {"vestigial limb", "eye", "face", "large scale", "large scale tip", "rear region", "scale gap", "scale gapped",
     "head", "rear region", "light headed", "neck", "length", "rear scale", "scales", "blood", "lung", "forked tongue",
     "stomach"},
    {"fin", "eye", "premaxillary", "pelvic axillary", "pelvic fin", "anal fin", "pectoral fin", "finned", "head",
     "peduncle", "played out", "gills", "dorsal fin", "caudal fin", "scales", "blood", "gill", "nostril", "stomach"},
};
// Catches a missing or extra row, but not rows out of order or a row short of a word, which would
// end in null pointers.
static_assert(sizeof body_part_words / sizeof body_part_words[0] == body_word_set_count);

// The classes whose humanoid clawing kinds still have hands, ended by 0.
const uint8_t no_claw_classes[] = {
    mclass_human, mclass_mummy, mclass_zombie,  mclass_angel, mclass_nymph, mclass_leprechaun,
    mclass_quantum, mclass_vampire, mclass_orc, mclass_giant, 0,
};

// The 0 ends the search, so class 0 itself is not found.
bool in_no_claw_classes(uint8_t mclass) {
    for (const uint8_t *c = no_claw_classes; *c; ++c)
        if (*c == mclass) return true;
    return false;
}

bool is_one_of(int part, std::initializer_list<int> parts) {
    for (int p : parts)
        if (p == part) return true;
    return false;
}

}  // namespace

const char *monster_body_part(const monster *m, int part) {
    // Guards the table index; a bad part gives an empty string, not null.
    if (part < 0 || part >= body_part_count) return "";
    const monster_kind *k = m ? m->kind : nullptr;
    // With no monster or no kind, the human words are used.
    if (!k) return body_part_words[words_humanoid][part];
    // A row outside the table (a copy) is matched by class and flags only.
    int kind = k >= monster_kinds && k < monster_kinds + monster_kind_count ? static_cast<int>(k - monster_kinds) : -1;
    bool humanoid = kind_has1(k, mf1::humanoid);
    const char *const *words = nullptr;

    if (part == body_hand || part == body_handed) {
        bool handed = part == body_handed;
        // Comes before the humanoid tests, so members of these classes have paws whatever their
        // flags say.
        if (k->mclass == mclass_dog || k->mclass == mclass_feline || k->mclass == mclass_ape)
            return handed ? "pawed" : "paw";
        // Must precede the humanoid rule further down, which would call these claws "hand".
        if (humanoid && has_attack_type(k, attack_claw) && !in_no_claw_classes(k->mclass) &&
            kind != mk_stone_golem && kind != mk_incubus && kind != mk_succubus)
            return handed ? "clawed" : "claw";
    }
    if (part == body_nose && (kind == mk_mumak || kind == mk_mastodon)) return "trunk";
    if (part == body_hair && kind == mk_shark) return "skin";
    if (kind == mk_jellyfish && is_one_of(part, {body_arm, body_finger, body_foot, body_hand, body_toe}))
        return "tentacle";
    if (part == body_eye && kind == mk_floating_eye) return "cornea";
    // Humanoids keep human arms and hands even if a later test gives them another row. One that
    // also slithers has an "arm" but a "rear region" for a leg.
    if (humanoid && is_one_of(part, {body_arm, body_finger, body_fingertip, body_hand, body_handed}))
        return body_part_words[words_humanoid][part];

    if (kind == mk_raven) {
        words = body_part_words[words_bird];
    } else if (k->mclass == mclass_centaur || k->mclass == mclass_unicorn || (kind == mk_rothe && part != body_hair)) {
        // The rothe's hair is kept out of this row, which would call it a "mane", and goes on to
        // the later tests.
        words = body_part_words[words_hoofed];
    } else if (k->mclass == mclass_light) {
        // Lights have no row: these four parts are a "ray", and whatever remains besides the
        // adjective is a "beam".
        if (is_one_of(part, {body_arm, body_finger, body_fingertip, body_hand})) return "ray";
        return part == body_handed ? "rayed" : "beam";
    } else if (k->mclass == mclass_sea && kind != mk_jellyfish) {
        // The jellyfish is excluded here and takes the jelly row below.
        words = body_part_words[words_fish];
    } else if (kind_has1(k, mf1::slithers) || (part == body_hair && k->mclass == mclass_dragon)) {
        // Dragons borrow this row for their hair alone, giving "scales"; their other parts go on
        // to the tests below.
        words = body_part_words[words_snake];
    } else if (k->mclass == mclass_eye) {
        words = body_part_words[words_sphere];
    } else if (k->mclass == mclass_jelly || k->mclass == mclass_pudding || k->mclass == mclass_blob ||
               kind == mk_jellyfish) {
        words = body_part_words[words_jelly];
    } else if (k->mclass == mclass_vortex || k->mclass == mclass_elemental) {
        words = body_part_words[words_vortex];
    } else if (k->mclass == mclass_fungus) {
        words = body_part_words[words_fungus];
    } else {
        words = body_part_words[humanoid ? words_humanoid : words_animal];
    }
    // Each branch that reaches this point has set a row, and the part was checked at the top.
    return words[part];
}

const char *hero_body_part(int part) { return monster_body_part(&hero_monster, part); }

int hero_form_gender() {
    const monster_kind *k = hero_monster.kind;
    // Being neuter or not humanoid gives 2 whatever the hero's own gender; a missing kind falls
    // through to the flag.
    if (k && (kind_has2(k, mf2::neuter) || !kind_has1(k, mf1::humanoid))) return 2;
    return gflags.female ? 1 : 0;
}
