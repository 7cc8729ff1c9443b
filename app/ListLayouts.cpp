#include "app/ListLayouts.h"

namespace {

// Division rounding towards minus infinity, also for negative numerators.
constexpr int floorDiv(int numerator, int denominator)
{
    const int quotient = numerator / denominator;
    return (numerator % denominator != 0 && (numerator < 0) != (denominator < 0)) ? quotient - 1
                                                                                   : quotient;
}

} // namespace

int firstScrollOffset(int rows)
{
    // Halves up: floor((v + 1) / 2) is v / 2 rounded half up, whole numbers only.
    return floorDiv(kPickRowPitch * rows - kPickCentredHeight + 1, 2);
}

std::optional<int> firstScrollOffset(const PickListEntry& list, int rows)
{
    if (list.firstOffset == FirstOffsetRule::Top)
        return std::nullopt;
    return firstScrollOffset(rows);
}
