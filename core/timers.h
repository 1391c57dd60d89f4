#pragma once
// The general timer queue.

// Checks the timer queue, reporting inconsistencies as internal errors.
void check_timer_queue();
