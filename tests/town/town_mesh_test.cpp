#include <gtest/gtest.h>
TEST(TownMesh, Placeholder) {}
