// Game records for the tests of the game files: building games move by move, reading and
// writing PGN text through temporary files, and comparing records.
#pragma once

#include <string>
#include <vector>

#include "base/types.h"

// Engine tables, silent display slots and a fresh record at the standard start.
void games_init();
// A fresh game record at the standard start, or at the FEN (with its counters).
void new_record(const std::string& fen = "");
// Plays the legal move in coordinates ("e2e4", "e7e8n") at the end of the record; false when
// it is no legal move there.
bool play(const std::string& coords);
// Plays up to plies random legal moves (seeded), stopping at a mate or stalemate.
void play_random(int plies, unsigned seed);
// The SAN of every ply of the record, replayed from its start.
std::vector<std::string> record_san();

// What a game record holds, for comparisons.
struct Record {
  std::vector<BOARD> boards;  // game_boards[0 .. game_end - 1]
  std::vector<MOVE> moves;    // game_moves[1 .. game_end - 1]
  int offset = 0;             // Zugnr_Offset
};
Record snapshot();
// Placement, side to move, castling rights and en passant of both records agree ply by ply.
void expect_same_positions(const Record& a, const Record& b);

// load_pgnfile of the text (written to a temporary file) as game name; its result.
int load_pgn_text(const std::string& text, const std::string& name = "t.pgn");
// write_pgn of the current record into a string.
std::string write_pgn_text();

// The tag section of a game with the seven roster tags (and a FEN when one is given).
std::string roster_tags(const std::string& fen = "");

// The result code of the record's last position for the engine's colour colcmp: mate,
// stalemate, or the game still running.
int final_result();
// The FEN comments of each game of a text that pgn-extract wrote with --fencomments.
std::vector<std::vector<std::string>> fen_comments(const std::string& text);
// The path of pgn-extract, empty when it is not installed.
std::string pgn_extract();
// Runs a command line through the shell; its exit status.
int run_shell(const std::string& command);
std::string read_file(const std::string& path);
