/*
 * Builds, fills and edits the participant list, a tree widget whose rows are entries read from the
 * database. BuildList sets up the columns first; FillTable then reads the entries under a tree
 * node, turns them into ListRow values, picks their pictures and adds the items. ListCheckChanged
 * and G_Move write a change to the database before they accept it in the rows. The discipline and
 * FlowGroup in MainState are shared: filling and ticking update them, and the choice of picture
 * depends on them. The layout functions convert between header sections and the saved position and
 * width texts.
 */
#include "tree/participantlist.h"

#include <QAction>
#include <QHash>
#include <QHeaderView>
#include <QTreeWidget>
#include <cmath>

#include "core/app.h"
#include "core/mainstate.h"
#include "core/settingkeys.h"
#include "data/fields.h"
#include "data/records.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "platform/settings.h"
#include "platform/twips.h"
#include "tree/icons.h"
#include "tree/values.h"

namespace tree {

using data::Table;

// ---------------------------------------------------------------- columns

const QStringList& columnCaptions() {
  // The index here is the column number, so entry 20 is "Музыка (Мяч)". The last, empty caption
  // belongs to the spare column.
  static const QStringList c = {QStringLiteral("Спортсмен/Команда"),
                                QStringLiteral("д/р"),
                                QStringLiteral("Разряд"),
                                QStringLiteral("Город"),
                                QStringLiteral("Клуб"),
                                QStringLiteral("Тренер"),
                                QStringLiteral("№"),
                                QStringLiteral("Итог"),
                                QStringLiteral("Место"),
                                QLatin1StringView(fld::ID),
                                QStringLiteral("Б/П"),
                                QStringLiteral("Скак."),
                                QStringLiteral("Обруч"),
                                QStringLiteral("Мяч"),
                                QStringLiteral("Бул."),
                                QStringLiteral("Лента"),
                                QStringLiteral("3+2"),
                                QStringLiteral("Музыка (Б/П)"),
                                QStringLiteral("Музыка (Скак.)"),
                                QStringLiteral("Музыка (Обруч)"),
                                QStringLiteral("Музыка (Мяч)"),
                                QStringLiteral("Музыка (Бул.)"),
                                QStringLiteral("Музыка (Лента)"),
                                QStringLiteral("Музыка (3+2)"),
                                QStringLiteral("Поток"),
                                QStringLiteral("Parent"),
                                QStringLiteral("Эст.Пред(б)"),
                                QStringLiteral("Эст.Пред(м)"),
                                QStringLiteral("Эст.Финал(б)"),
                                QStringLiteral("Эст.Финал(м)"),
                                QStringLiteral("Ката (1+2)(б)"),
                                QStringLiteral("Ката (1+2)(м)"),
                                QStringLiteral("Ката Финал(б)"),
                                QStringLiteral("Ката Финал(м)"),
                                QString()};
  return c;
}

namespace {

// Whole numbers joined by "|"; nullopt unless there are exactly n of them,
// each in [lo, hi].
std::optional<std::array<int, kDataColumns>> parseList(const QString& text, int lo, int hi) {
  // An empty setting splits into one empty part, so it fails the count test and the caller falls
  // back to the default.
  const QStringList parts = text.split(QLatin1Char('|'));
  if (parts.size() != kDataColumns) return std::nullopt;
  std::array<int, kDataColumns> out{};
  for (int i = 0; i < kDataColumns; ++i) {
    bool ok = false;
    const int v = parts[i].trimmed().toInt(&ok);
    if (!ok || v < lo || v > hi) return std::nullopt;
    out[size_t(i)] = v;
  }
  return out;
}

}  // namespace

const std::array<int, kDataColumns>& defaultWidths() {
  static const auto w = *parseList(QString::fromLatin1(core::keys::ColWidth.def), 0, 100000);
  // The result is dereferenced without a test, so the built-in text must hold exactly kDataColumns
  // whole numbers from 0 to 100000.
  return w;
}

const std::array<int, kDataColumns>& defaultPositions() {
  // parseList checks count and range but not repeats. The built-in positions must also name each
  // place once, because applyColumnLayout inverts them.
  static const auto p = *parseList(QString::fromLatin1(core::keys::ColPos.def), 1, kDataColumns);
  return p;
}

// Positions and widths are judged separately: a damaged width text falls back to the default
// widths and still leaves a valid column order in use.
ColumnLayout parseColumnLayout(const QString& positions, const QString& widths) {
  ColumnLayout l;
  auto pos = parseList(positions, 1, kDataColumns);
  if (pos) {
    // A repeated or missing position would leave the order to chance.
    std::array<bool, kDataColumns> seen{};
    for (int p : *pos) {
      // parseList has limited p to 1..kDataColumns, so p - 1 is a valid index. With as many
      // numbers as places, no repeat also means that no place is missing.
      if (seen[size_t(p - 1)]) {
        pos.reset();
        break;
      }
      seen[size_t(p - 1)] = true;
    }
  }
  l.positionsDefault = !pos;
  l.position = pos ? *pos : defaultPositions();
  const auto w = parseList(widths, 0, 100000);
  l.widthsDefault = !w;
  l.width = w ? *w : defaultWidths();
  return l;
}

namespace {
// Header property with the widths last applied, in twips. columnWidthTwips reads it to avoid
// rounding losses.
constexpr const char* kGivenTwips = "tarvexGivenTwips";
}

// Returns the width that was applied as long as the section still has the pixel size it gives;
// after a drag the pixels are converted instead. At 96 dpi a pixel is 15 twips, so a width of 1000
// is no whole number of pixels and would drift if it were saved from pixels.
double columnWidthTwips(const QTreeWidget& lv, int column) {
  const QHeaderView* h = lv.header();
  const int px = h->isSectionHidden(column) ? 0 : h->sectionSize(column);
  const QVariantList given = h->property(kGivenTwips).toList();
  if (column >= 0 && column < given.size() && platform::twips(given[column].toDouble()) == px)
    return given[column].toDouble();
  return platform::toTwips(px);
}

void applyColumnLayout(QTreeWidget& lv, const ColumnLayout& l) {
  QHeaderView* h = lv.header();
  // The header raises small positive sizes to its minimum, so the minimum goes to 0 before narrow
  // saved widths are applied.
  h->setMinimumSectionSize(0);
  QVariantList given;
  for (int i = 0; i < kDataColumns; ++i) {
    h->resizeSection(i, platform::twips(l.width[size_t(i)]));
    given << l.width[size_t(i)];
  }
  h->setProperty(kGivenTwips, given);
  h->resizeSection(colSpare, 0);
  // Visual place v gets the column whose position is v + 1.
  std::array<int, kDataColumns> atPlace{};
  // Inverts the positions: for three columns with positions 3, 1, 2 the places hold columns 1, 2,
  // 0. This needs each position to occur once.
  for (int i = 0; i < kDataColumns; ++i) atPlace[size_t(l.position[size_t(i)] - 1)] = i;
  // Places are filled from left to right. The column wanted at place v is never in a place already
  // filled, so each move comes from v or further right and leaves the finished places alone.
  for (int v = 0; v < kDataColumns; ++v) h->moveSection(h->visualIndex(atPlace[size_t(v)]), v);
  h->moveSection(h->visualIndex(colSpare), kColumnCount - 1);
}

void BuildList(QTreeWidget& lv, core::MainState& st) {
  namespace s = platform::settings;
  // Set before the test for a list already built, so a second call with another state still gets
  // the value.
  st.MaxField = kMaxField;
  if (lv.columnCount() == kColumnCount && lv.headerItem()->text(0) == columnCaptions()[0])
    return;  // built already
  // LoadStep is set ahead of each stage, so its value shows which stage was reached last.
  st.LoadStep = QStringLiteral("29");
  const QString pos = s::read(core::keys::ColPos.name, QString::fromLatin1(core::keys::ColPos.def));
  st.LoadStep = QStringLiteral("30");
  const QString wid =
      s::read(core::keys::ColWidth.name, QString::fromLatin1(core::keys::ColWidth.def));
  st.LoadStep = QStringLiteral("301");
  const ColumnLayout layout = parseColumnLayout(pos, wid);
  st.LoadStep = QStringLiteral("302");
  // The sections must exist before applyColumnLayout can size and move them.
  lv.setColumnCount(kColumnCount);
  lv.setHeaderLabels(columnCaptions());
  st.LoadStep = QStringLiteral("303");
  lv.setRootIsDecorated(false);
  lv.setUniformRowHeights(true);
  lv.setAllColumnsShowFocus(true);
  lv.setSelectionMode(QAbstractItemView::ExtendedSelection);
  lv.setSelectionBehavior(QAbstractItemView::SelectRows);
  // Rows stay in the order they were added. G_Move swaps the contents of neighbouring rows by
  // index, which automatic sorting would upset.
  lv.setSortingEnabled(false);
  lv.setIconSize(QSize(16, 16));
  lv.header()->setSectionsMovable(true);
  lv.header()->setStretchLastSection(false);
  lv.header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  st.LoadStep = QStringLiteral("304");
  applyColumnLayout(lv, layout);
  // The spare column stays last, so the saved positions of the data
  // columns stay 1 to 34 whatever the user drags.
  QHeaderView* h = lv.header();
  // Connected after the saved layout is applied, so the moves made there do not trigger it. Its
  // own move emits the signal again, but by then the spare column is last and the nested call does
  // nothing.
  QObject::connect(h, &QHeaderView::sectionMoved, h, [h] {
    if (h->visualIndex(colSpare) != kColumnCount - 1)
      h->moveSection(h->visualIndex(colSpare), kColumnCount - 1);
  });
  st.LoadStep = QStringLiteral("305");
}

ColumnLayout currentColumnLayout(const QTreeWidget& lv) {
  ColumnLayout l;
  const QHeaderView* h = lv.header();
  // Rank of each data column among the data columns, left to right.
  for (int i = 0; i < kDataColumns; ++i) {
    // A rank is 1 plus the number of data columns further left. The spare column is not counted,
    // so the ranks run from 1 to kDataColumns wherever it stands.
    int rank = 1;
    for (int j = 0; j < kDataColumns; ++j)
      if (h->visualIndex(j) < h->visualIndex(i)) ++rank;
    l.position[size_t(i)] = rank;
    // columnWidthTwips may return a fraction for a dragged column, while the layout holds whole
    // twips.
    l.width[size_t(i)] = int(platform::roundHalfEven(columnWidthTwips(lv, i)));
  }
  return l;
}

void SaveListLayout(const QTreeWidget& lv) {
  // A list that was not built has too few columns, and saving it would overwrite the stored layout
  // with meaningless values.
  if (lv.columnCount() < kDataColumns) return;
  const ColumnLayout l = currentColumnLayout(lv);
  QStringList pos, wid;
  // Values are written by column number, not by place on screen, which is the order
  // parseColumnLayout reads them in.
  for (int i = 0; i < kDataColumns; ++i) {
    pos << QString::number(l.position[size_t(i)]);
    wid << QString::number(l.width[size_t(i)]);
  }
  platform::settings::writeList(core::keys::ColPos.name, pos, QLatin1Char('|'));
  platform::settings::writeList(core::keys::ColWidth.name, wid, QLatin1Char('|'));
}

void SetListHeaders(QTreeWidget& lv, const core::MainState& st) {
  if (lv.columnCount() < kDataColumns) return;
  QTreeWidgetItem* h = lv.headerItem();
  const QStringList& c = columnCaptions();
  // Writes all seven captions from colV1 on. Names that are not given become empty, so four names
  // also clear the last three captions of an earlier discipline.
  auto set10to16 = [&](const QStringList& names) {
    for (int i = 0; i < 7; ++i) h->setText(colV1 + i, i < names.size() ? names[i] : QString());
  };
  if (st.ART) {
    if (st.ART_MAN) {
      set10to16({QStringLiteral("Вольные"), QStringLiteral("Конь"), QStringLiteral("Кольца"),
                 QStringLiteral("Опорный"), QStringLiteral("Брусья"),
                 QStringLiteral("Перекладина")});
      // The other branch renames this music column, so the standard caption is put back here.
      h->setText(20, c[20]);
    } else {
      set10to16({QStringLiteral("Опорный"), QStringLiteral("Брусья"), QStringLiteral("Бревно"),
                 QStringLiteral("Вольные")});
      h->setText(20, QStringLiteral("Музыка (вольные)"));
    }
    h->setText(colFlowName, QStringLiteral("Команда"));
    h->setText(colName, QStringLiteral("Спортсмен"));
    // The code below restores the standard captions of the name and flow columns, so the artistic
    // case has to leave here.
    return;
  }
  if (st.DUET || st.TRIO) {
    // A duet or trio of another discipline keeps the headers its panel set.
    if (!(st.OFP || st.EST || st.AER || st.MAN || st.KAT))
      set10to16({QStringLiteral("Б.П."), QStringLiteral("1 тип"), QStringLiteral("2 типа")});
  } else {
    // Takes the seven standard captions starting at colV1, undoing what another discipline put
    // there.
    set10to16(c.mid(colV1, 7));
    h->setText(20, c[20]);
  }
  // An artistic group seen before must not leave its names on these two.
  h->setText(colName, c[colName]);
  h->setText(colFlowName, c[colFlowName]);
}

// ---------------------------------------------------------------- pictures

namespace {

// The discipline's sport as the rules below test it, flag by flag.
struct Is {
  bool OFP, EST, AER, MAN, KAT, ART;
  explicit Is(const core::Discipline& d)
      : OFP(d.is(core::Sport::OFP)),
        EST(d.is(core::Sport::EST)),
        AER(d.is(core::Sport::AER)),
        MAN(d.is(core::Sport::MAN)),
        KAT(d.is(core::Sport::KAT)),
        ART(d.is(core::Sport::ART)) {}
};

// Picture sets: plain, place 1, place 2, place 3, not performing.
using Set = std::array<int, 5>;
// The index in a set is the place itself, with 0 for plain and 4 for not performing. In kGroup,
// place 2 gives 8 and a ticked row without a place gives 6.
constexpr Set kIndividual = {1, 3, 4, 5, 10};
constexpr Set kGroup = {6, 7, 8, 9, 11};
constexpr Set kFitness = {15, 12, 13, 14, 16};
constexpr Set kAesthetic = {17, 18, 19, 20, 21};
constexpr Set kAer0Women = {22, 23, 24, 25, 26};
constexpr Set kAer0Men = {27, 28, 29, 30, 31};
constexpr Set kAer1 = {32, 33, 34, 35, 36};
constexpr Set kAer2 = {37, 38, 39, 40, 41};
constexpr Set kMen0 = {42, 43, 44, 45, 46};
constexpr Set kMen1 = {47, 48, 49, 50, 51};
constexpr Set kMen2 = {52, 53, 54, 55, 56};

// Places outside 1 to 3 give the plain picture. The range test also keeps a place of 4 from
// picking the not performing picture.
int byPlace(const Set& s, int place) {
  return (place >= 1 && place <= 3) ? s[size_t(place)] : s[0];
}

// A null result means that no set fits the category and sex; the callers turn it into no picture.
// Sex matters in category 0 only, and categories 2 to 5 share one set.
const Set* aerSet(const core::Discipline& d) {
  if (d.AER_CAT == 0) return d.AER_SEX == 0 ? &kAer0Women : d.AER_SEX == 1 ? &kAer0Men : nullptr;
  if (d.AER_CAT == 1) return &kAer1;
  if (d.AER_CAT >= 2 && d.AER_CAT <= 5) return &kAer2;
  return nullptr;
}

const Set* menSet(int cat) {
  return cat == 0 ? &kMen0 : cat == 1 ? &kMen1 : cat == 2 ? &kMen2 : nullptr;
}

// Ticked rows: the fill and the check box share these rules but for the
// test of ART in the group rule.
std::optional<int> tickedPicture(int fg, int place, const core::Discipline& d, bool groupTestsArt) {
  // The order of the tests decides. The general individual and group rules come first, and the
  // sport rules apply to what they let through. MAN is not tested in the group rule, so a men's
  // group with place 1 gets 7 from kGroup rather than a picture from menSet.
  const Is is(d);
  if (fg == 0 && !(is.OFP || is.EST || is.AER || is.MAN || is.KAT || is.ART))
    return byPlace(kIndividual, place);
  if (fg == 1 && !(is.OFP || is.EST || is.AER || is.KAT || (groupTestsArt && is.ART)))
    return byPlace(kGroup, place);
  if (is.OFP) return byPlace(kFitness, place);
  if (is.EST) return byPlace(kAesthetic, place);
  if (is.AER) {
    const Set* s = aerSet(d);
    return s ? std::optional<int>(byPlace(*s, place)) : std::nullopt;
  }
  if (is.MAN) {
    const Set* s = menSet(d.MAN_CAT);
    return s ? std::optional<int>(byPlace(*s, place)) : std::nullopt;
  }
  if (is.KAT) {
    // These pictures do not depend on the place: a winner is drawn like any other ticked row.
    if (d.KAT_TYPE == 0)
      return d.KAT_SEX == 0   ? std::optional<int>(42)
             : d.KAT_SEX == 1 ? std::optional<int>(1)
                              : std::nullopt;
    if (d.KAT_TYPE == 1) return 47;
    return std::nullopt;
  }
  if (is.ART) return byPlace(d.ART_MAN ? kMen0 : kIndividual, place);
  return std::nullopt;
}

// The aerobics event and sex of the group the list is filled for; an
// empty field keeps what the state had.
void takeAerobicsEvent(const data::Row& group, core::MainState& st) {
  // The changes are made on a copy and handed over through setDiscipline in one call, so the state
  // does not get a new category with the old sex in between.
  core::Discipline d = st.discipline;
  if (const auto v = optInt(group, fld::FLOW_AER_CAT)) d.AER_CAT = int(*v);
  if (const auto v = optInt(group, fld::FLOW_AER_SEX)) d.AER_SEX = int(*v);
  st.setDiscipline(d);
}

}  // namespace

// Returns 0 when no rule fits, which setRowPicture shows as an empty icon.
int fillPicture(bool ticked, int fg, int place, const core::Discipline& d) {
  const Is is(d);
  if (ticked) return tickedPicture(fg, place, d, false).value_or(0);
  if (fg == 0 && !(is.OFP || is.MAN || is.EST || is.AER)) return 10;
  if (fg == 1 && !is.OFP) return 11;
  if (is.OFP) return 16;
  if (is.EST) return 21;
  if (is.AER) {
    const Set* s = aerSet(d);
    // Index 4 of a set is its not performing picture.
    return s ? (*s)[4] : 0;
  }
  if (is.MAN) {
    const Set* s = menSet(d.MAN_CAT);
    return s ? (*s)[4] : 0;
  }
  if (is.KAT) {
    if (d.KAT_TYPE == 0) return d.KAT_SEX == 0 ? 46 : d.KAT_SEX == 1 ? 10 : 0;
    if (d.KAT_TYPE == 1) return 51;
  }
  return 0;
}

// An empty result tells ListCheckChanged to leave the row's picture as it is, unlike the 0 of
// fillPicture, which clears it.
std::optional<int> togglePicture(bool ticked, int fg, int place, const core::Discipline& d) {
  const Is is(d);
  if (ticked) return tickedPicture(fg, place, d, true);
  if (fg == 0 && !(is.OFP || is.EST || is.AER || is.MAN || is.KAT || is.ART)) return 10;
  if (fg == 1 && !(is.OFP || is.EST || is.AER || is.KAT || is.ART)) return 11;
  if (is.OFP) return 16;
  if (is.EST) return 21;
  if (is.AER) {
    const Set* s = aerSet(d);
    return s ? std::optional<int>((*s)[4]) : std::nullopt;
  }
  if (is.MAN) {
    if (d.MAN_CAT == 0) return 46;
    if (d.MAN_CAT == 1) return 51;
    if (d.MAN_CAT >= 2 && d.MAN_CAT <= 5) return 56;
    return std::nullopt;
  }
  if (is.KAT) {
    if (d.KAT_TYPE == 0)
      return d.KAT_SEX == 0   ? std::optional<int>(46)
             : d.KAT_SEX == 1 ? std::optional<int>(10)
                              : std::nullopt;
    if (d.KAT_TYPE == 1) return 51;
    return std::nullopt;
  }
  if (is.ART) return d.ART_MAN ? 46 : 10;
  return std::nullopt;
}

// ---------------------------------------------------------------- rows

const QStringList& listFields() {
  // The fields FillTable asks the cursor for. makeListRow reads its values from those rows, so a
  // field newly used there must be added here too.
  static const QStringList f = [] {
    QStringList l = {fld::GIRL_KEY,
                     fld::GIRL_PARENT,
                     fld::GIRL_NAME,
                     fld::GIRL_DOB,
                     fld::GIRL_CATEGORY,
                     fld::GIRL_CITY,
                     fld::GIRL_TEAM,
                     fld::GIRL_COACH,
                     fld::GIRL_START_N,
                     fld::GIRL_RESULT,
                     fld::GIRL_POS,
                     fld::GIRL_PERFORM,
                     fld::GIRL_IS_GROUP,
                     fld::GIRL_AER,
                     fld::GIRL_RESULT_EST_PRED,
                     fld::GIRL_RESULT_EST_PRED_POS,
                     fld::GIRL_RESULT_EST_FINAL,
                     fld::GIRL_RESULT_EST_FINAL_POS,
                     fld::GIRL_KAT_1_2_RES,
                     fld::GIRL_KAT_1_2_POS,
                     fld::GIRL_KAT_F_RES,
                     fld::GIRL_KAT_F_POS};
    // The numbered result and music fields come from arrays; makeListRow takes seven of each,
    // matching the seven columns from colV1 and from colMusic1.
    for (const char* f : fld::GIRL_RESULT_V_N) l << QLatin1StringView(f);
    for (const char* f : fld::GIRL_MUSIC_N) l << QLatin1StringView(f);
    return l;
  }();
  return f;
}

namespace {

// A stored zero is shown like a missing value, as an empty cell, so a result of 0 cannot be told
// from none in the list.
QString decimalsOrEmpty(const data::Row& r, QAnyStringView f, int decimals) {
  const auto v = optReal(r, f);
  if (!v || *v == 0.0) return QString();
  return regionalFixed(*v, decimals);
}

QString wholeOrEmpty(const data::Row& r, QAnyStringView f) {
  const auto v = optInt(r, f);
  if (!v || *v == 0) return QString();
  return QString::number(*v);
}

}  // namespace

ListRow makeListRow(const data::Row& g, const QString& flowName, const QString& flowKey) {
  ListRow row;
  auto& c = row.cells;
  c[colName] = g.text(fld::GIRL_NAME);
  c[colDob] = g.text(fld::GIRL_DOB);
  c[colCategory] = g.text(fld::GIRL_CATEGORY);
  c[colCity] = g.text(fld::GIRL_CITY);
  c[colTeam] = g.text(fld::GIRL_TEAM);
  c[colCoach] = g.text(fld::GIRL_COACH);
  // A missing value counts as not performing.
  row.checked = optYes(g, fld::GIRL_PERFORM).value_or(false);
  for (int i = 0; i < 7; ++i) c[size_t(colMusic1 + i)] = g.text(fld::GIRL_MUSIC_N[i]);
  // Unlike the places further down, a start number of 0 is shown. A missing one leaves the cell
  // empty, and G_Move then refuses to move the row.
  if (const auto n = optInt(g, fld::GIRL_START_N)) c[colStartN] = QString::number(*n);
  c[colResult] = decimalsOrEmpty(g, fld::GIRL_RESULT, 3);
  const qint64 pos = optInt(g, fld::GIRL_POS).value_or(0);
  // Keeps the raw number, also above 1000, where byPlace falls back to the plain picture.
  row.place = int(pos);
  // 0 gives an empty cell, 3 gives "3", 1000 still gives "1000" and 1001 gives "ВК".
  c[colPos] = pos == 0 ? QString() : pos > 1000 ? QStringLiteral("ВК") : QString::number(pos);
  c[colKey] = g.text(fld::GIRL_KEY);
  c[colEstPred] = decimalsOrEmpty(g, fld::GIRL_RESULT_EST_PRED, 3);
  c[colEstPredPos] = wholeOrEmpty(g, fld::GIRL_RESULT_EST_PRED_POS);
  c[colEstFinal] = decimalsOrEmpty(g, fld::GIRL_RESULT_EST_FINAL, 3);
  c[colEstFinalPos] = wholeOrEmpty(g, fld::GIRL_RESULT_EST_FINAL_POS);
  // The two KAT results are shown with one decimal, the other results with three.
  c[colKat12Res] = decimalsOrEmpty(g, fld::GIRL_KAT_1_2_RES, 1);
  c[colKat12Pos] = wholeOrEmpty(g, fld::GIRL_KAT_1_2_POS);
  c[colKatFRes] = decimalsOrEmpty(g, fld::GIRL_KAT_F_RES, 1);
  c[colKatFPos] = wholeOrEmpty(g, fld::GIRL_KAT_F_POS);
  row.flowGroup = int(optInt(g, fld::GIRL_IS_GROUP).value_or(0));
  row.aer = optYes(g, fld::GIRL_AER).value_or(false);
  c[colFlowName] = flowName;
  c[colFlowKey] = flowKey;
  for (int i = 0; i < 7; ++i) c[size_t(colV1 + i)] = decimalsOrEmpty(g, fld::GIRL_RESULT_V_N[i], 3);
  return row;
}

int rowPicture(const QTreeWidgetItem* item) {
  return item ? item->data(0, core::kListPictureRole).toInt() : 0;
}

// The number is stored beside the icon because it cannot be read back from the icon; G_Move needs
// it to swap the pictures of two rows.
void setRowPicture(QTreeWidgetItem* item, int picture) {
  item->setData(0, core::kListPictureRole, picture);
  item->setIcon(0, picture ? listIcon(picture) : QIcon());
}

void setListRow(QTreeWidgetItem* item, const ListRow& row) {
  for (int i = 0; i < kDataColumns; ++i) item->setText(i, row.cells[size_t(i)]);
  item->setCheckState(0, row.checked ? Qt::Checked : Qt::Unchecked);
  // Remembers the accepted state of the check box. checkStateChanged compares the two, so they
  // must be equal once a row is set up.
  item->setData(0, core::kCheckedRole, row.checked);
  setRowPicture(item, row.picture);
}

// The key of the flow whose record holds the aerobics category and sex: an F node is that flow
// itself, an S node lies under it. Other kinds give an empty key.
QString groupKeyOf(const QString& nodeKey, const QString& parentKey) {
  const QChar k = data::kindOf(nodeKey);
  if (k == QLatin1Char('F')) return nodeKey;
  if (k == QLatin1Char('S')) return parentKey;
  return QString();
}

namespace {

// The error a missing row gives, in the engine's words.
[[noreturn]] void noCurrentRecord() {
  // Thrown as a DbError so that the handler in FillTable reports it like a failed query.
  throw data::DbError(data::kErrNoCurrentRow, QStringLiteral("Нет текущей записи."));
}

}  // namespace

FillResult FillTable(QTreeWidget& lv, data::Database& db, const QString& nodeKey,
                     const QString& parentKey, core::MainState& st) {
  FillResult res;
  // Filling must not reach handlers that react to item or selection changes. The former setting is
  // kept and restored, so a caller that had blocked the signals finds them still blocked.
  const bool blocked = lv.blockSignals(true);
  lv.clear();
  // Set before the kind is tested, so the state follows the node even when it has no list and the
  // rows are just cleared.
  st.CurKey = nodeKey;
  st.ListKey = nodeKey;
  const QChar kind = data::kindOf(nodeKey);
  if (kind != QLatin1Char('F') && kind != QLatin1Char('S')) {
    lv.blockSignals(blocked);
    return res;
  }
  // Declared outside the try block so that rows finished before an error are still added to the
  // list.
  QList<QTreeWidgetItem*> items;
  try {
    const QString groupKey = groupKeyOf(nodeKey, parentKey);
    const auto group = db.first(Table::FLOWS, data::keyIs(Table::FLOWS, groupKey), QString(),
                                {fld::FLOW_AER_CAT, fld::FLOW_AER_SEX});
    if (!group) noCurrentRecord();
    // Must run before base is copied from the state below, or the rows would be drawn with the
    // category and sex of the previous group.
    takeAerobicsEvent(*group, st);

    const Table own = kind == QLatin1Char('F') ? Table::FLOWS : Table::SUBFLOWS;
    const QString fullField = data::fullKeyField(own);
    const auto node = db.first(own, data::keyIs(own, nodeKey), QString(), {fullField});
    if (!node) noCurrentRecord();
    // The full key selects the whole branch, so an F node lists the entries of all its subflows.
    st.tmpKey = node->text(fullField);

    struct Flow {
      bool found;
      QString name, key;
    };
    // Flows already looked up, by key, so that each is queried once and not for every entry. A
    // missing flow is remembered as well.
    QHash<QString, Flow> flows;
    // Each row is drawn with its own aerobics flag, and the state keeps the
    // last row's.
    const core::Discipline base = st.discipline;
    auto c = db.cursor(Table::GIRLS, data::branchOf(Table::GIRLS, st.tmpKey),
                       QStringLiteral("GIRL_START_N, GIRL_ID"), listFields());
    while (c.next()) {
      const QString parent = c.text(fld::GIRL_PARENT);
      auto f = flows.constFind(parent);
      if (f == flows.constEnd()) {
        const auto r = db.first(Table::SUBFLOWS, data::keyIs(Table::SUBFLOWS, parent), QString(),
                                {fld::SUBFLOW_NAME, fld::SUBFLOW_KEY});
        f = flows.insert(parent,
                         r ? Flow{true, r->text(fld::SUBFLOW_NAME), r->text(fld::SUBFLOW_KEY)}
                           : Flow{false, {}, {}});
      }
      if (!f->found) continue;  // its flow is gone: not reachable from the tree either
      ListRow row = makeListRow(c.row(), f->name, f->key);
      st.FlowGroup = row.flowGroup;
      // Built from base and not from the state, so the flag of one row does not carry over into
      // the next.
      const core::Discipline d = base.withFlag(core::Sport::AER, row.aer);
      if (st.AER != row.aer) st.setDiscipline(d);
      // The picture needs the row's tick, group flag and place, and must be set before setListRow
      // copies it into the item.
      row.picture = fillPicture(row.checked, row.flowGroup, row.place, d);
      auto* item = new QTreeWidgetItem;
      setListRow(item, row);
      items << item;
    }
  } catch (const data::DbError& e) {
    res.error = QStringLiteral("FillTable: Ошибка %1, %2").arg(e.code()).arg(e.message());
  }
  // Added in one call after the reading; the widget owns the items from here on.
  lv.addTopLevelItems(items);
  res.rows = int(items.size());
  // After an error the partial list is shown without choosing a row.
  if (res.error.isEmpty() && !items.isEmpty()) {
    lv.setCurrentItem(items.first());
    items.first()->setSelected(true);
    lv.scrollToItem(items.first());
  }
  // Signals are restored before the message box opens, so the list behaves normally while the box
  // is shown.
  lv.blockSignals(blocked);
  if (!res.error.isEmpty())
    platform::msgBox(res.error, platform::Buttons::Ok, platform::Icon::None, QString(), &lv);
  return res;
}

bool ListCheckChanged(QTreeWidgetItem* row, data::Database& db, const QString& groupKey,
                      core::MainState& st) {
  if (!row) return false;
  QTreeWidget* lv = row->treeWidget();
  // The box has already changed when this runs; the code below either accepts the new state or
  // puts the old one back.
  const bool ticked = row->checkState(0) == Qt::Checked;
  auto undo = [&](int code, const QString& text) {
    if (lv) lv->blockSignals(true);
    // Flips the box back with signals blocked; otherwise the change would be reported as another
    // tick by the user.
    row->setCheckState(0, ticked ? Qt::Unchecked : Qt::Checked);
    if (lv) lv->blockSignals(false);
    platform::errorBox(code, text, lv);
    return false;
  };
  try {
    const auto group = db.first(Table::FLOWS, data::keyIs(Table::FLOWS, groupKey), QString(),
                                {fld::FLOW_AER_CAT, fld::FLOW_AER_SEX});
    const QString key = row->text(colKey);
    const auto girl = db.first(Table::GIRLS, data::keyIs(Table::GIRLS, key), QString(),
                               {fld::GIRL_IS_GROUP, fld::GIRL_POS, fld::GIRL_AER});
    // Both records are needed, and this test comes before the state or the database is changed.
    if (!group || !girl) return undo(3021, QStringLiteral("Нет текущей записи."));
    takeAerobicsEvent(*group, st);
    if (const auto v = optInt(*girl, fld::GIRL_IS_GROUP)) st.FlowGroup = int(*v);
    const int place = int(optInt(*girl, fld::GIRL_POS).value_or(0));
    // The write comes before the row is updated. If it throws, kCheckedRole still has the old
    // value and undo brings the box back in line with it.
    db.updateWhere(Table::GIRLS, data::keyIs(Table::GIRLS, key), {{fld::GIRL_PERFORM, ticked}});
    // This raises a change signal too, but the role now equals the check box, so checkStateChanged
    // returns false for it.
    row->setData(0, core::kCheckedRole, ticked);
    // Works on a copy: the entry's flag affects its own picture and does not enter the shared
    // state.
    core::Discipline d = st.discipline;
    // The entry's own flag, not the one the last row of the fill left.
    if (const auto a = optYes(*girl, fld::GIRL_AER)) d = d.withFlag(core::Sport::AER, *a);
    if (const auto pic = togglePicture(ticked, st.FlowGroup, place, d)) {
      if (lv) lv->blockSignals(true);
      setRowPicture(row, *pic);
      if (lv) lv->blockSignals(false);
    }
    // A tool tip is item data as well, so setting it would raise the change signal.
    if (lv) lv->blockSignals(true);
    row->setToolTip(0, ticked ? QString() : QStringLiteral("Не выступает"));
    if (lv) lv->blockSignals(false);
    return true;
  } catch (const data::DbError& e) {
    return undo(e.code(), e.message());
  }
}

// Tells a tick from other item changes, such as a new text or icon, which leave the box equal to
// the accepted state.
bool checkStateChanged(QTreeWidgetItem* row) {
  if (!row) return false;
  return (row->checkState(0) == Qt::Checked) != row->data(0, core::kCheckedRole).toBool();
}

// ---------------------------------------------------------------- popup

PopupPlan listPopupPlan(QChar kind, bool hasChildren, int rowCount, bool girlCopied,
                        std::optional<qint64> flowGroup, const core::Discipline& d) {
  // The early returns below leave this plan without show being set to true, which happens at the
  // end alone.
  PopupPlan plan;
  if (kind.isNull()) return plan;
  if (kind == QLatin1Char('F') && !hasChildren) return plan;
  if (kind != QLatin1Char('F') && kind != QLatin1Char('S')) return plan;
  // Appends an entry; an empty option leaves that property of the action as it is. applyPopupPlan
  // works in order, so a later entry for the same name wins, as for "mnuPredst1" below.
  auto set = [&](const char* name, std::optional<bool> en, std::optional<QString> cap = {}) {
    plan.items.push_back({QString::fromLatin1(name), en, std::move(cap)});
  };
  if (rowCount > 0) {
    // Rows without a known group flag give no menu, because the wording depends on it.
    if (!flowGroup) return plan;
    for (const char* n : {"mnuEditGirl", "mnuDelGirl", "mnuCutGirl", "mnuCopyGirl", "mnuPredst1",
                          "mnuMusicPath", "mnuDelMusic", "mnuDelClub", "mnuDelCity", "mnuDelCoach",
                          "mnuChangeClub", "mnuChangeCoach", "mnuChangeCity", "mnuChangeCategory"})
      set(n, true);
    // On an F node the paste and add commands get no enabled state here, so they keep the one they
    // had.
    if (kind == QLatin1Char('S')) {
      set("mnuCutGirl", true);
      set("mnuCopyGirl", true);
      set("mnuPasteGirl", girlCopied);
      set("mnuAddGirl5", true);
    }
    const Is is(d);
    // Chooses between team and athlete wording. An aerobics entry of category 0 with group flag 0
    // is an athlete, while category 2 makes it a team.
    const bool teams = *flowGroup == 1 || is.EST || (is.AER && d.AER_CAT > 0) ||
                       (is.MAN && d.MAN_CAT > 0) || (is.KAT && d.KAT_TYPE > 0);
    set("mnuPredst1", teams);
    auto cap = [&](const char* name, const char* forTeams, const char* forAthletes) {
      set(name, std::nullopt, QString::fromUtf8(teams ? forTeams : forAthletes));
    };
    cap("mnuEditGirl", "Карточка команды", "Карточка спортсмена");
    cap("mnuAddGirl5", "Добавить команду", "Добавить спортсмена");
    cap("mnuDelGirl", "Удалить команду", "Удалить спортсмена");
    cap("mnuDelClub", "Удалить/восстановить все команды из Клуба",
        "Удалить/восстановить всех спортсменов из Клуба");
    cap("mnuDelCity", "Удалить/восстановить все команды из Города",
        "Удалить/восстановить всех спортсменов из Города");
    cap("mnuDelCoach", "Удалить/восстановить все команды от Тренера",
        "Удалить/восстановить всех спортсменов от Тренера");
    set("mnuMusicPath", !(is.KAT || is.OFP));
  } else {
    // Without rows there is nothing to edit, cut or copy. Adding stays possible, and pasting
    // depends on whether an entry was copied.
    for (const char* n : {"mnuEditGirl", "mnuDelGirl", "mnuCutGirl", "mnuCopyGirl", "mnuMusicPath",
                          "mnuDelMusic", "mnuDelClub", "mnuDelCity", "mnuDelCoach", "mnuChangeClub",
                          "mnuChangeCoach", "mnuChangeCity", "mnuChangeCategory"})
      set(n, false);
    set("mnuPasteGirl", girlCopied);
    set("mnuAddGirl5", true);
    set("mnuPredst1", false);
  }
  plan.show = true;
  return plan;
}

void applyPopupPlan(const PopupPlan& plan, const std::function<QAction*(const QString&)>& action) {
  if (!action) return;
  for (const PopupItem& i : plan.items) {
    QAction* a = action(i.name);
    // A name the lookup does not know is skipped, and the other entries still apply.
    if (!a) continue;
    if (i.enabled) a->setEnabled(*i.enabled);
    if (i.caption) a->setText(*i.caption);
  }
}

// ---------------------------------------------------------------- move

MoveResult G_Move(QTreeWidget& lv, data::Database& db, int dr) {
  // A move leaves the two row objects where they are and swaps their contents, while the database
  // swaps the two start numbers.
  if (lv.topLevelItemCount() == 0) return MoveResult::NoRows;
  lv.setFocus();
  if (dr != 1 && dr != -1) return MoveResult::NoSelection;
  QTreeWidgetItem* cur = lv.currentItem();
  // The current row may have been deselected; then the first selected row is moved instead.
  if (!cur || !cur->isSelected()) {
    const auto sel = lv.selectedItems();
    cur = sel.isEmpty() ? nullptr : sel.first();
  }
  if (!cur) return MoveResult::NoSelection;
  const int i = lv.indexOfTopLevelItem(cur);
  // With dr 1 the neighbour is the row below, with -1 the row above.
  const int j = i + dr;
  if (j < 0 || j >= lv.topLevelItemCount()) return MoveResult::AtEdge;
  QTreeWidgetItem* other = lv.topLevelItem(j);
  // A list filled for an F node can hold several flows one after another, and start numbers are
  // swapped within one flow only.
  if (other->text(colFlowName) != cur->text(colFlowName)) {
    platform::msgBox(QString::fromUtf8(kMoveOtherFlowMessage), platform::Buttons::Ok,
                     platform::Icon::Information, QString(), &lv);
    lv.setFocus();
    return MoveResult::OtherFlow;
  }
  bool ok1 = false, ok2 = false;
  // Both numbers must parse as 16-bit integers. An empty or non-numeric cell ends the move before
  // anything is written.
  const int n1 = cur->text(colStartN).trimmed().toShort(&ok1);
  const int n2 = other->text(colStartN).trimmed().toShort(&ok2);
  if (!ok1 || !ok2) return MoveResult::BadNumber;
  const QString k1 = cur->text(colKey), k2 = other->text(colKey);
  try {
    // The moved entry takes its neighbour's number and the neighbour its own.
    data::Transaction tx(db);
    // Both updates belong to one transaction, because the first alone would leave two entries with
    // the same start number.
    db.updateWhere(Table::GIRLS, data::keyIs(Table::GIRLS, k1), {{fld::GIRL_START_N, n2}});
    db.updateWhere(Table::GIRLS, data::keyIs(Table::GIRLS, k2), {{fld::GIRL_START_N, n1}});
    tx.commit();
  } catch (const data::DbError& e) {
    // The rows have not been touched yet, so the list still shows the stored order.
    core::errorBox(e, &lv);
    return MoveResult::Failed;
  }
  const bool blocked = lv.blockSignals(true);
  for (int c = 0; c < kColumnCount; ++c) {
    // The number stays with the row position. If A has 5 and B below it has 6, moving A down shows
    // B at 5 and A at 6, just as stored.
    if (c == colStartN) continue;
    const QString t = cur->text(c), tip = cur->toolTip(c);
    cur->setText(c, other->text(c));
    cur->setToolTip(c, other->toolTip(c));
    other->setText(c, t);
    other->setToolTip(c, tip);
  }
  // The box and kCheckedRole are swapped together; if one were left behind, checkStateChanged
  // would report a tick nobody made.
  const Qt::CheckState cs = cur->checkState(0);
  cur->setCheckState(0, other->checkState(0));
  other->setCheckState(0, cs);
  const QVariant ck = cur->data(0, core::kCheckedRole);
  cur->setData(0, core::kCheckedRole, other->data(0, core::kCheckedRole));
  other->setData(0, core::kCheckedRole, ck);
  const int pic = rowPicture(cur);
  setRowPicture(cur, rowPicture(other));
  setRowPicture(other, pic);
  // The selection follows the moved entry, so repeated calls carry the same entry further.
  cur->setSelected(false);
  lv.setCurrentItem(other);
  other->setSelected(true);
  lv.scrollToItem(other);
  lv.blockSignals(blocked);
  lv.setFocus();
  return MoveResult::Moved;
}

}  // namespace tree
