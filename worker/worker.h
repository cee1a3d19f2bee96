// parsearch, the second search process: it rebuilds the engine's game from the pipe and
// searches the same position on the shared table until the engine's stop word ends the search.
#pragma once

#include "base/types.h"

// The worker's game record, laid out as the engine's.
extern MOVE game_moves[MAX_PARTIEZUEGE + 1];  // the move of ply k
extern int game_end;                          // index after the last recorded ply
extern BOARD start_board;                     // the standard start position
extern int colcmp;                            // the side the engine plays
extern int known_plies;                       // plies of the record a later "move" may reuse
extern int recorded_end;                      // index after the last ply whose record is valid
extern int game_ok;                           // 0 after a bad FEN or move: "anal" idles
extern int uci_allow_ntb, uci_allow_bb;       // tablebases and bitbases allowed in the next search

// Set-up and the log.
extern int log_on;                           // the rc file switched the worker's log on
extern char log_dir[];                       // where the log lives: the engine's directory
extern int tables_built;                     // "init" was executed
int worker_main(int argc, char** argv);
void read_worker_rc();
// "init": the log, the engine tables, tablebases and bitbases, both shared sections.
int word_init();

// Handlers of the game words; each reads its payload and returns a READ_STATUS.
int word_strt();
int word_fenp();
int word_move();
int word_fzgn();
int word_undo();
// Handlers of the other words, by the table in worker_words.cpp. READ_END also ends on "quit".
int execute_word(const char word[4], bool* quit);
