// Punishment: the heavy iron ball chained to the hero by a scroll or an
// angry god, and its end, when the chain goes and the ball stays behind as
// an ordinary heavy iron ball.

#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "display/map_memory.h"
#include "dungeon/ball_and_chain.h"
#include "dungeon/dungeon.h"
#include "magic/magic.h"
#include "monsters/monster_kinds.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/objects.h"

namespace {

// A form the chain cannot hold: it flows, whirls or has no body.
bool form_slips_chains() {
    const monster_kind *form = hero_form();
    return kind_has1(form, mf1::amorphous | mf1::unsolid) || form->mclass == mclass_vortex ||
           hero.polyform_kind == mk_air_elemental;
}

object *new_plain_object(int kind) {
    object *o = make_object(kind, false, false);
    if (o) o->weight = static_cast<uint32_t>(object_weight(o));
    return o;
}

// The chain leaves the slots and the map, and the ball is no longer the
// punishment's; the chain itself is left to the caller.
void unchain(object *chain) {
    if (chain && chain->location == loc_floor) {
        int x = chain->x, y = chain->y;
        remove_object(chain);
        update_square(x, y);
    }
    if (chain) clear_worn_object(chain);
    if (worn_ball) {
        object *ball = worn_ball;
        ball->enchantment = 0;
        clear_worn_object(ball);
    }
    hero.ball_chain_felt = 0;
}

}  // namespace

void punish_hero(object *scroll) {
    msg_you("are being punished for your misbehavior!");
    if (worn_ball) {
        msg_your("iron ball gets heavier.");
        worn_ball->weight += scroll && scroll->cursed ? 320 : 160;
        return;
    }
    if (form_slips_chains()) {
        show_message("A ball and chain appears, then falls away.");
        if (object *ball = new_plain_object(kind_heavy_iron_ball)) place_dropped_object(ball);
        return;
    }
    object *chain = new_plain_object(kind_iron_chain);
    object *ball = new_plain_object(kind_heavy_iron_ball);
    if (!chain || !ball) {
        if (chain) dealloc_obj(chain);
        if (ball) dealloc_obj(ball);
        return;
    }
    ball->enchantment = 1;
    Setworn(chain, worn_bit_chain);
    Setworn(ball, worn_bit_ball);
    if (hero_engulfed()) return;
    lay_ball_and_chain();
    if (hero_blind()) note_ball_chain_background();
    update_square(hero.x, hero.y);
}

void remove_ball_and_chain() {
    object *chain = worn_chain;
    unchain(chain);
    if (chain && chain->location == loc_free) dealloc_obj(chain);
}

void unchain_ball_or_chain(object *o) {
    if (o == worn_chain) unchain(o);
    else if (o == worn_ball) remove_ball_and_chain();
    else clear_worn_object(o);
}
