// The frame of the writers about one event (look-up, event texts, the
// ladder, the outputs of a text document) and the event information
// document read back from the saved file.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include "core/app.h"
#include "data/records.h"
#include "documents/dialogs/docdialogscript.h"
#include "documents/dialogs/frmwait.h"
#include "documents/frame/docoptions.h"
#include "documents/frame/docrunner.h"
#include "documents/frame/writerframe.h"
#include "documents/programme/eventinfo.h"
#include "documents/texts/eventtexts.h"
#include "office/document.h"
#include "office/pdfconvert.h"
#include "office/workbook.h"
#include "platform/dialogs.h"
#include "platform/shell.h"
#include "support/builder.h"
#include "support/docxread.h"
#include "support/printers.h"
#include "support/references.h"

using namespace documents;
using platform::Icon;

namespace {

// Follows one event record from the database to a finished document: finding the event from a tree
// node, building its texts, turning error numbers into messages, writing the information sheet and
// placing a workbook logo. Most tests use the EventDoc fixture, which fills a database, makes it
// the program's open one and scripts the dialogs. They change the event row with set(), run
// EventInfo directly or through write(), and compare the saved .docx after reading it back. The
// open database, the language, the document options and the list of opened documents are global,
// so the fixture resets them before each test.
QString S(const char* s) { return QString::fromUtf8(s); }

// Draws a plain picture and returns its PNG bytes without touching the disk. The logo tests depend
// on the 40 px width: in the text document it becomes 40 * 72 / 96 = 30 points, while the workbook
// keeps 40 px at scale 1.
QByteArray pngLogo() {
  QImage img(40, 30, QImage::Format_RGB32);
  img.fill(Qt::red);
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "PNG");
  return bytes;
}

// A competition in the program's database: one event with a day, a
// results day, a group with a flow and a schedule item, a day-level
// schedule item and an entry.
struct EventDoc : ::testing::Test {
  support::Builder b;
  // Members are initialised in declaration order, so b must stand before the nodes and a parent
  // before its children: flow is made from group, and group from day.
  support::Node ev, day, results, group, flow, item, brake, girl;
  QTemporaryDir dir;
  platform::ScriptedDialogs dlg;
  ScriptedDocDialogs docDlg;

  // The fields are laid over the values below and replace those of the same name. The default
  // argument is needed because TEST_F constructs the fixture without arguments.
  explicit EventDoc(const data::FieldValues& fields = {})
      : ev(b.event(S("Кубок города"), support::overlay({{"EVENT_CITY", S("Москва")},
                                                        {"EVENT_PLACE", S("Дворец спорта")},
                                                        {"EVENT_START", S("12.03.2021")},
                                                        {"EVENT_END", S("14.03.2021")},
                                                        {"EVENT_ORGANIZER", S("Федерация")},
                                                        {"EVENT_SEC", S("+7 900 000-00-00")},
                                                        {"EVENT_LOGO_PRINT", 0}},
                                                       fields))),
        day(ev.day(S("1-й день"))),
        results(b.day(ev, S("Итоги"), QLatin1Char('V'))),
        group(day.group(S("10:00-11:00 Группа: Юниорки"))),
        flow(group.flow(S("Поток 1"))),
        item(b.flow(group, S("Перерыв"), {}, QLatin1Char('K'))),
        brake(b.brake(day, S("Открытие"))),
        girl(flow.girl(S("Анна"), 1)) {
    // release() hands the filled database over to the program, so the tests reach it through
    // core::db() from here on and use the nodes for their keys.
    core::setDb(b.release());
    core::app().DocLanguage = 0;
    // Global options could still hold what an earlier test chose, and the expected dialogs and
    // texts would then depend on the order of the tests.
    docOptions() = DocOptions{};
    platform::clearOpenedDocuments();
  }
  ~EventDoc() override {
    // A progress window left over from one test would break the frmWait::loaded() checks of the
    // next.
    frmWait::unload();
    core::closeDb();
    core::app().DocLanguage = 0;
  }

  // Rewrites the named fields of the event row in the open database; an empty QVariant stores
  // Null. Other fields keep their values, so within a loop each case has to set again whatever it
  // depends on.
  void set(const data::FieldValues& fields) {
    auto rs = data::rowByKey(core::db(), data::Table::EVENTS, ev.key);
    rs.edit();
    for (const auto& [f, v] : fields) rs.set(f, v);
    rs.update();
  }
  // The document written for the job without dialogs.
  support::Docx write(int language, const QString& node = QString()) {
    // Format, language and file name are all given, which is what keeps the dialogs away. Without
    // a node the flow is used, so the event has to be found three levels up.
    WriterJob job;
    job.nodeKey = node.isEmpty() ? flow.key : node;
    job.toPDF = false;
    job.language = language;
    // The name is asked for with .doc, but the document is saved, opened and read back as .docx.
    job.docFileName = dir.filePath(S("Общая информация.doc"));
    // EXPECT and not ASSERT: the ASSERT macros return without a value, which does not compile in a
    // function that returns a Docx.
    EXPECT_EQ(EventInfo(job), RunResult::Done);
    EXPECT_EQ(platform::openedDocuments(), QStringList{dir.filePath(S("Общая информация.docx"))});
    // The list is compared as a whole, so a second write() in the same test would find two entries
    // if this one stayed.
    platform::clearOpenedDocuments();
    return support::readDocx(dir.filePath(S("Общая информация.docx")));
  }
};

}  // namespace

TEST_F(EventDoc, EventIsFoundFromEveryKindOfNode) {
  struct Case {
    QString key, event;
  };
  // Three keys give an empty result: an entry, an unknown key and an empty key. The entry lies
  // under a flow that does have an event, yet no event is found from it; the failure test below
  // relies on that.
  const Case cases[] = {
      {ev.key, ev.key},    {day.key, ev.key},   {results.key, ev.key},
      {group.key, ev.key}, {brake.key, ev.key}, {flow.key, ev.key},
      {item.key, ev.key},  // K: three levels up
      {girl.key, ""},      {"77S", ""},         {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(eventKeyOf(core::db(), c.key), c.event) << c.key;
}

TEST_F(EventDoc, EventTextsAndFileNameSuffix) {
  struct Case {
    QVariant start, end;
    int language;
    bool lng;
    const char *from, *to, *range, *suffix;
  };
  const QVariant null;
  // Equal dates collapse into one, in the range as well as in the suffix. A Null on one side still
  // differs from the other date, so the separator stays and a Null start gives "-14.03.2021"; two
  // Nulls are equal and give empty texts. The suffix keeps the dotted dates in each language, and
  // with lng false the other texts do too.
  const Case cases[] = {
      {S("12.03.2021"), S("12.03.2021"), 0, true, "12 марта 2021", "12 марта 2021", "12 марта 2021",
       "12.03.2021"},
      {S("12.03.2021"), S("14.03.2021"), 0, true, "12 марта 2021", "14 марта 2021",
       "12 марта 2021 - 14 марта 2021", "12.03.2021-14.03.2021"},
      {S("12.03.2021"), S("14.03.2021"), 2, true, "12 MAR 2021", "14 MAR 2021",
       "12 MAR 2021 - 14 MAR 2021", "12.03.2021-14.03.2021"},
      {S("12.03.2021"), S("14.03.2021"), 1, false, "12.03.2021", "14.03.2021",
       "12.03.2021 - 14.03.2021", "12.03.2021-14.03.2021"},
      {null, S("14.03.2021"), 0, true, "", "14 марта 2021", " - 14 марта 2021", "-14.03.2021"},
      {S("12.03.2021"), null, 0, true, "12 марта 2021", "", "12 марта 2021 - ", "12.03.2021-"},
      {null, null, 0, true, "", "", "", ""},
  };
  for (const Case& c : cases) {
    set({{"EVENT_START", c.start}, {"EVENT_END", c.end}});
    // The row is read anew for each case, after set() has stored its dates.
    const EventTexts t = eventTexts(eventRow(core::db(), ev.key), c.lng, c.language);
    EXPECT_EQ(t.name, S("Кубок города"));
    EXPECT_EQ(t.start, S(c.from));
    EXPECT_EQ(t.end, S(c.to));
    EXPECT_EQ(t.range, S(c.range));
    EXPECT_EQ(t.suffix, S(c.suffix));
  }
  // Null name and logo switch: empty text, no logo.
  set({{"EVENT_NAME", QVariant()}, {"EVENT_LOGO_PRINT", QVariant()}});
  const EventTexts t = eventTexts(eventRow(core::db(), ev.key), true, 0);
  EXPECT_EQ(t.name, QString());
  EXPECT_FALSE(t.logo);
  // Without a key there is no row to return, and eventRow throws instead of giving back an empty
  // one. Callers must expect this when the look-up found no event.
  EXPECT_THROW(eventRow(core::db(), QString()), data::DbError);
}

TEST(EventWriterLadder, NumberAndColumnGiveTextIconAndAction) {
  using A = LadderAction;
  struct Case {
    int n;
    Ladder column;
    A action;
    const char* text;  // empty: no message
    // Compared only when a message is shown, so the icon given in the silent cases has no effect.
    Icon icon;
  };
  // Of the texts expected below, only the one for error 20477 contains this path.
  const QString path = S("/d/Общая информация.docx");
  const char* noPdf =
      "Ошибка 438.x. Ваша версия MS Office не поддерживает формирование PDF файлов, попробуйте "
      "сохранить документ в MS ";
  // The cases keep bare c_str() pointers, so these strings must be named objects that live as long
  // as the table. Temporaries would leave the pointers dangling.
  const std::string noPdfWord = std::string(noPdf) + "Word",
                    noPdfExcel = std::string(noPdf) + "Excel";
  const char* restart =
      "Ошибка 462.x. Попробуйте перезапустить программу и сформировать заново. В крайнем случае "
      "перезагрузите компьютер.";
  // The same number can end differently in each column. 5356 means an open file for EventInfo and
  // a general error for EventProg, while 50290 is the other way round. 32755 ends without a
  // message for EventInfo and JudgesTeam but is reported for GroupPredst.
  const Case cases[] = {
      {521, Ladder::EventInfo, A::Retry, "Ошибка 521.x", Icon::Critical},
      {1004, Ladder::ART_StartProt, A::General, "Ошибка 1004.x", Icon::Critical},
      {1004, Ladder::ART_JudgesProt, A::General, "Ошибка 1004.x", Icon::Critical},
      {5, Ladder::EventInfo, A::General, "Ошибка 5.x", Icon::Critical},
      {5, Ladder::ART_EventProg, A::General, "Ошибка 5.x", Icon::Critical},
      {5, Ladder::ART_StartProt, A::Silent, "", Icon::Critical},
      {32755, Ladder::EventInfo, A::CleanUpSilent, "", Icon::Critical},
      {32755, Ladder::JudgesTeam, A::Silent, "", Icon::Critical},
      {32755, Ladder::GroupPredst, A::General, "Ошибка 32755.x", Icon::Critical},
      {20477, Ladder::EventInfo, A::PathMessage,
       "Ошибка 20477.x. Некорректный путь или имя файла: /d/Общая информация.docx !",
       Icon::Exclamation},
      {20477, Ladder::JudgesTeam_, A::General, "Ошибка 20477.x", Icon::Critical},
      {5356, Ladder::EventInfo, A::AlreadyOpen, kFileOpenMessage, Icon::Information},
      {5356, Ladder::EventProg, A::General, "Ошибка 5356.x", Icon::Critical},
      {5356, Ladder::Spreadsheet, A::General, "Ошибка 5356.x", Icon::Critical},
      {50290, Ladder::EventInfo, A::General, "Ошибка 50290.x", Icon::Critical},
      {50290, Ladder::EventProg, A::AlreadyOpen, kFileOpenMessage, Icon::Information},
      {438, Ladder::EventInfo, A::PdfWord, noPdfWord.c_str(), Icon::Exclamation},
      {438, Ladder::JudgesTeam_, A::PdfExcel, noPdfExcel.c_str(), Icon::Exclamation},
      {438, Ladder::GroupPredst, A::General, "Ошибка 438.x", Icon::Critical},
      {429, Ladder::GroupPredst, A::General, "Ошибка 429.x", Icon::Critical},
      {462, Ladder::EventInfo, A::RestartMessage, restart, Icon::Critical},
      {-2147418111, Ladder::JudgesTeam_, A::General, "Ошибка -2147418111.x", Icon::Critical},
      {9, Ladder::EventInfo, A::General, "Ошибка 9.x", Icon::Critical},
  };
  for (const Case& c : cases) {
    // The description passed in is a bare x, so the expected texts show where it lands: number,
    // dot, description, then any advice.
    const ErrorReport r = writerErrorReport(c.n, S("x"), path, c.column);
    EXPECT_EQ(r.action, c.action) << c.n << " " << int(c.column);
    EXPECT_EQ(r.show, *c.text != 0) << c.n << " " << int(c.column);
    if (r.show) {
      EXPECT_EQ(r.text, S(c.text)) << c.n << " " << int(c.column);
      EXPECT_EQ(r.icon, c.icon) << c.n << " " << int(c.column);
    }
  }
  // Only the beginning is compared; the wording after it can change without breaking the test.
  const QString version = writerErrorReport(429, S("x"), path, Ladder::EventInfo).text;
  EXPECT_TRUE(
      version.startsWith(S("Ошибка 429.x. Возможно у Вас установлена версия MS Office, "
                           "несовместимая с программой. ")))
      << version.toStdString();

  // A silent end closes the progress window too: it has no close box.
  platform::ScriptedDialogs dlg;
  frmWait::get().start(S("Стартовые протоколы"));
  // This is the Silent row of the table, now carried out and not just looked up. The window opened
  // by start() has to be gone although no message was shown.
  reportWriterError(5, S("x"), QString(), Ladder::ART_StartProt);
  EXPECT_EQ(frmWait::loaded(), nullptr);
  EXPECT_TRUE(dlg.shown().empty());
}

TEST_F(EventDoc, InformationSheetInThreeLanguages) {
  struct Case {
    int language;
    const char *title, *place, *dates, *organizer, *contacts, *range;
  };
  // Title, labels and month names follow the language: 0 is Russian, 1 Ukrainian, 2 English. City,
  // place, organizer and contacts come from the event row and stay as stored.
  const Case cases[] = {
      {0, "Общая информация о соревновании", "Место проведения:", "Дата соревнований:",
       "Организатор:", "Контактная информация:", "12 марта 2021 - 14 марта 2021"},
      {1, "Загальна інформація про змагання", "Місце проведення:", "Дата змагань:", "Організатор:",
       "Контактна інформація:", "12 березня 2021 - 14 березня 2021"},
      {2, "General information about the Event",
       "Location:", "Dates:", "Organizer:", "Contact Information:", "12 MAR 2021 - 14 MAR 2021"},
  };
  for (const Case& c : cases) {
    const support::Docx d = write(c.language);
    ASSERT_TRUE(d.ok) << d.error.toStdString();
    // The fixture switches the logo off, so no logo paragraph comes first and the blocks can be
    // addressed by fixed positions. ASSERT stops here, because the indexing below would run past a
    // shorter body.
    ASSERT_EQ(d.body.size(), 4u);  // title, name, table, the paragraph after it
    const support::DocxParagraph& title = d.body[0].paragraph;
    EXPECT_EQ(title.text(), S(c.title));
    EXPECT_EQ(title.align, "center");
    ASSERT_FALSE(title.runs.empty());
    EXPECT_TRUE(title.runs[0].bold);
    EXPECT_EQ(title.runs[0].size, 16);
    const support::DocxParagraph& name = d.body[1].paragraph;
    EXPECT_EQ(name.text(), S("Кубок города"));
    EXPECT_EQ(name.align, "center");
    EXPECT_TRUE(name.runs[0].bold);
    EXPECT_EQ(name.runs[0].size, 14);
    ASSERT_TRUE(d.body[2].isTable());
    const support::DocxTable& t = *d.body[2].table;
    // Column widths as the file's grid stores them, in twentieths of a point: 2800 + 7000 = 9800,
    // which is 490 points for the whole table.
    EXPECT_EQ(t.grid, (std::vector<int>{2800, 7000}));
    // Style and width as the format stores them; borders are measured in eighths of a point, so 4
    // is a half-point line.
    EXPECT_EQ(t.borders.value("insideH"), "single/4");
    EXPECT_EQ(t.borders.value("left"), "single/4");
    ASSERT_EQ(t.rows.size(), 4u);
    // The order of the rows is part of the expectation: place, dates, organizer, contacts, each
    // with the label in the first cell and the value in the second.
    const char* want[4][2] = {{c.place, "Москва, Дворец спорта"},
                              {c.dates, c.range},
                              {c.organizer, "Федерация"},
                              {c.contacts, "+7 900 000-00-00"}};
    for (int r = 0; r < 4; ++r)
      for (int k = 0; k < 2; ++k) {
        const support::DocxCell& cell = t.rows[size_t(r)][size_t(k)];
        EXPECT_EQ(cell.text(), S(want[r][k])) << c.language << " " << r << " " << k;
        const auto& runs = cell.paragraphs[0].runs;
        ASSERT_FALSE(runs.empty());
        EXPECT_FALSE(runs[0].bold);
        EXPECT_EQ(runs[0].size, 14);
        // Cells carry no alignment of their own, unlike the two centred paragraphs above the
        // table.
        EXPECT_EQ(cell.paragraphs[0].align, "");
      }
  }
}

TEST_F(EventDoc, PlaceLineOfCityAndPlace) {
  struct Case {
    QVariant city, place;
    const char* line;
  };
  const QVariant null;
  // The comma belongs to the city. A city that is not empty is followed by ", " even when no place
  // comes after it, while a Null or empty city drops the comma, so the place stands alone.
  const Case cases[] = {
      {S("Москва"), S("Дворец спорта"), "Москва, Дворец спорта"},
      {S("Москва"), null, "Москва, "},
      {null, S("Дворец спорта"), "Дворец спорта"},
      {S(""), S("Дворец спорта"), "Дворец спорта"},  // the card's empty city
      {null, null, ""},
  };
  for (const Case& c : cases) {
    set({{"EVENT_CITY", c.city}, {"EVENT_PLACE", c.place}});
    // A fresh object for each case, so a text left from the case before cannot hide a slot that
    // was not filled.
    EventTexts t;
    eventInfoSlots(eventRow(core::db(), ev.key), t);
    EXPECT_EQ(t.place, S(c.line));
  }
  // The row as the document shows it.
  set({{"EVENT_CITY", S("Москва")}, {"EVENT_PLACE", QVariant()}});
  const support::Docx d = write(0, day.key);
  ASSERT_TRUE(d.ok);
  // The comma and the space at its end have to survive saving and reading back.
  EXPECT_EQ(d.tables()[0]->rows[0][1].text(), S("Москва, "));
}

TEST_F(EventDoc, LogoParagraphByTheSwitchAndThePicture) {
  set({{"EVENT_LOGO_PRINT", 1}, {"EVENT_LOGO", pngLogo()}});
  support::Docx d = write(0);
  ASSERT_TRUE(d.ok);
  // One block more than without a logo: the logo paragraph pushes the title to position 1.
  ASSERT_EQ(d.body.size(), 5u);
  ASSERT_EQ(d.body[0].paragraph.runs.size(), 1u);
  EXPECT_TRUE(d.body[0].paragraph.runs[0].picture);
  EXPECT_EQ(d.body[0].paragraph.runs[0].pictureWidth, 30);  // 40 px at 96 dpi
  EXPECT_EQ(d.media.size(), 1);
  EXPECT_EQ(d.body[1].paragraph.text(), S("Общая информация о соревновании"));

  // Switched on, nothing stored: an empty first paragraph.
  set({{"EVENT_LOGO", QVariant()}});
  d = write(0);
  // The switch alone decides whether the paragraph exists; the picture decides whether it holds a
  // run. That is why the count stays at five with nothing stored.
  ASSERT_EQ(d.body.size(), 5u);
  EXPECT_TRUE(d.body[0].paragraph.runs.empty());
  EXPECT_TRUE(d.media.isEmpty());
  EXPECT_EQ(d.body[1].paragraph.text(), S("Общая информация о соревновании"));

  // A picture stored but the switch off (or Null): the title comes first.
  for (const QVariant& sw : {QVariant(0), QVariant()}) {
    set({{"EVENT_LOGO_PRINT", sw}, {"EVENT_LOGO", pngLogo()}});
    d = write(0);
    ASSERT_EQ(d.body.size(), 4u);
    EXPECT_EQ(d.body[0].paragraph.text(), S("Общая информация о соревновании"));
    // A picture that is not printed must not travel inside the saved file either.
    EXPECT_TRUE(d.media.isEmpty());
  }
}

TEST_F(EventDoc, NullTextsGiveEmptyCells) {
  set({{"EVENT_ORGANIZER", QVariant()}, {"EVENT_SEC", QVariant()}, {"EVENT_NAME", QVariant()}});
  const support::Docx d = write(0);
  ASSERT_TRUE(d.ok);
  // Null is an ordinary value for these three fields: no message appears, and the name paragraph
  // and the table rows keep their places with empty text.
  EXPECT_TRUE(dlg.shown().empty());
  EXPECT_EQ(d.body[1].paragraph.text(), QString());
  EXPECT_EQ(d.tables()[0]->rows[2][1].text(), QString());
  EXPECT_EQ(d.tables()[0]->rows[3][1].text(), QString());
}

TEST_F(EventDoc, DialogsProposeTheDatedNameAndCancelEndsSilently) {
  QTemporaryDir data;
  // Moves the program's data folder to a temporary one. The variable belongs to the whole process,
  // so it is unset at the end of the test.
  qputenv("TARVEX_DATA_DIR", data.path().toUtf8());
  WriterJob job;
  // Only the node is given, so the run has to ask for the rest: first the options dialog, then the
  // save dialog.
  job.nodeKey = brake.key;
  // Options cancelled: no save dialog.
  docDlg.cancel();
  EXPECT_EQ(EventInfo(job), RunResult::Cancelled);
  EXPECT_TRUE(dlg.shown().empty());
  ASSERT_EQ(docDlg.shown().size(), 1u);
  EXPECT_EQ(docDlg.shown()[0].docFormat, "Word");
  // Save dialog cancelled: no progress window, nothing opened.
  docDlg.ok();
  // No file answer has been queued, and the scripted save dialog then counts as cancelled.
  EXPECT_EQ(EventInfo(job), RunResult::Cancelled);
  ASSERT_EQ(dlg.shown().size(), 1u);
  EXPECT_EQ(dlg.shown()[0].text, "Save as");
  // The proposed name is the Russian title, a space and the suffix from eventTexts, without an
  // extension.
  EXPECT_EQ(dlg.shown()[0].path,
            core::documentsDir() + S("/Общая информация 12.03.2021-14.03.2021"));
  EXPECT_EQ(frmWait::loaded(), nullptr);
  EXPECT_TRUE(platform::openedDocuments().isEmpty());
  EXPECT_EQ(saveFilter(false, DocKind::Document), "DOCX (*.docx);;DOC (*.doc)");
  EXPECT_EQ(saveFilter(true, DocKind::Document), "Файлы PDF (*.pdf)");
  // One day: one date; the language chosen in the dialog.
  set({{"EVENT_END", S("12.03.2021")}});
  ScriptedDocDialogs::Answer english;
  english.language = 2;
  docDlg.answer(english);
  dlg.answerFile(dir.filePath(S("Info.docx")));
  EXPECT_EQ(EventInfo(job), RunResult::Done);
  // shown() keeps growing over the runs, so index 1 is the second save dialog. English was chosen,
  // yet the proposed file name stays Russian; only the content changes its language.
  EXPECT_EQ(dlg.shown()[1].path, core::documentsDir() + S("/Общая информация 12.03.2021"));
  const support::Docx d = support::readDocx(dir.filePath(S("Info.docx")));
  EXPECT_EQ(d.body[0].paragraph.text(), S("General information about the Event"));
  EXPECT_EQ(d.tables()[0]->rows[1][1].text(), S("12 MAR 2021"));
  // Nothing on an empty tree.
  EXPECT_EQ(EventInfo(WriterJob{}), RunResult::Cancelled);
  EXPECT_EQ(docDlg.shown().size(), 3u);
  qunsetenv("TARVEX_DATA_DIR");
}

TEST_F(EventDoc, FailuresBeforeTheSaveDialogAndAtTheOutput) {
  WriterJob job;
  // Format and language are given but no file name yet, so the first two runs would open a save
  // dialog if they got that far. The loop at the end checks that they did not.
  job.toPDF = false;
  job.language = 0;
  // No event above the node, and a date lngDate cannot split: the
  // general message, before the save dialog.
  job.nodeKey = girl.key;
  EXPECT_EQ(EventInfo(job), RunResult::Failed);
  job.nodeKey = flow.key;
  set({{"EVENT_START", S("12-03-2021")}});
  EXPECT_EQ(EventInfo(job), RunResult::Failed);
  set({{"EVENT_START", S("12.03.2021")}});
  // A file held open, a folder that is not there.
  QFile lock(dir.filePath(S(".~lock.Инфо.docx#")));
  ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
  lock.close();
  job.docFileName = dir.filePath(S("Инфо.docx"));
  EXPECT_EQ(EventInfo(job), RunResult::Failed);
  job.docFileName = dir.filePath(S("нет/Инфо.docx"));
  EXPECT_EQ(EventInfo(job), RunResult::Failed);
  const auto& shown = dlg.shown();
  // One message for each of the four runs, in the order of the runs.
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[0].text, S("Ошибка 3021.Нет текущей записи"));
  EXPECT_EQ(shown[1].text, S("Ошибка 9.Индекс выходит за пределы допустимого диапазона"));
  EXPECT_EQ(shown[2].text, S(kFileOpenMessage));
  EXPECT_EQ(shown[2].icon, Icon::Information);
  // Only the start and the end of this message are compared, which leaves the description between
  // the number and the path open.
  EXPECT_TRUE(shown[3].text.startsWith(S("Ошибка 20477.")));
  EXPECT_TRUE(shown[3].text.endsWith(S(". Некорректный путь или имя файла: ") +
                                     dir.filePath(S("нет/Инфо.docx")) + S(" !")));
  for (const auto& s : shown) EXPECT_NE(s.kind, platform::ScriptedDialogs::Shown::File);
  EXPECT_EQ(frmWait::loaded(), nullptr);
  EXPECT_TRUE(platform::openedDocuments().isEmpty());
}

TEST_F(EventDoc, PdfWithAndWithoutTheConverter) {
  WriterJob job;
  job.nodeKey = ev.key;
  job.toPDF = true;
  job.language = 0;
  job.docFileName = dir.filePath(S("Инфо.pdf"));
  // An empty value makes the converter count as not found, even on a machine that has one.
  qputenv("TARVEX_SOFFICE", "");
  EXPECT_EQ(EventInfo(job), RunResult::Failed);
  qunsetenv("TARVEX_SOFFICE");
  // The run reports Failed because there is no PDF, but the work is not lost: the text document is
  // kept under the same base name with .docx, named in the message and opened.
  const QString kept = dir.filePath(S("Инфо.docx"));
  ASSERT_EQ(dlg.messages().size(), 1);
  EXPECT_EQ(dlg.messages()[0],
            S("Не найдена программа для формирования PDF файлов (LibreOffice). Документ "
              "сохранён в формате Word: ") +
                kept);
  EXPECT_TRUE(QFileInfo(kept).isFile());
  EXPECT_EQ(platform::openedDocuments(), QStringList{kept});
  EXPECT_EQ(frmWait::loaded(), nullptr);
  // The part above runs on any machine; what follows needs a real converter.
  if (office::findConverter().isEmpty()) GTEST_SKIP() << "no office suite";
  platform::clearOpenedDocuments();
  // Removed first, so that the last check shows that the second run left no .docx of its own.
  QFile::remove(kept);
  EXPECT_EQ(EventInfo(job), RunResult::Done);
  EXPECT_EQ(platform::openedDocuments(), QStringList{dir.filePath(S("Инфо.pdf"))});
  QFile pdf(dir.filePath(S("Инфо.pdf")));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
  EXPECT_FALSE(QFileInfo(kept).exists());  // the text document is not kept
}

TEST(DocumentRunLogo, WorkbookLogoAtA1InItsOwnSize) {
  platform::ScriptedDialogs dlg;
  QTemporaryDir dir;
  DocumentRun run;
  run.fileName = S("Программа");
  run.printLogo = true;
  run.logo = pngLogo();
  // Starts at -1, so the check at the end also fails if fill was never called.
  int pictures = -1;
  // The logo is already on the sheet when fill is called, which lets the callback examine it.
  run.fill = [&](office::Workbook& wb, Progress&) {
    const auto& p = wb.sheet(1).pictures();
    pictures = int(p.size());
    // ASSERT leaves only this lambda and not the test, so the count is stored in pictures
    // beforehand and checked again outside.
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].row, 1);
    EXPECT_EQ(p[0].col, 1);
    EXPECT_EQ(p[0].widthPx, 40);
    EXPECT_EQ(p[0].scaleX, 1.0);
  };
  dlg.answerFile(dir.filePath(S("Программа.xlsx")));
  EXPECT_EQ(runDocument(run), RunResult::Done);
  EXPECT_EQ(pictures, 1);
}

// The whole document model of the information sheet, against its reference.
TEST_F(EventDoc, InformationSheetAgainstTheReference) {
  EventTexts t = eventTexts(eventRow(core::db(), ev.key), true, 0);
  t.place = eventInfoPlace(S("Москва"), S("Дворец спорта"));
  t.organizer = S("Федерация");
  t.contacts = S("+7 900 000-00-00");
  office::Document doc;
  Progress progress;
  // Called directly, without a run, dialogs or a saved file, so the reference covers the document
  // model alone. The texts are partly filled by hand above for the same reason.
  writeEventInfo(doc, t, 0, progress);
  EXPECT_TRUE(support::matchesReference(support::dumpDocument(doc),
                                        S("documents/references/eventinfo.txt")));
}
