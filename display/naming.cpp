// The player's names for things: 'C' names a monster on the map, 'N' (and
// #name) names one object or calls a whole kind, and the calling prompt
// that follows the use of an unidentified item. Names live in the records
// themselves (which grow to hold them) and a kind's name in its row.

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/attributes.h"
#include "core/commands.h"
#include "core/flags.h"
#include "core/game.h"
#include "core/hero.h"
#include "core/map_geometry.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/text_utils.h"
#include "core/window_port.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/object_naming.h"
#include "display/vision.h"
#include "dungeon/level.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "objects/artifacts.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"

namespace {

// Both naming commands follow one path: choose a target, ask for text through ask_name, squeeze
// its spaces, then store it on the monster, on the object or in the kind's row of object_kinds.
// Some refusals, such as those for unique monsters and artifacts, come only after the player has
// typed an answer. set_object_name asks nothing itself and may move the record it is given, so
// callers continue with the pointer it returns.
constexpr size_t answer_size = 256;
// The classes whose kinds the player may call by a name.
constexpr char callable_classes[] = {scroll_class, potion_class, wand_class,   ring_class, amulet_class,
                                     gem_class,    spellbook_class, armor_class, tool_class, 0};

// Asks with the prompt; false for an empty answer or escape.
bool ask_name(const char *prompt, char *answer) {
    // Emptied first, so a port without read_line counts as no answer.
    answer[0] = '\0';
    if (active_port.read_line) active_port.read_line(prompt, answer, answer_size);
    // An answer made only of spaces still passes here; call_object_kind relies on that to take a
    // name away.
    return answer[0] && answer[0] != escape_key;
}

// Whether the hero can make out the monster well enough to name it.
bool can_name_monster(const monster *m) {
    // A sensed monster passes at once, even one that is hidden, disguised or invisible; the tests
    // below apply only to sight.
    if (sense_monster(m)) return true;
    bool infravision_sees = !hero_blind() && hero_has_infravision() &&
                            (m->kind->flags3 & mf3::infravisible) && is_could_see(m->x, m->y);
    if (!is_in_sight(m->x, m->y) && !infravision_sees) return false;
    bool disguised = m->disguise_type == disguise_map_feature || m->disguise_type == disguise_object;
    bool unseen_invisible = m->invisible && !hero_sees_invisible();
    return !m->hidden && !disguised && !unseen_invisible;
}

// One letter of the name goes wrong, as a slip of the engraving hand.
void garble_name(char *name) {
    // Picks one position and replaces it with a different letter, keeping the length. The
    // comparison uses the lower-case form, so a change of case alone never counts as a slip: for
    // 'G', a drawn 'g' is drawn again, while 'k' is written as 'K'.
    int length = static_cast<int>(std::strlen(name));
    if (!length) return;
    int at = rand_below(length);
    char old = name[at];
    char lower = to_lower_char(old);
    char fresh;
    do fresh = static_cast<char>('a' + rand_below(25));
    while (fresh == lower);
    if (!(old >= 'a' && old <= 'z')) fresh = static_cast<char>(std::toupper(static_cast<unsigned char>(fresh)));
    name[at] = fresh;
}

}  // namespace

int name_monster_command() {
    if (hero_hallucinating()) {
        msg_you("would never recognize it anyway.");
        return 0;
    }
    map_pos at = {hero.x, hero.y};
    // Two ways of giving up need two tests: escape returns a negative result, while ending with
    // space or Enter returns 0 with x set to -1.
    if (pick_map_position(&at, 0, "the monster you want to name") < 0 || at.x < 0) return 0;
    monster *m = nullptr;
    if (at.x == hero.x && at.y == hero.y) {
        // The hero's own square stands for the steed when there is one the hero perceives;
        // otherwise the hero is the target and is refused.
        if (!hero.steed || !hero_perceives_monster(hero.steed)) {
            const char *looks = effective_attribute(attr_cha) < 15 ? "ugly" : gflags.female ? "beautiful" : "handsome";
            show_message("This %s creature is called %s and cannot be renamed.", looks, player_name);
            return 0;
        }
        m = hero.steed;
    } else if (within_map_array(at.x, at.y)) {
        m = monster_grid[at.x][at.y];
        if (m && m->buried) m = nullptr;
    }
    // An empty square and a monster the hero can't make out get the same message, so the command
    // doesn't give away a hidden one.
    if (!m || !m->kind || !can_name_monster(m)) {
        show_message("I see no monster there.");
        return 0;
    }
    char phrase[monster_phrase_size], prompt[monster_phrase_size + 40], answer[answer_size];
    looked_at_monster_name(m, article_the, phrase, sizeof phrase);
    std::snprintf(prompt, sizeof prompt, "What do you want to call %s?", phrase);
    if (!ask_name(prompt, answer)) return 0;
    collapse_spaces(answer);
    if (kind_is_unique(m->kind)) {
        show_message("%s doesn't like being called names!", monster_the_name_cap(m));
        return 0;
    }
    set_monster_name(m, answer);
    return 0;
}

void name_object_prompt(object *o) {
    bool plural = o->quantity > 1 || o->artifact == art_eyes_of_the_overworld;
    char prompt[name_buffer_size + 40], answer[answer_size];
    std::snprintf(prompt, sizeof prompt, "What do you want to name %s %s?", plural ? "these" : "this",
                  object_short_name(o));
    if (!ask_name(prompt, answer)) return;
    collapse_spaces(answer);
    // The answer takes the artifact's own spelling only when that artifact is of this object's
    // kind. This precedes the checks below, so they judge the corrected spelling.
    int16_t artifact_kind = -1;
    if (const char *artifact = find_artifact_name(answer, &artifact_kind); artifact && artifact_kind == o->kind)
        std::snprintf(answer, sizeof answer, "%s", artifact);
    if (o->artifact) {
        msg_the("artifact seems to resist the attempt.");
        return;
    }
    // A refused name isn't dropped: one letter is changed and the altered name is still given to
    // the object.
    if (artifact_name_restricted(o, answer) || artifact_name_taken(o->kind, answer)) {
        garble_name(answer);
        show_message("While engraving your %s slips.", hero_body_part(body_hand));
        active_port.show_window(message_window_id, false);
        msg_you("engrave: \"%s\".", answer);
    }
    // The record may have moved, so o must not be used after this call.
    set_object_name(o, answer);
}

object *set_object_name(object *o, const char *name) {
    // A private copy, cut to object_name_max characters, stays valid even if name points into the
    // record that is resized below.
    char own[object_name_max + 1] = "";
    if (name) std::snprintf(own, sizeof own, "%s", name);
    // The empty name skips the taken check, so removing a name isn't blocked by it.
    if (o->artifact || (own[0] && artifact_name_taken(o->kind, own))) return o;
    // The stored length counts the closing zero: "Rex" gives 4, and no name gives 0.
    int length = own[0] ? static_cast<int>(std::strlen(own)) + 1 : 0;
    if (length != o->name_length) {
        o = resize_object_record(o, o->data_length, object_data(o), length, own);
    } else if (length) {
        // A name of equal length is overwritten in place; it lies straight after the data_length
        // bytes of attached data.
        std::memcpy(object_data(o) + o->data_length, own, static_cast<size_t>(length));
    }
    if (own[0]) {
        set_artifact_by_name(o, own, true);
        // Artifacts returned early above, so a set field here means this name has just made the
        // object one. If it is already in use, the hero's state must catch up: two-weapon combat
        // ends for the secondary weapon, and a wielded one has its properties applied now.
        if (o->artifact) {
            if ((o->worn_mask & worn_bit_secondary_weapon) && hero.two_weapon) end_two_weapon();
            if (o->worn_mask & worn_bit_weapon) apply_artifact_properties(o, true, worn_bit_weapon);
        }
    }
    if (o->location == loc_invent && active_port.inventory_changed) active_port.inventory_changed();
    return o;
}

void call_object_kind(object *o) {
    if (!o->appearance_seen) return;
    // The prompt names one item of the kind, without its own name.
    object single = *o;
    // The copy holds only the fixed part of the record, not the name and data stored behind it, so
    // both lengths are zeroed to keep anything from reading past it.
    single.quantity = 1;
    single.name_length = 0;
    single.data_length = 0;
    single.attached_kind = attached_none;
    char prompt[name_buffer_size + 40], answer[answer_size];
    if (o->object_class == potion_class && o->corpse_kind > 0)
        std::snprintf(prompt, sizeof prompt, "Call a stream of %s fluid:", kind_appearance(o->kind));
    else
        std::snprintf(prompt, sizeof prompt, "Call %s:", with_article_a(object_short_name(&single)));
    // Leaving here on escape or an empty line keeps the old name, since nothing has been freed
    // yet.
    if (!ask_name(prompt, answer)) return;
    object_kind &kind = object_kinds[o->kind];
    // Noted before the pointer is cleared, because the last branch needs to know whether there was
    // a name to take back.
    bool had_name = kind.user_name != nullptr;
    std::free(kind.user_name);
    kind.user_name = nullptr;
    collapse_spaces(answer);
    if (answer[0]) {
        size_t n = std::strlen(answer) + 1;
        kind.user_name = static_cast<char *>(checked_alloc(n));
        std::memcpy(kind.user_name, answer, n);
        record_discovery(o->kind, false, true);
    } else if (had_name) {
        // Only a name the player gave is taken back with its discovery.
        remove_discovery(o->kind);
    }
}

int name_command() {
    int answer = ask_choice("Name an individual object?", "ynq", 'q');
    if (answer != 'y' && answer != 'n') return 0;
    if (answer == 'y') {
        static const char any_object[] = {allow_any, 0};
        if (object *o = choose_inventory_object(any_object, "name")) name_object_prompt(o);
        return 0;
    }
    object *o = choose_inventory_object(callable_classes, "call");
    if (!o) return 0;
    object_short_name(o);
    if (o->appearance_seen) call_object_kind(o);
    else msg_you("would never recognize another one.");
    return 0;
}
