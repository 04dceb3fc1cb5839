#pragma once

#include <QString>
#include <array>
#include <utility>
#include <vector>

#include "documents/texts/eventtexts.h"
#include "office/document.h"

namespace documents {
class Progress;
}

// The participant card as a text document: the texts the card window shows
// (CardSheet), the event they are about (EventTexts: its name, the date
// range and the city as `place`), and the document filled from them. Every card layout is typed
// from the same parts (CardTyping): the event head and the name, the data table, headings, tables
// with grey heading rows, the member table.
namespace documents::cards {

// Three cells of a results or member row.
using CardRow = std::array<QString, 3>;

// What the card window shows, as text, unsaved edits included.
struct CardSheet {
  QString name;  // of the gymnast or the team
  // The data rows.
  QString birth, city, club, coach, rank;
  // The results grid: heading, the seven apparatus slots (name, result,
  // place), total.
  CardRow resultsHeading{QStringLiteral("Вид"), QStringLiteral("Результат"),
                         QStringLiteral("Место")};
  std::array<CardRow, 7> apparatus{};
  CardRow total{QStringLiteral("Итого:"), QString(), QString()};
  // The group performance switch, and the member rows as the card holds
  // them (name, year of birth, rank), every row of the card.
  bool team = false;
  std::vector<CardRow> members;
  QString composer;
  // The group's discipline as far as the layout needs it.
  bool ART = false, ART_MAN = false;

  // Fitness tests: the test list's two column headings, its first N items
  // (name, mark as shown) and the total line (caption, total, place).
  struct Fitness {
    std::array<QString, 2> heading{QStringLiteral("Элемент ОФП"), QStringLiteral("Оценка")};
    std::vector<std::array<QString, 2>> tests;
    CardRow total{QStringLiteral("Итого: (результат/место)"), QString(), QString()};
  } ofp;

  // Aesthetic groups: the group's category, the results grid's column
  // headings, its stage names and its twelve result and place captions.
  struct Aesthetic {
    QString category;
    std::array<QString, 8> heading{QStringLiteral("Этап"),  QStringLiteral("ТЦ"),
                                   QStringLiteral("АЦ"),    QStringLiteral("ИСП"),
                                   QStringLiteral("Сумма"), QStringLiteral("Место"),
                                   QStringLiteral("ИТОГ"),  QStringLiteral("Место")};
    std::array<QString, 2> stages{QStringLiteral("Пред"), QStringLiteral("Финал")};
    std::array<QString, 12> results{};
  } est;

  // The caption of the card's group (Text3) as the card shows it: the
  // category of aerobics and kata cards.
  QString group;

  // Aerobics: the grid's captions (Label22; 1 to 3 have none) and the six
  // results as the card shows them (Label24: E, A, D, penalty, score,
  // place). The letters of (Е) and (А) are Cyrillic, of (D) Latin.
  struct Aerobics {
    std::array<QString, 11> heading{QStringLiteral(" Бригада"),
                                    QString(),
                                    QString(),
                                    QString(),
                                    QStringLiteral("Оценка Исполнения (Е)"),
                                    QStringLiteral("Оценка Артистизма (А)"),
                                    QStringLiteral("Оценка Сложности (D)"),
                                    QStringLiteral("Итого"),
                                    QStringLiteral("Сбавка"),
                                    QStringLiteral("Оценка"),
                                    QStringLiteral("Место")};
    std::array<QString, 6> results{};
  } aer;

  // Kata: the score panel's fixed captions, and its three rows (first
  // round, second round, final) of eight cells: the referee and judges 1
  // to 4, the round's sum, then in the first round the total of rounds 1
  // and 2 and the place after them, in the final an empty cell and the
  // final's place. The second round's cells 6 and 7 are not printed.
  struct Kata {
    std::array<QString, 12> captions{
        QStringLiteral("Этап\\Судья"), QStringLiteral(" 1-й круг"), QStringLiteral(" 2-й круг"),
        QStringLiteral(" Финал"),      QStringLiteral("Рефери"),    QStringLiteral("1"),
        QStringLiteral("2"),           QStringLiteral("3"),         QStringLiteral("4"),
        QStringLiteral("Итого"),       QStringLiteral("Всего"),     QStringLiteral("Место")};
    std::array<std::array<QString, 8>, 3> cells{};
    // The marks the round's sum leaves out.
    std::array<std::array<bool, 5>, 3> struck{};
    // The group's kata type: 1 a kata group, whose card lists its members.
    int type = 0;
  } kat;
};

// The grey of heading and total rows: the first background colour of the
// theme darkened by a quarter.
inline constexpr office::Rgb kCardGrey = office::rgb(191, 191, 191);
inline constexpr const char* kCardFont = "Times New Roman";

// Rows of the results table: heading, one per apparatus slot, total; 9 for
// any discipline but artistic gymnastics, 8 for men's and 6 for women's
// artistic gymnastics.
int resultRows(const CardSheet& s);
// Members printed: the first nine.
inline constexpr int kCardMembers = 9;

// The parts of a card, typed at the end of one document in the order they
// are called, with the card's progress steps.
class CardTyping {
 public:
  CardTyping(office::Document& doc, Progress& progress);
  office::TypingPoint& at() { return at_; }
  Progress& progress() { return progress_; }

  // Page set-up, the event name centred, the event table (the date range
  // left, the place right), an empty line, the name bold and centred, an empty line.
  // Progress 1.
  void head(const EventTexts& ev, const QString& name);
  // The data table, labels in column 1, values in column 2, no lines;
  // progress 2 once the table stands, then 3, 4 ... after each row but the
  // last. Bold as the name left it, 14 points.
  office::TableRef dataTable(const std::vector<std::pair<QString, QString>>& rows,
                             double labelWidth = 150, double valueWidth = 370);
  // Bold off, a new paragraph holding `text`; what follows is added right
  // after it.
  void heading(const QString& text);
  // A table with lines and these column widths, added where typing is.
  office::TableRef table(int rows, const std::vector<double>& widths);
  // Cell looks: grey and centred both ways; or one alignment, centred
  // vertically.
  static void greyCell(office::TableRef& t, int row, int col);
  static void greyRow(office::TableRef& t, int row);
  static void placeCell(office::TableRef& t, int row, int col, office::ParaAlign a);
  // A row of three texts: a heading or total row grey, a body row with the
  // first cell left and the others centred.
  static void headRow(office::TableRef& t, int row, const CardRow& cells);
  static void bodyRow(office::TableRef& t, int row, const CardRow& cells);
  // "Состав команды:" and a table of the heading "Спортсмен", "Год",
  // "Разряд" and `rows` member rows (the absent ones empty), widths 300,
  // 110, 110. Progress `headStep` after the heading row.
  office::TableRef memberBlock(const std::vector<CardRow>& members, int rows, int headStep);
  // A new paragraph holding `text`.
  void line(const QString& text);

 private:
  office::Document& doc_;
  office::TypingPoint at_;
  Progress& progress_;
};

// Members an aesthetic card lists: the name boxes up to the first empty one
// (a box of blanks is not empty), at most fifteen.
int listedMembers(const std::vector<CardRow>& members);

// Each layout fills `doc`, a new empty document, with the card of `sheet`
// about `event`.

// The fitness-test card: head and data table as every card, "Результаты
// ОФП:", the test table (N + 2) x 2; no team block, no composer.
void fillFitnessCard(office::Document& doc, const CardSheet& sheet, const EventTexts& event,
                     Progress& progress);
// The aesthetic-group card: head, data table with the category and the
// composer, the two-stage results table, and always the member table.
void fillAestheticCard(office::Document& doc, const CardSheet& sheet, const EventTexts& event,
                       Progress& progress);

// The aerobics card: head, data table with the category and the composer,
// the brigades' results with the penalty, score and place spanning them,
// and always the member table.
void fillAerobicsCard(office::Document& doc, const CardSheet& sheet, const EventTexts& event,
                      Progress& progress);
// The kata card: as the aerobics card with the kata panel's rounds for
// results, and the member table for a kata group or a ticked team switch.
void fillKataCard(office::Document& doc, const CardSheet& sheet, const EventTexts& event,
                  Progress& progress);

// The card of rhythmic and artistic gymnastics: head, data table
// ("Год:", "Город (страна):", "Клуб:", "Тренер:", "Разряд:"), the results
// table, and for a team entry (not artistic) its members and composer.
void fillCard(office::Document& doc, const CardSheet& sheet, const EventTexts& event,
              Progress& progress);

}  // namespace documents::cards
