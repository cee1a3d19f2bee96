// The seconds sleep and the centisecond clock.
#pragma once

#include <cstdint>

// Sleeps secs seconds.
void sleep_secs(int secs);
// A monotonic count of centiseconds; it wraps at 2^32, so callers only take differences.
uint32_t get_centisecs();
