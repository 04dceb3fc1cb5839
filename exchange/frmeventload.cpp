#include "exchange/frmeventload.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <memory>

#include "core/app.h"
#include "core/commandids.h"
#include "core/commands.h"
#include "core/mainwindow.h"
#include "core/readbook.h"
#include "data/database.h"
#include "data/records.h"
#include "exchange/loader.h"
#include "exchange/progress.h"
#include "exchange/windowparts.h"
#include "office/sheetreader.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "platform/twips.h"
#include "tree/competitiontree.h"

namespace exchange {

namespace {

const QString kNotExchange =
    QStringLiteral("Указанный файл не является файлом загрузки или поврежден!");
const QString kInUse =
    QStringLiteral("Указанный файл уже открыт! Закройте файл и повторите загрузку.");
const QString kMissing =
    QStringLiteral("Указанный файл не найден! Проверьте имя файла и папку и повторите загрузку.");
const QString kStopped =
    QStringLiteral("Загрузка соревнования прервана. В базу данных ничего не записано.");

bool isMissing(const QString& path) {
  const QFileInfo fi(path);
  return !fi.exists() || !fi.isFile();
}

// Sheets whose units are its record rows: the bar counts sheet rows, the
// header row among them, so the first record is unit 2.
bool countsSheetRows(int sheet) {
  const data::Table t = data::kAllTables[size_t(sheet)];
  return t == data::Table::DATES || t == data::Table::JUDGES || t == data::Table::RESTABLE;
}

}  // namespace

QString leftOutText(const LoadedEvent& loaded) {
  QString text = QStringLiteral("Загрузка соревнования '") + loaded.name +
                 QStringLiteral(
                     "' завершена, но загружено не всё.\nНе загружены строки, "
                     "родительских строк которых нет в файле:");
  for (const LeftOut& l : loaded.leftOut) {
    QStringList rows;
    for (int r : l.firstRows) rows << QString::number(r);
    if (l.count > qint64(l.firstRows.size())) rows << QStringLiteral("…");
    text += QStringLiteral("\nлист %1: %2 (%3 %4)")
                .arg(l.sheet, QString::number(l.count),
                     l.count == 1 ? QStringLiteral("строка") : QStringLiteral("строки"),
                     rows.join(QStringLiteral(", ")));
  }
  return text;
}

frmEventLoad::frmEventLoad(data::Database& db, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      db_(db) {
  setObjectName(QStringLiteral("frmEventLoad"));
  setWindowTitle(QStringLiteral("Загрузить соревнование"));
  setModal(true);

  Frame2 = new QGroupBox(QStringLiteral("Файл Excel для загрузки соревнования"), this);
  Text1 = new QLineEdit(Frame2);
  Text1->setObjectName(QStringLiteral("Text1"));
  Command2 = new QToolButton(Frame2);
  Command2->setObjectName(QStringLiteral("Command2"));
  Command2->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
  Command2->setToolTip(QStringLiteral("Указать файл для загрузки"));
  Check1 = new QCheckBox(QStringLiteral("Загружать результаты соревнований (оценки)"), Frame2);
  Check1->setObjectName(QStringLiteral("Check1"));
  auto* frame2 = new QVBoxLayout(Frame2);
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(Text1, 1);
  fileRow->addWidget(Command2);
  frame2->addLayout(fileRow);
  frame2->addWidget(Check1);

  Frame3 = progressFrame(this, ProgressBar1, Label1);
  Label1[0]->setAlignment(Qt::AlignCenter);
  Label1[2]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Label1[1]->setText(QStringLiteral("Загружено:"));
  QBoxLayout* buttons = buttonRow(this, QStringLiteral("Загрузить"), Command1);

  auto* all = new QVBoxLayout(this);
  all->addWidget(Frame2);
  all->addWidget(Frame3);
  all->addLayout(buttons);
  setMinimumWidth(platform::twips(7200));
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  connect(Command2, &QToolButton::clicked, this, [this] { Command2_Click(); });
  connect(Command1[0], &QPushButton::clicked, this, [this] {
    if (LoadEvent()) accept();
  });
  connect(Command1[1], &QPushButton::clicked, this, [this] { reject(); });
  Form_Load();
}

void frmEventLoad::reject() {
  if (!busy_) QDialog::reject();
}

void frmEventLoad::Form_Load() {
  ProgressBar1->setRange(0, 1);
  ProgressBar1->setValue(0);
  Check1->setChecked(true);
}

void frmEventLoad::Command2_Click() {
  const QString name =
      platform::openFileName(this, QStringLiteral("Open"), platform::dataDir(),
                             QStringLiteral("Файлы Excel (*.xls,*.xlsx) (*.xls *.xlsx)"));
  // Choosing the file reads nothing: an Escape held as the dialog closes,
  // or pressed right after to stop a read the user expects, must not close
  // this window ("Выход").
  core::settleEscape();
  if (!name.isEmpty()) Text1->setText(QDir::toNativeSeparators(name));
}

bool frmEventLoad::IsWorkBookOpen(const QString& wbPath) {
  return !office::SheetReader::canRead(QDir::fromNativeSeparators(wbPath));
}

void frmEventLoad::setBusy(bool busy) {
  busy_ = busy;
  Command1[0]->setEnabled(!busy);
  Command1[1]->setEnabled(!busy);
}

QString frmEventLoad::chosenPath() const {
  QString typed = Text1->text().trimmed();
  // A path pasted from a file manager often comes in quotes.
  if (typed.size() >= 2 && typed.startsWith(u'"') && typed.endsWith(u'"'))
    typed = typed.mid(1, typed.size() - 2).trimmed();
  if (typed.isEmpty()) return QString();
  typed = QDir::fromNativeSeparators(typed);
  if (typed == QLatin1String("~") || typed.startsWith(QLatin1String("~/")))
    typed = QDir::homePath() + typed.mid(1);
  // A bare name is looked for where the Open dialog starts.
  return QDir::cleanPath(QDir(platform::dataDir()).absoluteFilePath(typed));
}

bool frmEventLoad::LoadEvent() {
  const QString path = chosenPath();
  auto warn = [this](const QString& text) {
    platform::msgBox(text, platform::Buttons::Ok, platform::Icon::Exclamation, QString(), this);
  };
  if (path.isEmpty()) {
    warn(QStringLiteral("Укажите файл для загрузки!"));
    return false;
  }
  setBusy(true);
  auto idle = [this] {
    Frame3->setTitle(QStringLiteral("Прогресс"));
    setBusy(false);
  };
  // A missing file is said to be missing; the in-use text stays for a file
  // that is there but cannot be opened.
  if (isMissing(path)) {
    idle();
    warn(kMissing);
    return false;
  }
  if (IsWorkBookOpen(path)) {
    idle();
    warn(kInUse);
    return false;
  }

  // A large workbook takes seconds to read, with "Отмена" in the progress
  // of the read; nothing is written before it has ended. Its sheet list
  // comes first, read without the cells (in the same progress: an .ods
  // spells it out along its whole content), so that a workbook of another
  // kind is refused before they are read.
  Frame3->setTitle(QStringLiteral("Чтение файла"));
  const core::BookCheck sheets = [](const QString& file, const office::ReadProgress& progress) {
    const QStringList names = office::SheetReader::sheetNames(file, progress);
    if (names.isEmpty()) return QString();
    try {
      checkSheetNames(names);
    } catch (const LoadError& e) {
      return e.reason();
    }
    return QString();
  };
  office::SheetReader book;
  if (const office::ReadResult read = core::readBook(book, path, readLimits(), this, 1000, sheets);
      !read) {
    idle();
    if (read.error == office::ReadError::Cancelled)
      platform::msgBox(kStopped, platform::Buttons::Ok, platform::Icon::Information, QString(),
                       this);
    else if (read.error == office::ReadError::NotFound)
      warn(kMissing);
    else if (read.error == office::ReadError::NoAccess)
      warn(kInUse);
    else
      warn(kNotExchange + QLatin1Char('\n') + read.message);
    return false;
  }

  // The progress units: see countsSheetRows; EVENTS fills its bar at its end.
  // The rows are written on this thread, which the database belongs to,
  // under the read's window and stop: a stop leaves the transaction
  // unwritten.
  struct Stopped {};
  auto step = std::make_unique<core::StepHere>(this);
  qint64 stepDone = 0;
  const qint64 stepTotal = qint64(data::kAllTables.size());
  QElapsedTimer shown;
  shown.start();
  qint64 barMax = 0;
  Progress p;
  p.begin = [&](int sheet, qint64 units) {
    barMax = countsSheetRows(sheet) ? units + 1 : units;
    Frame3->setTitle(QStringLiteral("Загрузка таблицы ") +
                     data::tableName(data::kAllTables[size_t(sheet)]));
    ProgressBar1->setRange(0, int(std::max<qint64>(barMax, 1)));
    ProgressBar1->setValue(0);
    Label1[0]->setText(QStringLiteral("0%"));
    Label1[1]->setText(QStringLiteral("Загружено:"));
    Label1[2]->setText(QStringLiteral("Оставшееся время:"));
    stepDone = sheet;
    if (!step->ask(stepDone, stepTotal)) throw Stopped{};
    shown.restart();
  };
  p.unit = [&](int sheet, qint64 done, qint64, double seconds) {
    if (sheet == 0) return;
    const qint64 unit = countsSheetRows(sheet) ? done + 1 : done;
    // Painting every unit would cost more than the load itself.
    if (shown.elapsed() >= 50 || unit >= barMax) {
      shown.restart();
      const ProgressLabels l = MakeLabels(unit, barMax, seconds);
      ProgressBar1->setValue(int(unit));
      Label1[0]->setText(l.percent);
      Label1[2]->setText(l.remaining);
    }
    if (!step->ask(stepDone, stepTotal)) throw Stopped{};
    if (onUnit) onUnit(sheet, unit);
  };
  p.end = [&](int sheet, qint64) {
    if (sheet == 0) ProgressBar1->setValue(ProgressBar1->maximum());
    const ProgressLabels l = finishedLabels();
    Label1[0]->setText(l.percent);
    Label1[1]->setText(QStringLiteral("Загружено:"));
    Label1[2]->setText(l.remaining);
    if (!step->ask(sheet + 1, stepTotal)) throw Stopped{};
  };

  LoadedEvent loaded;
  try {
    LoadOptions options;
    options.results = Check1->isChecked();
    loaded = loadEvent(db_, book, options, p);
    // Written: an Escape that comes now is too late to stop it.
    step->finish();
    step.reset();
  } catch (const Stopped&) {
    step.reset();
    idle();
    platform::msgBox(kStopped, platform::Buttons::Ok, platform::Icon::Information, QString(), this);
    return false;
  } catch (const LoadError& e) {
    step.reset();
    idle();
    if (e.kind() == LoadError::NotExchange) {
      warn(kNotExchange + QLatin1Char('\n') + e.reason());
    } else {
      platform::msgBox(QStringLiteral("При загрузке файла возникла ошибка %1, %2 (%3). Проверьте "
                                      "файл загрузки или обратитесь к разработчику.")
                           .arg(QString::number(e.code()), e.description(), e.reason()),
                       platform::Buttons::Ok, platform::Icon::Critical, QString(), this);
    }
    return false;
  }
  book.close();
  Frame3->setTitle(QStringLiteral("Готово"));
  showTree(loaded.key);
  setBusy(false);
  if (loaded.leftOut.empty()) {
    platform::msgBox(QStringLiteral("Загрузка соревнования '") + loaded.name +
                         QStringLiteral("' успешно завершена."),
                     platform::Buttons::Ok, platform::Icon::Information, QString(), this);
  } else {
    platform::msgBox(leftOutText(loaded), platform::Buttons::Ok, platform::Icon::Exclamation,
                     QString(), this);
  }
  return true;
}

// The tree built again with the new event selected and its days open down
// to their groups and day items.
void frmEventLoad::showTree(const QString& eventKey) {
  core::MainWindow* mw = core::mainWindow();
  QTreeWidget* tv = mw ? mw->treeView() : nullptr;
  if (!tv) return;
  mw->BuildTree();
  tree::SortTree(*tv);
  mw->SelectNode(eventKey);
  mw->CalcGirls();
  core::commands().run(core::cmd::FillLabels);
  QTreeWidgetItem* selected = tv->currentItem();
  if (!selected || tree::nodeKey(selected) != eventKey) return;
  for (int d = 0; d < selected->childCount(); ++d) {
    QTreeWidgetItem* day = selected->child(d);
    for (int g = 0; g < day->childCount(); ++g) {
      const QString key = tree::nodeKey(day->child(g));
      if (key.endsWith(QLatin1Char('F')) || key.endsWith(QLatin1Char('B'))) {
        selected->setExpanded(true);
        day->setExpanded(true);
      }
    }
  }
  tv->scrollToItem(selected);
}

void showEventLoad() {
  core::MainWindow* m = core::mainWindow();
  frmEventLoad w(core::db(), m ? m->widget() : nullptr);
  w.exec();
}

}  // namespace exchange
