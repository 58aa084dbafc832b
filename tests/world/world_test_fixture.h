// A fresh world made by WorldNew from the compiled static tables, with a
// fixed game generator seed; released again at the end.
#pragma once
#include <gtest/gtest.h>

#include "platform/core/random.h"
#include "tests/support/static_world_tables.h"
#include "world/state/world_life.h"

class NewWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    StaticTablesForWorld();
    SetRandomSeed(12345);
    ASSERT_TRUE(WorldNew(50, 50));
  }
  void TearDown() override { WorldClear(); }
};
