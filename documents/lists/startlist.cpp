/*
 * Writes the start list of one day: groups in the order they start, their flows below them, and in
 * each flow the performing entries with number, name, birth year, place, grade and, as the options
 * ask, coach, apparatus and team members. The free functions decide on texts, indices and limits
 * and don't touch the sheet. writeStartList makes a StartListWriter for one run, and its methods
 * share the next free row, the progress count and the row ranges to keep on one page. The writer
 * goes from group to flow to entry, each step moving the row on, and ends with finish, which sets
 * widths, merges and page layout over the finished rows.
 */
#include "documents/lists/startlist.h"

#include <QBuffer>
#include <QImage>
#include <QPixmap>
#include <algorithm>
#include <array>
#include <map>
#include <memory>

#include "core/popuphost.h"
#include "data/database.h"
#include "data/fields.h"
#include "data/records.h"
#include "data/text.h"
#include "documents/frame/docrunner.h"
#include "documents/frame/timeorder.h"
#include "documents/texts/eventtexts.h"
#include "documents/texts/lngdate.h"
#include "documents/texts/words.h"
#include "office/pagelayout.h"
#include "office/workbook.h"
#include "platform/strings.h"

namespace documents {

namespace {

using platform::S;

using data::Table;
using office::HAlign;
using office::VAlign;

constexpr int kColB = 2, kColC = 3, kColG = 7;
// Indices from 0 up to one below this are accepted; apparatus() leaves the cell empty for others.
constexpr int kApparatusCount = 43;

// The last four characters, as the birth year of a date or a year.
QString yearOf(const QString& dob) { return dob.right(4); }

}  // namespace

// Moves a stored number into the number range of its kind, as the same number means different
// things: 2 stays 2 by default, becomes 19 for a man, 29 in a duet and 37 in a trio. The offsets
// add up if several flags are set.
int startApparatusIndex(int stored, bool man, bool duet, bool trio) {
  return stored + (man ? 17 : 0) + (duet ? 27 : 0) + (trio ? 35 : 0);
}

// The keys are results of startApparatusIndex, so a stored 2 reads "Обруч" by default and "Кольца"
// for a man (19). The ranges have gaps, and an index in a gap gives an empty string.
QString startApparatusName(int index) {
  static const std::map<int, const char*> names = {
      {0, "Без предмета"},
      {1, "Скакалка"},
      {2, "Обруч"},
      {3, "Мяч"},
      {4, "Булавы"},
      {5, "Лента"},
      {6, "Три+Два"},
      {7, "На выбор"},
      {17, "Без предмета"},
      {18, "Скакалка"},
      {19, "Кольца"},
      {20, "Палка"},
      {21, "Булавы"},
      {22, "1+2 обяательные"},
      {23, "1+1 произвольные"},
      {24, "На выбор"},
      {25, "Три+Два"},
      {27, "Один тип предмета"},
      {28, "Два типа предмета"},
      {35, "Один тип предмета"},
      {36, "Два типа предмета"},
      {37, "Три типа предмета"},
  };
  const auto it = names.find(index);
  return it == names.end() ? QString() : S(it->second);
}

int startApparatusPicture(int index) {
  // Each set in the order of its stored numbers; a women's entry always
  // shows the women's pictures, whichever group the score panel shows.
  if (index >= 0 && index <= 6) return 7 + index;
  // Each range of seven indices maps to the next seven pictures: 19 gives 14 + 2 = 16, and 28
  // gives 21 + 1 = 22. An index outside the ranges, such as 7 or 24, gives 0, which the caller
  // takes as no picture even where a name exists.
  if (index >= 17 && index <= 23) return 14 + (index - 17);
  if (index >= 27 && index <= 33) return 21 + (index - 27);
  if (index >= 35 && index <= 41) return 28 + (index - 35);
  return 0;
}

ApparatusPictures sharedApparatusPictures() {
  // Held by a shared pointer, so copies of the returned function use one cache and a picture is
  // converted to PNG once, however many entries show it.
  auto cache = std::make_shared<std::map<int, QByteArray>>();
  return [cache](int picture7) -> QByteArray {
    if (const auto it = cache->find(picture7); it != cache->end()) return it->second;
    QByteArray bytes;
    const core::PopupHost* host = core::popupHost();
    const QPixmap* pm = host ? host->Picture7(picture7) : nullptr;
    if (pm && !pm->isNull()) {
      // A format with an alpha channel is needed for the test below, which looks for one pixel
      // that isn't fully transparent and stops at the first. A wholly transparent picture yields
      // no bytes.
      const QImage img = pm->toImage().convertToFormat(QImage::Format_ARGB32);
      bool blank = true;
      for (int y = 0; y < img.height() && blank; ++y)
        for (int x = 0; x < img.width() && blank; ++x)
          if (qAlpha(img.pixel(x, y)) != 0) blank = false;
      if (!blank) {
        QBuffer buf(&bytes);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "PNG");
      }
    }
    // Empty results are stored too, so a missing or blank picture isn't looked up and scanned
    // again for each entry.
    cache->emplace(picture7, bytes);
    return bytes;
  };
}

QString shortStartName(const QString& name) {
  const QStringList parts = name.split(u' ');
  // Only a name of exactly three words loses its last one: "A B C" becomes "A B", while names of
  // two or four words stay whole.
  return parts.size() == 3 ? parts[0] + u' ' + parts[1] : name;
}

QString startGroupHeading(const QString& fullName, int language) {
  // An apparatus count in "вида" is changed, else one in "вид" ("1 вид"),
  // and in English also the plural of five or six ("5 видов").
  static constexpr WordRule uk[] = {
      {u"вида", u"види"}, {u"Группа", u"Група"}, {u"групповые", u"групові"}, {u"г.р.", u"р.н."}};
  static constexpr WordRule en[] = {{u"вида", u"app."},        {u"вид", u"app.", true},
                                    {u"видов", u"app.", true}, {u"Группа", u"Group"},
                                    {u"групповые", u"group"},  {u"г.р.", u" y."},
                                    {u"Б.П.", u"W/A"}};
  // Each language has its own rule table; Russian and unknown languages get the stored text
  // unchanged.
  if (language == 1) return replaceWords(fullName, uk);
  if (language == 2) return replaceWords(fullName, en);
  return fullName;
}

QString startFlowHeading(const data::Row& f, bool artistic, int language) {
  QString h = f.text(fld::SUBFLOW_NAME);
  if (artistic) {
    // Runs before the language rules, which look for the same word. Once it is replaced here they
    // find nothing to change, so an artistic heading keeps this wording in each language.
    h = replaceWord(h, u"Поток", u"Команда № ");
  } else {
    // "Поток 1" with 9, 00, 10 and 30 becomes "Поток 1", six blanks and "9:00-10:30"; the times
    // are joined as stored, without padding.
    h += QStringLiteral("      ") + f.text(fld::SUBFLOW_HOUR_FROM) + u':' +
         f.text(fld::SUBFLOW_MIN_FROM) + u'-' + f.text(fld::SUBFLOW_HOUR_TO) + u':' +
         f.text(fld::SUBFLOW_MIN_TO);
  }
  // The Ukrainian word as the program has always printed it.
  if (language == 1) h = replaceWord(h, u"Поток", u"Потiк");
  if (language == 2) h = replaceWord(h, u"Поток", u"Flow");
  return h;
}

QString artStartGroupHeading(const data::Row& g) {
  // Drops the first twelve characters of the stored name; a shorter name gives an empty heading.
  if (g.yes(fld::FLOW_ART)) return g.text(fld::FLOW_FULLNAME).mid(12);
  const QString from = g.text(fld::FLOW_AGE_FROM), to = g.text(fld::FLOW_AGE_TO);
  // Equal bounds are printed once: 14 and 14 give "14 г.", 14 and 15 give "14-15 г.".
  const QString years = (to == from ? from : from + u'-' + to) + S(" г.");
  QString age = g.text(fld::FLOW_ART_AGE_NAME);
  // "Юниоры (14-15 лет)" -> "Юниоры": the bracket and the blank before it go.
  if (const qsizetype p = age.indexOf(u'('); p >= 0) age = age.left(std::max<qsizetype>(p - 1, 0));
  return g.text(fld::FLOW_ART_GRADE_NAME) + S(" (") + age + u' ' + years + S(")  ") +
         g.text(fld::FLOW_HOUR_FROM) + u':' + g.text(fld::FLOW_MIN_FROM) + u'-' +
         g.text(fld::FLOW_HOUR_TO) + u':' + g.text(fld::FLOW_MIN_TO);
}

// The tests go from strongest to weakest, so est wins over a group exercise, and that over the
// men's categories. 0 means that no member lines are printed.
int startMemberLimit(bool est, bool groupExercise, bool duet, bool trio, bool man, int manCat) {
  if (est) return 15;
  if (groupExercise) return duet ? 2 : trio ? 3 : 9;
  if (man && manCat == 1) return 2;
  if (man && manCat == 2) return 9;
  return 0;
}

int startListEntryCount(data::Database& db, const QString& dayKey) {
  const QString full = data::fullKeyOfNode(db, dayKey);
  // An unknown day has no branch to count, so it gives 0 without a query on the entries.
  if (full.isEmpty()) return 0;
  // Has to use the same GIRL_PERFORM condition as flowBlock, which steps the progress once for
  // each entry it prints.
  return int(db.count(Table::GIRLS, data::branchOf(Table::GIRLS, full) &&
                                        data::Where::eq(fld::GIRL_PERFORM, true)));
}

namespace {

// Rows of one parent as the day runs: by start time, rows of one time (or
// none) by their text, equal texts in the order they were added.
std::vector<data::Row> inTreeOrder(data::Database& db, Table t, const QString& parentKey,
                                   const char* idField, const char* textField, QChar kind1,
                                   QChar kind2, const char* hourField, const char* minField) {
  std::vector<data::Row> rows;
  const QString keyField = data::keyField(t);
  for (const data::Row& r : data::childrenOf(db, t, parentKey, QString::fromLatin1(idField))) {
    // Children of other kinds are dropped here, so the callers need to handle only the two kinds
    // they name.
    const QChar k = data::kindOf(r.text(keyField));
    if (k == kind1 || k == kind2) rows.push_back(r);
  }
  // Sorts from the weakest key to the strongest: the rows come by id, this stable sort puts them
  // by text without disturbing equal ones, and the start time is applied last.
  std::stable_sort(rows.begin(), rows.end(), [&](const data::Row& a, const data::Row& b) {
    return data::textLess(a.text(textField), b.text(textField));
  });
  sortByStart(rows, hourField, minField, textField);
  return rows;
}

// One run of the list over its sheet.
class StartListWriter {
 public:
  // Keeps references and copies nothing, so sheet, database, options and picture function must
  // outlive the writer. Row, count and ranges aren't reset by write, so a writer serves one run.
  StartListWriter(office::Sheet& sh, data::Database& db, const StartListOptions& o,
                  const ApparatusPictures& pictures, Progress* progress)
      : sh_(sh), db_(db), o_(o), pictures_(pictures), progress_(progress) {}

  void write(const StartListDay& day);

 private:
  struct Group {
    bool exercise = false;  // entries are teams
    // Set only together with exercise, and never both, as they stand for different values of one
    // field.
    bool duet = false, trio = false;
    // Stays 0 unless the group has FLOW_MAN; flowBlock takes 1 and 2 as teams, and only for
    // entries marked GIRL_MAN.
    int manCat = 0;
  };
  void flowBlock(const QString& flowFullKey, const Group& g);
  void entryRow(const data::Row& e, const Group& g, bool team);
  void memberLines(const QString& girlKey, int limit);
  void apparatus(const data::Row& e, const Group& g);
  void finish(bool logo);

  office::Sheet& sh_;
  data::Database& db_;
  const StartListOptions& o_;
  const ApparatusPictures& pictures_;
  Progress* progress_;
  // The next row to write. A method that fills rows leaves it below its last one; entryRow and
  // apparatus write in it without moving it.
  int row_ = 1;
  int counter_ = 0;
  // First and last row, both included, of each block to keep on one page; finish passes them to
  // the page layout.
  std::vector<std::pair<int, int>> keep_;
};

void StartListWriter::write(const StartListDay& day) {
  const data::Row event = eventRow(db_, day.eventKey);
  const bool logo = event.integer(fld::EVENT_LOGO_PRINT) == 1;
  // With a logo the titles start one column further right. finish works out the same column for
  // its merge, and the two must agree, since a merged range shows its top left cell.
  const int titleCol = logo ? kColC : kColB;
  sh_.setColumnWidth(kColC, 30);

  static const char* const kTitle[] = {"Стартовый протокол на ", "Стартовий протокол на ",
                                       "Start List "};
  // Guards the index into the titles: an unknown language falls back to the first.
  const int lang = o_.language >= 0 && o_.language <= 2 ? o_.language : 0;
  sh_.setText(1, titleCol, event.text(fld::EVENT_NAME));
  sh_.cell(1, titleCol).setFontSize(18).setBold(true);
  sh_.setText(2, titleCol, S(kTitle[lang]) + lngDate(day.dateText, o_.language));
  sh_.cell(2, titleCol).setFontSize(18).setBold(true);
  row_ = 4;

  for (const data::Row& g :
       inTreeOrder(db_, Table::FLOWS, day.dayKey, fld::FLOW_ID, fld::FLOW_FULLNAME, u'F', u'B',
                   fld::FLOW_HOUR_FROM, fld::FLOW_MIN_FROM)) {
    Group grp;
    grp.exercise = g.integer(fld::FLOW_GROUP) == 1;
    grp.duet = grp.exercise && g.integer(fld::FLOW_GROUP_TYPE) == 1;
    grp.trio = grp.exercise && g.integer(fld::FLOW_GROUP_TYPE) == 2;
    if (g.yes(fld::FLOW_MAN)) grp.manCat = int(g.integer(fld::FLOW_MAN_CAT));
    const QString key = g.text(fld::FLOW_KEY);
    // Artistic headings are built only for nodes of kind F; those of kind B use their full name in
    // artistic lists as well.
    const QString heading = o_.artistic && data::kindOf(key) == u'F'
                                ? artStartGroupHeading(g)
                                : startGroupHeading(g.text(fld::FLOW_FULLNAME), o_.language);
    sh_.setText(row_, titleCol, heading);
    sh_.cell(row_, titleCol).setFontSize(16).setBold(true);
    const int headingRow = row_;
    // Leaves an empty row under the heading, so the first flow is at heading + 2, which the keep
    // range below relies on.
    row_ += 2;

    for (const data::Row& f :
         inTreeOrder(db_, Table::SUBFLOWS, key, fld::SUBFLOW_ID, fld::SUBFLOW_FULLNAME, u'S', u'K',
                     fld::SUBFLOW_HOUR_FROM, fld::SUBFLOW_MIN_FROM)) {
      if (data::kindOf(f.text(fld::SUBFLOW_KEY)) == u'S') {
        sh_.setText(row_, kColB, startFlowHeading(f, o_.artistic, o_.language));
        sh_.cell(row_, kColB).setFontSize(14).setBold(true);
      } else {
        sh_.setText(row_, kColC, f.text(fld::SUBFLOW_FULLNAME));
        sh_.cell(row_, kColC).setFontSize(16).setBold(true);
      }
      const int flowRow = row_;
      ++row_;
      flowBlock(f.text(fld::SUBFLOW_FULLKEY), grp);
      // A heading stays with the first two rows under it; row_ is past the
      // empty row after the flow.
      keep_.emplace_back(flowRow == headingRow + 2 ? headingRow : flowRow,
                         std::max(flowRow, std::min(flowRow + 2, row_ - 2)));
    }
  }
  finish(logo);
}

void StartListWriter::flowBlock(const QString& flowFullKey, const Group& g) {
  // A row without a full key has nothing under it.
  if (!flowFullKey.isEmpty()) {
    const data::Recordset entries = db_.select(
        Table::GIRLS,
        data::branchOf(Table::GIRLS, flowFullKey) && data::Where::eq(fld::GIRL_PERFORM, true),
        QStringLiteral("GIRL_START_N, GIRL_ID"));
    int number = 1;
    for (const data::Row& e : entries) {
      const bool man = e.yes(fld::GIRL_MAN);
      // Combines the group's data with the entry's own: an entry can be a team by its own GIRL_EST
      // even in a group that isn't an exercise.
      const bool team =
          g.exercise || e.yes(fld::GIRL_EST) || (man && (g.manCat == 1 || g.manCat == 2));
      // Must come before entryRow, which reads the number back from the cell. Numbering starts at
      // 1 in each flow.
      sh_.setText(row_, kColB, QString::number(number++));
      entryRow(e, g, team);
      const int entry = row_;
      ++row_;
      if (o_.ShowCom != 0 && team)
        memberLines(e.text(fld::GIRL_KEY), startMemberLimit(e.yes(fld::GIRL_EST), g.exercise,
                                                            g.duet, g.trio, man, g.manCat));
      // A team prints on one page with its members.
      if (row_ - 1 > entry) keep_.emplace_back(entry, row_ - 1);
      ++counter_;
      if (progress_) progress_->setStep(counter_);
    }
  }
  // The empty row after a flow is added even when it has no entries; write counts on it when it
  // computes the keep range.
  ++row_;
}

void StartListWriter::entryRow(const data::Row& e, const Group& g, bool team) {
  QString name = e.text(fld::GIRL_NAME);
  // Names of group exercises are never shortened, as they name a team and not a person.
  if (!g.exercise && !o_.FullFIO) name = shortStartName(name);
  QString place = e.text(fld::GIRL_CITY);
  // A null team adds nothing, not even the blank between city and team.
  if (!e.isNull(fld::GIRL_TEAM)) place += u' ' + e.text(fld::GIRL_TEAM);
  QString grade;
  if (!e.isNull(fld::GIRL_CATEGORY))
    grade = e.text(fld::GIRL_CATEGORY) + (e.yes(fld::GIRL_ART_VK) ? S(" ВК") : QString());
  // B holds the running number already.
  const QString texts[] = {
      sh_.text(row_, kColB),  name, yearOf(e.text(fld::GIRL_DOB)), place, grade,
      e.text(fld::GIRL_COACH)};
  // The coach is the last of the six texts and gets its column only with ShowJudge; without it
  // that column is the first one for apparatus.
  const int last = o_.ShowJudge ? kColG : kColG - 1;
  for (int col = kColB; col <= last; ++col) {
    sh_.setText(row_, col, texts[col - kColB]);
    office::Range c = sh_.cell(row_, col);
    c.setFontSize(14).setBold(team).setVAlign(VAlign::Center);
    if (col == kColC) c.setWrap(true);
    if (col == kColB || col == kColB + 2) c.setHAlign(HAlign::Center);
  }
  apparatus(e, g);
}

void StartListWriter::apparatus(const data::Row& e, const Group& g) {
  if (o_.picVar == 3) return;
  static const char* const kSlots[] = {fld::GIRL_V1, fld::GIRL_V2, fld::GIRL_V3,
                                       fld::GIRL_V4, fld::GIRL_V5, fld::GIRL_V6};
  const bool man = e.yes(fld::GIRL_MAN);
  for (int s = 1; s <= 6; ++s) {
    const char* field = kSlots[s - 1];
    // An empty slot is skipped, but the slots after it keep their columns, because the column
    // comes from the slot number.
    if (e.isNull(field) || e.integer(field) == -1) continue;
    // Slot 2 is in column 9 with ShowJudge and in column 8 without; finish must start the same six
    // columns at 8 or 7.
    const int col = (o_.ShowJudge ? 7 : 6) + s;
    const int index = startApparatusIndex(int(e.integer(field)), man, g.duet, g.trio);
    if (index < 0 || index >= kApparatusCount) continue;  // no such apparatus: the cell stays empty
    if (o_.picVar == 0) {
      sh_.setText(row_, col, startApparatusName(index));
      sh_.cell(row_, col).setVAlign(VAlign::Center).setFontSize(14);
    } else if (const int pic = startApparatusPicture(index); pic != 0 && pictures_) {
      // Empty bytes mean that there is no usable picture, and the cell then stays empty. The
      // apparatus name goes along as the picture's description.
      const QByteArray bytes = pictures_(pic);
      office::PictureOptions named;
      named.description = startApparatusName(index);
      if (!bytes.isEmpty()) sh_.addPicture(row_, col, bytes, named);
    }
  }
}

void StartListWriter::memberLines(const QString& girlKey, int limit) {
  const std::optional<data::Row> t =
      db_.first(Table::TEAMS, data::Where::eq(fld::TEAM_PARENT, girlKey));
  if (!t) return;
  // Bounded by the limit and by the number of member columns, and ended by the first empty name. A
  // limit of 0 prints nothing, and so does a team without a TEAMS row.
  for (int n = 1; n <= limit && n <= int(std::size(fld::TEAM_MEMBER_N)); ++n) {
    const QString member = t->text(fld::TEAM_MEMBER_N[n - 1]);
    if (member.isEmpty()) break;
    sh_.setNumber(row_, kColB, n);
    sh_.setText(row_, kColC, o_.FullFIO ? member : shortStartName(member));
    sh_.setText(row_, kColC + 1, yearOf(t->text(fld::TEAM_DOB_N[n - 1])));
    // Name, year and grade go into the columns the entry row uses for them; the place column
    // between stays empty.
    sh_.setText(row_, kColC + 3, t->text(fld::TEAM_CATEGORY_N[n - 1]));
    for (int col : {kColB, kColC, kColC + 1, kColC + 3}) sh_.cell(row_, col).setFontSize(14);
    ++row_;
  }
}

void StartListWriter::finish(bool logo) {
  sh_.setColumnWidth(kColB, 4.3);
  sh_.setColumnWidth(kColC, 30);
  const int first = o_.ShowJudge ? 8 : 7;
  // Covers the six apparatus slots: names get fitted columns, pictures narrow fixed ones, and with
  // picVar 3 the widths are left alone.
  for (int col = first; col < first + 6; ++col) {
    if (o_.picVar == 0)
      sh_.autofitColumn(col);
    else if (o_.picVar == 1 || o_.picVar == 2)
      sh_.setColumnWidth(col, 2.3);
  }
  // Long places and coaches wrap rather than shrink the whole page.
  office::fitColumnsCapped(sh_, 4, o_.ShowJudge ? 7 : 6, 30, 4);
  office::wrapLongTexts(sh_, kColC, kColC, 4);
  sh_.setRowHeight(1, 70);
  sh_.setRowHeight(2, 20);
  const int from = logo ? kColC : kColB;
  for (int r = 1; r <= 2; ++r)
    sh_.range(r, from, r, kColG).merge().setAlign(HAlign::Center, VAlign::Center).setWrap(true);
  // Comes after the column widths and title row heights are set, since fitting depends on the size
  // of the cells.
  office::fitPicturesToCells(sh_);
  office::layOutPage(sh_, {.keepTogether = keep_});
  sh_.select(1, 1);
}

}  // namespace

void writeStartList(office::Workbook& wb, data::Database& db, const StartListDay& day,
                    const StartListOptions& options, const ApparatusPictures& pictures,
                    Progress* progress) {
  // The writer is a temporary that lives until write returns, which is long enough for the
  // references it holds.
  StartListWriter(wb.sheet(1), db, options, pictures, progress).write(day);
}

}  // namespace documents
