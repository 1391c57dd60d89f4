// What the hero makes of the monsters around: whether the hero sees or
// senses a monster, whether a square frightens a monster away, and whether
// a monster next to the hero breaks off a long action.

#include "core/commands.h"
#include "core/hero.h"
#include "core/movement.h"
#include "display/map_memory.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_turn.h"
#include "monsters/worms.h"
#include "objects/object.h"
#include "objects/object_kinds.h"

namespace {

// Answers yes-or-no questions about sight and fear without changing the monster or the hero.
// hero_sees_monster covers vision, hero_perceives_monster adds sensing, and
// monster_interrupts_hero rules out harmless cases before ending with that wider test. On the way
// it asks square_scares_monster about the hero's own square. All four accept a null monster or one
// without a kind and answer false.
bool scroll_of_scare_monster_at(int x, int y) {
    for (const object *o = current_level.objects[x][y]; o; o = o->nexthere)
        if (o->kind == kind_scroll_scare_monster) return true;
    return false;
}

// Kinds that nothing on a square frightens.
bool never_scared(const monster *m) {
    const monster_kind *k = m->kind;
    // A blind or peaceful monster counts as fearless too, so neither a scroll nor an engraving
    // stops it.
    if (m->shopkeeper || m->vault_guard || m->arch_villain || !m->can_see || m->peaceful) return true;
    if (k->mclass == mclass_human) return true;
    if (kind_has2(k, mf2::minion_kind) && k->alignment > 0) return true;
    for (int kind : {mk_angel, mk_death, mk_pestilence, mk_famine, mk_minotaur})
        if (k == kind_of(kind)) return true;
    return false;
}

}  // namespace

bool hero_sees_monster(const monster *m) {
    if (!m || !m->kind || m->x == 0) return false;
    bool by_sight;
    // A numbered long worm is judged by its segments, not by the square of its head alone.
    if (m->kind == kind_of(mk_long_worm) && m->worm_number) {
        by_sight = worm_segment_visible(m);
    } else {
        // Infravision stands in for light, not for a clear line: the square must still pass
        // is_could_see.
        by_sight = is_in_sight(m->x, m->y) ||
                   (!hero_blind() && hero_has_infravision() && kind_has3(m->kind, mf3::infravisible) &&
                    is_could_see(m->x, m->y));
    }
    return by_sight && (!m->invisible || hero_sees_invisible()) && !m->hidden && !m->buried && !hero_buried();
}

bool hero_perceives_monster(const monster *m) {
    return m && m->kind && m->x != 0 && (hero_sees_monster(m) || sense_monster(m));
}

bool square_scares_monster(int x, int y, const monster *m) {
    if (!m || !m->kind || !on_playable_map(x, y) || never_scared(m)) return false;
    if (scroll_of_scare_monster_at(x, y)) return true;
    if (readable_engraving_has("Roveviru", x, y)) return true;
    // An altar works on vampires alone, after the scroll and engraving that work on others as
    // well.
    return m->kind->mclass == mclass_vampire && level_cell(x, y).terrain == terrain_altar;
}

bool monster_interrupts_hero(const monster *m) {
    if (!m || !m->kind || m->buried) return false;
    if (m->disguise_type == disguise_map_feature || m->disguise_type == disguise_object) return false;
    // While hallucinating the hero is interrupted even by a peaceful monster.
    if (m->peaceful && !hero_hallucinating()) return false;
    if (m->hidden && kind_has1(m->kind, mf1::hides | mf1::hides_under)) return false;
    if (kind_without_attacks(m->kind) || !m->can_move || m->asleep) return false;
    if (square_scares_monster(hero.x, hero.y, m)) return false;
    return hero_perceives_monster(m);
}
