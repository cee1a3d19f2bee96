// Consistency check of the search board: everything kept incrementally equals a fresh set-up.
#pragma once

#include <string>

// Empty when mailbox, piece sets, attack map, material, kings, key and signature of the
// current node agree with a fresh build from the mailbox; else what differs.
std::string search_board_difference(bool with_xray = true);
