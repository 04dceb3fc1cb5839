/*
 * Shows and edits one event on four tabs: general data, judges, logo and ranking. The constructor
 * builds the widgets, connects them and only then calls Form_Load, which prepares either a new
 * event or the one under CurKey, depending on AddEvent in the main state. Card fields wait for
 * SaveEvent, which checks them, writes them through createEvent or updateEvent and brings the main
 * tree into line; changes to the judges list go to the database at once. Two flags keep program
 * changes apart from the user's: loading_ while the card is filled, filling_ while the list is
 * altered.
 */
#include "event/frmevent.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <optional>

#include "core/app.h"
#include "core/cardbar.h"
#include "core/commandids.h"
#include "core/commands.h"
#include "core/mainstate.h"
#include "core/mainwindow.h"
#include "core/popuphost.h"
#include "data/database.h"
#include "data/fields.h"
#include "data/records.h"
#include "documents/frame/docrunner.h"
#include "event/frmeventjudge.h"
#include "event/frmopenjudges.h"
#include "event/logo.h"
#include "office/workbook.h"
#include "platform/dialogs.h"
#include "platform/twips.h"
#include "tree/competitiontree.h"
#include "tree/selection.h"

namespace cmd = core::cmd;

namespace event {

using data::Table;
using platform::Answer;
using platform::Buttons;
using platform::Icon;

namespace {
// Judges belong to a stored event, so commands that add or load them, and the information
// document, answer with this text while the event is still new.
const QString kSaveFirst = QStringLiteral("Сначала необходимо сохранить соревнование!");
const QString kNoJudges = QStringLiteral("Не заполнен список судей!");

void dbError(const data::DbError& e, QWidget* w) { core::errorBox(e, w); }
}  // namespace

// Reads a judge back from a row; the row is the only copy the card keeps. A null item gives a
// default Judge, and an id cell that is no number gives 0.
Judge judgeOfItem(const QTreeWidgetItem* it) {
  Judge j;
  if (!it) return j;
  j.name = it->text(jcName);
  j.city = it->text(jcCity);
  j.grade = it->text(jcGrade);
  j.role = it->text(jcRole);
  j.id = it->text(jcId).toLongLong();
  j.region = it->text(jcRegion);
  j.rank = it->text(jcRank);
  j.sign = it->checkState(0) == Qt::Checked;
  return j;
}

// The counterpart of judgeOfItem. On a row that is already in the list each change emits
// itemChanged, so the callers here raise filling_ first; otherwise rowCheckChanged would write the
// sign back to the database.
void setItemJudge(QTreeWidgetItem* it, const Judge& j) {
  it->setText(jcName, j.name);
  it->setText(jcCity, j.city);
  it->setText(jcGrade, j.grade);
  it->setText(jcRole, j.role);
  it->setText(jcId, QString::number(j.id));
  it->setText(jcRegion, j.region);
  it->setText(jcRank, j.rank);
  it->setCheckState(0, j.sign ? Qt::Checked : Qt::Unchecked);
}

namespace {
// Dates waiting for the next new event. Form_Load takes them once and clears them; with none
// waiting, both dates start as today.
std::optional<std::pair<QDate, QDate>> g_preset;
}

// Has to be called before the card is constructed, because the constructor already runs Form_Load.
void presetNewEventDates(const QDate& start, const QDate& end) {
  g_preset = std::make_pair(start, end);
}

frmEvent::frmEvent(QWidget* parent)
    : core::Card(parent, QStringLiteral("Данные изменены! Сохранить исправления?")) {
  setLeaveResult(QDialog::Accepted);
  setObjectName(QStringLiteral("frmEvent"));
  setWindowTitle(QStringLiteral("Соревнование"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  auto* top = new QVBoxLayout(this);
  SSTab1 = new QTabWidget(this);
  SSTab1->setObjectName(QStringLiteral("SSTab1"));
  top->addWidget(SSTab1);

  // ---- tab 0: general information
  auto* tab0 = new QWidget;
  auto* l0 = new QVBoxLayout(tab0);
  auto* fName = new QGroupBox(QStringLiteral("Название соревнования*"));
  Text1 = new QLineEdit;
  Text1->setObjectName(QStringLiteral("Text1"));
  (new QVBoxLayout(fName))->addWidget(Text1);
  l0->addWidget(fName);

  auto* fPlace = new QGroupBox(QStringLiteral("Место проведения"));
  auto* gp = new QGridLayout(fPlace);
  // The boxes accept free text as well as an earlier value. NoInsert keeps a typed text from
  // joining the list when Enter is pressed.
  auto combo = [](const char* name) {
    auto* c = new QComboBox;
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    c->setMinimumContentsLength(20);
    return c;
  };
  Combo1 = combo("Combo1");
  Combo2 = combo("Combo2");
  Combo3 = combo("Combo3");
  Combo4 = combo("Combo4");
  gp->addWidget(new QLabel(QStringLiteral("Город*")), 0, 0);
  gp->addWidget(Combo1, 0, 1);
  gp->addWidget(new QLabel(QStringLiteral("Место / Адрес*")), 1, 0);
  gp->addWidget(Combo2, 1, 1);
  l0->addWidget(fPlace);

  auto* fOrg = new QGroupBox(QStringLiteral("Организатор соревнований"));
  (new QVBoxLayout(fOrg))->addWidget(Combo3);
  l0->addWidget(fOrg);

  auto* fDates = new QGroupBox(QStringLiteral(
      "Дата соревнований* (дату соревнований можно будет изменить в настройках Даты)"));
  auto* hd = new QHBoxLayout(fDates);
  // Index 0 is the start and index 1 the end, here and wherever DTPicker1 is used.
  for (int i = 0; i < 2; ++i) {
    DTPicker1[size_t(i)] = new QDateEdit;
    DTPicker1[size_t(i)]->setObjectName(QStringLiteral("DTPicker1(%1)").arg(i));
    DTPicker1[size_t(i)]->setCalendarPopup(true);
    DTPicker1[size_t(i)]->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  }
  Label3 = new QLabel(QStringLiteral("1"));
  Label3->setObjectName(QStringLiteral("Label3"));
  Label3->setMinimumWidth(40);
  hd->addWidget(new QLabel(QStringLiteral("Начало:")));
  hd->addWidget(DTPicker1[0]);
  hd->addSpacing(12);
  hd->addWidget(new QLabel(QStringLiteral("Окончание:")));
  hd->addWidget(DTPicker1[1]);
  hd->addSpacing(12);
  hd->addWidget(new QLabel(QStringLiteral("Всего дней:")));
  hd->addWidget(Label3);
  hd->addStretch();
  l0->addWidget(fDates);

  auto* fSec = new QGroupBox(QStringLiteral("Контактная информация"));
  (new QVBoxLayout(fSec))->addWidget(Combo4);
  l0->addWidget(fSec);
  auto* note = new QLabel(QStringLiteral("* Обязательные поля"));
  note->setObjectName(QStringLiteral("Label5(0)"));
  l0->addWidget(note);
  l0->addStretch();
  SSTab1->addTab(tab0, QStringLiteral("Общая информация"));

  // ---- tab 1: judges
  auto* tab1 = new QWidget;
  auto* l1 = new QVBoxLayout(tab1);
  ListView1 = new QTreeWidget;
  ListView1->setObjectName(QStringLiteral("ListView1"));
  ListView1->setRootIsDecorated(false);
  ListView1->setAllColumnsShowFocus(true);
  ListView1->setUniformRowHeights(true);
  ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
  ListView1->setAlternatingRowColors(true);
  ListView1->header()->setStretchLastSection(true);
  ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
  // The filter sees key presses before the list does, so Enter and Delete can act on the selected
  // judge.
  ListView1->installEventFilter(this);
  l1->addWidget(ListView1, 1);
  Check2 = new QCheckBox(QStringLiteral("Подписывает прототоколы"));
  Check2->setObjectName(QStringLiteral("Check2"));
  l1->addWidget(Check2);
  auto* bj = new QGridLayout;
  static const char* const jCaptions[8] = {"Добавить",    "Изменить", "Удалить",   "Сдвиг вниз",
                                           "Сдвиг вверх", "Бригада",  "Загрузить", "Выгрузить"};
  // The index ties four things together: the caption, the place in Command2, the grid cell (row,
  // column) and the case in judgeCommand. Reordering one of them means reordering all. Button 3,
  // down, gets cell {1, 3}, right under button 4, up, at {0, 3}.
  for (int i = 0; i < 8; ++i) {
    Command2[size_t(i)] = new QPushButton(QString::fromUtf8(jCaptions[i]));
    Command2[size_t(i)]->setObjectName(QStringLiteral("Command2(%1)").arg(i));
    // Push buttons in a dialog are auto-default otherwise, and Enter pressed in a field could then
    // trigger one of them.
    Command2[size_t(i)]->setAutoDefault(false);
    // Moves stand together at the end of each row: up above down.
    static const int cell[8][2] = {{0, 0}, {0, 1}, {0, 2}, {1, 3}, {0, 3}, {1, 0}, {1, 1}, {1, 2}};
    bj->addWidget(Command2[size_t(i)], cell[i][0], cell[i][1]);
    connect(Command2[size_t(i)], &QPushButton::clicked, this, [this, i] { judgeCommand(i); });
  }
  Command2[3]->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
  Command2[4]->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
  l1->addLayout(bj);
  SSTab1->addTab(tab1, QStringLiteral("Судейская бригада"));

  // ---- tab 2: logo
  auto* tab2 = new QWidget;
  auto* l2 = new QVBoxLayout(tab2);
  auto* fLogo = new QGroupBox(QStringLiteral("Логотип соревнования"));
  auto* hl = new QHBoxLayout(fLogo);
  auto* bl = new QVBoxLayout;
  static const char* const lCaptions[4] = {"Загрузить из файла", "Вставить из буфера",
                                           "Копировать в буфер", "Очистить"};
  for (int i = 0; i < 4; ++i) {
    Command3[size_t(i)] = new QPushButton(QString::fromUtf8(lCaptions[i]));
    Command3[size_t(i)]->setObjectName(QStringLiteral("Command3(%1)").arg(i));
    Command3[size_t(i)]->setAutoDefault(false);
    bl->addWidget(Command3[size_t(i)]);
  }
  bl->addStretch();
  hl->addLayout(bl);
  auto* fView = new QGroupBox(QStringLiteral("Вид"));
  auto* vv = new QVBoxLayout(fView);
  Picture3 = new QFrame;
  Picture3->setObjectName(QStringLiteral("Picture3"));
  // The frame keeps the size of the largest logo, so the page does not move while the slider
  // resizes the picture inside it.
  Picture3->setFixedSize(kLogoMax, kLogoMax);
  Picture3->setFrameShape(QFrame::StyledPanel);
  // The label is a plain child without a layout, which leaves sliderMoved free to set its
  // geometry.
  Image1 = new QLabel(Picture3);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setScaledContents(true);
  Image1->setFrameShape(QFrame::Box);
  Image1->setContextMenuPolicy(Qt::CustomContextMenu);
  auto* hv = new QHBoxLayout;
  hv->addStretch();
  hv->addWidget(Picture3);
  hv->addStretch();
  vv->addLayout(hv);
  auto* hs = new QHBoxLayout;
  hs->addWidget(new QLabel(QStringLiteral("Размер логотипа:")));
  Slider1 = new QSlider(Qt::Horizontal);
  Slider1->setObjectName(QStringLiteral("Slider1"));
  Slider1->setRange(kLogoMin, kLogoMax);
  Slider1->setSingleStep(1);
  Slider1->setPageStep(5);
  // The slider is not connected yet, so this value does not reach sliderMoved; Form_Load makes
  // that first call itself.
  Slider1->setValue(kLogoDefault);
  hs->addWidget(Slider1, 1);
  Label6 = new QLabel(logoSizeText(kLogoDefault));
  Label6->setObjectName(QStringLiteral("Label6"));
  Label6->setMinimumWidth(70);
  hs->addWidget(Label6);
  vv->addLayout(hs);
  Check1 = new QCheckBox(QStringLiteral("Печатать логотип в документах"));
  Check1->setObjectName(QStringLiteral("Check1"));
  vv->addWidget(Check1);
  hl->addWidget(fView, 1);
  l2->addWidget(fLogo);
  l2->addStretch();
  SSTab1->addTab(tab2, QStringLiteral("Логотип турнира"));

  // ---- tab 3: ranking
  auto* tab3 = new QWidget;
  auto* l3 = new QVBoxLayout(tab3);
  auto* fRank = new QGroupBox(QStringLiteral(
      "Распределение мест при совпадении оценок (только для Художественной гимнастики)*"));
  auto* lr = new QVBoxLayout(fRank);
  // Builds one question with two exclusive answers. The position in `opt` carries the meaning for
  // loading and saving: Option1[0] is skipPos, Option2[1] is checkEad and Option3[1] is judgeSum.
  auto group = [&](const char* title, const char* a, const char* b,
                   std::array<QRadioButton*, 2>& opt, const char* name) {
    auto* g = new QGroupBox(QString::fromUtf8(title));
    auto* v = new QVBoxLayout(g);
    auto* bg = new QButtonGroup(g);
    opt[0] = new QRadioButton(QString::fromUtf8(a));
    opt[1] = new QRadioButton(QString::fromUtf8(b));
    for (int i = 0; i < 2; ++i) {
      opt[size_t(i)]->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i));
      bg->addButton(opt[size_t(i)], i);
      v->addWidget(opt[size_t(i)]);
    }
    lr->addWidget(g);
  };
  group("Следующее место при совпвдении оценок (для всех дисциплин)",
        "1-1-3 (пропускать следующую позицию)", "1-1-2 (не пропускать следующую позицию)", Option1,
        "Option1");
  group("Проверка при совпадении оценок", "При совпадении оценок просто делить место",
        "При совпадении оценок проверять, у кого больше E-A-D", Option2, "Option2");
  group("Расчет оценки D для упражнений БП (для индивидуальных в Художественной гимнастике!)",
        "Среднее арифмитическое оценок двух бригад (DB1DB2 + DB3DB4)/2 (Российские Правила)",
        "Сумма оценок двух бригад DB1DB2 + DB3DB4", Option3, "Option3");
  auto* rnote = new QLabel(QStringLiteral(
      "*Для остальных дисциплин ранжирование производится в соответствии с их правилами"));
  rnote->setWordWrap(true);
  lr->addWidget(rnote);
  l3->addWidget(fRank);
  l3->addStretch();
  SSTab1->addTab(tab3, QStringLiteral("Ранжирование"));

  // ---- button bar
  auto* bar = new QHBoxLayout;
  auto tool = [&](const QString& name, const QString& text, const QString& tip,
                  QStyle::StandardPixmap pic) {
    auto* b = new QToolButton;
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(tip);
    b->setIcon(style()->standardIcon(pic));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setMinimumHeight(32);
    return b;
  };
  Command4 = tool(QStringLiteral("Command4"), QStringLiteral("Общая информация"),
                  QStringLiteral("Сформировать документ \"Общая информация\""),
                  QStyle::SP_FileDialogDetailedView);
  bar->addWidget(Command4);
  bar->addStretch();
  core::SaveExitLook look;
  look.saveTip = QStringLiteral("Сохранить соревнование");
  look.saveText = QStringLiteral("Сохранить");
  look.exitText = QStringLiteral("Выход");
  look.saveFirst = true;
  core::addSaveExit(*bar, Command1, look);
  // Of one size with the document button beside them.
  for (QToolButton* b : Command1) {
    b->setIconSize(Command4->iconSize());
    b->setMinimumHeight(Command4->minimumHeight());
  }
  top->addLayout(bar);

  // ---- signals
  connect(Text1, &QLineEdit::textChanged, this, &frmEvent::markChanged);
  // editTextChanged covers typing, and activated covers a choice from the list, even when the
  // chosen entry equals the text already there.
  for (QComboBox* c : {Combo1, Combo2, Combo3, Combo4}) {
    connect(c, &QComboBox::editTextChanged, this, &frmEvent::markChanged);
    connect(c, &QComboBox::activated, this, &frmEvent::markChanged);
  }
  for (QDateEdit* d : DTPicker1)
    connect(d, &QDateEdit::dateChanged, this, [this] {
      markChanged();
      showDayCount();
    });
  // clicked comes only from the user, not from setChecked, so filling these controls from the
  // database raises no change.
  connect(Check1, &QCheckBox::clicked, this, &frmEvent::markChanged);
  for (QRadioButton* o : Option3) connect(o, &QRadioButton::clicked, this, &frmEvent::markChanged);
  for (QRadioButton* o : Option1)
    connect(o, &QRadioButton::clicked, this, &frmEvent::rankingClicked);
  for (QRadioButton* o : Option2)
    connect(o, &QRadioButton::clicked, this, &frmEvent::rankingClicked);
  connect(Command1[0], &QToolButton::clicked, this, [this] { SaveEvent(); });
  connect(Command1[1], &QToolButton::clicked, this, [this] { exitCard(); });
  connect(Command4, &QToolButton::clicked, this, &frmEvent::Command4_Click);
  connect(Command3[0], &QPushButton::clicked, this, &frmEvent::mnuLoad_Click);
  connect(Command3[1], &QPushButton::clicked, this, &frmEvent::mnuPaste_Click);
  connect(Command3[2], &QPushButton::clicked, this, &frmEvent::mnuCopy_Click);
  connect(Command3[3], &QPushButton::clicked, this, &frmEvent::mnuClear_Click);
  connect(Slider1, &QSlider::valueChanged, this, &frmEvent::sliderMoved);
  connect(Image1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { logoPopup(Image1->mapToGlobal(p)); });
  // Tab 1 is the judges page. The first row is selected while filling_ mutes the handlers, so the
  // check box is brought up to date when the page opens.
  connect(SSTab1, &QTabWidget::currentChanged, this, [this](int i) {
    if (i == 1) showCheckOfSelected();
  });
  connect(ListView1, &QTreeWidget::itemClicked, this, [this] { showCheckOfSelected(); });
  // Clearing, filling and moving rows also change the current item; those steps raise filling_ and
  // set the check box themselves where needed.
  connect(ListView1, &QTreeWidget::currentItemChanged, this, [this] {
    if (!filling_) showCheckOfSelected();
  });
  connect(ListView1, &QTreeWidget::itemChanged, this, &frmEvent::rowCheckChanged);
  connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this] { editSelected(); });
  connect(ListView1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { judgesPopup(ListView1->viewport()->mapToGlobal(p)); });
  // toggled also fires on setChecked, unlike clicked, which is why code that only displays a state
  // goes through setCheck2.
  connect(Check2, &QCheckBox::toggled, this, &frmEvent::check2Toggled);

  const core::Commands& cmds = core::commands();
  // The two buttons run commands of the main program and stay disabled where those commands are
  // not registered.
  Command4->setEnabled(cmds.has(cmd::EventInfo));
  Command2[5]->setEnabled(cmds.has(cmd::JudgesTeam));

  // Tab order as the fields stand on the page; typing starts in the name.
  QWidget* order[] = {Text1, Combo1, Combo2, Combo3, DTPicker1[0], DTPicker1[1], Combo4};
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
  Text1->setFocus();

  // Loading comes after the connections on purpose: setting the slider from the stored size has to
  // reach sliderMoved, which lays out the picture.
  Form_Load();
  resize(760, 560);
}

frmEvent::~frmEvent() = default;

// ---------------------------------------------------------------- loading

void frmEvent::Form_Load() {
  loading_ = true;
  SSTab1->setCurrentIndex(0);
  MakeJudgesHeader();
  // Called directly because no slider signal has arrived so far; without it the picture would have
  // no place and size for a new event.
  sliderMoved(Slider1->value());
  try {
    // The lists only offer suggestions, so a failure here is reported and loading goes on.
    FillCityCombo();
  } catch (const data::DbError& e) {
    dbError(e, this);
  }
  // The starting answers for a new event: places without gaps (1-1-2), ties simply shared, and the
  // average of the two D panels. loadEvent replaces them with the stored ones.
  Option1[1]->setChecked(true);
  Option2[0]->setChecked(true);
  Option3[0]->setChecked(true);
  if (core::state().AddEvent) {
    const auto dates =
        g_preset.value_or(std::make_pair(QDate::currentDate(), QDate::currentDate()));
    // Cleared after use, so the next new event does not inherit these dates.
    g_preset.reset();
    DTPicker1[0]->setDate(dates.first);
    DTPicker1[1]->setDate(dates.second);
    showDayCount();
  } else {
    try {
      loadEvent();
    } catch (const data::DbError& e) {
      dbError(e, this);
    }
  }
  // Whatever was set during loading counts as the saved state, so leaving the card untouched finds
  // nothing marked as changed.
  ChangeEv = false;
  logoChanged = false;
  loading_ = false;
}

// Offers the distinct values of earlier events in each box: cities, places, organizers and
// contacts.
void frmEvent::FillCityCombo() {
  data::Database& db = core::db();
  const std::pair<QComboBox*, const char*> lists[] = {{Combo1, fld::EVENT_CITY},
                                                      {Combo2, fld::EVENT_PLACE},
                                                      {Combo3, fld::EVENT_ORGANIZER},
                                                      {Combo4, fld::EVENT_SEC}};
  for (const auto& [box, field] : lists) {
    const QSignalBlocker b(box);
    box->clear();
    for (const QVariant& v : db.distinct(Table::EVENTS, QLatin1String(field)))
      box->addItem(v.toString());
    // The first item added to an empty combo box becomes current and fills the edit line, so the
    // line has to be emptied again afterwards.
    box->setEditText(QString());
  }
}

// Puts the event under CurKey into the fields. Null columns are skipped and leave the field as
// Form_Load set it up.
void frmEvent::loadEvent() {
  data::Database& db = core::db();
  const QString key = core::state().CurKey;
  // Done before the row is looked up, so the dates are locked even when the event is not found.
  // They belong to the day rows and updateEvent does not write them.
  for (QDateEdit* d : DTPicker1) d->setEnabled(false);
  const auto row = db.first(Table::EVENTS, data::keyIs(Table::EVENTS, key));
  if (!row) {
    platform::msgBox(QStringLiteral("Соревнование не найдено в базе данных!"), Buttons::Ok,
                     Icon::Exclamation, QString(), this);
    return;
  }
  auto put = [&](QComboBox* c, const char* f) {
    if (!row->isNull(QLatin1String(f))) c->setEditText(row->text(QLatin1String(f)));
  };
  if (!row->isNull(fld::EVENT_NAME)) Text1->setText(row->text(fld::EVENT_NAME));
  put(Combo2, fld::EVENT_PLACE);
  put(Combo1, fld::EVENT_CITY);
  put(Combo3, fld::EVENT_ORGANIZER);
  const QDate s = data::parseDateText(row->text(fld::EVENT_START));
  const QDate e = data::parseDateText(row->text(fld::EVENT_END));
  // A stored text that does not parse as a date leaves the picker at its own value.
  if (s.isValid()) DTPicker1[0]->setDate(s);
  if (e.isValid()) DTPicker1[1]->setDate(e);
  showDayCount();
  put(Combo4, fld::EVENT_SEC);
  if (!row->isNull(fld::EVENT_LOGO_PRINT))
    Check1->setChecked(row->integer(fld::EVENT_LOGO_PRINT) != 0);
  (row->yes(fld::EVENT_SKIP_POS) ? Option1[0] : Option1[1])->setChecked(true);
  (row->yes(fld::EVENT_CHECK_EAD) ? Option2[1] : Option2[0])->setChecked(true);
  // A stored size outside the slider's range is drawn to the nearer end. Setting the value also
  // runs sliderMoved, which places the picture.
  if (!row->isNull(fld::EVENT_LOGO_DIM))
    Slider1->setValue(std::clamp(int(row->integer(fld::EVENT_LOGO_DIM)), kLogoMin, kLogoMax));
  (row->text(fld::EVENT_JUDGE) == QLatin1String("1") ? Option3[1] : Option3[0])->setChecked(true);
  setLogo(pictureFromBytes(row->bytes(fld::EVENT_LOGO)));
  // True when a participant in this event's branch has a result above zero; rankingClicked uses it
  // to decide whether its notice is needed.
  resultsPresent = db.count(Table::GIRLS, data::branchOf(Table::GIRLS, key) &&
                                              data::Where(QStringLiteral("GIRL_RESULT > 0"))) > 0;
  FillJudgesList();
}

// Follows each date change. An end one day before the start shows -2, and SaveEvent then refuses
// the dates.
void frmEvent::showDayCount() {
  Label3->setText(QString::number(dayCount(DTPicker1[0]->date(), DTPicker1[1]->date())));
}

// The common target of the field signals. Setting texts and dates from code emits the same
// signals, so they are ignored while the card loads.
void frmEvent::markChanged() {
  if (!loading_) ChangeEv = true;
}

// Besides marking the change, this tells the user that results already entered are not
// recalculated by the click itself; without results there is nothing to say.
void frmEvent::rankingClicked() {
  if (loading_) return;
  ChangeEv = true;
  if (resultsPresent)
    platform::msgBox(
        QStringLiteral(
            "Если есть уже выставленные оценки, то введите заново любую оценку любого участника "
            "группы, тогда все результаты группы будут пересчитаны по выбранному алгоритму."),
        Buttons::Ok, Icon::Information, QString(), this);
}

// ---------------------------------------------------------------- saving

EventCard frmEvent::cardData() const {
  EventCard c;
  c.name = Text1->text();
  c.city = Combo1->currentText();
  c.place = Combo2->currentText();
  c.organizer = Combo3->currentText();
  c.contacts = Combo4->currentText();
  c.start = DTPicker1[0]->date();
  c.end = DTPicker1[1]->date();
  c.logoPrint = Check1->isChecked() ? 1 : 0;
  c.logoDim = Slider1->value();
  c.skipPos = Option1[0]->isChecked();
  c.checkEad = Option2[1]->isChecked();
  c.judgeSum = Option3[1]->isChecked();
  return c;
}

// Saves in a fixed order: normalise the name, check, write, update the tree, clear the flags.
// False means that nothing was accepted, and the flags stay up so the changes still count as
// unsaved.
bool frmEvent::SaveEvent() {
  // The quotes are replaced in the field itself before cardData reads it, so the database, the
  // tree and the card show the same name.
  const QString name = data::typographQuotes(Text1->text());
  if (name != Text1->text()) {
    const QSignalBlocker b(Text1);
    Text1->setText(name);
  }
  EventCard c = cardData();
  const EventCheck chk = checkEvent(c);
  if (chk != EventCheck::Ok) {
    platform::msgBox(checkMessage(chk), Buttons::Ok, Icon::Exclamation, QString(), this);
    SSTab1->setCurrentIndex(0);
    // Takes the user to the field that failed, on the first tab; the last branch is the missing
    // place, the only result left.
    QWidget* focus = chk == EventCheck::NoName           ? static_cast<QWidget*>(Text1)
                     : chk == EventCheck::EndBeforeStart ? static_cast<QWidget*>(DTPicker1[1])
                     : chk == EventCheck::NoCity         ? static_cast<QWidget*>(Combo1)
                                                         : static_cast<QWidget*>(Combo2);
    focus->setFocus();
    return false;
  }
  // Moving the slider counts as a logo change too, because the stored picture is produced for the
  // slider's size.
  if (logoChanged) {
    W1 = H1 = int(platform::toTwips(Slider1->value()));
    c.logo = logoBytes();
  }
  core::MainState& st = core::state();
  core::MainWindow* mw = core::mainWindow();
  // Without a main window the event is still written; only the steps on the tree are left out.
  QTreeWidget* tv = mw ? mw->treeView() : nullptr;
  try {
    if (st.AddEvent) {
      const CreatedEvent ev = createEvent(core::db(), c);
      // From here on the card works as an edit of the new event: a second save goes to updateEvent
      // and does not create another one. Had createEvent thrown, AddEvent would still be set and a
      // new attempt would create the event.
      st.CurKey = ev.key;
      st.AddEvent = false;
      datesAsEdit();
      if (tv) {
        std::vector<tree::NodeData> nodes;
        const int pic = tree::eventPicture(std::nullopt, QStringLiteral("0"));
        // The event node, with no parent, goes in ahead of its days, which name its key as their
        // parent.
        nodes.push_back({ev.key, QString(), true, ev.fullName, pic, pic});
        qint64 n = 0;
        for (const NewDay& d : ev.days)
          nodes.push_back({d.key, ev.key, false, d.name, 17, 17, ++n});
        tree::addNodes(*tv, nodes, st.iml);
        if (QTreeWidgetItem* node = tree::FindNode(*tv, ev.key)) node->setExpanded(true);
        mw->SelectNode(ev.key);
        mw->tvTreeView_NodeClick();
      }
    } else {
      const QString full = updateEvent(core::db(), st.CurKey, c);
      if (tv)
        if (QTreeWidgetItem* node = tree::FindNode(*tv, st.CurKey)) {
          // The caption is kept twice, as the shown text and under the tag role, so both have to
          // change together.
          node->setText(0, full);
          node->setData(0, core::kNodeTagRole, full);
        }
      // The status line names the event being edited: it shows it as saved.
      if (mw) tree::showEventStatus(mw->widget(), core::db(), st.CurKey);
    }
  } catch (const data::DbError& e) {
    dbError(e, this);
    return false;
  }
  if (tv) {
    // The full name begins with the date and ends with the name, so a new or renamed event can
    // belong at another place in the tree.
    tree::SortTree(*tv);
    mw->CalcGirls();
    tree::SetTvForeColor(*tv, st.tvForeColor);
  }
  ChangeEv = false;
  logoChanged = false;
  return true;
}

void frmEvent::datesAsEdit() {
  // The days now exist: dates change through the day settings, as in an
  // edit opening, so the caption and the stored dates stay in step.
  for (QDateEdit* d : DTPicker1) d->setEnabled(false);
}

// Saves first and runs the command only on success, so the document is made from a stored event
// that matches the card. The event's node is selected before the command runs.
void frmEvent::Command4_Click() {
  if (core::state().AddEvent) {
    platform::msgBox(kSaveFirst, Buttons::Ok, Icon::None, QString(), this);
    return;
  }
  if (!SaveEvent()) return;
  if (core::MainWindow* mw = core::mainWindow()) mw->SelectNode(core::state().CurKey);
  core::commands().run(cmd::EventInfo);
}

// ---------------------------------------------------------------- judges list

void frmEvent::MakeJudgesHeader() {
  static const char* const caps[jcCount] = {"Ф.И.О.", "Город",   "Категория", "Роль",
                                            fld::ID,  "Область", "Звание"};
  // Twips of the list's design, widened by half for today's fonts, yet
  // narrow enough that the card shows no horizontal scroll bar; the last
  // column takes what is left.
  static const int widths[jcCount] = {3400, 1350, 1200, 2000, 0, 1600, 900};
  QStringList labels;
  for (const char* c : caps) labels << QString::fromUtf8(c);
  ListView1->setColumnCount(jcCount);
  ListView1->setHeaderLabels(labels);
  for (int i = 0; i < jcCount; ++i) ListView1->setColumnWidth(i, platform::twips(widths[i]));
  // The id column stays in the list, unseen, because the rows are matched to the database by it.
  ListView1->setColumnHidden(jcId, true);
  // Moves the region next to the city in the display only. Logical column numbers do not change,
  // so text(jcRegion) still reads the right cell.
  ListView1->header()->moveSection(ListView1->header()->visualIndex(jcRegion), 2);
}

// Rebuilds the list from the database. It runs under filling_, so the check marks being set are
// not written back as if the user had clicked them.
void frmEvent::FillJudgesList() {
  filling_ = true;
  ListView1->clear();
  // clear() deletes the rows, and the pointer would otherwise lead to a deleted item.
  itmX = nullptr;
  try {
    data::Database& db = core::db();
    const QString key = core::state().CurKey;
    // Has to precede the reading, so that panelOf works on the repaired positions.
    repairPositions(db, key);
    for (const Judge& j : panelOf(db, key)) {
      auto* it = new QTreeWidgetItem(ListView1);
      setItemJudge(it, j);
    }
  } catch (const data::DbError& e) {
    dbError(e, this);
  }
  if (ListView1->topLevelItemCount() > 0) ListView1->setCurrentItem(ListView1->topLevelItem(0));
  filling_ = false;
}

// The ids from top to bottom. This sequence is what storeOrder and deleteJudge receive as the
// order of the panel.
std::vector<qint64> frmEvent::listIds() const {
  std::vector<qint64> ids;
  for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
    ids.push_back(ListView1->topLevelItem(i)->text(jcId).toLongLong());
  return ids;
}

// Stores the order of the whole list, not just of the row that moved; an empty list has nothing to
// store.
void frmEvent::CountPos() {
  if (ListView1->topLevelItemCount() == 0) return;
  try {
    storeOrder(core::db(), listIds());
  } catch (const data::DbError& e) {
    dbError(e, this);
  }
}

// Moves the selected judge by Dr rows, 1 down and -1 up, and stores the new order at once. At
// either end of the list the call does nothing: row 0 with Dr = -1 gives j = -1 and returns.
void frmEvent::G_Move(int Dr) {
  QTreeWidgetItem* it = ListView1->currentItem();
  if (!it || ListView1->topLevelItemCount() == 0) return;
  const int i = ListView1->indexOfTopLevelItem(it);
  const int j = i + Dr;
  if (j < 0 || j >= ListView1->topLevelItemCount()) return;
  filling_ = true;
  // Taking an item out does not delete it, and its texts and check mark go with it. With the row
  // at 2 and Dr = -1 it leaves index 2 and is inserted at 1.
  ListView1->takeTopLevelItem(i);
  ListView1->insertTopLevelItem(j, it);
  ListView1->setCurrentItem(it);
  filling_ = false;
  ListView1->setFocus();
  CountPos();
}

// Adds a row at the end, selects it and keeps it in itmX. It only changes the display and writes
// nothing to the database.
QTreeWidgetItem* frmEvent::appendJudge(const Judge& j) {
  filling_ = true;
  auto* it = new QTreeWidgetItem(ListView1);
  setItemJudge(it, j);
  itmX = it;
  ListView1->setCurrentItem(it);
  ListView1->scrollToItem(it);
  filling_ = false;
  // The selection handler was muted by filling_, so the check box has to be set here.
  setCheck2(j.sign);
  return it;
}

// Shows a state without acting on it: with signals blocked, check2Toggled does not run and nothing
// is stored.
void frmEvent::setCheck2(bool on) {
  const QSignalBlocker b(Check2);
  Check2->setChecked(on);
}

void frmEvent::showCheckOfSelected() {
  QTreeWidgetItem* it = ListView1->currentItem();
  if (ListView1->topLevelItemCount() == 0 || !it) return;
  setCheck2(it->checkState(0) == Qt::Checked);
}

// Passes the check box on to the selected row and stores the sign at once, without waiting for
// SaveEvent. With an empty list the tick is taken back, since there is no judge it could apply to.
void frmEvent::check2Toggled(bool on) {
  if (ListView1->topLevelItemCount() == 0) {
    setCheck2(false);
    return;
  }
  QTreeWidgetItem* it = ListView1->currentItem();
  if (!it) return;
  // Without the flag the row's own signal would run rowCheckChanged and store the same sign a
  // second time.
  filling_ = true;
  it->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
  filling_ = false;
  try {
    setJudgeSign(core::db(), it->text(jcId).toLongLong(), on);
  } catch (const data::DbError& e) {
    dbError(e, this);
  }
}

// The opposite way to check2Toggled: a tick in the row goes to the check box and the database.
// itemChanged reports every column, so anything but column 0 is ignored.
void frmEvent::rowCheckChanged(QTreeWidgetItem* it, int column) {
  if (filling_ || column != 0 || !it) return;
  const bool on = it->checkState(0) == Qt::Checked;
  filling_ = true;
  // A row can be ticked while another is selected. Selecting it makes the check box below speak of
  // the row just changed.
  ListView1->setCurrentItem(it);
  filling_ = false;
  setCheck2(on);
  try {
    setJudgeSign(core::db(), it->text(jcId).toLongLong(), on);
  } catch (const data::DbError& e) {
    dbError(e, this);
  }
}

void frmEvent::editSelected() {
  if (ListView1->topLevelItemCount() == 0 || !ListView1->currentItem()) return;
  // Set before the dialog is constructed, in the same way as judgeCommand sets it to true for a
  // new judge.
  addNew = false;
  frmEventJudge card(this);
  card.exec();
}

void frmEvent::deleteSelected() {
  QTreeWidgetItem* it = ListView1->currentItem();
  if (ListView1->topLevelItemCount() == 0 || !it) return;
  const Answer a = platform::msgBox(
      QStringLiteral("Удалить судью \"") + it->text(jcName) + QStringLiteral("\" ?"),
      Buttons::YesNo, Icon::Question, QString(), this);
  if (a != Answer::Yes) return;
  // The id has to be read now, because the item is deleted before the database call.
  const qint64 id = it->text(jcId).toLongLong();
  filling_ = true;
  // Drops the remembered row if it is the one about to go, so that itmX does not point to a
  // deleted item.
  if (itmX == it) itmX = nullptr;
  delete it;
  filling_ = false;
  try {
    // The row has already left the list, so listIds() gives the remaining judges in their order.
    deleteJudge(core::db(), id, listIds());
  } catch (const data::DbError& e) {
    dbError(e, this);
  }
  // Another row may have become current while the handlers were muted, so the check box is set for
  // it now.
  showCheckOfSelected();
}

// Runs the button with the given index. Adding and loading need a stored event and stop with a
// message while AddEvent is set; the others work on rows that are already in the list.
void frmEvent::judgeCommand(int index) {
  const bool unsaved = core::state().AddEvent;
  switch (index) {
    case 0:
      if (unsaved) {
        platform::msgBox(kSaveFirst, Buttons::Ok, Icon::None, QString(), this);
        return;
      }
      addNew = true;
      {
        frmEventJudge card(this);
        card.exec();
      }
      break;
    case 1: editSelected(); break;
    case 2: deleteSelected(); break;
    case 3: G_Move(1); break;
    case 4: G_Move(-1); break;
    case 5:
      if (ListView1->topLevelItemCount() == 0) {
        platform::msgBox(kNoJudges, Buttons::Ok, Icon::Exclamation, QString(), this);
        return;
      }
      if (core::MainWindow* mw = core::mainWindow()) mw->SelectNode(core::state().CurKey);
      // CallFrom marks the call as coming from the judges list, for the length of this command
      // only; it goes back to 0 straight after.
      core::state().CallFrom = core::kCallFromJudges;
      core::commands().run(cmd::JudgesTeam);
      core::state().CallFrom = 0;
      break;
    case 6:
      if (unsaved) {
        platform::msgBox(kSaveFirst, Buttons::Ok, Icon::None, QString(), this);
        return;
      }
      {
        frmOpenJudges w(this);
        w.exec();
      }
      break;
    case 7: toExcel(); break;
    default: break;
  }
}

// The menu belongs to the popup host, so its items are set anew before each showing: editing and
// deleting need a row, adding does not. Without a host or the menu nothing appears.
void frmEvent::judgesPopup(const QPoint& global) {
  core::PopupHost* host = core::popupHost();
  if (!host || !host->popup(10)) return;
  const bool rows = ListView1->topLevelItemCount() > 0;
  if (QAction* a = host->item(QStringLiteral("mnuEditJ"))) a->setEnabled(rows);
  if (QAction* a = host->item(QStringLiteral("mnuDelJ"))) a->setEnabled(rows);
  if (QAction* a = host->item(QStringLiteral("mnuAddJ"))) a->setEnabled(true);
  host->popup(10)->exec(global);
}

bool frmEvent::eventFilter(QObject* o, QEvent* e) {
  if (o == ListView1 && e->type() == QEvent::KeyPress) {
    const int k = static_cast<QKeyEvent*>(e)->key();
    // Return is the main key and Enter the one on the keypad. Reporting the event as handled keeps
    // it from travelling on to the dialog, where Enter would press a default button.
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
      editSelected();
      return true;
    }
    if (k == Qt::Key_Delete) {
      deleteSelected();
      return true;
    }
  }
  return QDialog::eventFilter(o, e);
}

// Sends the list to a spreadsheet through the shared document run. The card supplies two
// callbacks: one asks for confirmation, the other fills the sheet and reports a step for each
// judge.
void frmEvent::toExcel() {
  const int n = ListView1->topLevelItemCount();
  if (n == 0) {
    platform::msgBox(kNoJudges, Buttons::Ok, Icon::Exclamation, QString(), this);
    return;
  }
  documents::DocumentRun run;
  run.output = documents::DocumentRun::Output::Unsaved;
  run.fileName = QStringLiteral("Судейская бригада");
  run.progressTitle = QStringLiteral("Выгрузка в Excel");
  run.owner = this;
  run.options = [this] {
    return platform::msgBox(QStringLiteral("Выгрузить таблицу в Excel?"), Buttons::YesNo,
                            Icon::Question, QString(), this) == Answer::Yes;
  };
  run.fill = [this, n](office::Workbook& wb, documents::Progress& progress) {
    std::vector<Judge> judges;
    // The judges come from the rows on screen, in their displayed order, not from a new query.
    for (int i = 0; i < n; ++i) judges.push_back(judgeOfItem(ListView1->topLevelItem(i)));
    progress.setRange(n);
    buildJudgesSheet(wb.sheet(1), Text1->text(), judges, [&](int i) { progress.setStep(i); });
  };
  documents::runDocument(run);
}

// ---------------------------------------------------------------- logo

void frmEvent::setLogo(const QImage& img) {
  logo_ = img;
  if (img.isNull())
    Image1->clear();
  else
    Image1->setPixmap(QPixmap::fromImage(img));
}

// Produces the stored form from the unscaled picture and the current slider value, so repeated
// resizing does not wear the picture down.
QByteArray frmEvent::logoBytes() const { return storedLogo(logo_, Slider1->value()); }

void frmEvent::sliderMoved(int n) {
  // Centres a square of side n in the frame: in a frame 120 wide, n = 80 leaves (120 - 80) / 2 =
  // 20 on each side.
  Image1->setGeometry((Picture3->width() - n) / 2, (Picture3->height() - n) / 2, n, n);
  Label6->setText(logoSizeText(n));
  // During loading the slider is set from the stored size, which is no change by the user.
  if (!loading_) logoChanged = true;
}

void frmEvent::OpenPicture() {
  const QString path = platform::openFileName(
      this, QStringLiteral("Open"), QString(),
      QStringLiteral("Файлы изображения (*.bmp *.gif *.jpg *.jpeg *.tif *.tiff *.png)"));
  // A cancelled dialog keeps the present logo, and so does a file that cannot be read, further
  // down.
  if (path.isEmpty()) return;
  const LoadedPicture p = loadPictureFile(path);
  if (p.image.isNull()) {
    platform::msgBox(p.error, Buttons::Ok, Icon::Exclamation, QString(), this);
    return;
  }
  setLogo(p.image);
}

void frmEvent::PastePicture() {
  const QMimeData* md = QApplication::clipboard()->mimeData();
  QImage img;
  if (md && md->hasImage()) img = qvariant_cast<QImage>(md->imageData());
  setLogo(img);
}

void frmEvent::CopyPicture() {
  QClipboard* cb = QApplication::clipboard();
  cb->clear();
  // The copy has the size chosen with the slider and is stretched to a square, as the label shows
  // it; logo_ itself is not altered.
  if (!logo_.isNull())
    cb->setImage(logo_.scaled(Slider1->value(), Slider1->value(), Qt::IgnoreAspectRatio,
                              Qt::SmoothTransformation));
}

void frmEvent::DelPicture() { setLogo(QImage()); }

void frmEvent::logoPopup(const QPoint& global) {
  core::PopupHost* host = core::popupHost();
  if (!host || !host->popup(11)) return;
  const QMimeData* md = QApplication::clipboard()->mimeData();
  // Pasting is offered only when the clipboard holds an image at the moment the menu opens, so the
  // state is worked out each time.
  if (QAction* a = host->item(QStringLiteral("mnuPasteL"))) a->setEnabled(md && md->hasImage());
  if (QAction* a = host->item(QStringLiteral("mnuClearL"))) a->setEnabled(true);
  if (QAction* a = host->item(QStringLiteral("mnuCopyL"))) a->setEnabled(true);
  host->popup(11)->exec(global);
}

}  // namespace event
