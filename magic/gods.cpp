// The names of the gods: the three of the hero's pantheon and the unaligned
// one, as they are and as a hallucinating hero hears them; their voices; and
// the altars that stand for them. A leading '_' in the role table marks a
// goddess and is never shown.

#include <cstddef>

#include "core/hero.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/roles.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "magic/gods.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/temple_priests.h"

namespace {

// The verbs of a god's voice, one drawn for each speech.
const char *const voice_verbs[] = {"booms out", "thunders", "rings out", "booms"};
constexpr int voice_verb_count = sizeof voice_verbs / sizeof voice_verbs[0];
static_assert(voice_verb_count == 4);

const char *without_goddess_mark(const char *name) { return name[0] == '_' ? name + 1 : name; }

// The role table's name of the alignment's god, mark included; none for
// the unaligned god and any other value.
const char *marked_god_name(int alignment) {
    switch (alignment) {
        case 1: return hero_role.gods[0];
        case 0: return hero_role.gods[1];
        case -1: return hero_role.gods[2];
        default: return nullptr;
    }
}

}  // namespace

const char *god_name_of(int alignment) {
    if (alignment == unaligned_god) return "Moloch";
    if (alignment < -1 || alignment > 1) {
        impossible("unknown alignment.");
        return "someone";
    }
    const char *name = marked_god_name(alignment);
    return name ? without_goddess_mark(name) : "someone";
}

const char *hero_god_name() { return god_name_of(hero.alignment_type); }

const char *god_name_seen(int alignment) {
    if (!hero_hallucinating()) return god_name_of(alignment);
    int role = pick_any_role();
    const char *name = role_table[role].gods[rand_below(3)];
    return name ? without_goddess_mark(name) : "Moloch";
}

const char *god_noun(int alignment) {
    const char *name = marked_god_name(alignment);
    return name && name[0] == '_' ? "goddess" : "god";
}

void god_voice_says(int alignment, const char *text) {
    const char *verb = voice_verbs[rand_below(voice_verb_count)];
    const char *quote = text ? "\"" : "";
    msg_the("voice of %s %s: %s%s%s", god_name_of(alignment), verb, quote, text ? text : "", quote);
}

bool hero_on_altar() { return level_cell(hero.x, hero.y).terrain == terrain_altar; }

bool hero_at_high_temple() { return on_astral_level() || hero.level == dungeon_landmarks.sanctum; }

const char *mortal_word() {
    return hero_monster.kind && hero_monster.kind->mclass == mclass_human ? "mortal" : "creature";
}

int altar_mask_of_alignment(int alignment) {
    if (alignment == unaligned_god) return altar_unaligned;
    if (alignment == 1) return altar_lawful;
    return alignment + 2;
}

int altar_alignment_at(int x, int y) { return altar_mask_alignment(level_cell(x, y).flags); }

const char *altar_god_at(int x, int y) {
    if (!within_map_array(x, y) || level_cell(x, y).terrain != terrain_altar) return nullptr;
    return god_name_of(altar_alignment_at(x, y));
}

const char *altar_god_here() { return altar_god_at(hero.x, hero.y); }
