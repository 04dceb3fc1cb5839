/*
 * Shows the judges' marks of one entry, read-only, and lets the user step through the entries of
 * the list that opened it. That list's current row is the shared state: the arrows move it, and
 * refresh() then reads the row, looks up its database records and fills the panel of its
 * discipline. The panels lie in one grid cell, and one of them is shown at a time. The constructor
 * has to build them all before its first refresh(), which writes to fields by fixed index; the
 * score sheets later read those same fields.
 */
#include "results/frmresdetalies.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/app.h"
#include "core/popuphost.h"
#include "data/database.h"
#include "data/fields.h"
#include "data/records.h"
#include "data/values.h"
#include "platform/strings.h"
#include "platform/twips.h"
#include "results/listrows.h"
#include "results/marks.h"

namespace results {

namespace {

using platform::S;

// Light shades are for the mark cells and stronger ones for the heads; kE also colours the
// deductions.
const QColor kD(128, 255, 128), kA(192, 255, 255), kE(255, 224, 192);
const QColor kHeadD(0, 192, 0), kHeadA(0, 255, 255), kHeadE(255, 128, 0);
const QColor kNavy(0, 0, 128);

QLineEdit* cell(const QColor& back, bool navy, const QString& name) {
  auto* t = new QLineEdit;
  t->setObjectName(name);
  t->setReadOnly(true);
  t->setAlignment(Qt::AlignCenter);
  // A fixed width keeps the mark columns equal, whatever text they hold.
  t->setFixedWidth(52);
  QPalette p = t->palette();
  // An edit paints its field in the Base role; a label, as in head(), is painted in Window.
  p.setColor(QPalette::Base, back);
  if (navy) p.setColor(QPalette::Text, kNavy);
  t->setPalette(p);
  return t;
}

QLabel* head(const QString& text, const QColor& back) {
  auto* l = new QLabel(text);
  l->setAlignment(Qt::AlignCenter);
  // A label does not paint its own background by default; without this the colour set below would
  // not show.
  l->setAutoFillBackground(true);
  l->setFrameShape(QFrame::Box);
  QPalette p = l->palette();
  p.setColor(QPalette::Window, back);
  l->setPalette(p);
  return l;
}

QLabel* box(const QString& name) {
  auto* l = new QLabel;
  l->setObjectName(name);
  l->setFrameShape(QFrame::Box);
  l->setAlignment(Qt::AlignCenter);
  // The minimum size keeps an empty box visible as a frame.
  l->setMinimumWidth(70);
  l->setMinimumHeight(24);
  return l;
}

// A field without a readable value counts as no.
bool yes(const data::Row& r, const char* f) { return data::optYes(r, f).value_or(false); }

// The view made last, or null; it does not own the view.
frmResDetalies* g_current = nullptr;

}  // namespace

frmResDetalies* frmResDetalies::current() { return g_current; }

frmResDetalies::~frmResDetalies() {
  // A newer view may have taken the place: if A opens, then B, deleting A must leave B as the
  // current one.
  if (g_current == this) g_current = nullptr;
}

// `source` is borrowed and read again on each move and refresh, so the list has to outlive its use
// by this view.
frmResDetalies::frmResDetalies(QTreeWidget* source, QWidget* parent)
    : QDialog(parent), source_(source) {
  g_current = this;
  setObjectName(QStringLiteral("frmResDetalies"));
  setWindowTitle(S("Оценки судей (только для просмотра)"));
  auto* top = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  Command1[0] = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QString());
  Command1[0]->setObjectName(QStringLiteral("Command1(0)"));
  Command1[0]->setToolTip(S("Выход"));
  Command1[1] =
      new QPushButton(style()->standardIcon(QStyle::SP_FileDialogDetailedView), QString());
  Command1[1]->setObjectName(QStringLiteral("Command1(1)"));
  Command1[1]->setToolTip(S("Выгрузить таблицу оценок в Excel"));
  connect(Command1[0], &QPushButton::clicked, this, &QDialog::reject);
  connect(Command1[1], &QPushButton::clicked, this, [this] { Command1_Click1(); });
  bar->addWidget(Command1[0]);
  bar->addWidget(Command1[1]);
  bar->addStretch();
  top->addLayout(bar);

  // The rhythmic panel and the five frames share cell (0, 0), so switching discipline is a matter
  // of visibility and leaves the rest of the layout in place.
  auto* stack = new QGridLayout;
  Picture3 = new QWidget;
  Picture3->setObjectName(QStringLiteral("Picture3"));
  stack->addWidget(Picture3, 0, 0);
  buildRhythmic();
  top->addLayout(stack, 1);
  buildFrames();
  for (QGroupBox* f : {Frame1, Frame2, Frame4, Frame5, Frame6}) {
    f->setAutoFillBackground(true);
    f->hide();
    stack->addWidget(f, 0, 0);
  }

  auto* nav = new QHBoxLayout;
  // The index is the action Command2_Click() expects: 0 back, 1 forward, 2 first, 3 last. On the
  // screen they stand as 2, 0, the name, 1, 3.
  const QStyle::StandardPixmap pics[4] = {QStyle::SP_ArrowLeft, QStyle::SP_ArrowRight,
                                          QStyle::SP_MediaSkipBackward,
                                          QStyle::SP_MediaSkipForward};
  for (int i = 0; i < 4; ++i) {
    Command2[size_t(i)] = new QPushButton(style()->standardIcon(pics[i]), QString());
    Command2[size_t(i)]->setObjectName(QStringLiteral("Command2(%1)").arg(i));
    // `i` is captured by value, so each button keeps its own number after the loop has ended.
    connect(Command2[size_t(i)], &QPushButton::clicked, this, [this, i] { Command2_Click(i); });
  }
  Label5 = new QLabel;
  Label5->setObjectName(QStringLiteral("Label5"));
  Label5->setAlignment(Qt::AlignCenter);
  QFont lf = Label5->font();
  lf.setBold(true);
  Label5->setFont(lf);
  nav->addWidget(Command2[2]);
  nav->addWidget(Command2[0]);
  nav->addWidget(Label5, 1);
  nav->addWidget(Command2[1]);
  nav->addWidget(Command2[3]);
  top->addLayout(nav);
  // The panel goes in last, below the navigation line, where runSheet() adds height for it.
  buildProgress();
  top->addWidget(Picture8);

  // Both calls need the finished view: setButtons() touches the four arrows, refresh() the fields
  // of the panels, the name label and the sheet button.
  setButtons();
  refresh();
  resize(platform::twips(7695) + 40, platform::twips(8325));
}

// Lays out columns as 0 picture, 1 kind letter, 2 to 5 marks, 6 computed values, 7 deduction, 8
// score, 9 place. Rows 0 to 3 are heads, then come seven blocks of three rows and one row of sums.
void frmResDetalies::buildRhythmic() {
  auto* g = new QGridLayout(Picture3);
  g->setSpacing(1);
  g->setContentsMargins(2, 2, 2, 2);
  auto* marksCaption = new QLabel(S("Оценки судей"));
  auto* resultsCaption = new QLabel(S("Итоги"));
  g->addWidget(marksCaption, 0, 2, 1, 4, Qt::AlignCenter);
  g->addWidget(resultsCaption, 0, 6, 1, 4, Qt::AlignCenter);
  // Header block.
  g->addWidget(head(S("Вид"), palette().color(QPalette::Button)), 1, 0, 3, 1);
  g->addWidget(head(QStringLiteral("D"), kHeadD), 1, 1);
  g->addWidget(head(QStringLiteral("A"), kHeadA), 2, 1);
  g->addWidget(head(QStringLiteral("E"), kHeadE), 3, 1);
  // The last two heads are empty but still made, so the coloured band runs over all four mark
  // columns.
  const char* dHeads[4] = {"DB1 DB2", "DA1,2 DB3,4", "", ""};
  for (int j = 0; j < 4; ++j) {
    g->addWidget(head(S(dHeads[j]), kHeadD), 1, 2 + j);
    g->addWidget(head(QStringLiteral("A%1").arg(j + 1), kHeadA), 2, 2 + j);
    g->addWidget(head(QStringLiteral("E%1").arg(j + 1), kHeadE), 3, 2 + j);
  }
  g->addWidget(head(S("Оценка"), palette().color(QPalette::Button)), 1, 6, 3, 1);
  g->addWidget(head(S("Сбавки"), kE), 1, 7, 3, 1);
  g->addWidget(head(S("Итог"), palette().color(QPalette::Button)), 1, 8, 3, 1);
  g->addWidget(head(S("Место"), palette().color(QPalette::Button)), 1, 9, 3, 1);
  for (int a = 0; a < 7; ++a) {
    // Each block takes three rows for D, A and E after the four head rows: a = 0 starts at row 4,
    // a = 6 at row 22.
    const int r = 4 + 3 * a;
    Picture2[size_t(a)] = new QLabel;
    Picture2[size_t(a)]->setObjectName(QStringLiteral("Picture2(%1)").arg(a));
    Picture2[size_t(a)]->setFixedSize(36, 36);
    Picture2[size_t(a)]->setScaledContents(true);
    g->addWidget(Picture2[size_t(a)], r, 0, 3, 1, Qt::AlignCenter);
    g->addWidget(head(QStringLiteral("D"), kD), r, 1);
    g->addWidget(head(QStringLiteral("A"), kA), r + 1, 1);
    g->addWidget(head(QStringLiteral("E"), kE), r + 2, 1);
    for (int j = 0; j < 5; ++j) {
      // Five cells per apparatus in one flat array: a = 2, j = 3 gives 13. refresh() and the
      // rhythmic score sheet count the same way, so the stride must change in all of them
      // together.
      const int i = 5 * a + j;
      Text1[size_t(i)] = cell(kD, true, QStringLiteral("Text1(%1)").arg(i));
      Text3[size_t(i)] = cell(kA, true, QStringLiteral("Text3(%1)").arg(i));
      Text2[size_t(i)] = cell(kE, true, QStringLiteral("Text2(%1)").arg(i));
      // The fifth cell of each kind lies beneath the computed column.
      if (j == 4) {
        // The fifth cells are made although they stay hidden, because refresh() writes all 35 of
        // each kind by index.
        for (QLineEdit* t : {Text1[size_t(i)], Text2[size_t(i)], Text3[size_t(i)]}) t->hide();
        continue;
      }
      g->addWidget(Text1[size_t(i)], r, 2 + j);
      g->addWidget(Text3[size_t(i)], r + 1, 2 + j);
      g->addWidget(Text2[size_t(i)], r + 2, 2 + j);
    }
    // The computed D, A and E stand beneath each other in column 6, each level with the marks of
    // its kind.
    Text9[size_t(a)] = cell(kD, false, QStringLiteral("Text9(%1)").arg(a));
    Text4[size_t(a)] = cell(kA, false, QStringLiteral("Text4(%1)").arg(a));
    Text10[size_t(a)] = cell(kE, false, QStringLiteral("Text10(%1)").arg(a));
    g->addWidget(Text9[size_t(a)], r, 6);
    g->addWidget(Text4[size_t(a)], r + 1, 6);
    g->addWidget(Text10[size_t(a)], r + 2, 6);
    Text11[size_t(a)] = cell(kE, false, QStringLiteral("Text11(%1)").arg(a));
    Text11[size_t(a)]->setToolTip(S("Сбавка отв. судьи, хронометриста, на линии"));
    g->addWidget(Text11[size_t(a)], r, 7, 3, 1, Qt::AlignVCenter);
    // Deduction, score and place belong to the whole apparatus and so span its three rows.
    Text5[size_t(a)] =
        cell(palette().color(QPalette::Base), true, QStringLiteral("Text5(%1)").arg(a));
    g->addWidget(Text5[size_t(a)], r, 8, 3, 1, Qt::AlignVCenter);
    Text6[size_t(a)] =
        cell(palette().color(QPalette::Base), true, QStringLiteral("Text6(%1)").arg(a));
    g->addWidget(Text6[size_t(a)], r, 9, 3, 1, Qt::AlignVCenter);
  }
  // Seven blocks of three rows after the four head rows: the sums stand in row 25.
  const int last = 4 + 21;
  g->addWidget(new QLabel(S("Итог (сумма/место):")), last, 0, 1, 6, Qt::AlignRight);
  Text13 = cell(palette().color(QPalette::Base), true, QStringLiteral("Text13"));
  Text12 = cell(palette().color(QPalette::Base), true, QStringLiteral("Text12"));
  Text7 = cell(palette().color(QPalette::Base), true, QStringLiteral("Text7"));
  Text8 = cell(palette().color(QPalette::Base), true, QStringLiteral("Text8"));
  g->addWidget(Text13, last, 6);
  g->addWidget(Text12, last, 7);
  g->addWidget(Text7, last, 8);
  g->addWidget(Text8, last, 9);
}

// Makes the five frames and their fields but does not place the frames; the constructor adds them
// to the shared cell. The array indexes given here are a contract with refresh() and the score
// sheets, and do not always follow the order on the screen.
void frmResDetalies::buildFrames() {
  // Fitness tests.
  Frame1 = new QGroupBox(S("ОФП"));
  Frame1->setObjectName(QStringLiteral("Frame1"));
  {
    auto* l = new QVBoxLayout(Frame1);
    ListView1 = new QTreeWidget;
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setRootIsDecorated(false);
    ListView1->setHeaderLabels({S("Элемент ОФП"), S("Оценка")});
    ListView1->setColumnWidth(0, platform::twips(5200));
    l->addWidget(ListView1, 1);
    auto* line = new QHBoxLayout;
    Label6[0] = new QLabel(S("Итог (сумма/место):"));
    Label6[1] = box(QStringLiteral("Label6(1)"));
    Label6[2] = box(QStringLiteral("Label6(2)"));
    line->addWidget(Label6[0]);
    line->addWidget(Label6[1]);
    line->addWidget(Label6[2]);
    line->addStretch();
    l->addLayout(line);
  }
  // Aesthetic groups.
  Frame2 = new QGroupBox(S("Эстетическая гимнастика"));
  Frame2->setObjectName(QStringLiteral("Frame2"));
  {
    auto* outer = new QVBoxLayout(Frame2);
    auto* inner = new QGroupBox(S("Результаты"));
    inner->setObjectName(QStringLiteral("Frame3"));
    auto* g = new QGridLayout(inner);
    const char* heads[8] = {"Этап", "ТЦ", "АЦ", "ИСП", "Сумма", "Место", "ИТОГ", "Место"};
    for (int i = 0; i < 8; ++i) {
      Label16[size_t(i)] = head(S(heads[i]), palette().color(QPalette::Button));
      g->addWidget(Label16[size_t(i)], 0, i);
    }
    Label17[0] = head(S("Пред"), palette().color(QPalette::Button));
    Label17[1] = head(S("Финал"), palette().color(QPalette::Button));
    g->addWidget(Label17[0], 1, 0);
    g->addWidget(Label17[1], 2, 0);
    // Boxes 0 to 3 are the marks and sum of the preliminary stage, 4 to 7 those of the final. 9
    // and 10 are the places of the two stages; 8 and 11, the overall result and its place, span
    // both rows.
    for (int i = 0; i < 12; ++i) Label18[size_t(i)] = box(QStringLiteral("Label18(%1)").arg(i));
    for (int i = 0; i < 4; ++i) {
      g->addWidget(Label18[size_t(i)], 1, 1 + i);
      g->addWidget(Label18[size_t(4 + i)], 2, 1 + i);
    }
    g->addWidget(Label18[9], 1, 5);
    g->addWidget(Label18[10], 2, 5);
    g->addWidget(Label18[8], 1, 6, 2, 1);
    g->addWidget(Label18[11], 1, 7, 2, 1);
    outer->addWidget(inner);
    outer->addStretch();
  }
  // Aerobics.
  Frame4 = new QGroupBox(S("Спортивная  Аэробика"));
  Frame4->setObjectName(QStringLiteral("Frame4"));
  {
    auto* outer = new QVBoxLayout(Frame4);
    auto* inner = new QGroupBox(S("Результаты"));
    inner->setObjectName(QStringLiteral("Frame9"));
    auto* g = new QGridLayout(inner);
    // The captions keep their indexes: the brigade's 0, the rows' 4 to 6,
    // the columns' 7 to 10.
    const char* heads[5] = {" Бригада", "Итого", "Сбавка", "Оценка", "Место"};
    for (int i = 0; i < 5; ++i) {
      QLabel* l = head(S(heads[i]), palette().color(QPalette::Button));
      // Column 0 keeps index 0, the others shift by six: i = 1 goes to 7 and i = 4 to 10.
      Label22[size_t(i == 0 ? 0 : i + 6)] = l;
      g->addWidget(l, 0, i);
    }
    const char* rows[3] = {"Оценка Исполнения (Е)", "Оценка Артистизма (А)",
                           "Оценка Сложности (D)"};
    for (int i = 0; i < 3; ++i) {
      Label22[size_t(4 + i)] = head(S(rows[i]), palette().color(QPalette::Button));
      g->addWidget(Label22[size_t(4 + i)], 1 + i, 0);
    }
    for (int i = 0; i < 6; ++i) Label24[size_t(i)] = box(QStringLiteral("Label24(%1)").arg(i));
    for (int i = 0; i < 3; ++i) g->addWidget(Label24[size_t(i)], 1 + i, 1);
    // Boxes 3, 4 and 5 go to columns 2, 3 and 4 and span the three mark rows, since they hold for
    // the whole result.
    for (int i = 3; i < 6; ++i) g->addWidget(Label24[size_t(i)], 1, i - 1, 3, 1);
    outer->addWidget(inner);
    outer->addStretch();
  }
  // Kata.
  Frame5 = new QGroupBox(S("ката Киокусинкай"));
  Frame5->setObjectName(QStringLiteral("Frame5"));
  {
    auto* outer = new QVBoxLayout(Frame5);
    auto* inner = new QGroupBox(S("Результаты"));
    inner->setObjectName(QStringLiteral("Frame11"));
    auto* g = new QGridLayout(inner);
    // Stage, the rounds 1 to 3, then the columns 4 to 6.
    const char* heads[4] = {" Этап", "Оценка", "Всего", "Место"};
    for (int i = 0; i < 4; ++i) {
      QLabel* l = head(S(heads[i]), palette().color(QPalette::Button));
      // Leaves 1 to 3 free for the rounds: the heads of columns 1, 2 and 3 become 4, 5 and 6.
      Label26[size_t(i == 0 ? 0 : i + 3)] = l;
      g->addWidget(l, 0, i);
    }
    const char* rows[3] = {" 1-й круг", " 2-й круг", " Финал"};
    for (int i = 0; i < 3; ++i) {
      Label26[size_t(1 + i)] = head(S(rows[i]), palette().color(QPalette::Button));
      g->addWidget(Label26[size_t(1 + i)], 1 + i, 0);
    }
    for (int i = 0; i < 6; ++i) Label27[size_t(i)] = box(QStringLiteral("Label27(%1)").arg(i));
    g->addWidget(Label27[0], 1, 1);
    g->addWidget(Label27[1], 2, 1);
    // The final has a single value, so its box covers both the mark and the sum columns.
    g->addWidget(Label27[2], 3, 1, 1, 2);
    // Boxes 3 and 4 hold for the first two rounds together and span their rows; box 5 is the place
    // in the final.
    g->addWidget(Label27[3], 1, 2, 2, 1);
    g->addWidget(Label27[4], 1, 3, 2, 1);
    g->addWidget(Label27[5], 3, 3);
    outer->addWidget(inner);
    outer->addStretch();
  }
  // Artistic gymnastics.
  Frame6 = new QGroupBox(S("Спортивная Гимнастика"));
  Frame6->setObjectName(QStringLiteral("Frame6"));
  {
    auto* outer = new QVBoxLayout(Frame6);
    auto* g = new QGridLayout;
    const QColor bar = palette().color(QPalette::Button);
    // Label7 mixes heads and names: 0, 1 and 9 head the columns, 2 to 7 name the apparatus and 8
    // captions the total row.
    Label7[0] = head(S("Снаряд"), bar);
    Label7[1] = head(S("Оценка"), bar);
    Label7[9] = head(S("Место"), bar);
    Label7[8] = head(S("Всего"), bar);
    g->addWidget(Label7[0], 0, 0);
    g->addWidget(Label7[1], 0, 1);
    g->addWidget(Label7[9], 0, 2);
    // Seven pairs for six apparatus: index 6 is the total row, placed below the loop that follows.
    for (int i = 0; i < 7; ++i) {
      Text14[size_t(i)] =
          cell(palette().color(QPalette::Base), false, QStringLiteral("Text14(%1)").arg(i));
      Text15[size_t(i)] =
          cell(palette().color(QPalette::Base), false, QStringLiteral("Text15(%1)").arg(i));
      Text14[size_t(i)]->setFixedWidth(90);
      Text15[size_t(i)]->setFixedWidth(90);
    }
    for (int i = 0; i < 6; ++i) {
      // The names start empty, as they depend on the entry; refresh() fills them and hides the
      // rows it does not need.
      Label7[size_t(2 + i)] = head(QString(), palette().color(QPalette::Window));
      Label7[size_t(2 + i)]->setObjectName(QStringLiteral("Label7(%1)").arg(2 + i));
      Label7[size_t(2 + i)]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      Label7[size_t(2 + i)]->setFrameShape(QFrame::NoFrame);
      g->addWidget(Label7[size_t(2 + i)], 1 + i, 0);
      g->addWidget(Text14[size_t(i)], 1 + i, 1);
      g->addWidget(Text15[size_t(i)], 1 + i, 2);
    }
    g->addWidget(Label7[8], 7, 0);
    g->addWidget(Text14[6], 7, 1);
    g->addWidget(Text15[6], 7, 2);
    g->setColumnStretch(0, 1);
    outer->addLayout(g);
    outer->addStretch();
  }
}

int frmResDetalies::selectedIndex() const {
  QTreeWidgetItem* cur = source_->currentItem();
  // -1 means that nothing is current or that the current item is not a top-level one.
  return cur ? source_->indexOfTopLevelItem(cur) : -1;
}

void frmResDetalies::setButtons() {
  const int i = selectedIndex(), n = source_->topLevelItemCount();
  // With five rows, row 0 allows only moves forward and row 4 only moves back; with no current row
  // (-1) both are false and all four arrows are off.
  const bool notLast = i >= 0 && i<n - 1, notFirst = i> 0;
  Command2[1]->setEnabled(notLast);
  Command2[3]->setEnabled(notLast);
  Command2[0]->setEnabled(notFirst);
  Command2[2]->setEnabled(notFirst);
}

void frmResDetalies::Command2_Click(int index) {
  const int i = selectedIndex(), n = source_->topLevelItemCount();
  // `to` stays at the current row unless a move applies, so a click at either end of the list
  // changes nothing.
  int to = i;
  if (index == 0 && i > 0) to = i - 1;
  if (index == 1 && i < n - 1) to = i + 1;
  if (index == 2 && i > 0) to = 0;
  if (index == 3 && i < n - 1) to = n - 1;
  if (to != i && to >= 0) {
    // The move is made in the source list itself, so its selection follows the view. refresh()
    // reads that current row and therefore has to come after.
    source_->setCurrentItem(source_->topLevelItem(to));
    refresh();
  }
  setButtons();
}

// Fills the view from the current row in three stages: texts from the list, records from the
// database, then the panel of the discipline. The flags and the apparatus count it leaves behind
// steer the score sheets until the next call.
void frmResDetalies::refresh() {
  QTreeWidgetItem* row = source_->currentItem();
  // Without a current row the view keeps what it showed before.
  if (!row) return;
  SourceRow src;
  src.name = row->text(colName);
  src.dob = row->text(colDob);
  src.city = row->text(colCity);
  src.total = row->text(colResult);
  src.place = row->text(colPos);
  for (int a = 0; a < 7; ++a) {
    // The seven place columns must lie next to each other in the list, and so must the seven score
    // columns, as both are reached by offset from the first.
    src.slotPlace[size_t(a)] = row->text(colPosV1 + a);
    src.slotScore[size_t(a)] = row->text(colResultV1 + a);
  }
  src.key = row->text(colKey);
  // Kept for the score sheets, which take it as the participant and fall back on Label5 when it is
  // empty.
  ShownName = src.name;
  std::optional<data::Row> girl, group, res;
  try {
    data::Database& db = core::db();
    girl = db.first(data::Table::GIRLS, data::keyIs(data::Table::GIRLS, src.key));
    // The group's key is the second argument-numbered part of the entry's full key, so there is
    // nothing to look up without the entry.
    if (girl)
      group = db.first(data::Table::FLOWS,
                       data::keyIs(data::Table::FLOWS, keyPart(girl->text(fld::GIRL_FULLKEY), 2)));
    res = db.first(data::Table::RES, data::Where::eq(fld::RES_PARENT, src.key));
  } catch (const data::DbError& e) {
    // After the message the view goes on with what was read before the error; records not reached
    // stay empty.
    core::errorBox(e, this);
  }
  const data::Row empty;
  // An empty row stands in for a missing entry, so the code below can use `g` without a check; the
  // flags are then all false and the rhythmic panel is shown.
  const data::Row& g = girl ? *girl : empty;
  IsOFP = girl && yes(g, fld::GIRL_OFP);
  IsEST = girl && yes(g, fld::GIRL_EST);
  IsAER = girl && yes(g, fld::GIRL_AER);
  IsMAN = girl && yes(g, fld::GIRL_MAN);
  IsKAT = girl && yes(g, fld::GIRL_KAT);
  IsART = girl && yes(g, fld::GIRL_ART);
  // 1 is a duet and 2 a trio; a missing value counts as 0, neither of them.
  const qint64 kind = girl ? data::optInt(g, fld::GIRL_IS_GROUP_TYPE).value_or(0) : 0;
  IsDUET = kind == 1;
  IsTRIO = kind == 2;
  // Null stands for the rhythmic panel. The blocks below run in order, so when several flags are
  // set the last one to assign decides.
  QGroupBox* shown = nullptr;
  const QString line = athleteLine(src);
  if (IsOFP) {
    const FitnessTable t = fitnessTable(g, group ? &*group : nullptr);
    // Cleared first, since the rows of the previous entry would otherwise stay above the new ones.
    ListView1->clear();
    // The list is given as parent, so it takes the new row and deletes it at the next clear().
    for (const auto& [name, mark] : t.rows) new QTreeWidgetItem(ListView1, {name, mark});
    Label6[1]->setText(t.sum);
    Label6[2]->setText(t.place);
    shown = Frame1;
  }
  if (IsEST) {
    const auto c = aestheticCells(g);
    for (int i = 0; i < 12; ++i) Label18[size_t(i)]->setText(c[size_t(i)]);
    shown = Frame2;
  }
  if (IsAER) {
    const auto c = aerobicsCells(g);
    for (int i = 0; i < 6; ++i) Label24[size_t(i)]->setText(c[size_t(i)]);
    shown = Frame4;
  }
  // Drops a frame chosen above, so that such an entry gets the rhythmic table; the two blocks
  // further down can still choose another.
  if (IsMAN) shown = nullptr;
  if (IsMAN || (!IsOFP && !IsEST && !IsAER)) {
    const RhythmicTable t = rhythmicTable(src, res);
    // 35 is seven apparatus of five cells, the hidden fifth ones included.
    for (int i = 0; i < 35; ++i) {
      Text1[size_t(i)]->setText(t.D[size_t(i)]);
      Text2[size_t(i)]->setText(t.E[size_t(i)]);
      Text3[size_t(i)]->setText(t.A[size_t(i)]);
    }
    for (int a = 0; a < 7; ++a) {
      Text9[size_t(a)]->setText(t.compD[size_t(a)]);
      Text4[size_t(a)]->setText(t.compA[size_t(a)]);
      Text10[size_t(a)]->setText(t.compE[size_t(a)]);
      Text11[size_t(a)]->setText(t.penalty[size_t(a)]);
      Text5[size_t(a)]->setText(t.score[size_t(a)]);
      Text6[size_t(a)]->setText(t.place[size_t(a)]);
    }
    Text7->setText(t.total);
    Text8->setText(t.totalPlace);
    Text12->setText(t.penaltySum);
    Text13->setText(t.scoreSum);
  }
  if (IsKAT) {
    const auto c = kataCells(g);
    for (int i = 0; i < 6; ++i) Label27[size_t(i)]->setText(c[size_t(i)]);
    shown = Frame5;
  }
  if (IsART) {
    const ArtTable t = artTable(g);
    // Stored for the artistic score sheet, which writes as many rows as are shown here.
    ART_VidCount = t.count;
    for (int i = 0; i < 6; ++i) {
      Label7[size_t(2 + i)]->setText(t.names[size_t(i)]);
      // With four apparatus, rows 0 to 3 show and 4 and 5 are hidden. Visibility is set both ways,
      // so rows hidden for one entry come back for the next.
      const bool on = i < t.count;
      Label7[size_t(2 + i)]->setVisible(on);
      Text14[size_t(i)]->setVisible(on);
      Text15[size_t(i)]->setVisible(on);
    }
    // Runs to seven to include the total row, index 6, which the loop above never hides.
    for (int i = 0; i < 7; ++i) {
      Text14[size_t(i)]->setText(t.score[size_t(i)]);
      Text15[size_t(i)]->setText(t.place[size_t(i)]);
    }
    shown = Frame6;
  }
  Label5->setText(line);
  // Hides the other four frames, or all five when `shown` is null; the next line then brings up
  // the rhythmic panel in their place.
  for (QGroupBox* f : {Frame1, Frame2, Frame4, Frame5, Frame6}) f->setVisible(f == shown);
  Picture3->setVisible(shown == nullptr);
  // Has to follow the flags set above, which decide the command behind the button.
  enableScoreSheet();
  // Apparatus pictures of the entry's kind.
  const int base = IsMAN ? 14 : IsDUET ? 21 : IsTRIO ? 28 : 7;
  core::PopupHost* host = core::popupHost();
  for (int i = 0; i < 7; ++i) {
    // Each kind has seven pictures in a row: a duet takes 21 to 27. The first match wins, so IsMAN
    // comes before duet and trio.
    const QPixmap* pm = host ? host->Picture7(base + i) : nullptr;
    // An empty pixmap is set when there is none, so the previous entry's picture does not remain.
    Picture2[size_t(i)]->setPixmap(pm ? *pm : QPixmap());
    // Records the picture's number on the label, even when no pixmap was found for it.
    Picture2[size_t(i)]->setProperty("picture", base + i);
  }
}

}  // namespace results
