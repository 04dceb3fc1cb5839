#include "network/frmrestable.h"

#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/app.h"
#include "core/commandids.h"
#include "core/commands.h"
#include "core/itemroles.h"
#include "core/mainwindow.h"
#include "core/popuphost.h"
#include "data/database.h"
#include "data/fields.h"
#include "documents/docrunner.h"
#include "office/workbook.h"
#include "platform/dialogs.h"
#include "platform/twips.h"

namespace cmd = core::cmd;
using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::twips;

namespace network {
namespace {

QString u(const char* t) { return QString::fromUtf8(t); }

const char* kHeaders[] = {"Дата",   "РМ Судьи", "Спортсмен/Вид", "Оценка", "Имя судьи",
                          "Группа", "Записано", fld::ID,         "SortKey"};
const int kWidths[] = {1100, 1000, 2500, 1000, 2500, 2500, 2000, 0, 0};
// Places on screen of the filters, top to bottom, by index.
const int kPlace[] = {0, 1, 3, 4, 2};

frmResTable* g_open = nullptr;

}  // namespace

QString journalEventKey() {
  core::MainWindow* mw = core::mainWindow();
  QTreeWidget* tv = mw ? mw->treeView() : nullptr;
  QTreeWidgetItem* n = tv ? tv->currentItem() : nullptr;
  if (!n) return QString();
  const int up = levelsToEvent(n->data(0, core::kNodeKeyRole).toString());
  if (up < 0) return QString();
  for (int k = 0; k < up && n; ++k) n = n->parent();
  return n ? n->data(0, core::kNodeKeyRole).toString() : QString();
}

frmResTable::frmResTable(const QString& eventKey, QWidget* parent)
    : QDialog(parent), eventKey_(eventKey) {
  setObjectName(QStringLiteral("frmResTable"));
  setWindowTitle(u("Оценки от судей по сети"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(6, 6, 6, 0);
  auto* body = new QHBoxLayout();
  root->addLayout(body, 1);

  auto* left = new QGroupBox(u("Соревнование/Выставленные оценки"), this);
  auto* ll = new QVBoxLayout(left);
  auto* strip = new QHBoxLayout();
  Text1 = new QLineEdit(left);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->setReadOnly(true);
  strip->addWidget(Text1, 1);
  for (int i : {0, 1}) {
    Command1[size_t(i)] = new QPushButton(left);
    Command1[size_t(i)]->setIcon(
        style()->standardIcon(i == 0 ? QStyle::SP_DialogCloseButton : QStyle::SP_DialogSaveButton));
    Command1[size_t(i)]->setToolTip(i == 0 ? u("Выход") : u("Выгрузить в Excel"));
    strip->addWidget(Command1[size_t(i)]);
  }
  ll->addLayout(strip);
  ListView1 = new QTreeWidget(left);
  ListView1->setObjectName(QStringLiteral("ListView1"));
  ListView1->setRootIsDecorated(false);
  ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ListView1->setColumnCount(9);
  QStringList heads;
  for (const char* h : kHeaders) heads << u(h);
  ListView1->setHeaderLabels(heads);
  for (int c = 0; c < 9; ++c) {
    ListView1->setColumnWidth(c, twips(kWidths[c]));
    if (kWidths[c] == 0) ListView1->setColumnHidden(c, true);
  }
  ListView1->header()->setSectionsClickable(true);
  ListView1->header()->setSortIndicatorShown(true);
  ListView1->header()->setSortIndicator(0, Qt::AscendingOrder);
  ListView1->viewport()->installEventFilter(this);
  connect(ListView1->header(), &QHeaderView::sectionClicked, this,
          [this](int c) { ListView1_ColumnClick(c + 1); });
  ll->addWidget(ListView1, 1);
  body->addWidget(left, 1);

  auto* right = new QGroupBox(u("Фильтр"), this);
  right->setFixedWidth(twips(3300));
  auto* rl = new QVBoxLayout(right);
  std::array<QGroupBox*, kFilters> frames{};
  for (int i = 0; i < kFilters; ++i) {
    frames[size_t(i)] = new QGroupBox(u(kFilterCaptions[size_t(i)]), right);
    frames[size_t(i)]->setObjectName(QStringLiteral("Frame2(%1)").arg(i));
    auto* fl = new QHBoxLayout(frames[size_t(i)]);
    Combo1[size_t(i)] = new QComboBox(frames[size_t(i)]);
    Combo1[size_t(i)]->setObjectName(QStringLiteral("Combo1(%1)").arg(i));
    fl->addWidget(Combo1[size_t(i)], 1);
    Command3[size_t(i)] = new QPushButton(frames[size_t(i)]);
    Command3[size_t(i)]->setObjectName(QStringLiteral("Command3(%1)").arg(i));
    Command3[size_t(i)]->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
    Command3[size_t(i)]->setToolTip(u("Снять фильтр"));
    fl->addWidget(Command3[size_t(i)]);
    connect(Combo1[size_t(i)], &QComboBox::currentIndexChanged, this, [this] { Combo1_Click(); });
    connect(Command3[size_t(i)], &QPushButton::clicked, this, [this, i] { Command3_Click(i); });
  }
  for (int place = 0; place < kFilters; ++place)
    for (int i = 0; i < kFilters; ++i)
      if (kPlace[i] == place) rl->addWidget(frames[size_t(i)]);
  Command2 = new QPushButton(u("Снять все фильтры"), right);
  Command2->setObjectName(QStringLiteral("Command2"));
  rl->addWidget(Command2);
  Command1[3] = new QPushButton(u("Выгрузить таблицу в Excel"), right);
  Command1[3]->setToolTip(u("Выгрузить в Excel"));
  rl->addWidget(Command1[3]);
  auto* count = new QHBoxLayout();
  count->addWidget(new QLabel(u("Записей в таблице:"), right));
  Text2 = new QLineEdit(QStringLiteral("0"), right);
  Text2->setObjectName(QStringLiteral("Text2"));
  Text2->setReadOnly(true);
  count->addWidget(Text2);
  rl->addLayout(count);
  rl->addStretch();
  Command1[2] = new QPushButton(u("Закрыть"), right);
  Command1[2]->setToolTip(u("Выход"));
  rl->addWidget(Command1[2]);
  body->addWidget(right);
  for (int i = 0; i < 4; ++i) {
    Command1[size_t(i)]->setObjectName(QStringLiteral("Command1(%1)").arg(i));
    connect(Command1[size_t(i)], &QPushButton::clicked, this, [this, i] {
      if (i == 0 || i == 2)
        close();
      else
        toExcel();
    });
  }
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  auto* sb = new QStatusBar(this);
  sb->setSizeGripEnabled(false);
  status = new QLabel(sb);
  status->setObjectName(QStringLiteral("sbStatusBar(1)"));
  sb->addWidget(status, 1);
  root->addWidget(sb);
  resize(twips(15600), twips(7800));

  // The event's name, the lists, the rows.
  if (core::hasDb() && !eventKey_.isEmpty()) {
    try {
      if (auto ev =
              core::db().first(data::Table::EVENTS, data::Where::eq(fld::EVENT_KEY, eventKey_)))
        Text1->setText(ev->text(fld::EVENT_NAME));
    } catch (const data::DbError& e) {
      core::errorBox(e, this);
    }
  }
  programChange_ = true;
  FillCombo();
  programChange_ = false;
  FillTable();
  status->setText(u("Запрос: Все"));
}

FilterChoice frmResTable::choice() const {
  FilterChoice f;
  for (int i = 0; i < kFilters; ++i)
    if (Combo1[size_t(i)]->currentIndex() > 0) f[size_t(i)] = Combo1[size_t(i)]->currentText();
  return f;
}

void frmResTable::FillCombo() {
  std::array<QStringList, kFilters> values;
  values.fill(QStringList{u("Все")});
  if (core::hasDb()) {
    try {
      values = allFilterValues(core::db());
    } catch (const data::DbError& e) {
      core::errorBox(e, this);
    }
  }
  for (int i = 0; i < kFilters; ++i) {
    QComboBox* c = Combo1[size_t(i)];
    c->clear();
    c->addItems(values[size_t(i)]);
    c->setCurrentIndex(0);
  }
}

void frmResTable::FillTable() {
  Text2->setText(QStringLiteral("0"));
  ListView1->clear();
  if (!core::hasDb()) return;
  const FilterChoice f = choice();
  std::vector<JournalRow> rows;
  try {
    rows = journalRows(core::db(), eventKey_, f);
  } catch (const data::DbError& e) {
    platform::msgBox(
        u("Ошибка запроса к БД: ") + QString::number(e.code()) + QStringLiteral(", ") + e.message(),
        Buttons::Ok, Icon::None, QString(), this);
    return;
  }
  QList<QTreeWidgetItem*> items;
  items.reserve(qsizetype(rows.size()));
  for (const JournalRow& r : rows) {
    auto* it =
        new QTreeWidgetItem(QStringList{r.date, r.judge, r.member, r.mark, r.judgeName, r.group,
                                        r.written, QString::number(r.id), r.sortKey});
    for (int c : {1, 3}) it->setTextAlignment(c, Qt::AlignCenter);
    items << it;
  }
  ListView1->addTopLevelItems(items);
  // Dates and moments need more room in this font than the design gave;
  // every row's text has the same form, so the first one measures them.
  if (!items.isEmpty())
    for (int c : {0, 6}) {
      const int need = ListView1->fontMetrics().horizontalAdvance(items.front()->text(c)) + 16;
      ListView1->setColumnWidth(c, std::max({twips(kWidths[c]), ListView1->columnWidth(c), need}));
    }
  if (sorting_) ListView1->sortItems(sortKey_, order_);
  Text2->setText(QString::number(ListView1->topLevelItemCount()));
  status->setText(describeFilters(f));
}

void frmResTable::Combo1_Click() {
  if (!programChange_) FillTable();
}

void frmResTable::Command3_Click(int i) {
  if (i >= 0 && i < kFilters) Combo1[size_t(i)]->setCurrentIndex(0);
}

void frmResTable::Command2_Click() {
  programChange_ = true;
  for (QComboBox* c : Combo1) c->setCurrentIndex(0);
  programChange_ = false;
  FillTable();
}

void frmResTable::ListView1_ColumnClick(int column) {
  const int before = sortKey_;
  // The date and the moment of writing both sort by the moment.
  const int key = (column == 1 || column == 7) ? 8 : column - 1;
  // No click gives key 0, so the first click always sorts ascending.
  order_ = key == before ? (order_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder)
                         : Qt::AscendingOrder;
  sortKey_ = key;
  sorting_ = true;
  ListView1->header()->setSortIndicator(column - 1, order_);
  ListView1->sortItems(sortKey_, order_);
}

bool frmResTable::eventFilter(QObject* o, QEvent* e) {
  if (o == ListView1->viewport() && e->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(e)->button() == Qt::RightButton &&
      ListView1->topLevelItemCount() > 0) {
    g_open = this;
    QMenu* menu = core::popupHost() ? core::popupHost()->popup(19) : nullptr;
    if (menu) {
      menu->exec(QCursor::pos());
    } else {
      QMenu local;
      local.addAction(u("Удалить запись"), this, [this] { mnuDelMark_Click(); });
      local.exec(QCursor::pos());
    }
    return true;
  }
  return QDialog::eventFilter(o, e);
}

void frmResTable::mnuDelMark_Click() {
  QList<QTreeWidgetItem*> selected;
  for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
    if (ListView1->topLevelItem(i)->isSelected()) selected << ListView1->topLevelItem(i);
  const int n = int(selected.size());
  const QString q = deleteQuestion(n, n == 1 ? selected[0]->text(3) : QString(),
                                   n == 1 ? selected[0]->text(2) : QString());
  if (platform::msgBox(q, Buttons::YesNo, Icon::Question, QString(), this) != Answer::Yes) return;
  try {
    data::Transaction tx(core::db());
    for (int i = ListView1->topLevelItemCount() - 1; i >= 0; --i) {
      QTreeWidgetItem* it = ListView1->topLevelItem(i);
      if (!it->isSelected()) continue;
      core::db().remove(data::Table::RESTABLE, it->text(7).toLongLong());
    }
    tx.commit();
  } catch (const data::DbError& e) {
    core::errorBox(e, this);
    return;
  }
  for (int i = ListView1->topLevelItemCount() - 1; i >= 0; --i)
    if (ListView1->topLevelItem(i)->isSelected()) delete ListView1->takeTopLevelItem(i);
  Text2->setText(QString::number(ListView1->topLevelItemCount()));
}

void buildJournalSheet(office::Sheet& sh, const QString& eventName, const QString& description,
                       const QStringList& headers, const std::vector<QStringList>& rows) {
  const int n = int(rows.size());
  for (int c = 1; c <= 7; ++c) {
    sh.setText(3, c, headers.value(c - 1));
    sh.cell(3, c).setFillTheme(office::ThemeDark1, -0.149998474074526);
  }
  for (int r = 0; r < n; ++r)
    for (int c = 1; c <= 7; ++c) {
      sh.setText(r + 4, c, rows[size_t(r)].value(c - 1));
      if (c == 4) sh.cell(r + 4, 4).setNumberFormat(QStringLiteral("0.00"));
    }
  sh.range(3, 1, n + 3, 7).setGrid(office::thinLine());
  for (int c = 1; c <= 7; ++c) sh.autofitColumn(c);
  sh.setAutoFilter({3, 1, n + 3, 7});
  sh.setText(1, 1, eventName);
  sh.range(1, 1, 1, 7).merge().setHAlign(office::HAlign::Center).setBold();
  sh.setText(2, 1, description);
  sh.range(2, 1, 2, 7).merge();
}

void frmResTable::toExcel() {
  const int n = ListView1->topLevelItemCount();
  if (n == 0) {
    platform::msgBox(u("Нет записей для выгрузки!"), Buttons::Ok, Icon::Exclamation, QString(),
                     this);
    return;
  }
  QStringList headers;
  for (int c = 0; c < 7; ++c) headers << ListView1->headerItem()->text(c);
  std::vector<QStringList> rows;
  for (int i = 0; i < n; ++i) {
    QStringList r;
    for (int c = 0; c < 7; ++c) r << ListView1->topLevelItem(i)->text(c);
    rows.push_back(r);
  }
  documents::DocumentRun run;
  run.output = documents::DocumentRun::Output::Unsaved;
  run.fileName = u("Оценки от судей по сети.xlsx");
  run.progressTitle = u("Выгрузка в Excel");
  run.owner = this;
  run.options = [this] {
    return platform::msgBox(u("Выгрузить таблицу в Excel?"), Buttons::YesNo, Icon::Question,
                            QString(), this) == Answer::Yes;
  };
  run.fill = [&](office::Workbook& wb, documents::Progress& p) {
    p.setRange(n);
    buildJournalSheet(wb.sheet(1), Text1->text(), status->text(), headers, rows);
    p.setStep(n);
  };
  documents::runDocument(run);
}

void registerJournal(core::Commands& commands) {
  commands.set(cmd::frmResTable, [] {
    frmResTable w(journalEventKey(), core::mainWindow() ? core::mainWindow()->widget() : nullptr);
    g_open = &w;
    w.exec();
    g_open = nullptr;
  });
  commands.set(cmd::frmResTable_mnuDelMark_Click, [] {
    if (g_open) g_open->mnuDelMark_Click();
  });
}

}  // namespace network
