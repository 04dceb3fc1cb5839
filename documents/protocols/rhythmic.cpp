/*
 * Builds the result sheet of one group in two stages: the database is read into a plain structure,
 * then the sheet is written from that structure without a database handle. The entry point at the
 * end settles the options, reads under an error guard and hands the writer to the document runner
 * as a callback. The description cut from the group's full name serves both the title and the
 * proposed file name. The list of chosen apparatus fixes the result columns, and each line stores
 * its results in that same order, so reader and writer must keep walking it alike.
 */
#include "documents/protocols/rhythmic.h"

#include "core/app.h"
#include "core/discipline.h"
#include "data/database.h"
#include "data/errors.h"
#include "data/fields.h"
#include "data/records.h"
#include "documents/dialogs/docformatlayout.h"
#include "documents/dialogs/frmdocformat.h"
#include "documents/frame/writererror.h"
#include "documents/frame/writerframe.h"
#include "documents/texts/clearname.h"
#include "documents/texts/eventtexts.h"
#include "documents/texts/words.h"
#include "office/pagelayout.h"
#include "office/workbook.h"
#include "platform/dialogs.h"
#include "platform/strings.h"

namespace documents {

namespace {

using platform::S;
QString F(const char* f) { return QString::fromLatin1(f); }

}  // namespace

const QStringList& apparatusCountTexts() {
  // Every text that begins with ", Б.П." stands before the bare one, so a
  // longer text is always removed whole.
  static const QStringList texts = {S(", 1 вид"),       S(", 2 вида"),      S(", 3 вида"),
                                    S(", 4 вида"),      S(", Б.П.+1 вид"),  S(", Б.П.+2 вида"),
                                    S(", Б.П.+3 вида"), S(", Б.П.+4 вида"), S(", Б.П.+5 видов"),
                                    S(", Б.П."),        S(", 5 видов"),     S(", 6 видов")};
  return texts;
}

// The two colons of the times and the one after the group word use up three pieces: "10:00-11:30
// Группа: Юниорки" splits into "10", "00-11", "30 Группа" and " Юниорки", and the fourth is the
// name.
QString rhythmicDescription(const QString& fullName, int language) {
  const QStringList parts = fullName.split(u':');
  if (parts.size() < 4) throw WriterError(kErrSubscript, S(kErrSubscriptText));
  QString d = parts[3].trimmed();
  for (const QString& t : apparatusCountTexts()) {
    if (containsWord(d, t)) {
      d = replaceWord(d, t, u"");
      // One text is removed at most, so the order of the list decides which one when several
      // match.
      break;
    }
  }
  static constexpr WordRule uk[] = {{u"групповые", u"групові"}, {u"г.р.", u"д/н"}};
  static constexpr WordRule en[] = {{u"групповые", u"group"}, {u"г.р.", u" y."}};
  // Language 0 and unlisted languages keep the stored wording.
  if (language == 1) return replaceWords(d, uk);
  if (language == 2) return replaceWords(d, en);
  return d;
}

QString artDescription(const data::Row& flow, int svodType) {
  const QString from = flow.text(fld::FLOW_AGE_FROM);
  const QString to = flow.text(fld::FLOW_AGE_TO);
  // Equal years print once: 2010 and 2010 give "(2010 г.)", while 2008 and 2010 give a range,
  // 2008-2010. The comparison is on the stored texts.
  const QString years =
      to == from ? u'(' + from + S(" г.)") : S(" (") + from + u'-' + to + S(" г.)");
  // "Юниоры (старшие)" has its parenthesis at index 7, so the first 6 characters remain. The max
  // matters for a name that starts with a parenthesis: left() with a negative length would return
  // the whole string instead of an empty one.
  QString age = flow.text(fld::FLOW_ART_AGE_NAME);
  // The part in parentheses goes with the blank before it.
  if (const int p = int(age.indexOf(u'(')); p >= 0) age = age.left(std::max(0, p - 1));
  QString d = age + S(", ") + flow.text(fld::FLOW_ART_GRADE_NAME) + u' ' + years;
  switch (svodType) {
    case 0: d += S(". Многоборье"); break;
    case 1: d += S(". Отдельные виды"); break;
    case 2: d += S(". Многоборье + виды"); break;
    default: break;
  }
  return d;
}

const std::array<QString, 9>& rhythmicHeaderWords(int language) {
  static const std::array<std::array<QString, 9>, 4> words = {{
      {S("№ п/п"), S("Ст.№"), S("Имя"), S("д/р"), S("Разряд"), S("Город"), S("Тренер"), S("Сумма"),
       S("Место")},
      {S("№ п/п"), S("Ст.№"), S("Прізвище, ім'я"), S("рік нар."), S("Розряд"), S("Місто"),
       S("Тренер"), S("Сума"), S("Мiсце")},
      {S("№"), S("St.№"), S("Name"), S("Year"), S("Category"), S("City"), S("Coach"), S("Total"),
       S("Rank")},
      {},
  }};
  // A language outside 0 to 2 picks the empty fourth set, so the header cells still get their
  // borders but no words.
  return words[size_t(language >= 0 && language <= 2 ? language : 3)];
}

// The trailing blank belongs to the word, as the description is appended directly. An empty result
// tells the sheet writer to put no text in row 3.
QString rhythmicTitleWord(int language) {
  switch (language) {
    case 0: return S("Итоговый протокол ");
    case 1: return S("Підсумковий протокол ");
    case 2: return S("Results ");
    default: return QString();
  }
}

QString rhythmicFileName(const QString& description) {
  return S("Итоговый протокол ") + ClearName(description);
}

namespace {

// The result and place fields the options may name; anything else reads
// as the all-around's.
QString resultField(const QString& name) {
  if (name == F(fld::GIRL_RESULT)) return name;
  for (const char* f : fld::GIRL_RESULT_V_N)
    if (name == F(f)) return name;
  return F(fld::GIRL_RESULT);
}
QString placeField(const QString& name) {
  // The returned name is put into the sort order of the entry query and is also the field read per
  // row, so a name is passed on only if it matches a known place field.
  if (name == F(fld::GIRL_POS)) return name;
  for (const char* f : fld::GIRL_POS_V_N)
    if (name == F(f)) return name;
  return F(fld::GIRL_POS);
}

}  // namespace

// The group row comes first because its discipline settles the picture numbers, the bold and fill
// flags and the member rows. Entries are selected by the group's full key plus a dot, so a key
// ending in 12 does not also pick up entries below 123. Equal places are ordered by GIRL_ID.
RhythmicProtocol readRhythmicProtocol(data::Database& db, const QString& groupKey,
                                      const QString& eventKey, const DocOptions& options,
                                      int language) {
  RhythmicProtocol p;
  p.language = language;
  p.ColN = options.ColN;
  const data::Row flow = groupRow(db, groupKey);
  const core::Discipline disc = core::Discipline::fromFlow(flow);
  const bool man = disc.sport == core::Sport::MAN;
  const qint64 type = flow.integer(fld::FLOW_GROUP_TYPE);
  const bool duet = !man && type == 1, trio = !man && type == 2;
  // The apparatus number 0 to 6 is added to this base, so each kind owns seven picture numbers:
  // apparatus 2 of a duet is 21 + 2 = 23.
  p.pictureBase = man ? 14 : duet ? 21 : trio ? 28 : 7;
  // Null is tested before the value so that a group without an entry here counts neither as a team
  // nor as pairs, which is what 0 stands for below.
  const bool team = !flow.isNull(fld::FLOW_GROUP) && flow.integer(fld::FLOW_GROUP) == 1;
  const bool pairs = !flow.isNull(fld::FLOW_GROUP) && flow.integer(fld::FLOW_GROUP) == 0;
  const int manCat = man ? disc.MAN_CAT : 0;
  p.bold = team || manCat > 0;
  p.fill = team;
  // Slots stay 0 unless the group is a team or has a men's category, and then no TEAMS query runs
  // for its entries. A men's category 2 always lands on 9, because duet and trio are false for
  // men. FLOW_GROUP 0 gives two slots only together with another men's category.
  if (team || manCat > 0) {
    if (team || manCat == 2)
      p.memberSlots = duet ? 2 : trio ? 3 : 9;
    else if (pairs)
      p.memberSlots = 2;
  }
  p.description = rhythmicDescription(flow.text(fld::FLOW_FULLNAME), language);

  const EventTexts ev = eventTexts(eventRow(db, eventKey), true, language);
  p.eventName = ev.name;
  p.dates = ev.range;
  p.printLogo = ev.logo;
  p.logo = ev.picture;

  const QString selRes = resultField(options.SelRes);
  const QString selPos = placeField(options.SelPos);
  // Every entry of the group's flows, by the chosen place.
  const data::Recordset rows =
      db.select(data::Table::GIRLS,
                data::Where::keyPrefix(fld::GIRL_FULLKEY, flow.text(fld::FLOW_FULLKEY) + u'.'),
                selPos + QStringLiteral(", ") + F(fld::GIRL_ID));
  // Counts entries without a place too, although they are not printed. It is the range of the
  // progress bar.
  p.entryCount = rows.recordCount();
  // The columns must be settled before the lines are read, since each line collects one result per
  // chosen apparatus.
  if (options.AllVids) {
    // The apparatus whose stored results in the group add up to more than 0.
    for (int k = 0; k < 7; ++k) {
      // The sum runs over all entries, placed or not, so a single result of 8.35 is enough to give
      // the apparatus a column.
      double sum = 0;
      for (const data::Row& r : rows) sum += resultValue(r.value(fld::GIRL_RESULT_V_N[k]));
      if (sum > 0) p.apparatus.push_back(k);
    }
  } else {
    // The clamp keeps the number inside the seven result fields: 9 becomes 6. This column appears
    // even when nobody has a result in it.
    p.apparatus.push_back(std::clamp(options.SelVid, 0, 6));
  }

  for (const data::Row& r : rows) {
    // An entry without a place is left off the sheet altogether, along with its members.
    if (r.isNull(selPos)) continue;
    RhythmicProtocol::Line l;
    l.startN = r.text(fld::GIRL_START_N);
    l.name = r.text(fld::GIRL_NAME);
    l.dob = r.text(fld::GIRL_DOB);
    l.category = r.text(fld::GIRL_CATEGORY);
    l.city = r.text(fld::GIRL_CITY);
    if (!r.isNull(fld::GIRL_TEAM)) l.city += u' ' + r.text(fld::GIRL_TEAM);
    l.coach = r.text(fld::GIRL_COACH);
    for (int a : p.apparatus) l.results.push_back(resultValue(r.value(fld::GIRL_RESULT_V_N[a])));
    // The total is whichever result field was chosen, so it can be the result of one apparatus
    // instead of the all-around.
    l.total = resultValue(r.value(selRes));
    l.place = placeText(r.value(selPos));
    if (p.memberSlots > 0) {
      // The members sit in numbered fields of one TEAMS row, and only the first row by TEAM_ID is
      // used.
      const auto members =
          db.first(data::Table::TEAMS, data::Where::eq(fld::TEAM_PARENT, r.text(fld::GIRL_KEY)),
                   F(fld::TEAM_ID));
      for (int i = 0; members && i < p.memberSlots; ++i) {
        const QString name = members->text(fld::TEAM_MEMBER_N[i]);
        // The first empty name ends the list, so a name stored after a gap is not printed.
        if (name.isEmpty()) break;
        l.members.push_back(
            {name, members->text(fld::TEAM_DOB_N[i]), members->text(fld::TEAM_CATEGORY_N[i])});
      }
    }
    p.lines.push_back(std::move(l));
  }
  p.judges = signingJudges(db, eventKey);
  return p;
}

namespace {

using office::Edge;
using office::HAlign;
using office::VAlign;

void fourBorders(office::Range r) {
  r.setBorders({Edge::Left, Edge::Right, Edge::Top, Edge::Bottom}, office::thinLine());
}

// "A1:I1" ... for the last column.
QString titleRange(int row, int last) {
  const QString r = QString::number(row);
  // With last = 12 the letter is "A" + 11, giving "A1:L1". One letter is enough, since seven
  // apparatus columns make 16 columns at most, up to "P".
  return u'A' + r + u':' + QChar(u'A' + last - 1) + r;
}

}  // namespace

// Rows 1 to 3 hold the titles, row 4 the header, and the table starts at row 5. Columns 1 to 7 are
// fixed, the n apparatus columns follow, then the total in 8 + n and the place in 9 + n. The order
// of the later steps matters: widths are fitted before the signatures, and the page is laid out
// after everything that changes rows or widths.
void writeRhythmicProtocol(office::Sheet& sh, const RhythmicProtocol& p,
                           const std::function<QByteArray(int)>& picture, Progress* progress) {
  const int n = int(p.apparatus.size());
  // Title block; rows 1 to 3 are merged over the table's width at the end.
  sh.cell(1, 1).setFontSize(16).setBold(true).setText(p.eventName);
  sh.cell(2, 1).setFontSize(16).setBold(true).setText(p.dates);
  const QString title = rhythmicTitleWord(p.language);
  sh.cell(3, 1).setFontSize(12).setBold(true);
  if (!title.isEmpty()) sh.setText(3, 1, title + p.description);

  // Header row.
  const auto& words = rhythmicHeaderWords(p.language);
  for (int i = 0; i < 9; ++i) {
    // The last two words jump over the apparatus columns: with n = 3 the total goes to column 11
    // and the place to column 12.
    const int col = i <= 6 ? i + 1 : i + 1 + n;
    office::Range c = sh.cell(4, col);
    c.setFontSize(12).setBold(true).setText(words[size_t(i)]);
    fourBorders(c);
    c.setAlign(HAlign::Center, VAlign::Center);
    if (i <= 1) c.setWrap(true);
  }
  for (int k = 0; k < n; ++k) {
    const int col = 8 + k;
    // The callback may be unset or return no bytes; the cell then stays empty but still gets its
    // borders.
    if (picture) {
      const QByteArray bytes = picture(p.pictureBase + p.apparatus[size_t(k)]);
      office::PictureOptions opt;
      opt.offsetX = 12;
      opt.offsetY = 5;
      if (!bytes.isEmpty()) sh.addPicture(4, col, bytes, opt);
    }
    fourBorders(sh.cell(4, col));
  }
  sh.setRowHeight(4, 30.0);

  // The lines.
  int row = 5;
  int last = 9;
  int number = 1;
  if (progress) progress->setRange(p.entryCount);
  int walked = 0;
  // First and last row of each entry that has members, for the page layout: an entry on row 12
  // with five members gives 12 and 17.
  std::vector<std::pair<int, int>> keep;
  for (const RhythmicProtocol::Line& l : p.lines) {
    last = 9 + n;
    sh.setColumnWidth(3, 20);
    office::Range line = sh.range(row, 1, row, last);
    line.setFontSize(10).setBold(p.bold);
    // Counts entries, not rows, so it goes on unbroken across the member rows in between.
    sh.setText(row, 1, QString::number(number));
    sh.setText(row, 2, l.startN);
    sh.setText(row, 3, l.name);
    sh.setText(row, 4, l.dob);
    sh.setText(row, 5, l.category);
    sh.setText(row, 6, l.city);
    sh.setText(row, 7, l.coach);
    sh.range(row, 3, row, 4).setWrap(true);
    auto number3 = [&](int col, double v) {
      // A result of 0 leaves the cell empty, so a missing result does not print as 0.000.
      if (v > 0) {
        sh.cell(row, col).setNumberFormat(QStringLiteral("0.000"));
        sh.setNumber(row, col, v);
      }
    };
    for (int k = 0; k < n; ++k) number3(8 + k, l.results[size_t(k)]);
    number3(8 + n, l.total);
    sh.setText(row, last, l.place);
    line.setGrid(office::thinLine());
    if (p.fill) line.setFillTheme(1, -0.149998474074526);
    line.setVAlign(VAlign::Center);
    for (int c = 1; c <= last; ++c)
      if (c != 3 && c != 6 && c != 7) sh.cell(row, c).setHAlign(HAlign::Center);
    const int entryRow = row;
    ++row;
    ++number;
    // A team prints on one page with its members.
    if (!l.members.empty()) keep.emplace_back(entryRow, entryRow + int(l.members.size()));
    for (size_t i = 0; i < l.members.size(); ++i) {
      const auto& m = l.members[i];
      // Members are numbered from 1 within their entry, and their rows take neither the bold nor
      // the fill of the entry's row.
      sh.setNumber(row, 1, double(i + 1));
      sh.setText(row, 3, m.name);
      sh.cell(row, 3).setWrap(true);
      sh.setText(row, 4, m.dob);
      sh.setText(row, 5, m.category);
      sh.range(row, 4, row, 5).setHAlign(HAlign::Center);
      sh.range(row, 1, row, last).setGrid(office::thinLine());
      ++row;
    }
    if (progress) progress->setStep(++walked);
  }
  // Entries without a place were never stepped through: with 20 entries and 17 lines the loop
  // stops at 17, and this completes the bar.
  if (progress && p.entryCount > 0) progress->setStep(p.entryCount);

  // Widths fitted before the judges, so their lines do not widen them.
  sh.setColumnWidth(4, 10);
  office::fitColumnsCapped(sh, 5, 7, 30, 5);

  // Fixed before any signature is written, so that a second pass starts from the same row. With no
  // lines it is 4, the header row.
  const int tableEnd = row - 1;
  // One line per signing judge: the role, the line to sign on and the
  // name with its grade and city. Compact: the line under the birth year
  // and grade alone, the name across the wider columns from the city on,
  // on fewer lines.
  auto signatures = [&](bool compact) {
    // Only the first seven columns have a switch; the result, total and place columns always count
    // as shown.
    const auto shown = [&](int c) { return c > 7 || p.ColN[size_t(c - 1)] != 0; };
    // A name written into a hidden column would not be seen, so the start moves right to the next
    // shown column: with column 7 switched off the normal layout starts at 8.
    int nameCol = compact ? 6 : 7;
    while (nameCol < last && !shown(nameCol)) ++nameCol;
    // Two empty rows under the table, one between two judges.
    int r = tableEnd + 1;
    for (const SigningJudge& j : p.judges) {
      // For a table ending at row 20 the judges stand on rows 23, 25, 27 and so on.
      r += 2;
      sh.cell(r, 1).setFontSize(12).setBold(true).setText(j.role);
      // The compact line ends just before the name: columns 4 to 5 when the name starts in 6, 4 to
      // 7 when hidden columns push it to 8.
      sh.range(r, 4, r, compact ? std::max(4, nameCol - 1) : 6)
          .setBorder(Edge::Bottom, office::thinLine());
      sh.cell(r, nameCol).setFontSize(12).setBold(true).setText(j.line);
      office::keepInsideWidth(sh, r, nameCol, last);
    }
  };
  signatures(false);

  // The ending.
  for (int r = 1; r <= 3; ++r)
    sh.range(titleRange(r, last)).merge().setAlign(HAlign::Center, VAlign::Center).setWrap(true);
  sh.setRowHeight(1, 70.0);
  sh.setRowHeight(2, 30.0);
  sh.setRowHeight(3, 30.0);
  sh.setColumnWidth(1, 4.57);
  sh.setColumnWidth(2, 4.57);
  // Switched-off columns are filled like the others and only hidden here, so column numbers are
  // the same for every choice. The switches count from 0 and the columns from 1.
  for (int k = 6; k >= 0; --k)
    if (p.ColN[size_t(k)] == 0) sh.setColumnHidden(k + 1, true);
  office::fitPicturesToCells(sh);
  office::fitWords(sh, {4, 1, 4, last});
  // The signatures stay with the table's last rows, rather than the last
  // team with all its members where both do not fit on a page.
  auto layOut = [&] {
    // Depends on the sheet's current last row, so the layout has to run again once the signatures
    // have been rewritten.
    std::vector<std::pair<int, int>> kept = office::keepWithLastRows(5, tableEnd, sh.lastRow());
    kept.insert(kept.end(), keep.begin(), keep.end());
    office::layOutPage(sh, {.headingFirst = 4, .headingLast = 4, .keepTogether = kept});
  };
  layOut();
  // Signatures too tall for a page with the table's last rows (six long
  // names and grades) are written again, compact, rather than print alone.
  if (office::partsFromLastRows(sh, 5, tableEnd)) {
    // Clears everything below the table, for example rows 21 to 27 when the table ends at 20, so
    // that the compact pass does not write over leftovers of the first.
    sh.deleteRows(tableEnd + 1, sh.lastRow() - tableEnd);
    signatures(true);
    layOut();
  }
  sh.select(1, 1);
}

namespace {

// The options of the job, or of the dialog: false when cancelled.
bool rhythmicOptions(const SummaryJob& job, const data::Row& flow, DocOptions& o, int& language) {
  // Given options skip the dialog completely, and the program's language only fills in when the
  // job names none.
  if (job.options) {
    o = *job.options;
    language = job.language.value_or(core::app().DocLanguage);
    return true;
  }
  const auto set = DocFormatLayout::apparatusSetOf(core::DisciplineFields::of(flow));
  docOptions().docFormat = QStringLiteral("Excel");
  if (!askDocFormat(QStringLiteral("Excel"), DocFormatLayout::summaryProtocol(set), job.owner))
    return false;
  // Copied only after the dialog was accepted, so a cancel leaves the caller's options and
  // language as they were.
  o = docOptions();
  language = core::app().DocLanguage;
  return true;
}

}  // namespace

// The group row is read before the options because the dialog's apparatus choice depends on it,
// and the protocol after them because they choose its fields and columns. A failed read ends in
// Failed, a cancelled dialog in Cancelled, both before a document is started.
RunResult rhythmicSummary(const SummaryJob& job) {
  data::Database& db = core::db();
  std::optional<data::Row> flow;
  if (!runWriter([&] { flow = groupRow(db, job.groupKey); })) return RunResult::Failed;

  DocOptions o;
  int language = 0;
  if (!rhythmicOptions(job, *flow, o, language)) return RunResult::Cancelled;
  RhythmicProtocol p;
  if (!runWriter([&] { p = readRhythmicProtocol(db, job.groupKey, job.eventKey, o, language); }))
    return RunResult::Failed;
  return runDocument({.fileName = rhythmicFileName(p.description),
                      .docFileName = job.docFileName,
                      .toPDF = o.toPDF,
                      .progressTitle = S("Итоговый протокол"),
                      .fill =
                          [&](office::Workbook& wb, Progress& progress) {
                            // The callback holds the protocol and the job by reference, so it must
                            // run before this function returns.
                            writeRhythmicProtocol(wb.sheet(1), p, job.apparatusPicture, &progress);
                          },
                      .printLogo = p.printLogo,
                      .logo = p.logo,
                      .owner = job.owner});
}

}  // namespace documents
