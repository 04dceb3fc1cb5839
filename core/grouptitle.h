#pragma once

#include <QString>

namespace core {

// The title of a group from its FLOW_FULLNAME, which begins with the
// group's times and the group word ("09:00-10:00 Группа: "): the text
// after those 20 characters, empty for a shorter name.
inline constexpr int kGroupTitleStart = 20;
inline QString groupTitle(const QString& fullName) { return fullName.mid(kGroupTitleStart); }

}  // namespace core
