#pragma once
// Option set-up: the tables' defaults, then the configuration file and the
// options environment variable.

void setup_options();
