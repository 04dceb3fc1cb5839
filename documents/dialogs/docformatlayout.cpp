/*
 * Decides which parts of the options dialog a document asks for and computes a rectangle for each.
 * The factory functions start from a default layout and switch parts on or off. placeDocFormat
 * then walks down the chosen parts with a running y, so a part left out takes no height and those
 * below it move up. Places are in twips, while titleRoom measures in pixels.
 */
#include "documents/dialogs/docformatlayout.h"

#include <QApplication>
#include <QFontMetrics>

#include "core/discipline.h"

namespace documents {

namespace {

// A flag with no value counts as false, so a group with empty discipline fields passes as having
// none of them.
bool isSet(const std::optional<bool>& f) { return f.value_or(false); }

// Sizes in twips.
constexpr int kLeft = 120;
constexpr int kTop = 60;
constexpr int kFrameWidth = 3795;
constexpr int kClientWidth = kLeft + kFrameWidth + kLeft;
constexpr int kFrameGap = 45;
constexpr int kCheckGap = 30;
constexpr int kButtonGap = 105;
constexpr int kBottom = 120;

constexpr int kFormatHeight = 795;
constexpr int kLanguageHeight = 705;
constexpr int kProtocolHeight = 795;
constexpr int kDaysHeight = 735;
constexpr int kChoiceHeight = 2895;
constexpr int kApparatusWidth = 1935;
// The apparatus frame ends at 120 + 1935 = 2055, so starting here leaves 45 between the two
// frames, the same as kFrameGap.
constexpr int kColumnsLeft = 2100;
constexpr int kDisplayHeight = 765;
constexpr int kCheckLeft = 210;
constexpr int kCheckHeight = 255;
constexpr int kButtonHeight = 345;

}  // namespace

std::array<QString, 8> DocFormatLayout::designApparatusCaptions() {
  return {QStringLiteral("Многоборье"), QStringLiteral("Без предмета"), QStringLiteral("Скакалка"),
          QStringLiteral("Обруч"),      QStringLiteral("Мяч"),          QStringLiteral("Булавы"),
          QStringLiteral("Лента"),      QStringLiteral("3+2")};
}

DocFormatLayout DocFormatLayout::entryList() { return {}; }

DocFormatLayout DocFormatLayout::blanks() {
  DocFormatLayout l;
  l.language = false;
  return l;
}

DocFormatLayout DocFormatLayout::startList(const QStringList& days, int selected,
                                           const core::DisciplineFields& g) {
  DocFormatLayout l;
  l.days = true;
  l.dayItems = days;
  l.daySelected = selected;
  const bool noMembers = isSet(g.AER) || isSet(g.ART) || isSet(g.KAT);
  // EST alone drops display and fullNames but keeps members; AER, ART or KAT drops all three, even
  // when EST is set as well.
  const bool compact = noMembers || isSet(g.EST);
  l.display = !compact;
  l.fullNames = !compact;
  l.members = !noMembers;
  return l;
}

DocFormatLayout::ApparatusSet DocFormatLayout::apparatusSetOf(const core::DisciplineFields& g) {
  // MAN is tested first, so a men's group with GROUP_TYPE 1 still gets Men. A missing type counts
  // as 0 and falls through to Women.
  if (isSet(g.MAN)) return ApparatusSet::Men;
  const qint64 type = g.GROUP_TYPE.value_or(0);
  if (type == 1 || type == 2) return ApparatusSet::DuetTrio;
  return ApparatusSet::Women;
}

DocFormatLayout DocFormatLayout::summaryProtocol(ApparatusSet set) {
  DocFormatLayout l;
  l.apparatus = true;
  l.columns = true;
  auto& c = l.apparatusCaptions;
  switch (set) {
    case ApparatusSet::Women:
      c = {QStringLiteral("Многоборье"), QStringLiteral("Без предмета"), QStringLiteral("Скакалка"),
           QStringLiteral("Обруч"),      QStringLiteral("Мяч"),          QStringLiteral("Булавы"),
           QStringLiteral("Лента"),      QStringLiteral("3+2 групп.")};
      break;
    case ApparatusSet::Men:
      c = {QStringLiteral("Многоборье"),      QStringLiteral("Без предмета"),
           QStringLiteral("Скакалка"),        QStringLiteral("Кольца"),
           QStringLiteral("Палка"),           QStringLiteral("Булавы"),
           QStringLiteral("1+1 обязат. пр."), QStringLiteral("1+1 произв. пр.")};
      break;
    case ApparatusSet::DuetTrio:
      c = {QStringLiteral("Многоборье"),
           QStringLiteral("Без предмета"),
           QStringLiteral("1 тип предм."),
           QStringLiteral("2 типа предм."),
           QString(),
           QString(),
           QString(),
           QString()};
      break;
  }
  return l;
}

DocFormatPlaces placeDocFormat(const DocFormatLayout& l) {
  DocFormatPlaces p;
  int y = kTop;
  // Adds the gap before a frame, not after it, so y stays at the bottom edge of the last part. For
  // entryList the format frame spans 60 to 855 and the language frame 900 to 1605; the buttons
  // start at 1710 and the client height is 2055 + 120 = 2175.
  auto frame = [&](int height, bool first = false) {
    if (!first) y += kFrameGap;
    const QRect r(kLeft, y, kFrameWidth, height);
    y += height;
    return r;
  };
  p.format = frame(kFormatHeight, true);
  if (l.protocol) p.protocol = frame(kProtocolHeight);
  if (l.language) p.language = frame(kLanguageHeight);
  if (l.days) p.days = frame(kDaysHeight);
  // These two frames stand side by side in one row, so y moves on once whether one or both are
  // shown.
  if (l.apparatus || l.columns) {
    y += kFrameGap;
    if (l.apparatus) p.apparatus = QRect(kLeft, y, kApparatusWidth, kChoiceHeight);
    if (l.columns)
      p.columns = QRect(kColumnsLeft, y, kLeft + kFrameWidth - kColumnsLeft, kChoiceHeight);
    y += kChoiceHeight;
  }
  if (l.display) p.display = frame(kDisplayHeight);
  bool firstCheck = true;
  auto check = [&] {
    // Either box may come first, as members can be off while fullNames is on, so the wider gap
    // goes to whichever is placed first.
    y += firstCheck ? kFrameGap : kCheckGap;
    firstCheck = false;
    const QRect r(kCheckLeft, y, kLeft + kFrameWidth - kCheckLeft, kCheckHeight);
    y += kCheckHeight;
    return r;
  };
  if (l.members) p.members = check();
  if (l.fullNames) p.fullNames = check();
  y += kButtonGap;
  p.ok = QRect(180, y, 1875, kButtonHeight);
  // The width is 3915 - 2100 = 1815, which lines up the right edge with that of the frames.
  p.cancel = QRect(2100, y, kLeft + kFrameWidth - 2100, kButtonHeight);
  y += kButtonHeight;
  p.client = QSize(kClientWidth, y + kBottom);
  return p;
}

int titleRoom(const QString& title) {
  // Font metrics need the QApplication to exist already.
  QFont f = QApplication::font();
  f.setBold(true);
  return QFontMetrics(f).horizontalAdvance(title) + 110;
}

}  // namespace documents
