#pragma once
// Area-effect regions such as gas clouds.

void age_regions();
