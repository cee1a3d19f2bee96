#include "game_listing.h"

// The listing needs the game driver's move records; until they exist there is nothing to list.
void list_game() {}
