/*
 * Lets the user pick the members of one team from a spreadsheet and hands them to the caller
 * through the apply_ callback. core::ListPreview holds the file and shows its rows; Preview()
 * checks the column choices and gives it the function that reads them. Ticks in the tree decide
 * what SaveList() collects, up to limit_ members. The column map is loaded in the constructor and
 * stored again when the save button is pressed.
 */
#include "groups/import/frmopengroupfile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/cardbar.h"
#include "core/listpreview.h"
#include "core/settingkeys.h"
#include "platform/dialogs.h"
#include "platform/settings.h"
#include "platform/strings.h"

namespace groups {

using platform::Answer;
using platform::Buttons;
using platform::Icon;

namespace {

using platform::S;
// Limit for the parsed row indexes and for the choices in the two row boxes.
constexpr int kRows = 1000;

void warn(const QString& text, QWidget* parent) {
  platform::msgBox(text, Buttons::Ok, Icon::Exclamation, QString(), parent);
}

}  // namespace

// A limit below 1 is raised to 1, so at least one member can be taken. The widgets come first,
// then the saved map, then the connections, so that filling the boxes starts no preview.
frmOpenGroupFile::frmOpenGroupFile(int limit, Apply apply, QWidget* parent)
    : core::Card(parent), limit_(std::max(limit, 1)), apply_(std::move(apply)) {
  setObjectName(QStringLiteral("frmOpenGroupFile"));
  setWindowTitle(S("Загрузить состав команды"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  auto* top = new QVBoxLayout(this);

  auto* bar = new QHBoxLayout;
  core::addSaveExit(*bar, Command1, S("Сохранить список"));
  bar->addStretch();
  top->addLayout(bar);

  auto* body = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->addWidget(core::fileBox(S("Файл:"), Text1, Command2, S("Выбрать файл")));

  auto* fSheet = new QGroupBox(S("Лист"));
  Combo1 = new QComboBox;
  Combo1->setObjectName(QStringLiteral("Combo1"));
  Combo1->setEnabled(false);
  Combo1->setMinimumContentsLength(14);
  (new QVBoxLayout(fSheet))->addWidget(Combo1);
  left->addWidget(fSheet);

  QGroupBox* fCols = core::columnGrid({S("Имя спортсмена"), S("Год рождения"), S("Разряд")}, 2,
                                      Text2, Combo2, Check2);
  // The user can't change the ticks of name and birth year; only the grade can be switched on or
  // off.
  for (int i = 0; i < 2; ++i) Check2[size_t(i)]->setEnabled(false);
  left->addWidget(fCols);

  auto* fRows = new QGroupBox(S("Загружать строки:"));
  auto* hr = new QHBoxLayout(fRows);
  for (int i = 0; i < 2; ++i) {
    Combo3[size_t(i)] = new QComboBox;
    Combo3[size_t(i)]->setObjectName(QStringLiteral("Combo3(%1)").arg(i));
  }
  hr->addWidget(new QLabel(S("с:")));
  hr->addWidget(Combo3[0]);
  hr->addWidget(new QLabel(S("по:")));
  hr->addWidget(Combo3[1]);
  left->addWidget(fRows);
  left->addStretch();
  body->addLayout(left);

  auto* fPrev = new QGroupBox(S("Предварительный просмотр"));
  auto* vp = new QVBoxLayout(fPrev);
  ListView1 = new QTreeWidget;
  ListView1->setObjectName(QStringLiteral("ListView1"));
  ListView1->setRootIsDecorated(false);
  ListView1->setUniformRowHeights(true);
  ListView1->setHeaderLabels({S("Имя спортсмена"), S("Год"), S("Разряд")});
  ListView1->setColumnWidth(0, 220);
  vp->addWidget(ListView1, 1);
  auto* ho = new QHBoxLayout;
  // The index is the state it sets: 1 ticks all, 0 clears all. On screen button 1 comes first.
  Option1[1] = new QRadioButton(S("Отметить всех"));
  Option1[1]->setObjectName(QStringLiteral("Option1(1)"));
  Option1[0] = new QRadioButton(S("Снять все отметки"));
  Option1[0]->setObjectName(QStringLiteral("Option1(0)"));
  ho->addWidget(Option1[1]);
  ho->addWidget(Option1[0]);
  ho->addStretch();
  ho->addWidget(new QLabel(S("Выбрано строк:")));
  Label4 = new QLabel(QStringLiteral("0"));
  Label4->setObjectName(QStringLiteral("Label4"));
  ho->addWidget(Label4);
  Label5 = new QLabel(S("(Max 6)"));
  Label5->setObjectName(QStringLiteral("Label5"));
  ho->addWidget(Label5);
  vp->addLayout(ho);
  body->addWidget(fPrev, 1);
  top->addLayout(body, 1);

  // ---- the saved map into the controls
  const ColumnMap m = parseColumnMap(
      platform::settings::read(core::keys::ColStringGroup, QString::fromLatin1(kDefaultMemberMap)),
      kMemberParams, kDefaultMemberMap, kRows);
  // Index 0 of the second box is "to the end", so its other indexes are row numbers, while the
  // first box is one behind: row 5 is index 4.
  core::rowChoices(Combo3[0], Combo3[1], S("До конца"), kRows, m.firstIndex, m.lastIndex);
  for (int i = 0; i < kMemberParams; ++i) {
    for (int c = 1; c <= kMaxColumn; ++c) Combo2[size_t(i)]->addItem(columnEntry(c));
    Combo2[size_t(i)]->setCurrentIndex(m.column[size_t(i)]);
    const int f = m.flag[size_t(i)];
    // The reverse of the flag conversion in columnMap(): 2 is partial, 1 ticked, anything else
    // unticked.
    Check2[size_t(i)]->setCheckState(f == 2   ? Qt::PartiallyChecked
                                     : f == 1 ? Qt::Checked
                                              : Qt::Unchecked);
  }

  // Gets pointers to the finished widgets, so it can't be created before them.
  file_ = std::make_unique<core::ListPreview>(this, Text1, Combo1, ListView1);
  connect(Command2, &QToolButton::clicked, this, [this] { openWorkbook(); });
  const std::array<QComboBox*, kMemberParams + 2> combos{Combo2[0], Combo2[1], Combo2[2], Combo3[0],
                                                         Combo3[1]};
  // Connected only now, after the saved map is in the boxes; from here on a change to them may
  // call Preview().
  file_->previewOn(combos, Check2, [this] { Preview(); });
  connect(ListView1, &QTreeWidget::itemChanged, this, [this] { showCount(); });
  for (QRadioButton* o : Option1)
    connect(o, &QRadioButton::clicked, this, [this] {
      const Qt::CheckState s = Option1[1]->isChecked() ? Qt::Checked : Qt::Unchecked;
      // A changed tick also emits itemChanged, so the count follows during the loop; the call
      // after it covers the case where no item changed.
      for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
        ListView1->topLevelItem(i)->setCheckState(0, s);
      showCount();
    });
  connect(Command1[0], &QToolButton::clicked, this, [this] {
    // Stored before SaveList(), so the column choice is kept even when the user turns the load
    // down.
    SaveColumns();
    if (SaveList()) accept();
  });
  connect(Command1[1], &QToolButton::clicked, this, &QDialog::reject);
  // Preview() returns at once while loading_ is set; it is cleared when the controls are filled
  // and connected.
  loading_ = false;
  resize(900, 460);
}

frmOpenGroupFile::~frmOpenGroupFile() = default;

// Column boxes without a choice give -1, which Preview() tests for; in the row boxes -1 becomes 0.
ColumnMap frmOpenGroupFile::columnMap() const {
  ColumnMap m;
  for (int i = 0; i < kMemberParams; ++i) {
    m.column.push_back(Combo2[size_t(i)]->currentIndex());
    const Qt::CheckState s = Check2[size_t(i)]->checkState();
    m.flag.push_back(s == Qt::PartiallyChecked ? 2 : s == Qt::Checked ? 1 : 0);
  }
  m.firstIndex = std::max(0, Combo3[0]->currentIndex());
  m.lastIndex = std::max(0, Combo3[1]->currentIndex());
  return m;
}

// The check box is in column 0, and only a full tick counts.
int frmOpenGroupFile::tickedCount() const {
  int n = 0;
  for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
    if (ListView1->topLevelItem(i)->checkState(0) == Qt::Checked) ++n;
  return n;
}

void frmOpenGroupFile::showCount() { Label4->setText(QString::number(tickedCount())); }

// The preview follows by itself, but only when a file was really opened.
void frmOpenGroupFile::openWorkbook(const QString& chosen) {
  if (file_->open(chosen)) Preview();
}

// Empties the table first, so a check that fails below leaves no rows from earlier settings to be
// saved.
void frmOpenGroupFile::Preview() {
  if (loading_ || !file_->ready()) return;
  {
    // The tree sends no signals while it is cleared; the count is therefore reset by hand below.
    const QSignalBlocker hold(ListView1);
    ListView1->clear();
  }
  Label4->setText(QStringLiteral("0"));
  const ColumnMap m = columnMap();
  // Turns the indexes into row numbers for this check: indexes 4 and 10 mean rows 5 to 10, and a
  // last index of 0 means kMemberLastRow. The reader gets the map itself, not these two values.
  const int first = m.firstIndex + 1;
  const int last = m.lastIndex == 0 ? kMemberLastRow : m.lastIndex;
  if (last < first) {
    warn(S("Номер строки ''с'' не может превышать ''по''!"), this);
    return;
  }
  for (int p = 0; p < kMemberParams; ++p) {
    // A fully ticked parameter must have a column; a partial tick doesn't stop the preview here.
    if (m.flag[size_t(p)] == 1 && m.column[size_t(p)] < 0) {
      warn(S("Не указан номер колонки для ") + Text2[size_t(p)]->text() + S(" !"), this);
      return;
    }
    // Two parameters in use that share a column bring a warning, but the preview still goes on.
    for (int q = 0; q < kMemberParams; ++q)
      if (q != p && m.column[size_t(q)] == m.column[size_t(p)] && m.flag[size_t(p)] != 0 &&
          m.flag[size_t(q)] != 0)
        warn(S("Номера колонок повторяются!"), this);
  }
  // Read and shown off this thread, "Отмена" and Escape its stop: a
  // stopped preview stays empty.
  const int sheet = file_->sheet();
  // The sheet number and the map are captured by value, because widgets may be used only from the
  // GUI thread.
  file_->show(
      [sheet, m](const office::SheetReader& book, const office::ReadProgress& progress) {
        core::PreviewCells rows;
        // The order name, birth, grade matches the table headers, and SaveList() reads the texts
        // back by the same positions.
        for (const Member& r : readMemberRows(book, sheet, m, progress))
          rows.push_back({r.name, r.birth, r.grade});
        return rows;
      },
      true);
  showCount();
}

void frmOpenGroupFile::SaveColumns() {
  platform::settings::write(core::keys::ColStringGroup, formatColumnMap(columnMap()));
}

// Returns false without a file, without ticks or when the user declines the cut to limit_; loaded_
// and the caller's data are then left alone.
bool frmOpenGroupFile::SaveList() {
  if (Text1->text().isEmpty()) {
    warn(S("Не выбран файл для загрузки!"), this);
    Text1->setFocus();
    return false;
  }
  const int ticked = tickedCount();
  if (ticked == 0) {
    warn(S("Строки для загрузки отсутствуют!"), this);
    return false;
  }
  if (ticked > limit_ &&
      platform::msgBox(S("Отмечено ") + QString::number(ticked) +
                           S(" спортсменов. Будут загружены только первые ") +
                           QString::number(limit_) + S("! Продолжить?"),
                       Buttons::YesNo, Icon::Question, QString(), this) != Answer::Yes)
    return false;
  loaded_.clear();
  // Takes ticked rows from the top until the limit is reached; unticked ones don't count. With a
  // limit of 6 and 8 ticks, the last two ticked rows are left out.
  for (int i = 0; i < ListView1->topLevelItemCount() && int(loaded_.size()) < limit_; ++i) {
    const QTreeWidgetItem* it = ListView1->topLevelItem(i);
    if (it->checkState(0) != Qt::Checked) continue;
    loaded_.push_back({it->text(0), it->text(1), it->text(2)});
  }
  // The callback may be empty. It runs before the closing message, so the members have been handed
  // over when the user reads it.
  if (apply_) apply_(loaded_, limit_);
  platform::msgBox(
      S("Загрузка завершена. Загружено спортсменов: ") + QString::number(loaded_.size()),
      Buttons::Ok, Icon::Information, QString(), this);
  return true;
}

}  // namespace groups
