#pragma once
// The hero's step, running and arrival.

void perform_move();
void running_lookaround();
void enter_room_messages(int message_only);
