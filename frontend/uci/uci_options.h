// The UCI options: their state, "setoption", "isready" and "debug".
#pragma once

constexpr int UCI_HASH_MAX = 1024;    // MB
constexpr int UCI_MULTIPV_MAX = 8;
constexpr int UCI_CACHE_MAX = 32;     // MB
constexpr int UCI_DEFAULT_HASH = 5;   // MB, what the set-up takes without a size

extern int uci_debug_pv;    // "Debug PV"
extern int uci_clear_hash;  // "Init Hash before new Position"
extern int schummel;        // "Schummel"
extern int tb_changed;      // tablebase path or cache changed: the next isready sets them up again

// Compares text with name over the name's length, case ignored.
bool option_is(const char* text, const char* name);
// A number clamped to lo..hi; false when text holds none.
bool option_number(const char* text, int lo, int hi, int* out);

void io_setoption();
void io_isready();
void io_debug();
void io_stop();
