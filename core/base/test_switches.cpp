/*
 * Turns the names listed in MIRKOL_ABLATE into bits of test_switches_off, the mask that
 * feature_off tests. Each call starts again from zero, so an unset variable leaves every feature
 * on.
 */
#include "base/test_switches.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

unsigned test_switches_off;

namespace {

struct NAMED_SWITCH {
  const char* name;
  unsigned bit;
};

constexpr NAMED_SWITCH names[] = {
    {"nullmove", TS_NULLMOVE}, {"nullverify", TS_NULLVERIFY}, {"threat", TS_THREAT},
    {"razor", TS_RAZOR},       {"delta", TS_DELTA},           {"qchecks", TS_QCHECKS},
    {"killers", TS_KILLERS},   {"history", TS_HISTORY},       {"latemoves", TS_LATEMOVES},
    {"lazyeval", TS_LAZYEVAL}, {"lazyqs", TS_LAZYQS},         {"aspiration", TS_ASPIRATION},
    {"easymove", TS_EASYMOVE}, {"extcheck", TS_EXTCHECK},     {"extrecap", TS_EXTRECAP},
    {"extpawn", TS_EXTPAWN},   {"extsingle", TS_EXTSINGLE},   {"hashcut", TS_HASHCUT},
};

}  // namespace

void read_test_switches() {
  test_switches_off = 0;
  const char* list = std::getenv("MIRKOL_ABLATE");
  if (!list) return;
  char word[32];
  for (const char* p = list; *p;) {
    size_t n = std::strcspn(p, ",");
    // A longer word is cut to 31 characters; no switch name is that long, so a cut word cannot
    // match by accident. Case and blanks count in the comparison.
    std::snprintf(word, sizeof word, "%.*s", int(n < sizeof word ? n : sizeof word - 1), p);
    bool known = false;
    for (const NAMED_SWITCH& s : names)
      if (std::strcmp(word, s.name) == 0) test_switches_off |= s.bit, known = true;
    if (!known && word[0]) std::fprintf(stderr, "MIRKOL_ABLATE: unknown feature <%s>\n", word);
    // Advances by the full length, not the cut one; empty words between commas pass without a
    // report.
    p += n;
    if (*p == ',') p++;
  }
}
