#pragma once

#include <QPixmap>

// The apparatus pictures at the head of the artistic grid's rows.
namespace scoring::artistic {

// Slot n (1-based) of the men's or the women's apparatus, `size` pixels square.
QPixmap apparatusPicture(bool man, int n, int size);

}  // namespace scoring::artistic
