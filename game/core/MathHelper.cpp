// Angles and condition comparisons.
#include "game/core/MathHelper.h"

#include "game/core/Converter.h"

// Normalises angles and evaluates a comparison whose operator is given as text. In C++ the
// remainder takes the sign of the dividend, so a negative one is raised by 360: -390 gives -30,
// then 330.
int MathHelper::getDegreesAngle(int angle) {
    const int reduced = angle % 360;
    return reduced < 0 ? reduced + 360 : reduced;
}

bool MathHelper::isComparisonValue(int left, const std::string& op, int right) {
    if (op == "=" || op == "==") return left == right;
    if (op == ">") return left > right;
    if (op == "<") return left < right;
    if (op == ">=") return left >= right;
    if (op == "<=") return left <= right;
    if (op == "!=") return left != right;
    if (!op.empty() && op[0] == '%') {
        const int divisor = Converter::toInt(op.substr(1));
        if (divisor == 0) return false;
        // INT_MIN % -1 overflows; every number is a multiple of -1 and of 1.
        if (divisor == -1 || divisor == 1) return right == 0;
        // The remainder keeps left's sign: -7 with "%3" is -1, so it equals a right side of -1 and
        // not 2.
        return left % divisor == right;
    }
    return false;
}
