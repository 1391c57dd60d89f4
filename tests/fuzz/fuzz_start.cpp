// The start of every fuzz target: the front end is connected, as the
// executable's entry and the test programs connect it.

#include "frontend/system_glue.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    connect_front_end();
    return 0;
}
