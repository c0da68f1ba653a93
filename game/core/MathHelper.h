// Angles and the comparisons written in story and escape conditions.
#pragma once

#include <string>

class MathHelper {
public:
    // The angle brought into 0–359: 370 is 10, -30 is 330.
    static int getDegreesAngle(int angle);

    // Whether `left op right` holds, op one of "=", "==", ">", "<", ">=", "<=", "!=", or "%n"
    // (left modulo n equals right). Anything else, and "%" with a divisor of 0, never holds.
    static bool isComparisonValue(int left, const std::string& op, int right);
};
