/*
 * Builds the tooltip card of the participant selected in the list. SetGirlToolTip reads the group,
 * entry and team rows, puts them with the row's cell texts into a ToolTipInput, has
 * girlToolTipText compose plain text from it, and sets that on the list as HTML. entryKindOf
 * decides both whether the team row is read and which header the card gets. The text functions
 * touch neither database nor widgets and accept missing rows, so a failed read shortens the card
 * instead of losing it. On the way the discipline in core::MainState is replaced by that of the
 * selected group.
 */
#include "tree/tooltip.h"

#include <QTreeWidget>
#include <algorithm>
#include <iterator>

#include "core/grouptitle.h"
#include "core/mainstate.h"
#include "data/fields.h"
#include "data/records.h"
#include "tree/participantlist.h"
#include "tree/values.h"

namespace tree {

using data::Table;

namespace {

// toolTipHtml looks for exactly this pair to make its line breaks, so text added to the card has
// to break lines with it.
const QString kCrLf = QStringLiteral("\r\n");
const QString kTab = QStringLiteral("\t");
const QString kSep = QString(20, QChar(0x2014));

QString cell(const QStringList& cells, int i) { return i < cells.size() ? cells[i] : QString(); }

// A missing row and a missing value both come out as nullopt, so callers need no separate null
// check.
std::optional<qint64> intOf(const data::Row* r, QAnyStringView f) {
  return r ? optInt(*r, f) : std::nullopt;
}
std::optional<double> realOf(const data::Row* r, QAnyStringView f) {
  return r ? optReal(*r, f) : std::nullopt;
}
// A stored number in the regional format; Null gives an empty text.
QString fixedOf(const data::Row* r, QAnyStringView f, int decimals) {
  const auto v = realOf(r, f);
  return v ? regionalFixed(*v, decimals) : QString();
}
// A stored whole number as stored; Null gives an empty text.
QString wholeOf(const data::Row* r, QAnyStringView f) {
  const auto v = intOf(r, f);
  return v ? QString::number(*v) : QString();
}

// The group's caption less its time range and " Группа: ".
QString groupName(const data::Row* g) {
  return g ? core::groupTitle(g->text(fld::FLOW_FULLNAME)) : QString();
}

// Each branch returns exactly seven entries, because the apparatus loop indexes them by column
// without a bounds check. A label carries its own leading line break; an unused slot stays wholly
// empty.
QStringList apparatusLabels(const ToolTipInput& in) {
  const core::Discipline& d = in.discipline;
  auto lab = [](std::initializer_list<const char*> l) {
    QStringList out;
    for (const char* s : l) out << (*s ? kCrLf + QString::fromUtf8(s) : QString());
    return out;
  };
  if (d.is(core::Sport::OFP)) return QStringList(7, QString());
  if (d.is(core::Sport::MAN))
    return lab({"Б.П.: \t", "Скакалка:", "Кольца: \t", "Палка: \t", "Булавы: \t", "1+1 об.: \t",
                "1+1 пр.: \t"});
  if (d.is(core::Sport::ART)) {
    if (d.ART_MAN)
      return lab(
          {"Вольные:", "Конь:\t", "Кольца: \t", "Опорный: ", "Брусья: \t", "Перекладина:", ""});
    return lab({"Опорный:", "Брусья:\t", "Бревно: \t", "Вольные: ", "", "", ""});
  }
  if (d.DUET || d.TRIO)
    return lab({"Без предмета: ", "1 тип предмета: ", "2 типа предмета:", "", "", "", ""});
  return lab(
      {"Б.П.: \t", "Скакалка:", "Обруч: \t", "Мяч: \t", "Булавы: \t", "Лента: \t", "3+2: \t"});
}

}  // namespace

QString hintText(bool scorePanelVisible) {
  QString t = QString::fromUtf8(kHintText);
  if (!scorePanelVisible) t += QString::fromUtf8(kHintPanelHidden);
  return t;
}

// The order of the tests matters: aerobics is kept out of the first one, so a group flag on its
// row cannot make it a Team. The slot count is an upper limit on the members listed, not the
// number present.
EntryKindInfo entryKindOf(const ToolTipInput& in) {
  const core::Discipline& d = in.discipline;
  const auto isGroup = intOf(in.girl, fld::GIRL_IS_GROUP);
  if (!d.is(core::Sport::AER) &&
      (isGroup == 1 || d.is(core::Sport::EST) || (d.is(core::Sport::MAN) && d.MAN_CAT > 0))) {
    int count = 0;
    if (d.is(core::Sport::EST)) {
      count = 15;
    } else if (isGroup == 1) {
      const auto t = intOf(in.girl, fld::GIRL_IS_GROUP_TYPE);
      // Type 1 gives 2 slots and type 2 gives 3; any other type, Null included, gives 9.
      count = t == 1 ? 2 : t == 2 ? 3 : 9;
    } else {
      count = d.MAN_CAT == 1 ? 2 : d.MAN_CAT == 2 ? 6 : 0;
    }
    return {EntryKind::Team, count};
  }
  if (d.is(core::Sport::AER) && d.AER_CAT > 0) {
    static constexpr int kSlots[6] = {0, 2, 3, 5, 8, 8};
    // AER_CAT is at least 1 here; 3, for example, gives 5 slots. Values above 5 would run past the
    // table and give 0, so no members are listed.
    return {EntryKind::AerobicsTeam, d.AER_CAT <= 5 ? kSlots[d.AER_CAT] : 0};
  }
  if (d.is(core::Sport::KAT) && d.KAT_TYPE > 0) return {EntryKind::KataGroup, 3};
  return {EntryKind::Individual, 0};
}

QString girlToolTipText(const ToolTipInput& in) {
  const QStringList& c = in.cells;
  const core::Discipline& d = in.discipline;
  const EntryKindInfo kind = entryKindOf(in);
  const QStringList labels = apparatusLabels(in);
  QString t;

  // ---- header
  if (kind.kind == EntryKind::Individual) {
    // In this header each line begins with its break and the last one ends without; the team
    // header ends its lines with one instead. Keep to the pattern of the branch when adding a
    // line.
    t += cell(c, colName) + QStringLiteral(", ") + cell(c, colDob) + QStringLiteral(" год") +
         kCrLf + kSep;
    const std::pair<int, const char*> lines[] = {{colCity, "Город: "},
                                                 {colTeam, "Клуб: "},
                                                 {colCoach, "Тренер: "},
                                                 {colCategory, "Разряд: "}};
    for (const auto& [col, label] : lines)
      if (!cell(c, col).trimmed().isEmpty())
        t += kCrLf + QString::fromUtf8(label) + kTab + cell(c, col);
  } else {
    // Only a Team is named by its own row; aerobics teams and kata groups take the name from the
    // group's caption.
    t += QStringLiteral("Команда: ") +
         (kind.kind == EntryKind::Team ? cell(c, colName) : groupName(in.group)) + kCrLf + kSep +
         kCrLf;
    const std::pair<int, const char*> lines[] = {
        {colCity, "Город: "}, {colTeam, "Клуб: "}, {colCoach, "Тренер: "}};
    for (const auto& [col, label] : lines)
      if (!cell(c, col).trimmed().isEmpty())
        t += QString::fromUtf8(label) + kTab + cell(c, col) + kCrLf;
    const QString author = in.girl ? in.girl->text(fld::GIRL_POST) : QString();
    if (!author.trimmed().isEmpty()) t += QStringLiteral("Постановщик: ") + author + kCrLf;
    t += kSep + kCrLf +
         (kind.kind == EntryKind::KataGroup ? QStringLiteral("Состав ката-группы:")
                                            : QStringLiteral("Состав Команды:")) +
         kCrLf;
    // Counts printed members, not slots, so numbering has no gaps: with slots 1 and 3 filled the
    // card shows 1 and 2. It also puts a break between members but none before the first.
    int listed = 0;
    const int members = std::min(kind.memberSlots, int(std::size(fld::TEAM_MEMBER_N)));
    for (int i = 0; i < members && in.team; ++i) {
      const QString member = in.team->text(fld::TEAM_MEMBER_N[i]);
      if (member.trimmed().isEmpty()) continue;
      // EST lists only members marked active with 1; a Null mark counts as inactive.
      if (d.is(core::Sport::EST) && intOf(in.team, fld::TEAM_ACTIVE_N[i]) != 1) continue;
      if (listed++ > 0) t += kCrLf;
      t += QString::number(listed) + QStringLiteral(". ") + member + QStringLiteral(", ") +
           in.team->text(fld::TEAM_DOB_N[i]) + QStringLiteral(" год");
    }
  }

  // ---- results
  const auto pos = intOf(in.girl, fld::GIRL_POS);
  // Without a place the card ends after the header. A stored GIRL_POS of 0 is enough to go on,
  // while the kata places must be above 0; team gymnastics goes on in any case.
  const bool results = pos.has_value() || intOf(in.girl, fld::GIRL_KAT_1_2_POS).value_or(0) > 0 ||
                       intOf(in.girl, fld::GIRL_KAT_F_POS).value_or(0) > 0 || d.artTeam();
  if (!results) return t;

  // Kata is left out because its branch below writes a results heading of its own.
  if (!d.is(core::Sport::KAT)) {
    const QString totalCell = cell(c, colResult);
    const QString total =
        totalCell.trimmed().isEmpty() ? QString() : regionalFixed(cellNumber(totalCell), 3);
    const QString head = kCrLf + kSep + kCrLf + QStringLiteral("Результаты:") + kTab + total;
    // The cell text is tested before the stored place, so an entry shown as "ВК" never gets the
    // word for place after it. If none of the three cases holds, the heading is dropped but the
    // detail lines below still follow.
    if (cell(c, colPos) == QStringLiteral("ВК"))
      t += head + kTab + QStringLiteral("   (") + cell(c, colPos) + QStringLiteral(")") + kCrLf +
           kSep;
    else if (pos.value_or(0) > 0)
      t += head + kTab + QStringLiteral("   (") + cell(c, colPos) + QStringLiteral(" место)") +
           kCrLf + kSep;
    else if (realOf(in.girl, fld::GIRL_RESULT).value_or(0) > 0 && d.artTeam())
      t += head + kCrLf + kSep;
  }

  if (d.is(core::Sport::OFP)) {
    const int n = int(intOf(in.group, fld::FLOW_OFP_N).value_or(0));
    // The stored test count is capped by both field tables, so neither is indexed past its end; a
    // Null count gives no lines.
    const int tests =
        std::min({n, int(std::size(fld::GIRL_RESULT_OFP_N)), int(std::size(fld::FLOW_OFP_EX_N))});
    for (int i = 0; i < tests; ++i) {
      const QString field = QLatin1StringView(fld::GIRL_RESULT_OFP_N[i]);
      const QString exField = QLatin1StringView(fld::FLOW_OFP_EX_N[i]);
      // Tests past the last stored one have no fields: their lines are left out.
      if (!in.group || in.group->column(exField) < 0 || !in.girl || in.girl->column(field) < 0)
        continue;
      if (realOf(in.girl, field).value_or(0) <= 0) continue;
      const QString name = in.group->text(exField);
      QString slot = kCrLf + name;
      // The 52 characters include the two of the line break, leaving 50 for the name. An 8-letter
      // name makes 10 and gets 42 spaces, then two tabs; a 9-letter one gets 41 and a single tab.
      // Longer names are not cut.
      if (slot.size() < 52) slot += QString(52 - slot.size(), QLatin1Char(' '));
      t += slot + (name.size() <= 8 ? kTab + kTab : kTab) + fixedOf(in.girl, field, 1);
    }
  } else if (d.is(core::Sport::EST)) {
    if (!cell(c, colEstPred).isEmpty())
      t += kCrLf + QStringLiteral("Предварит.:") + kTab + cell(c, colEstPred) + kTab +
           QStringLiteral("   (") + cell(c, colEstPredPos) + QStringLiteral(" место)");
    if (!cell(c, colEstFinal).isEmpty())
      t += kCrLf + QStringLiteral("Финал:") + kTab + kTab + cell(c, colEstFinal) + kTab +
           QStringLiteral("   (") + cell(c, colEstFinalPos) + QStringLiteral(" место)");
  } else if (d.is(core::Sport::AER)) {
    // These three lines appear even when a value is Null, with the number left blank; the penalty
    // line needs a value above 0.
    t += kCrLf + QStringLiteral("Исполнение E:") + kTab +
         fixedOf(in.girl, fld::GIRL_RESULT_AER_E, 3) + kCrLf + QStringLiteral("Артистизм A:") +
         kTab + fixedOf(in.girl, fld::GIRL_RESULT_AER_A, 3) + kCrLf +
         QStringLiteral("Сложность D:") + kTab + fixedOf(in.girl, fld::GIRL_RESULT_AER_D, 3);
    if (realOf(in.girl, fld::GIRL_PENALTY_AER).value_or(0) > 0)
      t += kCrLf + QStringLiteral("Сбавка:") + kTab + kTab +
           fixedOf(in.girl, fld::GIRL_PENALTY_AER, 2);
  } else if (d.is(core::Sport::KAT)) {
    t += kCrLf + kSep + kCrLf + QStringLiteral("Результаты:") + kCrLf +
         QStringLiteral("1+2 круг:") + kTab + fixedOf(in.girl, fld::GIRL_KAT_1_2_RES, 1) + kTab +
         QStringLiteral("место: ") + wholeOf(in.girl, fld::GIRL_KAT_1_2_POS);
    if (realOf(in.girl, fld::GIRL_KAT_F_RES).value_or(0) > 0)
      t += kCrLf + QStringLiteral("Финал:") + kTab + kTab +
           fixedOf(in.girl, fld::GIRL_KAT_F_RES, 1) + kTab + QStringLiteral("место: ") +
           wholeOf(in.girl, fld::GIRL_KAT_F_POS);
  } else {
    // Column i, label i - 1 and place field i - 1 belong together, so their orders must stay in
    // step. Cells that are empty or not above 0 are skipped, which also passes over the slots
    // without a label.
    for (int i = 1; i <= 7; ++i) {
      const QString v = cell(c, colV1 + i - 1);
      if (cellNumber(v) <= 0) continue;
      t += labels[i - 1] + kTab + v;
      if (d.artTeam()) continue;
      const auto pv = intOf(in.girl, fld::GIRL_POS_V_N[i - 1]);
      // Places above 1000 stand for "ВК": 1001 is shown that way, while 1000 is still printed as a
      // number.
      t += kTab + (pv.value_or(0) > 1000
                       ? QStringLiteral("   (ВК)")
                       : QStringLiteral("   (") + (pv ? QString::number(*pv) : QString()) +
                             QStringLiteral(" место)"));
    }
  }
  return t;
}

QString toolTipHtml(const QString& text) {
  // Escaping comes first; done after the replacement it would turn the inserted br tags into
  // visible text. The pre style keeps the tabs and padding spaces that line up the card.
  QString body = text.toHtmlEscaped();
  body.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
  return QStringLiteral("<p style='white-space:pre'>") + body + QStringLiteral("</p>");
}

// Returns the plain text of the tooltip it set, or nullopt when the old tooltip was left in place:
// with several rows selected or no group key. Both of those exits come before the discipline in
// the state is changed.
std::optional<QString> SetGirlToolTip(QTreeWidget& lv, const QString& nodeKey,
                                      const QString& parentKey, data::Database& db,
                                      core::MainState& st, bool scorePanelVisible) {
  const auto selected = lv.selectedItems();
  if (selected.size() >= 2) return std::nullopt;
  if (selected.isEmpty()) {
    const QString hint = hintText(scorePanelVisible);
    lv.setToolTip(hint);
    return hint;
  }
  const QString groupKey = groupKeyOf(nodeKey, parentKey);
  if (groupKey.isEmpty()) return std::nullopt;

  // A failed read leaves its part of the card out; the card is still set.
  std::optional<data::Row> group, girl, team;
  try {
    group = db.first(Table::FLOWS, data::keyIs(Table::FLOWS, groupKey));
  } catch (const data::DbError&) {
    // The card shows without its group part.
  }
  // Has to run before the input copies st.discipline below. A group that is missing or unreadable
  // gives the default discipline, not the previous one.
  st.setDiscipline(group ? core::Discipline::fromFlow(*group) : core::Discipline{});

  QTreeWidgetItem* row = selected.first();
  ToolTipInput in;
  for (int i = 0; i < kDataColumns; ++i) in.cells << row->text(i);
  in.group = group ? &*group : nullptr;
  in.discipline = st.discipline;
  try {
    girl = db.first(Table::GIRLS, data::keyIs(Table::GIRLS, row->text(colKey)));
  } catch (const data::DbError&) {
    // The card shows without the entry's part.
  }
  in.girl = girl ? &*girl : nullptr;
  // entryKindOf needs the discipline and the entry row, so both are filled in first. For an
  // individual entry the team query is saved and in.team is left unset.
  if (entryKindOf(in).kind != EntryKind::Individual) {
    try {
      team = db.first(Table::TEAMS, data::Where::eq(fld::TEAM_PARENT, row->text(colKey)));
    } catch (const data::DbError&) {
      // The card shows without the team's part.
    }
    in.team = team ? &*team : nullptr;
  }
  const QString text = girlToolTipText(in);
  lv.setToolTip(toolTipHtml(text));
  return text;
}

}  // namespace tree
