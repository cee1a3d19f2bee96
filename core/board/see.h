// Static exchange evaluation on the search board's attack map.
#pragma once

// Material gain for the side making the move from -> to when both sides then recapture
// on to with their least valuable man while it pays.
int see(int white_to_move, int from, int to);
