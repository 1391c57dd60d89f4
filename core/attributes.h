#pragma once
// Attributes, exercise and luck.

int effective_attribute(int attribute);
void adjust_luck(int change);
void record_exercise(int attribute, bool good);
void periodic_attribute_check();
void expire_temporary_attributes();
