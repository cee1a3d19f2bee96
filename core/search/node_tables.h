// The bitbase and tablebase steps of a search node.
#pragma once

// Probes the node at ply jntk after the transposition table: 1 when a bitbase or tablebase
// finished it (value in bestv, depth 48 or 49), else 0. A bitbase may also change the node's
// depth or give it a best value so far.
int probe_node_tables();
