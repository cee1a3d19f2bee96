// The tunable integer variables of the evaluation and search, set by name or with command var.
#pragma once

struct VARIABLE_ENTRY {
  const char* name;   // "fkpin " carries a trailing blank
  int* var;
  int default_value;  // the configuration file writes only values that differ
  int min, max;       // values outside are clamped
};

constexpr int VARIABLE_COUNT = 38;
extern const VARIABLE_ENTRY variable_table[VARIABLE_COUNT + 1];  // ended by a row whose name is null

// The default of row i in this edition (the older edition has its own for a few rows).
int variable_default(int row);
// Puts the variables whose defaults differ between the editions to this edition's default.
void apply_variable_defaults();
// Row of the variable named exactly word, or -1.
int find_variable(const char* word);
// Asks the new value of row i with the prompt, keeps it in range and logs it.
void ask_variable(int row, const char* prompt);
// Command var: lists the variables and changes them one by one.
void io_var();
