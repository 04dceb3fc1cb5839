/*
 * Supplies the choices behind a group's settings and the rules that turn chosen items into years,
 * names, headers, coefficients and times. The functions work on plain values and keep no changing
 * state between calls, so they can be called in any order. What ties them together is the item
 * position: a switch or table in one function relies on the order of a list built in another, so
 * inserting or moving a list entry means changing its counterparts as well. Birth years are
 * derived from the year y passed in, with the earlier year first.
 */
#include "groups/flowlogic.h"

#include "core/grouptitle.h"
#include "platform/numbers.h"
#include "platform/strings.h"

namespace groups {

namespace {
using platform::S;
// The literals hold Cyrillic text and are decoded as UTF-8, whatever the system's locale is.
QStringList L(std::initializer_list<const char*> items) {
  QStringList out;
  for (const char* s : items) out << QString::fromUtf8(s);
  return out;
}
}  // namespace

QStringList maxDItems() { return L({"8 баллов", "10 баллов", "нет"}); }
QStringList gradeItems() {
  return L({"", "3-й юн", "2-й юн", "1-й юн", "3-й", "2-й", "1-й", "КМС", "МС"});
}
// The blank first item makes the position equal to the number of apparatus: item 4 is "4 вида".
// duetVidItems() keeps to the same rule.
QStringList vidItems() {
  return L({"", "1 вид", "2 вида", "3 вида", "4 вида", "5 видов", "6 видов"});
}
QStringList duetVidItems() { return L({"", "1 вид", "2 вида"}); }
QStringList letterItems() { return L({"", "A", "B", "C", "D", "E", "F"}); }

// Runs from the latest year down: for y = 2024 it gives 2021 to 1984, 38 entries.
QStringList birthYearItems(int y) {
  QStringList out;
  for (int v = y - 3; v >= y - 40; --v) out << QString::number(v);
  return out;
}

QStringList standardOrderItems() {
  return L({"", "Б.П.", "Скак.", "Обруч", "Мяч", "Булавы", "Лента", "3+2", "Выбор"});
}
// Nine items like the standard list, with "Выбор" last in both, but positions 3, 4, 6 and 7 mean
// something else, so a stored position has to be read with the list it was chosen from.
QStringList manOrderItems() {
  return L({"", "Б.П.", "Скак.", "Кольца", "Палка", "Булавы", "1+1 обязательная программа",
            "1+1 произвольная программа", "Выбор"});
}
QStringList duetOrderItems() {
  return L({"", "Без предмета", "1 тип предмета", "2 типа предметов"});
}

// An item holds the text of the choice, the name without its suffix, and the earliest and latest
// birth year. For y = 2024 the 6 – 7 item gives 2017 and 2018. Groups open towards older ages stop
// at 30 years. The free range comes last with an empty name, since its name is made from the
// years, and it starts out with the years of the 6 – 7 item.
std::vector<AgeItem> rhythmicAgeGroups(int y) {
  return {
      {S("Девочки (5 лет и младше)"), S("Девочки (5 лет и младше)"), y - 5, y - 4},
      {S("Девочки (6 – 7 лет)"), S("Девочки (6 – 7 лет)"), y - 7, y - 6},
      {S("Девочки (8 лет)"), S("Девочки (8 лет)"), y - 8, y - 8},
      {S("Девочки (9 лет)"), S("Девочки (9 лет)"), y - 9, y - 9},
      {S("Девочки (10 – 11 лет)"), S("Девочки (10 – 11 лет)"), y - 11, y - 10},
      {S("Юниорки (12 – 13 лет)"), S("Юниорки (12 – 13 лет)"), y - 13, y - 12},
      {S("Женщины (14 лет и старше)"), S("Женщины (14 лет и старше)"), y - 30, y - 14},
      {S("Девушки (17 – 25 лет) (Студенты)"), S("Девушки (17 – 25 лет)"), y - 25, y - 17},
      {S("Девушки (14 и старше) (Спартакиада)"), S("Девушки (14 лет и старше)"), y - 30, y - 14},
      {S("Женщины (16 лет и старше) (ФИЖ)"), S("Женщины (16 лет и старше)"), y - 30, y - 16},
      {S("Юниорки (14 – 15 лет) (ФИЖ)"), S("Юниорки (14 – 15 лет)"), y - 15, y - 14},
      {S("Девочки (11 – 13 лет) (ФИЖ)"), S("Девочки (11 – 13 лет)"), y - 13, y - 11},
      {S("Произвольный диапазон"), QString(), y - 7, y - 6},
  };
}

// The cases are positions in rhythmicAgeGroups(): item 11, the 11 – 13 group, shares its result
// with item 5, the 12 – 13 group. The free range and values outside the list give -1, which a
// caller must not use as a position.
int gradeOfAgeGroup(int g) {
  switch (g) {
    case 0:
    case 1: return 1;
    case 2: return 2;
    case 3: return 3;
    case 4: return 4;
    case 5:
    case 11: return 5;
    case 6:
    case 7:
    case 8:
    case 9:
    case 10: return 6;
    default: return -1;
  }
}

// Neighbouring categories share their boundary age: for y = 2024 the first covers 2014 to 2016 and
// the second 2012 to 2014, so a child born in 2014 fits both.
std::vector<EstItem> estCategories(int y) {
  const QString younger =
      S("2 члена Группы могут быть на 1 год моложе минимально допускаемого возраста или на 1 год "
        "старше максимально допустимого возраста");
  return {
      {S("Девочки 8-10 лет"), y - 10, y - 8,
       S("2 члена Группы могут быть на 1 год старше максимально допустимого возраста")},
      {S("Девочки 10-12 лет"), y - 12, y - 10, younger},
      {S("Девушки 12-14 лет"), y - 14, y - 12, younger},
      {S("Юниорки 14-16 лет"), y - 16, y - 14, younger},
      {S("Женщины 16 лет и старше"), y - 30, y - 16,
       S("2 члена Группы могут быть на 1 год моложе минимально допустимого возраста")},
      {S("Юниорки 17-25 лет"), y - 25, y - 17,
       S("Для участия в соревнованиях среди студентов устанавливается возрастная категория Юниорки "
         "17-25 лет")},
      {S("Девочки 8 лет и младше"), y - 8, y - 4,
       S("Категория в Правилах не предусмотрена. Может принимать участие в соревнованиях на "
         "усмотрение Организатора")},
  };
}

// MakeHeader(), AER_Name() and AER_CalcD() rely on these positions; item 1, for instance, is the
// pair that gets no sex caption.
QStringList aerKinds() {
  return L({"Индивидуальные", "Смешанные пары", "Трио", "Группа-5", "Танцевальная Гимнастика",
            "Гимнастическая платформа"});
}

// The youngest group stands last, out of age order. aerYearText() and aerSexCaptions() count on
// the same positions.
std::vector<AgeItem> aerAgeGroups(int y) {
  return {{S("9-11 лет"), {}, y - 11, y - 9},
          {S("12-14 лет"), {}, y - 14, y - 12},
          {S("15-17 лет"), {}, y - 17, y - 15},
          {S("18 лет и старше"), {}, y - 30, y - 18},
          {S("8 лет и младше"), {}, y - 8, y - 4}};
}

// The male caption comes first. Items 0 and 4 of aerAgeGroups(), the two youngest, reach the
// default.
std::array<QString, 2> aerSexCaptions(int g) {
  switch (g) {
    case 1: return {S("Юноши"), S("Девушки")};
    case 2: return {S("Юниоры"), S("Юниорки")};
    case 3: return {S("Мужчины"), S("Женщины")};
    default: return {S("Мальчики"), S("Девочки")};
  }
}

// Item 5 reaches back 50 years. Its short text "> 18" does not go into names: KAT_MakeKat() writes
// that age out.
std::vector<AgeItem> katAgeGroups(int y) {
  return {{S("8-9"), {}, y - 9, y - 8},     {S("10-11"), {}, y - 11, y - 10},
          {S("12-13"), {}, y - 13, y - 12}, {S("14-15"), {}, y - 15, y - 14},
          {S("16-17"), {}, y - 17, y - 16}, {S("> 18"), {}, y - 50, y - 18}};
}

// Two neighbouring groups, 12-13 and 14-15, share their captions; the two youngest fall to the
// default.
std::array<QString, 2> katSexCaptions(int g) {
  switch (g) {
    case 2:
    case 3: return {S("Юноши"), S("Девушки")};
    case 4: return {S("Юниоры"), S("Юниорки")};
    case 5: return {S("Мужчины"), S("Женщины")};
    default: return {S("Мальчики"), S("Девочки")};
  }
}

QStringList kataNames() {
  return L({"Тайкеку соно ити", "Тайкеку соно ни", "Тайкеку соно сан", "Пинан соно ити",
            "Пинан соно ни", "Пинан соно сан", "Пинан соно ен", "Пинан соно го", "Цуки-но ката",
            "Гекисай Се", "Гекисай Дай", "Сайфа", "Сейэнтин", "Сэпай", "Канку", "Гарю", "Сусихо"});
}

// Both lists have twelve items, and their positions select the rows of the tables in artYears().
// The texts matter too: ART_MakeName() cuts a category at its bracket, so the adult and team
// items, which have none, stay whole in a name.
QStringList artAgeItems(bool man) {
  if (man)
    return L({"Мальчики (6 лет и младше)", "Мальчики (7 лет)", "Мальчики (8 лет)",
              "Мальчики (9 лет)", "Мальчики (10 лет)", "Юноши (11 лет)", "Юноши (12-13 лет)",
              "Юниоры (14-15 лет)", "Юниоры (14-17 лет)", "Юниоры (16-17 лет)",
              "Мужчины - 18 лет и старше", "Команда"});
  return L({"Девочки (5 лет и младше)", "Девочки (6 лет)", "Девочки (7 лет)", "Девочки (8 лет)",
            "Девочки (9 лет)", "Девушки (10 лет)", "Девушки (11-12 лет)", "Юниорки (13 лет)",
            "Юниорки (13-15 лет)", "Юниорки (14-15 лет)", "Женщины - 16 лет и старше", "Команда"});
}

// Item 0 has a meaning beyond its text: lengthFactor() gives men of that grade 3 performances
// instead of 6.
QStringList artGradeItems() {
  return L({"Юный гимнаст", "3 юношеский разряд", "2 юношеский разряд", "1 юношеский разряд",
            "3 спортивный разряд", "2 спортивный разряд", "1 спортивный разряд", "КМС", "МС",
            "Все разряды"});
}

std::optional<std::pair<int, int>> artYears(bool man, int item, int y) {
  // Ages in pairs, the older first, so that the subtraction yields the earlier year first. For y =
  // 2024, men's item 6 {13, 12} gives 2011 and 2012, and the team item {18, 6} gives 2006 and
  // 2018.
  static const int kMan[12][2] = {{6, 6},   {7, 7},   {8, 8},   {9, 9},   {10, 10}, {11, 11},
                                  {13, 12}, {15, 14}, {17, 14}, {17, 16}, {18, 18}, {18, 6}};
  static const int kWoman[12][2] = {{5, 5},   {6, 6},   {7, 7},   {8, 8},   {9, 9},   {10, 10},
                                    {12, 11}, {13, 13}, {15, 13}, {15, 14}, {16, 16}, {18, 6}};
  // The limit 11 is the last row of both tables and has to move with their length.
  if (item < 0 || item > 11) return std::nullopt;
  const int* a = man ? kMan[item] : kWoman[item];
  return std::make_pair(y - a[0], y - a[1]);
}

// ---- names

namespace {
// Equal years shrink to one: "2012" and "2012" give "2012", while "2012" and "2014" give
// "2012-2014".
QString yearsText(const QString& from, const QString& to) {
  return to != from ? from + QLatin1Char('-') + to : from;
}
QString manSuffix(bool man, int manCat) {
  if (!man) return QString();
  switch (manCat) {
    case 0: return S(" (Муж.)");
    case 1: return S(" (Муж.+Жен.) смешанные пары");
    case 2: return S(" (Муж.) групповые");
    default: return QString();
  }
}
}  // namespace

// Builds the name in one of three ways by sport and adds the men's suffix at the end. In the
// general way the parts before the apparatus carry their own trailing comma: group "Девочки (8
// лет)", subgroup "A", grade "КМС" and two apparatus with bp give "Девочки (8 лет), A, КМС, Б.П.+2
// вида".
QString MakeFlowName(const FlowNameInput& in) {
  QString s;
  const core::Discipline& d = in.discipline;
  if (d.is(core::Sport::OFP)) {
    s = yearsText(in.yearFrom, in.yearTo) + S(" г.р., ") + S("ОФП");
  } else if (d.is(core::Sport::EST)) {
    s = in.estCategory;
    if (!in.subgroup.isEmpty()) s += QStringLiteral(", ") + in.subgroup;
    if (!in.grade.isEmpty()) s += QStringLiteral(", ") + in.grade;
  } else {
    // The free range is named by its years because its item has no name. A negative age group,
    // nothing chosen, leaves the age out.
    if (in.ageGroup == kFreeRange)
      s = yearsText(in.yearFrom, in.yearTo) + S(" г.р., ");
    else if (in.ageGroup >= 0)
      s = in.ageGroupName + QStringLiteral(", ");
    if (!in.subgroup.isEmpty()) s += in.subgroup + QStringLiteral(", ");
    if (!in.grade.isEmpty()) s += in.grade + QStringLiteral(", ");
    if (in.vid >= 1)
      s += in.bp ? S("Б.П.+") + in.vidText : in.vidText;
    else if (in.bp)
      s += S("Б.П.");
    if (in.groupPerformance) s += d.DUET ? S(", дуэты") : d.TRIO ? S(", трио") : S(", групповые");
  }
  return s + manSuffix(d.is(core::Sport::MAN), d.MAN_CAT);
}

QString MakeHeader(const HeaderInput& in) {
  const core::Discipline& d = in.discipline;
  switch (d.sport) {
    case core::Sport::MAN:
      switch (d.MAN_CAT) {
        case 0: return S("Художественная Гимнастка (мужчины). Индивидуальные.");
        case 1: return S("Художественная Гимнастка (мужчины). Смешанные пары.");
        case 2: return S("Художественная Гимнастка (мужчины). Групповые.");
        default: return QString();
      }
    case core::Sport::Rhythmic:
      return in.groupPerformance ? S("Художественная Гимнастка. Групповые.")
                                 : S("Художественная Гимнастка. Индивидуальные.");
    case core::Sport::EST: return S("Эстетическая Гимнастка. Групповые.");
    case core::Sport::AER: {
      static const char* const k[] = {"Спортивная Аэробика. Индивидуальные.",
                                      "Спортивная Аэробика. Смешанные пары.",
                                      "Спортивная Аэробика. Трио.",
                                      "Спортивная Аэробика. Группа-5.",
                                      "Спортивная Аэробика. Танцевальная Гимнастика.",
                                      "Спортивная Аэробика. Гимнастическая платформа."};
      // The bounds match the six texts above; a category outside them gives an empty header
      // instead of a read past the table.
      return d.AER_CAT >= 0 && d.AER_CAT <= 5 ? S(k[d.AER_CAT]) : QString();
    }
    case core::Sport::OFP: return S("Общая физическая подготовка (ОФП)");
    case core::Sport::KAT:
      return d.KAT_TYPE == 0   ? S("ката Киокусинкай. Индивидуальные.")
             : d.KAT_TYPE == 1 ? S("ката Киокусинкай. Ката-группа.")
                               : QString();
    case core::Sport::ART:
      return S("Спортивная Гимнастика.") + (d.ART_MAN ? S(" Мужчины") : S(" Женщины"));
  }
  return QString();
}

// man outranks duet and trio. With none of the three set, the result keeps the defaults of
// VidLists.
VidLists ChangeVID(bool man, bool duet, bool trio) {
  VidLists v;
  if (man) {
    v.kind = VidLists::Man;
    v.combos = 4;
    v.order = manOrderItems();
  } else if (duet || trio) {
    v.kind = VidLists::DuetTrio;
    v.combos = 3;
    v.order = duetOrderItems();
    v.shortVid = true;
  }
  return v;
}

OrderCombos EnableOrderCombos(int vid, bool bp) {
  OrderCombos o;
  // vid 3 with bp opens 4 choices, vid 6 with bp stays at 6. A negative vid, nothing chosen,
  // counts as 0.
  o.enabled = std::max(0, vid) + (bp ? 1 : 0);
  if (o.enabled > 6) o.enabled = 6;
  // True just when bp is the whole programme, that is with vid 0 or below; with other apparatus
  // beside it the first choice stays open.
  o.firstIsBP = bp && o.enabled == 1;
  return o;
}

// ---- duration

int lengthFactor(core::Sport d, int vid, bool bp, bool artMan, int artGrade) {
  // Performances per entry. Unlike EnableOrderCombos() this does not stop at 6: vid 6 with bp
  // counts 7, and nothing chosen counts 0. Artistic ignores vid and bp, with 4 for women, 3 for
  // men of grade item 0 and 6 for other men.
  switch (d) {
    case core::Sport::Rhythmic:
    case core::Sport::MAN: return std::max(0, vid) + (bp ? 1 : 0);
    case core::Sport::ART: return !artMan ? 4 : artGrade == 0 ? 3 : 6;
    default: return 1;
  }
}

// Reads the digits at the front and ignores the rest: "90 сек" gives 90, while an empty text or
// "-5" gives 0.
qint64 leadingInt(const QString& text) {
  const QString t = text.trimmed();
  qint64 v = 0;
  for (QChar c : t) {
    // isDigit() also accepts digits of other scripts, for which the subtraction below would give a
    // wrong value; the second test ends the number there.
    if (!c.isDigit() || c.unicode() > '9') break;
    v = v * 10 + (c.unicode() - '0');
    // Leaving here keeps a long run of digits from overflowing v. The value reached so far is
    // returned.
    if (v > 100000000) break;  // no real performance lasts this long
  }
  return v;
}

// 5 becomes "05"; numbers with two or more digits stay as they are.
QString twoDigits(qint64 v) {
  const QString s = QString::number(v);
  return s.size() == 1 ? QLatin1Char('0') + s : s;
}

// ---- artistic, aerobics, kata

QString ART_MakeName(const ArtNameInput& in) {
  // In "Мальчики (7 лет)" the bracket is at 9, so left(8) keeps "Мальчики" without the blank. The
  // lower limit of 0 matters because left() returns the whole text for a negative length.
  const int p = in.category.indexOf(QLatin1Char('('));
  const QString cat = p < 0 ? in.category : in.category.left(std::max(0, p - 1));
  QString s = cat + QStringLiteral(", ") + in.grade + QStringLiteral(" (") +
              yearsText(in.yearFrom, in.yearTo) + S(" г.") + QLatin1Char(')');
  // A stage other than 0 or 1 adds nothing. The subgroup follows the stage here, whereas
  // AER_Name() puts it ahead of the stage.
  if (in.stage == 0)
    s += S(". Квалификация");
  else if (in.stage == 1)
    s += S(". Финал");
  if (!in.subgroup.isEmpty()) s += QStringLiteral(", ") + in.subgroup;
  return s;
}

QString AER_Name(const AerNameInput& in) {
  QString s = in.kindText;
  // The range test also protects the index into the captions when no sex is chosen.
  if (in.kind != 1 && (in.sex == 0 || in.sex == 1))
    s += QLatin1Char(' ') + in.sexCaptions[size_t(in.sex)];
  s += QStringLiteral(" (") + in.ageText + QLatin1Char(')');
  if (!in.subgroup.isEmpty()) s += QStringLiteral(", ") + in.subgroup;
  if (!in.grade.isEmpty()) s += QStringLiteral(", ") + in.grade;
  if (in.stage == 0)
    s += S(", Квалификация");
  else if (in.stage == 1)
    s += S(", Финал");
  return s;
}

QString KAT_MakeKat(const KatNameInput& in) {
  QString s;
  // Values 0 and 1 read "Ката, " with the caption; 2 uses the third caption, joined by a hyphen.
  // Any other value leaves this part out.
  if (in.sex == 0 || in.sex == 1)
    s = S("Ката, ") + in.sexCaptions[size_t(in.sex)] + QLatin1Char(' ');
  else if (in.sex == 2)
    s = S("Ката-") + in.sexCaptions[2] + QLatin1Char(' ');
  // Written out because the list text of this item, "> 18", would otherwise give "> 18 лет".
  if (in.age == 5)
    s += S("18 лет и старше");
  else if (in.age >= 0)
    s += in.ageText + S(" лет");
  if (!in.subgroup.isEmpty()) s += QLatin1Char(' ') + in.subgroup;
  if (!in.grade.isEmpty()) s += QStringLiteral(", ") + in.grade;
  return s;
}

// Kinds 0 and 1 have one fixed coefficient, kinds 2 and 3 take it from the sex choice, and kinds 4
// and 5 have none, so their caption is switched off. If kind or sex matches no case, the text
// stays as DCoefficient starts it.
DCoefficient AER_CalcD(int kind, int sex) {
  DCoefficient d;
  switch (kind) {
    case 0:
    case 1: d.text = QStringLiteral("2.0"); break;
    case 2:
    case 3:
      if (sex == 0)
        d.text = QStringLiteral("2.0");
      else if (sex == 1)
        d.text = QStringLiteral("1.8");
      else if (sex == 2)
        d.text = QStringLiteral("1.9");
      break;
    case 4:
    case 5:
      d.captionEnabled = false;
      d.text = QString();
      break;
    default: break;
  }
  return d;
}

// Filters one typed character against the text already in the box. Comma, slash and question mark
// count as the decimal point, and a second point is refused, so with "1.8" present a comma gives
// nothing.
std::optional<QChar> coefficientKey(QChar c, const QString& current) {
  if (c == QLatin1Char(',') || c == QLatin1Char('/') || c == QLatin1Char('?')) c = QLatin1Char('.');
  if (c == QLatin1Char('.')) {
    if (current.contains(QLatin1Char('.'))) return std::nullopt;
    return c;
  }
  if (c.unicode() >= '0' && c.unicode() <= '9') return c;
  // Backspace and tab, which must pass for editing and for leaving the box.
  if (c == QChar(8) || c == QChar(9)) return c;
  return std::nullopt;
}

namespace {
// The number at the start of a text, digits and one ".".
double leadingNumber(const QString& t) {
  int i = 0;
  bool dot = false;
  while (i < t.size()) {
    const QChar c = t[i];
    if (c == QLatin1Char('.') && !dot)
      dot = true;
    else if (!(c.unicode() >= '0' && c.unicode() <= '9'))
      break;
    ++i;
  }
  return platform::toNumber(t.left(i), 0.0);
}
}  // namespace

QString normaliseCoefficient(const QString& text) {
  QString t = text;
  if (t.isEmpty()) return t;
  // A leading zero without its point gets one: "05" becomes "0.5". A lone "0" becomes "0." here
  // and is completed to "0.0" below, so this step has to come first.
  if (t.startsWith(QLatin1Char('0')) && (t.size() < 2 || t[1] != QLatin1Char('.')))
    t = QStringLiteral("0.") + t.mid(1);
  // Digits typed without a point get one after the first: "18" becomes "1.8" and "185" becomes
  // "1.85". A point in third place, as in "10.5", shows that two whole digits were meant, and "10"
  // itself is not above 10, so it reaches the next case.
  if ((t.size() < 3 || t[2] != QLatin1Char('.')) && leadingNumber(t) > 10)
    t = t.left(1) + QLatin1Char('.') + t.mid(1);
  else if (t == QLatin1String("10"))
    t = QStringLiteral("10.0");
  else if (t == QLatin1String("0.0") || t == QLatin1String("0.") || t == QLatin1String("0"))
    t = QStringLiteral("0.0");
  if (t.size() == 1) t += QStringLiteral(".0");
  return t;
}

QString coefficientText(double v) {
  QString s = platform::formatFixed(v, 2);
  // Drops at most one zero, so one decimal remains: 2 gives "2.00" and then "2.0", while 1.85
  // keeps both decimals.
  if (s.endsWith(QLatin1Char('0'))) s.chop(1);
  return s;
}

std::optional<double> parseCoefficient(const QString& t) { return platform::parseNumber(t); }

// The open groups name the single year that limits them: the oldest group its latest year y1, the
// youngest its earliest year y0. With the ranges of aerAgeGroups(2024) these are 2006 and 2016.
std::optional<QString> aerYearText(int g, const QString& y0, const QString& y1) {
  const QString gr = S(" Г.Р.)");
  switch (g) {
    case 0: return S("9-11 ЛЕТ (") + y0 + QLatin1Char('-') + y1 + gr;
    case 1: return S("12-14 ЛЕТ (") + y0 + QLatin1Char('-') + y1 + gr;
    case 2: return S("15-17 ЛЕТ (") + y0 + QLatin1Char('-') + y1 + gr;
    case 3: return S("18 ЛЕТ И СТАРШЕ (") + y1 + S(" Г.Р. И СТАРШЕ)");
    case 4: return S("8 ЛЕТ И МЛАДШЕ (") + y0 + S(" Г.Р. И МЛАДШЕ)");
    default: return std::nullopt;
  }
}

// ---- saving

std::pair<int, int> shiftStart(int hour, int minute, int newIndex, int oldIndex) {
  // The indexes give just the direction; the step is five minutes however far they lie apart, and
  // equal ones change nothing. 10:57 moves up to 11:02 and 10:02 down to 9:57. The hour is not
  // wrapped, so 23:58 moves up to 24:03.
  if (newIndex > oldIndex) {
    minute += 5;
    if (minute > 59) {
      minute -= 60;
      ++hour;
    }
  } else if (newIndex < oldIndex) {
    minute -= 5;
    if (minute < 0) {
      minute += 60;
      --hour;
    }
  }
  return {hour, minute};
}

QString nameOfFullName(const QString& fullName) {
  static const QString marker = QString::fromUtf8(" Группа: ");
  const int at = fullName.indexOf(marker);
  // A time range such as "09:00-10:05" is 11 characters long, so a marker right after it starts at
  // 11. One found later is not taken for the end of the prefix, and the title's fixed start
  // position decides instead.
  if (at >= 0 && at <= 11) return fullName.mid(at + marker.size()).trimmed();
  return fullName.size() > core::kGroupTitleStart ? core::groupTitle(fullName).trimmed()
                                                  : fullName.trimmed();
}

// An empty hour stays empty, while padMinute() turns an empty minute into "00".
QString padHour(const QString& t) { return t.size() == 1 ? QLatin1Char('0') + t : t; }
QString padMinute(const QString& t) { return t.isEmpty() ? QStringLiteral("00") : padHour(t); }

// Made for single steps past either end: 24 goes to 0 and -1 to 23. It is not a modulo, so 27 also
// gives 0.
int wrapHour(int v) { return v >= 24 ? 0 : v < 0 ? 23 : v; }
// Counts steps of five minutes, 0 to 11, where 11 stands for minute 55.
int wrapFiveMinutes(int v) { return v >= 12 ? 0 : v < 0 ? 11 : v; }

}  // namespace groups
