/*
 * Takes the address of the program's run entry point, which only builds if startup links.
 */
#include <gtest/gtest.h>

#include "app/startup.hpp"

TEST(Startup, Links) { EXPECT_NE(&pelorin::run, nullptr); }
