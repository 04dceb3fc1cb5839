#pragma once

// Helpers the participant card's source files share. Not for use outside participants/.

#include <QIcon>
#include <QString>

#include "core/discipline.h"
#include "core/settingkeys.h"
#include "platform/strings.h"

class QWidget;

namespace participants::girlcard {

using platform::S;

inline constexpr core::keys::TextKey kUsePrompt{core::keys::UsePrompt, "0"};

// The picture of an apparatus code in a choice box, as an icon; none for an
// empty slot and for artistic gymnastics.
QIcon apparatusPicture(const core::Discipline& d, int code);

// Opens or closes a box, its background painted to match.
void grey(QWidget* w, bool enabled);

}  // namespace participants::girlcard
