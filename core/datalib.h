#pragma once
// The data-file library: the archive "mddat" and plain files beside it.

bool datalib_init();
