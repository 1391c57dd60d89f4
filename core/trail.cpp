// The hero's trail, which monsters following the hero track; the fumbling
// hero's mishaps; the thunderstorms of the air level.

#include "core/trail.h"

#include <cstdio>

#include "core/hero.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/text_utils.h"
#include "core/turn_cycle.h"
#include "display/monster_names.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "objects/grammar.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"

// Keeps a 50-slot ring of the hero's recent squares, plays out the mishaps of fumbling, and rolls
// the storms of the air level. run_new_turn records the hero's square once a turn and later in the
// same turn gives the storm its chance. The ring lives in the array, trail_count and trail_index;
// clearing it zeroes only the two numbers, and the search stays within trail_count, so leftover
// points are not read.
trail_point hero_trail[hero_trail_size];
int32_t trail_count = 0;
int32_t trail_index = 0;

void clear_hero_trail() { trail_index = trail_count = 0; }

// The index may rest at 50 and is wrapped just before storing, so trail_index - 1 is the newest
// slot after any call.
void record_hero_trail(int x, int y) {
    if (trail_count < hero_trail_size) ++trail_count;
    if (trail_index == hero_trail_size) trail_index = 0;
    hero_trail[trail_index].x = static_cast<int8_t>(x);
    hero_trail[trail_index].y = static_cast<int8_t>(y);
    ++trail_index;
}

// Walks back from the newest point and skips entries by distance, which counts on consecutive
// entries being at most one square apart.
bool trail_point_near(int x, int y, int *out_x, int *out_y) {
    int i = trail_index;
    for (int left = trail_count; left > 0;) {
        if (--i < 0) i = hero_trail_size - 1;
        const trail_point &p = hero_trail[i];
        int d = chebyshev_distance(x, y, p.x, p.y);
        if (d == 1) {
            *out_x = p.x;
            *out_y = p.y;
            return true;
        }
        // Standing on a trail square ends the search: the older points beyond it are not offered.
        if (d == 0) return false;
        --left;
        // Farther points cannot be next to x, y for the next d - 2 steps.
        if (d > 2) {
            // At distance 5 this skips 3 entries and the loop steps over one more, so the next
            // point looked at is 4 older and could at best be at distance 1.
            i -= d - 2;
            if (i < 0) i += hero_trail_size;
            left -= d - 2;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------

namespace {

void capitalise(char *text) {
    if (text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
}

void trip_over_object(object *o) {
    bool hallucinating = hero_hallucinating();
    char what[256];
    // "they" is the subject form that the hallucinating sentence needs; a lone object is not named
    // further.
    std::snprintf(what, sizeof what, "%s", o->quantity == 1 ? "it" : hallucinating ? "they" : "them");
    // "something" names no count, so it takes the singular verb.
    bool singular = o->quantity == 1;
    if (o->nexthere) {
        bool rock_here = false;
        // The whole pile is searched, so a rock under other things also counts for a blind hero.
        for (const object *p = o; p; p = p->nexthere)
            if (p->kind == kind_rock) rock_here = true;
        if (o->appearance_seen || !hero_blind()) std::snprintf(what, sizeof what, "%s", object_full_name(o));
        else if (rock_here) std::snprintf(what, sizeof what, "%s", o->quantity == 1 ? "a rock" : "some rocks");
        else {
            std::snprintf(what, sizeof what, "something");
            singular = true;
        }
    }
    if (hallucinating) {
        capitalise(what);
        show_message("Egads!  %s bite%s your %s!", what, singular ? "s" : "", hero_body_part(body_foot));
    } else {
        msg_you("trip over %s.", what);
    }
}

}  // namespace

void slip_or_trip() {
    object *o = object_piles[hero.x][hero.y];
    bool riding = hero.steed != nullptr;
    // A rider, or a hero on a water square but not under water, cannot reach the pile, so the
    // later cases apply.
    if (riding || (!hero_under_water() && is_water_square(hero.x, hero.y))) o = nullptr;
    if (o) {
        trip_over_object(o);
        return;
    }
    // Slipping on ice returns before the saddle case, so a rider who slips here is not thrown.
    if (rand_below(3) && is_ice_square(hero.x, hero.y)) {
        char who[128] = "You";
        if (riding) {
            int article = monster_own_name(hero.steed) ? article_none : article_the;
            std::snprintf(who, sizeof who, "%s", monster_phrase(hero.steed, article, nullptr, suppress_saddled, false));
            capitalise(who);
        }
        show_message("%s %s%s on the ice.", who, rand_below(2) ? "slip" : "slide", riding ? "s" : "");
        return;
    }
    if (riding) {
        switch (rand_below(4)) {
            case 1: msg_your("%s slip out of the stirrups.", plural_of(hero_body_part(body_foot))); break;
            case 2: msg_you("let go of the reins."); break;
            case 3: msg_you("bang into the saddle-horn."); break;
            default: msg_you("slide to one side of the saddle."); break;
        }
        dismount_hero(dismount_fell);
        return;
    }
    bool hallucinating = hero_hallucinating();
    switch (rand_below(4)) {
        case 1: msg_you("trip over your own %s.", hallucinating ? "elbow" : plural_of(hero_body_part(body_foot))); break;
        case 2: msg_you("slip %s.", hallucinating ? "on a banana peel" : "and nearly fall"); break;
        case 3: msg_you("flounder."); break;
        default: msg_you("stumble."); break;
    }
}

// ---------------------------------------------------------------------------

void air_level_storms() {
    if (!on_air_level() || rand_below(8)) return;
    // Doubling up to 64 gives one to seven tries: a roll of 40 gives one, 20 gives two (20, 40),
    // and 1 gives seven.
    for (int n = roll_die(64); n <= 64; n *= 2) {
        for (int tries = 0; tries < 100; ++tries) {
            int x = roll_die(79), y = rand_below(21);
            if (level_cell(x, y).terrain != terrain_cloud) continue;
            int dx = rand_below(3) - 1, dy = rand_below(3) - 1;
            // A direction of 0, 0, one chance in nine, uses up the try without a ray.
            if (dx || dy) fire_ray(-15, 8, x, y, dx, dy);
            break;
        }
    }
    if (level_cell(hero.x, hero.y).terrain != terrain_cloud) {
        msg_you_hear("a rumbling noise.");
    } else {
        show_message("Kaboom!!!  Boom!!  Boom!!");
        if (!hero_invulnerable()) {
            halt_occupation();
            // run_new_turn counts helplessness up after the storm, so -3 is already -2 when this
            // turn ends. A hero helpless for longer keeps the longer count.
            set_multi_count(-3);
        }
    }
}
