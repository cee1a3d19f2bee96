/*
 * Supplies read_config with an empty body, so calling it changes no setting.
 */
#include "config_file.h"

void read_config() {}
