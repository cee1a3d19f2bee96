/*
 * Writes one pattern into the guard area and later compares it word by word; unless fill_affe()
 * ran first, the check may end the program.
 */
#include "guard_words.h"

#include <cstdlib>

#include "base/log_streams.h"
#include "board/board.h"

void fill_affe() {
  for (uint16_t& w : move_list_block.guard) w = AFFE;
}

void check_affe() {
  const uint16_t* area = move_list_block.guard;
  for (int i = 0; i < GUARD_WORDS; i++) {
    if (area[i] == AFFE) continue;
    log_printf("*p %p %#x != affe, offset %d\n", static_cast<const void*>(&area[i]), unsigned(area[i]),
               int(i * sizeof area[0]));
    std::exit(-1);
  }
}
