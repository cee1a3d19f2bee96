#include "search/diag_section.h"

DIAG_RECORD* diag_view;
