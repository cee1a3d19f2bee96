// Material signature of a node: piece counts, material value and the node's evaluator.
#pragma once

#include "base/types.h"

// Evaluators, stored in node records by index.
enum EVALUATOR : uint8_t {
  EV_EVALU8 = 0,
  EV_EVAL0,
  EV_EVAL_ZERO,
  EV_EVSIMPLE,
  EV_ELEFIN,
  EV_EVAKPKP,
  EV_ELEKPK,
  EV_ELEKPKP,
  EV_EVALBP,
  EV_EVALQP,
  EV_ELENGTBSH,
  EV_COUNT
};

// One row of the special-material table.
struct MATBAL {
  uint8_t evaluator;
  MATBALKEY key;
  int32_t score;
};
constexpr int MATBAL_ROWS = 110;
extern MATBAL matbal_table[MATBAL_ROWS];
extern int matbal_rows;        // rows filled
extern int matbal_inc[13];     // signature increment per piece code
extern int matbal_limit;       // the table is consulted below this material sum
extern uint8_t default_evaluator;  // EVALU8, or eval_zero while a mate search runs
// The net material-balance change (White's view) of the promoted bishops on the search board
// that share a square colour with a bishop of their side (the older edition's bishop term).
extern int promo_bishop_balance;

// A cache of classifications that an edition puts in front of calc_matbal; null: none.
struct MATBAL_CACHE {
  int (*probe)();                  // 1 when it gave the node its classification
  void (*store)(int from_table);   // the node's fresh classification (1: from a table row)
  void (*inputs_changed)();        // the draw value or the default evaluator changed
};
extern const MATBAL_CACHE* matbal_cache;

// Changes the default evaluator (and tells the cache when it changed).
void set_default_evaluator(uint8_t evaluator);

// Signature masks: a signature fits a mask when it has no bit outside it.
constexpr MATBALKEY PAWNS_ONLY = 0x000F000F;
constexpr MATBALKEY WHITE_BISHOPS_PAWNS = 0x000F1C0F;  // White bishops and pawns against pawns
constexpr MATBALKEY BLACK_BISHOPS_PAWNS = 0x1C0F000F;
constexpr MATBALKEY WHITE_QUEEN_PAWNS = 0x000F2000;    // one White queen against pawns
constexpr MATBALKEY BLACK_QUEEN_PAWNS = 0x2000000F;
constexpr MATBALKEY BISHOPS_ONLY = 0x1C001C00;
constexpr bool fits(MATBALKEY key, MATBALKEY mask) { return (key & mask) == key; }

// Sets the current node's piece counts, MbVal and evaluator from its signature.
void calc_matbal();
