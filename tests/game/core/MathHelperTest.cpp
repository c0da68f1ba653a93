// Angles and the comparisons of story and escape conditions.
#include "game/core/MathHelper.h"

#include <climits>

#include <gtest/gtest.h>

// Checks two helpers of MathHelper that work on their arguments alone, each through a table of
// cases run by one loop. The first brings an angle into one turn; the second compares two integers
// by an operator given as text. SCOPED_TRACE names the row, since all rows of a table fail on the
// same line.
TEST(MathHelper, GetDegreesAngleBringsAnyIntoZeroTo359) {
    struct Case {
        int angle;
        int degrees;
    };
    // The remainder in C++ keeps the sign of the angle, so a negative one needs 360 added: INT_MIN
    // leaves -128, which becomes 232.
    const Case cases[] = {
        {370, 10}, {-30, 330}, {0, 0},   {359, 359},     {360, 0},
        {-360, 0}, {-1, 359},  {725, 5}, {INT_MIN, 232}, {INT_MAX, 127},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_EQ(MathHelper::getDegreesAngle(c.angle), c.degrees);
    }
}

TEST(MathHelper, IsComparisonValueByOperator) {
    struct Case {
        int left;
        const char* op;
        int right;
        bool holds;
    };
    // With "%n" the divisor is part of the operator and the right value is the expected remainder:
    // 7 is 2 times 3 plus 1, so "%3" with 1 holds.
    const Case cases[] = {
        {3, "=", 3, true},
        {3, "==", 3, true},
        {3, "=", 4, false},
        {4, ">", 3, true},
        {3, ">", 3, false},
        {3, "<", 4, true},
        {4, "<", 4, false},
        {3, ">=", 3, true},
        {2, ">=", 3, false},
        {3, "<=", 3, true},
        {4, "<=", 3, false},
        {3, "!=", 4, true},
        {3, "!=", 3, false},
        {7, "%3", 1, true},
        {7, "%3", 2, false},
        {9, "%3", 0, true},
        {10, "%10", 0, true},
        // Written the other way round, or not at all, an operator never holds.
        {3, "=>", 3, false},
        {4, "=>", 3, false},
        {3, "=<", 3, false},
        {3, "<>", 4, false},
        {3, "", 3, false},
        {3, " =", 3, false},
        // A missing or zero divisor never holds; the extremes do not overflow.
        {7, "%", 0, false},
        {7, "%0", 7, false},
        {7, "%x", 7, false},
        {INT_MIN, "%-1", 0, true},
        {INT_MIN, "%1", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + " " + c.op + " " + std::to_string(c.right));
        EXPECT_EQ(MathHelper::isComparisonValue(c.left, c.op, c.right), c.holds);
    }
}
