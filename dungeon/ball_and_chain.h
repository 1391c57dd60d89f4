#pragma once
// The punished hero's iron ball and chain on the map (dungeon/ball_and_chain.cpp).
// drag_iron_ball, shift_ball_and_chain, note_ball_chain_background,
// yank_hero_to_ball and ball_falls_on_hero are declared in dungeon/dungeon.h.

// ball_chain_apart, chain_on_ball or ball_on_chain as the two lie now.
int bc_order();
// The ball and chain are put down on the hero's square (a carried ball
// stays carried), or taken off the map for a level change or a teleport.
void lay_ball_and_chain();
void lift_ball_and_chain();
// Going down stairs while punished: the ball may drag the hero and the
// heavy things carried.
void drag_down_stairs();
void objects_follow_down_stairs();
