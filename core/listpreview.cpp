#include "core/listpreview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTreeWidget>

#include "core/readbook.h"
#include "platform/dialogs.h"

namespace core {

namespace {

void warn(const QString& text, QWidget* parent) {
  platform::msgBox(text, platform::Buttons::Ok, platform::Icon::Exclamation, QString(), parent);
}

}  // namespace

ListPreview::ListPreview(QWidget* card, QLineEdit* text1, QComboBox* combo1, QTreeWidget* listView1)
    : card_(card), text1_(text1), combo1_(combo1), list_(listView1) {}

ListPreview::~ListPreview() = default;

bool ListPreview::open(const QString& chosen) {
  const QString path =
      chosen.isEmpty()
          ? platform::openFileName(card_, QStringLiteral("Open"), QString(),
                                   QStringLiteral("Файл (*.xls *.xlsx *.xlsm *.ods *.csv)"))
          : chosen;
  if (path.isEmpty()) return false;
  if (!office::SheetReader::canRead(path)) {
    warn(QStringLiteral("Не удалось открыть файл ") + QDir::toNativeSeparators(path), card_);
    return false;
  }
  // Read as a step over the book held, so that the one before is dropped
  // on the step's thread: a large book takes long to give back.
  const office::ReadResult res = workOnBook(
      book_, true, path, office::ReadLimits(),
      [](const office::SheetReader&, const office::ReadProgress&) {}, {}, card_);
  if (!res) {
    // Nothing of a file that fails to read is shown or loaded; the file
    // shown before is read again by the next preview.
    if (res.error != office::ReadError::Cancelled) warn(res.message, card_);
    return false;
  }
  path_ = path;
  combo1_->setEnabled(false);
  combo1_->clear();
  for (int s = 1; s <= book_->sheetCount(); ++s) combo1_->addItem(book_->sheetName(s));
  if (combo1_->count() > 0) combo1_->setCurrentIndex(0);
  combo1_->setEnabled(true);
  text1_->setText(QDir::toNativeSeparators(path));
  return true;
}

bool ListPreview::ready() const { return !path_.isEmpty() && combo1_->count() > 0; }

int ListPreview::sheet() const { return combo1_->currentIndex() + 1; }

bool ListPreview::show(const MakePreview& make, bool ticked) {
  if (!ready()) return false;
  PreviewCells rows;
  // A book not given back, or one of a file whose read was stopped, is
  // read again.
  const bool readAgain = !book_ || book_->path() != path_;
  const office::ReadResult res =
      rowsOfBook<PreviewCells>(book_, readAgain, path_, make, rows, card_);
  if (res.error == office::ReadError::Cancelled) return false;
  if (!res) {
    warn(res.message, card_);
    return false;
  }
  const QSignalBlocker hold(list_);
  list_->clear();
  QList<QTreeWidgetItem*> items;
  items.reserve(qsizetype(rows.size()));
  for (const QStringList& cells : rows) {
    auto* it = new QTreeWidgetItem(cells);
    it->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
    items.append(it);
  }
  list_->addTopLevelItems(items);
  return true;
}

void ListPreview::previewOn(std::span<QComboBox* const> combos, std::span<QCheckBox* const> checks,
                            const std::function<void()>& preview) {
  QObject::connect(combo1_, &QComboBox::activated, card_, preview);
  for (QComboBox* c : combos) QObject::connect(c, &QComboBox::activated, card_, preview);
  for (QCheckBox* c : checks) QObject::connect(c, &QCheckBox::clicked, card_, preview);
}

void rowChoices(QComboBox* from, QComboBox* to, const QString& openEnd, int rows, int fromIndex,
                int toIndex) {
  to->addItem(openEnd);
  for (int r = 1; r <= rows; ++r) {
    from->addItem(QString::number(r));
    to->addItem(QString::number(r));
  }
  from->setCurrentIndex(fromIndex);
  to->setCurrentIndex(toIndex);
}

}  // namespace core
