#include "groups/frmflow.h"

#include <algorithm>
#include <iterator>

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/app.h"
#include "core/commandids.h"
#include "core/commands.h"
#include "core/discipline.h"
#include "core/mainwindow.h"
#include "core/popuphost.h"
#include "data/fields.h"
#include "data/records.h"
#include "groups/rotation.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "platform/twips.h"
#include "schedule/brake.h"
#include "schedule/startlist.h"
#include "tree/competitiontree.h"
#include "tree/icons.h"
#include "tree/register.h"

namespace cmd = core::cmd;

namespace groups {

using data::Table;
using data::Where;
using platform::Answer;
using platform::Buttons;
using platform::Icon;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// The design is laid out in twips for a small system font; the card is drawn
// a little larger so that today's fonts fit the same places.
constexpr double kScale = 1.3;
int tw(double v) { return platform::twips(v * kScale); }
QRect twRect(double l, double t, double w, double h) { return QRect(tw(l), tw(t), tw(w), tw(h)); }

QGroupBox* frame(QWidget* parent, const char* caption, double l, double t, double w, double h) {
  auto* g = new QGroupBox(S(caption), parent);
  g->setGeometry(twRect(l, t, w, h));
  return g;
}

template <class T>
T* named(T* w, const QString& name) {
  w->setObjectName(name);
  return w;
}

QString idx(const char* base, int i) {
  return QStringLiteral("%1(%2)").arg(QLatin1String(base)).arg(i);
}

// Picture of an order item (1..9) of a list, from the popup host's
// apparatus pictures.
QIcon apparatusIcon(VidLists::Kind kind, int item) {
  static const int kStandard[] = {0, 0, 7, 8, 9, 10, 11, 12, 13, 14};
  static const int kMan[] = {0, 0, 7, 15, 16, 17, 18, 19, 20, 14};
  static const int kDuet[] = {0, 0, 21, 22, 23, 0, 0, 0, 0, 0};
  core::PopupHost* host = core::popupHost();
  if (!host || item < 1 || item > 9) return QIcon();
  const int* table = kind == VidLists::Man ? kMan : kind == VidLists::DuetTrio ? kDuet : kStandard;
  const QPixmap* p = table[item] ? host->Picture7(table[item]) : nullptr;
  return p ? QIcon(*p) : QIcon();
}

void setDisabledLook(QWidget* w, bool enabled) {
  // Enabled boxes in the window colour, disabled ones in the button face.
  w->setEnabled(enabled);
  w->setBackgroundRole(enabled ? QPalette::Base : QPalette::Button);
}

}  // namespace

frmFlow::frmFlow(QWidget* parent) : core::Card(parent) {
  setObjectName(QStringLiteral("frmFlow"));
  setWindowTitle(S("Настройки группы"));
  year_ = QDate::currentDate().year();
  build();
  connectReactions();
  Form_Load();
}

frmFlow::~frmFlow() = default;

// ---------------------------------------------------------------- layout

void frmFlow::build() {
  setFixedSize(tw(7080 - 120), tw(6795 - 500));

  // Button strip and header.
  auto* strip = new QWidget(this);
  strip->setGeometry(twRect(60, 30, 6885, 435));
  auto* sl = new QHBoxLayout(strip);
  sl->setContentsMargins(0, 0, 0, 0);
  Command1[0] = named(
      new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), S("Сохранить"), strip),
      idx("Command1", 0));
  Command1[1] =
      named(new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), S("Выход"), strip),
            idx("Command1", 1));
  Label15 = named(new QLabel(strip), QStringLiteral("Label15"));
  QFont hf = Label15->font();
  hf.setBold(true);
  Label15->setFont(hf);
  Label15->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  sl->addWidget(Command1[0]);
  sl->addWidget(Command1[1]);
  sl->addWidget(Label15, 1);
  connect(Command1[0], &QPushButton::clicked, this, [this] { SaveFlow(); });
  connect(Command1[1], &QPushButton::clicked, this, [this] { close(); });

  auto hbox = [](QWidget* w) {
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(6, 2, 6, 4);
    return l;
  };

  QGroupBox* f = frame(this, "Название программы (для протоколов)", 60, 510, 6855, 675);
  Text5 = named(new QLineEdit(f), QStringLiteral("Text5"));
  hbox(f)->addWidget(Text5);

  f = frame(this, "Время начала выступления группы*", 60, 1230, 3525, 795);
  Combo4 = named(new QComboBox(f), QStringLiteral("Combo4"));
  Combo4->setEditable(true);
  {
    auto* l = hbox(f);
    l->addWidget(Combo4, 1);
    l->addWidget(new QLabel(S("час : мин"), f));
  }

  f = frame(this, "Продолжительность выступления**", 3600, 1230, 3315, 795);
  {
    auto* l = hbox(f);
    for (int i = 0; i < 2; ++i) {
      Text1[i] = named(new QLineEdit(f), idx("Text1", i));
      Text1[i]->setReadOnly(true);
      Text1[i]->setAlignment(Qt::AlignCenter);
      Text1[i]->setMaximumWidth(tw(600));
      l->addWidget(Text1[i]);
      l->addWidget(new QLabel(i == 0 ? S("час.") : S("мин."), f));
    }
    l->addStretch(1);
  }

  Frame23 = frame(this, "Возрастная группа", 60, 2010, 3495, 645);
  Combo23 = named(new QComboBox(Frame23), QStringLiteral("Combo23"));
  hbox(Frame23)->addWidget(Combo23);

  f = frame(this, "Возраст участников с / по", 3600, 2010, 3315, 675);
  {
    auto* l = hbox(f);
    auto* digits =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), this);
    for (int i = 0; i < 2; ++i) {
      Combo3[i] = named(new QComboBox(f), idx("Combo3", i));
      Combo3[i]->setEditable(true);
      Combo3[i]->setInsertPolicy(QComboBox::NoInsert);
      Combo3[i]->lineEdit()->setValidator(digits);
      Combo3[i]->installEventFilter(this);
      Combo3[i]->lineEdit()->installEventFilter(this);
      l->addWidget(Combo3[i], 1);
      if (i == 0) l->addWidget(new QLabel(QStringLiteral("–"), f));
    }
  }

  FrameVid = frame(this, "Виды", 60, 2640, 3495, 585);
  Check2 = named(new QCheckBox(S("Б.П."), FrameVid), QStringLiteral("Check2"));
  Combo2 = named(new QComboBox(FrameVid), QStringLiteral("Combo2"));
  {
    auto* l = hbox(FrameVid);
    l->addWidget(Check2);
    l->addWidget(new QLabel(QStringLiteral("+"), FrameVid));
    l->addWidget(Combo2, 1);
  }

  f = frame(this, "Разряд", 3600, 2640, 3315, 675);
  Combo1 = named(new QComboBox(f), QStringLiteral("Combo1"));
  hbox(f)->addWidget(Combo1);

  FrameOrder = frame(this, "Порядок выступлений", 60, 3210, 3510, 1605);
  {
    auto* g = new QGridLayout(FrameOrder);
    orderGrid_ = g;
    g->setContentsMargins(6, 2, 6, 4);
    g->setVerticalSpacing(3);
    for (int i = 0; i < 6; ++i) {
      LabelVid[i] = new QLabel(QStringLiteral("Вид%1").arg(i + 1), FrameOrder);
      ImageCombo1[i] = named(new QComboBox(FrameOrder), idx("ImageCombo1", i));
      ImageCombo1[i]->setIconSize(QSize(16, 16));
      ImageCombo1[i]->setMinimumContentsLength(5);
      ImageCombo1[i]->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
      // The open list shows whole texts even where the box is narrow.
      ImageCombo1[i]->view()->setTextElideMode(Qt::ElideNone);
      const int col = i < 3 ? 0 : 2;
      g->addWidget(LabelVid[i], i % 3, col);
      g->addWidget(ImageCombo1[i], i % 3, col + 1);
    }
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    Check5 = named(new QCheckBox(S("\"Вертушка\""), FrameOrder), QStringLiteral("Check5"));
    g->addWidget(Check5, 3, 0, 1, 4);
  }

  f = frame(this, "Подгруппа (А,В,С или название)", 3600, 3360, 3315, 705);
  Combo5 = named(new QComboBox(f), QStringLiteral("Combo5"));
  Combo5->setEditable(true);
  Combo5->setInsertPolicy(QComboBox::NoInsert);
  hbox(f)->addWidget(Combo5);

  f = frame(this, "Время одного выступления***", 3600, 4110, 3315, 705);
  Label1_5 = named(new QLabel(S("Время выступления спортсмена:"), f), QStringLiteral("Label1(5)"));
  Text4 = named(new QLineEdit(f), QStringLiteral("Text4"));
  Text4->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,6}")), this));
  Text4->setMaximumWidth(tw(480));
  Text4->setAlignment(Qt::AlignRight);
  {
    auto* l = hbox(f);
    l->setSpacing(4);
    l->setContentsMargins(4, 2, 4, 4);
    l->addWidget(Label1_5, 1);
    l->addWidget(Text4);
    l->addWidget(new QLabel(S("сек."), f));
  }

  f = frame(this, "Примечания", 60, 4860, 6885, 1425);
  {
    auto* l = new QVBoxLayout(f);
    l->setContentsMargins(6, 2, 6, 4);
    l->setSpacing(2);
    for (const char* note : {"*После изменения и сохранения время начала может быть пересчитано в "
                             "зависимости от времени "
                             "начала/окончания соседних групп (событий) и начала соревнований",
                             "**Рассчитывается автоматически, в зависимости от кол-ва участников, "
                             "видов, времени одного выступления",
                             "***С учетом времени входа/выхода"}) {
      auto* n = new QLabel(S(note), f);
      n->setWordWrap(true);
      QFont nf = n->font();
      nf.setPointSizeF(nf.pointSizeF() * 0.9);
      n->setFont(nf);
      l->addWidget(n);
    }
    l->addStretch(1);
  }

  // Beyond the card's width, as designed: it only holds the group's value.
  f = frame(this, "Макс. оценка D", 7320, 5160, 1485, 675);
  Combo6 = named(new QComboBox(f), QStringLiteral("Combo6"));
  hbox(f)->addWidget(Combo6);

  // Controls that only hold values.
  Check1 = named(new QCheckBox(S("Групповое выступление"), this), QStringLiteral("Check1"));
  Check1->hide();
  FrameProg = frame(this, "Программа", 0, 0, 1500, 600);
  FrameProg->hide();
  Option1[0] = named(new QRadioButton(S("По году"), FrameProg), idx("Option1", 0));
  Option1[1] = named(new QRadioButton(S("По разряду"), FrameProg), idx("Option1", 1));
  Option1[0]->setChecked(true);
  for (int i = 0; i < 2; ++i) {
    Text2[i] = named(new QLineEdit(this), idx("Text2", i));
    Text3[i] = named(new QLineEdit(this), idx("Text3", i));
    Text2[i]->hide();
    Text3[i]->hide();
  }

  // ---- discipline panels, over the rhythmic frames of the left column
  auto panel = [this](const char* caption) {
    QGroupBox* p = frame(this, caption, 60, 2070, 3495, 2805);
    p->hide();
    return p;
  };
  auto sub = [](QWidget* parent, const char* caption) {
    auto* g = new QGroupBox(S(caption), parent);
    return g;
  };

  FrameOFP = panel("Элементы ОФП для группы");
  {
    auto* g = new QGridLayout(FrameOFP);
    g->setContentsMargins(6, 2, 6, 4);
    ListView2 = named(new QListWidget(FrameOFP), QStringLiteral("ListView2"));
    ListView2->setContextMenuPolicy(Qt::CustomContextMenu);
    ListView2->installEventFilter(this);
    g->addWidget(ListView2, 0, 0, 6, 1);
    const QStyle::StandardPixmap pics[5] = {QStyle::SP_FileDialogDetailedView, QStyle::SP_ArrowUp,
                                            QStyle::SP_ArrowDown, QStyle::SP_TrashIcon,
                                            QStyle::SP_FileDialogNewFolder};
    const char* tips[5] = {"Изменить название", "Вверх", "Вниз", "Удалить элемент",
                           "Добавить элемент"};
    for (int i = 0; i < 5; ++i) {
      Command2[i] = named(new QPushButton(style()->standardIcon(pics[i]), QString(), FrameOFP),
                          idx("Command2", i));
      Command2[i]->setToolTip(S(tips[i]));
      g->addWidget(Command2[i], i, 1);
      connect(Command2[i], &QPushButton::clicked, this, [this, i] { Command2_Click(i); });
    }
    auto* count = new QHBoxLayout;
    count->addWidget(new QLabel(S("Элементов:"), FrameOFP));
    Label10 = named(new QLabel(QStringLiteral("0"), FrameOFP), QStringLiteral("Label10"));
    count->addWidget(Label10);
    count->addStretch(1);
    g->addLayout(count, 6, 0, 1, 2);
    connect(ListView2, &QListWidget::itemDoubleClicked, this, [this] { OFP_ChangeName(); });
    connect(ListView2, &QListWidget::customContextMenuRequested, this, [this](const QPoint& p) {
      core::PopupHost* host = core::popupHost();
      if (QMenu* m = host ? host->popup(12) : nullptr)
        m->exec(ListView2->viewport()->mapToGlobal(p));
    });
  }

  FrameEST = panel("Эстетическая гимнастика");
  {
    auto* l = new QVBoxLayout(FrameEST);
    l->setContentsMargins(6, 2, 6, 4);
    QGroupBox* c = sub(FrameEST, "Возрастная категория");
    Combo9 = named(new QComboBox(c), QStringLiteral("Combo9"));
    hbox(c)->addWidget(Combo9);
    l->addWidget(c);
    Label11 = named(new QLabel(FrameEST), QStringLiteral("Label11"));
    Label11->setWordWrap(true);
    Label11->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    l->addWidget(Label11, 1);
    QGroupBox* p = sub(FrameEST, "Программа");
    Check7 = named(new QCheckBox(S("Короткая программа"), p), QStringLiteral("Check7"));
    hbox(p)->addWidget(Check7);
    l->addWidget(p);
  }

  FrameAER = panel("Спортивная Аэробика");
  {
    auto* l = new QVBoxLayout(FrameAER);
    l->setContentsMargins(6, 0, 6, 2);
    l->setSpacing(1);
    auto* kind = new QHBoxLayout;
    kind->addWidget(new QLabel(S("Вид"), FrameAER));
    Combo7 = named(new QComboBox(FrameAER), QStringLiteral("Combo7"));
    kind->addWidget(Combo7, 1);
    l->addLayout(kind);
    QGroupBox* s = sub(FrameAER, "Состав");
    {
      auto* sl2 = hbox(s);
      sl2->setContentsMargins(3, 0, 3, 2);
      sl2->setSpacing(2);
      const char* caps[3] = {"Мужчины", "Женщины", "Смешанные"};
      for (int i = 0; i < 3; ++i) {
        Option2[i] = named(new QRadioButton(S(caps[i]), s), idx("Option2", i));
        sl2->addWidget(Option2[i]);
      }
    }
    l->addWidget(s);
    QGroupBox* a = sub(FrameAER, "Возрастная группа");
    {
      auto* al = hbox(a);
      Combo8 = named(new QComboBox(a), QStringLiteral("Combo8"));
      al->addWidget(Combo8, 1);
      for (int i = 0; i < 2; ++i) {
        Label12[i] = named(new QLabel(a), idx("Label12", i));
        al->addWidget(Label12[i]);
        if (i == 0) al->addWidget(new QLabel(QStringLiteral("–"), a));
      }
    }
    l->addWidget(a);
    auto* st = new QHBoxLayout;
    st->addWidget(new QLabel(S("Этап:"), FrameAER));
    Option3[0] = named(new QRadioButton(S("Квалификация"), FrameAER), idx("Option3", 0));
    Option3[1] = named(new QRadioButton(S("Финал"), FrameAER), idx("Option3", 1));
    Option3[0]->setChecked(true);
    st->addWidget(Option3[0]);
    st->addWidget(Option3[1]);
    st->addStretch(1);
    l->addLayout(st);
    auto* d = new QHBoxLayout;
    Label13 = named(new QLabel(S("Коэффициент оценки D:"), FrameAER), QStringLiteral("Label13"));
    Text6 = named(new QLineEdit(QStringLiteral("1.7"), FrameAER), QStringLiteral("Text6"));
    Text6->setMaximumWidth(tw(700));
    // Pasted text is held to a decimal number as well.
    Text6->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*\\.?\\d*")), this));
    Text6->installEventFilter(this);
    d->addWidget(Label13);
    d->addWidget(Text6);
    d->addStretch(1);
    l->addLayout(d);
  }

  FrameKAT = panel("ката Киокусинкай");
  {
    auto* l = new QVBoxLayout(FrameKAT);
    l->setContentsMargins(6, 0, 6, 2);
    l->setSpacing(1);
    auto* top = new QHBoxLayout;
    QGroupBox* a = sub(FrameKAT, "Возрастная группа");
    Combo11 = named(new QComboBox(a), QStringLiteral("Combo11"));
    hbox(a)->addWidget(Combo11);
    QGroupBox* r = sub(FrameKAT, "Кругов");
    Combo10 = named(new QComboBox(r), QStringLiteral("Combo10"));
    hbox(r)->addWidget(Combo10);
    top->addWidget(a, 2);
    top->addWidget(r, 1);
    l->addLayout(top);
    QGroupBox* s = sub(FrameKAT, "Состав");
    {
      auto* sl2 = hbox(s);
      const char* caps[3] = {"Мальчики", "Девочки", "Группа"};
      for (int i = 0; i < 3; ++i) {
        Option4[i] = named(new QRadioButton(S(caps[i]), s), idx("Option4", i));
        sl2->addWidget(Option4[i]);
      }
      Option4[0]->setChecked(true);
    }
    l->addWidget(s);
    QGroupBox* k = sub(FrameKAT, "Ката");
    {
      auto* g = new QGridLayout(k);
      g->setContentsMargins(6, 2, 6, 4);
      g->setVerticalSpacing(2);
      const char* caps[3] = {"1-й круг", "2-й круг", "Финал"};
      for (int i = 0; i < 3; ++i) {
        Label17[i] = named(new QLabel(S(caps[i]), k), idx("Label17", i));
        Combo16[i] = named(new QComboBox(k), idx("Combo16", i));
        g->addWidget(Label17[i], i, 0);
        g->addWidget(Combo16[i], i, 1);
      }
      g->setColumnStretch(1, 1);
    }
    l->addWidget(k);
  }

  FrameART = panel("Спортивная гимнастика");
  {
    auto* l = new QVBoxLayout(FrameART);
    l->setContentsMargins(6, 2, 6, 4);
    QGroupBox* a = sub(FrameART, "Возрастная категория");
    Combo12 = named(new QComboBox(a), QStringLiteral("Combo12"));
    hbox(a)->addWidget(Combo12);
    l->addWidget(a);
    QGroupBox* g = sub(FrameART, "Разряд");
    Combo13 = named(new QComboBox(g), QStringLiteral("Combo13"));
    hbox(g)->addWidget(Combo13);
    l->addWidget(g);
    QGroupBox* s = sub(FrameART, "Этап");
    {
      auto* sl2 = hbox(s);
      Option5[0] = named(new QRadioButton(S("Квалификация"), s), idx("Option5", 0));
      Option5[1] = named(new QRadioButton(S("Финал"), s), idx("Option5", 1));
      Option5[0]->setChecked(true);
      sl2->addWidget(Option5[0]);
      sl2->addWidget(Option5[1]);
      sl2->addStretch(1);
    }
    l->addWidget(s);
    l->addStretch(1);
  }
}

void frmFlow::connectReactions() {
  for (QComboBox* c : findChildren<QComboBox*>()) c->view()->setTextElideMode(Qt::ElideNone);
  using CI = void (QComboBox::*)(int);
  const CI changedIndex = &QComboBox::currentIndexChanged;
  auto apparatus = [this] {
    changed();
    CalcMyLen();
    EnableOrderCombos();
    rebuildName();
  };
  connect(Check2, &QCheckBox::toggled, this, apparatus);
  connect(Combo2, changedIndex, this, apparatus);
  connect(Combo1, changedIndex, this, [this] {
    changed();
    rebuildName();
  });
  auto subgroup = [this] {
    changed();
    rebuildName();
  };
  connect(Combo5, &QComboBox::editTextChanged, this, subgroup);
  for (QComboBox* c : Combo3)
    connect(c, &QComboBox::editTextChanged, this, [this] {
      changed();
      if (!d_.is(core::Sport::AER) && !d_.is(core::Sport::KAT)) rebuildName();
    });
  connect(Combo23, changedIndex, this, [this] { Combo23_Click(); });
  connect(Combo9, changedIndex, this, [this] { Combo9_Click(); });
  connect(Check5, &QCheckBox::toggled, this, [this] { changed(); });
  connect(Combo6, changedIndex, this, [this] { changed(); });
  connect(Option1[0], &QRadioButton::toggled, this, [this] { changed(); });
  for (QComboBox* c : ImageCombo1) connect(c, changedIndex, this, [this] { changed(); });
  connect(Combo4, &QComboBox::activated, this, [this](int i) {
    const QString t = Combo4->itemText(i);
    Text2[0]->setText(t.left(2));
    Text3[0]->setText(t.right(2));
  });
  for (int i = 0; i < 2; ++i) {
    connect(Text2[i], &QLineEdit::textChanged, this, [this] { changed(); });
    connect(Text3[i], &QLineEdit::textChanged, this, [this] { changed(); });
  }
  connect(Text5, &QLineEdit::textChanged, this, [this] { changed(); });
  connect(Text4, &QLineEdit::textChanged, this, [this] {
    changed();
    CalcMyLen();
  });
  // artistic
  connect(Combo12, changedIndex, this, [this] { Combo12_Click(); });
  connect(Combo13, changedIndex, this, [this] {
    changed();
    CalcMyLen();
    ART_MakeName();
  });
  for (QRadioButton* o : Option5)
    connect(o, &QRadioButton::toggled, this, [this](bool on) {
      if (!on) return;
      ART_MakeName();
      changed();
    });
  // aerobics
  connect(Combo7, changedIndex, this, [this] { Combo7_Click(); });
  connect(Combo8, changedIndex, this, [this] { Combo8_Click(); });
  sexGroup_ = new QButtonGroup(this);
  for (int i = 0; i < 3; ++i) {
    sexGroup_->addButton(Option2[i], i);
    connect(Option2[i], &QRadioButton::toggled, this, [this](bool on) {
      if (!on) return;
      AER_CalcD();
      AER_Name();
      changed();
    });
  }
  for (QRadioButton* o : Option3)
    connect(o, &QRadioButton::toggled, this, [this](bool on) {
      if (!on) return;
      changed();
      AER_Name();
    });
  connect(Text6, &QLineEdit::textEdited, this, [this] { changed(); });
  // kata
  connect(Combo11, changedIndex, this, [this] { Combo11_Click(); });
  connect(Combo10, changedIndex, this, [this] { Combo10_Click(); });
  for (QRadioButton* o : Option4)
    connect(o, &QRadioButton::toggled, this, [this](bool on) {
      if (!on) return;
      changed();
      KAT_MakeKat();
    });
  for (QComboBox* c : Combo16) connect(c, changedIndex, this, [this] { changed(); });
}

// ---------------------------------------------------------------- helpers

void frmFlow::fillCombo(QComboBox* c, const QStringList& items) {
  // Filling chooses nothing; the load then chooses, which runs the reaction.
  const bool b = c->blockSignals(true);
  c->clear();
  c->addItems(items);
  c->setCurrentIndex(-1);
  if (c->isEditable()) c->setEditText(QString());
  c->blockSignals(b);
}

void frmFlow::setOrderList(QComboBox* c, const QStringList& items) {
  const bool b = c->blockSignals(true);
  c->clear();
  const VidLists::Kind kind = items == manOrderItems()    ? VidLists::Man
                              : items == duetOrderItems() ? VidLists::DuetTrio
                                                          : VidLists::Standard;
  for (int i = 0; i < items.size(); ++i) c->addItem(apparatusIcon(kind, i + 1), items[i]);
  c->setCurrentIndex(-1);
  c->view()->setMinimumWidth(c->view()->sizeHintForColumn(0) + 8);
  c->blockSignals(b);
  c->setCurrentIndex(0);
}

void frmFlow::setBirthYears(const QString& from, const QString& to) {
  Combo3[0]->setEditText(from);
  Combo3[1]->setEditText(to);
}

int frmFlow::checkedOf(QRadioButton* const* opts, int n) const {
  for (int i = 0; i < n; ++i)
    if (opts[i]->isChecked()) return i;
  return -1;
}

void frmFlow::choose(QRadioButton* const* opts, int n, int index) {
  if (index >= 0 && index < n) opts[index]->setChecked(true);
}

int frmFlow::apparatusValue(int combo) const {
  // Position from 1 of the chosen item, minus 2: the empty item is -1.
  const int i = ImageCombo1[combo]->currentIndex();
  return i < 0 ? -1 : i - 1;
}

void frmFlow::rebuildName() {
  switch (d_.sport) {
    case core::Sport::AER: AER_Name(); break;
    case core::Sport::KAT: KAT_MakeKat(); break;
    case core::Sport::ART: ART_MakeName(); break;
    default: MakeFlowName(); break;
  }
}

// ---------------------------------------------------------------- procedures

void frmFlow::MakeFlowName() {
  FlowNameInput in;
  in.discipline = d_;
  in.yearFrom = Combo3[0]->currentText();
  in.yearTo = Combo3[1]->currentText();
  in.estCategory = Combo9->currentText();
  in.ageGroup = Combo23->currentIndex();
  if (in.ageGroup >= 0 && in.ageGroup < int(ageGroups_.size()))
    in.ageGroupName = ageGroups_[size_t(in.ageGroup)].name;
  in.subgroup = Combo5->currentText();
  in.grade = Combo1->currentText();
  in.vid = Combo2->currentIndex();
  in.vidText = Combo2->currentText();
  in.bp = Check2->isChecked();
  in.groupPerformance = Check1->isChecked();
  Text5->setText(groups::MakeFlowName(in));
}

void frmFlow::MakeHeader() {
  HeaderInput in;
  in.discipline = d_;
  in.groupPerformance = Check1->isChecked();
  Label15->setText(groups::MakeHeader(in));
}

void frmFlow::ChangeVID() {
  const VidLists v = groups::ChangeVID(d_.is(core::Sport::MAN), d_.DUET, d_.TRIO);
  for (int i = 0; i < v.combos; ++i) setOrderList(ImageCombo1[i], v.order);
  if (v.kind == VidLists::DuetTrio) {
    fillCombo(Combo2, duetVidItems());
    Combo2->setCurrentIndex(0);
    for (int i = 3; i < 6; ++i) {
      ImageCombo1[i]->hide();
      LabelVid[i]->hide();
    }
    // The three places take the whole frame's width.
    for (int i = 0; i < 3; ++i) orderGrid_->addWidget(ImageCombo1[i], i, 1, 1, 3);
  }
}

void frmFlow::EnableOrderCombos() {
  const OrderCombos o = groups::EnableOrderCombos(Combo2->currentIndex(), Check2->isChecked());
  for (int i = 0; i < 6; ++i) {
    const bool on = i < o.enabled;
    setDisabledLook(ImageCombo1[i], on);
    if (!on) ImageCombo1[i]->setCurrentIndex(0);
  }
  if (o.firstIsBP) ImageCombo1[0]->setCurrentIndex(1);
  Check5->setEnabled(true);
}

void frmFlow::CalcGirlsInSF() {
  FlowEntries.clear();
  if (FlowFullKey.isEmpty()) return;
  data::Database& db = core::db();
  for (const data::Row& sf :
       data::branchRows(db, Table::SUBFLOWS, FlowFullKey, QLatin1StringView(fld::SUBFLOW_ID))) {
    if (sf.text(fld::SUBFLOW_FULLKEY) == FlowFullKey) continue;
    schedule::MemberLength m;
    m.kind = data::kindOf(sf.text(fld::SUBFLOW_KEY));
    // Only performing entries count, as in the recomputation.
    for (const data::Row& g :
         db.select(Table::GIRLS, Where::eq(fld::GIRL_PARENT, sf.text(fld::SUBFLOW_KEY)), QString(),
                   {fld::GIRL_PERFORM}))
      if (g.yes(fld::GIRL_PERFORM)) ++m.performing;
    const auto from =
        schedule::toMinutes(sf.text(fld::SUBFLOW_HOUR_FROM), sf.text(fld::SUBFLOW_MIN_FROM));
    const auto to =
        schedule::toMinutes(sf.text(fld::SUBFLOW_HOUR_TO), sf.text(fld::SUBFLOW_MIN_TO));
    m.storedLength = from && to ? *to - *from : 0;
    FlowEntries.push_back(m);
  }
}

void frmFlow::CalcMyLen() {
  const int factor = lengthFactor(d_.sport, Combo2->currentIndex(), Check2->isChecked(), d_.ART_MAN,
                                  Combo13->currentIndex());
  if (Text4->text().isEmpty()) return;
  // The length the schedule recomputation will give the group.
  if (!FlowEntries.empty()) {
    FlowLength = schedule::groupMinutes(FlowEntries, factor, int(leadingInt(Text4->text())));
    Text1[0]->setText(twoDigits(FlowLength / 60));
    Text1[1]->setText(twoDigits(FlowLength % 60));
  }
  for (QLineEdit* t : Text1)
    if (t->text().isEmpty()) t->setText(QStringLiteral("00"));
}

void frmFlow::ART_MakeName() {
  if (ArtTeam || ResultsDay) return;
  ArtNameInput in;
  in.category = Combo12->currentText();
  in.grade = Combo13->currentText();
  in.yearFrom = Combo3[0]->currentText();
  in.yearTo = Combo3[1]->currentText();
  in.stage = checkedOf(Option5, 2);
  in.subgroup = Combo5->currentText();
  Text5->setText(groups::ART_MakeName(in));
}

void frmFlow::AER_Name() {
  AerNameInput in;
  in.kind = Combo7->currentIndex();
  in.kindText = Combo7->currentText();
  in.sex = checkedOf(Option2, 3);
  in.sexCaptions = {Option2[0]->text(), Option2[1]->text()};
  in.ageText = Combo8->currentText();
  in.subgroup = Combo5->currentText();
  in.grade = Combo1->currentText();
  in.stage = checkedOf(Option3, 2);
  Text5->setText(groups::AER_Name(in));
}

void frmFlow::KAT_MakeKat() {
  KatNameInput in;
  in.sex = checkedOf(Option4, 3);
  in.sexCaptions = {Option4[0]->text(), Option4[1]->text(), Option4[2]->text()};
  in.age = Combo11->currentIndex();
  in.ageText = Combo11->currentText();
  in.subgroup = Combo5->currentText();
  in.grade = Combo1->currentText();
  Text5->setText(groups::KAT_MakeKat(in));
}

void frmFlow::AER_CalcD() {
  const DCoefficient d = groups::AER_CalcD(Combo7->currentIndex(), checkedOf(Option2, 3));
  Label13->setEnabled(d.captionEnabled);
  if (d.text) Text6->setText(*d.text);
}

// ---------------------------------------------------------------- reactions

void frmFlow::Combo23_Click() {
  const int i = Combo23->currentIndex();
  if (i >= 0 && i < int(ageGroups_.size())) {
    setBirthYears(QString::number(ageGroups_[size_t(i)].from),
                  QString::number(ageGroups_[size_t(i)].to));
    const bool free = i == kFreeRange;
    for (QComboBox* c : Combo3) setDisabledLook(c, free);
    if (!free) Combo1->setCurrentIndex(gradeOfAgeGroup(i));
  }
  changed();
  rebuildName();
}

void frmFlow::Combo9_Click() {
  const int i = Combo9->currentIndex();
  if (i < 0 || i >= int(estItems_.size())) return;
  const EstItem& e = estItems_[size_t(i)];
  setBirthYears(QString::number(e.from), QString::number(e.to));
  for (QComboBox* c : Combo3) setDisabledLook(c, false);
  Label11->setText(e.note);
  Text5->setText(e.text);
}

void frmFlow::Combo12_Click() {
  changed();
  ArtTeam = false;
  Combo13->setEnabled(true);
  const int i = Combo12->currentIndex();
  if (auto y = artYears(d_.ART_MAN, i, year_)) {
    // A team keeps the name it has: no rebuild while its years are set.
    if (i == 11) ArtTeam = true;
    setBirthYears(QString::number(y->first), QString::number(y->second));
    if (i == 11) {
      Combo13->setCurrentIndex(Combo13->count() - 1);
      Combo13->setEnabled(false);
    }
  }
  ART_MakeName();
}

void frmFlow::Combo7_Click() {
  const int k = Combo7->currentIndex();
  if (k == 0) {
    Option2[0]->setEnabled(true);
    Option2[1]->setEnabled(true);
    Option2[2]->setEnabled(false);
    if (Option2[2]->isChecked()) Option2[0]->setChecked(true);
  } else if (k == 1) {
    Option2[0]->setEnabled(false);
    Option2[1]->setEnabled(false);
    Option2[2]->setEnabled(true);
    Option2[2]->setChecked(true);
  } else if (k >= 2) {
    for (QRadioButton* o : Option2) o->setEnabled(true);
  }
  AER_CalcD();
  AER_Name();
  changed();
}

void frmFlow::Combo8_Click() {
  const int i = Combo8->currentIndex();
  if (i >= 0 && i < int(aerAges_.size())) {
    const QString from = QString::number(aerAges_[size_t(i)].from),
                  to = QString::number(aerAges_[size_t(i)].to);
    Label12[0]->setText(from);
    Label12[1]->setText(to);
    setBirthYears(from, to);
    const auto caps = aerSexCaptions(i);
    Option2[0]->setText(caps[0]);
    Option2[1]->setText(caps[1]);
  }
  AER_Name();
  changed();
}

void frmFlow::Combo11_Click() {
  const int i = Combo11->currentIndex();
  if (i >= 0 && i < int(katAges_.size())) {
    setBirthYears(QString::number(katAges_[size_t(i)].from),
                  QString::number(katAges_[size_t(i)].to));
    const auto caps = katSexCaptions(i);
    Option4[0]->setText(caps[0]);
    Option4[1]->setText(caps[1]);
  }
  changed();
  KAT_MakeKat();
}

void frmFlow::Combo10_Click() {
  const QString t = Combo10->currentText();
  if (t == QLatin1String("2")) {
    Label17[2]->setEnabled(false);
    Combo16[2]->setEnabled(false);
    Combo16[2]->setCurrentIndex(0);
  } else if (t == QLatin1String("3")) {
    Label17[2]->setEnabled(true);
    Combo16[2]->setEnabled(true);
  }
  changed();
}

void frmFlow::Text6_KeyPress(QChar c) {
  if (c == QChar(13)) {
    focusNextChild();
    return;
  }
  const auto k = coefficientKey(c, Text6->text());
  if (!k) return;
  if (*k == QChar(8))
    Text6->backspace();
  else if (*k != QChar(9))
    Text6->insert(QString(*k));
  changed();
}

void frmFlow::Text6_LostFocus() {
  const QString t = normaliseCoefficient(Text6->text());
  if (t != Text6->text()) {
    Text6->setText(t);
    changed();
  }
  Text6->deselect();
  Text6->setCursorPosition(0);
}

void frmFlow::Combo3_LostFocus() {
  if (Combo3[0]->currentText().isEmpty())
    Combo3[0]->setEditText(Combo3[1]->currentText());
  else if (Combo3[1]->currentText().isEmpty())
    Combo3[1]->setEditText(Combo3[0]->currentText());
}

bool frmFlow::eventFilter(QObject* o, QEvent* e) {
  if (o == Text6 && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      Text6_KeyPress(QChar(13));
      return true;
    }
    const QString t = k->text();
    if (!t.isEmpty() && t[0].isPrint()) {
      Text6_KeyPress(t[0]);
      return true;
    }
    return false;  // Backspace, Tab, arrows
  }
  if (o == Text6 && e->type() == QEvent::FocusOut) Text6_LostFocus();
  if ((o == Combo3[0] || o == Combo3[1] || o == Combo3[0]->lineEdit() ||
       o == Combo3[1]->lineEdit()) &&
      e->type() == QEvent::FocusOut)
    Combo3_LostFocus();
  if (o == ListView2 && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      OFP_ChangeName();
      return true;
    }
  }
  return QDialog::eventFilter(o, e);
}

// ---------------------------------------------------------------- load

void frmFlow::Form_Load() {
  loading_ = true;
  core::MainState& st = core::state();
  data::Database& db = core::db();

  // The group's row first: its discipline decides which name every reaction
  // of the load builds, and its own values describe it (the main window's
  // may still hold an earlier group's).
  std::optional<data::Row> row;
  const bool edit = !st.AddFlow;
  if (edit) row = db.first(Table::FLOWS, data::keyIs(Table::FLOWS, st.CurKey));
  if (row) {
    d_ = core::Discipline::fromFlow(*row);
    FlowKey = row->text(fld::FLOW_KEY);
  } else {
    // Without a row the card shows the rhythmic settings, men's when the
    // main window's group is.
    d_ = st.discipline;
    if (!d_.is(core::Sport::MAN)) d_.sport = core::Sport::Rhythmic;
  }

  for (QComboBox* c : ImageCombo1) setOrderList(c, standardOrderItems());
  fillCombo(Combo6, maxDItems());
  Combo6->setCurrentIndex(2);
  fillCombo(Combo1, gradeItems());
  Combo1->setCurrentIndex(0);
  fillCombo(Combo2, vidItems());
  Combo2->setCurrentIndex(0);
  fillCombo(Combo5, letterItems());
  Combo5->setCurrentIndex(0);
  for (QComboBox* c : Combo3) fillCombo(c, birthYearItems(year_));
  if (st.TimeCheck) {
    setDisabledLook(Text2[1], false);
    setDisabledLook(Text3[1], false);
  }
  ageGroups_ = rhythmicAgeGroups(year_);
  {
    QStringList items;
    for (const AgeItem& a : ageGroups_) items << a.text;
    fillCombo(Combo23, items);
  }
  ChangeVID();

  if (row) loadRow(*row);
  // A card without a group row has nothing to save into.
  Command1[0]->setEnabled(bool(row));
  MakeHeader();
  DataChanged = false;
  OFPChanged = false;
  loading_ = false;
}

void frmFlow::loadRow(const data::Row& r) {
  data::Database& db = core::db();
  DayKey = r.text(fld::FLOW_PARENT);
  ResultsDay = data::kindOf(DayKey) == QLatin1Char('V');

  if (!r.text(fld::FLOW_LETTER).isEmpty()) Combo5->setEditText(r.text(fld::FLOW_LETTER));
  if (!r.text(fld::FLOW_VID).isEmpty()) {
    const int i = Combo2->findText(r.text(fld::FLOW_VID));
    if (i >= 0) Combo2->setCurrentIndex(i);
  }
  FlowDate = r.text(fld::FLOW_DATE);
  Text2[0]->setText(r.text(fld::FLOW_HOUR_FROM));
  Text3[0]->setText(r.text(fld::FLOW_MIN_FROM));
  Text2[1]->setText(r.text(fld::FLOW_HOUR_TO));
  Text3[1]->setText(r.text(fld::FLOW_MIN_TO));
  Check1->setChecked(r.integer(fld::FLOW_GROUP) == 1);
  Check2->setChecked(leadingInt(r.text(fld::FLOW_WA)) != 0);
  FlowFullKey = r.text(fld::FLOW_FULLKEY);
  Text5->setText(nameOfFullName(r.text(fld::FLOW_FULLNAME)));
  switch (r.integer(fld::FLOW_MAX_D)) {
    case 8: Combo6->setCurrentIndex(0); break;
    case 10: Combo6->setCurrentIndex(1); break;
    case 20: Combo6->setCurrentIndex(2); break;
    default: break;
  }
  for (int i = 0; i < 6; ++i) {
    const char* f = fld::FLOW_V_N[i];
    if (r.isNull(f)) continue;
    const int item = int(r.integer(f)) + 1;
    if (item >= 0 && item < ImageCombo1[i]->count()) ImageCombo1[i]->setCurrentIndex(item);
  }
  if (r.isNull(fld::FLOW_AGE_GROUP_NUM))
    Combo23->setCurrentIndex(kFreeRange);
  else if (const int g = int(r.integer(fld::FLOW_AGE_GROUP_NUM)); g >= 0 && g < Combo23->count())
    Combo23->setCurrentIndex(g);
  if (!r.isNull(fld::FLOW_STEP_NUM)) {
    const int g = int(r.integer(fld::FLOW_STEP_NUM));
    if (g >= 0 && g < Combo1->count()) Combo1->setCurrentIndex(g);
  }
  const QString storedFrom = r.text(fld::FLOW_AGE_FROM), storedTo = r.text(fld::FLOW_AGE_TO);
  setBirthYears(storedFrom, storedTo);
  if (!r.isNull(fld::FLOW_VERT)) Check5->setChecked(r.integer(fld::FLOW_VERT) != 0);
  auto minutes = [&](const char* h, const char* m) {
    return int(leadingInt(r.text(h)) * 60 + leadingInt(r.text(m)));
  };
  OldLength = minutes(fld::FLOW_HOUR_TO, fld::FLOW_MIN_TO) -
              minutes(fld::FLOW_HOUR_FROM, fld::FLOW_MIN_FROM);
  FlowLength = OldLength;
  if (!r.isNull(fld::FLOW_SEC)) Text4->setText(QString::number(r.integer(fld::FLOW_SEC)));
  (leadingInt(r.text(fld::FLOW_PROG)) == 1 ? Option1[0] : Option1[1])->setChecked(true);

  ArtTeam = d_.is(core::Sport::ART) && core::isMixedArtGroup(r.integer(fld::FLOW_ART_AGE_NUMBER));
  if (ArtTeam) Text5->setText(nameOfFullName(r.text(fld::FLOW_FULLNAME)));

  // Seconds caption.
  const bool team = (d_.is(core::Sport::AER) && d_.AER_CAT > 0) ||
                    (d_.is(core::Sport::MAN) && d_.MAN_CAT == 2) || Check1->isChecked() ||
                    d_.is(core::Sport::EST);
  Label1_5->setText(team ? S("Время выступления команды:")
                    : d_.is(core::Sport::MAN) && d_.MAN_CAT == 1
                        ? S("Время выступления пары:")
                        : S("Время выступления спортсмена:"));

  // Caption and icon.
  {
    QString caption;
    QIcon icon;
    const int size = 16;
    if (Check1->isChecked()) {
      caption = S("Настройки группы (групповые упражнения)");
      icon = tree::treeIcon(16, size);
    } else if (d_.is(core::Sport::OFP)) {
      caption = S("Настройки группы (ОФП)");
      icon = tree::treeIcon(26, size);
    } else if (d_.is(core::Sport::EST)) {
      caption = S("Настройки группы (Эст. гимнастика)");
      icon = tree::listIcon(60);
    } else if (d_.is(core::Sport::AER)) {
      static const char* const k[] = {
          "индивидуальные упражнения", "смешанные пары",          "трио", "группа-5",
          "танцевальная гимнастика",   "гимнастическая платформа"};
      if (d_.AER_CAT >= 0 && d_.AER_CAT <= 5)
        caption = S("Настройки группы (") + S(k[d_.AER_CAT]) + QLatin1Char(')');
      icon = tree::treeIcon(29, size);
    } else if (d_.is(core::Sport::MAN)) {
      if (d_.MAN_CAT == 0) {
        caption = S("Настройки группы (индивидуальные упражнения, мужчины )");
        icon = tree::listIcon(61);
      } else if (d_.MAN_CAT == 1) {
        caption = S("Настройки группы (смешанные пары)");
        icon = tree::listIcon(62);
      } else if (d_.MAN_CAT == 2) {
        caption = S("Настройки группы (групповые упражнения, мужчины)");
        icon = tree::listIcon(63);
      }
    } else if (d_.is(core::Sport::KAT)) {
      if (d_.KAT_TYPE == 0) {
        caption = S("Настройки группы (индивидуальные упражнения)");
        icon = tree::treeIcon(33, size);
      } else if (d_.KAT_TYPE == 1) {
        caption = S("Настройки группы (ката-группа)");
        icon = tree::treeIcon(34, size);
      }
    } else if (d_.is(core::Sport::ART)) {
      icon = tree::treeIcon(d_.ART_MAN ? (d_.ART_YG ? 39 : 37) : (d_.ART_YG ? 40 : 38), size);
    } else {
      caption = S("Настройки группы (индивидуальные упражнения)");
      icon = tree::treeIcon(12, size);
    }
    if (!caption.isEmpty()) setWindowTitle(caption);
    if (!icon.isNull()) setWindowIcon(icon);
    if (d_.is(core::Sport::MAN) && !Check1->isChecked()) {
      // Men's individual groups are always a free range; the stored years stay.
      Combo23->setCurrentIndex(kFreeRange);
      setDisabledLook(Combo23, false);
      setBirthYears(storedFrom, storedTo);
    }
  }

  FillTime();
  CalcGirlsInSF();
  CalcMyLen();
  EnableOrderCombos();

  auto showPanel = [this](QGroupBox* p) {
    for (QGroupBox* f : {FrameOFP, FrameEST, FrameAER, FrameKAT, FrameART}) f->setVisible(f == p);
    for (QGroupBox* f : {Frame23, FrameVid, FrameOrder}) f->setVisible(p == nullptr);
  };

  if (d_.is(core::Sport::OFP)) {
    OFPExCount = std::clamp(int(r.integer(fld::FLOW_OFP_N)), 0, 15);
    showPanel(FrameOFP);
    FrameProg->setEnabled(false);
    ListView2->clear();
    for (int i = 0; i < OFPExCount && i < int(std::size(fld::FLOW_OFP_EX_N)); ++i)
      ListView2->addItem(r.text(fld::FLOW_OFP_EX_N[i]));
    if (ListView2->count() > 0) ListView2->setCurrentRow(0);
    Label10->setText(QString::number(OFPExCount));
    Label1_5->setText(S("Время выступления:"));
    MarksExist = db.count(Table::GIRLS, data::branchOf(Table::GIRLS, FlowFullKey) &&
                                            Where(QStringLiteral("GIRL_RESULT <> 0"))) > 0;
  } else if (d_.is(core::Sport::EST)) {
    const int cat = int(r.integer(fld::FLOW_EST_GR));
    showPanel(FrameEST);
    estItems_ = estCategories(year_);
    QStringList items;
    for (const EstItem& e : estItems_) items << e.text;
    fillCombo(Combo9, items);
    if (cat >= 0 && cat < Combo9->count()) Combo9->setCurrentIndex(cat);
    for (QComboBox* c : Combo3) setDisabledLook(c, false);
    if (cat >= 0 && cat < int(estItems_.size())) Label11->setText(estItems_[size_t(cat)].note);
    Check7->setChecked(r.integer(fld::FLOW_EST_SHORT) != 0);
    // The stored subgroup and grade stay part of the name.
    MakeFlowName();
  } else if (d_.is(core::Sport::AER)) {
    showPanel(FrameAER);
    fillCombo(Combo7, aerKinds());
    if (d_.AER_CAT >= 0 && d_.AER_CAT < Combo7->count()) Combo7->setCurrentIndex(d_.AER_CAT);
    choose(Option2, 3, d_.AER_SEX);
    aerAges_ = aerAgeGroups(year_);
    QStringList items;
    for (const AgeItem& a : aerAges_) items << a.text;
    fillCombo(Combo8, items);
    if (d_.AER_AGE >= 0 && d_.AER_AGE < Combo8->count()) Combo8->setCurrentIndex(d_.AER_AGE);
    if (!r.isNull(fld::FLOW_AER_DD_K))
      Text6->setText(coefficientText(double(float(r.real(fld::FLOW_AER_DD_K)))));
    for (QComboBox* c : Combo3) {
      c->lineEdit()->setReadOnly(true);
      c->setEnabled(false);
    }
    setBirthYears(Label12[0]->text(), Label12[1]->text());
    Option3[r.yes(fld::FLOW_AER_FINAL) ? 1 : 0]->setChecked(true);
    AER_Name();
  } else if (d_.is(core::Sport::KAT)) {
    showPanel(FrameKAT);
    QStringList kata = kataNames();
    kata.prepend(QString());
    for (int i = 0; i < 3; ++i) {
      fillCombo(Combo16[i], kata);
      const int k = int(r.integer(fld::FLOW_KAT_KATA_IND_N[i]));
      Combo16[i]->setCurrentIndex(k >= 0 && k < Combo16[i]->count() ? k : 0);
    }
    fillCombo(Combo10, {QStringLiteral("2"), QStringLiteral("3")});
    const int rounds = Combo10->findText(QString::number(qint64(r.real(fld::FLOW_KAT_EX))));
    Combo10->setCurrentIndex(rounds >= 0 ? rounds : 1);
    katAges_ = katAgeGroups(year_);
    QStringList items;
    for (const AgeItem& a : katAges_) items << a.text;
    fillCombo(Combo11, items);
    const int age = int(r.integer(fld::FLOW_KAT_AGE));
    if (age >= 0 && age < Combo11->count()) Combo11->setCurrentIndex(age);
    if (d_.KAT_TYPE == 0) {
      Option4[0]->setEnabled(true);
      Option4[1]->setEnabled(true);
      Option4[2]->setEnabled(false);
    } else if (d_.KAT_TYPE == 1) {
      Option4[0]->setEnabled(false);
      Option4[1]->setEnabled(false);
      Option4[2]->setEnabled(true);
    }
    choose(Option4, 3, int(r.integer(fld::FLOW_KAT_SEX)));
    KAT_MakeKat();
  } else if (d_.is(core::Sport::ART)) {
    showPanel(FrameART);
    setDisabledLook(Combo1, false);
    Text5->setReadOnly(!(ArtTeam || ResultsDay));
    const bool team = ArtTeam;
    if (!r.isNull(fld::FLOW_ART_MAN)) fillCombo(Combo12, artAgeItems(r.yes(fld::FLOW_ART_MAN)));
    fillCombo(Combo13, artGradeItems());
    const int age = int(r.integer(fld::FLOW_ART_AGE_NUMBER));
    if (age >= 0 && age < Combo12->count()) Combo12->setCurrentIndex(age);
    ArtTeam = team || ArtTeam;
    const int grade = int(r.integer(fld::FLOW_ART_GRADE_NUMBER));
    if (grade >= 0 && grade < Combo13->count()) Combo13->setCurrentIndex(grade);
    setBirthYears(storedFrom, storedTo);
    Option5[r.yes(fld::FLOW_ART_TYPE) ? 0 : 1]->setChecked(true);
    ART_MakeName();
  } else {
    showPanel(nullptr);
    FrameProg->setEnabled(true);
  }
}

// ---------------------------------------------------------------- start time

void frmFlow::FillTime() {
  Combo4->clear();
  OldTimeIndex = -1;
  if (DayKey.isEmpty()) return;
  for (int t : schedule::dayStartTimes(core::db(), DayKey)) Combo4->addItem(schedule::listTime(t));
  const QString own =
      padHour(Text2[0]->text()) + QStringLiteral(" : ") + padMinute(Text3[0]->text());
  OldTimeIndex = Combo4->findText(own, Qt::MatchExactly);
  Combo4->setCurrentIndex(OldTimeIndex);
  Combo4->setEditText(own);
}

bool frmFlow::CheckTiming() {
  data::Database& db = core::db();
  if (!db.first(Table::DATES, data::keyIs(Table::DATES, DayKey)))
    return true;  // nothing to keep inside
  schedule::TimingInput in;
  in.dayKey = DayKey;
  in.ownKey = FlowKey;
  in.start = int(leadingInt(Text2[0]->text()) * 60 + leadingInt(Text3[0]->text()));
  in.duration = int(leadingInt(Text1[0]->text()) * 60 + leadingInt(Text1[1]->text()));
  in.durationAtLoad = OldLength;
  if (!schedule::CheckTiming(db, in)) {
    platform::msgBox(S("При текущих настройках группы время окончания соревнований ") + FlowDate +
                         S(" выходит за пределы даты. (позже 24.00). Проверьте настройки!"),
                     Buttons::Ok, Icon::Exclamation, QString(), this);
    SaveFailed = true;
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- save

bool frmFlow::SaveFlow() {
  SaveFailed = false;
  core::MainState& st = core::state();
  auto refuse = [this](const char* text, QWidget* focus) {
    platform::msgBox(S(text), Buttons::Ok, Icon::Exclamation, QString(), this);
    if (focus) focus->setFocus();
    SaveFailed = true;
    return false;
  };
  if (FlowKey.isEmpty()) {
    SaveFailed = true;
    return false;
  }
  if (d_.is(core::Sport::OFP)) {
    if (ListView2->count() == 0) return refuse("Не указан ни один элемент ОФП!", ListView2);
  } else if (d_.rhythmic() && Combo2->currentIndex() <= 0 && !Check2->isChecked()) {
    return refuse("Не выбран ни один вид!", Combo2);
  }
  if (d_.rhythmic() || d_.is(core::Sport::ART))
    for (int i = 0; i < 4; ++i)
      if (ImageCombo1[i]->isEnabled() && ImageCombo1[i]->currentIndex() <= 0)
        return refuse("Не указан порядок выступлений!", ImageCombo1[i]);

  data::Database& db = core::db();
  try {
    data::Transaction tr(db);
    if (!CheckTiming()) return false;

    // A later pick in the start-time list puts the group just after that row,
    // an earlier one just before.
    const int picked = Combo4->findText(Combo4->currentText(), Qt::MatchExactly);
    if (picked != OldTimeIndex) {
      const auto [h, m] = shiftStart(int(leadingInt(Text2[0]->text())),
                                     int(leadingInt(Text3[0]->text())), picked, OldTimeIndex);
      Text2[0]->setText(QString::number(h));
      Text3[0]->setText(QString::number(m));
    }

    const QString hourFrom = padHour(Text2[0]->text()), minFrom = padMinute(Text3[0]->text());
    const QString hourTo = padHour(Text2[1]->text()), minTo = padMinute(Text3[1]->text());
    if (st.TimeCheck) {
      Text2[1]->setText(Text2[0]->text());
      Text3[1]->setText(Text3[0]->text());
    }
    if (Text5->text().trimmed().isEmpty()) rebuildName();
    if (Text5->text().trimmed().isEmpty()) MakeFlowName();
    // Typed straight quotes become « and », as in every name.
    if (const QString q = data::typographQuotes(Text5->text()); q != Text5->text())
      Text5->setText(q);
    const QString fullName = hourFrom + QLatin1Char(':') + minFrom + QLatin1Char('-') + hourTo +
                             QLatin1Char(':') + minTo + S(" Группа: ") + Text5->text();
    if (leadingInt(Text4->text()) == 0) Text4->setText(QStringLiteral("0"));

    int ex = 1;
    if (d_.rhythmic())
      ex = Combo2->currentIndex() + (Check2->isChecked() ? 1 : 0);
    else if (d_.is(core::Sport::ART))
      ex = d_.ART_MAN ? (Combo13->currentIndex() != 0 ? 6 : 3) : 4;

    data::FieldValues v = {
        {fld::FLOW_AGE_FROM, Combo3[0]->currentText()},
        {fld::FLOW_AGE_TO, Combo3[1]->currentText()},
        {fld::FLOW_CATEGORY, Combo1->currentText()},
        {fld::FLOW_VID, Combo2->currentText()},
        {fld::FLOW_DATE, FlowDate},
        {fld::FLOW_HOUR_FROM, hourFrom},
        {fld::FLOW_MIN_FROM, minFrom},
        {fld::FLOW_HOUR_TO, hourTo},
        {fld::FLOW_MIN_TO, minTo},
        {fld::FLOW_FULLNAME, fullName},
        {fld::FLOW_GROUP, Check1->isChecked() ? 1 : 0},
        {fld::FLOW_WA, Check2->isChecked() ? QStringLiteral("1") : QStringLiteral("0")},
        {fld::FLOW_STEP_NUM, Combo1->currentIndex()},
        {fld::FLOW_SEC, leadingInt(Text4->text())},
    };
    if (d_.is(core::Sport::ART)) {
      v.emplace_back(fld::FLOW_ART_AGE_NUMBER, Combo12->currentIndex());
      v.emplace_back(fld::FLOW_ART_AGE_NAME, Combo12->currentText());
      v.emplace_back(fld::FLOW_ART_GRADE_NUMBER, Combo13->currentIndex());
      v.emplace_back(fld::FLOW_ART_GRADE_NAME, Combo13->currentText());
      v.emplace_back(fld::FLOW_ART_TYPE, Option5[0]->isChecked());
    }
    v.emplace_back(fld::FLOW_EX, ex);
    v.emplace_back(fld::FLOW_LETTER, Combo5->currentText());
    v.emplace_back(fld::FLOW_PROG,
                   Option1[0]->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    static const int kMaxD[] = {8, 10, 20};
    if (const int d = Combo6->currentIndex(); d >= 0 && d <= 2)
      v.emplace_back(fld::FLOW_MAX_D, kMaxD[d]);
    std::array<int, 6> order;
    for (int i = 0; i < 6; ++i) {
      order[size_t(i)] = apparatusValue(i);
      v.emplace_back(fld::FLOW_V_N[i], order[size_t(i)]);
    }
    v.emplace_back(fld::FLOW_VERT, Check5->isChecked() ? 1 : 0);
    if (d_.rhythmic() && Combo23->currentIndex() >= 0 &&
        Combo23->currentIndex() < int(ageGroups_.size())) {
      v.emplace_back(fld::FLOW_AGE_GROUP_NUM, Combo23->currentIndex());
      v.emplace_back(fld::FLOW_AGE_GROUP_NAME, ageGroups_[size_t(Combo23->currentIndex())].name);
    }
    if (OFPChanged) {
      v.emplace_back(fld::FLOW_OFP_N, ListView2->count());
      for (int i = 0; i < ListView2->count() && i < int(std::size(fld::FLOW_OFP_EX_N)); ++i)
        v.emplace_back(fld::FLOW_OFP_EX_N[i], ListView2->item(i)->text());
    }
    if (d_.is(core::Sport::EST)) {
      v.emplace_back(fld::FLOW_EST_GR, Combo9->currentIndex());
      v.emplace_back(fld::FLOW_EST_SHORT, Check7->isChecked() ? 1 : 0);
    }
    std::optional<double> cfD;
    if (d_.is(core::Sport::AER)) {
      v.emplace_back(fld::FLOW_AER_CAT, Combo7->currentIndex());
      v.emplace_back(fld::FLOW_AER_AGE, Combo8->currentIndex());
      if (!Text6->text().isEmpty()) cfD = parseCoefficient(normaliseCoefficient(Text6->text()));
      if (cfD) v.emplace_back(fld::FLOW_AER_DD_K, *cfD);
      v.emplace_back(fld::FLOW_AER_FINAL, Option3[1]->isChecked());
      if (const int s = checkedOf(Option2, 3); s >= 0) v.emplace_back(fld::FLOW_AER_SEX, s);
      if (auto y = aerYearText(Combo8->currentIndex(), Label12[0]->text(), Label12[1]->text()))
        v.emplace_back(fld::FLOW_AER_YEAR, *y);
    }
    if (d_.is(core::Sport::KAT)) {
      v.emplace_back(fld::FLOW_KAT_AGE, Combo11->currentIndex());
      if (const int s = checkedOf(Option4, 3); s >= 0) v.emplace_back(fld::FLOW_KAT_SEX, s);
      v.emplace_back(fld::FLOW_KAT_NAME, Text5->text());
      v.emplace_back(fld::FLOW_KAT_EX, double(leadingInt(Combo10->currentText())));
      for (int i = 0; i < 3; ++i) {
        v.emplace_back(fld::FLOW_KAT_KATA_NAME_N[i], Combo16[i]->currentText());
        v.emplace_back(fld::FLOW_KAT_KATA_IND_N[i], Combo16[i]->currentIndex());
      }
    }
    st.CurKey = FlowKey;
    if (db.updateWhere(Table::FLOWS, data::keyIs(Table::FLOWS, FlowKey), v) == 0) {
      SaveFailed = true;
      return false;
    }

    // Every entry of the group gets the group's order, turned on by one
    // apparatus per entry within each flow when "Вертушка" is ticked.
    std::vector<qint64> ids;
    std::vector<QString> parents;
    for (auto c = db.cursor(Table::GIRLS, data::branchOf(Table::GIRLS, FlowFullKey),
                            QStringLiteral("GIRL_START_N, GIRL_ID"),
                            {QLatin1StringView(fld::GIRL_PARENT)});
         c.next();) {
      ids.push_back(c.id());
      parents.push_back(c.text(fld::GIRL_PARENT));
    }
    if (!ids.empty()) {
      const int n =
          std::min(6, (Check2->isChecked() ? 1 : 0) + std::max(0, Combo2->currentIndex()));
      const auto given = rotationLayout(parents, {Check5->isChecked() ? 1 : 0, n, order});
      for (size_t i = 0; i < ids.size(); ++i) {
        data::FieldValues gv;
        for (int k = 0; k < 6; ++k) gv.emplace_back(fld::GIRL_V_N[k], given[i][size_t(k)]);
        db.update(Table::GIRLS, ids[i], gv);
      }
    }
    tr.commit();

    if (d_.is(core::Sport::AER)) {
      core::Discipline sd = st.discipline;
      if (const int s = checkedOf(Option2, 3); s >= 0) sd.AER_SEX = s;
      sd.AER_CAT = Combo7->currentIndex();
      sd.AER_AGE = Combo8->currentIndex();
      if (cfD) sd.AER_cfD = float(*cfD);
      sd.AER_FINAL = Option3[1]->isChecked();
      if (auto y = db.first(Table::FLOWS, data::keyIs(Table::FLOWS, FlowKey), {},
                            {QLatin1StringView(fld::FLOW_AER_YEAR)});
          y && !y->isNull(fld::FLOW_AER_YEAR))
        sd.AER_YEAR = y->text(fld::FLOW_AER_YEAR);
      st.setDiscipline(sd);
    }
    if (core::MainWindow* mw = core::mainWindow(); mw && mw->treeView())
      if (QTreeWidgetItem* node = tree::FindNode(*mw->treeView(), FlowKey)) {
        node->setText(0, fullName);
        node->setData(0, core::kNodeTagRole, fullName);
      }
  } catch (const data::DbError& e) {
    core::errorBox(e, this);
    SaveFailed = true;
    return false;
  }
  followMainWindow();
  return true;
}

void frmFlow::followMainWindow() {
  core::MainState& st = core::state();
  core::MainWindow* mw = core::mainWindow();
  try {
    if (mw) mw->CalcGirls();
    if (st.TimeCheck) {
      core::commands().run(cmd::TimeControll);
      core::commands().run(cmd::TimeControll);
    }
    if (mw && mw->treeView()) tree::SortTree(*mw->treeView());
    core::commands().run(cmd::FillLabels);
    if (mw && mw->SelectNode(FlowKey)) mw->tvTreeView_NodeClick();
    if (auto r = core::db().first(Table::FLOWS, data::keyIs(Table::FLOWS, FlowKey))) {
      Text2[0]->setText(r->text(fld::FLOW_HOUR_FROM));
      Text3[0]->setText(r->text(fld::FLOW_MIN_FROM));
    }
    FillTime();
  } catch (const data::DbError& e) {
    core::errorBox(e, this);
  }
  DataChanged = false;
  OFPChanged = false;
}

// ---------------------------------------------------------------- closing

bool frmFlow::tryClose() { return leave(); }

// ---------------------------------------------------------------- fitness tests

QStringList frmFlow::exercises() const {
  QStringList out;
  for (int i = 0; i < ListView2->count(); ++i) out << ListView2->item(i)->text();
  return out;
}

void frmFlow::refreshCount() {
  OFPExCount = ListView2->count();
  Label10->setText(QString::number(OFPExCount));
}

void frmFlow::Command2_Click(int k) {
  if (k != 0 && MarksExist) {
    platform::msgBox(S("Участникам из Группы уже выставлены оценки! Допускается только "
                       "редактирование названий Элементов."),
                     Buttons::Ok, Icon::Information, QString(), this);
    return;
  }
  const int row = ListView2->currentRow();
  switch (k) {
    case 0: OFP_ChangeName(); break;
    case 1:
      if (row <= 0)
        ListView2->setFocus();
      else
        OFP_Move(-1);
      break;
    case 2:
      if (row < 0 || row >= ListView2->count() - 1)
        ListView2->setFocus();
      else
        OFP_Move(+1);
      break;
    case 3: OFP_DelEx(); break;
    case 4: OFP_AddEx(); break;
    default: return;
  }
  refreshCount();
}

void frmFlow::mnuOFP_Click(int index) {
  switch (index) {
    case 0: Command2_Click(4); break;
    case 1: Command2_Click(0); break;
    case 2: Command2_Click(3); break;
    default: break;
  }
}

void frmFlow::OFP_ChangeName() {
  QListWidgetItem* it = ListView2->currentItem();
  if (!it) return;
  const auto a = platform::inputBox(it->text(), S("Изменить название элемента"), it->text(), this);
  if (a && !a->isEmpty()) {
    it->setText(*a);
    OFPChanged = true;
    DataChanged = true;
  }
  ListView2->setFocus();
}

void frmFlow::OFP_Move(int dir) {
  const int i = ListView2->currentRow();
  const int j = i + dir;
  if (i < 0 || j < 0 || j >= ListView2->count()) return;
  const QString a = ListView2->item(i)->text();
  ListView2->item(i)->setText(ListView2->item(j)->text());
  ListView2->item(j)->setText(a);
  ListView2->setCurrentRow(j);
  ListView2->setFocus();
  OFPChanged = true;
  DataChanged = true;
}

void frmFlow::OFP_DelEx() {
  QListWidgetItem* it = ListView2->currentItem();
  if (!it) return;
  if (ListView2->count() == 1) {
    platform::msgBox(S("В программе ОФП должен быть хотя бы один элемент!"), Buttons::Ok,
                     Icon::Exclamation, QString(), this);
    return;
  }
  if (platform::msgBox(S("Удалить элемент '") + it->text() + S("'?"), Buttons::YesNo,
                       Icon::Question, QString(), this) != Answer::Yes)
    return;
  delete ListView2->takeItem(ListView2->row(it));
  ListView2->setCurrentRow(0);
  ListView2->scrollToItem(ListView2->item(0));
  OFPChanged = true;
  DataChanged = true;
  ListView2->setFocus();
}

void frmFlow::OFP_AddEx() {
  // The group row has room for 15 exercises.
  if (ListView2->count() >= 15) {
    platform::msgBox(S("Максимальное количество элементов в зачете - 15!"), Buttons::Ok,
                     Icon::Information, QString(), this);
    return;
  }
  const auto a = platform::inputBox(S("Новый Элемент:"), S("Новый элемент"), QString(), this);
  if (!a || a->isEmpty()) return;
  for (int i = 0; i < ListView2->count(); ++i)
    if (ListView2->item(i)->text().toUpper() == a->toUpper()) {
      platform::msgBox(S("Элемент '") + *a + S("' уже есть в списке!"), Buttons::Ok,
                       Icon::Exclamation, QString(), this);
      return;
    }
  ListView2->addItem(*a);
  ListView2->setCurrentRow(ListView2->count() - 1);
  ListView2->scrollToItem(ListView2->currentItem());
  OFPChanged = true;
  DataChanged = true;
  ListView2->setFocus();
}

}  // namespace groups
