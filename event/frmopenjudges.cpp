/*
 * Builds the dialog that reads judges from a spreadsheet into a preview list and then stores the
 * previewed rows as judges of the event card's event. Preview turns the controls into a ColumnMap,
 * checks it and fills ListView1 by a read that runs off the UI thread. The load button stores the
 * column choices and passes the list's rows and ticks to importJudges, so what is written is what
 * the list shows, not a second reading of the file. The new judges are then appended to the event
 * card's list.
 */
#include "event/frmopenjudges.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/app.h"
#include "core/cardbar.h"
#include "core/listpreview.h"
#include "core/mainstate.h"
#include "core/settingkeys.h"
#include "data/database.h"
#include "event/frmevent.h"
#include "office/sheetreader.h"
#include "platform/dialogs.h"
#include "platform/settings.h"

namespace event {

using platform::Answer;
using platform::Buttons;
using platform::Icon;

// The controls are built first, then set from the stored map, and wired to Preview last, so
// applying the stored choices cannot start a preview.
frmOpenJudges::frmOpenJudges(frmEvent* owner) : core::Card(owner), ev_(owner) {
  setObjectName(QStringLiteral("frmOpenJudges"));
  setWindowTitle(QStringLiteral("Загрузить список судей"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  auto* top = new QVBoxLayout(this);
  auto* body = new QHBoxLayout;
  auto* left = new QVBoxLayout;

  left->addWidget(
      core::fileBox(QStringLiteral("Файл:"), Text1, Command2, QStringLiteral("Выбрать файл")));

  auto* hsr = new QHBoxLayout;
  auto* fSheet = new QGroupBox(QStringLiteral("Лист"));
  Combo1 = new QComboBox;
  Combo1->setObjectName(QStringLiteral("Combo1"));
  Combo1->setEnabled(false);
  Combo1->setMinimumContentsLength(14);
  (new QVBoxLayout(fSheet))->addWidget(Combo1);
  hsr->addWidget(fSheet, 1);
  auto* fRows = new QGroupBox(QStringLiteral("Загружать строки:"));
  auto* hr = new QHBoxLayout(fRows);
  for (int i = 0; i < 2; ++i) {
    Combo3[size_t(i)] = new QComboBox;
    Combo3[size_t(i)]->setObjectName(QStringLiteral("Combo3(%1)").arg(i));
  }
  hr->addWidget(new QLabel(QStringLiteral("с:")));
  hr->addWidget(Combo3[0]);
  hr->addWidget(new QLabel(QStringLiteral("по:")));
  hr->addWidget(Combo3[1]);
  hsr->addWidget(fRows);
  left->addLayout(hsr);

  QStringList names;
  for (int i = 0; i < kImportParams; ++i) names << importParamName(i);
  QGroupBox* fCols = core::columnGrid(names, 2, Text2, Combo2, Check2);
  // Name and city are loaded whatever the user picks, so their boxes are fixed in the partial
  // state and columnMap never reads them.
  for (int i = 0; i < 2; ++i) {
    Check2[size_t(i)]->setCheckState(Qt::PartiallyChecked);
    Check2[size_t(i)]->setEnabled(false);
  }
  left->addWidget(fCols);
  left->addStretch();
  body->addLayout(left);

  auto* fPrev = new QGroupBox(QStringLiteral("Предварительный просмотр"));
  auto* vp = new QVBoxLayout(fPrev);
  ListView1 = new QTreeWidget;
  ListView1->setObjectName(QStringLiteral("ListView1"));
  ListView1->setRootIsDecorated(false);
  ListView1->setUniformRowHeights(true);
  ListView1->setHeaderLabels({QStringLiteral("ФИО"), QStringLiteral("Город"),
                              QStringLiteral("Область"), QStringLiteral("Категория"),
                              QStringLiteral("Роль\\Бригада"), QStringLiteral("Звание")});
  ListView1->setAlternatingRowColors(true);
  const int widths[kImportParams] = {200, 90, 100, 80, 120, 60};
  for (int c = 0; c < kImportParams; ++c) ListView1->setColumnWidth(c, widths[c]);
  vp->addWidget(ListView1, 1);
  auto* hc = new QHBoxLayout;
  hc->addWidget(new QLabel(QStringLiteral("Загружено строк:")));
  Label4 = new QLabel(QStringLiteral("0"));
  Label4->setObjectName(QStringLiteral("Label4"));
  hc->addWidget(Label4);
  hc->addStretch();
  vp->addLayout(hc);
  body->addWidget(fPrev, 1);
  top->addLayout(body, 1);

  auto* bb = new QHBoxLayout;
  bb->addStretch();
  Command1[0] = new QPushButton(QStringLiteral("Загрузить"));
  Command1[0]->setObjectName(QStringLiteral("Command1(0)"));
  Command1[0]->setDefault(true);
  Command1[1] = new QPushButton(QStringLiteral("Отмена"));
  Command1[1]->setObjectName(QStringLiteral("Command1(1)"));
  bb->addWidget(Command1[0]);
  bb->addWidget(Command1[1]);
  top->addLayout(bb);

  // ---- the map into the controls
  const ColumnMap m = parseColumnMap(platform::settings::read(
      core::keys::ColStringJudges, QString::fromLatin1(kDefaultJudgesMap)));
  // In the first box index 0 is row 1, but in the second index 0 is "До конца" and index n is row
  // n. Rows 5 to 9 are therefore stored as 4 and 9.
  core::rowChoices(Combo3[0], Combo3[1], QStringLiteral("До конца"), kImportMaxRow, m.firstIndex,
                   m.lastIndex);
  for (int i = 0; i < kImportParams; ++i) {
    // Columns 1 to 26 sit at indexes 0 to 25, so the zero-based column of the map is the combo's
    // index as it stands; -1 leaves the combo without a selection.
    for (int c = 1; c <= kImportMaxColumn; ++c) Combo2[size_t(i)]->addItem(columnEntry(c));
    Combo2[size_t(i)]->setCurrentIndex(m.column[size_t(i)]);
    if (i >= 2) Check2[size_t(i)]->setChecked(m.flag[size_t(i)] != 0);
  }

  file_ = std::make_unique<core::ListPreview>(this, Text1, Combo1, ListView1);
  connect(Command2, &QToolButton::clicked, this, [this] { openWorkbook(); });
  // previewOn takes one array, so the six column combos go to places 0 to 5 and the two row combos
  // to 6 and 7.
  std::array<QComboBox*, kImportParams + 2> combos{};
  std::copy(Combo2.begin(), Combo2.end(), combos.begin());
  std::copy(Combo3.begin(), Combo3.end(), combos.begin() + kImportParams);
  file_->previewOn(combos, Check2, [this] { Preview(); });
  // The choices are stored before the load is tried, so they are kept even when SaveList refuses
  // and the dialog stays open.
  connect(Command1[0], &QPushButton::clicked, this, [this] {
    SaveColumns();
    if (SaveList()) accept();
  });
  connect(Command1[1], &QPushButton::clicked, this, &QDialog::reject);
  loading_ = false;
  resize(1060, 520);
}

// Defined here because the header only forward-declares ListPreview, and unique_ptr needs the
// complete type to delete it.
frmOpenJudges::~frmOpenJudges() = default;

ColumnMap frmOpenJudges::columnMap() const {
  ColumnMap m;
  for (int i = 0; i < kImportParams; ++i) {
    m.column[size_t(i)] = Combo2[size_t(i)]->currentIndex();
    m.flag[size_t(i)] = i < 2 ? 2 : (Check2[size_t(i)]->isChecked() ? 1 : 0);
  }
  // currentIndex is -1 when nothing is selected; max turns that into 0, meaning the first row here
  // and "to the end" below.
  m.firstIndex = std::max(0, Combo3[0]->currentIndex());
  m.lastIndex = std::max(0, Combo3[1]->currentIndex());
  return m;
}

void frmOpenJudges::openWorkbook(const QString& chosen) {
  if (file_->open(chosen)) Preview();
}

// Does nothing until the constructor has finished and a workbook is ready. A map that
// checkColumnMap refuses gives a message and leaves the list and its count alone.
void frmOpenJudges::Preview() {
  if (loading_ || !file_->ready()) return;
  const ColumnMap m = columnMap();
  if (const QString err = checkColumnMap(m); !err.isEmpty()) {
    platform::msgBox(err, Buttons::Ok, Icon::Exclamation, QString(), this);
    return;
  }
  // Read and shown off this thread, "Отмена" and Escape its stop: a
  // stopped preview leaves the list as it was.
  const int sheet = file_->sheet();
  // The sheet number and the map are captured as copies taken on this thread, so the reading
  // itself never touches a widget.
  const bool shown = file_->show(
      [sheet, m](const office::SheetReader& book, const office::ReadProgress& progress) {
        core::PreviewCells rows;
        // The cells keep the order of ImportRow, which is also the order of the list's columns;
        // SaveList depends on that when it reads them back by index.
        for (const ImportRow& r : readImportRows(book, sheet, m, progress))
          rows.push_back(QStringList(r.cells.begin(), r.cells.end()));
        return rows;
      },
      false);
  // The count changes only together with the list, because SaveList uses this label to tell
  // whether there is anything to load.
  if (shown) Label4->setText(QString::number(ListView1->topLevelItemCount()));
}

void frmOpenJudges::SaveColumns() {
  platform::settings::write(core::keys::ColStringJudges, formatColumnMap(columnMap()));
}

bool frmOpenJudges::SaveList() {
  if (Text1->text().isEmpty()) {
    platform::msgBox(QStringLiteral("Не выбран файл для загрузки!"), Buttons::Ok, Icon::Exclamation,
                     QString(), this);
    Text1->setFocus();
    return false;
  }
  // "0" is both the label's starting text and the count of an empty preview, so this covers a
  // preview never shown as well as one without rows.
  if (Label4->text() == QLatin1String("0")) {
    platform::msgBox(QStringLiteral("Строки для загрузки отсутствуют!"), Buttons::Ok,
                     Icon::Exclamation, QString(), this);
    return false;
  }
  // The count decides whether to ask about the old judges, and c + 1 is the position of the first
  // added one: with 12 in the list, new judges start at 13.
  const int c = ev_->ListView1->topLevelItemCount();
  bool replace = false;
  if (c >= 1) {
    const Answer a =
        platform::msgBox(QStringLiteral("В списке судей уже есть записи (") + QString::number(c) +
                             QStringLiteral(") Удалить записи (Да) или добавить новые (Нет)?"),
                         Buttons::YesNoCancel, Icon::Question, QString(), this);
    if (a == Answer::Cancel) return false;
    replace = a == Answer::Yes;
  }
  std::vector<ImportRow> rows;
  std::vector<bool> signs;
  for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* it = ListView1->topLevelItem(i);
    ImportRow r;
    for (int k = 0; k < kImportParams; ++k) r.cells[size_t(k)] = it->text(k);
    rows.push_back(r);
    signs.push_back(it->checkState(0) == Qt::Checked);
  }
  std::vector<Judge> added;
  try {
    added =
        importJudges(core::db(), core::state().CurKey, rows, signs, replace, ev_->listIds(), c + 1);
  } catch (const data::DbError& e) {
    // One transaction: the panel is as it was.
    core::errorBox(e, this);
    return false;
  }
  // The card's list is touched only after importJudges has returned. clear() deletes the tree's
  // items, so itmX is reset to keep it from pointing at a deleted one.
  if (replace) {
    ev_->ListView1->clear();
    ev_->itmX = nullptr;
  }
  for (const Judge& j : added) ev_->appendJudge(j);
  if (added.empty()) {
    platform::msgBox(QStringLiteral("Загружено судей: 0. Проверьте настройки."), Buttons::Ok,
                     Icon::Exclamation, QString(), this);
    return false;
  }
  platform::msgBox(
      QStringLiteral("Загрузка завершена. Загружено судей: ") + QString::number(added.size()),
      Buttons::Ok, Icon::Information, QString(), this);
  return true;
}

}  // namespace event
