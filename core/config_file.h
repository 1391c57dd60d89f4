#pragma once
// The configuration file and the environment.

// The variable's value, or nullptr when unset or longer than 128 characters.
const char *safe_getenv(const char *name);
