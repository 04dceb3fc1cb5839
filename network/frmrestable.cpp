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
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>

#include "core/app.h"
#include "core/commandids.h"
#include "core/commands.h"
#include "core/itemroles.h"
#include "core/mainwindow.h"
#include "core/popuphost.h"
#include "data/database.h"
#include "data/fields.h"
#include "documents/frame/docrunner.h"
#include "office/workbook.h"
#include "platform/dialogs.h"
#include "platform/textbox.h"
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

JournalModel::JournalModel(Fetch fetch, QObject* parent)
    : QAbstractTableModel(parent), fetch_(std::move(fetch)) {}

void JournalModel::setIds(std::vector<qint64> ids) {
  beginResetModel();
  ids_ = std::move(ids);
  cache_.clear();
  endResetModel();
}

JournalRow JournalModel::at(int row) const {
  if (row < 0 || row >= int(ids_.size())) return JournalRow();
  auto it = cache_.find(ids_[size_t(row)]);
  if (it != cache_.end()) return it->second;
  // A screenful and more around the row in one read.
  if (cache_.size() > 20000) cache_.clear();
  const int from = std::max(0, row - 50);
  const int to = std::min(int(ids_.size()), row + 150);
  std::vector<qint64> want(ids_.begin() + from, ids_.begin() + to);
  std::vector<JournalRow> got = fetch_ ? fetch_(want) : std::vector<JournalRow>(want.size());
  for (size_t i = 0; i < want.size() && i < got.size(); ++i) {
    got[i].id = want[i];
    cache_[want[i]] = std::move(got[i]);
  }
  return cache_[ids_[size_t(row)]];
}

namespace {
QString textOf(const JournalRow& r, int column) {
  switch (column) {
    case 0: return r.date;
    case 1: return r.judge;
    case 2: return r.member;
    case 3: return r.mark;
    case 4: return r.judgeName;
    case 5: return r.group;
    case 6: return r.written();
    case 7: return QString::number(r.id);
    case 8: return r.sortKey();
    default: return QString();
  }
}
}  // namespace

QString JournalModel::text(int row, int column) const { return textOf(at(row), column); }

std::vector<JournalRow> JournalModel::all() const {
  std::vector<JournalRow> rows = fetch_ ? fetch_(ids_) : std::vector<JournalRow>(ids_.size());
  for (size_t i = 0; i < ids_.size() && i < rows.size(); ++i) rows[i].id = ids_[i];
  return rows;
}

void JournalModel::removeRows(std::vector<int> rows) {
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  // From the last to the first, so the positions still to remove hold.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    if (*it < 0 || *it >= int(ids_.size())) continue;
    beginRemoveRows(QModelIndex(), *it, *it);
    cache_.erase(ids_[size_t(*it)]);
    ids_.erase(ids_.begin() + *it);
    endRemoveRows();
  }
}

void JournalModel::sort(int column, Qt::SortOrder order) {
  if (column < 0 || column >= kColumns) return;
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  const QModelIndexList before = persistentIndexList();
  std::vector<QString> keys;
  keys.reserve(ids_.size());
  for (const JournalRow& r : all()) keys.push_back(textOf(r, column));
  std::vector<int> pos(ids_.size());
  std::iota(pos.begin(), pos.end(), 0);
  std::stable_sort(pos.begin(), pos.end(), [&](int a, int b) {
    return order == Qt::AscendingOrder ? keys[size_t(a)] < keys[size_t(b)]
                                       : keys[size_t(b)] < keys[size_t(a)];
  });
  std::vector<qint64> sorted;
  sorted.reserve(ids_.size());
  std::vector<int> newPos(ids_.size());
  for (size_t i = 0; i < pos.size(); ++i) {
    newPos[size_t(pos[i])] = int(i);
    sorted.push_back(ids_[size_t(pos[i])]);
  }
  ids_ = std::move(sorted);
  QModelIndexList after;
  after.reserve(before.size());
  for (const QModelIndex& i : before) after << index(newPos[size_t(i.row())], i.column());
  changePersistentIndexList(before, after);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int JournalModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(ids_.size());
}

int JournalModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumns;
}

QVariant JournalModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= int(ids_.size())) return QVariant();
  if (role == Qt::DisplayRole) return text(index.row(), index.column());
  if (role == Qt::TextAlignmentRole && (index.column() == 1 || index.column() == 3))
    return int(Qt::AlignCenter);
  return QVariant();
}

QVariant JournalModel::headerData(int section, Qt::Orientation o, int role) const {
  if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kColumns)
    return QString::fromUtf8(kHeaders[section]);
  return QAbstractTableModel::headerData(section, o, role);
}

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
  platform::showFromStart(Text1);
  strip->addWidget(Text1, 1);
  for (int i : {0, 1}) {
    Command1[size_t(i)] = new QPushButton(left);
    Command1[size_t(i)]->setIcon(
        style()->standardIcon(i == 0 ? QStyle::SP_DialogCloseButton : QStyle::SP_DialogSaveButton));
    Command1[size_t(i)]->setToolTip(i == 0 ? u("Выход") : u("Выгрузить в Excel"));
    strip->addWidget(Command1[size_t(i)]);
  }
  ll->addLayout(strip);
  ListView1 = new QTreeView(left);
  ListView1->setObjectName(QStringLiteral("ListView1"));
  ListView1->setRootIsDecorated(false);
  ListView1->setItemsExpandable(false);
  ListView1->setUniformRowHeights(true);  // no row measured: the view asks only for what it paints
  ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
  rows = new JournalModel(
      [](const std::vector<qint64>& ids) {
        // A record that cannot be read shows empty; the fill reports failures.
        try {
          return core::hasDb() ? journalRowsOf(core::db(), ids) : std::vector<JournalRow>();
        } catch (const data::DbError&) {
          return std::vector<JournalRow>();
        }
      },
      this);
  ListView1->setModel(rows);
  for (int c = 0; c < JournalModel::kColumns; ++c) {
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

int frmResTable::rowCount() const { return rows->rowCount(); }
QString frmResTable::text(int row, int column) const { return rows->text(row, column); }

void frmResTable::FillTable() {
  Text2->setText(QStringLiteral("0"));
  rows->setIds({});
  if (!core::hasDb()) return;
  const FilterChoice f = choice();
  std::vector<qint64> found;
  try {
    found = journalIds(core::db(), eventKey_, f);
  } catch (const data::DbError& e) {
    platform::msgBox(
        u("Ошибка запроса к БД: ") + QString::number(e.code()) + QStringLiteral(", ") + e.message(),
        Buttons::Ok, Icon::None, QString(), this);
    return;
  }
  rows->setIds(std::move(found));
  // Dates and moments need more room in this font than the design gave;
  // every row's text has the same form, so the first one measures them.
  if (rows->rowCount() > 0)
    for (int c : {0, 6}) {
      const int need = ListView1->fontMetrics().horizontalAdvance(rows->text(0, c)) + 16;
      ListView1->setColumnWidth(c, std::max({twips(kWidths[c]), ListView1->columnWidth(c), need}));
    }
  if (sorting_) rows->sort(sortKey_, order_);
  Text2->setText(QString::number(rows->rowCount()));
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
  rows->sort(sortKey_, order_);
}

bool frmResTable::eventFilter(QObject* o, QEvent* e) {
  if (o == ListView1->viewport() && e->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(e)->button() == Qt::RightButton && rows->rowCount() > 0) {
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
  std::vector<int> selected;
  for (const QModelIndex& i : ListView1->selectionModel()->selectedRows())
    selected.push_back(i.row());
  std::sort(selected.begin(), selected.end());
  const int n = int(selected.size());
  const QString q = deleteQuestion(n, n == 1 ? rows->text(selected[0], 3) : QString(),
                                   n == 1 ? rows->text(selected[0], 2) : QString());
  if (platform::msgBox(q, Buttons::YesNo, Icon::Question, QString(), this) != Answer::Yes) return;
  try {
    data::Transaction tx(core::db());
    for (auto it = selected.rbegin(); it != selected.rend(); ++it)
      core::db().remove(data::Table::RESTABLE, rows->id(*it));
    tx.commit();
  } catch (const data::DbError& e) {
    core::errorBox(e, this);
    return;
  }
  rows->removeRows(std::move(selected));
  Text2->setText(QString::number(rows->rowCount()));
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
  const int n = rows->rowCount();
  if (n == 0) {
    platform::msgBox(u("Нет записей для выгрузки!"), Buttons::Ok, Icon::Exclamation, QString(),
                     this);
    return;
  }
  QStringList headers;
  for (int c = 0; c < 7; ++c)
    headers << rows->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
  std::vector<QStringList> texts;
  texts.reserve(size_t(n));
  for (const JournalRow& r : rows->all()) {
    QStringList t;
    for (int c = 0; c < 7; ++c) t << textOf(r, c);
    texts.push_back(t);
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
    buildJournalSheet(wb.sheet(1), Text1->text(), status->text(), headers, texts);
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
