/*
 * Opens blank forms from the program folder through the desktop. The menu handlers and the dialog
 * all end in BlankShow, which resolves the name with blankPath, warns when no such file exists and
 * otherwise hands the path to platform::shellOpen. The PDF route of the menus adds a hint about
 * copies after a successful open, while the dialog opens its files without it. The dialog fills
 * its list from blankItems in order, so a row number is also the index of the file to open.
 */
#include "documents/blanks/blanks.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

#include "documents/dialogs/docformatlayout.h"
#include "documents/dialogs/frmdocformat.h"
#include "documents/frame/docoptions.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "platform/shell.h"
#include "platform/twips.h"

namespace documents {

namespace {

const QString kPdfDone = QStringLiteral(
    "Бланки сформированы в PDF. При выводе на печать укажите необходимое количество копий.");

void missing(const QString& name, QWidget* parent) {
  platform::msgBox(QStringLiteral("Бланк ") + name +
                       QStringLiteral(" отсутствует в папке с программой или переименован!"),
                   platform::Buttons::Ok, platform::Icon::Exclamation, QString(), parent);
}

// Opens a PDF blank and, once the desktop took it, gives the copies hint.
// A missing file or a refused open is never reported as done.
void openPdfBlank(const QString& name, QWidget* parent) {
  if (BlankShow(name, parent))
    platform::msgBox(kPdfDone, platform::Buttons::Ok, platform::Icon::Information, QString(),
                     parent);
}

void ePanelBlank(const QString& kind, QWidget* parent) {
  // A false return ends the command with nothing opened. toPDF is read only after this call.
  if (!askDocFormat(QStringLiteral("Blank"), DocFormatLayout::blanks(), parent)) return;
  if (docOptions().toPDF)
    openPdfBlank(QStringLiteral("E_Blank_R_%1.pdf").arg(kind), parent);
  else {
    // The text form is built as .docx; an older folder may hold the .doc.
    const QString doc = QStringLiteral("\\E_Blank_R_%1.doc").arg(kind);
    // The .docx is taken only when it exists and the .doc does not, so with both present the .doc
    // opens. With neither, the .doc name goes to BlankShow and is the one the warning shows.
    if (!QFileInfo::exists(blankPath(doc)) && QFileInfo::exists(blankPath(doc + u'x')))
      BlankShow(doc + u'x', parent);
    else
      BlankShow(doc, parent);
  }
}

}  // namespace

// Rows are matched to files by position alone, so a caption and its file must stay in one entry.
const std::array<BlankItem, 14>& blankItems() {
  static const std::array<BlankItem, 14> items{{
      {"Индивидуальные DB1-DB2 RUS", "RGI_DB_RUS.pdf"},
      {"Индивидуальные DA1-DA2 RUS", "RGI_DA_RUS.pdf"},
      {"Индивидуальные A RUS", "RGI_A_RUS.pdf"},
      {"Индивидуальные E RUS", "RGI_E_RUS.pdf"},
      {"Индивидуальные На линии RUS", "RGI_LINE_RUS.pdf"},
      {"Индивидуальные Хронометрист RUS", "RGI_CHRON_RUS.pdf"},
      {"Индивидуальные Секретарь RUS", "S_Blank22.pdf"},
      {"Групповые DB1-DB2 RUS", "RGG_DB_RUS.pdf"},
      {"Групповые DA1-DA2 RUS", "RGG_DA_RUS.pdf"},
      {"Групповые A RUS", "RGG_A_RUS.pdf"},
      {"Групповые E RUS", "RGG_E_RUS.pdf"},
      {"Групповые На линии RUS", "RGG_LINE_RUS.pdf"},
      {"Групповые Хронометрист RUS", "RGG_CHRON_RUS.pdf"},
      {"Групповые Секретарь RUS", "S_Blank22_G.pdf"},
  }};
  return items;
}

// Leading separators are stripped because QDir::filePath returns an absolute path unchanged, which
// would leave the program folder. "\E_Blank_R_ind.doc" becomes "E_Blank_R_ind.doc" inside that
// folder.
QString blankPath(const QString& name) {
  QString n = name;
  while (n.startsWith(u'\\') || n.startsWith(u'/')) n.remove(0, 1);
  n.replace(u'\\', u'/');
  return QDir(platform::programDir()).filePath(n);
}

// True means that the file exists and shellOpen accepted it. A missing file is announced here; a
// refused open only returns false, with no message from this function.
bool BlankShow(const QString& blankName, QWidget* parent) {
  const QString path = blankPath(blankName);
  if (!QFileInfo(path).isFile()) {
    missing(blankName, parent);
    return false;
  }
  return platform::shellOpen(path);
}

void mnuBankSec_Click(QWidget* parent) { openPdfBlank(QStringLiteral("S_Blank22.pdf"), parent); }
void mnuBlancE_IND_Click(QWidget* parent) { ePanelBlank(QStringLiteral("ind"), parent); }
void mnuBlancE_GR_Click(QWidget* parent) { ePanelBlank(QStringLiteral("gr"), parent); }

frmDblank::frmDblank(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmDblank"));
  setWindowTitle(QStringLiteral("Бланки судей и секретарей"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint |
                 Qt::WindowTitleHint);
  QFont f(QStringLiteral("Arial Unicode MS"));
  f.setPointSizeF(8.25);
  setFont(f);
  using platform::twips;
  setFixedSize(twips(4065), twips(4185));

  auto* frame = new QGroupBox(QStringLiteral("Выбрать бланк"), this);
  frame->setObjectName(QStringLiteral("Frame1"));
  frame->setGeometry(twips(60), twips(60), twips(3915), twips(3615));
  List1 = new QListWidget(frame);
  List1->setObjectName(QStringLiteral("List1"));
  List1->setGeometry(twips(120), twips(240), twips(3645), twips(3210));
  for (const BlankItem& b : blankItems()) List1->addItem(QString::fromUtf8(b.caption));
  // With a row current from the start, "ОК" and Enter work before the user has picked anything.
  List1->setCurrentRow(0);
  List1->installEventFilter(this);
  connect(List1, &QListWidget::itemDoubleClicked, this, [this] { openSelected(); });

  Command1[0] = new QPushButton(QStringLiteral("ОК"), this);
  Command1[0]->setGeometry(twips(60), twips(3780), twips(1575), twips(345));
  Command1[1] = new QPushButton(QStringLiteral("Закрыть"), this);
  Command1[1]->setGeometry(twips(2400), twips(3750), twips(1575), twips(345));
  for (int i = 0; i < 2; ++i) {
    Command1[size_t(i)]->setObjectName(QStringLiteral("Command1_%1").arg(i));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then click
    // one of them.
    Command1[size_t(i)]->setAutoDefault(false);
  }
  connect(Command1[0], &QPushButton::clicked, this, [this] { openSelected(); });
  connect(Command1[1], &QPushButton::clicked, this, &QDialog::reject);
}

bool frmDblank::eventFilter(QObject* watched, QEvent* event) {
  if (watched == List1) {
    // Enter opens on release, as "ОК" does; the press must not reach the
    // dialog, whose default handling would close it.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
      auto* k = static_cast<QKeyEvent*>(event);
      if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        // A held key can send repeated releases marked as auto-repeat; skipping them opens the
        // blank once, on the real release.
        if (event->type() == QEvent::KeyRelease && !k->isAutoRepeat()) openSelected();
        return true;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

void frmDblank::openSelected() {
  const int row = List1->currentRow();
  // currentRow() is -1 when no row is current; the check must come before the cast to size_t,
  // which would turn it into a huge index.
  if (row < 0 || row >= int(blankItems().size())) return;
  tmpBlank = QString::fromUtf8(blankItems()[size_t(row)].file);
  // The result is not used: the dialog stays open either way, so another blank can be chosen.
  BlankShow(tmpBlank, this);
}

}  // namespace documents
