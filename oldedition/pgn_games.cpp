#include "pgn_games.h"

#include <cstring>

#include "files/pgn_reader.h"
#include "notation/pgn_tags.h"
#include "shared/game_state.h"

namespace {

char line[PGN_LINE_SIZE];  // the next game's first line, as the reader left it

const char* tag_value(const char* name) {
  for (const PGN_TAG& tag : pgn_tags)
    if (std::strcmp(tag.name, name) == 0) return tag.value;
  return "";
}

}  // namespace

void start_pgn_walk(PGN_WALK* w, FILE* f, const char* name, int maxplies) {
  *w = {f, name, maxplies, 0, false};
  line[0] = 0;
}

bool next_pgn_game(PGN_WALK* w, bool* faulty, bool* loaded) {
  if (w->done) return false;
  long before = std::ftell(w->f);
  game_end = 0;  // load_pgnfile sets it once the game's start is in the record
  int r = load_pgnfile(w->f, w->name, line, w->maxplies);
  w->number++;
  *faulty = r < 0;
  *loaded = game_end > 0;
  if (line[0] != '[' || std::ftell(w->f) == before) w->done = true;
  return true;
}

int pgn_tag_result() {
  const char* r = tag_value("Result");
  if (std::strncmp(r, "1-0", 3) == 0) return 1;
  if (std::strncmp(r, "0-1", 3) == 0) return -1;
  return 0;
}

bool pgn_game_has_setup() { return tag_value("SetUp")[0] || tag_value("FEN")[0]; }
