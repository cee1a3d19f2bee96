#include "base/edition.h"

namespace {

constexpr VALUE SHARED_MATE_RANGE = 32512;

// Plies from the entry's position to the mate of a mate score on the given scale.
int mate_plies(VALUE v, VALUE step, VALUE offset) {
  VALUE a = v < 0 ? -v : v;
  int plies = (ZV - a + step / 2) / step - offset;
  return plies < 0 ? 0 : plies;
}

// The mate score of that many plies on the given scale, kept inside its mate range.
VALUE mate_score(bool won, int plies, VALUE step, VALUE offset, VALUE range) {
  VALUE a = ZV - step * (plies + offset);
  while (a < range) a += step;
  return won ? a : -a;
}

}  // namespace

namespace edition_detail {
EDITION_VALUES values = MIRKOLUCI_VALUES;
}

void choose_edition(int edition) {
  edition_detail::values = edition == EDITION_OLD_CONSOLE ? OLD_CONSOLE_VALUES : MIRKOLUCI_VALUES;
}

VALUE value_to_shared_scale(VALUE v) {
  if (EDITION.mate_step == 1 || !is_mate_value(v)) return v;
  return mate_score(v > 0, mate_plies(v, EDITION.mate_step, EDITION.mate_offset), 1, 0, SHARED_MATE_RANGE);
}

VALUE value_from_shared_scale(VALUE v) {
  if (EDITION.mate_step == 1) return v;
  if (v >= SHARED_MATE_RANGE || v <= -SHARED_MATE_RANGE)
    return mate_score(v > 0, mate_plies(v, 1, 0), EDITION.mate_step, EDITION.mate_offset, EDITION.mate_range);
  // A value the other edition reads as material must not read as a mate here.
  VALUE limit = EDITION.mate_range - 1;
  return v > limit ? limit : v < -limit ? -limit : v;
}
