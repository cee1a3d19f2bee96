// Calling the current node's evaluator.
#pragma once

// Runs the node's evaluator; it writes the node's value into the value slot of the move that
// led to the node. Returns that value (side to move's view).
int run_evaluator();
// The value slot of the move that led to the current node.
int& value_slot();
