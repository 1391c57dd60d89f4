// Monsters attacking from afar: volleys thrown or fired from their packs,
// polearm thrusts, spat venom and breath. A missile flies square by square
// (the same flight serves traps and explosions), meeting the monsters and
// the hero on its way; breath is a ray of the ray engine.

#include <cstdio>
#include <cstdlib>

#include "combat/combat.h"
#include "combat/monster_combat.h"
#include "core/attributes.h"
#include "core/flags.h"
#include "core/front_end.h"
#include "core/hero.h"
#include "core/map_geometry.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/text_utils.h"
#include "core/turn_cycle.h"
#include "core/window_port.h"
#include "display/glyph_buffer.h"
#include "display/glyphs.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"
#include "magic/beams.h"
#include "magic/magic.h"
#include "magic/rays.h"
#include "monsters/monster.h"
#include "monsters/monster_death.h"
#include "monsters/monster_reactions.h"
#include "monsters/monster_turn.h"
#include "monsters/shops.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"
#include "objects/worn_items.h"
#include "storage/game_end.h"

// Chooses a monster's distance attack, checks that its target lies on a usable line, and carries
// the attack through to whatever it strikes. Firing and spitting pass one object at a time to
// monster_missile_flight, which steps it across the map, hands it to missile_hits_monster or
// missile_reaches_hero, and lets drop_missile settle where it ends. Breathing shares only the
// aiming and then calls fire_ray. Aim travels through target_direction, which lined_up fills with
// the raw offset, so the attacks call lined_up first and reduce the result to a unit step with
// sign_of. The launcher picked by choose_ranged_weapon travels through chosen_launcher, and the
// missile's current square through beam_hit_position.
direction_offset target_direction = {0, 0};

namespace {

// Missiles, best first.
const int ranged_preferences[] = {
    kind_dwarvish_spear, kind_silver_spear,  kind_elven_spear,   kind_spear,        kind_orcish_spear,
    kind_javelin,        kind_shuriken,      kind_ya,            kind_silver_arrow, kind_elven_arrow,
    kind_arrow,          kind_orcish_arrow,  kind_crossbow_bolt, kind_silver_dagger, kind_elven_dagger,
    kind_dagger,         kind_orcish_dagger, kind_knife,         kind_flint,        kind_rock,
    kind_loadstone,      kind_luckstone,     kind_dart,          kind_cream_pie,
};
static_assert(sizeof ranged_preferences / sizeof ranged_preferences[0] == 24);

// Pole weapons, best first.
const int pole_preferences[] = {
    kind_halberd, kind_bardiche, kind_spetum,         kind_bill_guisarme, kind_voulge,
    kind_ranseur, kind_guisarme, kind_glaive,         kind_lucern_hammer, kind_bec_de_corbin,
    kind_fauchard, kind_partisan, kind_lance,
};
static_assert(sizeof pole_preferences / sizeof pole_preferences[0] == 13);

// The first carried of the launchers, or none.
object *first_carried(monster *m, std::initializer_list<int> kinds) {
    for (int kind : kinds)
        if (object *o = select_carried_kind(m, kind)) return o;
    return nullptr;
}

int kind_skill(int kind) { return object_kinds[kind].skill; }
bool two_handed(int kind) { return object_kinds[kind].bits & kb_big; }

// The launcher the ammunition needs (the no-launcher marker for none), or
// none when the monster carries no such launcher.
object *launcher_for(monster *m, int kind) {
    // Ammunition carries the negated skill of its launcher, so arrows have -skill_bow. Any other
    // skill yields the no_launcher marker, which is not null: callers read null as "needs a
    // launcher and has none".
    switch (kind_skill(kind)) {
        case -skill_bow: return first_carried(m, {kind_yumi, kind_elven_bow, kind_bow, kind_orcish_bow});
        case -skill_sling: return select_carried_kind(m, kind_sling);
        case -skill_crossbow: return select_carried_kind(m, kind_crossbow);
        default: return &no_launcher;
    }
}

object *first_uncursed(monster *m, int kind) {
    for (object *o = m->minvent; o; o = o->next)
        if (o->kind == kind && !o->cursed) return o;
    return nullptr;
}

}  // namespace

// Returns the first usable missile in a fixed order: eggs, a kop's cream pies, boulders for those
// able to throw them, pole weapons at short range, then the preference table. It returns null when
// nothing fits. A non-null result leaves the matching launcher, the pole itself or the no_launcher
// marker in chosen_launcher.
object *choose_ranged_weapon(monster *m) {
    chosen_launcher = &no_launcher;
    if (object *egg = select_carried_kind(m, kind_egg)) return egg;
    if (m->kind->mclass == mclass_kop)
        if (object *pie = select_carried_kind(m, kind_cream_pie)) return pie;
    if (kind_has2(m->kind, mf2::throws_boulders))
        if (object *boulder = select_carried_kind(m, kind_boulder)) return boulder;
    // The limit is a squared distance: an offset of 3 and 2 gives 13 and passes, 3 and 3 gives 18
    // and fails. This is wider than the thrust limit of 5 in monster_fires_at_hero, so a pole can
    // be chosen at a distance where that method then ends without an attack.
    if (squared_distance(m->x, m->y, m->believed_x, m->believed_y) <= 13 && is_could_see(m->x, m->y)) {
        bool strong = kind_has2(m->kind, mf2::strong);
        bool shielded = m->worn_mask & worn_bit_shield;
        for (int kind : pole_preferences) {
            // Two-handed poles need a strong monster with no shield on, and silver ones are passed
            // over by monsters that silver hurts.
            if (two_handed(kind) && (!strong || shielded)) continue;
            if (kind_material(kind) == mat_silver && silver_sensitive(m->kind)) continue;
            if (object *pole = select_carried_kind(m, kind)) {
                chosen_launcher = pole;
                return pole;
            }
        }
    }
    for (int kind : ranged_preferences) {
        // Gems have no entries of their own in the table apart from the stones listed. They are
        // tried as sling ammunition just before darts, and only by monsters that do not like gems,
        // since the others keep them. A cursed loadstone is skipped.
        if (kind == kind_dart && !kind_has2(m->kind, mf2::likes_gems))
            if (object *sling = select_carried_kind(m, kind_sling))
                for (object *o = m->minvent; o; o = o->next)
                    if (o->object_class == gem_class && (o->kind != kind_loadstone || !o->cursed)) {
                        chosen_launcher = sling;
                        return o;
                    }
        chosen_launcher = &no_launcher;
        if (kind_skill(kind) < 0) {
            chosen_launcher = launcher_for(m, kind);
            // A cursed weapon in hand blocks a switch to the launcher, so the kind is skipped by
            // clearing chosen_launcher. The test compares against the marker too, so kinds with a
            // negative skill that need no launcher are also skipped while weapon_check is 0.
            if (m->wielded && m->wielded->cursed && m->wielded != chosen_launcher && m->weapon_check == 0)
                chosen_launcher = nullptr;
        }
        if (!chosen_launcher) continue;
        object *o = kind == kind_loadstone ? first_uncursed(m, kind) : select_carried_kind(m, kind);
        // Artifacts are not thrown away, nor is a cursed weapon that is being wielded. Loadstones
        // skip this test because first_uncursed has already filtered them.
        if (!o || (kind != kind_loadstone && (o->artifact || (o == m->wielded && o->cursed)))) continue;
        return o;
    }
    return nullptr;
}

object *monster_carrying_kind(monster *m, int kind) {
    for (object *o = m->minvent; o; o = o->next)
        if (o->kind == kind) return o;
    return nullptr;
}

// Uses up one item of a stack. With more than one left the object stays valid and is only
// reweighed; the last one is freed, so the caller must not touch the pointer afterwards.
void monster_uses_up_object(monster *m, object *o) {
    if (o->quantity > 1) {
        --o->quantity;
        o->weight = static_cast<uint32_t>(object_weight(o));
        return;
    }
    obj_extract_self(o);
    if (o->worn_mask) {
        // The worn bits are cleared on both monster and object before the property update, and the
        // mask is saved first because the object's own copy is zeroed. A mask with nothing but the
        // weapon bit grants no worn property to take away.
        uint32_t mask = o->worn_mask;
        m->worn_mask &= ~mask;
        o->worn_mask = 0;
        if (mask & ~worn_bit_weapon) mon_worn_property(m, o, false, true);
    }
    if (m->wielded == o) drop_weapon_if_unholdable(m, false);
    obfree(o, nullptr);
}

// ---------------------------------------------------------------------------
// Lining up

bool lined_up(int tx, int ty, int sx, int sy) {
    int dx = tx - sx, dy = ty - sy;
    // Stored before any test, so target_direction changes even when the answer is false. It holds
    // the full offset, not a unit step.
    target_direction = {static_cast<int8_t>(dx), static_cast<int8_t>(dy)};
    if (!dx && !dy) return false;
    int ax = std::abs(dx), ay = std::abs(dy);
    if (ax && ay && ax != ay) return false;
    if ((ax > ay ? ax : ay) >= 8) return false;
    // The hero's real square can use the vision already worked out for the hero. A monster aiming
    // at a wrong guess needs a sight line traced to that square.
    if (tx == hero.x && ty == hero.y) return is_could_see(sx, sy);
    return sight_line_clear(tx, ty, sx, sy);
}

// Aims at where the monster believes the hero to be, which can differ from the hero's real square.
// A true answer also guarantees a believed distance of 1 to 7, on which the 8 - distance rolls of
// the attacks rely.
bool monster_lined_up_with_hero(monster *m) { return lined_up(m->believed_x, m->believed_y, m->x, m->y); }

namespace {

int believed_distance(const monster *m) { return chebyshev_distance(m->x, m->y, m->believed_x, m->believed_y); }
bool hero_large_form() { return hero_monster.kind && hero_monster.kind->size >= size_large; }
bool poisoned_missile(const object *o) {
    int s = kind_skill(o->kind);
    return is_poisoned(o) && s >= -26 && s <= -22;
}
bool ammunition_skill(int s) { return s >= -skill_crossbow && s <= -skill_bow; }

// "the Longbow of Diana", "an arrow": the name a single missile goes by.
const char *missile_phrase(object *o) {
    const char *name = name_as_single(o, object_short_name);
    return has_proper_name(o) ? with_article_the(name) : with_article_a(name);
}

// The missile's name in a volley, seen from afar.
const char *missile_name(object *o) {
    int32_t quantity = o->quantity;
    // The quantity is set to 1 just for the naming call, so the message names a single missile,
    // and is restored before returning.
    o->quantity = 1;
    const char *name = name_from_afar(o, object_short_name);
    o->quantity = quantity;
    return name;
}

// The flight's blinding of the hero, applied when the missile has landed.
int blinding_noted = 0;

}  // namespace

// ---------------------------------------------------------------------------
// Where a missile ends

bool drop_missile(object *o, bool hit, int x, int y) {
    if (o->kind == kind_cream_pie || o->object_class == venom_class || (hit && o->kind == kind_egg)) {
        obfree(o, nullptr);
        return true;
    }
    int skill = kind_skill(o->kind);
    // After a hit, missiles in this skill range and rocks vanish two times in three, because
    // rand_below(3) is nonzero for 1 and 2. After a miss they survive this step.
    if (hit && ((skill >= -26 && skill <= -22) || o->kind == kind_rock) && rand_below(3)) {
        obfree(o, nullptr);
        return true;
    }
    if (level_trap *t = trap_at_spot(x, y); t && is_pit_kind(t->kind)) {
        if (monster *m = unburied_monster_at(x, y); m && m->trapped) {
            obfree(o, nullptr);
            return true;
        }
    }
    if (down_exit_kind(x, y) && send_object_downstairs(o, x, y, false)) return true;
    if (flooreffects(o, x, y, "fall")) return true;
    place_object(o, x, y);
    // Passive damage comes after placing, and only for a hit. The floor test that follows keeps an
    // object no longer lying there from being merged into the pile.
    if (hit) {
        if (x == hero.x && y == hero.y) passive_damage_to_object(&hero_monster, o, nullptr);
        else if (monster *m = unburied_monster_at(x, y)) passive_damage_to_object(m, o, nullptr);
    }
    if (o->location == loc_floor) merge_with_floor_pile(o);
    update_square(x, y);
    return false;
}

// ---------------------------------------------------------------------------
// A missile reaching a monster

bool missile_hits_monster(monster *m, object *o, int range, bool verbose) {
    bool mimic = m->disguise_type && m->disguise_type != disguise_monster;
    bool in_view = is_in_sight(beam_hit_position.x, beam_hit_position.y);
    // Lower armor class is harder to hit. With no adjustment, class 10 gives 15, so rolls of 16 to
    // 20 miss; class 0 gives 5, and only rolls of 1 to 5 hit.
    if (5 + mon_armor_class(m) + missile_target_adjust(m, o, false) < roll_die(20)) {
        // A miss on a monster disguised as something other than a monster prints nothing, so the
        // disguise is not given away. A hit reveals it.
        if (!mimic) {
            if (in_view) report_miss(missile_name(o), m);
            else if (verbose) show_message("It is missed.");
        }
        if (range) return false;
        drop_missile(o, false, m->x, m->y);
        return true;
    }
    if (o->object_class == potion_class) {
        if (mimic) reveal_mimic(m);
        m->asleep = false;
        if (in_view) o->appearance_seen = true;
        potion_shatters_on(m, o, false);
        return true;
    }
    int damage = weapon_damage_roll(o, m);
    // Zeroed before the hit is reported, so the message's punctuation matches the harm really
    // done.
    if (o->kind == kind_acid_venom && (m->resistances & mres::acid)) damage = 0;
    if (mimic) reveal_mimic(m);
    m->asleep = false;
    if (in_view) {
        queue_map_effect(m->x, m->y, map_effect_hit);
        report_hit(missile_name(o), m, damage_punctuation(damage));
    } else if (verbose) {
        show_message("%s is hit%s", monster_the_name_cap(m), damage_punctuation(damage));
    }
    if (poisoned_missile(o)) {
        if (m->resistances & mres::poison) {
            if (in_view) msg_the("poison doesn't seem to affect %s.", monster_the_name(m));
        } else if (rand_below(30)) {
            damage += roll_die(6);
        } else {
            // One poisoned hit in thirty is deadly: damage becomes the monster's whole remaining
            // hit points. The other twenty-nine add 1 to 6.
            if (in_view) msg_the("poison was deadly...");
            damage = m->hit_points;
        }
    }
    if (kind_material(o->kind) == mat_silver && silver_sensitive(m->kind)) {
        if (in_view) msg_the("silver sears %s flesh!", monster_possessive(m));
        else if (verbose) show_message("Its flesh is seared!");
    }
    if (o->kind == kind_acid_venom && is_in_sight(m->x, m->y)) {
        if (m->resistances & mres::acid) {
            if (in_view || verbose) show_message("%s is unaffected.", monster_the_name_cap(m));
            damage = 0;
        } else if (in_view) {
            msg_the("acid burns %s!", monster_the_name(m));
        } else if (verbose) {
            show_message("It is burned!");
        }
    }
    m->hit_points -= damage;
    if (m->hit_points < 1) {
        if (in_view || verbose) {
            bool lifeless = kind_is_nonliving(m->kind) || !hero_perceives_monster(m);
            show_message("%s is %s!", monster_the_name_cap(m), lifeless ? "destroyed" : "killed");
        }
        // Deaths while monsters are moving are not credited to the hero, and neither are those
        // from a boulder marked trapped with a negative range. Otherwise the hero gets the kill.
        if (gflags.monsters_moving || (o->kind == kind_boulder && range < 0 && o->trapped))
            monster_dies_maybe_corpse(m);
        else
            monster_killed_by_hero(m, 0);
    }
    int blinding_type = o->kind == kind_blinding_venom ? 10 : 254;
    if (m->hit_points > 0 && blindable_by_attack(nullptr, m, blinding_type, o)) {
        if (in_view && m->can_see)
            show_message("%s is blinded by %s.", monster_the_name_cap(m), with_article_the(object_short_name(o)));
        m->can_see = false;
        int blind = m->blind_timer + 20 + roll_die(25);
        // The timer is held to 127. A monster with 90 turns left and a roll of 25 would reach 135
        // and gets 127.
        m->blind_timer = static_cast<uint8_t>(blind > 127 ? 127 : blind);
    }
    int x = beam_hit_position.x, y = beam_hit_position.y;
    bool gone = drop_missile(o, true, x, y);
    // A range of -1 asks for the missile back: if it survived the drop, it is lifted off the floor
    // again and false tells the caller that it still owns the object. The flight loop never passes
    // -1, since its range is at least 0 there.
    if (!gone && range == -1) {
        obj_extract_self(o);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// The flight

namespace {

bool blocks_missile(int x, int y) {
    // The bounds test has to come first, because the cell lookup needs a valid square. Doors stop
    // a missile only when closed or locked.
    if (!on_playable_map(x, y)) return true;
    const map_cell &c = level_cell(x, y);
    return is_solid_type(c.terrain) || (c.terrain == terrain_door && (c.flags & (door_closed | door_locked)));
}

// A gem offered to a unicorn form: true when the flight ends there.
bool unicorn_catches(monster *thrower, object *o) {
    if (!hero_monster.kind || hero_monster.kind->mclass != mclass_unicorn ||
        !kind_has2(hero_monster.kind, mf2::likes_gems) || o->object_class != gem_class || o->kind > kind_violet_glass)
        return false;
    // This relies on the order of the kind numbers: those up to kind_last_gem are accepted as
    // gifts, and the rest up to kind_violet_glass are caught, identified and dropped. Higher kinds
    // were refused above and fly on as ordinary missiles.
    if (o->kind <= kind_last_gem) {
        msg_you("accept %s gift in the spirit in which it was intended.", monster_possessive(thrower));
        char name[message_line_size];
        std::snprintf(name, sizeof name, "%s", object_full_name(o));
        take_or_drop_object(o, "You catch, but drop, %s.", name, "You catch:");
    } else {
        msg_you("catch the %s.", object_short_name(o));
        msg_you("are not interested in %s junk.", monster_possessive(thrower));
        record_discovery(o->kind, true, false);
        place_dropped_object(o);
    }
    return true;
}

// The missile on the hero's square: true when its flight ends there.
bool missile_reaches_hero(monster *thrower, object *o, int range) {
    set_multi_count(0);
    if (unicorn_catches(thrower, o)) return true;
    if (o->object_class == potion_class) {
        if (!hero_blind()) o->appearance_seen = true;
        potion_shatters_on(&hero_monster, o, false);
        return true;
    }
    int hit = 0;
    int distance = thrower ? chebyshev_distance(thrower->x, thrower->y, hero.x, hero.y) : 0;
    // Closeness helps the aim, down to a floor of -4: distance 1 gives +2, distance 3 gives 0, and
    // distance 9 would give -6 but counts as -4. Without a thrower the distance is 0, which gives
    // +3.
    int reach = 3 - distance < -4 ? -4 : 3 - distance;
    bool cockatrice_egg = o->kind == kind_egg && is_petrifying_kind(o->corpse_kind);
    // An egg that cannot petrify is reported as an internal error and leaves hit at 0, so it is
    // treated as a miss.
    if (o->kind == kind_egg && !cockatrice_egg) {
        impossible("monster throwing egg type %d", o->corpse_kind);
    } else if (cockatrice_egg || o->kind == kind_cream_pie || o->kind == kind_blinding_venom) {
        // These missiles deal no damage of their own; their effect is the stoning or blinding
        // applied below.
        hit = thitu(8, 0, o, nullptr);
    } else {
        int damage = weapon_damage_roll(o, &hero_monster);
        if (damage < 1) damage = 1;
        int to_hit = 8 + o->enchantment + reach + (hero_large_form() ? 1 : 0);
        // The elf bonuses add up: an elf shooting an elven arrow from an elven bow gets +2 to hit
        // and +1 damage.
        if (thrower && kind_has2(thrower->kind, mf2::elf) && kind_skill(o->kind) == -skill_bow) {
            ++to_hit;
            if (thrower->wielded && thrower->wielded->kind == kind_elven_bow) ++to_hit;
            if (o->kind == kind_elven_arrow) ++damage;
        }
        hit = thitu(to_hit, damage, o, nullptr);
    }
    if (hit) {
        if (poisoned_missile(o))
            poison_hero(object_short_name(o), attr_str, object_name_for_death(o), -10);
        int blinding_type = o->kind == kind_blinding_venom ? 10 : 254;
        if (blindable_by_attack(thrower, &hero_monster, blinding_type, o)) {
            // Only recorded here. monster_missile_flight applies the blindness once its animation
            // has finished.
            blinding_noted = roll_die(25);
            if (o->kind == kind_cream_pie) {
                if (!hero_blind()) show_message("Yecch!  You've been creamed.");
                else msg_there("'s %s sticky all over your %s.", "something", hero_body_part(body_face));
            } else if (o->kind == kind_blinding_venom) {
                bool one_eyed = hero_monster.kind == kind_of(mk_floating_eye) || hero_monster.kind == kind_of(mk_cyclops);
                const char *eye = hero_body_part(body_eye);
                if (!hero_blind()) msg_the("venom blinds you.");
                else msg_your("%s sting%s.", one_eyed ? eye : plural_of(eye), one_eyed ? "s" : "");
            }
        }
        // A petrification already running is not restarted. A form that can become a stone golem
        // avoids the countdown, but only if the change succeeds; otherwise the timer of 5 starts.
        if (cockatrice_egg && !has_property(prop_stoned) && !hero_resists(prop_stoning_resistance, mres::stoning)) {
            if (turns_to_stone_golem(hero_monster.kind) && take_monster_form(mk_stone_golem)) {
                // The form escapes the stoning.
            } else {
                set_property_timeout(prop_stoned, 5);
                pending_killer_text[0] = 0;
                gflags.status_redraw = true;
            }
        }
    }
    halt_occupation();
    // A miss with range left passes the hero and flies on. On the last step it lands on the hero's
    // square.
    if (!hit && range > 0) return false;
    drop_missile(o, hit, hero.x, hero.y);
    return true;
}

}  // namespace

// Sends one item of the stack from x, y in steps of dx, dy. The item is consumed, placed or freed
// here. When the stack held a single item, that item is the caller's own object, so the caller's
// pointer may be dead on return. A null thrower is allowed.
void monster_missile_flight(monster *thrower, int x, int y, int dx, int dy, int range, object *stack) {
    beam_hit_position = {static_cast<int8_t>(x), static_cast<int8_t>(y)};
    object *o = stack;
    if (stack->quantity == 1) {
        // The weapon is released while the object is still in the pack, so the monster is not left
        // wielding something that has flown off.
        if (thrower && thrower->wielded == stack) monster_unwields_object(thrower, stack);
        obj_extract_self(stack);
    } else {
        o = splitobj(stack, 1);
        obj_extract_self(o);
    }
    o->worn_mask = 0;
    blinding_noted = 0;
    // One cursed missile in seven strays. The new direction is one of nine equally likely steps,
    // and the one with no movement drops the missile at the start.
    if (o->cursed && (dx || dy) && rand_below(7) == 0) {
        if (thrower && hero_sees_monster(thrower) && gflags.verbose) {
            if (ammunition_skill(kind_skill(o->kind))) show_message("%s misfires!", monster_the_name_cap(thrower));
            else show_message("%s as %s throws it!", the_name_with_verb(o, "slip"), monster_the_name(thrower));
        }
        dx = rand_below(3) - 1;
        dy = rand_below(3) - 1;
        if (!dx && !dy) {
            drop_missile(o, false, x, y);
            return;
        }
    }
    // The first square is tested before the animation starts, because the loop looks only one
    // square ahead of a missile already moving. The bars check takes the pointer's address and can
    // clear it, hence the null test before dropping.
    if (blocks_missile(x + dx, y + dy) ||
        (level_cell(x + dx, y + dy).terrain == terrain_iron_bars && object_hits_bars(&o, x, y, false, 0))) {
        if (o) drop_missile(o, false, x, y);
        return;
    }
    tmp_at(tmp_flash, hero_hallucinating() ? random_object_glyph() : object_glyph(o));
    bool ended = false;
    // Inside the body, range is the number of squares still to go after this one. A range of 3 is
    // seen as 2, 1 and 0, and the 0 tells the hit routines that a missile that misses must land.
    while (range-- > 0 && !ended) {
        beam_hit_position.x = static_cast<int8_t>(beam_hit_position.x + dx);
        beam_hit_position.y = static_cast<int8_t>(beam_hit_position.y + dy);
        int bx = beam_hit_position.x, by = beam_hit_position.y;
        if (monster *m = unburied_monster_at(bx, by)) {
            if (missile_hits_monster(m, o, range, gflags.verbose)) ended = true;
        } else if (bx == hero.x && by == hero.y) {
            if (missile_reaches_hero(thrower, o, range)) ended = true;
        } else {
            // The missile falls on this square when its range is spent, when the next square would
            // block it, or when it is over a sink.
            bool stop = !range || blocks_missile(bx + dx, by + dy) || level_cell(bx, by).terrain == terrain_sink;
            if (!stop && level_cell(bx + dx, by + dy).terrain == terrain_iron_bars &&
                object_hits_bars(&o, bx, by, rand_below(5) == 0, 0)) {
                stop = true;
                if (!o) ended = true;
            }
            if (stop && !ended) {
                drop_missile(o, false, bx, by);
                ended = true;
            } else if (!ended) {
                tmp_at(bx, by);
                pause_one_step();
            }
        }
    }
    // Reached only when the range was zero or less at the start: within the loop each branch ends
    // the flight once range is 0. The missile then drops on its starting square.
    if (!ended) drop_missile(o, false, beam_hit_position.x, beam_hit_position.y);
    tmp_at(beam_hit_position.x, beam_hit_position.y);
    pause_one_step();
    tmp_at(tmp_end, 0);
    // The new turns are added to whatever blindness is still running. If the hero can see even so,
    // the message says that the effect clears at once.
    if (blinding_noted) {
        hero.creamed_turns += blinding_noted;
        set_blindness(static_cast<int32_t>(property_timeout(prop_blinded)) + blinding_noted, false);
        if (!hero_blind()) msg_your("vision quickly clears.");
        blinding_noted = 0;
    }
}

// ---------------------------------------------------------------------------
// Firing, spitting and breathing

void monster_fires_at_hero(monster *m) {
    // Readying a weapon uses up the turn, so a successful wield returns without an attack.
    if (m->weapon_check == 1 || !m->wielded) {
        m->weapon_check = 2;
        if (monster_wields_chosen(m)) return;
    }
    object *missile = choose_ranged_weapon(m);
    if (!missile) return;
    int skill = kind_skill(missile->kind);
    if (skill == skill_polearms || skill == skill_lance) {
        // Only near squares can be reached: an offset of 2 and 1 gives 5 and is allowed, 2 and 2
        // gives 8 and is not.
        if (squared_distance(m->x, m->y, m->believed_x, m->believed_y) > 5 || !is_could_see(m->x, m->y)) return;
        if (hero_sees_monster(m)) show_message("%s thrusts %s.", monster_the_name_cap(m), missile_phrase(missile));
        int damage = weapon_damage_roll(missile, &hero_monster);
        if (damage < 1) damage = 1;
        int distance = chebyshev_distance(m->x, m->y, hero.x, hero.y);
        int to_hit = 8 + missile->enchantment + (3 - distance < -4 ? -4 : 3 - distance) + (hero_large_form() ? 1 : 0);
        thitu(to_hit, damage, missile, nullptr);
        halt_occupation();
        return;
    }
    if (!monster_lined_up_with_hero(m)) return;
    // When the hero has just moved away, the monster fires only one time in 8 minus the believed
    // distance: one in six at distance 2, and always at 7. The argument cannot drop below 1,
    // because lined_up has already limited the distance.
    if (squared_distance(m->x, m->y, hero.x, hero.y) > squared_distance(m->x, m->y, hero.prev_x, hero.prev_y) &&
        rand_below(8 - believed_distance(m)))
        return;
    // Counts as shooting only if the matching launcher is in hand. Ammunition thrown without it is
    // reported as thrown and allows no volley.
    bool launched = ammunition_skill(skill) && m->wielded && chosen_launcher == m->wielded &&
                    kind_skill(m->wielded->kind) == -skill;
    int count = 1;
    if ((launched || skill == skill_dagger || skill == -skill_dart || skill == -skill_shuriken) && !m->confused) {
        // The ceiling of the volley roll. An elven prince shooting elven arrows from an elven bow
        // gets 1 + 2 + 1 = 4 and fires 1 to 4, or 1 to 3 if only three arrows are left.
        int most = 1;
        if (kind_has2(m->kind, mf2::prince)) most += 2;
        else if (kind_has2(m->kind, mf2::lord)) ++most;
        object *w = m->wielded;
        if (m->kind == kind_of(mk_ranger)) ++most;
        else if (m->kind == kind_of(mk_rogue) && skill == skill_dagger) ++most;
        else if ((m->kind == kind_of(mk_samurai) || m->kind == kind_of(mk_ninja)) && missile->kind == kind_ya && w &&
                 w->kind == kind_yumi)
            ++most;
        else if (kind_has2(m->kind, mf2::elf) && missile->kind == kind_elven_arrow && w && w->kind == kind_elven_bow)
            ++most;
        else if (kind_has2(m->kind, mf2::orc) && missile->kind == kind_orcish_arrow && w && w->kind == kind_orcish_bow)
            ++most;
        if (most > missile->quantity) most = missile->quantity;
        count = roll_die(most);
    }
    volley_state.count = count;
    // Describes the volley to the rest of the combat code while it lasts. The kind and launcher
    // flag are filled in only when the hero sees the monster, and the whole record is reset after
    // the last shot.
    volley_state.index = 1;
    volley_state.kind = 0;
    volley_state.fired_from_launcher = false;
    if (hero_sees_monster(m)) {
        volley_state.fired_from_launcher = launched;
        char what[160];
        if (count > 1) std::snprintf(what, sizeof what, "%d %s", count, name_from_afar(missile, object_short_name));
        else std::snprintf(what, sizeof what, "%s", missile_phrase(missile));
        show_message("%s %s %s!", monster_the_name_cap(m), launched ? "shoots" : "throws", what);
        volley_state.kind = missile->kind;
    }
    int range = believed_distance(m);
    // The direction is read once, before the first shot, so the whole volley keeps to one line
    // even if target_direction is changed meanwhile.
    int dx = sign_of(target_direction.dx), dy = sign_of(target_direction.dy);
    for (int shot = 1; shot <= count; ++shot) {
        volley_state.index = shot;
        // The stack may run out (or be used up) before the volley is done.
        object *still = nullptr;
        for (object *o = m->minvent; o; o = o->next)
            if (o == missile) still = o;
        if (!still) break;
        // This must be read before the flight, because the last item of a stack is the missile
        // object itself and may be freed on the way.
        bool last = missile->quantity == 1;
        monster_missile_flight(m, m->x, m->y, dx, dy, range, missile);
        if (last || m->hit_points <= 0) break;
    }
    volley_state = volley_record{};
    set_multi_count(0);
}

// Spits venom at a hero who is lined up. The result is 0 on each path, whether or not anything was
// spat.
int spitmu(monster *m, const attack_spec *attack) {
    if (m->cancelled) {
        if (gflags.sound) show_message("A dry rattle comes from %s throat.", monster_possessive(m));
        return 0;
    }
    if (!monster_lined_up_with_hero(m)) return 0;
    int kind = kind_acid_venom;
    // Blinding venom serves two damage types. An unexpected type is reported and still spits acid,
    // the starting value of kind.
    switch (attack->damage) {
        case damage_poison_str:
        case damage_blind: kind = kind_blinding_venom; break;
        case damage_acid: kind = kind_acid_venom; break;
        default: impossible("bad attack type in spitmu"); break;
    }
    // The chance grows with distance: one in seven at distance 1, certain at distance 7.
    if (rand_below(8 - believed_distance(m))) return 0;
    object *venom = make_object(kind, true, false);
    if (hero_sees_monster(m)) show_message("%s spits venom!", monster_the_name_cap(m));
    // The venom goes into the monster's pack first, because the flight begins by extracting its
    // missile from the thrower.
    add_to_minv(m, venom);
    monster_missile_flight(m, m->x, m->y, sign_of(target_direction.dx), sign_of(target_direction.dy),
                           believed_distance(m), venom);
    set_multi_count(0);
    return 0;
}

namespace {

// Indexed by breath type minus one, so the order must follow damage types 1 to 8.
const char *const breath_words[] = {
    "fragments", "fire", "frost", "sleep gas", "a disintegration blast", "lightning", "poison gas", "acid",
};
static_assert(sizeof breath_words / sizeof breath_words[0] == 8);

}  // namespace

// Returns 0 only when a cancelled monster merely coughs. Each other path returns 1, including
// those where no breath comes out.
int monster_breathes_at_hero(monster *m, const attack_spec *attack) {
    int type = attack->damage;
    if (type == damage_random_breath) type = roll_die(8);
    if (!monster_lined_up_with_hero(m)) return 1;
    if (m->cancelled) {
        if (gflags.sound) {
            if (hero_sees_monster(m)) show_message("%s coughs.", monster_the_name_cap(m));
            else msg_you_hear("a cough.");
        }
        return 0;
    }
    // A running timer forbids breathing. Without one, the monster still holds back one time in
    // three.
    if (m->ability_timer || !rand_below(3)) return 1;
    if (type < 1 || type > 8) {
        impossible("Breath weapon %d used", type - 1);
        return 1;
    }
    if (hero_sees_monster(m)) show_message("%s breathes %s!", monster_the_name_cap(m), breath_words[type - 1]);
    // The ray code is negative and follows the type: type 1 becomes -20 and type 8 becomes -27.
    fire_ray(-(19 + type), attack->dice, m->x, m->y, sign_of(target_direction.dx), sign_of(target_direction.dy));
    set_multi_count(0);
    // One breath in three starts a pause of 10 to 29 turns. Sleep breath against a hero without
    // resistance adds 1 to 20 more in any case, so its pause can be as short as 1 turn or as long
    // as 49.
    if (!rand_below(3)) m->ability_timer = 10 + rand_below(20);
    if (type == damage_sleep && !hero_resists(prop_sleep_resistance, mres::sleep)) m->ability_timer += roll_die(20);
    return 1;
}
