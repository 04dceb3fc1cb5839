/*
 * Asks the user how a document is to be written and leaves the answer in the shared docOptions().
 * askDocFormat() stores the document format, builds a fresh dialog and lets either the scripted
 * handler or exec() run it. The constructor creates all the widgets, loads the stored settings
 * into them, then places and shows just the parts the layout asks for. OK copies the widgets into
 * docOptions(), the document language and the settings. Cancel, Esc and the window's close set
 * ExitSave alone, and that flag, not the dialog's result code, is what the caller gets back.
 */
#include "documents/dialogs/frmdocformat.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

#include "core/app.h"
#include "core/mainstate.h"
#include "core/settingkeys.h"
#include "data/fields.h"
#include "documents/dialogs/docdialogscript.h"
#include "documents/frame/docoptions.h"
#include "platform/settings.h"
#include "platform/twips.h"

namespace documents {

namespace {

// Takes a rectangle in twips, the unit of all coordinates in this dialog except those in
// fitCaptions(), which are pixels.
QRect px(const QRect& tw) {
  return QRect(platform::twips(tw.x()), platform::twips(tw.y()), platform::twips(tw.width()),
               platform::twips(tw.height()));
}

template <class W>
W* named(W* w, const QString& name) {
  // Returns the same pointer with its own type, so a widget can be created, named and stored in
  // one expression.
  w->setObjectName(name);
  return w;
}

// Builds the name of one element of a control array: indexed("Check2", 3) gives "Check2(3)".
QString indexed(const char* name, int i) {
  return QString::fromLatin1(name) + u'(' + QString::number(i) + u')';
}

// A stored switch or choice; a value that cannot be read, or one outside
// `lo`..`hi`, counts as absent, so a damaged setting never stops a document.
int readSetting(const char* key, int def, int lo, int hi) {
  try {
    const int v = platform::settings::readInt(key, def);
    // With a range of 0 to 3 and a default of 1, a stored 7 comes back as 1 and a stored 0 stays
    // 0.
    return v >= lo && v <= hi ? v : def;
  } catch (const platform::SettingsError&) {
    return def;
  }
}

// The 0 or 1 form in which switches are stored; Form_Load() reads them back with the same 0 to 1
// range.
int checkValue(const QCheckBox* c) { return c->isChecked() ? 1 : 0; }

// Result and place fields, indexed like Option2. Entry 0 is the overall result and keeps the two
// tables in step with the button numbers, so an entry added to one table needs its partner in the
// other and a button to match.
constexpr std::array<const char*, 8> kSelRes{
    fld::GIRL_RESULT,    fld::GIRL_RESULT_V1, fld::GIRL_RESULT_V2, fld::GIRL_RESULT_V3,
    fld::GIRL_RESULT_V4, fld::GIRL_RESULT_V5, fld::GIRL_RESULT_V6, fld::GIRL_RESULT_V7};
constexpr std::array<const char*, 8> kSelPos{fld::GIRL_POS,    fld::GIRL_POS_V1, fld::GIRL_POS_V2,
                                             fld::GIRL_POS_V3, fld::GIRL_POS_V4, fld::GIRL_POS_V5,
                                             fld::GIRL_POS_V6, fld::GIRL_POS_V7};

}  // namespace

// ---- ColumnSwitch

void ColumnSwitch::setValue(int v) {
  // The third state is allowed only while the switch is grey, so it has to be turned off again
  // when the value goes back to 0 or 1. A value other than 1 or 2 ends up unchecked.
  setTristate(v == 2);
  setCheckState(v == 2 ? Qt::PartiallyChecked : v == 1 ? Qt::Checked : Qt::Unchecked);
}

int ColumnSwitch::value() const {
  switch (checkState()) {
    case Qt::PartiallyChecked: return 2;
    case Qt::Checked: return 1;
    default: return 0;
  }
}

// Qt calls this on a click. Going through 0 and 1 alone keeps the user from ever reaching grey. A
// grey switch would turn to 1 here, so what holds it at 2 is being disabled.
void ColumnSwitch::nextCheckState() { setValue(value() == 1 ? 0 : 1); }

// ---- frmDocFormat

frmDocFormat::frmDocFormat(const DocFormatLayout& layout, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), layout_(layout) {
  // The order matters: Form_Load() fills widgets that build() has made, and applyLayout() comes
  // last because it may replace loaded texts and measures the final captions. layout_ is already
  // set, which Form_Load() relies on through aerobicsSwitches().
  build();
  Form_Load();
  applyLayout();
}

// Creates every widget whatever the layout, so the later steps and ok() can use any of them
// without a null check. A part that is not shown still holds a value, and ok() reads most of those
// values too.
void frmDocFormat::build() {
  setObjectName(QStringLiteral("frmDocFormat"));
  setWindowTitle(QStringLiteral("Сформировать документ"));
  setModal(true);
  QFont f(QStringLiteral("Arial Unicode MS"));
  f.setPointSizeF(8.25);
  setFont(f);

  auto place = [](QWidget* w, int l, int t, int width, int height) {
    w->setGeometry(px(QRect(l, t, width, height)));
  };

  Frame1[0] = named(new QGroupBox(QStringLiteral("Сохранить документ в формате"), this),
                    QStringLiteral("Frame1(0)"));
  Option1[0] = named(new QRadioButton(QStringLiteral("XLS (MS Excel)"), Frame1[0]),
                     QStringLiteral("Option1(0)"));
  place(Option1[0], 120, 270, 3555, 240);
  // Nothing loads an earlier choice of PDF, so each new dialog starts with the Office format
  // selected.
  Option1[0]->setChecked(true);
  Option1[1] =
      named(new QRadioButton(QStringLiteral("PDF (доступно для Office 2007 и выше)"), Frame1[0]),
            QStringLiteral("Option1(1)"));
  place(Option1[1], 120, 510, 3555, 240);

  Frame2 = named(new QGroupBox(QStringLiteral("Язык"), this), QStringLiteral("Frame2"));
  Combo1 = named(new QComboBox(Frame2), QStringLiteral("Combo1"));
  place(Combo1, 120, 240, 3555, 345);

  Frame4 = named(new QGroupBox(QStringLiteral("Стартовый протокол на Дату:"), this),
                 QStringLiteral("Frame4"));
  Combo2 = named(new QComboBox(Frame4), QStringLiteral("Combo2"));
  place(Combo2, 120, 270, 3555, 345);

  Frame1[1] =
      named(new QGroupBox(QStringLiteral("Выбрать вид"), this), QStringLiteral("Frame1(1)"));
  const auto captions = DocFormatLayout::designApparatusCaptions();
  for (int i = 0; i < 8; ++i) {
    Option2[size_t(i)] =
        named(new QRadioButton(captions[size_t(i)], Frame1[1]), indexed("Option2", i));
    // Button 0 stands alone at 300, above the line at 630. The others follow below it every 300
    // twips: button 1 at 780, button 7 at 2580.
    place(Option2[size_t(i)], 120, i == 0 ? 300 : 480 + 300 * i, 1755, 240);
  }
  QFont bold = Option2[0]->font();
  bold.setBold(true);
  Option2[0]->setFont(bold);
  // The buttons share Frame1[1] as parent, so Qt keeps them exclusive, and this first one is the
  // choice until the user picks another.
  Option2[0]->setChecked(true);
  Line1 = named(new QFrame(Frame1[1]), QStringLiteral("Line1"));
  Line1->setFrameShape(QFrame::HLine);
  Line1->setFrameShadow(QFrame::Sunken);
  place(Line1, 60, 630, 1815, 30);

  Frame3 =
      named(new QGroupBox(QStringLiteral("Колонки протокола"), this), QStringLiteral("Frame3"));
  const char* columns[] = {"№ п/п",  "Стартовый №", "Участница", "Год рождения",
                           "Разряд", "Город/Клуб",  "Тренер"};
  for (int i = 0; i < 7; ++i) {
    auto* c = named(new ColumnSwitch(QString::fromUtf8(columns[i]), Frame3), indexed("Check2", i));
    place(c, 180, 360 + 360 * i, 1575, 240);
    Check2[size_t(i)] = c;
  }
  // "№ п/п", "Участница" and "Год рождения" are always printed.
  for (int i : {0, 2, 3}) {
    // Both calls are needed: 2 gives the grey look and the stored value, while disabling stops a
    // click from turning it into 1.
    Check2[size_t(i)]->setValue(2);
    Check2[size_t(i)]->setEnabled(false);
  }
  for (int i : {1, 4, 5, 6}) Check2[size_t(i)]->setValue(1);

  Frame6 = named(new QGroupBox(QStringLiteral("Показывать в протоколе для видов:"), this),
                 QStringLiteral("Frame6"));
  // The index in Option3 is the stored picVar value, not the position on screen: the buttons
  // appear as 1, 2, 0 and then 3 on the second row.
  Option3[1] = named(new QRadioButton(QStringLiteral("Картинки (v1)"), Frame6),
                     QStringLiteral("Option3(1)"));
  place(Option3[1], 120, 210, 1410, 240);
  Option3[2] = named(new QRadioButton(QStringLiteral("Картинки (v2)"), Frame6),
                     QStringLiteral("Option3(2)"));
  place(Option3[2], 1530, 210, 1410, 240);
  Option3[0] =
      named(new QRadioButton(QStringLiteral("Текст"), Frame6), QStringLiteral("Option3(0)"));
  place(Option3[0], 2940, 210, 795, 240);
  Option3[3] = named(new QRadioButton(QStringLiteral("Без картинок и текста"), Frame6),
                     QStringLiteral("Option3(3)"));
  place(Option3[3], 1530, 465, 2205, 240);
  for (int i : {1, 2, 3})
    Option3[size_t(i)]->setToolTip(
        QStringLiteral("Выберите, какой вариант выгрузки картинок вам больше подходит"));
  Check5 = named(new QCheckBox(QStringLiteral("Тренер"), Frame6), QStringLiteral("Check5"));
  place(Check5, 120, 465, 1395, 240);

  Check1 = named(new QCheckBox(QStringLiteral("Выводить состав команды для групповых"), this),
                 QStringLiteral("Check1"));
  Check4 = named(new QCheckBox(QStringLiteral("Выводить ФИО с отчеством"), this),
                 QStringLiteral("Check4"));

  Frame5 = named(new QGroupBox(QStringLiteral("Показавать в протоколе"), this),
                 QStringLiteral("Frame5"));
  Check3[0] =
      named(new QCheckBox(QStringLiteral("Город, клуб"), Frame5), QStringLiteral("Check3(0)"));
  place(Check3[0], 120, 240, 1800, 240);
  Check3[1] = named(new QCheckBox(QStringLiteral("Тренер"), Frame5), QStringLiteral("Check3(1)"));
  place(Check3[1], 120, 480, 1800, 240);
  Label1 = named(new QLabel(Frame5), QStringLiteral("Label1"));

  Command1[0] = named(new QPushButton(QStringLiteral("OK"), this), QStringLiteral("Command1(0)"));
  Command1[0]->setDefault(true);
  Command1[1] =
      named(new QPushButton(QStringLiteral("Отмена"), this), QStringLiteral("Command1(1)"));
  connect(Command1[0], &QPushButton::clicked, this, [this] { Command1_Click(0); });
  connect(Command1[1], &QPushButton::clicked, this, [this] { Command1_Click(1); });

  // Hidden explicitly because Qt shows a child along with its parent unless it was hidden by name.
  // applyLayout() brings back what the layout wants; Label1 stays hidden when there is no protocol
  // frame.
  for (QWidget* w : std::initializer_list<QWidget*>{Frame4, Frame1[1], Frame3, Frame6, Check1,
                                                    Check4, Frame5, Label1})
    w->hide();
}

// Loads the stored choices into the widgets. docOptions().docFormat must be set before this runs,
// since it decides the caption of the first format button; a value other than "Word" or "Blank"
// keeps the XLS caption.
void frmDocFormat::Form_Load() {
  const DocOptions& o = docOptions();
  const core::MainState& st = core::state();
  if (o.docFormat == QLatin1String("Word")) {
    Option1[0]->setText(QStringLiteral("DOC (MS Word)"));
  } else if (o.docFormat == QLatin1String("Blank")) {
    Option1[0]->setText(QStringLiteral("DOC (MS Word)"));
    Frame1[0]->setTitle(QStringLiteral("Открыть документ в формате"));
  }
  const int pic = readSetting(core::keys::picVar, 1, 0, 3);
  // readSetting() limits pic to 0 to 3, so exactly one button is checked and ok() finds a choice.
  for (int i = 0; i < 4; ++i) Option3[size_t(i)]->setChecked(i == pic);
  const ColumnSwitches cols =
      parseColN(platform::settings::read(core::keys::ColN, QString::fromLatin1(kDefaultColNText)));
  // In other layouts the two boxes stay unchecked, and ok() does not touch their settings, so the
  // stored values survive.
  if (aerobicsSwitches()) {
    Check3[0]->setChecked(readSetting(core::keys::aerPrintCity, 1, 0, 1) == 1);
    Check3[1]->setChecked(readSetting(core::keys::aerPrintCoach, 1, 0, 1) == 1);
  }
  // Replaces the values set in build(), but not the enabled state: columns 0, 2 and 3 stay
  // disabled whatever was stored.
  for (int i = 0; i < 7; ++i) Check2[size_t(i)]->setValue(cols[size_t(i)]);
  Combo1->addItems(
      {QStringLiteral("Русский"), QStringLiteral("Український"), QStringLiteral("English")});
  // A default text; applyLayout() overrides it when the layout brings its own.
  Label1->setText(st.AER_FINAL ? QStringLiteral("ФИНАЛ") : QStringLiteral("КВАЛИФИКАЦИЯ"));
  const int lang = core::app().DocLanguage;
  // The position in the list is the language number itself, so the order of the items above must
  // not change. A number outside 0 to 2 selects the first item.
  Combo1->setCurrentIndex(lang >= 0 && lang <= 2 ? lang : 0);
  Check4->setChecked(readSetting(core::keys::FullFIO, 0, 0, 1) == 1);
  Check5->setChecked(readSetting(core::keys::JudgeName, 1, 0, 1) == 1);
  Check1->setChecked(readSetting(core::keys::ShowMembers, 1, 0, 1) == 1);
}

// The aerobics protocol's switches belong to the dialog that shows them:
// the report program never has a selected aerobics group to go by.
bool frmDocFormat::aerobicsSwitches() const { return layout_.protocol && layout_.protocolSwitches; }

// Turns the layout into positions and visibility. placeDocFormat() computes all the rectangles in
// twips, and the format frame and the two buttons are shown in every layout.
void frmDocFormat::applyLayout() {
  const DocFormatLayout& l = layout_;
  const DocFormatPlaces p = placeDocFormat(l);
  auto put = [](QWidget* w, const QRect& r, bool shown) {
    // A hidden part keeps its old geometry, so its rectangle in p is never used.
    if (shown) w->setGeometry(px(r));
    w->setVisible(shown);
  };
  put(Frame1[0], p.format, true);
  put(Frame2, p.language, l.language);
  put(Frame5, p.protocol, l.protocol);
  put(Frame4, p.days, l.days);
  put(Frame1[1], p.apparatus, l.apparatus);
  put(Frame3, p.columns, l.columns);
  put(Frame6, p.display, l.display);
  put(Check1, p.members, l.members);
  put(Check4, p.fullNames, l.fullNames);
  put(Command1[0], p.ok, true);
  put(Command1[1], p.cancel, true);

  if (l.days) {
    Combo2->addItems(l.dayItems);
    // Adding items to an empty combo box makes Qt select the first, so "no day" has to be set as
    // -1 explicitly. With two days, a daySelected of 2 also gives -1.
    Combo2->setCurrentIndex(l.daySelected >= 0 && l.daySelected < Combo2->count() ? l.daySelected
                                                                                  : -1);
  }
  for (int i = 0; i < 8; ++i) {
    const QString& c = l.apparatusCaptions[size_t(i)];
    Option2[size_t(i)]->setText(c);
    // An empty caption marks an apparatus the document does not offer, and its button disappears.
    Option2[size_t(i)]->setVisible(!c.isEmpty());
  }
  if (l.protocol) {
    if (!l.protocolCaption.isEmpty()) Frame5->setTitle(l.protocolCaption);
    if (!l.protocolLabelText.isEmpty()) Label1->setText(l.protocolLabelText);
    for (QCheckBox* c : Check3) c->setVisible(l.protocolSwitches);
    // Beside the switches, or alone across the frame.
    const int left = l.protocolSwitches ? 2040 : 120;
    // In a frame 3795 twips wide the label gets 1635 beside the switches (3795 - 2040 - 120) and
    // 3555 without them.
    Label1->setGeometry(px(QRect(left, 300, p.protocol.width() - left - 120, 300)));
    Label1->setVisible(l.protocolLabel);
  }
  // The size must be set before fitCaptions(), which compares right edges with the dialog's
  // current width.
  setFixedSize(platform::twips(p.client.width()), platform::twips(p.client.height()));
  fitCaptions();
  // Wide enough for its whole title.
  if (width() < titleRoom(windowTitle())) setFixedSize(titleRoom(windowTitle()), height());
}

// Widens the dialog when the font in use needs more room than the design gave. The largest
// shortfall found is added everywhere: if one caption lacks 20 pixels and another 5, everything
// that spans to the right grows by 20.
void frmDocFormat::fitCaptions() {
  int extra = 0;
  const auto buttons = findChildren<QAbstractButton*>();
  // isVisibleTo() is used because the dialog itself is not on screen yet, so isVisible() would be
  // false for every button. Push buttons are left out of the measure.
  for (QAbstractButton* b : buttons)
    if (!qobject_cast<QPushButton*>(b) && b->isVisibleTo(this))
      extra = std::max(extra, b->sizeHint().width() - b->width());
  if (extra <= 0) return;
  // Another face than the design's: what spans to the right edge of its
  // frame or of the dialog grows, so that no caption is cut.
  constexpr int kEdge = 16;
  std::function<void(QWidget*)> grow = [&](QWidget* parent) {
    // Taken before anything is resized. In a parent 260 pixels wide the limit is 244, so a child
    // at 10 with width 240 (right edge 249) grows and one with width 120 does not.
    const int right = parent->width() - kEdge;
    for (QWidget* w : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (w->isWindow() || w->geometry().right() < right) continue;
      // The children go first, while w still has its old width; resized earlier, w would move the
      // limit to the right and its children would no longer reach it.
      grow(w);
      w->resize(w->width() + extra, w->height());
    }
  };
  grow(this);
  setFixedSize(width() + extra, height());
}

// Takes over all choices, first into docOptions() for the document about to be written, then into
// the settings for the next dialog. The format, apparatus and day are not stored in the settings.
void frmDocFormat::ok() {
  DocOptions& o = docOptions();
  o.toPDF = Option1[1]->isChecked();
  o.ShowCom = checkValue(Check1);
  o.ExitSave = false;
  // For the overall result SelVid keeps its previous value, so it means something only while
  // AllVids is false.
  if (Option2[0]->isChecked()) {
    o.AllVids = true;
    o.SelRes = QString::fromLatin1(fld::GIRL_RESULT);
    o.SelPos = QString::fromLatin1(fld::GIRL_POS);
  } else {
    o.AllVids = false;
    for (int i = 1; i < 8; ++i) {
      if (!Option2[size_t(i)]->isChecked()) continue;
      // SelVid counts from 0 without the overall button: button 3 gives SelVid 2 with
      // GIRL_RESULT_V3 and GIRL_POS_V3.
      o.SelVid = i - 1;
      o.SelRes = QString::fromLatin1(kSelRes[size_t(i)]);
      o.SelPos = QString::fromLatin1(kSelPos[size_t(i)]);
      break;
    }
  }
  for (int i = 0; i < 7; ++i) o.ColN[size_t(i)] = Check2[size_t(i)]->value();
  // This is -1 when no day is selected, which includes every layout without days, as the list is
  // then empty.
  o.DateInd = Combo2->currentIndex();
  if (aerobicsSwitches()) {
    platform::settings::writeInt(core::keys::aerPrintCity, checkValue(Check3[0]));
    platform::settings::writeInt(core::keys::aerPrintCoach, checkValue(Check3[1]));
    o.AER_PRINT_CITY = checkValue(Check3[0]);
    o.AER_PRINT_COACH = checkValue(Check3[1]);
  }
  for (int i = 0; i < 4; ++i) {
    if (Option3[size_t(i)]->isChecked()) {
      o.picVar = i;
      break;
    }
  }
  o.FullFIO = Check4->isChecked();
  o.ShowJudge = Check5->isChecked();
  core::app().DocLanguage = Combo1->currentIndex();
  platform::settings::writeInt(core::keys::picVar, o.picVar);
  // Comes after the loop that fills ColN, so that the text is made from the new columns.
  platform::settings::write(core::keys::ColN, o.ColNText());
  core::keys::write(core::keys::DocLang, Combo1->currentIndex());
  platform::settings::writeInt(core::keys::FullFIO, checkValue(Check4));
  platform::settings::writeInt(core::keys::JudgeName, checkValue(Check5));
  // The same box also sets ShowCom above; the option and its setting have different names.
  platform::settings::writeInt(core::keys::ShowMembers, checkValue(Check1));
}

void frmDocFormat::Command1_Click(int index) {
  if (index == 0) {
    // The options must be complete before done() ends exec(), because the caller goes on to use
    // them at once.
    ok();
    done(QDialog::Accepted);
  } else {
    // The other options keep the values of the last OK.
    docOptions().ExitSave = true;
    done(QDialog::Rejected);
  }
}

// Qt sends Esc here. Without the override the dialog would close with ExitSave unchanged, and
// askDocFormat() could report an OK left from an earlier dialog.
void frmDocFormat::reject() { Command1_Click(1); }

bool askDocFormat(const QString& docFormat, const DocFormatLayout& layout, QWidget* parent) {
  // Must come before the dialog is constructed, as Form_Load() reads it there.
  docOptions().docFormat = docFormat;
  frmDocFormat d(layout, parent);
  // When the handler returns true the dialog is not run. The result is read from ExitSave on both
  // routes, so a handler has to finish through Command1_Click() or reject() as a user would.
  if (!ScriptedDocDialogs::handle(d)) d.exec();
  return !docOptions().ExitSave;
}

}  // namespace documents
