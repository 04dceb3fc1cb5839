#include "participants/frmgirl.h"

#include <algorithm>
#include <iterator>

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/app.h"
#include "core/commandids.h"
#include "core/commands.h"
#include "core/discipline.h"
#include "core/mainstate.h"
#include "core/popuphost.h"
#include "core/settingkeys.h"
#include "data/database.h"
#include "data/fields.h"
#include "data/records.h"
#include "groups/flowlogic.h"
#include "documents/cards/cardframe.h"
#include "documents/programme/teampresentation.h"
#include "documents/register.h"
#include "participants/memberimport.h"
#include "platform/dialogs.h"
#include "platform/twips.h"
#include "platform/wheel.h"
#include "scoring/kata/sheet.h"
#include "scoring/kata/store.h"
#include "tree/icons.h"
#include "tree/values.h"

namespace participants {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }
using core::Sport;
using data::Table;
namespace cmd = core::cmd;

constexpr core::keys::TextKey kUsePrompt{core::keys::UsePrompt, "0"};

QStringList grades() {
  return {QString(), S("3-й юн."), S("2-й юн."), S("1-й юн."), S("3-й"),          S("2-й"),
          S("1-й"),  S("КМС"),     S("МС"),      S("МСМК"),    S("Юный гимнаст"), S("Ю Г")};
}

QStringList birthYears() {
  QStringList years;
  const int now = QDate::currentDate().year();
  for (int y = now - 3; y >= now - 40; --y) years << QString::number(y);
  return years;
}

// The picture of an apparatus code in a choice box or a results row, from
// the main window's apparatus pictures; none for an empty slot, and none
// for artistic gymnastics, whose pictures the score panel keeps.
QPixmap apparatusPixmap(const core::Discipline& d, int code) {
  static const int kWomen[] = {7, 8, 9, 10, 11, 12, 13, 14};
  static const int kMen[] = {7, 15, 16, 17, 18, 19, 20, 14};
  static const int kDuet[] = {21, 22, 23, 0, 0, 0, 0, 0};
  static const int kTrio[] = {28, 29, 30, 0, 0, 0, 0, 0};
  core::PopupHost* host = core::popupHost();
  if (!host || code < 0 || code > 7 || d.is(Sport::ART)) return QPixmap();
  const int* table = d.is(Sport::MAN)         ? kMen
                     : d.rhythmic() && d.DUET ? kDuet
                     : d.rhythmic() && d.TRIO ? kTrio
                                              : kWomen;
  const QPixmap* pic = table[code] ? host->Picture7(table[code]) : nullptr;
  return pic ? *pic : QPixmap();
}

QIcon apparatusPicture(const core::Discipline& d, int code) {
  const QPixmap p = apparatusPixmap(d, code);
  return p.isNull() ? QIcon() : QIcon(p);
}

QIcon iconOf(const IconRef& r) {
  return r.kind == IconRef::List ? tree::listIcon(r.number) : tree::treeIcon(r.number, 16);
}

void grey(QWidget* w, bool enabled) {
  w->setEnabled(enabled);
  QPalette p = w->palette();
  p.setColor(QPalette::Base, enabled ? p.color(QPalette::Active, QPalette::Window).lighter(200)
                                     : p.color(QPalette::Button));
  w->setPalette(p);
}

QLabel* cell(QGridLayout* g, int row, int col, int rowSpan = 1, int colSpan = 1) {
  auto* l = new QLabel;
  l->setFrameShape(QFrame::Panel);
  l->setFrameShadow(QFrame::Sunken);
  l->setAlignment(Qt::AlignCenter);
  g->addWidget(l, row, col, rowSpan, colSpan);
  return l;
}

QLabel* caption(QGridLayout* g, const char* text, int row, int col, int rowSpan = 1,
                int colSpan = 1) {
  auto* l = new QLabel(S(text));
  g->addWidget(l, row, col, rowSpan, colSpan);
  return l;
}

}  // namespace

int& showRes() {
  static int value = 0;
  return value;
}

QString fixedPoint(const QVariant& v, int decimals) {
  if (v.isNull()) return QString();
  QString t = v.toString();
  if (t.isEmpty()) return QString();
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double x = t.toDouble(&ok);
  if (!ok) return QString();
  return QString::number(x, 'f', decimals);
}

frmGirl::frmGirl(const core::Context& ctx, QWidget* parent) : core::Card(parent), ctx_(ctx) {
  setObjectName(QStringLiteral("frmGirl"));
  setWindowTitle(S("Карточка гимнастки (команды)"));
  const core::MainState& st = mainState();
  d_ = st.discipline;
  AddGirl = st.AddGirl;
  build();

  // Layout of the discipline's controls; the group performance is known
  // later, so the rows are laid out for a team first.
  IsOFP = d_.is(Sport::OFP);
  layout_ = cardLayout(d_, true, IsOFP);
  MaxMember = layout_.maxMember;
  applyLayout();
  if (d_.is(Sport::ART)) grey(Combo4, false);
  // The category names are those of the group settings' list, in its order.
  if (layout_.ageNames)
    for (const groups::EstItem& c : groups::estCategories(QDate::currentDate().year()))
      AgeNames << c.text;

  Check5->setChecked(showRes() == 1);
  Check5_Click();

  // Keys from the selected tree node.
  const QString node = ctx_.selectedKey();
  if (!ctx_.db || node.isEmpty() ||
      !(node.endsWith(QLatin1Char('S')) || node.endsWith(QLatin1Char('F')))) {
    applyPresentation();
    return;
  }
  const QStringList parts = data::fullKeyOfNode(db(), node).split(QLatin1Char('.'));
  if (parts.size() >= 3) {
    EventKey = parts[0];
    DayKey = parts[1];
    GroupKey = parts[2];
  }
  if (node.endsWith(QLatin1Char('S'))) SubFlowKey = node;

  FillImageCombo();
  CheckAddOFP();
  QTreeWidgetItem* sel = ctx_.lv ? ctx_.lv->currentItem() : nullptr;
  if (sel) FlowName = sel->text(24);

  Check4->setChecked(core::keys::read(kUsePrompt) == QLatin1String("1"));
  Combo5->clear();
  ChangeMyVID();

  const auto group = db().first(Table::FLOWS, data::keyIs(Table::FLOWS, GroupKey));
  ResultsAge = group && core::isMixedArtGroup(group->integer(fld::FLOW_ART_AGE_NUMBER));

  if (AddGirl) {
    if (group) {
      FlowVert = int(group->integer(fld::FLOW_VERT));
      Check1->setChecked(group->integer(fld::FLOW_GROUP) == 1);
      NewStartN =
          db().count(Table::GIRLS, data::branchOf(Table::GIRLS, group->text(fld::FLOW_FULLKEY))) +
          1;
      EntryVids = {groupOrder(*group)};
    } else {
      EntryVids = {Order{-1, -1, -1, -1, -1, -1}};
    }
    Check7->setChecked(false);
    EntryGroupKeys = {GroupKey};
    EntryKeys = {QString()};
    Loading = true;
    const auto day = db().first(Table::DATES, data::keyIs(Table::DATES, DayKey));
    Combo5->addItem(day ? day->text(fld::DATE_VALUE) : QString());
    Combo5->setCurrentIndex(0);
    ShowEntry(0);
    for (QToolButton* b : Command3) b->setEnabled(false);
    if (layout_.newNameFromMembers) {
      Text1[0]->setReadOnly(true);
      Text1[0]->setText(S(kNewTeamNameHint));
    }
  } else {
    ImageCombo3->setEnabled(false);
    Loading = true;
    LoadCard();
    CheckButtons();
    Loading = false;
  }
  applyPresentation();
  if (d_.is(Sport::EST)) EST_FillTable();
  LoadLists();
  PrevEntry = Combo5->currentIndex();
  setChanged(false);
  VidChanged = false;
  Loading = false;
}

frmGirl::~frmGirl() = default;

data::Database& frmGirl::db() const { return ctx_.database(); }

core::MainState& frmGirl::mainState() const { return ctx_.st ? *ctx_.st : core::state(); }

// ---------------------------------------------------------------- building

void frmGirl::build() {
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(4, 4, 4, 4);
  v->setSpacing(3);
  v->addWidget(buildTopBar());
  SSTab1 = new QTabWidget;
  SSTab1->setObjectName(QStringLiteral("SSTab1"));
  SSTab1->addTab(buildMainTab(), S("Основные сведения"));
  SSTab1->addTab(buildTeamTab(),
                 QString(10, QLatin1Char(' ')) + S("Команда") + QString(12, QLatin1Char(' ')));
  SSTab1->addTab(buildSettingsTab(), S("Индивидуальные настройки"));
  connect(SSTab1, &QTabWidget::currentChanged, this, [this] { SSTab1_Click(); });
  v->addWidget(SSTab1, 1);

  // Below the tabs: the type-ahead switch, or the aesthetic counters.
  Check4 = new QCheckBox(S("Использовать подсказки при вводе"));
  Check4->setObjectName(QStringLiteral("Check4"));
  v->addWidget(Check4);
  Picture10 = new QWidget;
  Picture10->setObjectName(QStringLiteral("Picture10"));
  auto* p10 = new QHBoxLayout(Picture10);
  p10->setContentsMargins(0, 0, 0, 0);
  auto* all = new QToolButton;
  all->setText(S("Отметить всех"));
  auto* none = new QToolButton;
  none->setText(S("Снять все отметки"));
  p10->addWidget(all);
  p10->addWidget(none);
  p10->addWidget(new QLabel(S("Всего:")));
  Label21[0] = new QLabel(QStringLiteral("0"));
  p10->addWidget(Label21[0]);
  p10->addWidget(new QLabel(S("Отмечено:")));
  Label21[1] = new QLabel(QStringLiteral("0"));
  p10->addWidget(Label21[1]);
  p10->addStretch();
  auto mark = [this](bool on) {
    for (int i = 0; i <= MaxMember; ++i)
      if (!Text2[size_t(i)]->text().trimmed().isEmpty()) Check6[size_t(i)]->setChecked(on);
    EST_FillTable();
  };
  connect(all, &QToolButton::clicked, this, [mark] { mark(true); });
  connect(none, &QToolButton::clicked, this, [mark] { mark(false); });
  Picture10->hide();
  v->addWidget(Picture10);

  v->addWidget(buildResults());
  v->addWidget(buildNavigation());

  // The team switch is never shown.
  Check1 = new QCheckBox(S("Групповое выступление"), this);
  Check1->setObjectName(QStringLiteral("Check1"));
  Check1->hide();
  connect(Check1, &QCheckBox::toggled, this, [this] { Check1_Click(); });
}

QWidget* frmGirl::buildTopBar() {
  auto* bar = new QWidget;
  bar->setObjectName(QStringLiteral("Picture7"));
  auto* h = new QHBoxLayout(bar);
  h->setContentsMargins(0, 0, 0, 0);
  h->addWidget(new QLabel(S("Поток:")));
  ImageCombo3 = new QComboBox;
  ImageCombo3->setObjectName(QStringLiteral("ImageCombo3"));
  connect(ImageCombo3, &QComboBox::activated, this, [this] { ImageCombo3_Click(); });
  h->addWidget(ImageCombo3, 1);
  Check5 = new QCheckBox;
  Check5->setObjectName(QStringLiteral("Check5"));
  connect(Check5, &QCheckBox::toggled, this, [this] { Check5_Click(); });
  h->addWidget(Check5);
  const char* teamTips[] = {"Загрузить состав команды из файла", "Очистить состав команды",
                            "Представление команды"};
  for (int i = 0; i < 3; ++i) {
    auto* b = new QToolButton;
    b->setObjectName(QStringLiteral("Command2(%1)").arg(i));
    b->setToolTip(S(teamTips[i]));
    b->setText(QString::number(i + 1));
    Command2[size_t(i)] = b;
    h->addWidget(b);
  }
  connectMemberImport(*this);
  const char* tips[] = {"Сохранить", "Выход", ""};
  for (int i = 0; i < 3; ++i) {
    auto* b = new QToolButton;
    b->setObjectName(QStringLiteral("Command1(%1)").arg(i));
    b->setToolTip(S(tips[i]));
    Command1[size_t(i)] = b;
    h->addWidget(b);
  }
  Command1[0]->setText(S("Сохр."));
  Command1[1]->setText(S("Выход"));
  Command1[2]->setText(S("Док."));
  for (int i = 0; i < 3; ++i) {
    connect(Command1[size_t(i)], &QToolButton::clicked, this, [this, i] { Command1_Click(i); });
    connect(Command2[size_t(i)], &QToolButton::clicked, this, [this, i] { Command2_Click(i); });
  }
  // The card button follows the card's writer.
  Command1[2]->setEnabled(false);
  return bar;
}

QWidget* frmGirl::buildMainTab() {
  auto* page = new QWidget;
  auto* v = new QVBoxLayout(page);
  auto* frame = new QGroupBox(S("Основное"));
  frame->setObjectName(QStringLiteral("Frame1"));
  auto* g = new QGridLayout(frame);
  const char* labels[] = {"Имя гимнастки (название команды)",
                          "Город (страна)",
                          "Клуб",
                          "Разряд",
                          "Год рождения",
                          "Тренер"};
  for (int i = 0; i < 6; ++i) {
    Label1[size_t(i)] = new QLabel(S(labels[i]));
    Label1[size_t(i)]->setObjectName(QStringLiteral("Label1(%1)").arg(i));
  }
  for (int i = 0; i < 5; ++i) {
    Text1[size_t(i)] = new QLineEdit;
    Text1[size_t(i)]->setObjectName(QStringLiteral("Text1(%1)").arg(i));
    connect(Text1[size_t(i)], &QLineEdit::textEdited, this, [this] {
      if (!Loading) setChanged();
    });
    Text1[size_t(i)]->installEventFilter(this);
  }
  for (int i = 0; i < 2; ++i) {
    Combo1[size_t(i)] = new QComboBox;
    core::keepTypedText(*Combo1[size_t(i)]);
    Combo1[size_t(i)]->setObjectName(QStringLiteral("Combo1(%1)").arg(i));
    connect(Combo1[size_t(i)], &QComboBox::currentTextChanged, this, [this] {
      if (!Loading) setChanged();
    });
  }
  // A birth year, a date or two years joined by a hyphen.
  Combo1[1]->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9./-]*")), Combo1[1]));
  Combo1[0]->addItems(grades());
  Combo1[0]->setCurrentIndex(0);
  Combo1[1]->addItems(birthYears());
  Combo1[1]->setCurrentIndex(-1);
  g->addWidget(Label1[0], 0, 0, 1, 2);
  g->addWidget(Text1[0], 1, 0, 1, 2);
  g->addWidget(Label1[1], 2, 0);
  g->addWidget(Label1[2], 2, 1);
  g->addWidget(Text1[1], 3, 0);
  g->addWidget(Text1[2], 3, 1);
  g->addWidget(Label1[3], 4, 0);
  g->addWidget(Label1[4], 4, 1);
  g->addWidget(Combo1[0], 5, 0);
  g->addWidget(Combo1[1], 5, 1);
  g->addWidget(Label1[5], 6, 0, 1, 2);
  g->addWidget(Text1[3], 7, 0, 1, 2);
  Check7 = new QCheckBox(S("Выступает вне конкурса"));
  Check7->setObjectName(QStringLiteral("Check7"));
  Check7->hide();
  connect(Check7, &QCheckBox::clicked, this, [this] {
    VKChanged = true;
    setChanged();
  });
  g->addWidget(Check7, 8, 0, 1, 2);
  v->addWidget(frame);
  v->addStretch();
  return page;
}

QWidget* frmGirl::buildTeamTab() {
  auto* page = new QWidget;
  auto* v = new QVBoxLayout(page);
  auto* frame = new QGroupBox(S("Состав команды"));
  frame->setObjectName(QStringLiteral("Frame7"));
  auto* fv = new QVBoxLayout(frame);
  auto* head = new QHBoxLayout;
  head->addSpacing(24);
  head->addWidget(new QLabel(S("Имя")), 3);
  head->addWidget(new QLabel(S("Год")), 1);
  head->addWidget(new QLabel(S("Разряд")), 1);
  Label19 = new QLabel(S("Выст."));
  Label19->setObjectName(QStringLiteral("Label19"));
  head->addWidget(Label19);
  fv->addLayout(head);

  auto* panel = new QWidget;
  panel->setObjectName(QStringLiteral("Picture4"));
  auto* g = new QGridLayout(panel);
  g->setContentsMargins(0, 0, 0, 0);
  g->setVerticalSpacing(1);
  const QStringList years = birthYears(), grade = grades();
  for (int i = 0; i < kMemberRows; ++i) {
    const size_t k = size_t(i);
    Label5[k] = new QLabel(QString::number(i + 1));
    Label5[k]->setObjectName(QStringLiteral("Label5(%1)").arg(i));
    Label5[k]->installEventFilter(this);
    Text2[k] = new QLineEdit;
    Text2[k]->setObjectName(QStringLiteral("Text2(%1)").arg(i));
    Combo2[k] = new QComboBox;
    core::keepTypedText(*Combo2[k]);
    Combo2[k]->addItems(years);
    Combo2[k]->setCurrentIndex(-1);
    Combo2[k]->setObjectName(QStringLiteral("Combo2(%1)").arg(i));
    Combo2[k]->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9./]*")), Combo2[k]));
    Combo3[k] = new QComboBox;
    core::keepTypedText(*Combo3[k]);
    Combo3[k]->addItems(grade);
    Combo3[k]->setCurrentIndex(-1);
    Combo3[k]->setObjectName(QStringLiteral("Combo3(%1)").arg(i));
    Check6[k] = new QCheckBox;
    Check6[k]->setObjectName(QStringLiteral("Check6(%1)").arg(i));
    g->addWidget(Label5[k], i, 0);
    g->addWidget(Text2[k], i, 1);
    g->addWidget(Combo2[k], i, 2);
    g->addWidget(Combo3[k], i, 3);
    g->addWidget(Check6[k], i, 4);
    auto changed = [this] {
      if (!Loading) setChanged();
    };
    Text2[k]->installEventFilter(this);
    connect(Text2[k], &QLineEdit::textChanged, this, [this, changed, k](const QString& t) {
      changed();
      // A member without a name keeps nothing of the row.
      if (t.isEmpty()) {
        Combo2[k]->setCurrentIndex(-1);
        Combo2[k]->setEditText(QString());
        Combo3[k]->setCurrentIndex(-1);
        Combo3[k]->setEditText(QString());
        Check6[k]->setChecked(false);
      }
      if (d_.is(Sport::EST)) EST_CalcTable();
    });
    connect(Combo2[k], &QComboBox::currentTextChanged, this, changed);
    connect(Combo3[k], &QComboBox::currentTextChanged, this, changed);
    connect(Check6[k], &QCheckBox::toggled, this, [this, changed] {
      changed();
      EST_CalcTable();
    });
  }
  g->setColumnStretch(1, 3);
  g->setColumnStretch(2, 1);
  g->setColumnStretch(3, 1);
  Picture3 = new QScrollArea;
  Picture3->setObjectName(QStringLiteral("Picture3"));
  Picture3->setWidgetResizable(true);
  Picture3->setWidget(panel);
  Picture3->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FlatScrollBar1 = Picture3->verticalScrollBar();
  FlatScrollBar1->setObjectName(QStringLiteral("FlatScrollBar1"));
  fv->addWidget(Picture3, 1);
  auto* author = new QHBoxLayout;
  author->addWidget(new QLabel(S("Постановщик")));
  author->addWidget(Text1[4], 1);  // made with the main tab's boxes
  v->addWidget(frame, 1);
  v->addLayout(author);
  return page;
}

QWidget* frmGirl::buildSettingsTab() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(S("Группа")));
  Text3 = new QLineEdit;
  Text3->setObjectName(QStringLiteral("Text3"));
  Text3->setReadOnly(true);
  top->addWidget(Text3, 1);
  grid->addLayout(top, 0, 0, 1, 2);
  auto* dates = new QHBoxLayout;
  dates->addWidget(new QLabel(S("Дата выступления:")));
  Combo5 = new QComboBox;
  Combo5->setObjectName(QStringLiteral("Combo5"));
  connect(Combo5, &QComboBox::activated, this, [this](int i) { Combo5_Click(i); });
  dates->addWidget(Combo5, 1);
  grid->addLayout(dates, 1, 0, 1, 2);

  auto settings = [](const char* title, const char* name, QComboBox*& count,
                     std::array<QComboBox*, kSlots>& boxes) {
    auto* f = new QGroupBox(S(title));
    f->setObjectName(QLatin1String(name));
    auto* g = new QGridLayout(f);
    g->addWidget(new QLabel(S("Программа:")), 0, 0);
    count = new QComboBox;
    g->addWidget(count, 0, 1);
    for (int s = 0; s < kSlots; ++s) {
      g->addWidget(new QLabel(QStringLiteral("В%1").arg(s + 1)), s + 1, 0);
      boxes[size_t(s)] = new QComboBox;
      g->addWidget(boxes[size_t(s)], s + 1, 1);
    }
    return f;
  };
  Frame16 = settings("Индивидуальные настройки", "Frame16", Combo4, ImageCombo1);
  Frame4 = settings("Настройки группы (только чтение)", "Frame4", Combo6, ImageCombo2);
  Combo4->setObjectName(QStringLiteral("Combo4"));
  Combo6->setObjectName(QStringLiteral("Combo6"));
  for (int s = 0; s < kSlots; ++s) {
    ImageCombo1[size_t(s)]->setObjectName(QStringLiteral("ImageCombo1(%1)").arg(s));
    ImageCombo2[size_t(s)]->setObjectName(QStringLiteral("ImageCombo2(%1)").arg(s));
    connect(ImageCombo1[size_t(s)], &QComboBox::activated, this,
            [this, s] { ImageCombo1_Click(s); });
  }
  connect(Combo4, &QComboBox::activated, this, [this] { Combo4_Click(); });
  Check2 = new QCheckBox(S("Вертушка"));
  Check2->setObjectName(QStringLiteral("Check2"));
  Check2->setEnabled(false);
  Check3 = new QCheckBox;
  Check3->setObjectName(QStringLiteral("Check3"));
  Check3->hide();
  qobject_cast<QGridLayout*>(Frame4->layout())->addWidget(Check2, kSlots + 1, 0, 1, 2);
  grid->addWidget(Frame16, 2, 0);
  grid->addWidget(Frame4, 2, 1);

  // Discipline frames over the two settings frames.
  auto overlay = [&](const char* title, const char* name) {
    auto* f = new QGroupBox(S(title));
    f->setObjectName(QLatin1String(name));
    new QVBoxLayout(f);
    // Opaque, so that it covers the settings frames under it.
    f->setAutoFillBackground(true);
    f->hide();
    grid->addWidget(f, 2, 0, 1, 2);
    return f;
  };
  Frame6 = overlay("Программа ОФП (только чтенье)", "Frame6");
  List1 = new QListWidget;
  List1->setObjectName(QStringLiteral("List1"));
  Frame6->layout()->addWidget(List1);
  Frame8 = overlay("Отметить выступающих (Эстетичиская гимнастика)", "Frame8");
  ListView2 = new QTreeWidget;
  ListView2->setObjectName(QStringLiteral("ListView2"));
  ListView2->setRootIsDecorated(false);
  ListView2->setHeaderLabels({S("№"), S("Имя"), S("Год"), S("Разряд"), S("Выступает")});
  connect(ListView2, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* it, int col) {
    if (col != 0 || Loading) return;
    const int row = it->data(0, Qt::UserRole).toInt();
    const bool on = it->checkState(0) == Qt::Checked;
    Check6[size_t(row)]->setChecked(on);
    it->setText(4, on ? S("ДА") : QString());
  });
  Frame8->layout()->addWidget(ListView2);
  Frame10 = overlay("Спортивная Аэробика. Состав Команды", "Frame10");
  List2 = new QListWidget;
  List2->setObjectName(QStringLiteral("List2"));
  Frame10->layout()->addWidget(List2);
  const char* none = "Для данной дисциплины индивидуальные настройки не предусмотрены!";
  Frame12 = overlay("ката Киокусинкай", "Frame12");
  Frame12->layout()->addWidget(new QLabel(S(none)));
  Frame13 = overlay("Спортивная гимнастика", "Frame13");
  Frame13->layout()->addWidget(new QLabel(S(none)));
  for (QGroupBox* f : {Frame12, Frame13}) f->findChild<QLabel*>()->setWordWrap(true);

  // Fixed lists.
  const auto items = apparatusItems(core::Discipline{});
  const QStringList counts = apparatusCounts(core::Discipline{});
  for (int s = 0; s < kSlots; ++s) {
    for (QComboBox* c : {ImageCombo1[size_t(s)], ImageCombo2[size_t(s)]}) {
      for (const Apparatus& a : items)
        c->addItem(apparatusPicture(core::Discipline{}, a.code), a.text, a.code);
    }
    ImageCombo1[size_t(s)]->setCurrentIndex(itemOfCode(kNoApparatus));
    ImageCombo2[size_t(s)]->setCurrentIndex(itemOfCode(kNoApparatus));
    grey(ImageCombo2[size_t(s)], false);
  }
  for (QComboBox* c : {Combo4, Combo6}) {
    c->addItems(counts);
    c->setCurrentIndex(0);
  }
  grey(Combo6, false);
  return page;
}

QWidget* frmGirl::buildResults() {
  auto* area = new QWidget;
  area->setObjectName(QStringLiteral("ResultsArea"));
  auto* g = new QGridLayout(area);
  g->setContentsMargins(0, 0, 0, 0);
  auto frame = [&](const char* name) {
    auto* f = new QGroupBox(S("Результаты"));
    f->setObjectName(QLatin1String(name));
    f->hide();
    g->addWidget(f, 0, 0);
    return f;
  };
  // General box: rhythmic and artistic.
  Frame3 = frame("Frame3");
  {
    auto* fg = new QGridLayout(Frame3);
    fg->setVerticalSpacing(0);
    caption(fg, "Вид", 0, 0, 1, 2);
    caption(fg, "Результат", 0, 2);
    caption(fg, "Место", 0, 3);
    for (int r = 0; r < 7; ++r) {
      ResultRowPicture[size_t(r)] = new QLabel;
      ResultRowPicture[size_t(r)]->setFixedSize(16, 16);
      ResultRowPicture[size_t(r)]->setScaledContents(true);
      fg->addWidget(ResultRowPicture[size_t(r)], r + 1, 0);
      ResultRowName[size_t(r)] = new QLabel;
      fg->addWidget(ResultRowName[size_t(r)], r + 1, 1);
      ResultRowValue[size_t(r)] = cell(fg, r + 1, 2);
      ResultRowPlace[size_t(r)] = cell(fg, r + 1, 3);
    }
    caption(fg, "Итого:", 8, 0, 1, 2);
    ResultTotal = cell(fg, 8, 2);
    ResultPlace = cell(fg, 8, 3);
    fg->setColumnStretch(1, 3);
    fg->setColumnStretch(2, 1);
    fg->setColumnStretch(3, 1);
  }
  Frame5 = frame("Frame5");
  {
    auto* fv = new QGridLayout(Frame5);
    ListView1 = new QTreeWidget;
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setRootIsDecorated(false);
    ListView1->setHeaderLabels({S("Элемент ОФП"), S("Оценка")});
    fv->addWidget(ListView1, 0, 0, 1, 3);
    Label15[0] = caption(fv, "Итого: (результат/место)", 1, 0);
    Label15[1] = cell(fv, 1, 1);
    Label15[2] = cell(fv, 1, 2);
  }
  Frame2 = frame("Frame2");
  {
    auto* fg = new QGridLayout(Frame2);
    const char* cols[] = {"Этап", "ТЦ", "АЦ", "ИСП", "Сумма", "Место", "ИТОГ", "Место"};
    for (int c = 0; c < 8; ++c) Label16[size_t(c)] = caption(fg, cols[c], 0, c);
    Label17[0] = caption(fg, "Пред", 1, 0);
    Label17[1] = caption(fg, "Финал", 2, 0);
    for (int c = 0; c < 4; ++c) {
      Label18[size_t(c)] = cell(fg, 1, c + 1);
      Label18[size_t(c + 4)] = cell(fg, 2, c + 1);
    }
    Label18[9] = cell(fg, 1, 5);
    Label18[10] = cell(fg, 2, 5);
    Label18[8] = cell(fg, 1, 6, 2);
    Label18[11] = cell(fg, 1, 7, 2);
  }
  Frame9 = frame("Frame9");
  {
    auto* fg = new QGridLayout(Frame9);
    const char* cols[] = {" Бригада", "Итого", "Сбавка", "Оценка", "Место"};
    for (int c = 0; c < 5; ++c) Label22[size_t(c == 0 ? 0 : c + 6)] = caption(fg, cols[c], 0, c);
    const char* rows[] = {"Оценка Исполнения (Е)", "Оценка Артистизма (А)", "Оценка Сложности (D)"};
    for (int r = 0; r < 3; ++r) {
      Label22[size_t(r + 4)] = caption(fg, rows[r], r + 1, 0);
      Label24[size_t(r)] = cell(fg, r + 1, 1);
    }
    Label24[3] = cell(fg, 1, 2, 3);
    Label24[4] = cell(fg, 1, 3, 3);
    Label24[5] = cell(fg, 1, 4, 3);
  }
  Frame11 = frame("Frame11");
  {
    auto* fg = new QGridLayout(Frame11);
    const char* cols[] = {" Этап", "Оценка", "Всего", "Место"};
    for (int c = 0; c < 4; ++c) caption(fg, cols[c], 0, c);
    caption(fg, " 1-й круг", 1, 0);
    caption(fg, " 2-й круг", 2, 0);
    caption(fg, " Финал", 3, 0);
    Label27[0] = cell(fg, 1, 1);
    Label27[1] = cell(fg, 2, 1);
    Label27[3] = cell(fg, 1, 2, 2);
    Label27[4] = cell(fg, 1, 3, 2);
    Label27[2] = cell(fg, 3, 1, 1, 2);
    Label27[5] = cell(fg, 3, 3);
  }
  return area;
}

QWidget* frmGirl::buildNavigation() {
  Picture5 = new QWidget;
  Picture5->setObjectName(QStringLiteral("Picture5"));
  auto* h = new QHBoxLayout(Picture5);
  h->setContentsMargins(0, 0, 0, 0);
  const char* tips[] = {"Предыдущая", "Следующая", "Первая", "Последняя"};
  const char* marks[] = {"<", ">", "|<", ">|"};
  for (int i : {2, 0}) {
    Command3[size_t(i)] = new QToolButton;
    h->addWidget(Command3[size_t(i)]);
  }
  Label13 = new QLabel;
  Label13->setObjectName(QStringLiteral("Label13"));
  Label13->setAlignment(Qt::AlignCenter);
  h->addWidget(Label13, 1);
  for (int i : {1, 3}) {
    Command3[size_t(i)] = new QToolButton;
    h->addWidget(Command3[size_t(i)]);
  }
  for (int i = 0; i < 4; ++i) {
    Command3[size_t(i)]->setObjectName(QStringLiteral("Command3(%1)").arg(i));
    Command3[size_t(i)]->setToolTip(S(tips[i]));
    Command3[size_t(i)]->setText(QLatin1String(marks[i]));
    connect(Command3[size_t(i)], &QToolButton::clicked, this, [this, i] { Command3_Click(i); });
  }
  return Picture5;
}

// ---------------------------------------------------------------- layout

void frmGirl::setRowOpen(int i, bool open) {
  const size_t k = size_t(i);
  for (QWidget* w : {static_cast<QWidget*>(Text2[k]), static_cast<QWidget*>(Combo2[k]),
                     static_cast<QWidget*>(Combo3[k])})
    grey(w, open);
}

void frmGirl::applyLayout() {
  for (int i = 0; i < kMemberRows; ++i) {
    setRowOpen(i, i < layout_.openRows);
    Check6[size_t(i)]->setVisible(layout_.performsColumn);
    Combo3[size_t(i)]->setFixedWidth(platform::twips(layout_.gradeWidth));
  }
  Label19->setVisible(layout_.performsColumn);
  FlatScrollBar1->setEnabled(layout_.scrollBar);
  // One line a wheel notch over the member rows.
  if (layout_.scrollBar) platform::HookMouseWheel(Picture3);
  if (layout_.nameLocked) {
    Text1[0]->setReadOnly(true);
    Text1[0]->setToolTip(layout_.nameTooltip);
  }
  if (layout_.dobLocked) grey(Combo1[1], false);
  if (!layout_.apparatusCountEnabled) grey(Combo4, false);
  Combo5->setEnabled(layout_.dateListEnabled);
  Check7->setVisible(layout_.showOutOfCompetition);
}

void frmGirl::applyPresentation() {
  // The team switch is known now: the individual card closes its rows.
  const CardLayout l = cardLayout(d_, Check1->isChecked(), IsOFP);
  layout_.team = l.team;
  layout_.nameLabel = l.nameLabel;
  layout_.captionPrefix = l.captionPrefix;
  layout_.docTooltip = l.docTooltip;
  layout_.teamButtons = l.teamButtons;
  layout_.authorEnabled = l.authorEnabled;
  layout_.icon = l.icon;
  if (!l.team)
    for (int i = 0; i <= MaxMember; ++i) setRowOpen(i, false);
  grey(Text1[4], l.authorEnabled);
  Label1[0]->setText(l.nameLabel);
  setWindowTitle(l.captionPrefix + Text1[0]->text());
  Command1[2]->setToolTip(l.docTooltip);
  for (QToolButton* b : Command2) b->setVisible(l.teamButtons);
  setWindowIcon(iconOf(l.icon));
  Command1[2]->setEnabled(
      documents::cards::cardWriterReady(documents::cards::cardWriterFor(IsOFP, d_)));
}

void frmGirl::setWindowHeight(bool results) {
  // The design's heights, or what the controls need where the fonts are larger.
  const QSize need = layout() ? layout()->minimumSize() : QSize();
  const int tabs = SSTab1->tabBar()->sizeHint().width() + 16;
  resize(std::max({platform::twips(6195), need.width(), tabs}),
         std::max(platform::twips(results ? 8500 : 5200), need.height()));
}

// ---------------------------------------------------------------- flows and apparatus

void frmGirl::FillImageCombo() {
  ImageCombo3->clear();
  FlowKeys.clear();
  for (const data::Row& r : data::childrenOf(db(), Table::SUBFLOWS, GroupKey,
                                             QLatin1StringView(fld::SUBFLOW_FULLNAME))) {
    const QString key = r.text(fld::SUBFLOW_KEY);
    if (!key.endsWith(QLatin1Char('S'))) continue;
    ImageCombo3->addItem(tree::treeIcon(2, 16), r.text(fld::SUBFLOW_FULLNAME));
    FlowKeys << key;
  }
  const QString node = ctx_.selectedKey();
  if (node.endsWith(QLatin1Char('S'))) {
    ImageCombo3->setCurrentIndex(int(FlowKeys.indexOf(node)));
    ImageCombo3->setEnabled(false);
    return;
  }
  QTreeWidgetItem* sel = ctx_.lv ? ctx_.lv->currentItem() : nullptr;
  const int i = sel ? int(FlowKeys.indexOf(sel->text(25))) : (FlowKeys.isEmpty() ? -1 : 0);
  ImageCombo3->setCurrentIndex(i);
  if (i >= 0) SubFlowKey = FlowKeys[i];
}

void frmGirl::ImageCombo3_Click() {
  const int i = ImageCombo3->currentIndex();
  if (i >= 0 && i < FlowKeys.size()) SubFlowKey = FlowKeys[i];
}

void frmGirl::ChangeMyVID() {
  const QStringList rows = resultRowNames(d_);
  for (int r = 0; r < 7; ++r) {
    ResultRowName[size_t(r)]->setText(rows[r]);
    ResultRowPicture[size_t(r)]->setPixmap(rows[r].isEmpty() ? QPixmap() : apparatusPixmap(d_, r));
  }
  if (d_.is(Sport::ART) || !d_.rhythmic()) return;
  const auto items = apparatusItems(d_);
  const QStringList counts = apparatusCounts(d_);
  for (int s = 0; s < kSlots; ++s)
    for (QComboBox* c : {ImageCombo1[size_t(s)], ImageCombo2[size_t(s)]}) {
      c->clear();
      for (const Apparatus& a : items) c->addItem(apparatusPicture(d_, a.code), a.text, a.code);
      c->setCurrentIndex(itemOfCode(kNoApparatus));
      if (s < 3 && (d_.DUET || d_.TRIO) && !d_.is(Sport::MAN))
        c->setMinimumWidth(platform::twips(2505));
    }
  for (QComboBox* c : {Combo4, Combo6}) {
    c->clear();
    c->addItems(counts);
    c->setCurrentIndex(0);
  }
}

void frmGirl::ShowEntry(int i) {
  if (i < 0 || i >= int(EntryVids.size())) return;
  Order& vids = EntryVids[size_t(i)];
  int count = 0;
  for (int s = 0; s < kSlots; ++s) {
    QComboBox* c = ImageCombo1[size_t(s)];
    const int item = itemOfCode(vids[size_t(s)]);
    c->setCurrentIndex(item < c->count() ? item : itemOfCode(kNoApparatus));
    const bool on = vids[size_t(s)] != kNoApparatus;
    grey(c, on);
    count += on;
  }
  Combo4->setCurrentIndex(count - 1);
  {
    // Showing an entry is no change of its apparatus.
    const bool was = Loading;
    Loading = true;
    Combo4_Click();
    Loading = was;
  }
  const QString groupKey = i < EntryGroupKeys.size() ? EntryGroupKeys[i] : GroupKey;
  const auto g = db().first(Table::FLOWS, data::keyIs(Table::FLOWS, groupKey));
  int groupCount = 0;
  if (g) {
    Text3->setText(g->text(fld::FLOW_FULLNAME).mid(20));
    Check2->setChecked(g->integer(fld::FLOW_VERT) != 0);
    Check3->setChecked(g->integer(fld::FLOW_WA) != 0);
    const Order go = groupOrder(*g);
    for (int s = 0; s < kSlots; ++s) {
      QComboBox* c = ImageCombo2[size_t(s)];
      const int item = itemOfCode(go[size_t(s)]);
      c->setCurrentIndex(item < c->count() ? item : itemOfCode(kNoApparatus));
    }
    groupCount = orderCount(go);
  }
  for (int s = 0; s < kSlots; ++s)
    vids[size_t(s)] = codeOfItem(ImageCombo1[size_t(s)]->currentIndex());
  Combo6->setCurrentIndex(groupCount - 1);
  PrevEntry = i;
}

void frmGirl::ImageCombo1_Click(int slot) {
  const int i = Combo5->currentIndex();
  if (i < 0 || i >= int(EntryVids.size())) return;
  EntryVids[size_t(i)][size_t(slot)] = codeOfItem(ImageCombo1[size_t(slot)]->currentIndex());
  VidChanged = true;
}

void frmGirl::Combo4_Click() {
  const int c = Combo4->currentIndex();
  const int entry = Combo5->currentIndex();
  for (int s = 0; s < kSlots; ++s) {
    QComboBox* box = ImageCombo1[size_t(s)];
    grey(box, s <= c);
    if (s > c) {
      box->setCurrentIndex(itemOfCode(kNoApparatus));
      if (entry >= 0 && entry < int(EntryVids.size()))
        EntryVids[size_t(entry)][size_t(s)] = kNoApparatus;
    }
  }
  if (!Loading) VidChanged = true;
}

// ---------------------------------------------------------------- switches and tabs

void frmGirl::Check1_Click() {
  for (int i = 0; i < 6; ++i) setRowOpen(i, false);
  if (Check1->isChecked()) {
    for (int i = 0; i <= MaxMember; ++i) setRowOpen(i, true);
  } else {
    for (int i = 0; i <= MaxMember; ++i) setRowOpen(i, false);
    setWindowIcon(tree::listIcon(1));
    setWindowTitle(S("Карточка спортсмена"));
  }
}

void frmGirl::Check5_Click() {
  const bool on = Check5->isChecked();
  setWindowHeight(on);
  Frame3->setVisible(on && !IsOFP);
  Frame5->setVisible(on && IsOFP);
  Frame2->setVisible(on && d_.is(Sport::EST));
  Frame9->setVisible(on && d_.is(Sport::AER));
  Frame11->setVisible(on && d_.is(Sport::KAT));
  if (on) {
    // A discipline's own box hides the general one.
    for (QGroupBox* f : {Frame5, Frame2, Frame9, Frame11})
      if (f->isVisibleTo(this)) Frame3->hide();
  }
  Check5->setToolTip(on ? S("Скрыть результаты") : S("Показать результаты"));
}

void frmGirl::SSTab1_Click() {
  const int tab = SSTab1->currentIndex();
  const bool EST = d_.is(Sport::EST);
  Check4->setVisible(tab == 0);
  Picture10->setVisible(tab != 0 && EST);
  if (tab == 2) {
    if (EST) EST_FillTable();
    if (d_.is(Sport::AER)) AER_FillTable();
  }
  Frame8->setVisible(tab == 2 && EST);
  Frame10->setVisible(tab == 2 && d_.is(Sport::AER));
  Frame12->setVisible(tab == 2 && d_.is(Sport::KAT));
  Frame6->setVisible(tab == 2 && IsOFP);
  Frame13->setVisible(tab == 2 && d_.is(Sport::ART));
}

void frmGirl::EST_FillTable() {
  const bool was = Loading;
  Loading = true;
  ListView2->clear();
  int k = 1;
  for (int i = 0; i < kMemberRows; ++i) {
    const size_t r = size_t(i);
    if (Text2[r]->text().trimmed().isEmpty()) continue;
    auto* it = new QTreeWidgetItem(ListView2);
    it->setText(0, QString::number(k++));
    it->setText(1, Text2[r]->text());
    it->setText(2, Combo2[r]->currentText());
    it->setText(3, Combo3[r]->currentText());
    it->setData(0, Qt::UserRole, i);
    const bool on = Check6[r]->isChecked();
    it->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    it->setText(4, on ? S("ДА") : QString());
  }
  Loading = was;
  EST_CalcTable();
}

void frmGirl::EST_CalcTable() {
  int all = 0, marked = 0;
  for (int i = 0; i <= MaxMember && i < kMemberRows; ++i) {
    if (Text2[size_t(i)]->text().trimmed().isEmpty()) continue;
    ++all;
    marked += Check6[size_t(i)]->isChecked();
  }
  Label21[0]->setText(QString::number(all));
  Label21[1]->setText(QString::number(marked));
}

void frmGirl::AER_FillTable() {
  List2->clear();
  if (d_.AER_CAT <= 0) {
    List2->addItem(Text1[0]->text());
    return;
  }
  for (int i = 0; i <= MaxMember; ++i) List2->addItem(Text2[size_t(i)]->text());
}

// ---------------------------------------------------------------- results

void frmGirl::CheckAddOFP() {
  const auto g = db().first(Table::FLOWS, data::keyIs(Table::FLOWS, GroupKey));
  IsOFP = g && g->yes(fld::FLOW_OFP);
  if (!IsOFP) {
    Frame5->hide();
    Frame6->hide();
    return;
  }
  OFPCount = int(g->integer(fld::FLOW_OFP_N));
  ListView1->clear();
  List1->clear();
  for (int n = 1; n <= OFPCount && n <= int(std::size(fld::FLOW_OFP_EX_N)); ++n) {
    const QString ex = g->text(fld::FLOW_OFP_EX_N[n - 1]);
    new QTreeWidgetItem(ListView1, {ex});
    List1->addItem(ex);
  }
  if (Check5->isChecked()) Check5_Click();
}

void frmGirl::fillResults(const data::Row& girl) {
  const QLocale sys = QLocale::system();
  auto oneDecimal = [&](const char* f) {
    return girl.isNull(f) ? QString() : sys.toString(girl.real(f), 'f', 1);
  };
  auto asStored = [&](const char* f) { return girl.isNull(f) ? QString() : girl.text(f); };
  // General box: per apparatus result and place.
  const char* res[] = {fld::GIRL_RESULT_V1, fld::GIRL_RESULT_V2, fld::GIRL_RESULT_V3,
                       fld::GIRL_RESULT_V4, fld::GIRL_RESULT_V5, fld::GIRL_RESULT_V6,
                       fld::GIRL_RESULT_V7};
  const char* pos[] = {fld::GIRL_POS_V1, fld::GIRL_POS_V2, fld::GIRL_POS_V3, fld::GIRL_POS_V4,
                       fld::GIRL_POS_V5, fld::GIRL_POS_V6, fld::GIRL_POS_V7};
  // A place above 1000 is an out-of-competition performance.
  auto place = [&](const char* f, bool zeroShown) {
    if (girl.isNull(f)) return QString();
    const qint64 p = girl.integer(f);
    if (p > 1000) return S("ВК");
    return p == 0 && !zeroShown ? QString() : QString::number(p);
  };
  for (int r = 0; r < 7; ++r) {
    const bool shown = !girl.isNull(res[r]) && girl.real(res[r]) > 0;
    ResultRowValue[size_t(r)]->setText(shown ? tree::regionalFixed(girl.real(res[r]), 3)
                                             : QString());
    ResultRowPlace[size_t(r)]->setText(shown ? place(pos[r], false) : QString());
    // Rows with a result stand out from the grey ones.
    for (QLabel* l :
         {ResultRowName[size_t(r)], ResultRowValue[size_t(r)], ResultRowPlace[size_t(r)]}) {
      l->setAutoFillBackground(true);
      QPalette pal = l->palette();
      pal.setColor(QPalette::Window,
                   shown ? palette().color(QPalette::Base) : palette().color(QPalette::Midlight));
      l->setPalette(pal);
    }
  }
  const bool total = !girl.isNull(fld::GIRL_RESULT) && girl.real(fld::GIRL_RESULT) > 0;
  ResultTotal->setText(total ? tree::regionalFixed(girl.real(fld::GIRL_RESULT), 3) : QString());
  ResultPlace->setText(total ? place(fld::GIRL_POS, true) : QString());

  if (IsOFP && girl.yes(fld::GIRL_OFP)) {
    for (int n = 1; n <= OFPCount && n <= ListView1->topLevelItemCount() &&
                    n <= int(std::size(fld::GIRL_RESULT_OFP_N));
         ++n) {
      const double m = girl.real(fld::GIRL_RESULT_OFP_N[n - 1]);
      ListView1->topLevelItem(n - 1)->setText(1, m > 0 ? sys.toString(m, 'f', 1) : QString());
    }
    Label15[1]->setText(oneDecimal(fld::GIRL_RESULT));
    Label15[2]->setText(asStored(fld::GIRL_POS));
  }
  if (d_.is(Sport::EST) && girl.yes(fld::GIRL_EST)) {
    const char* marks[] = {
        fld::GIRL_RESULT_EST_TV,   fld::GIRL_RESULT_EST_AV,    fld::GIRL_RESULT_EST_EX,
        fld::GIRL_RESULT_EST_PRED, fld::GIRL_RESULT_EST_TV_F,  fld::GIRL_RESULT_EST_AV_F,
        fld::GIRL_RESULT_EST_EX_F, fld::GIRL_RESULT_EST_FINAL, fld::GIRL_RESULT};
    for (int c = 0; c < 9; ++c) Label18[size_t(c)]->setText(fixedPoint(girl.value(marks[c]), 3));
    Label18[9]->setText(asStored(fld::GIRL_RESULT_EST_PRED_POS));
    Label18[10]->setText(asStored(fld::GIRL_RESULT_EST_FINAL_POS));
    Label18[11]->setText(asStored(fld::GIRL_POS));
    for (QLabel* l : Label18)
      if (l->text() == QLatin1String("0.000")) l->clear();
  }
  if (d_.is(Sport::AER)) {
    for (QLabel* l : Label24) l->clear();
    if (girl.yes(fld::GIRL_AER)) {
      Label24[0]->setText(fixedPoint(girl.value(fld::GIRL_RESULT_AER_E), 3));
      Label24[1]->setText(fixedPoint(girl.value(fld::GIRL_RESULT_AER_A), 3));
      Label24[2]->setText(fixedPoint(girl.value(fld::GIRL_RESULT_AER_D), 3));
      Label24[3]->setText(fixedPoint(girl.value(fld::GIRL_PENALTY_AER), 2));
      Label24[4]->setText(fixedPoint(girl.value(fld::GIRL_RESULT_AER), 3));
      Label24[5]->setText(asStored(fld::GIRL_POS));
      for (QLabel* l : Label24)
        if (l->text() == QLatin1String("0.000") || l->text() == QLatin1String("0.00") ||
            l->text() == QLatin1String("0.0"))
          l->clear();
    }
  }
  if (d_.is(Sport::KAT)) {
    for (QLabel* l : Label27) l->clear();
    if (girl.yes(fld::GIRL_KAT)) {
      Label27[0]->setText(fixedPoint(girl.value(fld::GIRL_KAT_1_RES), 1));
      Label27[1]->setText(fixedPoint(girl.value(fld::GIRL_KAT_2_RES), 1));
      Label27[2]->setText(fixedPoint(girl.value(fld::GIRL_KAT_F_RES), 1));
      Label27[3]->setText(fixedPoint(girl.value(fld::GIRL_KAT_1_2_RES), 1));
      Label27[4]->setText(asStored(fld::GIRL_KAT_1_2_POS));
      Label27[5]->setText(asStored(fld::GIRL_KAT_F_POS));
      for (QLabel* l : Label27)
        if (l->text() == QLatin1String("0") || l->text() == QLatin1String("0.0")) l->clear();
    }
  }
}

// ---------------------------------------------------------------- loading

void frmGirl::LoadCard() {
  QTreeWidgetItem* sel = ctx_.lv ? ctx_.lv->currentItem() : nullptr;
  if (!sel) return;
  const bool was = Loading;
  Loading = true;
  // The person as the list shows the entry, taken before any edit: the save
  // rewrites these entries even when the card changes the identity.
  PersonParam = {sel->text(0), sel->text(1), sel->text(3), sel->text(4), sel->text(5)};
  SameKeys = samePersonKeys(db(), EventKey,
                            data::Athlete{PersonParam[0], PersonParam[1], PersonParam[2],
                                          PersonParam[3], PersonParam[4]});
  mainState().CurKey = sel->text(9);
  const QString key = sel->text(9);

  for (QLineEdit* t : Text1) t->clear();
  for (QComboBox* c : Combo1) {
    c->setCurrentIndex(-1);
    c->setEditText(QString());
  }
  for (int i = 0; i <= MaxMember; ++i) {
    Text2[size_t(i)]->clear();
    Combo2[size_t(i)]->setCurrentIndex(-1);
    Combo2[size_t(i)]->setEditText(QString());
    Combo3[size_t(i)]->setCurrentIndex(-1);
    Combo3[size_t(i)]->setEditText(QString());
    Check6[size_t(i)]->setChecked(false);
  }

  const auto girl = db().first(Table::GIRLS, data::keyIs(Table::GIRLS, key));
  if (girl) {
    EntryKey = key;
    Text1[0]->setText(girl->text(fld::GIRL_NAME));
    Text1[1]->setText(girl->text(fld::GIRL_CITY));
    Text1[2]->setText(girl->text(fld::GIRL_TEAM));
    Check1->setChecked(girl->integer(fld::GIRL_IS_GROUP) == 1);
    Combo1[1]->setEditText(girl->text(fld::GIRL_DOB));
    Combo1[0]->setEditText(shownGrade(girl->text(fld::GIRL_CATEGORY)));
    Text1[3]->setText(girl->text(fld::GIRL_COACH));
    Text1[4]->setText(girl->text(fld::GIRL_POST));
    fillResults(*girl);
    // Loading a changed out-of-competition state counts as a click: the next
    // save ranks the group again.
    const bool vk = girl->yes(fld::GIRL_ART_VK);
    if (Check7->isChecked() != vk) {
      Check7->setChecked(vk);
      VKChanged = true;
    }
    const data::Recordset team = data::membersOf(db(), EntryKey);
    if (team.recordCount() > 0) {
      const data::Row& t = team.at(0);
      for (int i = 0; i <= MaxMember && i < int(std::size(fld::TEAM_MEMBER_N)); ++i) {
        Text2[size_t(i)]->setText(t.text(fld::TEAM_MEMBER_N[i]));
        Combo2[size_t(i)]->setEditText(t.text(fld::TEAM_DOB_N[i]));
        Combo3[size_t(i)]->setEditText(t.text(fld::TEAM_CATEGORY_N[i]));
        const char* active = fld::TEAM_ACTIVE_N[i];
        if (d_.is(Sport::EST) && !t.isNull(active))
          Check6[size_t(i)]->setChecked(t.integer(active) == 1);
      }
    }
  }
  if (d_.is(Sport::EST)) EST_FillTable();
  if (d_.is(Sport::AER)) AER_FillTable();

  // The person's entries in the event, each shown by its day's date; an
  // entry whose day is gone is left out.
  Combo5->clear();
  EntryKeys.clear();
  EntryGroupKeys.clear();
  EntryVids.clear();
  int shown = -1;
  for (const QString& k : SameKeys) {
    const auto r = db().first(Table::GIRLS, data::keyIs(Table::GIRLS, k));
    if (!r) continue;
    const QStringList parts = r->text(fld::GIRL_FULLKEY).split(QLatin1Char('.'));
    if (parts.size() < 3) continue;
    const auto day = db().first(Table::DATES, data::keyIs(Table::DATES, parts[1]));
    if (!day) continue;
    // The entry on the card is the one shown, also when the person has a
    // second entry on the same day.
    if (k == key) shown = int(EntryKeys.size());
    EntryKeys << k;
    EntryGroupKeys << parts[2];
    EntryVids.push_back(entryOrder(*r));
    Combo5->addItem(day->text(fld::DATE_VALUE));
  }
  if (shown < 0 && girl) {
    // Its own day is gone: it is still the entry the card edits.
    shown = int(EntryKeys.size());
    EntryKeys << key;
    EntryGroupKeys << GroupKey;
    EntryVids.push_back(entryOrder(*girl));
    Combo5->addItem(QString());
  }
  Combo5->setCurrentIndex(shown);
  ShowEntry(shown);
  ctx_.fillLabels();
  Loading = was;
  setChanged(false);
  VidChanged = false;
}

// ---------------------------------------------------------------- moving

void frmGirl::CheckButtons() {
  QTreeWidget* lv = ctx_.lv;
  QTreeWidgetItem* sel = lv ? lv->currentItem() : nullptr;
  if (!sel) return;
  const int p = lv->indexOfTopLevelItem(sel) + 1, n = lv->topLevelItemCount();
  for (QToolButton* b : Command3) b->setEnabled(true);
  if (p == n) {
    Command3[1]->setEnabled(false);
    Command3[3]->setEnabled(false);
  }
  if (p == 1) {
    Command3[0]->setEnabled(false);
    Command3[2]->setEnabled(false);
  }
  Label13->setText(QStringLiteral("%1").arg(p) + S("-я из ") + QString::number(n));
}

void frmGirl::Command3_Click(int index) {
  QTreeWidget* lv = ctx_.lv;
  QTreeWidgetItem* sel = lv ? lv->currentItem() : nullptr;
  if (!sel) return;
  // Cancel stays; so does a refused save, keeping what was typed.
  if (askUnsaved() == Choice::Stay) return;
  const QString flow = sel->text(25);
  const int p = lv->indexOfTopLevelItem(sel) + 1, n = lv->topLevelItemCount();
  int target = 0;
  switch (index) {
    case 0: target = p > 1 ? p - 1 : 0; break;
    case 1: target = p < n ? p + 1 : 0; break;
    case 2: target = p > 1 ? 1 : 0; break;
    case 3: target = p < n ? n : 0; break;
    default: break;
  }
  if (target > 0) {
    QTreeWidgetItem* to = lv->topLevelItem(target - 1);
    sel->setSelected(false);
    lv->setCurrentItem(to);
    to->setSelected(true);
    LoadCard();
  }
  CheckButtons();
  applyPresentation();
  if (QTreeWidgetItem* now = lv->currentItem(); now && now->text(25) != flow) {
    FillImageCombo();
    ImageCombo3->setEnabled(false);
  }
  setChanged(false);
  VidChanged = false;
}

void frmGirl::Combo5_Click(int i) {
  // The other entry's settings are shown after the pending changes are
  // written; a refused save keeps them on the card.
  if ((changed() || VidChanged) && !Loading) Command1_Click(0);
  ShowEntry(i);
}

// ---------------------------------------------------------------- saving

CardData frmGirl::cardData() const {
  CardData c;
  c.name = Text1[0]->text();
  c.city = Text1[1]->text();
  c.club = Text1[2]->text();
  c.coach = Text1[3]->text();
  c.post = Text1[4]->text();
  c.grade = Combo1[0]->currentText();
  c.dob = Combo1[1]->currentText();
  c.outOfCompetition = Check7->isChecked();
  c.teamFlag = Check1->isChecked() ? 1 : 0;
  for (int i = 0; i <= MaxMember && i < kMemberRows; ++i)
    c.members.push_back({Text2[size_t(i)]->text(), Combo2[size_t(i)]->currentText(),
                         Combo3[size_t(i)]->currentText(), Check6[size_t(i)]->isChecked() ? 1 : 0});
  return c;
}

documents::cards::CardSheet frmGirl::cardSheet() const {
  documents::cards::CardSheet s;
  s.name = Text1[0]->text();
  s.birth = Combo1[1]->currentText();
  s.city = Text1[1]->text();
  s.club = Text1[2]->text();
  s.coach = Text1[3]->text();
  s.rank = Combo1[0]->currentText();
  for (size_t r = 0; r < s.apparatus.size(); ++r)
    s.apparatus[r] = {ResultRowName[r]->text(), ResultRowValue[r]->text(),
                      ResultRowPlace[r]->text()};
  s.total[1] = ResultTotal->text();
  s.total[2] = ResultPlace->text();
  s.team = Check1->isChecked();
  for (size_t i = 0; i < Text2.size(); ++i)
    s.members.push_back({Text2[i]->text(), Combo2[i]->currentText(), Combo3[i]->currentText()});
  s.composer = Text1[4]->text();
  s.ART = d_.is(Sport::ART);
  s.ART_MAN = d_.ART_MAN;
  if (IsOFP) {
    for (int c = 0; c < 2; ++c)
      s.ofp.heading[size_t(c)] = ListView1->headerItem()->text(c);
    for (int i = 0; i < OFPCount && i < ListView1->topLevelItemCount(); ++i)
      s.ofp.tests.push_back({ListView1->topLevelItem(i)->text(0), ListView1->topLevelItem(i)->text(1)});
    s.ofp.total = {Label15[0]->text(), Label15[1]->text(), Label15[2]->text()};
  }
  if (d_.is(Sport::EST)) {
    s.est.category = estCategoryName();
    for (size_t c = 0; c < s.est.heading.size(); ++c) s.est.heading[c] = Label16[c]->text();
    for (size_t c = 0; c < s.est.stages.size(); ++c) s.est.stages[c] = Label17[c]->text();
    for (size_t c = 0; c < s.est.results.size(); ++c) s.est.results[c] = Label18[c]->text();
  }
  s.group = Text3->text();
  if (d_.is(Sport::AER)) {
    for (size_t c = 0; c < Label22.size(); ++c)
      if (Label22[c]) s.aer.heading[c] = Label22[c]->text();
    for (size_t c = 0; c < Label24.size(); ++c) s.aer.results[c] = Label24[c]->text();
  }
  if (d_.is(Sport::KAT)) {
    // The entry's own stored marks: the score panel may hold another's.
    s.kat.type = d_.KAT_TYPE;
    if (!EntryKey.isEmpty())
      if (const auto g = db().first(Table::GIRLS, data::keyIs(Table::GIRLS, EntryKey)))
        kataCells(*g, s.kat);
  }
  return s;
}

void kataCells(const data::Row& girl, documents::cards::CardSheet::Kata& k) {
  namespace kata = scoring::kata;
  kata::Sheet s = kata::loadSheet(girl);
  kata::compute(s);
  for (int r = 0; r < kata::kRounds; ++r) {
    const kata::Round& round = s.rounds[size_t(r)];
    auto& cells = k.cells[size_t(r)];
    for (int m = 0; m < kata::kMarks; ++m) {
      cells[size_t(m)] = round.marks[size_t(m)];
      k.struck[size_t(r)][size_t(m)] = round.struck[size_t(m)];
    }
    cells[5] = round.sum;
  }
  k.cells[0][6] = s.total;
  k.cells[0][7] = s.place12;
  k.cells[2][7] = s.placeF;
}

QString frmGirl::estCategoryName() const {
  // The group's row, also for a card opened on a flow: GroupKey is the group above it.
  try {
    const auto g = db().first(Table::FLOWS, data::keyIs(Table::FLOWS, GroupKey), QString(),
                              {fld::FLOW_EST_GR});
    if (!g || g->isNull(fld::FLOW_EST_GR)) return {};
    const qint64 i = g->integer(fld::FLOW_EST_GR);
    return i >= 0 && i < AgeNames.size() ? AgeNames[int(i)] : QString();
  } catch (const data::DbError&) {
    return {};
  }
}

void frmGirl::Command1_Click(int index) {
  switch (index) {
    case 0: save(); break;
    case 1:
      rememberSwitches();
      leave();
      break;
    case 2: {
      namespace cards = documents::cards;
      if (platform::msgBox(cards::cardQuestion(), platform::Buttons::YesNo,
                           platform::Icon::Question, QString(), this) == platform::Answer::No)
        return;
      switch (cards::cardWriterFor(IsOFP, d_)) {
        case cards::CardWriter::CardToWord:
          cards::CardToWord(db(), EventKey, cardSheet(), this);
          break;
        case cards::CardWriter::OFP_CardToWord:
          cards::OFP_CardToWord(db(), EventKey, cardSheet(), this);
          break;
        case cards::CardWriter::EST_CardToWord:
          cards::EST_CardToWord(db(), EventKey, cardSheet(), this);
          break;
        case cards::CardWriter::AER_CardToWord:
          cards::AER_CardToWord(db(), EventKey, cardSheet(), this);
          break;
        case cards::CardWriter::KAT_CardToWord:
          cards::KAT_CardToWord(db(), EventKey, cardSheet(), this);
          break;
      }
      break;
    }
    default: break;
  }
}

void frmGirl::refuse(const char* message, QWidget* focus) {
  platform::msgBox(S(message), platform::Buttons::Ok, platform::Icon::Exclamation, QString(), this);
  if (focus && focus->isEnabled()) focus->setFocus();
  SaveRefused = true;
}

void frmGirl::setCaption() {
  const CardLayout l = cardLayout(d_, Check1->isChecked(), IsOFP);
  setWindowTitle(l.captionPrefix + Text1[0]->text());
}

void frmGirl::save() {
  if (Loading) return;
  SaveRefused = false;
  for (int i = 0; i < 4; ++i)
    Text1[size_t(i)]->setText(data::cleanName(Text1[size_t(i)]->text(), true));

  const CardData typed = cardData();
  if (memberNamed(d_)) {
    const JoinedNames joined = joinMemberNames(typed.members);
    // No goes back to the card with everything as it was typed.
    if (!joined.complete &&
        platform::msgBox(S("Введен не весь состав команды. Все равно сохранить?"),
                         platform::Buttons::YesNo, platform::Icon::Question, QString(),
                         this) != platform::Answer::Yes) {
      SaveRefused = true;
      return;
    }
    Text1[0]->setText(joined.text);
  }
  if (Text1[0]->text().isEmpty()) {
    refuse("Должно быть указано имя спортсмена!", Text1[0]);
    return;
  }
  if (groupEntry(d_, typed.teamFlag)) {
    if (const auto problem = firstMemberProblem(typed.members)) {
      refuse(problem->kind == MemberProblem::NoName ? "Должно быть указано имя спортсмена!"
                                                    : "Должен быть указан год рождения!",
             nullptr);
      SSTab1->setCurrentIndex(1);
      return;
    }
  } else if (dobRequired(d_) && Combo1[1]->currentText().isEmpty()) {
    SSTab1->setCurrentIndex(0);
    refuse("Должен быть указан год рождения!", Combo1[1]);
    return;
  }

  const CardData c = cardData();
  core::MainState& st = mainState();
  try {
    if (AddGirl) {
      const data::Athlete person{c.name, c.dob, c.city, c.club, c.coach};
      if (!samePersonKeys(db(), EventKey, person).isEmpty() &&
          platform::msgBox(S("Участник ") + c.name + S(" уже есть в соревновании. Продолжить?"),
                           platform::Buttons::YesNo, platform::Icon::Question, QString(),
                           this) != platform::Answer::Yes) {
        SaveRefused = true;
        return;
      }
      NewEntryPlace at;
      at.eventKey = EventKey;
      at.dayKey = DayKey;
      at.groupKey = GroupKey;
      at.subFlowKey = SubFlowKey;
      at.startN = NewStartN;
      at.vids = EntryVids.empty() ? Order{-1, -1, -1, -1, -1, -1} : EntryVids[0];
      at.isOFP = IsOFP;
      const data::NewRow row = saveNewEntry(db(), c, d_, at);
      EntryKey = row.key;
      if (EntryKeys.isEmpty()) EntryKeys << QString();
      EntryKeys[0] = row.key;
      if (QTreeWidget* lv = ctx_.lv) {
        // A provisional row until the list is filled again.
        lv->clearSelection();
        auto* it = new QTreeWidgetItem(lv);
        it->setText(0, c.name);
        it->setText(1, c.dob);
        it->setText(2, storedGrade(c.grade, c.outOfCompetition));
        it->setText(3, c.city);
        it->setText(4, c.club);
        it->setText(5, c.coach);
        it->setText(6, QString::number(NewStartN));
        it->setText(9, row.key);
        it->setText(24, FlowName);
        it->setIcon(0, tree::listIcon(IsOFP ? 15 : c.teamFlag == 1 ? 6 : 1));
        it->setCheckState(0, Qt::Checked);
        lv->setCurrentItem(it);
        it->setSelected(true);
      }
      setCaption();
      AddGirl = false;
      st.AddGirl = false;
      afterNewEntry();
    } else {
      // The entry on the card, also when the list row it came from was stale.
      QStringList keys = SameKeys;
      if (!EntryKey.isEmpty() && !keys.contains(EntryKey)) keys << EntryKey;
      saveExistingEntries(db(), c, d_, keys, EntryKeys, EntryVids);
      if (QTreeWidgetItem* it = ctx_.lv ? ctx_.lv->currentItem() : nullptr) {
        it->setText(0, c.name);
        it->setText(1, c.dob);
        it->setText(2, storedGrade(c.grade, c.outOfCompetition));
        it->setText(3, c.city);
        it->setText(4, c.club);
        it->setText(5, c.coach);
      }
      setCaption();
      ctx_.fillLabels();
    }
    if (VKChanged && !ResultsAge) {
      // The out-of-competition state changed: the group's places follow.
      st.FlowKey = GroupKey;
      core::commands().run(cmd::CalcPosition);
    }
  } catch (const data::DbError& e) {
    // Nothing of this save was written; the card keeps what was typed.
    core::errorBox(e, this);
    SaveRefused = true;
    return;
  }
  setChanged(false);
  VidChanged = false;
  VKChanged = false;
}

void frmGirl::afterNewEntry() {
  core::MainState& st = mainState();
  ctx_.calcNumbers();
  ctx_.calcGirls();
  st.FlowKey = GroupKey;
  if (!ResultsAge) core::commands().run(cmd::CalcPosition);
  ctx_.timeControll();
  ctx_.timeControll();
  ctx_.fillFindCombo();
  ctx_.fillTable();
  ctx_.fillLabels();
  if (QTreeWidget* lv = ctx_.lv) {
    QTreeWidgetItem* mine = nullptr;
    for (int i = 0; i < lv->topLevelItemCount(); ++i) {
      QTreeWidgetItem* it = lv->topLevelItem(i);
      const bool me = it->text(9) == EntryKey;
      it->setSelected(me);
      if (me && !mine) mine = it;
    }
    if (mine) lv->setCurrentItem(mine);
    CheckButtons();
    if (QTreeWidgetItem* sel = lv->currentItem())
      SameKeys = samePersonKeys(
          db(), EventKey,
          data::Athlete{sel->text(0), sel->text(1), sel->text(3), sel->text(4), sel->text(5)});
  }
  ImageCombo3->setEnabled(false);
  ctx_.fillLabels();
}

void frmGirl::Command2_Click(int index) {
  if (index == 2) {
    // The presentation of the main list's selected entry.
    documents::mnuPredst1_Click();
    return;
  }
  if (index != 1) return;
  if (platform::msgBox(S("Удалить всех участников из состава команды?"), platform::Buttons::YesNo,
                       platform::Icon::Question, QString(), this) != platform::Answer::Yes)
    return;
  for (int i = 0; i <= MaxMember; ++i) {
    Text2[size_t(i)]->clear();
    Combo2[size_t(i)]->setCurrentIndex(-1);
    Combo2[size_t(i)]->setEditText(QString());
    Combo3[size_t(i)]->setCurrentIndex(-1);
    Combo3[size_t(i)]->setEditText(QString());
    Check6[size_t(i)]->setChecked(false);
  }
}

// ---------------------------------------------------------------- type-ahead

void frmGirl::LoadLists() {
  try {
    lists_.load(db());
  } catch (const data::DbError& e) {
    // The card opens without completions; the message says why.
    core::errorBox(e, this);
  }
}

void frmGirl::InpName(QLineEdit* box, TypeAhead::List list, int memberRow) {
  if (!Check4->isChecked()) return;
  const QString typed = box->text();
  const int p = lists_.find(list, typed);
  if (p < 0) return;
  const QString item = lists_.text(list, p);
  box->setText(item);
  box->setSelection(int(typed.size()), int(item.size() - typed.size()));
  setChanged();
  if (list != TypeAhead::Names) return;
  const Candidate& who = lists_.person(p);
  if (memberRow >= 0) {
    Combo3[size_t(memberRow)]->setEditText(who.grade);
    Combo2[size_t(memberRow)]->setEditText(who.dob);
    return;
  }
  Text1[1]->setText(who.city);
  Text1[2]->setText(who.club);
  Text1[3]->setText(who.coach);
  Combo1[0]->setEditText(who.grade);
  if (Combo1[1]->isEnabled()) Combo1[1]->setEditText(who.dob);
  if (!Check1->isChecked()) return;
  // A team takes the earlier team's author and first six members.
  Text1[4]->clear();
  for (int i = 0; i <= MaxMember; ++i) Text2[size_t(i)]->clear();
  Text1[4]->setText(who.post);
  try {
    for (const data::Row& t : data::membersOf(db(), who.key))
      for (int n = 1; n <= 6; ++n) {
        const char* m = fld::TEAM_MEMBER_N[n - 1];
        const char* y = fld::TEAM_DOB_N[n - 1];
        const char* g = fld::TEAM_CATEGORY_N[n - 1];
        if (!t.isNull(m)) Text2[size_t(n - 1)]->setText(t.text(m));
        if (!t.isNull(y)) Combo2[size_t(n - 1)]->setEditText(t.text(y));
        if (!t.isNull(g)) Combo3[size_t(n - 1)]->setEditText(t.text(g));
      }
  } catch (const data::DbError&) {
    // The members stay empty: the completion goes on without them.
  }
}

namespace {

// Keys that move, delete or change nothing never complete.
bool completes(int key) {
  switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
    case Qt::Key_Escape:
    case Qt::Key_Space:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_Insert:
    case Qt::Key_Delete: return false;
    default: return key != 0 && key != Qt::Key_unknown;
  }
}

}  // namespace

void frmGirl::enterPressed(QLineEdit* box) {
  auto focusOn = [this](QWidget* w, int tab) {
    SSTab1->setCurrentIndex(tab);
    w->setFocus();
  };
  for (int i = 0; i < 4; ++i)
    if (box == Text1[size_t(i)]) {
      focusOn(i < 3 ? static_cast<QWidget*>(Text1[size_t(i + 1)]) : Combo1[0], 0);
      return;
    }
  if (box == Text1[4]) {
    focusOn(Text1[0], 0);
    return;
  }
  for (int r = 0; r < kMemberRows; ++r)
    if (box == Text2[size_t(r)]) {
      // Past the last open row the author box is next.
      const bool next = r < kMemberRows - 1 && Text2[size_t(r + 1)]->isEnabled();
      focusOn(next ? Text2[size_t(r + 1)] : Text1[4], 1);
      return;
    }
}

bool frmGirl::eventFilter(QObject* o, QEvent* e) {
  // A row number opens the member import, also on a single person's card.
  if (e->type() == QEvent::MouseButtonRelease &&
      std::find(Label5.begin(), Label5.end(), o) != Label5.end()) {
    loadMembersFromFile(*this);
    return true;
  }
  auto* box = qobject_cast<QLineEdit*>(o);
  if (!box) return core::Card::eventFilter(o, e);
  if (e->type() == QEvent::FocusIn) {
    if (!box->text().isEmpty()) QTimer::singleShot(0, box, [box] { box->selectAll(); });
  } else if (e->type() == QEvent::KeyRelease) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      enterPressed(box);
    } else if (completes(key) && !box->isReadOnly()) {
      static constexpr TypeAhead::List kLists[] = {TypeAhead::Names, TypeAhead::Cities,
                                                   TypeAhead::Clubs, TypeAhead::Coaches,
                                                   TypeAhead::Posts};
      for (int i = 0; i < 5; ++i)
        if (box == Text1[size_t(i)]) InpName(box, kLists[i], -1);
      for (int r = 0; r < kMemberRows; ++r)
        if (box == Text2[size_t(r)]) InpName(box, TypeAhead::Names, r);
    }
  }
  return core::Card::eventFilter(o, e);
}

// ---------------------------------------------------------------- closing

bool frmGirl::hasUnsavedChanges() const { return changed() || VidChanged; }

bool frmGirl::saveChanges() {
  save();
  return !SaveRefused;
}

void frmGirl::discardChanges() {
  setChanged(false);
  VidChanged = false;
}

void frmGirl::rememberSwitches() {
  core::keys::write(kUsePrompt, Check4->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
  showRes() = Check5->isChecked() ? 1 : 0;
}

void frmGirl::closeEvent(QCloseEvent* e) {
  rememberSwitches();
  core::Card::closeEvent(e);
}

void frmGirl::reject() {
  rememberSwitches();
  core::Card::reject();
}

}  // namespace participants
