// Temple priests and the roaming aligned priests and Angels: their making,
// with the extension that records the altar they serve.

#include "monsters/temple_priests.h"

#include <cstring>

#include "core/hero.h"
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

namespace {

constexpr uint32_t every_trap = 0xFFFFFFFFu;

// The extension of a record made without one, sized for the altar data.
monster *with_priest_extension(monster *m) {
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
    mask &= altar_alignment_mask & ~altar_shrine;
    if (mask == 0) return alignment_none;
    if (mask == 4) return 1;
    return mask - 2;
}

monster *create_temple_priest(level_id level, room_info *temple, int x, int y, bool sanctum) {
    if (monster *there = monster_at(x + 1, y); there && !there->buried) rloc(there, false);
    monster *m = spawn_monster(sanctum ? mk_high_priest : mk_aligned_priest, x + 1, y, 0);
    if (!m) return nullptr;
    m = with_priest_extension(m);
    uint8_t *ext = monster_extension(m);
    int alignment = altar_mask_alignment(level_cell(x, y).flags);
    ext[0] = static_cast<uint8_t>(static_cast<int8_t>(alignment));
    ext[1] = static_cast<uint8_t>((temple ? room_index(temple) : 0) + room_number_offset);
    ext[2] = static_cast<uint8_t>(x);
    ext[3] = static_cast<uint8_t>(y);
    ext[4] = static_cast<uint8_t>(level.dungeon);
    ext[5] = static_cast<uint8_t>(level.level);
    m->temple_priest = true;
    m->peaceful = true;
    make_watchful(m);
    set_kill_alignment_value(m);
    if (sanctum && alignment == alignment_none && same_level(level, dungeon_landmarks.sanctum))
        give_item(m, kind_amulet_of_vadova);
    for (int books = rand_below(3) + 2; books > 0; --books)
        if (object *book = make_random_object(spellbook_class, false)) add_to_minv(m, book);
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
    if (kind != mk_aligned_priest && kind != mk_angel) return nullptr;
    if (monster *there = monster_at(x, y); there && !there->buried) rloc(there, false);
    monster *m = spawn_monster(kind, x, y, spawn::minion_extension);
    if (!m) return nullptr;
    m = with_priest_extension(m);
    uint8_t *ext = monster_extension(m);
    ext[0] = static_cast<uint8_t>(static_cast<int8_t>(alignment));
    m->minion = true;
    if (peaceful >= 0) m->peaceful = peaceful != 0;
    ext[1] = alignment == hero.alignment_type && !m->peaceful;
    make_watchful(m);
    set_kill_alignment_value(m);
    return m;
}

void make_temple_priest(room_info *temple, int x, int y, bool high) {
    create_temple_priest(hero.level, temple, x, y, high);
}

monster *make_aligned_monster(int kind, int x, int y, int alignment_mask, int peaceful) {
    if (kind == mk_aligned_priest || kind == mk_angel)
        return create_roaming_minion(kind, altar_mask_alignment(alignment_mask), x, y, peaceful);
    // Only priests and Angels carry an alignment of their own; any other
    // kind is made as it comes, and the level's record sets its peace.
    return spawn_monster(kind, x, y, 0);
}

int temple_of_rooms(const char *rooms) {
    for (; *rooms; ++rooms) {
        int index = static_cast<uint8_t>(*rooms) - room_number_offset;
        if (index >= 0 && index < room_table_size && room_table[index].kind == room_temple)
            return static_cast<uint8_t>(*rooms);
    }
    return 0;
}

bool in_own_temple(const monster *priest, int x, int y) {
    if (!priest->temple_priest || priest->extension_length < priest_extension_size) return false;
    const uint8_t *ext = monster_extension(priest);
    if (ext[4] != hero.level.dungeon || ext[5] != hero.level.level) return false;
    return std::strchr(rooms_at_square(x, y, room_temple), static_cast<char>(ext[1])) != nullptr;
}

monster *find_temple_priest(int room) {
    if (!room) return nullptr;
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
    if (altar.terrain != terrain_altar || altar_mask_alignment(altar.flags) != static_cast<int8_t>(ext[0])) {
        priest->temple_priest = false;
        priest->minion = true;
        ext[1] = 0;
    }
}
