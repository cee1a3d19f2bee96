// The tablebase probe of a search-board position, and its in-tree form.
#pragma once

extern int tb_men;       // largest number of men of the registered tablebases, 0 none
extern int tb_use;       // tablebases may be probed in this search
extern long ntb_probes;  // in-tree probes tried
extern long tbhits;      // in-tree probes that found a value

// A second tablebase kit that an edition puts before the Nalimov probe: it is asked first at
// every probe of at most tb_kit_men men while tb_kit_use is on, with probe_egtb's interface.
extern int (*tb_kit_probe)(int ply, int side, int* value);
extern int tb_kit_men;  // largest number of men the kit is asked for, 0 none
extern int tb_kit_use;  // the kit may be asked in this search
// Told the material of every Nalimov probe that looked for a table, and whether it found one.
extern void (*tb_probe_seen)(const int counts[10], int found);

// 1 with the score (side to move's view, mates as distances from this ply) in *value when the
// tables know the position, else 0. The ply selects the en-passant square; side is not used.
int probe_egtb(int ply, int side, int* value);
// Probes the current node when tablebases are in use and its men are few enough; 1 when the
// node's value came from the tables (in bestv[jntk], mates measured from the root), else 0.
int probe_egtb_node();
