#include "groups/frmlist.h"

#include <QAction>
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
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

#include "core/app.h"
#include "core/mainstate.h"
#include "core/mainwindow.h"
#include "core/popuphost.h"
#include "data/database.h"
#include "data/fields.h"
#include "data/records.h"
#include "documents/frame/docrunner.h"
#include "groups/building/draw.h"
#include "groups/building/listexport.h"
#include "groups/building/names.h"
#include "groups/building/starttime.h"
#include "groups/flowlogic.h"
#include "groups/saving/builderwindow.h"
#include "office/workbook.h"
#include "platform/dialogs.h"
#include "platform/twips.h"
#include "schedule/timing.h"
#include "tree/competitiontree.h"
#include "tree/icons.h"

namespace groups {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::twips;

bool frmList::SaveDone = false;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

template <class T>
T* named(T* w, const QString& name) {
  w->setObjectName(name);
  return w;
}

QGroupBox* frame(const QString& caption, QWidget* parent) {
  auto* f = new QGroupBox(caption, parent);
  return f;
}

void fill(QComboBox* c, const QStringList& items, int choose = 0) {
  const bool b = c->blockSignals(true);
  c->clear();
  c->addItems(items);
  c->blockSignals(b);
  c->setCurrentIndex(items.isEmpty() ? -1 : choose);
}

QStringList years(int y) {
  QStringList out;
  for (int v = y - 4; v >= y - 20; --v) out << QString::number(v);
  return out;
}

const char* const kDisciplines[8] = {"ХГ Индивидуальные", "ХГ Групповые",     "ОФП",
                                     "Эстет. Гимнастика", "Спорт. Аэробика",  "ХГ Мужчины",
                                     "ката Киокусинкай",  "Спорт. Гимнастика"};
const char* const kSecLabels[9] = {"Индивидуальное:",
                                   "Групповое:",
                                   "ОФП:",
                                   "Обычная программа:",
                                   "Короткая программа:",
                                   "Время одного выступления:",
                                   "Время одного выступления:",
                                   "Время одного выступления:",
                                   "Усредненное время:"};
const char* const kSecNames[9] = {"Text4",  "Text5",  "Text1",  "Text7", "Text9",
                                  "Text11", "Text12", "Text14", "Text15"};

}  // namespace

frmList::frmList(QWidget* parent) : core::Card(parent) {
  setObjectName(QStringLiteral("frmList"));
  setWindowTitle(S("Создание групп и потоков"));
  year_ = QDate::currentDate().year();
  build();
  Form_Load();
}

frmList::~frmList() = default;

// ---------------------------------------------------------------- layout

void frmList::build() {
  resize(twips(18615), twips(10200));
  auto* root = new QVBoxLayout(this);
  // The window has no minimum size and never grows by itself; the layout
  // fits the contents in 18615 by 10200 twips.
  root->setSizeConstraint(QLayout::SetNoConstraint);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(2);
  auto* bar = new QMenuBar(this);
  root->setMenuBar(bar);
  buildMenus(bar);

  auto* top = new QHBoxLayout;
  Toolbar1 = named(new QToolBar(this), QStringLiteral("Toolbar1"));
  Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  struct Btn {
    const char* key;
    const char* caption;
    const char* tip;
    QStyle::StandardPixmap pic;
  };
  const Btn btns[] = {
      {"tlbExit", "Выход", "Выход", QStyle::SP_DialogCloseButton},
      {"tlbOpen", "Загрузить из файла", "Загрузить из файла Excel", QStyle::SP_DialogOpenButton},
      {"tlbRange", "Жеребьевка", "Провести жеребьевку", QStyle::SP_BrowserReload},
      {"tbrDown", "Сдвиг вниз", "Переместить спортсмена ниже ", QStyle::SP_ArrowDown},
      {"tbrUp", "Сдвиг вверх", "Переместить спортсмена выше", QStyle::SP_ArrowUp},
      {"tlbClear", "Очистить список", "Очистить список спортсменов", QStyle::SP_TrashIcon},
      {"tlbExcel", "Выгрузить в Excel", "Выгрузить список спортсменов в Excel",
       QStyle::SP_FileDialogDetailedView},
      {"tlbBuild", "     Сохранить     ", "Сохранить группу и создать потоки",
       QStyle::SP_DialogSaveButton},
  };
  for (const Btn& b : btns) {
    QAction* a = Toolbar1->addAction(style()->standardIcon(b.pic), S(b.caption));
    a->setObjectName(QString::fromLatin1(b.key));
    a->setToolTip(S(b.tip));
    const QString key = QString::fromLatin1(b.key);
    connect(a, &QAction::triggered, this, [this, key] {
      if (key == QLatin1String("tlbExit"))
        closeStep();
      else if (key == QLatin1String("tbrDown"))
        G_Move(+1);
      else if (key == QLatin1String("tbrUp"))
        G_Move(-1);
      else if (key == QLatin1String("tlbClear"))
        tlbClear_Click();
      else if (key == QLatin1String("tlbBuild"))
        saving::BuildFlows(*this);
      else if (key == QLatin1String("tlbRange"))
        MakeRanges();
      else if (key == QLatin1String("tlbExcel"))
        toExcel();
      else if (key == QLatin1String("tlbOpen"))
        LoadList();
    });
  }
  top->addWidget(Toolbar1, 1);
  auto* dayFrame = named(frame(S("Дата выступления"), this), QStringLiteral("FrameDay"));
  dayFrame->setFixedWidth(twips(2415));
  Combo6 = named(new QComboBox(dayFrame), QStringLiteral("Combo6"));
  QFont bold = Combo6->font();
  bold.setBold(true);
  Combo6->setFont(bold);
  (new QVBoxLayout(dayFrame))->addWidget(Combo6);
  top->addWidget(dayFrame);
  root->addLayout(top);

  Label7 = named(new QLabel(this), QStringLiteral("Label7"));
  root->addWidget(Label7);

  auto* body = new QHBoxLayout;
  Frame1 = named(frame(S("Список спортсменов"), this), QStringLiteral("Frame1"));
  ListView1 = named(new QTreeWidget(Frame1), QStringLiteral("ListView1"));
  ListView1->setRootIsDecorated(false);
  ListView1->setAllColumnsShowFocus(true);
  ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
  ListView1->viewport()->installEventFilter(this);
  (new QVBoxLayout(Frame1))->addWidget(ListView1);
  connect(ListView1, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    preparePopup();
    mnuPopup->popup(ListView1->viewport()->mapToGlobal(p));
  });
  connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this] { openListGirl(false); });
  body->addWidget(Frame1, 1);

  Frame2 = named(frame(S("Настройки группы"), this), QStringLiteral("Frame2"));
  auto* pane = new QVBoxLayout(Frame2);
  pane->setContentsMargins(4, 2, 4, 4);
  pane->setSpacing(2);
  auto section = [&](const char* caption, const QString& name) {
    QGroupBox* f = named(frame(S(caption), Frame2), name);
    pane->addWidget(f);
    return f;
  };
  auto combo = [](QWidget* p, const char* name) {
    return named(new QComboBox(p), QString::fromLatin1(name));
  };

  QGroupBox* fd = section("Дисциплина", QStringLiteral("FrameDiscipline"));
  ImageCombo2 = combo(fd, "ImageCombo2");
  (new QVBoxLayout(fd))->addWidget(ImageCombo2);

  FrameAge = section("Возрастная группа", QStringLiteral("FrameAge"));
  Combo23 = combo(FrameAge, "Combo23");
  (new QVBoxLayout(FrameAge))->addWidget(Combo23);

  {
    // The years and the programme side by side, as two frames.
    auto* row = new QHBoxLayout;
    FrameYears = named(frame(S("Год с / по"), Frame2), QStringLiteral("FrameYears"));
    auto* h = new QHBoxLayout(FrameYears);
    Combo1 = combo(FrameYears, "Combo1");
    Combo2 = combo(FrameYears, "Combo2");
    for (QComboBox* c : {Combo1, Combo2}) {
      c->setEditable(true);
      // Four digits whole, whatever the year.
      c->setMinimumContentsLength(4);
      c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
      h->addWidget(c);
    }
    FrameProg = named(frame(S("По программе"), Frame2), QStringLiteral("FrameProg"));
    Combo4 = combo(FrameProg, "Combo4");
    (new QHBoxLayout(FrameProg))->addWidget(Combo4);
    row->addWidget(FrameYears);
    row->addWidget(FrameProg, 1);
    pane->addLayout(row);
  }

  FrameType = section("Тип выступления", QStringLiteral("FrameType"));
  {
    auto* h = new QHBoxLayout(FrameType);
    Text13 = named(new QLineEdit(S("Индивидуальные"), FrameType), QStringLiteral("Text13"));
    Text13->setReadOnly(true);
    Combo21 = combo(FrameType, "Combo21");
    Combo12 = combo(FrameType, "Combo12");
    h->addWidget(Text13);
    h->addWidget(Combo21);
    h->addWidget(Combo12);
  }

  {
    auto* row = new QHBoxLayout;
    FrameVid = named(frame(S("Виды"), Frame2), QStringLiteral("FrameVid"));
    auto* h = new QHBoxLayout(FrameVid);
    Combo3 = combo(FrameVid, "Combo3");
    Check1 = named(new QCheckBox(S("Б.П."), FrameVid), QStringLiteral("Check1"));
    h->addWidget(Combo3);
    h->addWidget(new QLabel(QStringLiteral("+"), FrameVid));
    h->addWidget(Check1);
    FrameStage = named(frame(S("Этап"), Frame2), QStringLiteral("FrameStage"));
    Combo22 = combo(FrameStage, "Combo22");
    (new QVBoxLayout(FrameStage))->addWidget(Combo22);
    FrameStage->hide();
    row->addWidget(FrameVid);
    row->addWidget(FrameStage);
    pane->addLayout(row);
  }

  FrameOrder = section("Порядок выступлений", QStringLiteral("FrameOrder"));
  {
    // Two apparatus a row, each with its label before it.
    auto* g = new QGridLayout(FrameOrder);
    Check5 = named(new QCheckBox(S("\"Вертушка\""), FrameOrder), QStringLiteral("Check5"));
    g->addWidget(Check5, 0, 0, 1, 4);
    for (int i = 0; i < 6; ++i) {
      g->addWidget(new QLabel(QStringLiteral("В%1").arg(i + 1), FrameOrder), 1 + i / 2, i % 2 * 2);
      ImageCombo1[size_t(i)] =
          named(new QComboBox(FrameOrder), QStringLiteral("ImageCombo1(%1)").arg(i));
      g->addWidget(ImageCombo1[size_t(i)], 1 + i / 2, i % 2 * 2 + 1);
    }
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
  }

  // The discipline panels stand where the rhythmic sections are.
  FrameOFP = section("Элементы ОФП в зачете (отметить)", QStringLiteral("FrameOFP"));
  {
    auto* g = new QGridLayout(FrameOFP);
    ListView2 = named(new QListWidget(FrameOFP), QStringLiteral("ListView2"));
    ListView2->setContextMenuPolicy(Qt::CustomContextMenu);
    g->addWidget(ListView2, 0, 0, 6, 1);
    const char* hints[5] = {"Изменить название элемента", "Сдвиг вверх", "Сдвиг вниз",
                            "Удалить из списка", "Добавить в список"};
    const QStyle::StandardPixmap pics[5] = {QStyle::SP_FileDialogContentsView, QStyle::SP_ArrowUp,
                                            QStyle::SP_ArrowDown, QStyle::SP_TrashIcon,
                                            QStyle::SP_FileDialogNewFolder};
    for (int i = 0; i < 5; ++i) {
      auto* b = named(new QPushButton(style()->standardIcon(pics[i]), QString(), FrameOFP),
                      QStringLiteral("Command2(%1)").arg(i));
      b->setToolTip(S(hints[i]));
      connect(b, &QPushButton::clicked, this, [this, i] { Command2_Click(i); });
      g->addWidget(b, i, 1);
    }
    auto* count = new QHBoxLayout;
    count->addWidget(named(new QLabel(S("Выбрано:"), FrameOFP), QStringLiteral("Label4(0)")));
    Label9 = named(new QLabel(QStringLiteral("0"), FrameOFP), QStringLiteral("Label9"));
    Label9->setToolTip(S("Максимальное количество отмеченных - 15"));
    count->addWidget(Label9);
    g->addLayout(count, 6, 0, 1, 2);
    connect(ListView2, &QListWidget::itemChanged, this, &frmList::tickChanged);
    connect(ListView2, &QListWidget::itemDoubleClicked, this, [this] { Command2_Click(0); });
    // The exercise menu is the popup host's, like every popup of the program.
    connect(ListView2, &QListWidget::customContextMenuRequested, this, [this](const QPoint& p) {
      core::PopupHost* host = core::popupHost();
      if (QMenu* m = host ? host->popup(13) : nullptr)
        m->exec(ListView2->viewport()->mapToGlobal(p));
    });
    ListView2->installEventFilter(this);
  }
  FrameEST = section("Эстетическая Гимнастика", QStringLiteral("FrameEST"));
  {
    auto* v = new QVBoxLayout(FrameEST);
    Combo9 = combo(FrameEST, "Combo9");
    Check7 = named(new QCheckBox(S("Короткая программа"), FrameEST), QStringLiteral("Check7"));
    Label11 = named(new QLabel(FrameEST), QStringLiteral("Label11"));
    Label11->setWordWrap(true);
    v->addWidget(Combo9);
    auto* yf = named(new QGroupBox(S("Год рождения участниц группы"), FrameEST),
                     QStringLiteral("FrameEstYears"));
    auto* yh = new QHBoxLayout(yf);
    const char* yl[2] = {"с:", "по:"};
    for (int i = 0; i < 2; ++i) {
      Text8[size_t(i)] = named(new QLineEdit(yf), QStringLiteral("Text8(%1)").arg(i));
      Text8[size_t(i)]->setReadOnly(true);
      yh->addWidget(new QLabel(S(yl[i]), yf));
      yh->addWidget(Text8[size_t(i)]);
    }
    v->addWidget(yf);
    v->addWidget(Label11);
    v->addWidget(Check7);
  }
  FrameAER = section("Спортивная Аэробика", QStringLiteral("FrameAER"));
  {
    auto* g = new QGridLayout(FrameAER);
    Combo10 = combo(FrameAER, "Combo10");
    Combo11 = combo(FrameAER, "Combo11");
    g->addWidget(new QLabel(S("Вид"), FrameAER), 0, 0);
    g->addWidget(Combo10, 0, 1, 1, 2);
    g->addWidget(new QLabel(S("Возрастная группа"), FrameAER), 1, 0);
    g->addWidget(Combo11, 1, 1, 1, 2);
    g->addWidget(new QLabel(S("Год рождения с/по"), FrameAER), 2, 0);
    for (int i = 0; i < 2; ++i) {
      Label12[size_t(i)] = named(new QLabel(FrameAER), QStringLiteral("Label12(%1)").arg(i));
      g->addWidget(Label12[size_t(i)], 2, 1 + i);
    }
    // Options side by side, so the panel fits the window's height.
    auto* sex = named(new QGroupBox(S("Состав"), FrameAER), QStringLiteral("FrameAerSex"));
    auto* hs = new QGridLayout(sex);
    const char* sexes[3] = {"Мальчики", "Девочки", "Смешанные"};
    for (int i = 0; i < 3; ++i) {
      Option2[size_t(i)] =
          named(new QRadioButton(S(sexes[i]), sex), QStringLiteral("Option2(%1)").arg(i));
      hs->addWidget(Option2[size_t(i)], i / 2, i % 2);
    }
    g->addWidget(sex, 3, 0, 1, 3);
    auto* stage = named(new QGroupBox(S("Этап"), FrameAER), QStringLiteral("FrameAerStage"));
    auto* ht = new QHBoxLayout(stage);
    const char* stages[2] = {"Квалификация", "Финал"};
    for (int i = 0; i < 2; ++i) {
      Option3[size_t(i)] =
          named(new QRadioButton(S(stages[i]), stage), QStringLiteral("Option3(%1)").arg(i));
      ht->addWidget(Option3[size_t(i)]);
    }
    g->addWidget(stage, 4, 0, 1, 3);
    auto* df = named(new QGroupBox(S("Коэфф. D"), FrameAER), QStringLiteral("FrameAerD"));
    Text10 = named(new QLineEdit(df), QStringLiteral("Text10"));
    Text10->installEventFilter(this);
    (new QHBoxLayout(df))->addWidget(Text10);
    g->addWidget(df, 5, 0, 1, 3);
  }
  FrameKAT = section("ката Киокусинкай", QStringLiteral("FrameKAT"));
  {
    auto* g = new QGridLayout(FrameKAT);
    Combo13 = combo(FrameKAT, "Combo13");
    Combo14 = combo(FrameKAT, "Combo14");
    g->addWidget(new QLabel(S("Возрастная группа"), FrameKAT), 0, 0);
    g->addWidget(Combo13, 0, 1, 1, 2);
    g->addWidget(new QLabel(S("Тип выступления"), FrameKAT), 2, 0);
    g->addWidget(Combo14, 2, 1, 1, 2);
    auto* sex = named(new QGroupBox(S("Состав"), FrameKAT), QStringLiteral("FrameKatSex"));
    auto* hs = new QHBoxLayout(sex);
    const char* sexes[3] = {"Мальчики", "Девочки", "Группа"};
    for (int i = 0; i < 3; ++i) {
      Option4[size_t(i)] =
          named(new QRadioButton(S(sexes[i]), sex), QStringLiteral("Option4(%1)").arg(i));
      hs->addWidget(Option4[size_t(i)]);
    }
    auto* yh = new QHBoxLayout;
    const char* yl[2] = {"с:", "по:"};
    for (int i = 0; i < 2; ++i) {
      Label15[size_t(i)] = named(new QLabel(FrameKAT), QStringLiteral("Label15(%1)").arg(i));
      yh->addWidget(new QLabel(S(yl[i]), FrameKAT));
      yh->addWidget(Label15[size_t(i)]);
    }
    yh->addStretch(1);
    g->addLayout(yh, 1, 0, 1, 3);
    g->addWidget(sex, 3, 0, 1, 3);
    auto* cf = named(new QGroupBox(S("Категория"), FrameKAT), QStringLiteral("FrameKatName"));
    Label16 = named(new QLabel(cf), QStringLiteral("Label16"));
    Label16->setWordWrap(true);
    (new QVBoxLayout(cf))->addWidget(Label16);
    g->addWidget(cf, 4, 0, 1, 3);
    auto* rf = named(new QGroupBox(S("Кругов"), FrameKAT), QStringLiteral("FrameKatRounds"));
    Combo15 = combo(rf, "Combo15");
    Combo15->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    Combo15->setMinimumWidth(twips(700));
    (new QVBoxLayout(rf))->addWidget(Combo15);
    g->addWidget(rf, 5, 0);
    auto* kf = named(new QGroupBox(S("Ката"), FrameKAT), QStringLiteral("FrameKata"));
    auto* kg = new QGridLayout(kf);
    const char* rounds[3] = {"1-й круг", "2-й круг", "Финал"};
    for (int i = 0; i < 3; ++i) {
      auto* l = new QLabel(S(rounds[i]), kf);
      if (i == 2) Label17 = named(l, QStringLiteral("Label17"));
      Combo16[size_t(i)] = named(new QComboBox(kf), QStringLiteral("Combo16(%1)").arg(i));
      kg->addWidget(l, i, 0);
      kg->addWidget(Combo16[size_t(i)], i, 1);
    }
    g->addWidget(kf, 5, 1, 1, 2);
  }
  FrameART = section("Спортивная Гимнастика", QStringLiteral("FrameART"));
  {
    auto* g = new QGridLayout(FrameART);
    Combo17 = combo(FrameART, "Combo17");
    Combo18 = combo(FrameART, "Combo18");
    Combo20 = combo(FrameART, "Combo20");
    g->addWidget(Combo17, 0, 0, 1, 2);
    auto* af =
        named(new QGroupBox(S("Возрастная категория"), FrameART), QStringLiteral("FrameArtAge"));
    auto* ag = new QGridLayout(af);
    ag->addWidget(Combo18, 0, 0, 1, 2);
    for (int i = 0; i < 2; ++i) {
      Combo19[size_t(i)] = named(new QComboBox(af), QStringLiteral("Combo19(%1)").arg(i));
      Combo19[size_t(i)]->setEditable(true);
      Combo19[size_t(i)]->lineEdit()->installEventFilter(this);
      ag->addWidget(Combo19[size_t(i)], 1, i);
    }
    g->addWidget(af, 1, 0, 1, 2);
    g->addWidget(new QLabel(S("На разряд:"), FrameART), 2, 0, 1, 2);
    g->addWidget(Combo20, 3, 0, 1, 2);
    auto* sf = named(new QGroupBox(S("Этап"), FrameART), QStringLiteral("FrameArtStage"));
    auto* sv = new QHBoxLayout(sf);
    const char* stages[2] = {"Квалификация", "Финал"};
    for (int i = 0; i < 2; ++i) {
      Option5[size_t(i)] =
          named(new QRadioButton(S(stages[i]), sf), QStringLiteral("Option5(%1)").arg(i));
      sv->addWidget(Option5[size_t(i)]);
    }
    g->addWidget(sf, 4, 0, 1, 2);
    auto* rf = named(new QGroupBox(S("Судейство по правилам:"), FrameART),
                     QStringLiteral("FrameArtRules"));
    auto* rv = new QHBoxLayout(rf);
    const char* rules[2] = {"FIG", "ДЮСШ (упрощен.)"};
    const char* tips[2] = {"Оценка=D+(10-(среднее арифм. 2-х  средних оценок Е))-Сбавка",
                           "Оценка=(D1+D2)/2-(E1+E2+E3)/3-Сбавка"};
    for (int i = 0; i < 2; ++i) {
      Option6[size_t(i)] =
          named(new QRadioButton(S(rules[i]), rf), QStringLiteral("Option6(%1)").arg(i));
      Option6[size_t(i)]->setToolTip(S(tips[i]));
      rv->addWidget(Option6[size_t(i)]);
    }
    Option6[1]->setChecked(true);
    g->addWidget(rf, 5, 0, 1, 2);
  }

  for (int i = 0; i < 9; ++i) {
    const char* caption = i == 6   ? "Время одного выступления (M)"
                          : i == 7 ? "Время одного выступления (Ката)"
                                   : "Время одного выступления";
    FrameSec[size_t(i)] = section(caption, QStringLiteral("FrameSec(%1)").arg(i));
    auto* h = new QHBoxLayout(FrameSec[size_t(i)]);
    h->addWidget(new QLabel(S(kSecLabels[i]), FrameSec[size_t(i)]));
    SecBox[size_t(i)] =
        named(new QLineEdit(FrameSec[size_t(i)]), QString::fromLatin1(kSecNames[i]));
    SecBox[size_t(i)]->setMinimumWidth(
        SecBox[size_t(i)]->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    h->addWidget(SecBox[size_t(i)], 1);
    h->addWidget(new QLabel(S("сек."), FrameSec[size_t(i)]));
  }

  for (QComboBox* c : {Combo1, Combo2}) c->lineEdit()->installEventFilter(this);
  for (int i : {0, 1, 2}) SecBox[size_t(i)]->installEventFilter(this);

  FrameFlows = section("Настройка потоков", QStringLiteral("FrameFlows"));
  {
    auto* g = new QGridLayout(FrameFlows);
    const char* labels[2] = {"Выступающих в потоке:", "Мин. кол-во в потоке:"};
    const int lo[2] = {3, 1}, hi[2] = {500, 10};
    for (int i = 0; i < 2; ++i) {
      FlowLabel[size_t(i)] = new QLabel(S(labels[i]), FrameFlows);
      // The box keeps the value as text; the spin box beside it shows it.
      Text6[size_t(i)] = named(new QLineEdit(FrameFlows), QStringLiteral("Text6(%1)").arg(i));
      Text6[size_t(i)]->setReadOnly(true);
      Text6[size_t(i)]->hide();
      UpDown1[size_t(i)] = named(new QSpinBox(FrameFlows), QStringLiteral("UpDown1(%1)").arg(i));
      UpDown1[size_t(i)]->setRange(lo[i], hi[i]);
      g->addWidget(FlowLabel[size_t(i)], i, 0);
      g->addWidget(UpDown1[size_t(i)], i, 1);
    }
  }
  QGroupBox* fs = section("Подгруппа (А,В,С или название)", QStringLiteral("FrameSub"));
  {
    auto* h = new QHBoxLayout(fs);
    Combo5 = combo(fs, "Combo5");
    Combo5->setEditable(true);
    h->addWidget(Combo5);
    h->addWidget(new QLabel(QStringLiteral("A, B, C..."), fs));
  }
  pane->addStretch(1);
  QGroupBox* ft = section("Время начала выступления", QStringLiteral("FrameStart"));
  {
    auto* h = new QHBoxLayout(ft);
    Combo7 = combo(ft, "Combo7");
    h->addWidget(Combo7);
    h->addWidget(new QLabel(S("час : мин"), ft));
    Text2 = named(new QLineEdit(QStringLiteral("09"), ft), QStringLiteral("Text2"));
    Text3 = named(new QLineEdit(QStringLiteral("00"), ft), QStringLiteral("Text3"));
    Text2->hide();
    Text3->hide();
  }
  body->addWidget(Frame2);
  root->addLayout(body, 1);
  compactPane();

  // State no control shows.
  Check2 = named(new QCheckBox(S("ОФП (общая физ. подготовка)"), this), QStringLiteral("Check2"));
  Check3 = named(new QCheckBox(S("Групповые выступления"), this), QStringLiteral("Check3"));
  Check6 = named(new QCheckBox(S("Эстетическая гимнастика"), this), QStringLiteral("Check6"));
  Check4 = named(new QCheckBox(S("Округлять потоки до 5 мин."), this), QStringLiteral("Check4"));
  Option1[0] = named(new QRadioButton(S("По году"), this), QStringLiteral("Option1(0)"));
  Option1[1] = named(new QRadioButton(S("По разряду"), this), QStringLiteral("Option1(1)"));
  Combo8 = combo(this, "Combo8");
  for (QWidget* w : std::initializer_list<QWidget*>{Check2, Check3, Check6, Check4, Option1[0],
                                                    Option1[1], Combo8})
    w->hide();
  Check4->setChecked(true);
  Option1[0]->setChecked(true);

  auto* sb = named(new QStatusBar(this), QStringLiteral("StatusBar1"));
  const char* captions[4] = {
      "В списке всего:", "Продолжительность:", "Количество потоков:", "Название группы:"};
  for (int i = 0; i < 8; ++i) {
    Panel[size_t(i)] = named(new QLabel(i % 2 == 0 ? S(captions[i / 2]) : QString(), sb),
                             QStringLiteral("Panel(%1)").arg(i + 1));
    sb->addWidget(Panel[size_t(i)], i == 7 ? 1 : 0);
  }
  // A long group name takes the rest of the bar and never widens the window.
  Panel[7]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  root->addWidget(sb);
}

// The settings pane is laid out tight enough for every discipline to fit
// the window's height, and as wide as its widest panel needs, once: so no
// caption is cut and a change of discipline never changes the window.
void frmList::compactPane() {
  // Frames with their titles on the frame line and no more room above the
  // contents than the title takes.
  Frame2->setStyleSheet(QStringLiteral(
      "QGroupBox { border: 1px solid palette(mid); border-radius: 3px; margin-top: 7px;"
      " padding-top: 6px; }"
      "QGroupBox::title { subcontrol-origin: margin; left: 6px; padding: 0 2px; }"));
  for (QGroupBox* g : Frame2->findChildren<QGroupBox*>()) {
    if (QLayout* l = g->layout()) {
      l->setContentsMargins(5, 1, 5, 3);
      l->setSpacing(3);
    }
    // The title whole, with the frame line showing on both sides of it.
    const QFontMetrics fm = g->fontMetrics();
    g->setMinimumWidth(std::max(
        g->minimumWidth(), fm.horizontalAdvance(g->title()) + 2 * (fm.averageCharWidth() + 3)));
  }
  Frame2->ensurePolished();
  int w = twips(3225);
  const QMargins m = Frame2->layout()->contentsMargins();
  for (QGroupBox* g : Frame2->findChildren<QGroupBox*>(QString(), Qt::FindDirectChildrenOnly))
    w = std::max(w, g->minimumSizeHint().width() + m.left() + m.right() + 4);
  // The rows of two frames.
  for (QWidget* a : {static_cast<QWidget*>(FrameYears), static_cast<QWidget*>(FrameVid)}) {
    QWidget* b = a == FrameYears ? static_cast<QWidget*>(FrameProg) : FrameStage;
    w = std::max(
        w, a->minimumSizeHint().width() + b->minimumSizeHint().width() + m.left() + m.right() + 8);
  }
  Frame2->setFixedWidth(w);
}

void frmList::buildMenus(QWidget* host) {
  auto* bar = static_cast<QMenuBar*>(host);
  QMenu* file = named(bar->addMenu(S("Файл")), QStringLiteral("mnuListFile"));
  auto item = [this](QMenu* m, const char* name, const char* text, QStyle::StandardPixmap pic) {
    QAction* a = m->addAction(style()->standardIcon(pic), S(text));
    a->setObjectName(QString::fromLatin1(name));
    return a;
  };
  mnuOpen = item(file, "mnuOpen", "Загрузить из файла Excel", QStyle::SP_DialogOpenButton);
  QAction* range = item(file, "mnuRange", "Провести жеребьевку", QStyle::SP_BrowserReload);
  QAction* clear = item(file, "mnuClear", "Очистить список спортсменов", QStyle::SP_TrashIcon);
  QAction* buildA =
      item(file, "mnuBuild", "Сохранить группу и потоки", QStyle::SP_DialogSaveButton);
  file->addSeparator();
  QAction* excel = item(file, "mnuExcel", "Выгрузить в Excel", QStyle::SP_FileDialogDetailedView);
  file->addSeparator();
  QAction* exit = item(file, "mnuExit", "Выход", QStyle::SP_DialogCloseButton);
  connect(mnuOpen, &QAction::triggered, this, [this] { LoadList(); });
  connect(buildA, &QAction::triggered, this, [this] { saving::BuildFlows(*this); });
  connect(range, &QAction::triggered, this, [this] { MakeRanges(); });
  connect(excel, &QAction::triggered, this, [this] { toExcel(); });
  connect(clear, &QAction::triggered, this, [this] { mnuClear_Click(); });
  connect(exit, &QAction::triggered, this, [this] { closeStep(); });

  mnuPopup = named(bar->addMenu(S("Правка")), QStringLiteral("mnuPopup"));
  mnuAdd = item(mnuPopup, "mnuAdd", "Добавить спортсмена", QStyle::SP_FileDialogNewFolder);
  mnuEdit =
      item(mnuPopup, "mnuEdit", "Изменить данные спортсмена", QStyle::SP_FileDialogContentsView);
  mnuDel = item(mnuPopup, "mnuDel", "Удалить спортсмена", QStyle::SP_TrashIcon);
  mnuPopup->addSeparator();
  mnuChange = item(mnuPopup, "mnuChange", "Перенести в другой поток", QStyle::SP_ArrowRight);
  connect(mnuAdd, &QAction::triggered, this, [this] { openListGirl(true); });
  connect(mnuEdit, &QAction::triggered, this, [this] { openListGirl(false); });
  connect(mnuDel, &QAction::triggered, this, [this] { mnuDel_Click(); });
  connect(mnuChange, &QAction::triggered, this, [this] { mnuChange_Click(); });
  connect(mnuPopup, &QMenu::aboutToShow, this, [this] { preparePopup(); });
}

// ---------------------------------------------------------------- opening

void frmList::Form_Load() {
  core::MainState& st = core::state();
  if (core::MainWindow* mw = core::mainWindow())
    if (auto* l = mw->widget()->findChild<QLabel*>(QStringLiteral("sbDatabase")))
      Label7->setText(l->text());
  HoldCalc = true;
  for (QComboBox* c : ImageCombo1) fill(c, standardOrderItems());
  for (int i = 0; i < 8; ++i) ImageCombo2->addItem(S(kDisciplines[i]));
  ImageCombo2->setCurrentIndex(0);
  fill(Combo1, years(year_), 16);
  fill(Combo2, years(year_), 0);
  fill(Combo21, {S("Команда 5 гимнасток и более"), S("Дуэты"), S("Трио")});
  fill(Combo3,
       {QString(), S("1 вид"), S("2 вида"), S("3 вида"), S("4 вида"), S("5 видов"), S("6 видов")});
  fill(Combo8, {S("8 баллов"), S("10 баллов"), S("нет")}, 2);
  fill(Combo4, gradeItems());
  fill(Combo5, letterItems());
  fill(Combo22, {S("Квалификация"), S("Финал"), S("В один этап")}, 2);
  QStringList ages;
  for (const AgeItem& a : rhythmicAgeGroups(year_)) ages << a.text;
  fill(Combo23, ages);
  fill(Combo12, {S("Индивидуальные"), S("Смешанные пары"), S("Групповые")});
  ApparatusCount = 0;
  CountStartTime();
  FillCombo();
  BuildList();
  EnableOrderCombos();
  QStringList est;
  for (const EstItem& e : estCategories(year_)) est << e.text;
  fill(Combo9, est);
  QStringList kat;
  for (const AgeItem& a : katAgeGroups(year_)) kat << a.text;
  fill(Combo13, kat);
  fill(Combo14, {S("Индивидуальные"), S("Ката-группа")});
  fill(Combo15, {QStringLiteral("2"), QStringLiteral("3")});
  for (QComboBox* c : Combo16) fill(c, QStringList{QString()} + kataNames());
  Combo15_Click();
  fill(Combo17, {S("Мужчины"), S("Женщины")});
  fill(Combo20, artGradeItems());
  for (QComboBox* c : Combo19) fill(c, years(year_));
  artCategories();
  Option5[0]->setChecked(true);
  Option2[2]->setEnabled(false);
  Option2[0]->setChecked(true);
  Text10->setText(QStringLiteral("2.0"));
  if (st.ART_FIG) Option6[0]->setChecked(true);
  Option4[0]->setChecked(true);
  fill(Combo10, aerKinds());
  QStringList aer;
  for (const AgeItem& a : aerAgeGroups(year_)) aer << a.text;
  fill(Combo11, aer);
  auto showEst = [this] {
    const auto items = estCategories(year_);
    const int i = Combo9->currentIndex();
    if (i < 0 || i >= int(items.size())) return;
    Text8[0]->setText(QString::number(items[size_t(i)].from));
    Text8[1]->setText(QString::number(items[size_t(i)].to));
    Label11->setText(items[size_t(i)].note);
  };
  for (QLineEdit* e : Text8)
    connect(e, &QLineEdit::textChanged, this, [this] {
      if (Check6->isChecked() || core::state().EST) {
        Combo1->setCurrentText(Text8[0]->text());
        Combo2->setCurrentText(Text8[1]->text());
      }
    });
  auto showKat = [this] {
    const auto items = katAgeGroups(year_);
    const int i = Combo13->currentIndex();
    if (i < 0 || i >= int(items.size())) return;
    Label15[0]->setText(QString::number(items[size_t(i)].from));
    Label15[1]->setText(QString::number(items[size_t(i)].to));
    if (discipline() == 7) setYears(items[size_t(i)].from, items[size_t(i)].to);
  };
  showKat();
  auto showAer = [this] {
    const auto items = aerAgeGroups(year_);
    const int i = Combo11->currentIndex();
    if (i < 0 || i >= int(items.size())) return;
    Label12[0]->setText(QString::number(items[size_t(i)].from));
    Label12[1]->setText(QString::number(items[size_t(i)].to));
  };
  showEst();
  showAer();
  connect(Combo9, &QComboBox::currentIndexChanged, this, [this, showEst] {
    showEst();
    CalcLabels();
  });
  connect(Combo11, &QComboBox::currentIndexChanged, this, [this, showAer] {
    showAer();
    aerCaptions();
    if (discipline() == 5) setYears(Label12[0]->text().toInt(), Label12[1]->text().toInt());
    CalcLabels();
  });
  connect(Combo10, &QComboBox::currentIndexChanged, this, [this] { Combo10_Click(); });
  connect(Combo12, &QComboBox::currentIndexChanged, this, [this] {
    MemberSlots = groups::memberSlots(teamSettings());
    const bool one = Combo12->currentIndex() <= 0;
    ListView1->headerItem()->setText(1, one ? S("Имя спортсмена") : S("Состав Команды"));
    Frame1->setTitle(one ? S("Список спортсменов") : S("Список команд"));
    CalcLabels();
  });
  connect(Combo15, &QComboBox::currentIndexChanged, this, [this] { Combo15_Click(); });
  connect(Combo14, &QComboBox::currentIndexChanged, this, [this](int i) {
    MemberSlots = 3;
    // Individual kata take a boy or a girl, a kata group the group option.
    Option4[0]->setEnabled(i == 0);
    Option4[1]->setEnabled(i == 0);
    Option4[2]->setEnabled(i == 1);
    if (i == 1)
      Option4[2]->setChecked(true);
    else if (Option4[2]->isChecked())
      Option4[0]->setChecked(true);
    ListView1->headerItem()->setText(1, i == 1 ? S("Состав Команды") : S("Имя спортсмена"));
    Frame1->setTitle(i == 1 ? S("Список команд") : S("Список спортсменов"));
    KAT_MakeKat();
    CalcLabels();
  });
  connect(Combo13, &QComboBox::currentIndexChanged, this, [this, showKat] {
    showKat();
    const auto c = katSexCaptions(Combo13->currentIndex());
    Option4[0]->setText(c[0]);
    Option4[1]->setText(c[1]);
    KAT_MakeKat();
    CalcLabels();
  });
  for (QRadioButton* o : Option4)
    connect(o, &QRadioButton::toggled, this, [this](bool on) {
      if (!on) return;
      KAT_MakeKat();
      CalcLabels();
    });
  for (QRadioButton* o : Option2)
    connect(o, &QRadioButton::toggled, this, [this](bool on) {
      if (!on) return;
      AER_CalcD();
      MakeName();
      CalcLabels();
    });
  // A stage only renames the group.
  for (QRadioButton* o : Option3)
    connect(o, &QRadioButton::toggled, this, [this](bool on) {
      if (on && !HoldCalc) MakeName();
    });
  connect(Combo17, &QComboBox::currentIndexChanged, this, [this] {
    artCategories();
    CalcLabels();
  });
  connect(Combo18, &QComboBox::currentIndexChanged, this, [this] {
    Combo18_Click();
    CalcLabels();
  });
  for (QComboBox* c : Combo19)
    connect(c, &QComboBox::currentTextChanged, this, [this] {
      if (discipline() != 8) return;
      Combo1->setCurrentText(Combo19[0]->currentText());
      Combo2->setCurrentText(Combo19[1]->currentText());
      CalcLabels();
    });
  connect(Combo20, &QComboBox::currentIndexChanged, this, [this] { CalcLabels(); });
  for (QRadioButton* o : Option5)
    connect(o, &QRadioButton::toggled, this, [this](bool on) {
      if (on) CalcLabels();
    });
  connect(Combo21, &QComboBox::currentIndexChanged, this, [this] {
    if (Check3->isChecked()) MemberSlots = groups::memberSlots(teamSettings());
    CalcLabels();
  });
  connect(Check7, &QCheckBox::toggled, this, [this] {
    if (discipline() == 4) ImageCombo2_Click();
  });
  connect(Combo23, &QComboBox::currentIndexChanged, this, [this] { Combo23_Click(); });
  connect(Combo1, &QComboBox::activated, this, [this] {
    Combo2->setCurrentText(Combo1->currentText());
    CalcLabels();
  });
  connect(Combo2, &QComboBox::activated, this, [this] { CalcLabels(); });
  connect(Combo3, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (i == 6) Check1->setChecked(false);
    CalcLabels();
  });
  for (QCheckBox* c : {Check1, Check5, Check4})
    connect(c, &QCheckBox::toggled, this, [this] { CalcLabels(); });
  for (QComboBox* c : ImageCombo1)
    connect(c, &QComboBox::activated, this, [this] { CalcLabels(); });
  connect(Combo4, &QComboBox::currentIndexChanged, this, [this] { CalcLabels(); });
  connect(Combo5, &QComboBox::currentTextChanged, this, [this] { CalcLabels(); });
  for (QLineEdit* e : SecBox) connect(e, &QLineEdit::textChanged, this, [this] { CalcLabels(); });
  for (int i = 0; i < 2; ++i)
    connect(UpDown1[size_t(i)], &QSpinBox::valueChanged, this, [this, i](int v) {
      Text6[size_t(i)]->setText(QString::number(v));
      CalcLabels();
    });
  for (QCheckBox* c : {Check2, Check3, Check6})
    connect(c, &QCheckBox::toggled, this, [this] { flagsChanged(); });
  connect(Option1[1], &QRadioButton::toggled, this, [this] { CalcLabels(); });
  connect(ImageCombo2, &QComboBox::activated, this, [this] { ImageCombo2_Click(); });
  connect(Combo6, &QComboBox::activated, this, [this](int i) { Combo6_Click(i); });
  connect(Combo7, &QComboBox::activated, this, [this](int i) { Combo7_Click(i); });
  Check5->setText(S("\"Вертушка\""));
  Combo23->setCurrentIndex(0);
  Combo23_Click();
  aerCaptions();
  KAT_MakeKat();
  FillTime();
  MixDone = false;
  HoldCalc = false;

  defaults_ = BuilderDefaults::read();
  const QString secs[9] = {defaults_.INDsec, defaults_.GRsec,       defaults_.OFPsec,
                           defaults_.ESTsec, defaults_.ESTsecShort, defaults_.AERsec,
                           defaults_.MANsec, defaults_.KATsec,      defaults_.ARTsec};
  for (int i = 0; i < 9; ++i) SecBox[size_t(i)]->setText(secs[i]);
  Text6[0]->setText(QString::number(defaults_.sfNum));
  Text6[1]->setText(QString::number(defaults_.sfMin));
  UpDown1[0]->setValue(defaults_.sfNum);
  UpDown1[1]->setValue(defaults_.sfMin);
  if (!st.ChangeFlow) {
    exercises_ = defaults_.exercises;
    showExercises();
  }
  OFP_CheckExN();
  if (!st.ChangeFlow && st.Prog > 0 && st.Prog <= 8) {
    ImageCombo2->setCurrentIndex(st.Prog - 1);
    ImageCombo2_Click();
  } else {
    // Discipline item 1 without the switch: its panels as the list shows them.
    for (QGroupBox* f : {FrameOFP, FrameEST, FrameAER, FrameKAT, FrameART}) f->hide();
    for (int i = 0; i < 9; ++i) FrameSec[size_t(i)]->setVisible(i == 0);
    Combo21->hide();
    Combo12->hide();
  }
  if (st.ChangeFlow) saving::LoadGroup(*this);
  CalcLabels();
}

void frmList::FillCombo() {
  core::MainWindow* mw = core::mainWindow();
  QTreeWidget* tv = mw ? mw->treeView() : nullptr;
  QTreeWidgetItem* n = tv ? tv->currentItem() : nullptr;
  Combo6->clear();
  DayKeys.clear();
  if (!n || !core::hasDb()) return;
  auto key = [](QTreeWidgetItem* i) { return i ? tree::nodeKey(i) : QString(); };
  auto up = [](QTreeWidgetItem* i, int k) {
    while (i && k-- > 0) i = i->parent();
    return i;
  };
  const QString own = key(n);
  const QChar kind = own.isEmpty() ? QChar() : own.back();
  QString event, day;
  if (kind == QLatin1Char('S')) {
    event = key(up(n, 3));
    day = key(up(n, 2));
  } else if (kind == QLatin1Char('F') || kind == QLatin1Char('B')) {
    event = key(up(n, 2));
    day = key(up(n, 1));
  } else if (kind == QLatin1Char('D') || kind == QLatin1Char('V')) {
    event = key(up(n, 1));
    day = own;
  } else {
    event = own;
  }
  if (event.isEmpty()) return;
  int chosen = -1;
  for (const data::Row& r : core::db().select(
           data::Table::DATES, data::Where::keyPrefix(QLatin1StringView(fld::DATE_FULLKEY), event),
           QLatin1StringView(fld::DATE_NAME).toString())) {
    const QString k = r.text(QLatin1StringView(fld::DATE_KEY));
    QString text = r.text(QLatin1StringView(fld::DATE_VALUE));
    if (k.endsWith(QLatin1Char('V'))) text += S(" Итоги");
    Combo6->addItem(text);
    DayKeys.push_back(k);
    if (k == day) chosen = int(DayKeys.size()) - 1;
  }
  if (!DayKeys.empty()) Combo6->setCurrentIndex(chosen < 0 ? 0 : chosen);
}

void frmList::BuildList() {
  const char* headers[16] = {"№",     "Имя спортсмена", "Год",  "Город", "Клуб", "Тренер", "Разряд",
                             "Поток", "Время потока",   "Вид1", "Вид2",  "Вид3", "Вид4",   "Вид5",
                             "Вид6",  "Состав группы"};
  const int widths[16] = {600,  2150, 700, 1500, 1000, 1000, 800, 700,
                          1300, 700,  700, 700,  700,  700,  700, 0};
  QStringList h;
  for (const char* t : headers) h << S(t);
  ListView1->setHeaderLabels(h);
  for (int i = 0; i < 16; ++i) ListView1->setColumnWidth(i, twips(widths[i]));
  // Room for three-digit numbers beside the row's picture and for a whole
  // flow time.
  const QFontMetrics fm = ListView1->fontMetrics();
  const int cell = 2 * ListView1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 8;
  ListView1->setColumnWidth(
      0, std::max(ListView1->columnWidth(0),
                  fm.horizontalAdvance(QStringLiteral("999")) +
                      ListView1->style()->pixelMetric(QStyle::PM_SmallIconSize) + 4 + cell));
  ListView1->setColumnWidth(8,
                            std::max(ListView1->columnWidth(8),
                                     fm.horizontalAdvance(QStringLiteral("00:00 - 00:00")) + cell));
  // The flow column is headed "Команда" in artistic groups.
  const QHeaderView* head = ListView1->header();
  ListView1->setColumnWidth(
      7, std::max(ListView1->columnWidth(7),
                  head->fontMetrics().horizontalAdvance(S("Команда")) +
                      2 * head->style()->pixelMetric(QStyle::PM_HeaderMargin) + 8));
  ListView1->setColumnHidden(15, true);
}

void frmList::setYears(int from, int to) {
  Combo1->setCurrentText(QString::number(from));
  Combo2->setCurrentText(QString::number(to));
}

void frmList::Combo23_Click() {
  const auto items = rhythmicAgeGroups(year_);
  const int i = Combo23->currentIndex();
  if (i < 0 || i >= int(items.size())) return;
  const int d = discipline();
  if (d == 1 || d == 2) setYears(items[size_t(i)].from, items[size_t(i)].to);
  if (d != 1 && d != 2) return;
  yearsBackground(i != kFreeRange);
  const int g = gradeOfAgeGroup(i);
  if (g >= 0) Combo4->setCurrentIndex(g);
  CalcLabels();
}

// ---------------------------------------------------------------- settings

int frmList::discipline() const { return ImageCombo2->currentIndex() + 1; }

TeamSettings frmList::teamSettings() const {
  TeamSettings s;
  s.discipline = discipline();
  s.group = Check3->isChecked();
  s.aesthetic = Check6->isChecked();
  s.groupType = Combo21->currentIndex();
  s.aerKind = Combo10->currentIndex();
  s.manType = Combo12->currentIndex();
  s.kataType = Combo14->currentIndex();
  return s;
}

QLineEdit* frmList::secondsBox() const {
  switch (discipline()) {
    case 1: return SecBox[0];
    case 2: return SecBox[1];
    case 3: return SecBox[2];
    case 4: return Check7->isChecked() ? SecBox[4] : SecBox[3];
    default: return SecBox[size_t(discipline())];  // 5..8 -> boxes 5..8
  }
}

void frmList::ImageCombo2_Click() {
  const int d = discipline();
  const bool hold = HoldCalc;
  HoldCalc = true;
  ListView1->headerItem()->setText(7, S("Поток"));
  FrameFlows->setTitle(S("Настройка потоков"));
  FlowLabel[0]->setText(S("Выступающих в потоке:"));
  FlowLabel[1]->setText(S("Мин. кол-во в потоке:"));
  Panel[4]->setText(S("Количество потоков:"));
  Combo21->hide();
  Combo21->setCurrentIndex(0);
  FrameStage->hide();

  Check2->setChecked(d == 3);
  Check3->setChecked(d == 2);
  Check6->setChecked(d == 4);
  const int sec = d == 4 ? (Check7->isChecked() ? 4 : 3) : d <= 3 ? d - 1 : d;
  for (int i = 0; i < 9; ++i) FrameSec[size_t(i)]->setVisible(i == sec);
  QGroupBox* panel = d == 4   ? FrameEST
                     : d == 5 ? FrameAER
                     : d == 7 ? FrameKAT
                     : d == 8 ? FrameART
                              : nullptr;
  for (QGroupBox* f : {FrameEST, FrameAER, FrameKAT, FrameART}) f->setVisible(f == panel);
  FrameOFP->setVisible(Check2->isChecked());
  const bool rhythmic = d == 1 || d == 2 || d == 6;
  for (QGroupBox* f : {FrameAge, FrameOrder, FrameType, FrameVid, FrameStage})
    f->setVisible(rhythmic);
  FrameYears->setVisible(d <= 3 || d == 6);
  FrameProg->setVisible(FrameYears->isVisibleTo(this));
  auto names = [this](const char* column, const char* list) {
    ListView1->headerItem()->setText(1, S(column));
    Frame1->setTitle(S(list));
  };
  switch (d) {
    case 1:
    case 2:
      Combo12->hide();
      Text13->setVisible(d == 1);
      Combo21->setVisible(d == 2);
      if (d == 1) names("Имя спортсмена", "Список спортсменов");
      Combo23->setEnabled(true);
      Combo23->setCurrentIndex(0);
      Combo23_Click();
      ChangeVID();
      break;
    case 3:
      names("Имя спортсмена", "Список спортсменов");
      Combo1->setEnabled(true);
      Combo2->setEnabled(true);
      yearsBackground(false);
      Combo4->setCurrentIndex(0);
      break;
    case 5:
      if (Combo10->currentIndex() == 0)
        names("Имя спортсмена", "Список спортсменов");
      else
        names("Состав Команды", "Список команд");
      setYears(Label12[0]->text().toInt(), Label12[1]->text().toInt());
      AER_CalcD();
      MakeName();
      break;
    case 6:
      names("Имя спортсмена", "Список спортсменов");
      Combo12->show();
      Text13->hide();
      Combo23->setCurrentIndex(Combo23->count() - 1);
      Combo23->setEnabled(false);
      yearsBackground(false);
      ChangeVID();
      break;
    case 8:
      ListView1->headerItem()->setText(7, S("Команда"));
      FrameFlows->setTitle(S("Настройка команд"));
      FlowLabel[0]->setText(S("Выступающих в команде:"));
      FlowLabel[1]->setText(S("Мин. кол-во в команде:"));
      Panel[4]->setText(S("Количество команд:"));
      break;
    default: break;
  }
  MemberSlots = groups::memberSlots(teamSettings());
  if (d == 7) MemberSlots = 3;
  if (d == 5) AER_CalcMaxL();
  HoldCalc = hold;
  CalcLabels();
}

void frmList::flagsChanged() {
  const bool ofp = Check2->isChecked(), group = Check3->isChecked(), est = Check6->isChecked();
  if (ofp) {
    const bool hold = HoldCalc;
    HoldCalc = true;
    Check1->setChecked(false);
    Check5->setChecked(false);
    Combo3->setCurrentIndex(0);
    HoldCalc = hold;
  }
  FrameOFP->setVisible(ofp);
  if (est) FrameOFP->hide();
  Option1[group || est ? 1 : 0]->setChecked(true);
  if (group) {
    ListView1->headerItem()->setText(1, S("Название команды"));
    Frame1->setTitle(S("Список команд"));
    Text13->setText(S("Групповые"));
  } else {
    Text13->setText(S("Индивидуальные"));
    if (est) {
      ListView1->headerItem()->setText(1, S("Название команды"));
      Frame1->setTitle(S("Список команд"));
    } else if (discipline() != 5) {
      ListView1->headerItem()->setText(1, S("Имя спортсмена"));
      Frame1->setTitle(S("Список спортсменов"));
    }
  }
  CalcLabels();
}

void frmList::ChangeVID() {
  const int d = discipline();
  if (d != 1 && d != 2 && d != 6) return;
  const QStringList items = d == 6 ? manOrderItems() : standardOrderItems();
  for (QComboBox* c : ImageCombo1) fill(c, items);
}

// ---------------------------------------------------------------- chain

void frmList::CalcLabels() {
  if (HoldCalc) return;
  building::CountSettings c;
  c.discipline = discipline();
  c.ofp = Check2->isChecked();
  c.group = Check3->isChecked();
  c.est = Check6->isChecked();
  c.shortProgram = Check7->isChecked();
  for (int i = 0; i < 9; ++i) c.seconds[size_t(i)] = SecBox[size_t(i)]->text();
  c.vid = Combo3->currentIndex();
  c.bp = Check1->isChecked();
  c.artMan = Combo17->currentIndex() != 1;
  c.artGrade = Combo20->currentIndex();
  c.perFlow = Text6[0]->text();
  c.minLast = Text6[1]->text();
  counts_ = building::countFlows(c, list_.count());
  ApparatusCount = counts_.apparatus;
  Panel[1]->setText(QString::number(counts_.rows));
  Panel[5]->setText(QString::number(counts_.flowCount));
  SplitToFlows();
  EnableOrderCombos();
  FillOrder();
  showList();
}

void frmList::SplitToFlows() {
  if (HoldCalc) return;
  const int start =
      building::wholeNumber(Text2->text()) * 60 + building::wholeNumber(Text3->text());
  split_ = building::splitToFlows(counts_, Check2->isChecked(), start);
  building::writeFlows(list_.rows(), split_);
  Panel[3]->setText(split_.durationText);
  MakeName();
}

QString frmList::groupName() const { return Panel[7]->text(); }

void frmList::MakeName() {
  building::NameSettings n;
  n.discipline = discipline();
  n.yearFrom = Combo1->currentText();
  n.yearTo = Combo2->currentText();
  n.ageGroup = Combo23->currentIndex();
  n.stage = Combo22->currentIndex();
  n.programme = Combo4->currentText();
  n.subgroup = Combo5->currentText();
  n.vid = Combo3->currentIndex();
  n.vidText = Combo3->currentText();
  n.bp = Check1->isChecked();
  n.group = Check3->isChecked();
  n.groupType = Combo21->currentIndex();
  n.ofp = Check2->isChecked();
  n.est = Check6->isChecked();
  n.estCategory = Combo9->currentText();
  n.manType = Combo12->currentIndex();
  n.kataCaption = Label16->text();
  n.art.category = Combo18->currentText();
  n.art.grade = Combo20->currentText();
  n.art.yearFrom = Combo19[0]->currentText();
  n.art.yearTo = Combo19[1]->currentText();
  n.art.qualification = Option5[0]->isChecked();
  n.art.final = Option5[1]->isChecked();
  n.art.subgroup = n.subgroup;
  n.aer.kind = Combo10->currentIndex();
  n.aer.kindText = Combo10->currentText();
  for (int i = 0; i < 3 && n.aer.sex < 0; ++i)
    if (Option2[size_t(i)]->isChecked()) n.aer.sex = i;
  n.aer.sexCaptions = {Option2[0]->text(), Option2[1]->text()};
  n.aer.ageText = Combo11->currentText();
  n.aer.subgroup = n.subgroup;
  n.aer.qualification = Option3[0]->isChecked();
  n.aer.final = Option3[1]->isChecked();
  Panel[7]->setText(building::groupName(n));
}

void frmList::EnableOrderCombos() {
  const int c = ApparatusCount;
  for (int k = 0; k < 6; ++k) {
    QComboBox* box = ImageCombo1[size_t(k)];
    const bool on = k < c;
    box->setEnabled(on);
    if (!on && box->count() > 0) box->setCurrentIndex(0);
  }
  // One slot and "Б.П.": the exercise without apparatus.
  if (c == 1 && Check1->isChecked() && ImageCombo1[0]->count() > 1)
    ImageCombo1[0]->setCurrentIndex(1);
}

void frmList::FillOrder() {
  building::OrderSettings o;
  for (int i = 0; i < 6; ++i) o.combos[size_t(i)] = ImageCombo1[size_t(i)]->currentText();
  o.vid = Combo3->currentIndex();
  o.bp = Check1->isChecked();
  o.rotate = Check5->isChecked();
  o.ofp = Check2->isChecked();
  building::FillOrder(list_.rows(), o);
  building::IconSettings ic;
  ic.discipline = discipline();
  ic.ofp = Check2->isChecked();
  ic.group = Check3->isChecked();
  ic.est = Check6->isChecked();
  ic.aerKind = Combo10->currentIndex();
  ic.aerSex = Option2[0]->isChecked() ? 0 : Option2[1]->isChecked() ? 1 : -1;
  ic.manType = Combo12->currentIndex();
  ic.kataType = Combo14->currentIndex();
  for (int i = 0; i < 3 && ic.kataSex < 0; ++i)
    if (Option4[size_t(i)]->isChecked()) ic.kataSex = i;
  ic.artSex = Combo17->currentIndex();
  RowIcon = building::rowIcon(ic);
}

void frmList::KAT_MakeKat() {
  KatNameInput k;
  for (int i = 0; i < 3 && k.sex < 0; ++i)
    if (Option4[size_t(i)]->isChecked()) k.sex = i;
  k.sexCaptions = {Option4[0]->text(), Option4[1]->text(), Option4[2]->text()};
  k.age = Combo13->currentIndex();
  k.ageText = Combo13->currentText();
  Label16->setText(groups::KAT_MakeKat(k));
}

void frmList::aerCaptions() {
  const int g = Combo11->currentIndex();
  // "8 лет и младше" keeps the captions it finds.
  if (g < 0 || g > 3) return;
  const auto c = aerSexCaptions(g);
  Option2[0]->setText(c[0]);
  Option2[1]->setText(c[1]);
}

void frmList::artCategories() {
  const int keep = Combo18->currentIndex();
  const QStringList items = artAgeItems(Combo17->currentIndex() != 1);
  {
    const QSignalBlocker b(Combo18);
    fill(Combo18, items, keep >= 0 && keep < int(items.size()) ? keep : 0);
  }
  Combo18_Click();
}

void frmList::Combo18_Click() {
  Combo20->setEnabled(true);
  if (const auto y = artYears(Combo17->currentIndex() == 0, Combo18->currentIndex(), year_)) {
    Combo19[0]->setCurrentText(QString::number(y->first));
    Combo19[1]->setCurrentText(QString::number(y->second));
  }
  // The team category takes every grade.
  if (Combo18->count() > 0 && Combo18->currentIndex() == Combo18->count() - 1) {
    Combo20->setCurrentIndex(Combo20->count() - 1);
    Combo20->setEnabled(false);
  }
}

void frmList::Combo10_Click() {
  const int k = Combo10->currentIndex();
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
  } else if (k > 1) {
    for (QRadioButton* o : Option2) o->setEnabled(true);
  }
  if (discipline() == 5) {
    ListView1->headerItem()->setText(1, k <= 0 ? S("Имя спортсмена") : S("Состав Команды"));
    Frame1->setTitle(k <= 0 ? S("Список спортсменов") : S("Список команд"));
  }
  AER_CalcD();
  MakeName();
  AER_CalcMaxL();
  CalcLabels();
}

void frmList::AER_CalcMaxL() {
  const int perKind[6] = {1, 2, 3, 5, 8, 8};
  const int k = Combo10->currentIndex();
  if (k >= 0 && k < 6 && discipline() == 5) MemberSlots = perKind[k];
}

void frmList::AER_CalcD() {
  int sex = -1;
  for (int i = 0; i < 3 && sex < 0; ++i)
    if (Option2[size_t(i)]->isChecked()) sex = i;
  const DCoefficient d = groups::AER_CalcD(Combo10->currentIndex(), sex);
  if (d.text) Text10->setText(*d.text);
}

void frmList::Combo15_Click() {
  // A third round has a final kata.
  const bool three = Combo15->currentText() == QLatin1String("3");
  Label17->setEnabled(three);
  Combo16[2]->setEnabled(three);
  Combo16[2]->setCurrentIndex(Combo16[2]->count() > 0 ? 0 : -1);
}

void frmList::yearsBackground(bool fixed) {
  // Fixed years of an age group are shown on the button face; they stay
  // editable.
  for (QComboBox* c : {Combo1, Combo2}) {
    QPalette p = c->palette();
    p.setColor(QPalette::Base,
               fixed ? palette().color(QPalette::Button) : palette().color(QPalette::Base));
    c->setPalette(p);
  }
}

void frmList::Text10_KeyPress(QChar c) {
  if (c == QChar(13)) {
    focusNextChild();
    return;
  }
  const auto k = coefficientKey(c, Text10->text());
  if (!k) return;
  if (*k == QChar(8))
    Text10->backspace();
  else if (*k != QChar(9))
    Text10->insert(QString(*k));
}

void frmList::Text10_LostFocus() {
  const QString t = normaliseCoefficient(Text10->text());
  if (t != Text10->text()) Text10->setText(t);
  Text10->deselect();
  Text10->setCursorPosition(0);
}

// ---------------------------------------------------------------- start time

void frmList::CountStartTime() {
  core::MainWindow* mw = core::mainWindow();
  QTreeWidget* tv = mw ? mw->treeView() : nullptr;
  if (!tv || !tv->currentItem() || !core::hasDb()) return;
  QTreeWidgetItem* day = building::dayNodeOf(tv->currentItem());
  building::selectQuietly(*tv, day);
  DayKey = tree::nodeKey(day);
  const QString last =
      day->childCount() > 0 ? tree::nodeKey(day->child(day->childCount() - 1)) : QString();
  const building::DefaultStart d = building::defaultStart(core::db(), DayKey, last);
  Text2->setText(schedule::hourText(d.minutes));
  Text3->setText(schedule::minuteText(d.minutes));
  tmpDate = d.date;
  StartSeconds = d.minutes * 60;
  CalcLabels();
}

void frmList::CheckTiming() {
  DayFullKey.clear();
  core::MainWindow* mw = core::mainWindow();
  if (!mw || !mw->treeView() || !core::hasDb()) return;
  const int start =
      building::wholeNumber(Text2->text()) * 60 + building::wholeNumber(Text3->text());
  DayFullKey = building::CheckTiming(core::db(), *mw->treeView(), start);
}

void frmList::FillTime() {
  Combo7->clear();
  if (DayKey.isEmpty() || !core::hasDb()) return;
  Combo7->addItems(building::startChoices(core::db(), DayKey));
  const QString own = Text2->text() + QStringLiteral(" : ") + Text3->text();
  // A start that is no entry (a default rounded to five minutes) selects none.
  Combo7->setCurrentIndex(Combo7->findText(own, Qt::MatchExactly));
  SplitToFlows();
  showList();
}

void frmList::Combo6_Click(int i) {
  if (HoldCalc || i < 0 || i >= int(DayKeys.size())) return;
  core::MainWindow* mw = core::mainWindow();
  if (!mw) return;
  // The node handling runs once, whether or not the selection runs it.
  bool& lock = core::state().NodeClickLock;
  const bool was = lock;
  lock = true;
  const bool found = mw->SelectNode(DayKeys[size_t(i)]);
  lock = was;
  if (!found) return;
  mw->tvTreeView_NodeClick();
  CountStartTime();
  FillTime();
}

void frmList::Combo7_Click(int i) {
  if (i < 0) return;
  const QString t = Combo7->itemText(i);
  Text2->setText(t.left(2));
  Text3->setText(t.right(2));
  SplitToFlows();
  showList();
}

// ---------------------------------------------------------------- draw, export

void frmList::MakeRanges() {
  static std::mt19937_64 g = building::drawGenerator();
  if (!building::MakeRanges(list_.rows(), g)) return;
  MixDone = true;
  showList();
}

void frmList::toExcel() {
  if (list_.empty()) {
    platform::msgBox(S("Не заполнен список спортсменов!"), Buttons::Ok, Icon::Exclamation,
                     QString(), this);
    return;
  }
  building::BuilderExport e;
  e.title = groupName() + QStringLiteral(", ") + Combo6->currentText();
  for (int c = 0; c < 15; ++c) e.headers[size_t(c)] = ListView1->headerItem()->text(c);
  e.rows.reserve(size_t(list_.count()));
  for (const BuilderRow& r : list_.rows()) {
    std::array<QString, 15> cells;
    cells[0] = r.number;
    for (int s = 1; s <= 14; ++s) cells[size_t(s)] = r.sub(s);
    e.rows.push_back(std::move(cells));
  }
  documents::DocumentRun run;
  run.output = documents::DocumentRun::Output::Unsaved;
  run.fileName = S("Список группы");
  run.progressTitle = S("Выгрузка в Excel");
  run.owner = this;
  run.options = [this] {
    return platform::msgBox(S("Выгрузить таблицу в Excel?"), Buttons::YesNo, Icon::Question,
                            QString(), this) == Answer::Yes;
  };
  run.fill = [&e](office::Workbook& wb, documents::Progress& p) {
    p.setRange(int(e.rows.size()));
    building::buildBuilderSheet(wb.sheet(1), e, [&p](int r) { p.setStep(r); });
  };
  documents::runDocument(run);
}

// ---------------------------------------------------------------- the list

void frmList::showList() {
  const int sel = selectedRow();
  // Items are reused, so a recalculation on every keystroke stays cheap.
  const int n = list_.count();
  while (ListView1->topLevelItemCount() > n)
    delete ListView1->takeTopLevelItem(ListView1->topLevelItemCount() - 1);
  QList<QTreeWidgetItem*> added;
  for (int i = ListView1->topLevelItemCount(); i < n; ++i) added << new QTreeWidgetItem;
  ListView1->addTopLevelItems(added);
  const QIcon icon = tree::listIcon(RowIcon);
  for (int i = 0; i < n; ++i) {
    const BuilderRow& r = list_.rows()[size_t(i)];
    QTreeWidgetItem* it = ListView1->topLevelItem(i);
    it->setText(0, r.number);
    it->setIcon(0, icon);
    for (int s = 1; s <= 15; ++s) it->setText(s, r.sub(s));
    it->setData(0, Qt::UserRole, RowIcon);
  }
  if (sel >= 0 && n > 0) selectRow(std::min(sel, n - 1));
}

int frmList::selectedRow() const {
  QTreeWidgetItem* it = ListView1->currentItem();
  return it ? ListView1->indexOfTopLevelItem(it) : -1;
}

void frmList::selectRow(int i) {
  if (QTreeWidgetItem* it = ListView1->topLevelItem(i)) ListView1->setCurrentItem(it);
}

void frmList::preparePopup() {
  const bool rows = !list_.empty();
  mnuDel->setEnabled(rows);
  mnuEdit->setEnabled(rows);
  mnuChange->setEnabled(rows);
  const bool team = teamWording(teamSettings());
  mnuAdd->setText(team ? S("Добавить команду") : S("Добавить спортсмена"));
  mnuEdit->setText(team ? S("Изменить данные команды") : S("Изменить данные спортсмена"));
  mnuDel->setText(team ? S("Удалить команду") : S("Удалить спортсмена"));
}

void frmList::mnuDel_Click() {
  if (list_.empty()) return;
  const int i = selectedRow();
  if (i >= 0) {
    const QString q = S("Удалить спортсмена \"") + list_.rows()[size_t(i)].name + S("\" ?");
    if (platform::msgBox(q, Buttons::YesNo, Icon::Question, QString(), this) == Answer::Yes) {
      list_.remove(i);
      CalcLabels();
    }
  }
  SaveDone = false;
}

void frmList::mnuClear_Click() {
  if (list_.empty()) return;
  if (platform::msgBox(S("Очистить список участников группы?"), Buttons::YesNo, Icon::Question,
                       QString(), this) == Answer::Yes)
    list_.clear();
  CalcLabels();
}

void frmList::tlbClear_Click() {
  if (list_.empty()) return;
  if (platform::msgBox(S("Очистить список участников группы?"), Buttons::YesNo, Icon::Question,
                       QString(), this) != Answer::Yes)
    return;
  list_.clear();
  CalcLabels();
}

void frmList::G_Move(int d) {
  if (auto to = list_.move(selectedRow(), d)) {
    showList();
    selectRow(*to);
  }
}

void frmList::mnuChange_Click() {
  if (list_.empty()) return;
  if (!list_.severalFlows()) {
    platform::msgBox(S("В группе всего один поток!"), Buttons::Ok, Icon::Exclamation, QString(),
                     this);
    return;
  }
  const int i = selectedRow();
  if (i < 0) return;
  const QStringList choices = list_.flowChoices(i);
  QDialog dlg(this);
  dlg.setObjectName(QStringLiteral("frmChangeSF"));
  dlg.setWindowTitle(S("Изменить поток"));
  auto* v = new QVBoxLayout(&dlg);
  const BuilderRow& r = list_.rows()[size_t(i)];
  v->addWidget(named(new QLabel(r.name + S(", Поток ") + r.flow, &dlg), QStringLiteral("Label1")));
  auto* c = named(new QComboBox(&dlg), QStringLiteral("Combo1"));
  c->addItems(choices);
  v->addWidget(c);
  auto* h = new QHBoxLayout;
  auto* ok = named(new QPushButton(S("ОК"), &dlg), QStringLiteral("Command1(0)"));
  auto* no = named(new QPushButton(S("Отмена"), &dlg), QStringLiteral("Command1(1)"));
  h->addWidget(ok);
  h->addWidget(no);
  v->addLayout(h);
  connect(ok, &QPushButton::clicked, &dlg, &QDialog::accept);
  connect(no, &QPushButton::clicked, &dlg, &QDialog::reject);
  if (dlg.exec() != QDialog::Accepted || c->currentText().isEmpty()) return;
  const int at = list_.moveToFlow(i, c->currentText());
  showList();
  selectRow(at);
}

// ---------------------------------------------------------------- exercises

void frmList::showExercises() {
  tickHold_ = true;
  ListView2->clear();
  for (const Exercise& e : exercises_.items()) {
    auto* it = new QListWidgetItem(e.name, ListView2);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(e.ticked ? Qt::Checked : Qt::Unchecked);
  }
  if (ListView2->count() > 0) ListView2->setCurrentRow(0);
  tickHold_ = false;
}

void frmList::OFP_CheckExN() { Label9->setText(QString::number(exercises_.ticked())); }

void frmList::tickChanged(QListWidgetItem* it) {
  if (tickHold_) return;
  const int i = ListView2->row(it);
  ListView2->setCurrentRow(i);
  if (!exercises_.setTicked(i, it->checkState() == Qt::Checked)) {
    platform::msgBox(S("Максимальное количество элементов в зачете - 15!"), Buttons::Ok,
                     Icon::Information, QString(), this);
    tickHold_ = true;
    it->setCheckState(Qt::Unchecked);
    tickHold_ = false;
  }
  OFP_CheckExN();
}

void frmList::mnuOFP_Click(int index) {
  const int map[3] = {4, 0, 3};
  if (index >= 0 && index < 3) Command2_Click(map[index]);
}

void frmList::Command2_Click(int index) {
  const int i = ListView2->currentRow();
  switch (index) {
    case 0: {
      if (i < 0) return;
      const QString cur = exercises_.items()[size_t(i)].name;
      if (auto a = platform::inputBox(cur, S("Изменить название элемента"), cur, this))
        exercises_.rename(i, *a);
      showExercises();
      ListView2->setCurrentRow(i);
      break;
    }
    case 1:
    case 2: {
      const int to = exercises_.move(i, index == 1 ? -1 : +1);
      showExercises();
      ListView2->setCurrentRow(to);
      break;
    }
    case 3:
      if (!exercises_.remove(-1)) {
        platform::msgBox(S("В программе ОФП должен быть хотя бы один элемент!"), Buttons::Ok,
                         Icon::Exclamation, QString(), this);
      } else if (i >= 0 &&
                 platform::msgBox(
                     S("Удалить элемент '") + exercises_.items()[size_t(i)].name + S("'?"),
                     Buttons::YesNo, Icon::Question, QString(), this) == Answer::Yes) {
        exercises_.remove(i);
        showExercises();
      }
      OFP_CheckExN();
      break;
    case 4: {
      const auto a = platform::inputBox(S("Новый Элемент:"), S("Новый элемент"), QString(), this);
      if (!a || a->isEmpty()) return;
      if (exercises_.contains(*a)) {
        platform::msgBox(S("Элемент '") + *a + S("' уже есть в списке!"), Buttons::Ok,
                         Icon::Exclamation, QString(), this);
        return;
      }
      exercises_.add(*a);
      showExercises();
      ListView2->setCurrentRow(exercises_.count() - 1);
      OFP_CheckExN();
      break;
    }
    default: break;
  }
}

// ---------------------------------------------------------------- closing

bool frmList::closeStep() {
  if (!list_.empty() && !SaveDone &&
      platform::msgBox(S("Вы действительно хотите закрыть форму без сохранения?"), Buttons::YesNo,
                       Icon::Question, QString(), this) != Answer::Yes)
    return false;
  finish(QDialog::Rejected);
  return true;
}

void frmList::resizeEvent(QResizeEvent* e) { core::Card::resizeEvent(e); }

void frmList::fitNameColumn() {
  // The name column takes what the list shows beyond the other columns.
  int others = 0;
  for (int c = 0; c < ListView1->columnCount(); ++c)
    if (c != 1 && !ListView1->isColumnHidden(c)) others += ListView1->columnWidth(c);
  // Never narrower than its caption ("Состав Команды" the longest); the
  // list then scrolls sideways.
  const QHeaderView* head = ListView1->header();
  const int caption = head->fontMetrics().horizontalAdvance(S("Название команды")) +
                      2 * head->style()->pixelMetric(QStyle::PM_HeaderMargin) + 8;
  const int w = std::max(ListView1->viewport()->width() - others, caption);
  if (w > 0) ListView1->setColumnWidth(1, w);
}

bool frmList::eventFilter(QObject* o, QEvent* e) {
  if (o == ListView1->viewport() && e->type() == QEvent::Resize) {
    fitNameColumn();
    return false;
  }
  const bool key = e->type() == QEvent::KeyPress;
  auto* k = key ? static_cast<QKeyEvent*>(e) : nullptr;
  const QString t = k ? k->text() : QString();
  const bool printable = !t.isEmpty() && t[0].isPrint();
  if (o == Text10) {
    if (key && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
      Text10_KeyPress(QChar(13));
      return true;
    }
    if (key && printable) {
      Text10_KeyPress(t[0]);
      return true;
    }
    if (e->type() == QEvent::FocusOut) Text10_LostFocus();
    return false;
  }
  // The year and three of the seconds boxes take digits only.
  const bool digitsOnly = o == Combo1->lineEdit() || o == Combo2->lineEdit() ||
                          o == Combo19[0]->lineEdit() || o == Combo19[1]->lineEdit() ||
                          o == SecBox[0] || o == SecBox[1] || o == SecBox[2];
  if (digitsOnly && key && printable && !t[0].isDigit()) return true;
  if (e->type() == QEvent::FocusOut) {
    if (o == Combo1->lineEdit() && Combo1->currentText().isEmpty())
      Combo1->setEditText(Combo2->currentText());
    else if (o == Combo2->lineEdit() && Combo2->currentText().isEmpty())
      Combo2->setEditText(Combo1->currentText());
  }
  if (o == ListView2 && key && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
    Command2_Click(0);
    return true;
  }
  return core::Card::eventFilter(o, e);
}

void frmList::closeEvent(QCloseEvent* e) {
  if (closeStep())
    e->accept();
  else
    e->ignore();
}

}  // namespace groups
