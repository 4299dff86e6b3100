#pragma once
// Drawing device-independent bitmaps (controls/core/Dib.h) with Qt: the
// bitmap becomes a QImage, drawn at its own size or stretched smoothly in
// place of the halftone stretch. A palette display needs no palette here.
#include <QImage>
#include <QString>

#include "controls/core/Dib.h"

class QPainter;

namespace Zel::Controls {

// The bitmap as an RGB32 image; a null image when it cannot be drawn.
QImage DibImage(const Dib& dib);
// The bitmap file at `path` as an image; a null image when it cannot be read or drawn.
QImage LoadDibImage(const QString& path);
// The whole bitmap at its own size with its top-left corner at (x, y).
void DrawDib(QPainter& painter, const Dib& dib, int x, int y);
// The whole bitmap stretched into the rectangle; the painter's hints are restored afterwards.
void StretchDrawDib(QPainter& painter, const Dib& dib, int x, int y, int width, int height);

}  // namespace Zel::Controls
