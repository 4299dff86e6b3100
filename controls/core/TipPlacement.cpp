/*
 * Turns the quadrant code into one of the four diagonal codes first, then picks the corner for the
 * resulting code.
 */
#include "controls/core/TipPlacement.h"

namespace Zel::Controls {

TipPoint PlaceTip(int x, int y, int width, int height, int placement, int clientWidth, int clientHeight)
{
    if (placement == kTipByQuadrant) {
        const bool right = x > clientWidth / 2;
        const bool lower = y > clientHeight / 2;
        // The tip opens towards the middle: (900, 100) in a 1000 x 800 area is right and upper,
        // giving 6, below left. A point exactly on a centre line counts as left or upper.
        placement = right ? (lower ? 4 : 6) : (lower ? 5 : 7);
    }
    const int left = x - width - 10, toRight = x + 10;
    const int above = y - (height / 2 + 10), below = y + height / 2 + 10;
    switch (placement) {
    case 0: return {left, y};
    case 1: return {toRight, y};
    case 2: return {x, above};
    case 3: return {x, below};
    case 4: return {left, above};
    case 5: return {toRight, above};
    case 6: return {left, below};
    case 7: return {toRight, below};
    default: return {x, y};
    }
}

}  // namespace Zel::Controls
