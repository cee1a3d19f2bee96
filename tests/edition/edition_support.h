// The older edition in the test process: the edition chosen with its tables and hooks for one
// test, everything put back to MirkolUCI's after it; the engine set up as the table tests do.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "table_support.h"

// Each test runs as msmirkol; the tables have a 64 MB hash, the log goes to a capture.
class OldEditionTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  LogCapture log_;
};

// Chooses the older edition with its rows, hooks and defaults (install_old_edition).
void become_old_edition();
// Puts MirkolUCI's edition, rows, hooks and defaults back.
void become_mirkoluci();
