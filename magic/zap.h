#pragma once
// Zapping: the zap command and the effect dispatcher that wands and the
// hero's wand-like spells share, the effects on the hero's own person and
// the non-directional effects.

struct object;

// The z command; nonzero when game time passed.
int zap_command();
// Spends a charge, or wrests the last one out of a wand at 0 (1 time in
// 121); 1 when the wand gave one, 0 when it had nothing to give.
int use_wand_charge(object *wand);
// The cursed wand's accident: it explodes in the hero's hands and is used up.
void wand_explodes(object *wand);
// The effect of a wand or wand-like spell in the direction of hero.dx,
// hero.dy and hero.dz.
void weffects(object *o);
// Light, secret door detection, create monster, wishing, enlightenment.
void zap_nondirectional(object *o);
// The wand or spell strikes the hero (ordinary: zapped or cast at oneself;
// not ordinary: the energy of a broken wand); the hit points to lose, which
// the caller takes.
int wand_hits_self(object *o, bool ordinary);
// A zap down at the ridden steed; true when the steed took the effect.
bool zap_at_steed(object *o);
// A zap of an immediate kind straight up or down; true when it was seen.
bool zap_vertical(object *o);
