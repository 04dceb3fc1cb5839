/*
 * Builds the view settings dialog and applies each change to the main window while the dialog is
 * still open. The constructor lays out the controls, copies the current settings into them, and
 * connects the check box handlers only after that. Radio buttons and push buttons are connected
 * earlier and hand their index to Option1_Click and Command2_Click. core::state() keeps the tree
 * picture mode, the tree line and list picture flags and the tree text colour; the other settings
 * are read from and written to the main window, which must outlive the dialog.
 */
#include "app/frmscreen.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/frmmain.h"
#include "core/commandids.h"
#include "core/commands.h"
#include "core/mainstate.h"
#include "platform/colors.h"
#include "platform/dialogs.h"
#include "tree/competitiontree.h"

namespace cmd = core::cmd;

namespace app {

namespace {

// Looks up the main window's own Check6, which holds the bold marks setting and is not this
// dialog's Check6. The cast gives null when the lookup finds nothing or a control of another type,
// so callers test the result.
QCheckBox* scoreBoldBox(frmMain& m) {
  return qobject_cast<QCheckBox*>(m.control(QStringLiteral("Check6")));
}

}  // namespace

frmScreen::frmScreen(frmMain& main) : QDialog(&main), main_(main) {
  setObjectName(QStringLiteral("frmScreen"));
  setWindowTitle(QStringLiteral("Настроить вид"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  auto* tree = new QGroupBox(QStringLiteral("Дерево соревнований"), this);
  const char* pics[3] = {"Крупные значки", "Мелкие значки", "Без значков"};
  auto* tg = new QGridLayout(tree);
  // The three buttons share one parent, so Qt keeps them exclusive. A change of choice emits
  // toggled twice, once for the button going off, and the test of `on` lets only the newly chosen
  // index through.
  for (int i = 0; i < 3; ++i) {
    Option1[i] = new QRadioButton(QString::fromUtf8(pics[i]), tree);
    tg->addWidget(Option1[i], i, 0);
    connect(Option1[i], &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) Option1_Click(i);
    });
  }
  Check1 = new QCheckBox(QStringLiteral("Линии связи"), tree);
  Check4 = new QCheckBox(QStringLiteral("[+/-] для корневых"), tree);
  tg->addWidget(Check1, 0, 1);
  tg->addWidget(Check4, 1, 1);

  auto* list = new QGroupBox(QStringLiteral("Список спортсменов"), this);
  auto* lg = new QGridLayout(list);
  Check2 = new QCheckBox(QStringLiteral("Показывать  сетку"), list);
  Check6 = new QCheckBox(QStringLiteral("Фоновая картинка"), list);
  lg->addWidget(Check2, 0, 0);
  lg->addWidget(Check6, 1, 0);

  const char* buttons[6] = {"Шрифт соревнований",       "Шрифт таблицы",
                            "Цвет фона таблицы",        "Настроить колонки",
                            "Цвет текста соревнований", "Цвет текста таблицы"};
  // The index ties three places together: the caption here, the grid cell below and the case in
  // Command2_Click. Index 4, for example, is the tree text colour in all of them. addWidget moves
  // each button from the dialog into the group box that owns the grid.
  for (int i = 0; i < 6; ++i) {
    Command2[i] = new QPushButton(QString::fromUtf8(buttons[i]), this);
    connect(Command2[i], &QPushButton::clicked, this, [this, i] { Command2_Click(i); });
  }
  tg->addWidget(Command2[0], 3, 0, 1, 2);
  tg->addWidget(Command2[4], 4, 0, 1, 2);
  lg->addWidget(Command2[1], 2, 0);
  lg->addWidget(Command2[5], 3, 0);
  lg->addWidget(Command2[2], 4, 0);
  lg->addWidget(Command2[3], 5, 0);
  // Asked once, while the dialog is built; case 3 of Command2_Click then runs the command without
  // asking again.
  Command2[3]->setEnabled(core::commands().has(cmd::frmSetColumns));

  auto* bar = new QGroupBox(QStringLiteral("Панель инструментов"), this);
  Check3 = new QCheckBox(QStringLiteral("Плоские кнопки"), bar);
  (new QVBoxLayout(bar))->addWidget(Check3);
  auto* marks = new QGroupBox(QStringLiteral("Таблица оценок"), this);
  Check5 = new QCheckBox(QStringLiteral("Жирный шрифт оценок"), marks);
  (new QVBoxLayout(marks))->addWidget(Check5);

  Command1[0] = new QPushButton(QStringLiteral("OK"), this);
  Command1[1] = new QPushButton(QStringLiteral("Отмена"), this);
  Command1[0]->setDefault(true);
  // Every change is applied as it is made, so both buttons only close.
  for (QPushButton* b : Command1) connect(b, &QPushButton::clicked, this, &QDialog::accept);

  auto* left = new QVBoxLayout;
  left->addWidget(tree);
  left->addWidget(bar);
  left->addWidget(marks);
  left->addStretch();
  auto* cols = new QHBoxLayout;
  cols->addLayout(left);
  cols->addWidget(list, 0, Qt::AlignTop);
  auto* ok = new QHBoxLayout;
  ok->addStretch();
  ok->addWidget(Command1[0]);
  ok->addWidget(Command1[1]);
  auto* v = new QVBoxLayout(this);
  v->addLayout(cols);
  v->addLayout(ok);

  // Load: show the main window's state; handlers stay quiet meanwhile.
  loading_ = true;
  const auto& st = core::state();
  // Any other value would index outside Option1, so it leaves all three buttons unchecked. The
  // radio handlers are already connected here, and only loading_ stops this setChecked from
  // reaching the tree.
  if (st.iml >= 0 && st.iml <= 2) Option1[st.iml]->setChecked(true);
  Check1->setChecked(st.lin == 1);
  Check6->setChecked(st.lvPic == 1);
  Check2->setChecked(main_.lvListView->gridLines());
  Check3->setChecked(main_.toolbarStyle() == 1);
  Check4->setChecked(main_.treeLineStyle() == 1);
  if (QCheckBox* bold = scoreBoldBox(main_)) Check5->setChecked(bold->isChecked());
  Check5->setEnabled(scoreBoldBox(main_) != nullptr);
  loading_ = false;

  connect(Check1, &QCheckBox::toggled, this, [this](bool on) {
    if (loading_) return;
    // The flag is stored before the call, and the current style is passed back unchanged so that
    // the root line setting survives.
    core::state().lin = on ? 1 : 0;
    main_.setTreeLineStyle(main_.treeLineStyle());
  });
  // clicked fires for the user's clicks but not for setChecked. The subtraction swaps 0 and 1, so
  // it relies on the style being one of those two.
  connect(Check4, &QCheckBox::clicked, this, [this] {
    if (loading_) return;
    // Each click flips the root line style, whatever the box shows.
    main_.setTreeLineStyle(1 - main_.treeLineStyle());
  });
  // Needs no loading_ test, because the connection is made after the box got its initial value.
  connect(Check2, &QCheckBox::toggled, this,
          [this](bool on) { main_.lvListView->setGridLines(on); });
  connect(Check6, &QCheckBox::toggled, this, [this](bool on) {
    if (loading_) return;
    main_.lvListView->setBackgroundPicture(on);
    core::state().lvPic = on ? 1 : 0;
  });
  connect(Check3, &QCheckBox::toggled, this,
          [this](bool on) { main_.setToolbarStyle(on ? 1 : 0); });
  connect(Check5, &QCheckBox::toggled, this, [this](bool on) {
    // Goes through the main window's box, so whatever is connected to that box reacts as if it had
    // been changed there.
    if (QCheckBox* bold = scoreBoldBox(main_)) bold->setChecked(on);
  });
}

// The index doubles as the picture mode: 0 large, 1 small, 2 none. The mode is stored first, then
// the pictures change, then the current line style is set again.
void frmScreen::Option1_Click(int i) {
  if (loading_) return;
  auto& st = core::state();
  st.iml = i;
  // Nodes keep their picture numbers; only the size (or none) changes.
  tree::SetTreePictures(*main_.tvTreeView, i);
  main_.setTreeLineStyle(main_.treeLineStyle());
}

void frmScreen::Command2_Click(int i) {
  auto& st = core::state();
  switch (i) {
    case 0: {
      const auto f = platform::fontDialog(this, QStringLiteral("Шрифт дерева соревнований"),
                                          main_.tvTreeView->font());
      // An empty result means nothing was chosen, and the tree keeps its font.
      if (!f) return;
      // Starting from the tree's own font limits the change to family, weight, slant and size.
      QFont t = main_.tvTreeView->font();
      t.setFamily(f->family());
      t.setBold(f->bold());
      t.setItalic(f->italic());
      t.setPointSizeF(f->pointSizeF());
      main_.tvTreeView->setFont(t);
      return;
    }
    case 1: {
      const auto f = platform::fontDialog(this, QStringLiteral("Шрифт списка спортсменов"),
                                          main_.lvListView->font());
      if (!f) return;
      // Strike-through and underline stay as the list had them.
      QFont t = main_.lvListView->font();
      t.setFamily(f->family());
      t.setBold(f->bold());
      t.setItalic(f->italic());
      t.setPointSizeF(f->pointSizeF());
      main_.lvListView->setFont(t);
      return;
    }
    case 2: {
      const auto c = platform::colorDialog(this, QStringLiteral("Цвет фона списка спортсменов"),
                                           platform::toQColor(main_.lvListView->backColor()));
      // setColors takes text and background together, so the text colour is read back and passed
      // along unchanged. Case 5 does the reverse.
      if (c) main_.lvListView->setColors(main_.lvListView->textColor(), platform::fromQColor(*c));
      return;
    }
    case 3: core::commands().run(cmd::frmSetColumns); return;
    case 4: {
      const auto c =
          platform::colorDialog(this, QStringLiteral("Цвет текста в дереве соревнований"),
                                platform::toQColor(st.tvForeColor));
      if (!c) return;
      // The state holds the tree colour and supplies the dialog's starting value next time, so it
      // is updated along with the tree itself.
      st.tvForeColor = platform::fromQColor(*c);
      tree::SetTvForeColor(*main_.tvTreeView, st.tvForeColor);
      return;
    }
    case 5: {
      const auto c = platform::colorDialog(this, QStringLiteral("Цвет текста в списке спортсменов"),
                                           platform::toQColor(main_.lvListView->textColor()));
      if (c) main_.lvListView->setColors(platform::fromQColor(*c), main_.lvListView->backColor());
      return;
    }
    default: return;
  }
}

}  // namespace app
