// Temple priests and the roaming aligned priests and Angels: their making,
// with the extension that records the altar they serve.

#include "monsters/temple_priests.h"

#include <cstdio>
#include <cstring>

#include "combat/combat.h"
#include "core/attributes.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/roles.h"
#include "core/text_utils.h"
#include "core/turn_cycle.h"
#include "display/monster_names.h"
#include "core/movement.h"
#include "core/random.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "monsters/monster.h"
#include "monsters/monster_creation.h"
#include "monsters/monster_turn.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/objects.h"
#include "objects/random_objects.h"
#include "magic/magic.h"
#include "magic/rays.h"
#include "monsters/monster_reactions.h"

namespace {

// Builds priests and minions and answers what they do when met, robbed of their altar, paid or
// attacked. Six bytes in the monster's extension tie them to a god and a place: byte 0 the
// alignment, byte 1 the room number, bytes 2 and 3 the altar's square, bytes 4 and 5 the level.
// The two create functions write them, and later questions run from the hero's room list through
// temple_of_rooms to find_temple_priest and on to the altar's map cell. The temple_priest flag
// decides how byte 1 is read: a room number while it is set, a renegade mark once it is clear.
constexpr uint32_t every_trap = 0xFFFFFFFFu;

// The extension of a record made without one, sized for the altar data.
monster *with_priest_extension(monster *m) {
    // A record that is already long enough comes back as it is. Callers must go on with the
    // returned pointer and fetch the extension's address afterwards, since the resize hands back
    // the record to use.
    if (m->extension_length >= priest_extension_size) return m;
    return resize_monster_record(m, priest_extension_size, m->name_length);
}

// A servant of a god knows every trap and is awake.
void make_watchful(monster *m) {
    m->known_traps = every_trap;
    m->asleep = false;
    m->can_move = true;
}

}  // namespace

int altar_mask_alignment(int mask) {
    // The shrine bit is dropped first, so a shrine and a plain altar of one god give the same
    // answer. What is left maps 1 to -1, 2 to 0 and 4 to 1. The value 4 needs its own case because
    // 4 - 2 would give 2.
    mask &= altar_alignment_mask & ~altar_shrine;
    if (mask == 0) return alignment_none;
    if (mask == 4) return 1;
    return mask - 2;
}

monster *create_temple_priest(level_id level, room_info *temple, int x, int y, bool sanctum) {
    // The square east of the altar is cleared before the spawn. A buried monster does not occupy
    // the surface, so it may stay.
    if (monster *there = monster_at(x + 1, y); there && !there->buried) rloc(there, false);
    monster *m = spawn_monster(sanctum ? mk_high_priest : mk_aligned_priest, x + 1, y, 0);
    if (!m) return nullptr;
    m = with_priest_extension(m);
    uint8_t *ext = monster_extension(m);
    // The alignment is read off the map, so the altar and its mask must be in place before the
    // priest is made.
    int alignment = altar_mask_alignment(level_cell(x, y).flags);
    // The alignment is kept as a signed byte: -1 is stored as 255 and -128 as 128. Readers must
    // cast back to int8_t before comparing, or -1 would come out as 255.
    ext[0] = static_cast<uint8_t>(static_cast<int8_t>(alignment));
    // The number stored includes the offset, which is the form used in room lists, so
    // in_own_temple can search such a list for this byte directly. Without a temple, index 0 is
    // used.
    ext[1] = static_cast<uint8_t>((temple ? room_index(temple) : 0) + room_number_offset);
    ext[2] = static_cast<uint8_t>(x);
    ext[3] = static_cast<uint8_t>(y);
    ext[4] = static_cast<uint8_t>(level.dungeon);
    ext[5] = static_cast<uint8_t>(level.level);
    m->temple_priest = true;
    m->peaceful = true;
    make_watchful(m);
    // This follows the setting of the peace flag, an order that create_roaming_minion keeps too.
    set_kill_alignment_value(m);
    if (sanctum && alignment == alignment_none && same_level(level, dungeon_landmarks.sanctum))
        give_item(m, kind_amulet_of_vadova);
    // Gives two to four spellbooks. A book that cannot be made is passed over, yet still uses up
    // one of the count.
    for (int books = rand_below(3) + 2; books > 0; --books)
        if (object *book = make_random_object(spellbook_class, false)) add_to_minv(m, book);
    // In half of the cases the worn cloak's curse state is settled by faith: uncursed when the
    // hero shares the altar's alignment, cursed otherwise. The search stops at the first worn
    // cloak.
    if (!rand_below(2))
        for (object *o = m->minvent; o; o = o->next)
            if (o->worn_mask & worn_bit_cloak) {
                if (alignment == hero.alignment_type) uncurse_object(o);
                else curse_object(o);
                break;
            }
    return m;
}

monster *create_roaming_minion(int kind, int alignment, int x, int y, int peaceful) {
    // Other kinds are turned away before anything on the map has been moved.
    if (kind != mk_aligned_priest && kind != mk_angel) return nullptr;
    if (monster *there = monster_at(x, y); there && !there->buried) rloc(there, false);
    monster *m = spawn_monster(kind, x, y, spawn::minion_extension);
    if (!m) return nullptr;
    m = with_priest_extension(m);
    uint8_t *ext = monster_extension(m);
    ext[0] = static_cast<uint8_t>(static_cast<int8_t>(alignment));
    m->minion = true;
    // A negative argument keeps whatever peacefulness the spawn chose; 0 makes the minion hostile
    // and a positive value makes it peaceful.
    if (peaceful >= 0) m->peaceful = peaceful != 0;
    // Marks a renegade: a servant of the hero's own alignment that is hostile all the same. It
    // must come after the peace flag is final. With both alignments at 1, a hostile minion stores
    // 1 and a peaceful one 0.
    ext[1] = alignment == hero.alignment_type && !m->peaceful;
    make_watchful(m);
    set_kill_alignment_value(m);
    return m;
}

void make_temple_priest(room_info *temple, int x, int y, bool high) {
    // The level recorded for the priest is the hero's current one, which is what in_own_temple
    // later compares against.
    create_temple_priest(hero.level, temple, x, y, high);
}

monster *make_aligned_monster(int kind, int x, int y, int alignment_mask, int peaceful) {
    // The caller passes altar mask bits here, not an alignment, so they are converted first; a
    // mask of 4 becomes alignment 1.
    if (kind == mk_aligned_priest || kind == mk_angel)
        return create_roaming_minion(kind, altar_mask_alignment(alignment_mask), x, y, peaceful);
    // Only priests and Angels carry an alignment of their own; any other
    // kind is made as it comes, and the level's record sets its peace.
    return spawn_monster(kind, x, y, 0);
}

int temple_of_rooms(const char *rooms) {
    for (; *rooms; ++rooms) {
        // The cast to unsigned keeps room numbers above 127 from turning negative where char is
        // signed. The range test then drops numbers below the offset or past the table. The result
        // still includes the offset, so a caller must subtract it before indexing room_table.
        int index = static_cast<uint8_t>(*rooms) - room_number_offset;
        if (index >= 0 && index < room_table_size && room_table[index].kind == room_temple)
            return static_cast<uint8_t>(*rooms);
    }
    return 0;
}

bool in_own_temple(const monster *priest, int x, int y) {
    // The length is checked before the bytes are read, and roaming minions drop out here, since
    // their byte 1 is not a room number.
    if (!priest->temple_priest || priest->extension_length < priest_extension_size) return false;
    const uint8_t *ext = monster_extension(priest);
    if (ext[4] != hero.level.dungeon || ext[5] != hero.level.level) return false;
    // The room number in byte 1 has to be nonzero: searching for a zero character with strchr
    // finds the string's end and would report a match in any room.
    return std::strchr(rooms_at_square(x, y, room_temple), static_cast<char>(ext[1])) != nullptr;
}

monster *find_temple_priest(int room) {
    // Zero is what temple_of_rooms returns outside a temple, so the two calls can be chained
    // without a test between them.
    if (!room) return nullptr;
    // A priest standing outside its temple is not found even if its number matches, and callers
    // such as enter_temple then treat the temple as untended.
    for (monster *m = fmon; m; m = m->next)
        if (m->hit_points > 0 && m->temple_priest && monster_extension(m)[1] == room && in_own_temple(m, m->x, m->y))
            return m;
    return nullptr;
}

void anger_temple_priest() {
    monster *priest = find_temple_priest(temple_of_rooms(hero.rooms_here));
    if (!priest) return;
    wake_monster(priest);
    // A priest whose altar is gone or now serves another god has no temple
    // left to tend: it roams as a minion of its own god.
    uint8_t *ext = monster_extension(priest);
    const map_cell &altar = level_cell(ext[2], ext[3]);
    // Both sides are signed alignments, so an altar of no god, at -128, compares correctly with a
    // stored -128.
    if (altar.terrain != terrain_altar || altar_mask_alignment(altar.flags) != static_cast<int8_t>(ext[0])) {
        priest->temple_priest = false;
        priest->minion = true;
        // With temple_priest now clear, this byte is read as the renegade mark. Left holding the
        // old room number, it would make priest_phrase call the priest a renegade.
        ext[1] = 0;
    }
}

// ---------------------------------------------------------------------------
// The priest's god, its temple and the hero's standing

namespace {

// A record of -3 has not sinned yet, while -4 has. Straying starts earlier, at -1, so a record of
// -2 has strayed without having sinned.
constexpr int sinned_below = -3;  // alignment records below this have sinned

bool hero_strayed() { return hero.alignment_record < 0; }
bool hero_sinned() { return hero.alignment_record < sinned_below; }

// A god's name a hallucinating hero hears: any role's.
const char *random_god_name() {
    // Draws again whenever the chosen role has no name in that slot, so the loop depends on the
    // table holding at least one god. A leading underscore is cut from the name.
    for (;;) {
        const char *name = role_table[rand_below(role_count)].gods[rand_below(3)];
        if (name) return name[0] == '_' ? name + 1 : name;
    }
}

// "Moloch's", "Anhur's".
void possessive(const char *name, char *buffer, size_t size) {
    // The length test protects the look at the last letter when the name is empty. A name ending
    // in s takes a bare apostrophe, as in "Mars'", and a result too long for the buffer is cut
    // short.
    size_t n = std::strlen(name);
    std::snprintf(buffer, size, "%s'%s", name, n && name[n - 1] == 's' ? "" : "s");
}

bool is_priest_kind(const monster_kind *k) { return k == kind_of(mk_aligned_priest) || k == kind_of(mk_high_priest); }

// The grumbling lines of a priest that will not talk.
const char *const grumbles[] = {
    "Thou wouldst have words, eh?  I'll give thee a word or two!",
    "Talk?  Here is what I have to say!",
    "Pilgrim, I would speak no longer with thee.",
};

// Whether the protection the hero has lasts: from outside, the race or the
// role's experience.
bool hero_has_lasting_protection() {
    return hero.properties[prop_protection].intrinsic & (from_outside | from_race_level | from_role_level);
}

}  // namespace

bool priest_coaligned(const monster *priest) { return priest_own_alignment(priest) == hero.alignment_type; }

bool altar_is_shrine(const monster *priest) {
    if (priest->extension_length < priest_extension_size) return false;
    const uint8_t *ext = monster_extension(priest);
    // create_roaming_minion does not fill in the altar's square, so the coordinates are checked
    // before they index the map.
    if (!within_map_array(ext[2], ext[3])) return false;
    const map_cell &altar = level_cell(ext[2], ext[3]);
    // The altar must still stand, still be a shrine and still serve the priest's own god.
    // Converting or destroying it therefore turns the answer to false at once, with no flag to
    // update.
    return altar.terrain == terrain_altar && (altar.flags & altar_shrine) &&
           altar_mask_alignment(altar.flags) == priest_own_alignment(priest);
}

const char *priest_phrase(const monster *m, char *buffer, int size, bool hallucinated, bool show_invisible) {
    const monster_kind *k = m->kind;
    const char *kind_name = hallucinated ? random_monster_name() : k->name;
    const char *god = hallucinated ? random_god_name() : god_name_of(priest_own_alignment(m));
    const char *invisible = show_invisible ? "invisible " : "";
    size_t room = static_cast<size_t>(size);
    bool roaming_kind = is_priest_kind(k) || k == kind_of(mk_angel);
    // A minion of another kind has no priestly title and gets the short form, its kind followed by
    // its god.
    if (m->minion && !roaming_kind) {
        std::snprintf(buffer, room, "the %s%s of %s", invisible, kind_name, god);
        return buffer;
    }
    // The optional words each carry their own trailing blank, so an empty one leaves no gap in the
    // final phrase.
    const char *guardian = k == kind_of(mk_angel) && m->tameness > 0 ? "guardian " : "";
    char kind_part[80] = "";
    // Priest kinds leave out their kind name because the title already says it, giving "the high
    // priest of" a god. An Angel keeps its kind name and gets no title.
    if (!is_priest_kind(k)) std::snprintf(kind_part, sizeof kind_part, "%s ", kind_name);
    char title[40] = "";
    if (k != kind_of(mk_angel)) {
        // Byte 1 may be read as the renegade mark only when the temple_priest flag is clear,
        // because a tending priest keeps its room number there.
        bool renegade = !m->temple_priest && m->extension_length >= priest_extension_size && monster_extension(m)[1];
        std::snprintf(title, sizeof title, "%s%s%s", renegade ? "renegade " : "",
                      k == kind_of(mk_high_priest) ? "high " : "",
                      hallucinated ? "poohbah " : m->female ? "priestess " : "priest ");
    }
    std::snprintf(buffer, room, "the %s%s%s%sof %s", invisible, guardian, kind_part, title, god);
    return buffer;
}

void fix_restored_priest(monster *priest, bool from_bones) {
    // Records that do not come from bones keep the level they were made with.
    if (!from_bones || !priest->temple_priest || priest->extension_length < priest_extension_size) return;
    uint8_t *ext = monster_extension(priest);
    ext[4] = static_cast<uint8_t>(hero.level.dungeon);
    ext[5] = static_cast<uint8_t>(hero.level.level);
}

void remove_offlevel_priests() {
    for (monster *m = fmon; m; m = m->next) {
        if (m->hit_points <= 0 || !m->temple_priest || m->extension_length < priest_extension_size) continue;
        const uint8_t *ext = monster_extension(m);
        // The hero's level is narrowed to a byte in the same way as the stored one, so both sides
        // compare alike.
        if (ext[4] != static_cast<uint8_t>(hero.level.dungeon) || ext[5] != static_cast<uint8_t>(hero.level.level))
            remove_monster_no_corpse(m);
    }
}

bool in_sanctuary(const monster *m, int x, int y) {
    if (m) {
        const monster_kind *k = m->kind;
        // These kinds ignore sanctuary, and they are sorted out before the temple is looked at.
        if (kind_has2(k, mf2::minion_kind) || k == kind_of(mk_death) || k == kind_of(mk_pestilence) ||
            k == kind_of(mk_famine))
            return false;
        // When a monster is given, its own square replaces the coordinates passed in.
        x = m->x;
        y = m->y;
    }
    if (hero_sinned()) return false;
    int temple = temple_of_rooms(hero.rooms_here);
    // The hero and the square must lie in the same temple. A hero outside any temple has number 0
    // and gets no protection.
    if (!temple || !within_map_array(x, y) || temple != temple_of_rooms(rooms_at_square(x, y, room_temple))) return false;
    monster *priest = find_temple_priest(temple);
    // Protection hangs on the priest as much as on the altar: anger the priest or change the
    // altar's god, and the sanctuary is gone.
    return priest && altar_is_shrine(priest) && priest_coaligned(priest) && priest->peaceful;
}

// ---------------------------------------------------------------------------
// Entering a temple

namespace {

void untended_temple() {
    switch (rand_below(3)) {
        case 0: msg_you("have an eerie feeling..."); break;
        case 1: msg_you_feel("like you are being watched."); break;
        default: show_message("A shiver runs down your %s.", hero_body_part(body_spine)); break;
    }
    // Four times out of five nothing more happens; the ghost comes on the remaining roll of 0.
    if (rand_below(5)) return;
    monster *ghost = spawn_monster(mk_ghost, hero.x, hero.y, 0);
    if (!ghost) return;
    if (!hero_blind() || hero_perceives_monster(ghost)) show_message("An enormous ghost appears next to you!");
    else msg_you("sense a presence close by!");
    ghost->peaceful = false;
    set_kill_alignment_value(ghost);
    if (gflags.verbose) msg_you("are frightened to death, and unable to move.");
    set_multi_count(-3);
    wake_message = "You regain your composure.";
}

}  // namespace

void enter_temple(int room) {
    // A hero who was already in a temple before this move gets no second greeting, so walking
    // about inside stays quiet.
    if (temple_of_rooms(hero.rooms_before)) return;
    monster *priest = find_temple_priest(room);
    if (!priest) {
        untended_temple();
        return;
    }
    // Settled before anything below can turn the priest hostile.
    bool shrine = altar_is_shrine(priest);
    bool on_sanctum = same_level(hero.level, dungeon_landmarks.sanctum);
    // This is also true for a high priest in the endgame dungeon. There on_sanctum is false, so
    // the hero hears the ordinary "Pilgrim" line but gets no feeling message, because of the
    // return further down.
    bool sanctum = priest->kind == kind_of(mk_high_priest) && (on_sanctum || in_endgame_dungeon(hero.level));
    bool can_speak = priest->can_move && !priest->asleep && gflags.sound;
    if (can_speak) {
        if (!hero_sees_monster(priest)) {
            show_message("A nearby voice intones:");
        } else if (sanctum && !hero_hallucinating()) {
            // The sanctum's priest is not named by its god.
            priest->temple_priest = false;
            // The flag is down just while the name is put together and must go up again at once,
            // since find_temple_priest and in_own_temple depend on it.
            show_message("%s intones:", monster_the_name_cap(priest));
            priest->temple_priest = true;
        } else {
            show_message("%s intones:", monster_the_name_cap(priest));
        }
    }
    if (on_sanctum) {
        // The first entry turns a peaceful priest hostile even if it cannot speak. On later
        // entries it is already hostile and has just the shorter line.
        if (priest->peaceful) {
            if (can_speak) {
                msg_quoted_speech("Infidel, you have entered Moloch's Sanctum!");
                msg_quoted_speech("Be gone!");
            }
            priest->peaceful = false;
            set_kill_alignment_value(priest);
        } else if (can_speak) {
            msg_quoted_speech("You desecrate this place by your presence!");
        }
    } else if (can_speak) {
        msg_quoted_speech("Pilgrim, you enter a %s place!", shrine ? "sacred" : "desecrated");
    }
    if (sanctum) return;
    // The sense of peace needs the shrine, the shared god and a hero who has not sinned; one who
    // has merely strayed still feels it.
    if (shrine && priest_coaligned(priest) && !hero_sinned()) msg_you("experience a strange sense of peace.");
    else msg_you("have a%s forbidding feeling...", shrine ? " strange" : "");
}

// ---------------------------------------------------------------------------
// Talking to a priest and giving to the temple

namespace {

// The reward for an offering of o, with g gold left.
void reward_offering(monster *priest, long o) {
    // The limits grow with the hero's level. At level 5, a gift under 1000 earns thanks at best,
    // under 2000 a blessing and under 3000 possibly protection.
    long level = hero.experience_level;
    long g = hero.gold;
    bool coaligned = priest_coaligned(priest);
    if (o == 0) {
        msg_quoted_speech("Thou shalt regret thine action!");
        if (coaligned) change_alignment_record(-1);
    } else if (o < 200 * level) {
        // Small gifts are weighed against what the hero kept: 600 gold given with 1201 left is
        // mocked, with 1200 left it is thanked.
        if (g > 2 * o) {
            msg_quoted_speech("Cheapskate.");
        } else {
            msg_quoted_speech("I thank thee for thy contribution.");
            record_exercise(attr_wis, true);
        }
    } else if (o < 400 * level) {
        msg_quoted_speech("Thou art indeed a pious individual.");
        // The blessing takes a gift of more than half of what remains, that is, over a third of
        // the gold held before.
        if (g < 2 * o) {
            if (coaligned && hero_sinned()) change_alignment_record(1);
            msg_quoted_speech("I bestow upon thee a blessing.");
            // The new time, 500 to 999 turns, is added to what is still running, so repeated gifts
            // build up.
            set_property_timeout(prop_clairvoyant,
                                 static_cast<int32_t>(property_timeout(prop_clairvoyant)) + rand_below(500) + 500);
        }
    } else if (o < 600 * level && hero.divine_protection < 20 &&
               (hero.divine_protection < 9 || !rand_below(hero.divine_protection))) {
        // Below 9 points the reward is certain. From 9 to 19 it comes with a chance of one in the
        // current points, so one in 9 at 9. A failed roll, 20 points or a gift of 600 times the
        // level or more goes to the last branch and buys no protection.
        msg_quoted_speech("Thy devotion has been rewarded.");
        // A hero with lasting protection gains one point. Otherwise the property itself is
        // granted, and two to four points come with it if there were none; points already held are
        // kept unchanged.
        if (hero_has_lasting_protection()) {
            ++hero.divine_protection;
        } else {
            hero.properties[prop_protection].intrinsic |= from_outside;
            if (!hero.divine_protection) hero.divine_protection = 2 + rand_below(3);
        }
    } else {
        msg_quoted_speech("Thy selfless generosity is deeply appreciated.");
        if (g < 2 * o && coaligned) {
            // The record is wiped back to 0 when it is negative and over 5000 turns have passed
            // since the last cleansing. Failing either, the gift adds 2 to the record.
            if (hero_strayed() && turn_count - hero.cleansed_turn > 5000) {
                hero.alignment_record = 0;
                hero.cleansed_turn = static_cast<int32_t>(turn_count);
            } else {
                change_alignment_record(2);
            }
        }
    }
}

}  // namespace

void temple_priest_chat(monster *priest) {
    // Consulting a priest, whatever comes of it, is a religious act.
    ++hero.conduct[conduct_religious];
    bool coaligned = priest_coaligned(priest);
    // A fleeing priest refuses everyone. A roaming one also refuses a strayed hero of its own
    // faith, whereas a temple priest lets that hero go on to the tests below.
    if (priest->fleeing || (!priest->temple_priest && coaligned && hero_strayed())) {
        show_message("%s doesn't want anything to do with you!", monster_the_name_cap(priest));
        priest->peaceful = false;
        return;
    }
    // A roaming priest or Angel fails the temple test, so talking to it ends here and makes it
    // hostile.
    if (!in_own_temple(priest, priest->x, priest->y) || !priest->peaceful || !priest->can_move || priest->asleep) {
        // Being spoken to frees a sleeping or paralysed priest. The timer is cleared along with
        // the flag so that no old count is left running.
        if (priest->asleep || !priest->can_move) {
            show_message("%s breaks out of %s reverie!", monster_the_name_cap(priest), possessive_pronoun(priest));
            priest->asleep = false;
            priest->can_move = true;
            priest->paralysis_timer = 0;
        }
        priest->peaceful = false;
        msg_quoted_speech("%s", grumbles[rand_below(3)]);
        return;
    }
    if (!altar_is_shrine(priest)) {
        msg_quoted_speech("Begone!  Thou desecratest this holy place with thy presence.");
        priest->peaceful = false;
        return;
    }
    if (hero.gold <= 0) {
        if (!coaligned || hero_strayed()) {
            show_message("%s is not interested.", monster_the_name_cap(priest));
            return;
        }
        if (priest->gold <= 0) {
            show_message("%s preaches the virtues of poverty.", monster_the_name_cap(priest));
        } else {
            // A priest with a single coin gives that one; otherwise it gives two, so its purse
            // cannot drop below zero.
            int alms = priest->gold == 1 ? 1 : 2;
            show_message("%s gives you %s for an ale.", monster_the_name_cap(priest), alms == 1 ? "one bit" : "two bits");
            priest->gold -= alms;
            hero.gold += alms;
            gflags.status_redraw = true;
        }
        record_exercise(attr_wis, true);
        return;
    }
    show_message("%s asks you for a contribution for the temple.", monster_the_name_cap(priest));
    // The offer is settled before reward_offering starts, which then reads the hero's gold as it
    // stands after the gift.
    reward_offering(priest, offer_bribe(priest));
}

// ---------------------------------------------------------------------------
// The god's lightning

namespace {

// The edge of the temple's floor the bolt comes from for a hero standing in
// one of its doors, or (picked at random) elsewhere.
void bolt_from_wall(const room_info &r, int *sx, int *sy) {
    *sx = hero.x;
    *sy = hero.y;
    // A door lies one square outside the floor, so the bolt starts from the opposite edge and
    // crosses the whole temple. With floor from x 10 to 16 and the hero at 9, it starts at x 16 in
    // the hero's row.
    bool in_door = is_door_type(level_cell(hero.x, hero.y).terrain);
    if (in_door && hero.x == r.lx - 1) *sx = r.hx;
    else if (in_door && hero.x == r.hx + 1) *sx = r.lx;
    else if (in_door && hero.y == r.ly - 1) *sy = r.hy;
    else if (in_door && hero.y == r.hy + 1) *sy = r.ly;
    else
        switch (rand_below(4)) {
            // Each choice changes one coordinate and keeps the hero's other one, so the start
            // shares a row or column with the hero.
            case 0: *sy = r.ly; break;
            case 1: *sy = r.hy; break;
            case 2: *sx = r.lx; break;
            default: *sx = r.hx; break;
        }
}

}  // namespace

void shrine_god_strikes_hero(monster *) {
    int temple = temple_of_rooms(hero.rooms_here);
    monster *priest = find_temple_priest(temple);
    if (!priest || !altar_is_shrine(priest)) return;
    const uint8_t *ext = monster_extension(priest);
    int sx = ext[2], sy = ext[3];
    // The altar is the first choice of source. It will not do when the hero stands on it or is out
    // of line with it, and then a wall takes its place.
    if ((hero.x == sx && hero.y == sy) || !lined_up(hero.x, hero.y, sx, sy)) {
        // The temple number carries the offset, which must come off before it indexes the room
        // table.
        bolt_from_wall(room_table[temple - room_number_offset], &sx, &sy);
        if (!lined_up(hero.x, hero.y, sx, sy)) return;
    }
    const char *god = god_name_of(priest_own_alignment(priest));
    switch (rand_below(3)) {
        case 0: show_message("%s roars in anger:  \"Thou shalt suffer!\"", god); break;
        case 1: {
            char owner[80];
            possessive(god, owner, sizeof owner);
            show_message("%s voice booms:  \"How darest thou harm my servant!\"", owner);
            break;
        }
        default: show_message("%s roars:  \"Thou dost profane my shrine!\"", god); break;
    }
    // Each difference of comparisons gives -1, 0 or 1, the step toward the hero. With the source
    // at x 10 and the hero at 5 it is 0 - 1, so -1.
    fire_ray(-(10 + ray_lightning), 6, sx, sy, (hero.x > sx) - (hero.x < sx), (hero.y > sy) - (hero.y < sy));
    record_exercise(attr_wis, false);
}

// ---------------------------------------------------------------------------
// The priest's moves

int priest_turn(monster *priest) {
    // A priest outside its temple gets -1 and has done nothing yet.
    if (!in_own_temple(priest, priest->x, priest->y)) return -1;
    const uint8_t *ext = monster_extension(priest);
    // The goal is drawn anew each turn from the nine squares centred on the altar, so an
    // undisturbed priest wanders around it.
    int gx = ext[2] + rand_below(3) - 1, gy = ext[3] + rand_below(3) - 1;
    bool approach = true, keep_in_line = true;
    // Conflict sets even a peaceful priest on the hero, unless it resists.
    if (!priest->peaceful || (has_property(prop_conflict) && !monster_resists_damage(priest, ring_class, 0, false))) {
        // A squared distance below 3 means adjacent, diagonals included: those squares give 1 or
        // 2, while two squares off gives 4.
        if (squared_distance(priest->x, priest->y, hero.x, hero.y) < 3) {
            if (has_property(prop_displaced)) msg_your("displaced image doesn't fool %s!", monster_the_name(priest));
            monster_attacks_hero(priest);
            return 0;
        }
        if (std::strchr(hero.rooms_here, static_cast<char>(ext[1]))) {
            // A priest that cannot see the hero keeps the altar as its goal but still stops
            // holding its line.
            if (priest->can_see && monster_sees_hero(priest)) {
                gx = hero.x;
                gy = hero.y;
            }
            keep_in_line = false;
        }
    } else if (hero_is_invisible()) {
        keep_in_line = false;
    }
    return stationary_monster_step(priest, false, approach, false, keep_in_line, priest->x, priest->y, gx, gy);
}
