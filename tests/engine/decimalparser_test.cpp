#include "engine/decimalparser.h"
#include "engine/error.h"

#include <gtest/gtest.h>

TEST(Smoke, Parses) { EXPECT_EQ(cercles::parseDecimal("12,5", ","), 12.5L); }
