// The messages on the pipe from the engine to its search worker (both programs use this): a
// word of exactly four ASCII bytes, then 32-bit little-endian integers or texts, each text as
// its length L and L bytes that end with the terminating NUL. The very first message is the
// program directory as a text without a word.
#pragma once

#include <cstdint>

// The words.
inline constexpr char PIPE_INIT[] = "init";  // process id, hash KB, largest tablebase men, game number
inline constexpr char PIPE_STRT[] = "strt";  // the game starts from the standard position
inline constexpr char PIPE_FENP[] = "fenp";  // the game starts from this FEN
inline constexpr char PIPE_MOVE[] = "move";  // the next ply, "e2e4" or "e7e8Q"
inline constexpr char PIPE_DPTH[] = "dpth";  // last iteration - 1
inline constexpr char PIPE_PBFQ[] = "pbfq";  // poll divisor while pondering
inline constexpr char PIPE_SHPV[] = "shpv";  // switch swsmppv
inline constexpr char PIPE_ALTB[] = "altb";  // tablebases allowed
inline constexpr char PIPE_ALBB[] = "albb";  // bitbases allowed
inline constexpr char PIPE_ANAL[] = "anal";  // search; full-window root moves
inline constexpr char PIPE_IHSH[] = "ihsh";  // the shared table was cleared
inline constexpr char PIPE_FHSH[] = "fhsh";  // release the shared table
inline constexpr char PIPE_RHSH[] = "rhsh";  // attach the new table of this many KB
inline constexpr char PIPE_QUIT[] = "quit";
inline constexpr char PIPE_FZGN[] = "fzgn";  // plies of the record that may be reused
inline constexpr char PIPE_UNDO[] = "undo";

// Longest texts a reader accepts, the NUL included.
constexpr int PIPE_DIR_MAX = 4096;
constexpr int PIPE_FEN_MAX = 256;
constexpr int PIPE_MOVE_MAX = 8;

constexpr int PIPE_MESSAGE_SIZE = 4 + 4 + PIPE_DIR_MAX;

// One message being built.
struct PIPE_MESSAGE {
  unsigned char bytes[PIPE_MESSAGE_SIZE];
  int len;
};

// Starts a message with its word; a null word starts the directory message.
void pipe_begin(PIPE_MESSAGE* m, const char* word);
void pipe_put_int(PIPE_MESSAGE* m, int32_t v);
// Appends L and the text with its NUL; false (and nothing appended) when it does not fit.
bool pipe_put_text(PIPE_MESSAGE* m, const char* text);
// The 32-bit little-endian integer at p.
int32_t pipe_get_int(const unsigned char* p);
// The word of a move: coordinates and an upper-case promotion letter of "QRNB".
void pipe_move_text(uint32_t move, char out[PIPE_MOVE_MAX]);
