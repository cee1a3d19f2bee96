// Position history records and the repetition and draw tests.
#pragma once

extern int repetition_plies[2];  // game plies of the two earlier occurrences when check_draw found 500

// Writes the history record locations[zugnr + jntk] of the current node.
void add_location(int irreversible);
// Builds the search board and writes history record zugnr + 1 from its root; jntk := 1.
void init_location(int irreversible);
// The search's draw test at the current node: -1 none, 0 or more a draw.
int check_repetition();
// The game-level test: 0 none, 500 third repetition, 600 fifty moves, 700 material.
int check_draw();
