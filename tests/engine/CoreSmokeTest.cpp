/*
 * Checks that an engine can be constructed and destroyed on its own.
 */
#include <gtest/gtest.h>
#include "engine/core/Engine.h"
TEST(Core, Builds) { engine::Engine e; SUCCEED(); }
