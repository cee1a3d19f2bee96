// What the older edition's book tools share: the name and ply-limit prompts, and handing the
// game record back at its start when a tool is done.
#pragma once

constexpr int TOOL_NAME_MAX = 130;  // longest file name a tool takes
constexpr int TOOL_NAME_SIZE = TOOL_NAME_MAX + 1;

enum class NameAnswer { GIVEN, END, TOO_LONG };

// Asks for a name (a whole line, its line end removed). END for an answer beginning with '0';
// TOO_LONG, shown and logged, for one over TOOL_NAME_MAX characters (never cut to fit).
NameAnswer ask_tool_name(const char* prompt, char (&out)[TOOL_NAME_SIZE]);
// Asks "gib Zuegezahl pro Partie (0=alle) ": twice the answer, or 800 plies for an answer below
// 1 or above 400.
int ask_ply_limit();
// Sets the game position back to the start of the game record, tells the record hooks where it
// stands and redraws the title and the board.
void back_to_record_start();
