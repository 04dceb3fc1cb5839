// The group settings window's controls: its frames laid out in place, the reactions wired up.
#include "groups/frmflow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QVBoxLayout>

#include "core/cardbar.h"
#include "core/discipline.h"
#include "core/popuphost.h"
#include "groups/frmflow_p.h"
#include "platform/twips.h"

namespace groups {

namespace {

using flowcard::S;

// The design is laid out in twips for a small system font; the card is drawn
// a little larger so that today's fonts fit the same places.
constexpr double kScale = 1.3;
// Every design measure passes through here, so the enlargement is applied once: 600 becomes 780
// twips before conversion. Margins, spacing and icon sizes given as plain numbers to Qt bypass it
// and don't follow a change of kScale.
int tw(double v) { return platform::twips(v * kScale); }
// Position and size are converted separately, so a right or bottom edge is the sum of two already
// converted numbers. Frames meant to line up should share the same design values.
QRect twRect(double l, double t, double w, double h) { return QRect(tw(l), tw(t), tw(w), tw(h)); }

// Places the box by fixed geometry in its parent's coordinates instead of through a layout. The Qt
// parent owns it, so nothing here has to delete it.
QGroupBox* frame(QWidget* parent, const char* caption, double l, double t, double w, double h) {
  auto* g = new QGroupBox(S(caption), parent);
  g->setGeometry(twRect(l, t, w, h));
  return g;
}

// Hands back the same pointer with its own type, which lets one expression create a control, name
// it and assign it to its member.
template <class T>
T* named(T* w, const QString& name) {
  w->setObjectName(name);
  return w;
}

// Gives the members of a control array distinct object names: base Text1 with index 0 becomes
// Text1(0).
QString idx(const char* base, int i) {
  return QStringLiteral("%1(%2)").arg(QLatin1String(base)).arg(i);
}

}  // namespace

// ---------------------------------------------------------------- layout

void frmFlow::build() {
  // The frames below sit at fixed places and wouldn't follow a resize, so the size is fixed too:
  // 6960 by 6295 design twips before scaling.
  setFixedSize(tw(7080 - 120), tw(6795 - 500));

  // Button strip and header.
  auto* strip = new QWidget(this);
  strip->setGeometry(twRect(60, 30, 6885, 435));
  auto* sl = new QHBoxLayout(strip);
  sl->setContentsMargins(0, 0, 0, 0);
  Label15 = named(new QLabel(strip), QStringLiteral("Label15"));
  QFont hf = Label15->font();
  hf.setBold(true);
  Label15->setFont(hf);
  Label15->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  core::SaveExitLook look;
  look.saveText = S("Сохранить");
  look.exitText = S("Выход");
  look.saveFirst = true;
  // Has to come before the two connections below, which use the buttons of Command1: index 0 saves
  // and index 1 closes.
  core::addSaveExit(*sl, Command1, look);
  sl->addWidget(Label15, 1);
  connect(Command1[0], &QPushButton::clicked, this, [this] { SaveFlow(); });
  connect(Command1[1], &QPushButton::clicked, this, [this] { close(); });

  // Gives a frame its single-row layout with the usual margins. Callers that need a tighter row
  // set the margins again on the layout it returns.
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
  // Editable so that FillTime can show the group's own start time even when the day's list has no
  // such row.
  Combo4->setEditable(true);
  {
    auto* l = hbox(f);
    l->addWidget(Combo4, 1);
    l->addWidget(new QLabel(S("час : мин"), f));
  }

  f = frame(this, "Продолжительность выступления**", 3600, 1230, 3315, 795);
  {
    auto* l = hbox(f);
    // Index 0 holds hours and index 1 minutes. They are read-only because the length is
    // calculated, yet CheckTiming reads them back as the group's duration.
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

  // Kept as a member, like FrameVid and FrameOrder, because loadRow hides these three frames when
  // a discipline panel takes their place.
  Frame23 = frame(this, "Возрастная группа", 60, 2010, 3495, 645);
  Combo23 = named(new QComboBox(Frame23), QStringLiteral("Combo23"));
  hbox(Frame23)->addWidget(Combo23);

  f = frame(this, "Возраст участников с / по", 3600, 2010, 3315, 675);
  {
    auto* l = hbox(f);
    // Accepts zero to four digits, so the box may be empty or hold a partly typed year. The length
    // is limited here, not the range of years.
    auto* digits =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), this);
    for (int i = 0; i < 2; ++i) {
      Combo3[i] = named(new QComboBox(f), idx("Combo3", i));
      Combo3[i]->setEditable(true);
      // Without this, pressing Enter on a typed year would add it to the list and shift what the
      // list offers.
      Combo3[i]->setInsertPolicy(QComboBox::NoInsert);
      Combo3[i]->lineEdit()->setValidator(digits);
      // An editable combo box is two objects, the box and its line edit, and an event filter sees
      // only the objects it is installed on. Both are therefore watched.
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
      // Together with the size policy below, this bases the width on five characters plus the icon
      // and not on the longest entry, so long apparatus names can't push the two columns apart.
      ImageCombo1[i]->setMinimumContentsLength(5);
      ImageCombo1[i]->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
      // The open list shows whole texts even where the box is narrow.
      ImageCombo1[i]->view()->setTextElideMode(Qt::ElideNone);
      // The six boxes fill two columns downwards. For i = 4 the label goes to row 1, column 2, and
      // its box to row 1, column 3.
      const int col = i < 3 ? 0 : 2;
      g->addWidget(LabelVid[i], i % 3, col);
      g->addWidget(ImageCombo1[i], i % 3, col + 1);
    }
    // Only the box columns take spare width; the label columns stay as wide as their texts.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    Check5 = named(new QCheckBox(S("\"Вертушка\""), FrameOrder), QStringLiteral("Check5"));
    g->addWidget(Check5, 3, 0, 1, 4);
  }

  f = frame(this, "Подгруппа (А,В,С или название)", 3600, 3360, 3315, 705);
  Combo5 = named(new QComboBox(f), QStringLiteral("Combo5"));
  // The subgroup may be a name of the user's own, which loadRow puts back as edit text whether or
  // not the list has it.
  Combo5->setEditable(true);
  Combo5->setInsertPolicy(QComboBox::NoInsert);
  hbox(f)->addWidget(Combo5);

  f = frame(this, "Время одного выступления***", 3600, 4110, 3315, 705);
  Label1_5 = named(new QLabel(S("Время выступления спортсмена:"), f), QStringLiteral("Label1(5)"));
  Text4 = named(new QLineEdit(f), QStringLiteral("Text4"));
  // Limits the seconds to six digits, 999999 at most. An empty box passes too, and SaveFlow turns
  // it into 0.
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
    // The one, two and three stars refer to the starred captions of the frames above, so captions
    // and notes have to be changed together.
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
  // The index carries the meaning, not the text: loadRow and SaveFlow match 0, 1 and 2 with 8, 10
  // and 20. The order of the list must stay in step with both.
  Combo6 = named(new QComboBox(f), QStringLiteral("Combo6"));
  hbox(f)->addWidget(Combo6);

  // Controls that only hold values.
  Check1 = named(new QCheckBox(S("Групповое выступление"), this), QStringLiteral("Check1"));
  // Hidden but in use: loadRow sets it from the row, takes captions and icon from it, and SaveFlow
  // writes it back.
  Check1->hide();
  FrameProg = frame(this, "Программа", 0, 0, 1500, 600);
  FrameProg->hide();
  Option1[0] = named(new QRadioButton(S("По году"), FrameProg), idx("Option1", 0));
  Option1[1] = named(new QRadioButton(S("По разряду"), FrameProg), idx("Option1", 1));
  // Radio buttons with the same parent exclude each other, so checking this one is enough to
  // settle the pair.
  Option1[0]->setChecked(true);
  // Text2 holds hours and Text3 minutes, with index 0 for the start and 1 for the end. SaveFlow
  // takes the times from these hidden boxes, and a pick in Combo4 is copied into them.
  for (int i = 0; i < 2; ++i) {
    Text2[i] = named(new QLineEdit(this), idx("Text2", i));
    Text3[i] = named(new QLineEdit(this), idx("Text3", i));
    Text2[i]->hide();
    Text3[i]->hide();
  }

  // ---- discipline panels, over the rhythmic frames of the left column
  auto panel = [this](const char* caption) {
    // The discipline panels share one rectangle and start hidden. They lie over Frame23, FrameVid
    // and FrameOrder, so a panel may be shown only while those three are hidden; loadRow switches
    // them together.
    QGroupBox* p = frame(this, caption, 60, 2070, 3495, 2805);
    p->hide();
    return p;
  };
  auto sub = [](QWidget* parent, const char* caption) {
    // Unlike frame, this sets no geometry: the box goes into a panel's layout, which decides its
    // place.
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
    // The list spans rows 0 to 5 beside five buttons in rows 0 to 4. The free sixth row lets the
    // list be taller than the buttons, and the count goes into row 6.
    g->addWidget(ListView2, 0, 0, 6, 1);
    // Icon, tooltip and the index passed to Command2_Click share one order: rename, up, down,
    // delete, add. Moving an entry in one array means moving it in the other and in the handler.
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
      // Without a host or a menu the right click does nothing. The position arrives in the
      // viewport's coordinates, so it has to be mapped from there and not from the list itself.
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
    // The note of the chosen category takes all the spare height, which keeps the programme box at
    // the bottom however short the note is.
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
      // The index is the stored value: loadRow selects by AER_SEX and SaveFlow writes the checked
      // index. None is checked here, so a missing choice stays recognisable and SaveFlow then
      // leaves the column out.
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
    // These two have the panel itself as parent while Option2 sits in its own box. Qt groups radio
    // buttons by parent, so choosing a stage doesn't clear the line-up.
    Option3[0] = named(new QRadioButton(S("Квалификация"), FrameAER), idx("Option3", 0));
    Option3[1] = named(new QRadioButton(S("Финал"), FrameAER), idx("Option3", 1));
    Option3[0]->setChecked(true);
    st->addWidget(Option3[0]);
    st->addWidget(Option3[1]);
    st->addStretch(1);
    l->addLayout(st);
    auto* d = new QHBoxLayout;
    Label13 = named(new QLabel(S("Коэффициент оценки D:"), FrameAER), QStringLiteral("Label13"));
    // The starting coefficient; loadRow replaces it when the row holds one.
    Text6 = named(new QLineEdit(QStringLiteral("1.7"), FrameAER), QStringLiteral("Text6"));
    Text6->setMaximumWidth(tw(700));
    // Pasted text is held to a decimal number as well.
    Text6->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*\\.?\\d*")), this));
    // The validator also lets through an empty text, a lone point or an unfinished 1., so SaveFlow
    // still has to parse what it finds.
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
      // Index 0 and 1 are the individual choices and 2 is the group. loadRow enables either the
      // first two or the third, depending on KAT_TYPE.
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
      // One index ties together the round's label, its kata box and the numbered row columns that
      // loadRow reads and SaveFlow writes.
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
      // Here index 0 is what SaveFlow stores as true in FLOW_ART_TYPE, whereas for aerobics the
      // final, index 1, is stored as true.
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

// Connects the controls to the recalculations and the change mark. Needs build to have run, since
// it uses the control pointers and searches the finished window for combo boxes.
void frmFlow::connectReactions() {
  for (QComboBox* c : findChildren<QComboBox*>()) c->view()->setTextElideMode(Qt::ElideNone);
  using CI = void (QComboBox::*)(int);
  // This signal also fires when code changes the index, so filling the card runs the same
  // reactions as a user's pick. That is why Form_Load clears the change flags at its end.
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
  // For an editable box this signal covers both typing and picking from the list, so the index
  // needs no connection of its own.
  connect(Combo5, &QComboBox::editTextChanged, this, subgroup);
  for (QComboBox* c : Combo3)
    connect(c, &QComboBox::editTextChanged, this, [this] {
      changed();
      // Aerobics and kata names aren't rebuilt from the years; there a new year only marks the
      // card as changed.
      if (!d_.is(core::Sport::AER) && !d_.is(core::Sport::KAT)) rebuildName();
    });
  connect(Combo23, changedIndex, this, [this] { Combo23_Click(); });
  connect(Combo9, changedIndex, this, [this] { Combo9_Click(); });
  connect(Check5, &QCheckBox::toggled, this, [this] { changed(); });
  connect(Combo6, changedIndex, this, [this] { changed(); });
  // Watching one of the pair is enough, because it toggles whenever the other is chosen.
  connect(Option1[0], &QRadioButton::toggled, this, [this] { changed(); });
  for (QComboBox* c : ImageCombo1) connect(c, changedIndex, this, [this] { changed(); });
  // Fires only for a user's pick, so FillTime can set the index without overwriting the time
  // boxes. The row 09 : 30 yields 09 from its first two characters and 30 from its last two.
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
      // Switching a pair toggles two buttons; ignoring the one going off makes the reaction run
      // once per choice.
      if (!on) return;
      ART_MakeName();
      changed();
    });
  // aerobics
  connect(Combo7, changedIndex, this, [this] { Combo7_Click(); });
  connect(Combo8, changedIndex, this, [this] { Combo8_Click(); });
  sexGroup_ = new QButtonGroup(this);
  for (int i = 0; i < 3; ++i) {
    // The group's ids equal the array index, which is also the value stored for the line-up.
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
  // Reports typing only, so putting the stored coefficient into the box doesn't count as a change.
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
  // The chosen kata are only stored; picking one changes neither the name nor the length.
  for (QComboBox* c : Combo16) connect(c, changedIndex, this, [this] { changed(); });
}

}  // namespace groups
