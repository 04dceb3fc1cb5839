#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>

namespace core {
struct DisciplineFields;
}

// What a document shows of the options dialog. The caller says which
// parts it needs; the dialog places them (placeDocFormat) one under the
// other with its buttons below, so no caller moves a control itself.
namespace documents {

struct DocFormatLayout {
  bool language = true;  // "Язык"
  // "Стартовый протокол на Дату:": the day texts and the one preselected
  // (-1: none).
  bool days = false;
  QStringList dayItems;
  int daySelected = -1;
  // "Выбрать вид": the all-around and seven apparatus; an empty caption
  // hides that choice.
  bool apparatus = false;
  std::array<QString, 8> apparatusCaptions = designApparatusCaptions();
  bool columns = false;  // "Колонки протокола"
  bool display = false;  // "Показывать в протоколе для видов:" with the coach switch
  bool members = false;  // "Выводить состав команды для групповых"
  bool fullNames = false;  // "Выводить ФИО с отчеством"
  // The protocol frame: the aerobics switches "Город, клуб" and "Тренер",
  // or a line of text (the final or qualification the load writes, or the
  // caller's text).
  bool protocol = false;
  QString protocolCaption;  // empty: "Показавать в протоколе"
  bool protocolSwitches = true;
  bool protocolLabel = false;
  QString protocolLabelText;  // empty: as the load sets it

  static std::array<QString, 8> designApparatusCaptions();

  // The entry list and every document that asks only format and language.
  static DocFormatLayout entryList();
  // The E-panel blanks: the format alone.
  static DocFormatLayout blanks();
  // The start list of a day, by the day's first group: the apparatus
  // display, the coach, team members and full names for rhythmic groups
  // and fitness tests; aesthetic groups get the day list and team members,
  // aerobics, artistic and kata groups the day list alone.
  static DocFormatLayout startList(const QStringList& days, int selected,
                                   const core::DisciplineFields& firstGroup);
  // The summary protocol's apparatus names: men's groups take the men's,
  // duets and trios their two apparatus kinds, every other group the
  // women's.
  enum class ApparatusSet { Women, Men, DuetTrio };
  static ApparatusSet apparatusSetOf(const core::DisciplineFields& group);
  static DocFormatLayout summaryProtocol(ApparatusSet set);
};

// Where each part of the dialog goes, in twips inside the dialog's client
// area; a part not shown has an empty rectangle.
struct DocFormatPlaces {
  QSize client;
  QRect format, language, protocol, days, apparatus, columns, display, members, fullNames;
  QRect ok, cancel;
};
DocFormatPlaces placeDocFormat(const DocFormatLayout& layout);

// The width in pixels a dialog needs to show `title` whole in the window
// manager's bar: the title in a bold application font, with room for the
// window icon and buttons.
int titleRoom(const QString& title);

}  // namespace documents
