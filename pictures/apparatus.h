#pragma once

#include <QByteArray>
#include <QPixmap>

#include "core/painter.h"

// The apparatus pictures, drawn at run time on a 32 x 32 canvas: the
// popup host's Picture7(7..34), the apparatus columns of the protocols and
// the apparatus combo's items. Both programs draw them from here.
namespace pictures {

// The drawing of picture `index` (7..34); empty for a position that has
// none.
core::paint::Draw apparatusDraw(int index);
// Picture `index` as a 32 x 32 pixmap; transparent where it has none.
QPixmap apparatusPicture(int index);
// A picture as PNG bytes, as the documents place it; empty for a null one.
QByteArray pngBytes(const QPixmap& picture);
// Picture `index` as PNG bytes, as the protocols take their apparatus
// pictures; empty outside 7..34.
QByteArray apparatusPng(int index);

}  // namespace pictures
