#pragma once
// Where a tip window goes beside a point: placement codes 0-7 (left, right,
// above, below, above left, above right, below left, below right), 8 chosen by
// the quadrant of the client area holding the point, others at the point itself.
namespace Zel::Controls {

inline constexpr int kTipBelowRight = 7;
inline constexpr int kTipByQuadrant = 8;

struct TipPoint {
    int x, y;
};
// The tip's top-left corner for a tip of `width` x `height` at (x, y) in a client area of clientWidth x clientHeight.
TipPoint PlaceTip(int x, int y, int width, int height, int placement, int clientWidth, int clientHeight);

}  // namespace Zel::Controls
