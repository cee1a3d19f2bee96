// The console configuration file "mirkol.cfg": variables, switches and three further settings.
#pragma once

struct CFG_ENTRY {
  const char* name;
  int* var;
  int default_value;  // only values that differ are written
};

constexpr int CFG_INT_COUNT = 2;
constexpr int CFG_LONG_COUNT = 1;
extern const CFG_ENTRY cfg_int_table[CFG_INT_COUNT + 1];    // "level", "pbfreq"; ended by a null name
extern const CFG_ENTRY cfg_long_table[CFG_LONG_COUNT + 1];  // "abstimlimit"

// Command init: writes the settings that the file keeps.
void write_config();
// Reads the saved settings; nothing while a command file replaces standard input.
void read_config();
