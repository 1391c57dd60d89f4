// Monster creation: the random choice of a kind (with its weight cache) and
// of a kind of a class, the level and hit points of a new monster, the
// making of the record with everything its kind implies, peacefulness,
// groups, birth counts, the alignment worth of a kill, and the two users
// that make monsters next to the hero.

#include "monsters/monster_creation.h"

#include <cctype>
#include <cstdlib>

#include "core/commands.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/light_sources.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/roles.h"
#include "core/turn_cycle.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_life.h"
#include "monsters/worms.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/objects.h"
#include "objects/random_objects.h"
#include "storage/game_end.h"

// Picks monster kinds by weight, builds monster records and places them on the map. A spawn
// settles the square first, then the kind, the birth count and the record, and after that level,
// hit points, peacefulness, special traits, groups and equipment, since later steps read what
// earlier ones stored. Random draws share a weight cache that is filled when its total is
// negative, trimmed when a kind reaches its birth limit, and dropped through the reset call.
// Groups re-enter the spawn routine with an explicit kind, which keeps them from founding further
// groups.
int32_t kind_weight_total = -1;
uint8_t kind_weights[random_kind_limit] = {};
uint32_t quest_leader_id = 0;

namespace {

bool hero_carries_amulet() { return hero.carried_specials & carry_amulet; }

// The alignment code of the current level: bits 4..6 of its special-level
// flags, else of its dungeon's flags. Looked up at most once per turn, and
// again after a level change and whenever the weight cache is dropped: a
// level entered during a turn would otherwise be stocked with the
// alignment of the level just left.
int64_t alignment_looked_up_at = -1;
level_id alignment_looked_up_on = {-1, -1};

// Gives 0 when neither the special level nor the dungeon has a code; alignment_weight_bonus acts
// on 1, 2 and 4. The answer is kept in a static, keyed by turn and level.
int level_alignment_code() {
    static int code = 0;
    int64_t &looked_up_at = alignment_looked_up_at;
    level_id &looked_up_on = alignment_looked_up_on;
    if (looked_up_at == world_clock && looked_up_on == hero.level) return code;
    looked_up_at = world_clock;
    looked_up_on = hero.level;
    code = 0;
    if (const special_level_info *special = find_special_level(hero.level))
        code = (special->flags & dungeon_alignment_mask) >> dungeon_alignment_shift;
    // A special level whose own code is 0 also falls back to its dungeon. The range test guards
    // the table index.
    if (!code && hero.level.dungeon >= 0 && hero.level.dungeon < dungeon_table_size)
        code = (dungeons[hero.level.dungeon].flags & dungeon_alignment_mask) >> dungeon_alignment_shift;
    return code;
}

// Rebuilds the weight cache for the current level and hero; false when
// every kind is excluded (the total stays 0).
bool rebuild_kind_weights() {
    // Set to 0 before anything else, so a level where every kind is excluded is remembered as
    // empty and rndmonst does not rebuild at each draw.
    kind_weight_total = 0;
    int k = 0;
    while (k < random_kind_limit && excluded_from_random(k)) kind_weights[k++] = 0;
    if (k == random_kind_limit) return false;

    int z = generation_difficulty();
    // The allowed band depends on place and hero: with z 12 and a hero of level 8, difficulties 2
    // to 10 pass (12 / 6 and 20 / 2).
    int lowest = z / 6;
    int highest = (z + hero.experience_level) / 2;
    bool rogue = on_rogue_level();
    bool elemental_plane = in_endgame() && !on_astral_level();
    bool hell = in_hellish_dungeon(hero.level);
    for (; k < random_kind_limit; ++k) {
        kind_weights[k] = 0;
        const monster_kind *p = kind_of(k);
        int difficulty = kind_difficulty[k];
        if (difficulty < lowest || difficulty > highest) continue;
        if (rogue && !std::isupper(static_cast<unsigned char>(monster_classes[p->mclass].symbol))) continue;
        if (elemental_plane && plane_rejects_kind(p)) continue;
        if (excluded_from_random(k)) continue;
        if (hell && (p->generation & mgen::never_in_hell)) continue;
        int weight = kind_frequency(p) + alignment_weight_bonus(p);
        // Weights are stored in a byte, and the draw in rndmonst relies on none being negative. A
        // weight of 0 is legal and means the kind is never drawn.
        if (weight < 0 || weight > 127) panic("rndmonst: bad count [#%d: %d]", k, weight);
        kind_weights[k] = static_cast<uint8_t>(weight);
        kind_weight_total += weight;
    }
    // True does not promise a positive total: the difficulty band may have left every weight at 0,
    // so rndmonst tests the total itself.
    return true;
}

// Whether mkclass leaves the kind out: gone, of a forbidden generation, or
// one of the four generic race kinds.
bool mkclass_skips(int k, uint16_t forbidden) {
    // Both passes of mkclass use this filter. They must skip the same kinds, or the roll would not
    // match the sum it was made from.
    if (kind_gone(k)) return true;
    if (kind_of(k)->generation & forbidden) return true;
    return k == mk_orc || k == mk_giant || k == mk_human || k == mk_elf;
}

// A random square for a new monster (kind none: any monster). Unfit squares
// are drawn again without counting; the number of draws is bounded so that
// a level with no fit square fails instead of looping.
bool random_spawn_square(const monster_kind *kind, int flags, int *out_x, int *out_y) {
    constexpr int draw_limit = 4 * map_columns * map_rows;
    // A throwaway record that carries just the kind, because the square test takes a monster; it
    // is never linked into the level.
    monster probe = {};
    probe.kind = kind;
    int fit = 0;
    for (int draw = 0; draw < draw_limit; ++draw) {
        int x = 2 + rand_below(77);
        int y = rand_below(map_rows);
        if (!spot_is_valid_for(x, y, &probe, flags & spawn::accept_water)) continue;
        ++fit;
        *out_x = x;
        *out_y = y;
        // In play a square out of the hero's sight is preferred. After 50 fit squares in view, the
        // next fit one is taken even if visible; while a level is being made, sight does not
        // matter.
        if (making_level || !is_in_sight(x, y) || fit > 50) return true;
    }
    // When the draws run out, the outputs still hold the last fit square, although it is in view.
    return fit > 0;
}

bool is_bat(int k) { return k == mk_bat || k == mk_giant_bat || k == mk_vampire_bat; }

bool hero_wields_excalibur() {
    const object *weapon = hero_wielded_weapon();
    return weapon && weapon->artifact == 1;
}

// The kind-dependent settings of step "by class" of a new monster.
void apply_class_traits(monster *m, int k) {
    // Runs after the monster is on the map and after the peacefulness roll, so it can read the
    // square and override the roll.
    const monster_kind *p = m->kind;
    int x = m->x, y = m->y;
    switch (p->mclass) {
        case mclass_mimic: set_mimic_disguise(m); break;
        case mclass_nymph:
        case mclass_jabberwock:
            // Four times in five the monster starts asleep, but never while the hero carries the
            // Amulet.
            if (rand_below(5) && !hero_carries_amulet()) m->asleep = true;
            break;
        case mclass_leprechaun: m->asleep = true; break;
        case mclass_orc:
            if (hero_race.monster_kind == mk_elf) m->peaceful = false;
            break;
        case mclass_spider:
        case mclass_snake:
            // The object comes first so that a hiding kind finds something to hide under on the
            // next line. In play it hides only if an object already lies there.
            if (making_level) make_random_object_at(any_class, x, y, true);
            if (kind_has1(p, mf1::hides_under) && current_level.objects[x][y]) m->hidden = true;
            break;
        case mclass_unicorn:
            // This overrides the earlier roll, and even spawn::hostile: a unicorn whose alignment
            // has the hero's sign starts peaceful.
            if (kind_has2(p, mf2::likes_gems) && sign_of(p->alignment) == sign_of(hero.alignment_type)) m->peaceful = true;
            break;
        case mclass_bat:
            if (is_bat(k) && in_hellish_dungeon(hero.level)) change_monster_speed(m, 2, nullptr);
            break;
        case mclass_sea:
            if (is_water_square(x, y)) m->hidden = true;
            break;
        default: break;
    }
    if (k == mk_stalker || k == mk_black_light) {
        m->invisible = true;
        m->permanently_invisible = true;
    }
}

// The special monsters' items and the counts of the kinds the game keeps
// track of. Items only when the monster may have an inventory. Returns the
// record to use from then on (naming a ghost may replace it).
monster *apply_special_kind(monster *m, const monster_kind *kind, int k, int flags) {
    // 0 stands for no item. The counters below advance even when spawn::no_inventory suppresses
    // the item.
    int item = 0;
    switch (k) {
        case mk_vlad_the_impaler: item = kind_candelabrum; break;
        case mk_wizard_of_vadova:
            m->arch_villain = true;
            ++gflags.villain_created;
            // The count was raised just above, so 1 means this is the first one made; later ones
            // get no book.
            if (gflags.villain_created == 1 && on_earth_level()) item = kind_spellbook_dig;
            break;
        case mk_croesus: item = kind_two_handed_sword; break;
        case mk_ghost:
            ++gflags.ghosts_created;
            if (!(flags & spawn::no_ghost_name)) m = set_monster_name(m, random_ghost_name());
            break;
        case mk_djinni: ++gflags.djinn_created; break;
        case mk_pestilence: item = kind_potion_sickness; break;
        default:
            if (kind->sound == sound_nemesis) item = kind_bell_of_opening;
            break;
    }
    if (item && !(flags & spawn::no_inventory)) give_item(m, item);
    return m;
}

// Needs m->level to be set already, because it serves as the number of dice. For kinds of level 50
// and up it also replaces that level.
int starting_hit_points(monster *m, int k) {
    const monster_kind *p = m->kind;
    if (p->mclass == mclass_golem) return golem_hit_points(k);
    if (k == mk_death || k == mk_pestilence || k == mk_famine) return roll_dice(10, 8);
    if (p->level >= 50) {
        // For these kinds the table level encodes the hit points: 106 gives 2 * 106 - 12 = 200 hit
        // points and a real level of 200 / 4 = 50.
        int hp = 2 * p->level - 12;
        m->level = static_cast<uint8_t>(hp / 4);
        return hp;
    }
    // The kind number separates grown dragons from the babies. At level 15 they roll 75 to 120 hit
    // points, and in the endgame they get the full 120.
    if (p->mclass == mclass_dragon && k > mk_baby_yellow_dragon)
        return in_endgame() ? 8 * m->level : roll_dice(m->level, 4) + 4 * m->level;
    if (m->level > 0) {
        int hp = roll_dice(m->level, 8);
        return on_home_elemental_plane(p) ? 3 * hp : hp;
    }
    // Level 0 would mean rolling no dice, so such monsters get 1 to 4 hit points instead.
    return roll_die(4);
}

}  // namespace

// ---------------------------------------------------------------------------
// Choosing a kind

bool excluded_from_random(int k) {
    // An invalid number counts as excluded, so callers need no range test before asking.
    if (!valid_kind_number(k)) return true;
    const monster_kind *p = kind_of(k);
    if (p->generation & (mgen::unique | mgen::not_random)) return true;
    if (kind_gone(k)) return true;
    if (in_hellish_dungeon(hero.level)) return p->alignment > 0;
    return p->generation & mgen::hell_only;
}

// Code 1 favours negative alignments, 2 those near zero and 4 positive ones. A kind of alignment
// 12 gains 8 / 8 = 1, 8 / 4 = 2 or 32 / 8 = 4 respectively.
int alignment_weight_bonus(const monster_kind *kind) {
    int a = kind->alignment;
    switch (level_alignment_code()) {
        case 1: return (20 - a) / 8;
        case 2: return (20 - std::abs(a)) / 4;
        case 4: return (20 + a) / 8;
        default: return 0;
    }
}

bool plane_rejects_kind(const monster_kind *kind) {
    // Elementals are settled before the tests for each plane: they are accepted at home and
    // nowhere else, whatever their movement or resistances.
    if (kind->mclass == mclass_elemental) return !on_home_elemental_plane(kind);
    if (on_earth_level()) return false;
    if (on_water_level()) return !kind_has1(kind, mf1::swims);
    if (on_fire_level()) return !(kind->resistances & mres::fire);
    if (on_air_level()) {
        bool floats_in_air = (kind_has1(kind, mf1::flies) && kind->mclass != mclass_trapper) ||
                             kind->mclass == mclass_eye || kind_has1(kind, mf1::amorphous) ||
                             kind->mclass == mclass_ghost || kind->mclass == mclass_vortex ||
                             kind == kind_of(mk_air_elemental);
        return !floats_in_air;
    }
    return false;
}

int reset_kind_weight_cache(int k) {
    // Dropping the total also forgets the alignment lookup, so the next rebuild reads the code of
    // the current level.
    if (k == -1) {
        kind_weight_total = -1;
        alignment_looked_up_at = -1;
    } else if (k >= 0 && k < random_kind_limit) {
        // Removes one kind without a rebuild: a total of 200 and a weight of 5 leave 195. Zeroing
        // the weight makes a repeated call harmless, and a negative total stays negative, so a
        // pending rebuild still happens.
        kind_weight_total -= kind_weights[k];
        kind_weights[k] = 0;
    }
    return k;
}

const monster_kind *rndmonst() {
    // In the quest dungeon six draws in seven ask for a quest enemy; if there is none, the
    // ordinary draw follows.
    if (in_quest_dungeon(hero.level) && rand_below(7)) {
        if (const monster_kind *enemy = quest_enemy_kind()) return enemy;
    }
    if (kind_weight_total < 0 && !rebuild_kind_weights()) return nullptr;
    if (kind_weight_total <= 0) return nullptr;
    // Walks the weights until the roll is used up. With weights 3, 0, 2 and a roll of 4, the
    // remainder goes 1, 1, -1 and the third kind is chosen; a zero weight can never end the walk.
    int r = roll_die(kind_weight_total);
    int k = 0;
    for (; k < random_kind_limit; ++k) {
        r -= kind_weights[k];
        if (r <= 0) break;
    }
    // Catches a cache that no longer agrees with the exclusion rules: the draw is reported and
    // fails rather than yielding a forbidden kind.
    if (k >= random_kind_limit || excluded_from_random(k)) {
        impossible("rndmonst: bad `mndx' [#%d]", k);
        return nullptr;
    }
    return kind_of(k);
}

// Two passes: the first adds up the frequencies of the eligible kinds, the second spends a roll on
// them in the same order. The kinds of a class must stand together in the table, since the first
// pass stops at the first kind of another class.
const monster_kind *mkclass(int monster_class, int allow) {
    if (monster_class < 1 || monster_class >= monster_class_count) {
        impossible("mkclass called with bad class!");
        return nullptr;
    }
    int first = 0;
    while (first < random_kind_limit && kind_of(first)->mclass != monster_class) ++first;
    if (first == random_kind_limit) return nullptr;

    // Bits given in allow are taken out of the ban, so mgen::unique there lets unique kinds be
    // chosen.
    uint16_t forbidden = (mgen::not_random | mgen::unique) & ~static_cast<uint16_t>(allow);
    int half_difficulty = generation_difficulty() / 2;
    int sum = 0;
    for (int k = first; k < random_kind_limit && kind_of(k)->mclass == monster_class; ++k) {
        if (mkclass_skips(k, forbidden)) continue;
        // Kinds are in rising strength: past the level's strength the pass may stop.
        if (sum && kind_difficulty[k] > half_difficulty && kind_difficulty[k] != kind_difficulty[k - 1] &&
            rand_below(2))
            break;
        sum += kind_frequency(kind_of(k));
    }
    if (sum == 0) return nullptr;

    // The second pass needs no class test or early stop: the roll is at most the sum, so it is
    // used up among the kinds already counted.
    int n = roll_die(sum);
    int k = first;
    for (; k < random_kind_limit; ++k) {
        if (mkclass_skips(k, forbidden)) continue;
        const monster_kind *p = kind_of(k);
        // With frequencies 2 and 3 and a roll of 3, the first kind leaves 1. If the extra
        // decrement below applies, that becomes 0 and the weaker kind wins.
        n -= kind_frequency(p);
        // Weaker kinds are favoured while the hero's level is low, except
        // among kinds of one level.
        if (n > 0 && adjusted_monster_level(p) > 2 * hero.experience_level && k + 1 < monster_kind_count &&
            kind_of(k + 1)->level != p->level)
            --n;
        if (n <= 0) break;
    }
    if (k >= random_kind_limit) return nullptr;
    return kind_of(k);
}

// ---------------------------------------------------------------------------
// The new monster's numbers

int adjusted_monster_level(const monster_kind *kind) {
    int k = monsndx(kind);
    int base = kind->level;
    if (k == mk_wizard_of_vadova) {
        // Each recorded death of this kind raises the next one by a level, up to 49.
        int level = base + kind_vitals[k].died;
        return level > 49 ? 49 : level;
    }
    // A provisional value: starting_hit_points works out the real level of such kinds from the
    // table level.
    if (base >= 50) return 50;
    int z = generation_difficulty();
    // Base 10 at difficulty 25 gives 10 + 15 / 5 = 13, and a hero of level 18 adds 8 / 4 = 2,
    // making 15, which is also the cap of 10 * 3 / 2. A place easier than the base costs one
    // level.
    int level = z < base ? base - 1 : base + (z - base) / 5;
    if (hero.experience_level > base) level += (hero.experience_level - base) / 4;
    int cap = base * 3 / 2;
    if (cap > 49) cap = 49;
    if (level > cap) level = cap;
    return level < 0 ? 0 : level;
}

int golem_hit_points(int kind) {
    switch (kind) {
        case mk_straw_golem:
        case mk_paper_golem: return 20;
        case mk_rope_golem: return 30;
        case mk_gold_golem:
        case mk_leather_golem:
        case mk_flesh_golem: return 40;
        case mk_wood_golem:
        case mk_clay_golem: return 50;
        case mk_stone_golem:
        case mk_glass_golem: return 60;
        case mk_iron_golem: return 80;
        default: return 0;
    }
}

// The first rule that matches decides, so the kind's own flags outrank quest role, race and
// alignment. Kinds that reach the last line are rolled afresh at each call, and two calls may
// disagree.
bool born_peaceful(const monster_kind *kind) {
    if (kind_has2(kind, mf2::peaceful)) return true;
    if (kind_has2(kind, mf2::hostile)) return false;
    if (kind->sound == sound_leader || kind->sound == sound_guardian) return true;
    if (kind->sound == sound_nemesis) return false;
    if (kind->flags2 & hero_race.love_mask) return true;
    if (kind->flags2 & hero_race.hate_mask) return false;
    int a = kind->alignment;
    if (sign_of(a) != sign_of(hero.alignment_type)) return false;
    if (a < 0 && hero_carries_amulet()) return false;
    if (kind_has2(kind, mf2::minion_kind)) return hero.alignment_record >= 0;
    // The floor of -15 keeps the argument below at 1 or more; at that floor the first roll is
    // always 0, so nothing is peaceful. With record 0 and alignment 4 the chance is 15/16 times
    // 5/6, about 78 percent.
    int record = hero.alignment_record < -15 ? -15 : hero.alignment_record;
    return rand_below(record + 16) && rand_below(std::abs(a) + 2);
}

// Reads m->peaceful, so it must run after the last change to it; make_group calls it again for
// that reason.
void set_kill_alignment_value(monster *m) {
    const monster_kind *kind = m->kind;
    int a = kind->alignment;
    if ((m->temple_priest || m->minion) && m->extension_length >= 1) {
        // Priests and minions serve the alignment their extension names.
        int own = static_cast<int8_t>(monster_extension(m)[0]);
        // -128 is a marker, not a strength, so it is kept as it is instead of being multiplied.
        a = own == -128 ? -128 : 5 * own;
    }
    bool coaligned = sign_of(a) == sign_of(hero.alignment_type);
    int magnitude = std::abs(a);
    int value;
    if (kind->sound == sound_leader) {
        value = -20;
    } else if (a == -128) {
        value = m->peaceful ? 0 : 20;
    } else if (kind_has2(kind, mf2::peaceful)) {
        // Killing a peaceful one costs three times the magnitude, with a minimum of 5: alignment 3
        // gives -15 when peaceful and 15 when not.
        int b = magnitude > 5 ? magnitude : 5;
        value = m->peaceful ? -3 * b : 3 * b;
    } else if (kind_has2(kind, mf2::hostile)) {
        value = coaligned ? 0 : (magnitude > 5 ? magnitude : 5);
    } else if (coaligned) {
        int b = magnitude > 3 ? magnitude : 3;
        value = m->peaceful ? -3 * b : b;
    } else {
        value = magnitude;
    }
    // Priests' and minions' five-fold alignments can exceed a byte's range.
    if (value > 127) value = 127;
    if (value < -127) value = -127;
    m->alignment_value = static_cast<int8_t>(value);
}

// ---------------------------------------------------------------------------
// Births

int kind_birth_limit(int kind) {
    if (kind == mk_nazgul) return 9;
    if (kind == mk_erinys) return 3;
    return 120;
}

bool count_birth(int kind, bool count_it, bool from_bones) {
    if (!valid_kind_number(kind)) return false;
    kind_vital &v = kind_vitals[kind];
    const monster_kind *p = kind_of(kind);
    int limit = kind_birth_limit(kind);
    // Taken before the flags and the count change, so the birth that reaches the limit still
    // reports true: with 119 born, the 120th is allowed and then makes the kind extinct.
    bool could = v.born < limit && !kind_gone(kind);
    if (kind_is_unique(p)) v.flags |= vital_extinct;
    // The counter stops at 255 instead of wrapping to 0, which would reopen the limit.
    if (count_it && (!from_bones || could) && v.born < 255) ++v.born;
    if (v.born >= limit && !(p->generation & mgen::not_random) && !(v.flags & vital_extinct)) {
        v.flags |= vital_extinct;
        // The kind must leave the weight cache at once, or rndmonst could draw it and report a bad
        // index.
        reset_kind_weight_cache(kind);
    }
    return could;
}

// ---------------------------------------------------------------------------
// Making a monster

monster *spawn_monster(int kind_number, int x, int y, int flags) {
    if (kind_number != -1 && !valid_kind_number(kind_number)) {
        impossible("spawn_monster: bad kind %d", kind_number);
        return nullptr;
    }
    const monster_kind *kind = kind_number == -1 ? nullptr : kind_of(kind_number);
    // Remembered now because kind is filled in later. Only a kind chosen by chance brings a group,
    // so group members, spawned by number, do not start groups of their own.
    bool by_chance = !kind;
    int water = flags & spawn::accept_water;
    map_pos spot;
    // Asked for on the hero's square (it then stands next to the hero).
    bool at_hero = (x || y) && x == hero.x && y == hero.y;

    // The square.
    if (x || y) {
        // Coordinates 0, 0 ask for a random square; any others must lie on the playable map.
        if (!on_playable_map(x, y)) return nullptr;
        if (at_hero && !making_level) {
            if (!nearest_free_spot_flags(&spot, x, y, kind, water)) return nullptr;
            x = spot.x;
            y = spot.y;
        }
    } else if (!random_spawn_square(kind, flags, &x, &y)) {
        return nullptr;
    }
    monster *there = unburied_monster_at(x, y);
    // A monster without hit points left does not block the square.
    if (there && there->hit_points > 0) {
        if (!(flags & spawn::shift_if_taken) || !nearest_free_spot_flags(&spot, x, y, kind, water)) return nullptr;
        x = spot.x;
        y = spot.y;
    }

    // The kind.
    if (kind) {
        // A kind asked for by number is refused only when genocided; extinction does not stop it
        // here.
        if (kind_genocided(kind_number)) return nullptr;
    } else {
        monster probe = {};
        // Up to 51 kinds are drawn to find one that suits the square, and if none does, the last
        // one drawn is used.
        for (int tries = 0; tries <= 50; ++tries) {
            kind = rndmonst();
            if (!kind) return nullptr;
            probe.kind = kind;
            if (spot_is_valid_for(x, y, &probe, water)) break;
        }
        kind_number = monsndx(kind);
    }
    count_birth(kind_number, !(flags & spawn::uncounted), false);

    // The record.
    int extension = kind->extension_length;
    if (flags & spawn::pet_extension) extension += pet_extension_size;
    else if (flags & spawn::minion_extension) extension += minion_extension_size;
    monster *m = create_monster_record(kind, extension);
    m->next = fmon;
    fmon = m;
    if (kind->sound == sound_leader) quest_leader_id = m->id;
    // The level must come before the hit points, which are rolled from it and may in turn rewrite
    // it.
    m->level = static_cast<uint8_t>(adjusted_monster_level(kind));
    m->hit_points = m->max_hit_points = starting_hit_points(m, kind_number);

    if (kind_has2(kind, mf2::female)) m->female = true;
    else if (kind_has2(kind, mf2::male)) m->female = false;
    else m->female = rand_below(2);

    // Trap types count from 1, so type t is bit t - 1. Mindless kinds do not get this knowledge of
    // pits and holes.
    if (dungeon_landmarks.dovarod_dungeon && hero.level.dungeon == dungeon_landmarks.dovarod_dungeon &&
        !kind_has1(kind, mf1::mindless))
        m->known_traps |= (1u << (trap_pit - 1)) | (1u << (trap_hole - 1));
    if (kind->sound == sound_leader) m->known_traps |= 1u << (trap_magic_portal - 1);

    m->facing_right = x < hero.x;
    // Must come before the class traits, which look at the monster's square for objects and water.
    put_monster_at(m, x, y);
    m->can_move = true;
    m->can_see = true;
    m->peaceful = !(flags & spawn::hostile) && born_peaceful(kind);

    apply_class_traits(m, kind_number);
    if (emits_light(kind)) new_light_source(x, y, 1, light_owner_monster, m);

    int changer = kind_number == mk_chameleon     ? shape_changer_chameleon
                  : kind_number == mk_doppelganger ? shape_changer_doppelganger
                  : kind_number == mk_sandestin    ? shape_changer_sandestin
                                                   : shape_changer_none;
    if (changer && !has_property(prop_protection_from_shape_changers)) {
        m->shape_changer = static_cast<uint8_t>(changer);
        // The local kind and kind_number keep naming the original, so the later steps go by the
        // shape changer and not by the form it took.
        change_monster_form(m, rndmonst(), false, false);
    }
    // The returned record must be used from here on, since naming a ghost can replace it.
    m = apply_special_kind(m, kind, kind_number, flags);

    if (!making_level) {
        if (at_hero) {
            update_square(m->x, m->y);
            guess_hero_position(m);
        }
    } else {
        // While a level is being made, ordinary demons and the three listed kinds sleep four times
        // in five, unless the hero carries the Amulet.
        bool ordinary_demon = kind_has2(kind, mf2::demon) && !kind_has2(kind, mf2::lord | mf2::prince);
        bool sleeper = kind_number == mk_wumpus || kind_number == mk_long_worm || kind_number == mk_giant_eel;
        if ((ordinary_demon || sleeper) && !hero_carries_amulet() && rand_below(5)) m->asleep = true;
    }

    // Overrides the peacefulness roll in both directions: such a prince starts peaceful, unless
    // the hero wields Excalibur.
    if (kind->sound == sound_bribe && kind_has2(kind, mf2::demon) && kind_has2(kind, mf2::prince)) {
        m->invisible = m->permanently_invisible = true;
        m->peaceful = true;
        m->provoked = false;
        if (hero_wields_excalibur()) {
            m->peaceful = false;
            m->tameness = 0;
        }
    }

    if (kind_number == mk_long_worm) {
        m->worm_number = static_cast<uint8_t>(free_worm_number());
        // Number 0 means that no worm slot was free; the worm then has no tail. Otherwise it
        // starts with 0 to 4 segments.
        if (m->worm_number) {
            int segments = rand_below(5);
            init_worm(m, segments);
            if (segments) place_worm_tail_randomly(m, m->x, m->y);
        }
    }
    set_kill_alignment_value(m);

    if (by_chance) {
        // A kind marked for both sizes that loses this coin toss goes on to the large group: 10
        // two times in three, else 3.
        if ((kind->generation & mgen::small_groups) && rand_below(2))
            make_group(kind, x, y, 3);
        else if (kind->generation & mgen::large_groups)
            make_group(kind, x, y, rand_below(3) ? 10 : 3);
    }

    if (!(flags & spawn::no_inventory)) {
        if (has_attack_type(kind, attack_weapon)) give_starting_weapons(m);
        give_starting_items(m);
        // Armour is put on last, once the starting items are in the inventory.
        mon_wear_armor(m, true);
    } else if (m->minvent) {
        // The weapon pointer and the worn mask refer to the freed items, so they are cleared along
        // with the list.
        free_monster_items(m);
        m->minvent = nullptr;
        m->wielded = nullptr;
        m->worn_mask = 0;
    }

    if (!(flags & spawn::no_strategy)) {
        if (kind_has3(kind, mf3::waits)) m->strategy |= strategy_wait_for_hero;
        if (kind_has3(kind, mf3::stays_close)) m->strategy |= strategy_keep_near_post;
    }
    if (!making_level) update_square(m->x, m->y);
    return m;
}

void make_group(const monster_kind *leader, int x, int y, int n) {
    if (!leader || n < 1) return;
    // Low-level heroes meet smaller groups: a roll of 7 gives 1 member below level 3, 3 below
    // level 5 and 7 from then on, and never less than 1.
    int count = roll_die(n);
    if (hero.experience_level < 3) count /= 4;
    else if (hero.experience_level < 5) count /= 2;
    if (count < 1) count = 1;
    int kind = monsndx(leader);
    int from_x = x, from_y = y;
    while (count-- > 0) {
        // A member that would be peaceful stays away: a group is hostile.
        if (born_peaceful(leader)) continue;
        map_pos spot;
        // Each search starts from the previous member's square, so the group spreads outward from
        // the leader. A failed search still uses up one of the count.
        if (!nearest_free_spot(&spot, from_x, from_y, leader)) continue;
        from_x = spot.x;
        from_y = spot.y;
        monster *member = spawn_monster(kind, spot.x, spot.y, 0);
        if (!member) continue;
        // The spawn made its own peacefulness roll, so hostility is forced here and the worth of
        // the kill is worked out again to match.
        member->peaceful = false;
        member->provoked = false;
        set_kill_alignment_value(member);
    }
}

// ---------------------------------------------------------------------------
// Users

bool create_monsters_near_hero(int count, int kind) {
    bool perceived = false;
    bool ask = gflags.debug_mode;
    while (count-- > 0) {
        // The first prompt that makes nothing ends the asking; that round and the remaining ones
        // use the requested kind.
        if (ask) {
            if (create_monster_by_prompt()) {
                perceived = true;
                continue;
            }
            ask = false;
        }
        int x = hero.x, y = hero.y;
        map_pos wet;
        // The giant eel serves only to find a square that suits a swimmer; the monster itself is
        // still drawn at random for that square.
        if (kind == -1 && hero_under_water() && nearest_free_spot(&wet, x, y, kind_of(mk_giant_eel))) {
            x = wet.x;
            y = wet.y;
        }
        monster *m = spawn_monster(kind, x, y, 0);
        if (m && hero_perceives_monster(m)) perceived = true;
    }
    return perceived;
}

int use_bag_of_tricks(object *bag) {
    if (!bag || bag->kind != kind_bag_of_tricks) {
        impossible("bad bag o' tricks");
        return 0;
    }
    if (bag->enchantment < 1) {
        show_message("Nothing happens.");
        return 0;
    }
    // The enchantment holds the remaining charges. One is spent before the attempt, so it is lost
    // even if nothing appears.
    --bag->enchantment;
    int count = 1;
    // One use in 23 brings 2 to 8 monsters instead of one.
    if (!rand_below(23)) count += 1 + rand_below(7);
    bool made = false;
    while (count-- > 0)
        if (spawn_monster(-1, hero.x, hero.y, 0)) made = true;
    if (made) record_discovery(kind_bag_of_tricks, true, true);
    return made;
}
