// The document options dialog and the two artistic choice dialogs: the
// layouts as plain data, OK and Cancel through the scripted answerer (which
// works the real dialog's controls), and the real dialogs shown offscreen
// and clicked.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <tuple>

#include "core/app.h"
#include "core/commandids.h"
#include "core/commands.h"
#include "core/discipline.h"
#include "core/mainstate.h"
#include "documents/dialogs/docdialogscript.h"
#include "documents/dialogs/docformatlayout.h"
#include "documents/dialogs/frmdocformat.h"
#include "documents/dialogs/frmdocformatart.h"
#include "documents/frame/docoptions.h"
#include "platform/settings.h"
#include "platform/twips.h"
#include "support/layoutcheck.h"
#include "support/shots.h"

using namespace documents;
using Answer = ScriptedDocDialogs::Answer;
namespace settings = platform::settings;

namespace {

// Captions in these tests are Cyrillic literals, so the bytes are decoded as UTF-8. The Latin-1
// conversion used elsewhere is kept for plain ASCII such as settings keys and format names.
QString S(const char* s) { return QString::fromUtf8(s); }

// The settings keys that the fixture removes before a test and that storedKeys() snapshots. A key
// the dialogs store but this list lacks would carry over from one test to the next, and the cancel
// tests would not see it change.
const char* const kKeys[] = {"picVar",  "ColN",      "aerPrintCity", "aerPrintCoach",
                             "FullFIO", "JudgeName", "ShowMembers",  "DocLang"};

// Ties references to the members, so two DocOptions compare member by member with one ==. Both
// objects must outlive the comparison, and a member missing from the tuple is not covered by the
// cancel tests.
auto fields(const DocOptions& o) {
  return std::tie(o.docFormat, o.ExitSave, o.toPDF, o.AllVids, o.SelVid, o.SelRes, o.SelPos, o.ColN,
                  o.DateInd, o.ShowCom, o.picVar, o.FullFIO, o.ShowJudge, o.AER_PRINT_CITY,
                  o.AER_PRINT_COACH, o.ART_SVOD_TYPE, o.ART_PROT_TYPE);
}

// One entry per key: "key=value" when the key is stored, a null string when it is not. A key
// stored with an empty value still gives "key=", so it differs from a missing one, and joining the
// list gives an empty string exactly when none of the keys is stored.
QStringList storedKeys() {
  QStringList out;
  for (const char* k : kKeys)
    out << (settings::contains(k) ? QString::fromLatin1(k) + u'=' + settings::read(k) : QString());
  return out;
}

// The options, the document language, the aerobics flags and the settings are shared by the whole
// test program, so the constructor puts them in a known state. The destructor resets the language
// and the flags but leaves the options and settings as the test left them; a plain TEST that
// depends on those clears them itself.
struct DocFormat : ::testing::Test {
  ScriptedDocDialogs script;
  DocFormat() {
    for (const char* k : kKeys) settings::remove(k);
    docOptions() = DocOptions{};
    core::app().DocLanguage = 0;
    core::state().AER = false;
    core::state().AER_FINAL = false;
  }
  ~DocFormat() override {
    core::app().DocLanguage = 0;
    core::state().AER = false;
    core::state().AER_FINAL = false;
  }
  // One show answered by the script.
  bool ask(const DocFormatLayout& l, Answer a = {}, const char* format = "Excel") {
    // The answer has to be queued first, because askDocFormat does not return until its dialog has
    // been answered.
    script.answer(std::move(a));
    return askDocFormat(QString::fromLatin1(format), l);
  }
};

// Builds the discipline fields that the layout functions choose by. An empty list, or Rhythmic,
// sets no flag, which is how a women's rhythmic group looks; a type of 0 leaves GROUP_TYPE as
// constructed.
core::DisciplineFields group(std::initializer_list<core::Sport> flags, qint64 type = 0) {
  core::DisciplineFields f;
  for (core::Sport s : flags) {
    switch (s) {
      case core::Sport::OFP: f.OFP = true; break;
      case core::Sport::EST: f.EST = true; break;
      case core::Sport::AER: f.AER = true; break;
      case core::Sport::MAN: f.MAN = true; break;
      case core::Sport::KAT: f.KAT = true; break;
      case core::Sport::ART: f.ART = true; break;
      case core::Sport::Rhythmic: break;
    }
  }
  if (type) f.GROUP_TYPE = type;
  return f;
}

}  // namespace

// ---------------------------------------------------------------- layouts

TEST(DocFormatLayouts, StartListByTheDaysFirstGroup) {
  using core::Sport;
  struct Case {
    const char* name;
    core::DisciplineFields first;
    bool display, members, fullNames;
  };
  // The mixed last row settles precedence: aesthetic alone keeps the team-member switch, but
  // together with kata the group is treated as kata and loses it.
  const Case cases[] = {
      {"rhythmic", group({}), true, true, true},
      {"men's", group({Sport::MAN}), true, true, true},
      {"fitness tests", group({Sport::OFP}), true, true, true},
      {"aesthetic", group({Sport::EST}), false, true, false},
      {"aerobics", group({Sport::AER}), false, false, false},
      {"artistic", group({Sport::ART}), false, false, false},
      {"kata", group({Sport::KAT}), false, false, false},
      {"aesthetic and kata", group({Sport::EST, Sport::KAT}), false, false, false},
  };
  for (const Case& c : cases) {
    // Day index 1 of two is passed so that a layout falling back to the first day, or to no day,
    // would be noticed.
    const DocFormatLayout l =
        DocFormatLayout::startList({S("12.05.2024"), S("13.05.2024")}, 1, c.first);
    EXPECT_TRUE(l.days && l.language) << c.name;
    EXPECT_EQ(l.dayItems.size(), 2) << c.name;
    EXPECT_EQ(l.daySelected, 1) << c.name;
    EXPECT_EQ(l.display, c.display) << c.name;
    EXPECT_EQ(l.members, c.members) << c.name;
    EXPECT_EQ(l.fullNames, c.fullNames) << c.name;
    EXPECT_FALSE(l.apparatus || l.columns || l.protocol) << c.name;
  }
}

TEST(DocFormatLayouts, SummaryProtocolApparatusByGroup) {
  using Set = DocFormatLayout::ApparatusSet;
  // Without the men's flag the group type decides: 1 and 2 give the duet and trio set, while 3
  // goes back to the women's captions. With the men's flag the type is not looked at, so men with
  // type 1 still get Men.
  EXPECT_EQ(DocFormatLayout::apparatusSetOf(group({})), Set::Women);
  EXPECT_EQ(DocFormatLayout::apparatusSetOf(group({}, 1)), Set::DuetTrio);
  EXPECT_EQ(DocFormatLayout::apparatusSetOf(group({}, 2)), Set::DuetTrio);
  EXPECT_EQ(DocFormatLayout::apparatusSetOf(group({}, 3)), Set::Women);
  EXPECT_EQ(DocFormatLayout::apparatusSetOf(group({core::Sport::MAN}, 1)), Set::Men)
      << "men's captions even for a men's duet";

  const auto women = DocFormatLayout::summaryProtocol(Set::Women);
  EXPECT_TRUE(women.apparatus && women.columns && women.language);
  EXPECT_FALSE(women.members || women.days || women.display);
  // The caption index is the index of the option button. Index 0 is the all-around, so the ribbon
  // at 6 is the sixth apparatus and later becomes SelVid 5.
  EXPECT_EQ(women.apparatusCaptions[6], S("Лента"));
  EXPECT_EQ(women.apparatusCaptions[7], S("3+2 групп."));
  const auto men = DocFormatLayout::summaryProtocol(Set::Men);
  EXPECT_EQ(men.apparatusCaptions[3], S("Кольца"));
  EXPECT_EQ(men.apparatusCaptions[4], S("Палка"));
  EXPECT_EQ(men.apparatusCaptions[6], S("1+1 обязат. пр."));
  EXPECT_EQ(men.apparatusCaptions[7], S("1+1 произв. пр."));
  const auto duet = DocFormatLayout::summaryProtocol(Set::DuetTrio);
  EXPECT_EQ(duet.apparatusCaptions[2], S("1 тип предм."));
  EXPECT_EQ(duet.apparatusCaptions[3], S("2 типа предм."));
  // An empty caption means the option button is hidden, so the duet set ends after index 3 and the
  // rest must be blank, not left with women's or men's captions.
  for (int i = 4; i < 8; ++i) EXPECT_TRUE(duet.apparatusCaptions[size_t(i)].isEmpty()) << i;
}

// Every preset: the parts one under the other, none over another, the
// buttons below them all, everything inside the client area.
TEST(DocFormatLayouts, PartsStackWithTheButtonsBelow) {
  using Set = DocFormatLayout::ApparatusSet;
  // No preset function gives the bare protocol frame, so it is switched on by hand on a default
  // layout.
  DocFormatLayout protocol;
  protocol.protocol = true;
  const std::pair<const char*, DocFormatLayout> presets[] = {
      {"entry list", DocFormatLayout::entryList()},
      {"blanks", DocFormatLayout::blanks()},
      {"start list", DocFormatLayout::startList({}, -1, group({}))},
      {"start list aesthetic", DocFormatLayout::startList({}, -1, group({core::Sport::EST}))},
      {"start list kata", DocFormatLayout::startList({}, -1, group({core::Sport::KAT}))},
      {"summary", DocFormatLayout::summaryProtocol(Set::Women)},
      {"protocol frame", protocol},
  };
  for (const auto& [name, l] : presets) {
    // The places are computed from the layout alone, without creating a widget, so this test needs
    // neither a dialog nor fonts.
    const DocFormatPlaces p = placeDocFormat(l);
    const QRect client(QPoint(0, 0), p.client);
    std::vector<QRect> parts;
    // A part that is not shown has an empty rectangle. Such rectangles are dropped, since
    // QRect::contains is false for a null rectangle and the client-area check would fail for a
    // part that is rightly absent.
    for (const QRect& r : {p.format, p.language, p.protocol, p.days, p.apparatus, p.columns,
                           p.display, p.members, p.fullNames})
      if (!r.isEmpty()) parts.push_back(r);
    int lowest = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
      EXPECT_TRUE(client.contains(parts[i])) << name;
      // QRect::bottom() is the last row inside the rectangle, so a button top greater than the
      // lowest bottom means no shared row.
      lowest = std::max(lowest, parts[i].bottom());
      // Starting at i + 1 compares each pair once and keeps a part from being compared with
      // itself.
      for (size_t j = i + 1; j < parts.size(); ++j)
        EXPECT_FALSE(parts[i].intersects(parts[j])) << name << " parts " << i << " and " << j;
    }
    EXPECT_GT(p.ok.top(), lowest) << name;
    EXPECT_EQ(p.ok.top(), p.cancel.top()) << name;
    EXPECT_FALSE(p.ok.intersects(p.cancel)) << name;
    EXPECT_TRUE(client.contains(p.ok) && client.contains(p.cancel)) << name;
    // The places are in twips, and the dialog tests convert them with platform::twips. At 96 dpi a
    // pixel is 15 twips, so 60 asks for about 4 pixels under the buttons.
    EXPECT_GE(p.client.height() - p.ok.bottom(), 60) << name << ": a margin under the buttons";
    // An empty rectangle and a cleared layout flag must go together. Otherwise a frame could be
    // asked for and get no room, or take room without being shown.
    EXPECT_EQ(!p.language.isEmpty(), l.language) << name;
    EXPECT_EQ(!p.days.isEmpty(), l.days) << name;
    EXPECT_EQ(!p.display.isEmpty(), l.display) << name;
  }
  // Frames the document does not ask for leave no gap.
  EXPECT_LT(placeDocFormat(DocFormatLayout::blanks()).ok.top(),
            placeDocFormat(DocFormatLayout::entryList()).ok.top());
}

TEST(ColumnSwitches, TextAndDamagedParts) {
  // The default is held twice, as numbers and as text, and the two constants must describe the
  // same switches.
  EXPECT_EQ(colNText(kDefaultColN), S(kDefaultColNText));
  struct Case {
    const char* stored;
    const char* read;
  };
  // The string holds seven parts split by '|', each 0, 1 or 2, and each part is judged on its own.
  // In "2|x|2|2|0|7|-1" the second part is no number and the last two are out of range, so these
  // three become 1 while their readable neighbours stay as stored.
  const Case cases[] = {
      {"2|0|2|2|0|1|0", "2|0|2|2|0|1|0"},
      {"1|1|1|1|1|1|1", "1|1|1|1|1|1|1"},
      // fewer than seven parts: the rest take their default
      {"2|0", "2|0|2|2|1|1|1"},
      {"", "2|1|2|2|1|1|1"},
      // unreadable or out of range: that part's default
      {"2|x|2|2|0|7|-1", "2|1|2|2|0|1|1"},
      // further parts are ignored
      {"0|0|0|0|0|0|0|0|0", "0|0|0|0|0|0|0"},
  };
  // Parsing and writing back gives the normal form, so one comparison covers both functions.
  for (const Case& c : cases) EXPECT_EQ(colNText(parseColN(S(c.stored))), S(c.read)) << c.stored;
}

// ---------------------------------------------------------------- OK and Cancel

TEST_F(DocFormat, OkCasesOnThePlainResults) {
  const auto summary = DocFormatLayout::summaryProtocol(DocFormatLayout::ApparatusSet::Women);
  const auto days =
      DocFormatLayout::startList({S("12.05.2024"), S("13.05.2024"), S("14.05.2024")}, 1, group({}));
  struct Case {
    const char* name;
    DocFormatLayout layout;
    Answer answer;
    bool allVids;
    int selVid;  // before: 3
    const char* selRes;
    const char* selPos;
    int dateInd;  // before: 4
    bool toPDF;
  };
  // SelVid is the option index less one, while the result names carry the index itself: option 6
  // gives SelVid 5 and GIRL_RESULT_V6. Option 0 is the all-around: AllVids is set, the names have
  // no suffix and SelVid keeps its earlier 3. DateInd is the chosen day, or -1 when there is no
  // day list or the preselected index lies outside it, as with 5 in a list of one.
  const Case cases[] = {
      {"Лента", summary, {.apparatus = 6}, false, 5, "GIRL_RESULT_V6", "GIRL_POS_V6", -1, false},
      {"3+2", summary, {.apparatus = 7}, false, 6, "GIRL_RESULT_V7", "GIRL_POS_V7", -1, false},
      {"Без предмета",
       summary,
       {.apparatus = 1},
       false,
       0,
       "GIRL_RESULT_V1",
       "GIRL_POS_V1",
       -1,
       false},
      {"Многоборье", summary, {}, true, 3, "GIRL_RESULT", "GIRL_POS", -1, false},
      {"apparatus frame hidden",
       DocFormatLayout::entryList(),
       {.toPDF = true},
       true,
       3,
       "GIRL_RESULT",
       "GIRL_POS",
       -1,
       true},
      {"preselected day", days, {}, true, 3, "GIRL_RESULT", "GIRL_POS", 1, false},
      {"chosen day", days, {.toPDF = true, .day = 2}, true, 3, "GIRL_RESULT", "GIRL_POS", 2, true},
      {"day list without a day preselected",
       DocFormatLayout::startList({S("12.05.2024")}, 5, group({})),
       {},
       true,
       3,
       "GIRL_RESULT",
       "GIRL_POS",
       -1,
       false},
  };
  for (const Case& c : cases) {
    DocOptions& o = docOptions();
    // The options start from values that OK must visibly replace or keep. A 3 left in SelVid shows
    // it was untouched, a 4 left in DateInd would be a leftover, and toPDF starts opposite to the
    // expected result so a stale value cannot pass.
    o.SelVid = 3;
    o.DateInd = 4;
    o.ExitSave = true;
    o.toPDF = !c.toPDF;
    EXPECT_TRUE(ask(c.layout, c.answer)) << c.name;
    EXPECT_FALSE(o.ExitSave) << c.name;
    EXPECT_EQ(o.AllVids, c.allVids) << c.name;
    EXPECT_EQ(o.SelVid, c.selVid) << c.name;
    EXPECT_EQ(o.SelRes, S(c.selRes)) << c.name;
    EXPECT_EQ(o.SelPos, S(c.selPos)) << c.name;
    EXPECT_EQ(o.DateInd, c.dateInd) << c.name;
    EXPECT_EQ(o.toPDF, c.toPDF) << c.name;
    EXPECT_EQ(o.docFormat, S("Excel")) << c.name;
  }
}

TEST_F(DocFormat, NoStoredSettingsStoreTheDefaults) {
  ASSERT_TRUE(ask(DocFormatLayout::entryList()));
  // The fixture removed these keys, so whatever is read here was written by this OK. Accepting the
  // dialog unchanged is enough to store the defaults.
  EXPECT_EQ(settings::read("ColN"), S("2|1|2|2|1|1|1"));
  EXPECT_EQ(settings::read("picVar"), S("1"));
  EXPECT_EQ(settings::read("FullFIO"), S("0"));
  EXPECT_EQ(settings::read("JudgeName"), S("1"));
  EXPECT_EQ(settings::read("ShowMembers"), S("1"));
  EXPECT_EQ(settings::read("DocLang"), S("0"));
  // The two aerobics keys belong to switches this layout does not show, so OK must not create
  // them.
  EXPECT_FALSE(settings::contains("aerPrintCity") || settings::contains("aerPrintCoach"));
  const DocOptions& o = docOptions();
  EXPECT_EQ(o.ColN, kDefaultColN);
  EXPECT_EQ(o.ColNText(), S("2|1|2|2|1|1|1"));
  EXPECT_EQ(o.picVar, 1);
  EXPECT_EQ(o.ShowCom, 1) << "the hidden team-member switch still answers";
  EXPECT_FALSE(o.FullFIO);
  EXPECT_TRUE(o.ShowJudge);
}

TEST_F(DocFormat, StoredChoicesComeBackAndOkKeepsThem) {
  // Part n of ColN belongs to Check2[n]: here 1, 4 and 6 are off, 5 is on, and the grey ones hold
  // 2. All the stored values but the grey parts and part 5 differ from the defaults, so a dialog
  // that ignored the settings would fail below.
  settings::write("ColN", S("2|0|2|2|0|1|0"));
  settings::write("picVar", S("3"));
  settings::write("FullFIO", S("1"));
  settings::write("JudgeName", S("0"));
  settings::write("ShowMembers", S("0"));
  core::app().DocLanguage = 2;
  Answer a;
  // The step runs on the real dialog after it has loaded the settings and before it is accepted.
  // The expectations therefore see the stored state, and the two clicks are part of what OK reads
  // back.
  a.set = [](QDialog& d) {
    auto& f = static_cast<frmDocFormat&>(d);
    EXPECT_EQ(f.Check2[1]->value(), 0);
    EXPECT_EQ(f.Check2[4]->value(), 0);
    EXPECT_EQ(f.Check2[5]->value(), 1);
    EXPECT_EQ(f.Check2[0]->value(), 2);
    EXPECT_TRUE(f.Option3[3]->isChecked());
    EXPECT_TRUE(f.Check4->isChecked());
    EXPECT_FALSE(f.Check5->isChecked());
    EXPECT_FALSE(f.Check1->isChecked());
    EXPECT_EQ(f.Combo1->currentIndex(), 2);
    f.Option3[0]->click();  // "Текст"
    f.Check2[6]->click();   // "Тренер" on
  };
  ASSERT_TRUE(ask(DocFormatLayout::summaryProtocol(DocFormatLayout::ApparatusSet::Women), a));
  const DocOptions& o = docOptions();
  // Only the last part changed, from 0 to 1, by the click on Check2[6]. The others must survive
  // the trip through settings, controls and back.
  EXPECT_EQ(o.ColNText(), S("2|0|2|2|0|1|1"));
  EXPECT_EQ(o.picVar, 0);
  EXPECT_TRUE(o.FullFIO);
  EXPECT_FALSE(o.ShowJudge);
  EXPECT_EQ(o.ShowCom, 0);
  EXPECT_EQ(core::app().DocLanguage, 2);
  EXPECT_EQ(settings::read("ColN"), S("2|0|2|2|0|1|1"));
  EXPECT_EQ(settings::read("picVar"), S("0"));
  EXPECT_EQ(settings::read("DocLang"), S("2"));
  EXPECT_EQ(settings::read("JudgeName"), S("0"));
  EXPECT_EQ(settings::read("ShowMembers"), S("0"));

  // The language chosen is the program's document language from then on.
  ASSERT_TRUE(ask(DocFormatLayout::entryList(), {.language = 1}));
  EXPECT_EQ(core::app().DocLanguage, 1);
  EXPECT_EQ(settings::read("DocLang"), S("1"));
}

// The aerobics switches are read and kept by the dialog that shows them,
// whatever group the program has selected (the report program has none).
TEST_F(DocFormat, AerobicsKeysWhereverTheSwitchesShow) {
  settings::write("aerPrintCity", S("0"));
  settings::write("aerPrintCoach", S("x"));  // damaged: the default
  // 7 is a value the switches never give, so finding it again after OK shows that the options were
  // not written at all, not merely written with the same value.
  docOptions().AER_PRINT_CITY = 7;
  docOptions().AER_PRINT_COACH = 7;
  // A line of text in the frame (the kata protocol): the keys stay.
  DocFormatLayout label;
  label.protocol = true;
  label.protocolSwitches = false;
  label.protocolLabel = true;
  // AER is set on purpose: the aerobics flag alone must not make the dialog touch the keys when
  // its switches are not shown. The flag does pick the label's text, qualification for AER and
  // final for AER_FINAL.
  core::state().AER = true;
  ASSERT_TRUE(ask(label, {.set = [](QDialog& d) {
                    auto& f = static_cast<frmDocFormat&>(d);
                    EXPECT_EQ(f.Label1->text(), S("КВАЛИФИКАЦИЯ"));
                  }}));
  EXPECT_EQ(docOptions().AER_PRINT_CITY, 7);
  EXPECT_EQ(docOptions().AER_PRINT_COACH, 7);
  EXPECT_EQ(settings::read("aerPrintCity"), S("0"));
  EXPECT_EQ(settings::read("aerPrintCoach"), S("x"));

  core::state().AER = false;
  core::state().AER_FINAL = true;
  // protocolSwitches stays at its default here, which shows the two switches, so this time the
  // keys are read and written although AER is false.
  DocFormatLayout switches;
  switches.protocol = true;
  switches.protocolLabel = true;
  ASSERT_TRUE(ask(switches, {.set = [](QDialog& d) {
                    auto& f = static_cast<frmDocFormat&>(d);
                    EXPECT_EQ(f.Label1->text(), S("ФИНАЛ"));
                    EXPECT_FALSE(f.Check3[0]->isChecked()) << "stored 0";
                    EXPECT_TRUE(f.Check3[1]->isChecked()) << "damaged: the default";
                    // Both clicks move away from the loaded state, the stored 0 to 1 and the
                    // defaulted 1 to 0. The saved results thus differ from both the old settings
                    // and the loaded values.
                    f.Check3[0]->click();
                    f.Check3[1]->click();
                  }}));
  EXPECT_EQ(docOptions().AER_PRINT_CITY, 1);
  EXPECT_EQ(docOptions().AER_PRINT_COACH, 0);
  EXPECT_EQ(settings::read("aerPrintCity"), S("1"));
  EXPECT_EQ(settings::read("aerPrintCoach"), S("0"));
}

TEST_F(DocFormat, CancelChangesNothingButExitSave) {
  settings::write("ColN", S("2|0|2|2|1|1|1"));
  settings::write("picVar", S("2"));
  core::state().AER = true;
  // This is a reference to the program's own options. The comparison needs the separate copy taken
  // below, after all the starting values are in place.
  DocOptions& o = docOptions();
  o.SelVid = 4;
  o.SelRes = S("GIRL_RESULT_V5");
  o.DateInd = 2;
  o.toPDF = true;
  o.picVar = 2;
  core::app().DocLanguage = 1;
  o.docFormat = S("Excel");
  const DocOptions before = o;
  const QStringList stored = storedKeys();
  // The answer alters controls before cancelling, so there is something to discard: format,
  // language and apparatus here, plus a column switch, a picture choice and the full-name switch
  // in the step.
  Answer a{.ok = false, .toPDF = false, .language = 2, .apparatus = 3};
  a.set = [](QDialog& d) {
    auto& f = static_cast<frmDocFormat&>(d);
    f.Check2[1]->click();
    f.Option3[0]->click();
    f.Check4->click();
  };
  EXPECT_FALSE(ask(DocFormatLayout::startList({S("a")}, 0, group({})),
                   {.ok = false, .toPDF = false, .language = 2, .day = 0}));
  EXPECT_FALSE(ask(DocFormatLayout::summaryProtocol(DocFormatLayout::ApparatusSet::Women), a));
  // ExitSave is the sole difference allowed, and it is how a caller reading the options can tell a
  // cancel from an OK. Building the expected value from the copy checks all the other tied members
  // at once.
  DocOptions expected = before;
  expected.ExitSave = true;
  EXPECT_EQ(fields(o), fields(expected));
  EXPECT_EQ(core::app().DocLanguage, 1);
  EXPECT_EQ(storedKeys(), stored);
}

TEST_F(DocFormat, CaptionsByDocFormat) {
  struct Case {
    const char* format;
    const char* option;
    const char* frame;
  };
  // "Blank" shares the Word caption but its frame speaks of opening instead of saving. A format
  // with no caption of its own, including an empty one, falls back to the Excel caption.
  const Case cases[] = {
      {"Excel", "XLS (MS Excel)", "Сохранить документ в формате"},
      {"Word", "DOC (MS Word)", "Сохранить документ в формате"},
      {"Blank", "DOC (MS Word)", "Открыть документ в формате"},
      {"Pdf", "XLS (MS Excel)", "Сохранить документ в формате"},
      {"", "XLS (MS Excel)", "Сохранить документ в формате"},
  };
  for (const Case& c : cases) {
    // The texts are copied out while the dialog exists, because its controls can no longer be read
    // after ask() has returned.
    QString option, frame;
    ASSERT_TRUE(ask(DocFormatLayout::entryList(),
                    {.set =
                         [&](QDialog& d) {
                           auto& f = static_cast<frmDocFormat&>(d);
                           option = f.Option1[0]->text();
                           frame = f.Frame1[0]->title();
                           EXPECT_EQ(f.Option1[1]->text(),
                                     S("PDF (доступно для Office 2007 и выше)"));
                         }},
                    c.format));
    EXPECT_EQ(option, S(c.option)) << c.format;
    EXPECT_EQ(frame, S(c.frame)) << c.format;
    // The fallback touches the caption alone: the format is recorded as it was asked for, even
    // "Pdf" or an empty string.
    EXPECT_EQ(script.shown().back().docFormat, S(c.format));
  }
}

// A damaged setting never stops a document: it takes its default.
TEST_F(DocFormat, DamagedSettingsTakeTheirDefaults) {
  // Each value is damaged in its own way: too few parts, no number, a word for a switch, a number
  // other than 0 or 1, and an empty value that is stored all the same. None of them may affect how
  // another is read.
  settings::write("ColN", S("2|0"));
  settings::write("picVar", S("abc"));
  settings::write("FullFIO", S("yes"));
  settings::write("JudgeName", S("5"));
  settings::write("ShowMembers", S(""));
  core::app().DocLanguage = 7;
  // -2 is a value currentIndex() never returns, as -1 already stands for no selection. If the step
  // did not run, the check below would fail instead of passing by chance.
  int shownLanguage = -2;
  ASSERT_TRUE(ask(DocFormatLayout::entryList(), {.set = [&](QDialog& d) {
                    shownLanguage = static_cast<frmDocFormat&>(d).Combo1->currentIndex();
                  }}));
  EXPECT_EQ(shownLanguage, 0) << "a language outside 0..2 shows Russian";
  const DocOptions& o = docOptions();
  EXPECT_EQ(o.ColNText(), S("2|0|2|2|1|1|1"));
  EXPECT_EQ(o.picVar, 1);
  EXPECT_FALSE(o.FullFIO);
  EXPECT_TRUE(o.ShowJudge);
  EXPECT_EQ(o.ShowCom, 1);
  // The dialog showed index 0 in place of 7, and OK stores what is shown, so the damaged language
  // is replaced for the whole program.
  EXPECT_EQ(core::app().DocLanguage, 0);
  EXPECT_EQ(settings::read("ColN"), S("2|0|2|2|1|1|1")) << "mended on OK";
  EXPECT_EQ(settings::read("picVar"), S("1"));
}

// ---------------------------------------------------------------- artistic dialogs

struct ArtDialogs : DocFormat {
  ArtDialogs() {
    for (int kind : {0, 1, 3}) core::commands().set(artStartCommand(kind), [] {});
  }
  ~ArtDialogs() override {
    for (int kind : {0, 1, 3}) core::commands().remove(artStartCommand(kind));
  }
};

TEST_F(ArtDialogs, StartChoiceDefaultsKindsAndDays) {
  const QStringList days{S("12.05.2024"), S("13.05.2024")};
  DocOptions& o = docOptions();
  // The start dialog offers neither format nor language. Both get values other than their defaults
  // so that the checks at the end can tell whether it wrote to them.
  o.toPDF = true;
  core::app().DocLanguage = 2;
  // ok() accepts the dialog as it opens, so the results are its defaults: the first kind and the
  // day passed in.
  script.ok();
  ASSERT_TRUE(askArtStart(days, 1));
  EXPECT_EQ(o.ART_PROT_TYPE, 0);
  EXPECT_EQ(o.DateInd, 1);
  EXPECT_FALSE(o.ExitSave);
  ASSERT_EQ(script.shown().size(), 1u);
  EXPECT_EQ(script.shown()[0].dialog, S("frmDocFormatARTstart"));
  EXPECT_EQ(script.shown()[0].days, days);
  EXPECT_TRUE(script.shown()[0].disabledKinds.empty());

  script.answer({.day = 0, .kind = 2});
  ASSERT_TRUE(askArtStart(days, 1));
  EXPECT_EQ(o.ART_PROT_TYPE, 2) << "the standard list below the line";
  EXPECT_EQ(o.DateInd, 0);
  for (int kind : {1, 3}) {
    script.answer({.kind = kind});
    ASSERT_TRUE(askArtStart(days, 0));
    EXPECT_EQ(o.ART_PROT_TYPE, kind);
  }

  script.ok();
  // Index 0 is asked for but there is no day to select, so the result is -1, the same mark for no
  // day that the options dialog uses.
  ASSERT_TRUE(askArtStart({}, 0));
  EXPECT_EQ(o.DateInd, -1) << "an empty day list";

  // Cancel: only ExitSave.
  const DocOptions before = o;
  script.answer({.ok = false, .day = 1, .kind = 1});
  EXPECT_FALSE(askArtStart(days, 0));
  DocOptions expected = before;
  expected.ExitSave = true;
  EXPECT_EQ(fields(o), fields(expected));
  // Format and language are the last options dialog's.
  EXPECT_TRUE(o.toPDF);
  EXPECT_EQ(core::app().DocLanguage, 2);
  EXPECT_TRUE(storedKeys().join(QString()).isEmpty()) << "nothing stored";
}

TEST_F(ArtDialogs, KindsWithoutTheirWriterAreDisabled) {
  // With the commands for 0 and 3 gone, kinds 1 and 2 remain and the dialog opens on the lower
  // one. After 1 goes too, the standard list is all that is left, so there is a kind to accept
  // even with no command registered.
  for (int kind : {0, 3}) core::commands().remove(artStartCommand(kind));
  script.ok();
  ASSERT_TRUE(askArtStart({S("12.05.2024")}, 0));
  EXPECT_EQ(script.shown()[0].disabledKinds, (std::vector<int>{0, 3}));
  EXPECT_EQ(docOptions().ART_PROT_TYPE, 1) << "the first kind the program writes";
  core::commands().remove(artStartCommand(1));
  script.ok();
  ASSERT_TRUE(askArtStart({S("12.05.2024")}, 0));
  EXPECT_EQ(docOptions().ART_PROT_TYPE, 2);
}

TEST_F(ArtDialogs, SummaryChoice) {
  DocOptions& o = docOptions();
  script.ok();
  ASSERT_TRUE(askArtSummary());
  // The summary dialog opens on its last kind, unlike the start dialog, which opens on the first
  // enabled one.
  EXPECT_EQ(o.ART_SVOD_TYPE, 2);
  for (int kind : {0, 1}) {
    script.answer({.kind = kind});
    ASSERT_TRUE(askArtSummary());
    EXPECT_EQ(o.ART_SVOD_TYPE, kind);
  }
  // The summary dialog has no control for these two. They are set so that a cancel which reset the
  // options, instead of leaving them alone, would show.
  o.DateInd = 3;
  o.toPDF = true;
  const DocOptions before = o;
  script.answer({.ok = false, .kind = 2});
  EXPECT_FALSE(askArtSummary());
  DocOptions expected = before;
  expected.ExitSave = true;
  EXPECT_EQ(fields(o), fields(expected));
}

// ---------------------------------------------------------------- the real dialogs

namespace {

// Runs `step` on the modal dialog once its event loop runs.
void onModal(std::function<void(QDialog*)> step) {
  // Call this before the function that asks. That call blocks in the dialog's own event loop, and
  // the zero timer fires from inside it. The step must end by closing the dialog, or the asking
  // call does not return. It is captured by copy because onModal() has returned by the time it
  // runs.
  QTimer::singleShot(0, [step] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!d) {
      ADD_FAILURE() << "no modal dialog";
      return;
    }
    step(d);
  });
}

// A click where a user aims: on the box or round of a switch, the middle
// of a push button.
void click(QAbstractButton* b) {
  // A check box or radio button reacts around its indicator and caption, not over its whole width.
  // A click in the middle of a wide control with a short caption could miss, so the point lies 7
  // pixels from the left edge.
  const QPoint at = qobject_cast<QPushButton*>(b) ? b->rect().center() : QPoint(7, b->height() / 2);
  QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, at);
}

// The faces the program's start-up puts in place of the Windows fonts.
void windowsFonts() {
  // Substitutions hold for the whole application and outlast the test that sets them. A test that
  // wants the bare fallback font has to remove them first.
  for (const char* f : {"MS Sans Serif", "Arial Unicode MS"})
    QFont::insertSubstitutions(QString::fromLatin1(f),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
}

// Every shown control lies whole inside its parent, its caption fits, and
// shown siblings of the dialog do not overlap.
void expectWhole(QWidget* w, const std::string& name) {
  // Goes down the widget tree one level at a time, because a child's geometry is given in its
  // direct parent's coordinates and can be compared only with that parent's rectangle.
  for (QWidget* c : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    // Hidden controls may lie anywhere. Children that are windows of their own, such as a combo
    // box's popup, are placed on the screen and not inside the parent.
    if (!c->isVisibleTo(w) || c->isWindow()) continue;
    EXPECT_TRUE(w->rect().contains(c->geometry()))
        << name << ": " << c->objectName().toStdString() << " reaches out of "
        << w->objectName().toStdString();
    if (qobject_cast<QAbstractButton*>(c)) {
      // The size hint covers the indicator and the caption in the current font, so a control
      // narrower than its hint cuts text.
      EXPECT_LE(c->sizeHint().width(), c->width())
          << name << ": caption of " << c->objectName().toStdString() << " cut off";
    }
    expectWhole(c, name);
  }
}

void expectLaidOut(QDialog* d, const std::string& name) {
  expectWhole(d, name);
  std::vector<QWidget*> parts;
  int lowest = 0;
  for (QWidget* c : d->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    // isVisible() is true only for a dialog already on screen, so the caller must show it first.
    // The push buttons are left out here and checked against the lowest part afterwards.
    if (!c->isVisible() || qobject_cast<QPushButton*>(c)) continue;
    for (QWidget* p : parts)
      EXPECT_FALSE(p->geometry().intersects(c->geometry()))
          << name << ": " << p->objectName().toStdString() << " over "
          << c->objectName().toStdString();
    parts.push_back(c);
    lowest = std::max(lowest, c->geometry().bottom());
  }
  for (QPushButton* b : d->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
    EXPECT_GT(b->geometry().top(), lowest) << name << ": button over a part";
}

}  // namespace

// The summary protocols' compact layouts: aerobics (the two switches, no
// language) and kata (a line of text).
DocFormatLayout aerobicsLayout() {
  // protocolSwitches keeps its default, so switching on the protocol frame brings the two switches
  // with it.
  DocFormatLayout l;
  l.language = false;
  l.protocol = true;
  return l;
}

DocFormatLayout kataLayout() {
  // Taking the aerobics layout as its base also leaves out the language frame. The text set below
  // replaces the one the aerobics flags would choose.
  DocFormatLayout l = aerobicsLayout();
  l.protocolSwitches = false;
  l.protocolLabel = true;
  l.protocolLabelText = S("ИТОГОВЫЙ ПРОТОКОЛ");
  return l;
}

// In any face, the design's or the one a machine falls back to without the
// program's substitutes (as a program that sets none would show it), every
// caption is whole and the dialog stays on a small screen.
TEST(DocFormatDialog, CaptionsWholeInAnyFace) {
  using Set = DocFormatLayout::ApparatusSet;
  const std::pair<const char*, DocFormatLayout> presets[] = {
      {"entry list", DocFormatLayout::entryList()},
      {"summary", DocFormatLayout::summaryProtocol(Set::Women)},
      {"aerobics", aerobicsLayout()},
      {"kata", kataLayout()},
  };
  for (const bool substituted : {false, true}) {
    // Earlier tests may have left substitutes behind, so they are cleared before the bare pass.
    // The substituted pass comes last and leaves them in place for the tests that follow.
    for (const char* f : {"MS Sans Serif", "Arial Unicode MS"}) QFont::removeSubstitutions(f);
    if (substituted) windowsFonts();
    for (const auto& [name, l] : presets) {
      const std::string trace = std::string(name) + (substituted ? "" : ", no substitutes");
      // The dialog is built directly and shown without a modal loop, so show() returns at once and
      // nothing has to answer it. A new one is made for each font setting and layout.
      frmDocFormat d(l);
      d.show();
      expectWhole(&d, trace);
      EXPECT_GE(d.Option1[1]->width(), d.Option1[1]->sizeHint().width()) << trace;
      // 1366 pixels is the width of the small screen. A wider font may widen the dialog up to
      // that, but the height must stay what the layout gives.
      EXPECT_LE(d.frameGeometry().width(), 1366) << trace;
      EXPECT_EQ(d.height(), platform::twips(placeDocFormat(l).client.height())) << trace;
    }
  }
}

TEST(DocFormatDialog, EveryPresetShowsItsPartsWholeWithTheButtonsBelow) {
  using Set = DocFormatLayout::ApparatusSet;
  windowsFonts();
  core::state().AER = false;
  const QStringList days{S("12.05.2024"), S("13.05.2024")};
  const std::pair<const char*, DocFormatLayout> presets[] = {
      {"docformat-aerobics", aerobicsLayout()},
      {"docformat-kata", kataLayout()},
      {"docformat-entrylist", DocFormatLayout::entryList()},
      {"docformat-blanks", DocFormatLayout::blanks()},
      {"docformat-startlist", DocFormatLayout::startList(days, 1, group({}))},
      {"docformat-startlist-aesthetic",
       DocFormatLayout::startList(days, 0, group({core::Sport::EST}))},
      {"docformat-startlist-artistic",
       DocFormatLayout::startList(days, 0, group({core::Sport::ART}))},
      {"docformat-summary-women", DocFormatLayout::summaryProtocol(Set::Women)},
      {"docformat-summary-men", DocFormatLayout::summaryProtocol(Set::Men)},
      {"docformat-summary-duet", DocFormatLayout::summaryProtocol(Set::DuetTrio)},
  };
  for (const auto& [name, l] : presets) {
    // Set inside the step. Without it, a dialog that was never shown would skip all the checks in
    // the step unnoticed.
    bool seen = false;
    // Structured bindings cannot be captured by reference in C++17, so name and l are copied into
    // the lambda. seen can be taken by reference because askDocFormat below blocks until the step
    // has closed the dialog.
    onModal([&, name = name, l = l](QDialog* d) {
      seen = true;
      auto* f = qobject_cast<frmDocFormat*>(d);
      ASSERT_TRUE(f);
      EXPECT_EQ(f->windowTitle(), S("Сформировать документ"));
      EXPECT_FALSE(f->windowFlags() & Qt::WindowCloseButtonHint);
      EXPECT_EQ(f->Frame2->isVisible(), l.language);
      EXPECT_EQ(f->Frame4->isVisible(), l.days);
      EXPECT_EQ(f->Frame1[1]->isVisible(), l.apparatus);
      EXPECT_EQ(f->Frame3->isVisible(), l.columns);
      EXPECT_EQ(f->Frame6->isVisible(), l.display);
      EXPECT_EQ(f->Check1->isVisible(), l.members);
      EXPECT_EQ(f->Check4->isVisible(), l.fullNames);
      const DocFormatPlaces p = placeDocFormat(l);
      // Wider only where a face needs it for a caption, or the title (the
      // report program's dialog cut its title at 1366x768).
      EXPECT_GE(f->width(), platform::twips(p.client.width()));
      EXPECT_EQ(f->height(), platform::twips(p.client.height()));
      QFont bold = QApplication::font();
      bold.setBold(true);
      // 60 pixels are kept beside the bold title for the title bar's own icon and buttons.
      EXPECT_GT(f->width(), QFontMetrics(bold).horizontalAdvance(f->windowTitle()) + 60);
      if (l.days) {
        EXPECT_EQ(f->Combo2->count(), 2);
        EXPECT_EQ(f->Combo2->currentIndex(), l.daySelected);
      }
      // isHidden() tells whether the button itself was hidden. isVisible() would be false for all
      // eight in a layout whose apparatus frame is not shown, and the captions could not be
      // checked there.
      for (int i = 0; i < 8; ++i)
        EXPECT_EQ(!f->Option2[size_t(i)]->isHidden(), !l.apparatusCaptions[size_t(i)].isEmpty());
      expectLaidOut(f, name);
      support::shot(*f, QString::fromLatin1(name));
      // Clicking OK closes the dialog and lets askDocFormat return true; it comes last because the
      // checks and the picture need the dialog open.
      click(f->Command1[0]);
    });
    EXPECT_TRUE(askDocFormat(S("Excel"), l)) << name;
    EXPECT_TRUE(seen) << name;
  }
}

TEST(DocFormatDialog, ClicksGreySwitchesAndAFreshDialogEachShow) {
  // This test has no fixture, so it clears the settings, options and language itself. The values
  // expected below start from the default "2|1|2|2|1|1|1".
  for (const char* k : kKeys) settings::remove(k);
  docOptions() = DocOptions{};
  core::app().DocLanguage = 0;
  const auto summary = DocFormatLayout::summaryProtocol(DocFormatLayout::ApparatusSet::Women);
  onModal([](QDialog* d) {
    auto* f = qobject_cast<frmDocFormat*>(d);
    ASSERT_TRUE(f);
    // The grey switches ignore clicks; an open one turns off and on.
    for (int i : {0, 2, 3}) {
      click(f->Check2[size_t(i)]);
      EXPECT_EQ(f->Check2[size_t(i)]->value(), 2) << i;
    }
    click(f->Check2[1]);
    EXPECT_EQ(f->Check2[1]->value(), 0);
    click(f->Check2[4]);
    // The second click brings the switch back to 1, which shows that a normal switch moves between
    // 0 and 1 and never reaches the grey 2.
    click(f->Check2[4]);
    EXPECT_EQ(f->Check2[4]->value(), 1);
    click(f->Option1[1]);
    click(f->Option2[6]);
    f->Combo1->setCurrentIndex(1);
    QTest::keyClick(f, Qt::Key_Return);  // OK is the default button
  });
  ASSERT_TRUE(askDocFormat(S("Excel"), summary));
  EXPECT_TRUE(docOptions().toPDF);
  // Option 6 was clicked, and the index less one is stored.
  EXPECT_EQ(docOptions().SelVid, 5);
  EXPECT_EQ(docOptions().ColNText(), S("2|0|2|2|1|1|1"));
  EXPECT_EQ(core::app().DocLanguage, 1);

  // The next show starts again from the workbook and the all-around; the
  // switches and the language come back from the settings. Esc cancels.
  onModal([](QDialog* d) {
    auto* f = qobject_cast<frmDocFormat*>(d);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->Option1[0]->isChecked());
    EXPECT_TRUE(f->Option2[0]->isChecked());
    EXPECT_EQ(f->Check2[1]->value(), 0);
    EXPECT_EQ(f->Combo1->currentIndex(), 1);
    QTest::keyClick(f, Qt::Key_Escape);
  });
  EXPECT_FALSE(askDocFormat(S("Excel"), summary));
  EXPECT_TRUE(docOptions().ExitSave);
  EXPECT_TRUE(docOptions().toPDF) << "a cancel keeps the last answers";
  // No fixture resets the language here, so the 1 chosen above would otherwise reach later tests.
  core::app().DocLanguage = 0;
}

TEST(ArtDialog, RealClicksOnBothChoiceDialogs) {
  windowsFonts();
  for (int kind : {0, 1, 3}) core::commands().set(artStartCommand(kind), [] {});
  onModal([](QDialog* d) {
    auto* f = qobject_cast<frmDocFormatARTstart*>(d);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), S("Стартовый протокол"));
    EXPECT_TRUE(f->Option1[0]->isChecked());
    EXPECT_EQ(f->Combo1->currentIndex(), 1);
    EXPECT_EQ(f->Command1[0]->text(), S("ОК"));
    expectLaidOut(f, "ARTstart");
    EXPECT_GT(f->Option1[2]->geometry().top(), f->Line1->geometry().bottom())
        << "the standard list below the line";
    support::shot(*f, QStringLiteral("docformat-artstart"));
    // The button index is the kind itself, so clicking the fourth button gives ART_PROT_TYPE 3.
    click(f->Option1[3]);
    click(f->Command1[0]);
  });
  ASSERT_TRUE(askArtStart({S("12.05.2024"), S("13.05.2024")}, 1));
  EXPECT_EQ(docOptions().ART_PROT_TYPE, 3);
  EXPECT_EQ(docOptions().DateInd, 1);

  // Without its command kind 0 is disabled and the choice moves to kind 1. The dialog is then
  // cancelled, so the 3 from the first round must still be there.
  core::commands().remove(artStartCommand(0));
  onModal([](QDialog* d) {
    auto* f = qobject_cast<frmDocFormatARTstart*>(d);
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->Option1[0]->isEnabled());
    EXPECT_TRUE(f->Option1[1]->isChecked());
    click(f->Option1[0]);  // disabled: no effect
    click(f->Command1[1]);
  });
  EXPECT_FALSE(askArtStart({S("12.05.2024")}, 0));
  EXPECT_EQ(docOptions().ART_PROT_TYPE, 3);
  // Kind 0 was removed above; the other two must go as well, since this test has no fixture to do
  // it.
  for (int kind : {1, 3}) core::commands().remove(artStartCommand(kind));

  onModal([](QDialog* d) {
    auto* f = qobject_cast<frmDocFormatART*>(d);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), S("Сформировать документ"));
    EXPECT_TRUE(f->Option1[2]->isChecked());
    expectLaidOut(f, "ART");
    support::shot(*f, QStringLiteral("docformat-artsummary"));
    click(f->Option1[1]);
    click(f->Command1[0]);
  });
  ASSERT_TRUE(askArtSummary());
  EXPECT_EQ(docOptions().ART_SVOD_TYPE, 1);
}

// Both artistic choice dialogs show every caption whole on either screen:
// the title beside the title bar's icon and buttons, the frames' titles
// and every option, also where a longer day text or a larger system font
// meets them.
TEST(ArtDialog, EveryCaptionFitsOnBothScreens) {
  windowsFonts();
  for (int kind : {0, 1, 3}) core::commands().set(artStartCommand(kind), [] {});
  const QFont system = QApplication::font();
  // The first pass uses the system font as it is, the second the same face at 11 points.
  for (double points : {system.pointSizeF(), 11.0}) {
    QFont f = system;
    f.setPointSizeF(points);
    // The font is set before the dialogs are built, so they size themselves by it from the start.
    QApplication::setFont(f);
    frmDocFormatARTstart start({S("12.05.2024"), S("13.05.2024")}, 1);
    frmDocFormatART summary;
    for (QDialog* d : {static_cast<QDialog*>(&start), static_cast<QDialog*>(&summary)}) {
      const std::string name = d->objectName().toStdString() + " " + std::to_string(points);
      d->show();
      // Showing a dialog can leave resize and layout events pending. They are handled first so
      // that the measurements see the final geometry.
      QCoreApplication::processEvents();
      // A title bar draws its text in the bold system font between the
      // window's icon and its three buttons.
      QFont bold = QApplication::font();
      bold.setBold(true);
      // Four times 20 pixels stands for the icon and the three buttons, so 80 pixels must be free
      // beside the title.
      EXPECT_GE(d->width(), QFontMetrics(bold).horizontalAdvance(d->windowTitle()) + 4 * 20)
          << name;
      EXPECT_EQ(support::cutTexts(*d), QStringList()) << name;
      // The screens are plain rectangles, so both sizes are checked on any machine: the dialog is
      // centred in each one and nothing may stick out.
      for (const QRect screen : {QRect(0, 0, 1920, 1080), QRect(0, 0, 1366, 768)}) {
        d->move(screen.center() - d->rect().center());
        EXPECT_EQ(support::outside(*d, screen), QStringList()) << name;
      }
      support::shot(*d, QString::fromStdString(d->objectName().toStdString()) +
                            QStringLiteral("-%1pt").arg(points));
      d->hide();
    }
  }
  // The application font is shared, so leaving it at 11 points would change the measurements of
  // tests run afterwards.
  QApplication::setFont(system);
  for (int kind : {0, 1, 3}) core::commands().remove(artStartCommand(kind));
}
