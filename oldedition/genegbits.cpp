/*
 * Writes bit files for king, pawn and queen or rook against king and the same piece, one file per
 * pawn square, by probing the endgame database for every placement of the other men. genegbits
 * asks for the piece, makes one trial probe to see that the tables are there, then calls
 * write_pawn_file for each pawn square. The global board serves as the work area: its squares are
 * filled and emptied around the probes, and the saved game position is put back on each way out.
 */
#include "genegbits.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "base/display_hooks.h"
#include "base/game_record.h"
#include "base/log_streams.h"
#include "eg_probe.h"
#include "eg_state.h"
#include "eg_tables.h"
#include "input/line_input.h"

namespace {

constexpr int RECORDS = 64 * 64 * 64;
constexpr int64_t FILE_BYTES = int64_t(RECORDS) * 8;

char file_letter(int s) { return char('a' + s % 8); }
char rank_digit(int s) { return char('1' + s / 8); }

// False for the same square and for neighbours: a1 and b2 differ by 1 in file and rank, a1 and c1
// by 2 files, so only the second pair passes.
bool kings_apart(int a, int b) {
  int df = a % 8 - b % 8, dr = a / 8 - b / 8;
  return df * df > 1 || dr * dr > 1;
}

// At least 1, because callers divide by it even in the first second of the work.
int seconds_since(time_t start) {
  int s = int(std::time(nullptr) - start);
  return s < 1 ? 1 : s;
}

void show_and_log(const char* text) {
  log_printf("%s\n", text);
  display_hooks.show_message(text);
}

void give_up() { display_hooks.show_message("genegbits abgebrochen"); }

// The database was not there or failed in the middle: say why, keep nothing.
void database_failed(FILE* f, const char* partial) {
  std::fclose(f);
  std::remove(partial);
  display_hooks.show_message(eg_msg[0] ? eg_msg : "Fehler in der Endspiel-Datenbank");
  give_up();
}

enum class Result { DONE, STOP };

// Writes the file of one pawn square; STOP ends the command.
Result write_pawn_file(int pawn, PIECE white_piece, PIECE black_piece, char letter) {
  char name[32], partial[40];
  std::snprintf(name, sizeof name, "k%cbk%c%c%c.bit", letter, letter, file_letter(pawn), rank_digit(pawn));
  // The work goes into the .tmp file and takes its final name, such as kdbkda2.bit, at the very
  // end, so a run that breaks off does not leave a partial file under that name.
  std::snprintf(partial, sizeof partial, "%s.tmp", name);
  long anz = 0, win = 0;
  time_t start = std::time(nullptr);
  FILE* f = std::fopen(partial, "wb");
  if (!f) {
    char text[64];
    std::snprintf(text, sizeof text, "can't open %s", name);
    show_and_log(text);
    return Result::STOP;
  }
  display_hooks.show_message(name);
  uint8_t* sq = board.sq;
  sq[pawn] = WPAWN;
  for (int wk = 0; wk < 64; wk++) {
    // The loops run over all 64 squares, the pawn's included, so each king step must leave the
    // pawn in place, both here and when the square is emptied again.
    if (wk != pawn) sq[wk] = WKING;
    for (int bk = 0; bk < 64; bk++) {
      bool possible = wk != pawn && bk != pawn && bk != wk && kings_apart(wk, bk);
      if (possible) {
        char text[96];
        std::snprintf(text, sizeof text, "B%c%c wK%c%c sK%c%c Anz %ld Win %ld Anz/sec %ld", file_letter(pawn),
                      rank_digit(pawn), file_letter(wk), rank_digit(wk), file_letter(bk), rank_digit(bk), anz, win,
                      anz / seconds_since(start));
        show_and_log(text);
        sq[bk] = BKING;
      }
      for (int ws = 0; ws < 64; ws++) {
        // Impossible placements still get a record of zeros. That keeps the layout fixed: the
        // record for wk, bk, ws starts at byte ((wk * 64 + bk) * 64 + ws) * 8, so wk 1, bk 63, ws
        // 3 is at 65048.
        uint64_t record = 0;
        if (possible && ws != pawn && ws != wk && ws != bk) {
          sq[ws] = white_piece;
          for (int bs = 0; bs < 64; bs++) {
            if (bs == pawn || bs == wk || bs == bk || bs == ws) continue;
            sq[bs] = black_piece;
            anz++;
            EG_VALUE v = eg_boardvalue(sq);
            sq[bs] = EMPTY;
            // EG_NO_VALUE means the database could not answer, which must not be stored as a clear
            // bit; the whole file is given up. EG_NOT_IN_TABLE (995) is a normal answer and leaves
            // the bit clear.
            if (v == EG_NO_VALUE) {
              log_printf("genegbits: no database value for B%c%c, giving up\n", file_letter(pawn), rank_digit(pawn));
              database_failed(f, partial);
              return Result::STOP;
            }
            // Any table entry sets the bit, whatever its size; the entry itself is not kept.
            if (v < EG_TABLE_LIMIT) {
              record |= uint64_t(1) << bs;
              win++;
            }
          }
          sq[ws] = EMPTY;
        }
        unsigned char bytes[8];
        // Shifting byte by byte fixes the order in the file on any machine, lowest squares first:
        // a black piece on square 10 is bit 2 of byte 1.
        for (int b = 0; b < 8; b++) bytes[b] = static_cast<unsigned char>(record >> (8 * b));
        if (std::fwrite(bytes, 1, 8, f) != 8) {
          log_printf("Fehler fwrite\n");
          std::fclose(f);
          std::remove(partial);
          return Result::STOP;
        }
      }
      if (possible) sq[bk] = EMPTY;
    }
    if (wk != pawn) sq[wk] = EMPTY;
  }
  sq[pawn] = EMPTY;
  int s = seconds_since(start);
  char text[64];
  std::snprintf(text, sizeof text, "Dauer: %2d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
  display_hooks.show_message(text);
  log_printf("%s", text);
  log_printf("Win(%c%c): %ld, Anz %ld, Anz/sec %ld\n", file_letter(pawn), rank_digit(pawn), win, anz, anz / s);
  // Closing writes out what is still buffered, so a full disk may show up only here. The rename is
  // tried only after a successful close.
  if (std::fclose(f) != 0 || std::rename(partial, name) != 0) {
    log_printf("Fehler fwrite\n");
    std::remove(partial);
    return Result::STOP;
  }
  return Result::DONE;
}

}  // namespace

// Returns the number of squares put into squares, which needs room for 24; 0 means the first
// letter is neither D nor T, and letter is then unset. "Db4" gives the one square (4 - 1) * 8 + 1
// = 25. Without a valid square, as in "D", "De4" or "DB4", all squares a2 to d7 are taken. Files e
// to h are left out, being mirror images of a to d.
int genegbits_squares(const char* answer, int* squares, char* letter) {
  char c = answer[0];
  if (c == 'D' || c == 'd') *letter = 'd';
  else if (c == 'T' || c == 't') *letter = 't';
  else return 0;
  if (answer[1] >= 'a' && answer[1] <= 'd' && answer[2] >= '2' && answer[2] <= '7') {
    squares[0] = (answer[2] - '1') * 8 + (answer[1] - 'a');
    return 1;
  }
  int n = 0;
  for (int rank = 1; rank <= 6; rank++)
    for (int file = 0; file < 4; file++) squares[n++] = rank * 8 + file;
  return n;
}

void genegbits() {
  // 1. The game position is kept; the board is emptied for the work.
  BOARD saved = board;
  // write_pawn_file places and removes just its own men, so it relies on an empty board with White
  // to move and no castling or en-passant rights.
  std::memset(board.sq, 0, sizeof board.sq);
  board.rbtm = WHITE;
  board.ep = NO_EP;
  board.castling = 0;
  // 2.-3. The piece and the pawn squares.
  char answer[64] = "";
  ICS_input("Gib Figur der EGDB(D/T): ", "%s", answer, sizeof answer);
  int squares[24];
  char letter = 0;
  int count = genegbits_squares(answer, squares, &letter);
  if (count == 0) {
    give_up();
    board = saved;
    return;
  }
  if (count == 1) log_printf("nur 1 Feld: %s\n", answer);
  PIECE white_piece = letter == 'd' ? WQUEEN : WROOK, black_piece = letter == 'd' ? BQUEEN : BROOK;
  // 4. The tables are set up again by the first probe; without them nothing is written.
  eg_setdir(egdb_path);
  // Emptied so that a message shown after the trial probe belongs to that probe and not to an
  // earlier one.
  eg_msg[0] = 0;
  board.sq[squares[0]] = WPAWN;
  // The king stands on a2, or on b2 when the pawn has a2. The other men are on the eighth rank,
  // where the pawn never is, so the five squares always differ.
  board.sq[squares[0] == 8 ? 9 : 8] = WKING;  // a position of the material, to find its table
  board.sq[63] = BKING;
  board.sq[61] = white_piece;
  board.sq[59] = black_piece;
  EG_VALUE probe = eg_boardvalue(board.sq);
  std::memset(board.sq, 0, sizeof board.sq);
  // Only a missing database stops the command here; a trial position without an entry still proves
  // that the table can be read.
  if (probe == EG_NO_VALUE) {
    display_hooks.show_message(eg_msg[0] ? eg_msg : "Endspiel-Datenbank fehlt");
    give_up();
    board = saved;
    return;
  }
  // 5. Each pawn square.
  for (int i = 0; i < count; i++)
    if (write_pawn_file(squares[i], white_piece, black_piece, letter) == Result::STOP) {
      // Also clears away the men that write_pawn_file leaves standing when it stops in the middle.
      // Files finished for earlier pawn squares stay.
      board = saved;
      return;
    }
  // 6. The game position again.
  board = saved;
}
