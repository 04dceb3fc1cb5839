/*
 * Lets the user pick one event and a target file, then writes that event to an Excel workbook with
 * progress shown along the way. The constructor builds the widgets and calls Form_Load, which
 * fills the event list and proposes a file name. UnloadEvent checks the input, has writeEvent fill
 * a workbook in memory, reporting through callbacks, and then saves it aside from the interface
 * thread. A busy flag spans both stages and keeps the dialog from closing under them. Combo1 and
 * keys_ share positions, so the two have to be filled together.
 */
#include "exchange/frmeventunload.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/app.h"
#include "core/mainwindow.h"
#include "data/database.h"
#include "data/fields.h"
#include "data/records.h"
#include "exchange/format.h"
#include "exchange/progress.h"
#include "exchange/windowparts.h"
#include "office/workbook.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "platform/shell.h"
#include "platform/twips.h"

namespace exchange {

using data::Table;

// Takes the part of the node's full key before the first dot: a full key of 12R.5D.7F gives 12R.
// An event's full key is its own key, so an event node gives itself.
QString eventOfNode(data::Database& db, const QString& nodeKey) {
  if (nodeKey.isEmpty()) return {};
  const QChar kind = data::kindOf(nodeKey);
  // The last letter of a key made by the import tells the node's kind; a letter outside this set
  // ends the search before the database is asked.
  if (!QStringView(u"RDFBSK").contains(kind)) return {};
  const QString full = data::fullKeyOfNode(db, nodeKey);
  return full.section(QLatin1Char('.'), 0, 0);
}

namespace {

// The path comes from the save result, not from the text typed, so the message names the file the
// save reported on. Statuses without a case of their own fall to the default, which adds the
// detail when there is one.
QString saveFailure(const office::SaveResult& r) {
  const QString name = QDir::toNativeSeparators(r.path);
  switch (r.status) {
    case office::SaveResult::InvalidPath:
      return QStringLiteral("Не удалось сохранить файл ") + name +
             QStringLiteral(": папка не найдена или имя файла недопустимо.");
    case office::SaveResult::FileBusy:
      return QStringLiteral("Файл ") + name +
             QStringLiteral(
                 " открыт в другой программе или недоступен для записи. "
                 "Сохраните выгрузку под другим именем или в другую папку.");
    default:
      return QStringLiteral("Не удалось сохранить файл ") + name +
             (r.detail.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + r.detail);
  }
}

}  // namespace

frmEventUnload::frmEventUnload(data::Database& db, const QString& selectedNode, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      db_(db),
      selectedNode_(selectedNode) {
  setObjectName(QStringLiteral("frmEventUnload"));
  setWindowTitle(QStringLiteral("Выгрузить соревнование"));
  setModal(true);

  Frame1 = new QGroupBox(QStringLiteral("Выбор соревнования"), this);
  Combo1 = new QComboBox(Frame1);
  Combo1->setObjectName(QStringLiteral("Combo1"));
  Combo1->setEditable(false);
  (new QVBoxLayout(Frame1))->addWidget(Combo1);

  Frame2 = new QGroupBox(QStringLiteral("Файл Excel для выгрузки"), this);
  Text1 = new QLineEdit(Frame2);
  Text1->setObjectName(QStringLiteral("Text1"));
  Command2 = new QToolButton(Frame2);
  Command2->setObjectName(QStringLiteral("Command2"));
  Command2->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
  Command2->setToolTip(QStringLiteral("Указать файл для сохранения"));
  auto* fileRow = new QHBoxLayout(Frame2);
  fileRow->addWidget(Text1, 1);
  fileRow->addWidget(Command2);

  Frame3 = progressFrame(this, ProgressBar1, Label1);
  // The sample holds seven-digit counts, so the label's room is set by a long text and not by the
  // short ones shown first.
  reserveWidth(Label1[1], QStringLiteral("Выгружено 9999999 записей из 9999999"));
  QBoxLayout* buttons = buttonRow(this, QStringLiteral("Выгрузить"), Command1);

  auto* all = new QVBoxLayout(this);
  all->addWidget(Frame1);
  all->addWidget(Frame2);
  all->addWidget(Frame3);
  all->addLayout(buttons);
  setMinimumWidth(platform::twips(7200));
  // Ties the dialog's size to the layout's size hint, so the user cannot resize it.
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  // The activated signal comes from a user's choice, not from setCurrentIndex, which is why
  // Form_Load sets Text1 itself.
  connect(Combo1, QOverload<int>::of(&QComboBox::activated), this, [this] { Combo1_Click(); });
  connect(Command2, &QToolButton::clicked, this, [this] { Command2_Click(); });
  // A false result leaves the dialog open, so the user can correct the file or the event and try
  // again.
  connect(Command1[0], &QPushButton::clicked, this, [this] {
    if (UnloadEvent()) accept();
  });
  connect(Command1[1], &QPushButton::clicked, this, [this] { reject(); });
  // Has to stay last: it fills Combo1, Text1 and ProgressBar1, which must exist by then.
  Form_Load();
}

// Escape and the title bar's close button arrive here too. The export processes events while it
// runs, so without this test either could end the dialog in the middle of UnloadEvent.
void frmEventUnload::reject() {
  if (!busy_) QDialog::reject();
}

void frmEventUnload::Form_Load() {
  Combo1->clear();
  keys_.clear();
  data::Cursor c = db_.cursor(Table::EVENTS, {}, QString::fromLatin1(fld::EVENT_FULLNAME),
                              {fld::EVENT_KEY, fld::EVENT_FULLNAME});
  while (c.next()) {
    // One item and one key are added per row, so an item's index finds its key even when two
    // events have the same full name.
    Combo1->addItem(c.text(fld::EVENT_FULLNAME));
    keys_.push_back(c.text(fld::EVENT_KEY));
  }
  // With no events Text1 is not filled, and UnloadEvent stops at its first check while it stays
  // empty.
  if (keys_.empty()) return;
  const QString wanted = eventOfNode(db_, selectedNode_);
  int chosen = -1;
  for (size_t i = 0; i < keys_.size() && !wanted.isEmpty(); ++i)
    if (keys_[i] == wanted) {
      chosen = int(i);
      break;
    }
  // The first item added became current by itself; -1 clears that when no event matches, and
  // UnloadEvent then refuses until one is chosen.
  Combo1->setCurrentIndex(chosen);
  ProgressBar1->setValue(0);
  Text1->setText(proposedPath());
}

QString frmEventUnload::proposedPath() const {
  return QDir(platform::dataDir())
      .filePath(CleanFileName(Combo1->currentText()) + QStringLiteral(".xlsx"));
}

// Replaces whatever stood in Text1, a path typed by hand included.
void frmEventUnload::Combo1_Click() { Text1->setText(proposedPath()); }

void frmEventUnload::Command2_Click() {
  const QString proposed = QDir(platform::dataDir()).filePath(CleanFileName(Combo1->currentText()));
  const QString name = platform::saveFileName(this, QStringLiteral("Save as"), proposed,
                                              QStringLiteral("XLSX (*.xlsx);;XLS (*.xls)"));
  // An empty name leaves the earlier path in place.
  if (!name.isEmpty()) Text1->setText(name);
}

void frmEventUnload::setBusy(bool busy) {
  busy_ = busy;
  Command1[0]->setEnabled(!busy);
  Command1[1]->setEnabled(!busy);
}

void frmEventUnload::showLabels(const QString& percent, const QString& count,
                                const QString& remaining) {
  Label1[0]->setText(percent);
  Label1[1]->setText(count);
  Label1[2]->setText(remaining);
}

bool frmEventUnload::UnloadEvent() {
  const QString typed = Text1->text().trimmed();
  if (typed.isEmpty()) {
    platform::msgBox(QStringLiteral("Не указан файл для выгрузки!"), platform::Buttons::Ok,
                     platform::Icon::Exclamation, QString(), this);
    Command2->setFocus();
    return false;
  }
  // The event's position and the path are both taken before the export starts, so changes made in
  // the widgets while events are processed do not affect this run.
  const int pos = Combo1->currentIndex();
  if (pos < 0 || size_t(pos) >= keys_.size()) {
    platform::errorBox(9, QStringLiteral("Не выбрано соревнование для выгрузки."), this);
    return false;
  }
  // The name is settled before the existence check, so the question about replacing concerns the
  // same file that is saved below.
  const QString path = office::xlsxFileName(typed);
  if (QFileInfo::exists(path) &&
      platform::msgBox(QStringLiteral("Файл ") + QDir::toNativeSeparators(path) +
                           QStringLiteral(" уже существует. Заменить его?"),
                       platform::Buttons::YesNo, platform::Icon::Question, QString(),
                       this) != platform::Answer::Yes)
    return false;

  // From here on the returns below call setBusy(false) first; one that did not would leave a
  // dialog that can be neither closed nor restarted.
  setBusy(true);
  office::Workbook wb;
  QElapsedTimer shown;
  shown.start();
  Progress p;
  p.begin = [&](int sheet, qint64 units) {
    Frame3->setTitle(QStringLiteral("Выгрузка таблицы ") +
                     data::tableName(data::kAllTables[size_t(sheet)]));
    // Qt shows a range of 0 to 0 as an endless busy bar, so an empty table gets a range of 0 to 1.
    ProgressBar1->setRange(0, int(std::max<qint64>(units, 1)));
    ProgressBar1->setValue(0);
    QCoreApplication::processEvents();
  };
  p.unit = [&](int, qint64 done, qint64 units, double seconds) {
    // The labels show the records before the current one, as they are counted.
    if (shown.elapsed() < 50 && done < units) return;
    shown.restart();
    const ProgressLabels l = MakeLabels(done - 1, units, seconds);
    ProgressBar1->setValue(int(done - 1));
    showLabels(l.percent, QStringLiteral("Выгружено %1 записей из %2").arg(done - 1).arg(units),
               l.remaining);
    QCoreApplication::processEvents();
  };
  p.end = [&](int, qint64 units) {
    const ProgressLabels l = finishedLabels();
    ProgressBar1->setValue(0);
    // A single arg call fills both %1 places, so 200 units read as 200 of 200.
    showLabels(l.percent, QStringLiteral("Выгружено %1 записей из %1").arg(units), l.remaining);
  };
  qint64 written = 0;
  try {
    // Here limits is the dialog's own field, not the function of that name, so a caller can change
    // the bounds before the export.
    written = writeEvent(db_, keys_[size_t(pos)], wb, p, limits);
  } catch (const data::DbError& e) {
    setBusy(false);
    platform::errorBox(e.code(), e.message(), this);
    return false;
  } catch (const ExportError& e) {
    setBusy(false);
    Frame3->setTitle(QStringLiteral("Прогресс"));
    platform::msgBox(e.message(), platform::Buttons::Ok, platform::Icon::Exclamation, QString(),
                     this);
    return false;
  }
  // The save may take seconds for a large event: off the interface thread.
  Frame3->setTitle(QStringLiteral("Сохранение файла"));
  office::SaveResult saved;
  // The lambda works on locals by reference and saved is read right after, so runAside must not
  // return before the save is over.
  runAside([&] { saved = wb.save(path); });
  setBusy(false);
  if (!saved) {
    Frame3->setTitle(QStringLiteral("Прогресс"));
    platform::msgBox(saveFailure(saved), platform::Buttons::Ok, platform::Icon::Critical, QString(),
                     this);
    return false;
  }
  // The closing line counts the whole workbook, not the last table, which
  // may well have had nothing to write.
  Frame3->setTitle(QStringLiteral("Готово"));
  const ProgressLabels done = finishedLabels();
  // The end callback left the bar at 0 and the range is the last table's; 1 of 1 shows it full
  // whatever that table held.
  ProgressBar1->setRange(0, 1);
  ProgressBar1->setValue(1);
  showLabels(done.percent, QStringLiteral("Выгружено %1 записей из %1").arg(written),
             done.remaining);
  const auto open = platform::msgBox(
      QStringLiteral("Выгрузка успешно завершена.\nВнимание! Во избежание проблем при загрузке "
                     "не вносите в файл никаких изменений!\nОткрыть файл выгрузки?"),
      platform::Buttons::YesNo, platform::Icon::Question, QString(), this);
  if (open == platform::Answer::Yes) platform::openDocument(saved.path);
  // The file is already saved, so the answer about opening it does not change the result.
  return true;
}

void showEventUnload() {
  core::MainWindow* m = core::mainWindow();
  // Without a main window the dialog opens with no parent, and the empty key means no event is
  // preselected.
  frmEventUnload w(core::db(), m ? m->SelectedKey() : QString(), m ? m->widget() : nullptr);
  w.exec();
}

}  // namespace exchange
