// The older console edition msmirkol: everything it adds to the shared engine and front end,
// attached through their hooks.
#pragma once

#include "base/types.h"

// Chooses the edition and fills the hooks; main calls it first.
void install_old_edition();
// The search of the engine's move with the NTB lists and the guard words around it.
int old_edition_search();
// The edition's step before the search: the EPD-Kit root probe, then the endgame databases;
// 1 plays *move with *score.
int old_edition_database_step(MOVE* move, VALUE* score);
