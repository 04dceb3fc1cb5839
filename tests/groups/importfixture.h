#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringEncoder>
#include <vector>

#include "office/workbook.h"

// The small workbooks the import tests read, written with the project's own
// writer (the .xls and .ods copies in fixtures/ were converted from it).
namespace importfixture {

inline QString S(const char* s) { return QString::fromUtf8(s); }

// Sheet 1 "Список": name, birth, city, club, coach, grade, subgroup.
//  1 Иванова Анна   2012        Москва Клуб "Олимп"  Петрова КМС  а (Cyrillic)
//  2 Смирнова Вера  05.03.2013  Тверь  #5            Орлова  1-й  B
//  3 Козлова Ира    (empty)     Тула   Заря          Орлова       в (Cyrillic)
//  4 "   "          2012        Тула                              AB
//  5 Попова Ольга   2010        Москва                            C
//  6 (empty)        2012        Москва
//  7 Лишняя Катя    2012        Тверь                             B
// Sheet 2 "Команды": aerobics trios in one cell (name), city in column C.
//  1 "Иванова Анна, Петрова Ольга ,Смирнова Вера"   (3)
//  2 "Орлова Мария, Соколова Ирина"                 (2)
//  3 "Попова Дарья, Козлова Ира, Лебедева Юля, Морозова Ася" (4)
//  4 "Ан|на, Ве*ра, Ли"                             (3, separators in names)
// Sheet 3 "Состав": members, name / birth / grade, rows 1..7, row 8 without
// a name (a year only), row 9 one more name.
inline void writeListBook(const QString& path) {
  office::Workbook wb;
  office::Sheet& a = wb.activeSheet();
  a.setName(S("Список"));
  const std::vector<std::vector<const char*>> rows = {
      {"Иванова Анна", "2012", "Москва", "Клуб \"Олимп\"", "Петрова", "КМС", "а"},
      {"Смирнова Вера", "05.03.2013", "Тверь", "#5", "Орлова", "1-й", "B"},
      {"Козлова Ира", "", "Тула", "Заря", "Орлова", "", "в"},
      {"   ", "2012", "Тула", "", "", "", "AB"},
      {"Попова Ольга", "2010", "Москва", "", "", "", "C"},
      {"", "2012", "Москва", "", "", "", ""},
      {"Лишняя Катя", "2012", "Тверь", "", "", "", "B"},
  };
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c) {
      const QString v = S(rows[r][c]);
      if (v.isEmpty()) continue;
      bool num = false;
      const double d = v.toDouble(&num);
      if (num && c == 1)
        a.setNumber(int(r) + 1, int(c) + 1, d);
      else
        a.setText(int(r) + 1, int(c) + 1, v);
    }
  office::Sheet& t = wb.addSheet(S("Команды"));
  const char* teams[4] = {
      "Иванова Анна, Петрова Ольга ,Смирнова Вера", "Орлова Мария, Соколова Ирина",
      "Попова Дарья, Козлова Ира, Лебедева Юля, Морозова Ася", "Ан|на, Ве*ра, Ли"};
  for (int r = 0; r < 4; ++r) {
    t.setText(r + 1, 1, S(teams[r]));
    t.setText(r + 1, 3, r % 2 ? S("Тверь") : S("Москва"));
  }
  office::Sheet& m = wb.addSheet(S("Состав"));
  for (int r = 1; r <= 7; ++r) {
    m.setText(r, 1, S("Участница %1").arg(r));
    if (r == 2)
      m.setText(r, 2, S("12.05.2013"));
    else
      m.setNumber(r, 2, 2012);
    if (r != 3) m.setText(r, 3, S("КМС"));
  }
  m.setNumber(8, 2, 2012);
  m.setText(9, 1, S("После пустой"));
  wb.save(path);
}

// A semicolon list in Windows-1251 (or UTF-8), as Russian lists come.
inline void writeCsv(const QString& path, bool cp1251) {
  const QString text =
      S("Иванова Анна;2012;Москва;Клуб \"Олимп\"\r\n"
        "Ёлкина Вера;2013;Тверь;Заря\r\n");
  QByteArray bytes;
  if (cp1251) {
    QStringEncoder enc("windows-1251");
    bytes = enc.encode(text);
  } else {
    bytes = text.toUtf8();
  }
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(bytes);
}

// A member list of `rows` rows as a semicolon list: "Участница n", 2012,
// "КМС" in row n.
inline void writeMemberCsv(const QString& path, int rows) {
  QByteArray bytes;
  const QByteArray name = S("Участница ").toUtf8();
  for (int r = 1; r <= rows; ++r)
    bytes += name + QByteArray::number(r) + ";2012;" + S("КМС").toUtf8() + "\r\n";
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(bytes);
}

inline QString fixtureDir() { return QStringLiteral(TARVEX_SOURCE_DIR "/tests/groups/fixtures"); }

}  // namespace importfixture
