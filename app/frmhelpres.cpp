/*
 * Shows the scoring rules for the current discipline and opens the manuals. rulesFor() picks
 * either a rich text file or, when it gives no file name, the formula boxes built into the window.
 * A file is loaded only after the window is first shown: showEvent() queues loadFile(), which
 * checks the file and the converter and then has rulesHtml() turn it into HTML through the office
 * suite. Positions are given in twips and are worked out again by layoutControls() at each resize.
 * showRules() keeps at most one such window open.
 */
#include "app/frmhelpres.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>

#include "core/mainstate.h"
#include "core/mainwindow.h"
#include "office/pdfconvert.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "platform/shell.h"
#include "platform/twips.h"

namespace app {

using platform::twips;

// The tests run in order and the first match wins, so a state with both EST and DUET set gets the
// EST file. Only a state with ART set and none of the first five flags reaches the last line,
// whose empty file name tells the window to show its formula boxes.
RulesChoice rulesFor(const core::MainState& s) {
  if (s.EST) return {QStringLiteral("RulesEST.rtf"), QStringLiteral(" (Эстетическая Гимнастика)")};
  if (s.AER) return {QStringLiteral("RulesAER.rtf"), QStringLiteral(" (Спортивная Аэробика)")};
  if (s.OFP) return {QStringLiteral("RulesOFP.rtf"), QStringLiteral(" (ОФП)")};
  if (s.MAN)
    return {QStringLiteral("RulesMAN.rtf"),
            QStringLiteral(" (Художественная Гимнастика. Мужчины)")};
  if (s.KAT) return {QStringLiteral("RulesKAT.rtf"), QStringLiteral(" (Ката Киокусинкай)")};
  if (!s.ART && (s.DUET || s.TRIO))
    return {QStringLiteral("RulesDTR.rtf"), QStringLiteral(" (Дуэты и Трио)")};
  if (!s.ART) return {QStringLiteral("Rules2.rtf"), QStringLiteral(" (Художественная Гимнастика)")};
  return {QString(), QStringLiteral(" (Споривная Гимнастика)")};
}

// Returns the converted text, or an empty string with the reason in *error, which must not be
// null. The temporary directory removes itself with all its contents on every return after it is
// made.
QString rulesHtml(const QString& rtfPath, QString* error) {
  QFile f(rtfPath);
  if (!f.open(QIODevice::ReadOnly)) {
    *error = f.errorString();
    return QString();
  }
  f.close();
  const QString program = office::findConverter();
  if (program.isEmpty()) {
    *error = QStringLiteral(
        "Для просмотра файлов правил нужен конвертер офисного пакета (soffice), "
        "он не установлен.");
    return QString();
  }
  QTemporaryDir work(QDir::tempPath() + QStringLiteral("/tarvex-rules-XXXXXX"));
  // The copy has a fixed name because the converter names its output after the source: rules.rtf
  // becomes rules.html, whatever the original was called.
  const QString source = work.filePath(QStringLiteral("rules.rtf"));
  if (!work.isValid() || !QFile::copy(rtfPath, source)) {
    *error = QStringLiteral("Не удалось прочитать файл ") + rtfPath;
    return QString();
  }
  // A profile of its own keeps this run apart from an office suite the user has open; with a
  // shared profile the call could be handed over to that running instance.
  const QString profile = work.filePath(QStringLiteral("profile"));
  QProcess proc;
  proc.setWorkingDirectory(work.path());
  proc.start(program,
             {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile).toString(),
              QStringLiteral("--headless"), QStringLiteral("--norestore"),
              QStringLiteral("--nolockcheck"), QStringLiteral("--convert-to"),
              QStringLiteral("html"), QStringLiteral("--outdir"), work.path(), source});
  // Waits up to 60 seconds and also comes back false if the program could not be started. After
  // kill() the short second wait lets the process end before its working directory is removed.
  if (!proc.waitForFinished(60000)) {
    proc.kill();
    proc.waitForFinished(3000);
    *error = QStringLiteral("Конвертер офисного пакета не ответил.");
    return QString();
  }
  // Success is judged by whether the output file is there, not by the exit code.
  QFile html(work.filePath(QStringLiteral("rules.html")));
  if (!html.open(QIODevice::ReadOnly)) {
    *error = QStringLiteral("Конвертер офисного пакета не смог прочитать файл.");
    return QString();
  }
  return QString::fromUtf8(html.readAll());
}

namespace {

void openManual(const char* file) {
  platform::shellOpen(platform::programFile(QString::fromUtf8(file)));
}

QTextEdit* formulaBox(QWidget* parent, const QColor& color, const QStringList& lines) {
  auto* t = new QTextEdit(parent);
  t->setReadOnly(true);
  t->setFrameShape(QFrame::NoFrame);
  t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QFont f(QStringLiteral("Times New Roman"), 18);
  f.setBold(true);
  t->setFont(f);
  QPalette pal = t->palette();
  pal.setColor(QPalette::Text, color);
  t->setPalette(pal);
  t->setPlainText(lines.join(QLatin1Char('\n')));
  // setAlignment() works on the paragraphs in the selection, so all the text is selected first;
  // otherwise only the paragraph with the cursor would be centred. The selection is then cleared
  // through a copy of the cursor, which counts only once it is set back.
  t->selectAll();
  t->setAlignment(Qt::AlignCenter);
  QTextCursor c = t->textCursor();
  c.clearSelection();
  t->setTextCursor(c);
  t->hide();
  return t;
}

}  // namespace

void mnuHelpFilePDF_Click() { openManual("Velsko_UserManual25.pdf"); }
void mnuNetManual_Click() { openManual("ManualTarvexOrganizer.pdf"); }
void mnuHelpFilePDF_FIN_Click() { openManual("Velsko_UserManua_Finall.pdf"); }

frmHelpRes::frmHelpRes(const core::MainState& s, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmHelpRes"));
  // The window deletes itself when closed, so it has to be created with new, as showRules() does.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  QFont dialogFont(QStringLiteral("Arial Unicode MS"));
  dialogFont.setPointSizeF(8.25);
  setFont(dialogFont);
  resize(twips(10200), twips(8730));

  Picture1 = new QWidget(this);
  Picture1->setGeometry(twips(30), twips(60), twips(10125), twips(8055));
  RichTextBox1 = new QTextBrowser(Picture1);
  RichTextBox1->setGeometry(twips(-30), 0, twips(10095), twips(8115));
  RichTextBox1->setOpenExternalLinks(true);
  Text1[0] = formulaBox(Picture1, QColor(0, 0, 128),
                        {QStringLiteral("В программе используется следующий "),
                         QStringLiteral("алгоритм подсчета итоговых оценок (для ДЮСШ):"), QString(),
                         QStringLiteral("Оценка=(D1+D2)/2-(E1+E2+E3)/3-Сбавка")});
  Text1[0]->setGeometry(twips(210), twips(930), twips(9675), twips(1935));
  Text1[2] =
      formulaBox(Picture1, QColor(0, 0, 128),
                 {QStringLiteral("В программе используется следующий "),
                  QStringLiteral("алгоритм подсчета итоговых оценок (по правилам ФИЖ):"), QString(),
                  QStringLiteral("Оценка=D+(10-(среднее арифметическое 2-х средних "),
                  QStringLiteral("оценок Е))-Сбавка"),
                  QStringLiteral("(Допускается количество судей Е - 2,3,4)")});
  Text1[2]->setGeometry(twips(210), twips(510), twips(9675), twips(2505));
  Text1[1] = formulaBox(Picture1, QColor(0, 128, 0),
                        {QStringLiteral("Распределение мест в программе осуществляется "),
                         QStringLiteral("следующим образом:"), QString(),
                         QStringLiteral("1. Если общие оценки совпадают, то место делится между "),
                         QStringLiteral("спортсменами."),
                         QStringLiteral("Пропускать или не пропускать следующую позицию, "),
                         QStringLiteral("указывается в настройках соревнования, вкладка "),
                         QStringLiteral("\"Ранжирование\" (1-1-2 или 1-1-3)"), QString(),
                         QStringLiteral("2. При равных баллах в отдельных видах, лучшее место "),
                         QStringLiteral("занимает спортсмен у которого выше балл в многоборье")});
  Text1[1]->setGeometry(twips(210), twips(3000), twips(9705), twips(4725));

  Command1 = new QPushButton(QStringLiteral("OK"), this);
  Command1->setGeometry(twips(4200), twips(8220), twips(2055), twips(435));
  connect(Command1, &QPushButton::clicked, this, &QDialog::close);

  const RulesChoice choice = rulesFor(s);
  setWindowTitle(QStringLiteral("Правила подсчета оценок") + choice.captionSuffix);
  file_ = choice.file;
  if (file_.isEmpty()) {
    RichTextBox1->hide();
    // Boxes 0 and 2 hold two versions of the formula in the same area, so only one may be shown;
    // box 1, on sharing places, stands below either.
    Text1[s.ART_FIG ? 2 : 0]->show();
    Text1[1]->show();
    return;
  }
  // The file is read once the window stands, so that a message about it
  // comes over the rules window rather than before it.
}

void frmHelpRes::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // A window can get further show events, for instance after being minimised. The flag is set
  // before the timer is started, so the file is loaded once at most.
  if (loaded_ || file_.isEmpty()) return;
  loaded_ = true;
  QTimer::singleShot(0, this, &frmHelpRes::loadFile);
}

void frmHelpRes::loadFile() {
  layoutControls();  // the frame is known now
  const QString path = platform::programFile(file_);
  auto damaged = [this] {
    platform::msgBox(
        QStringLiteral("Файл ") + file_ + QStringLiteral(" поврежден или отсутствует или открыт!"),
        platform::Buttons::Ok, platform::Icon::Critical, QString(), this);
  };
  QFile probe(path);
  if (!QFileInfo(path).isFile() || !probe.open(QIODevice::ReadOnly)) {
    damaged();
    return;
  }
  probe.close();
  // Checked here, ahead of rulesHtml(), so that a missing converter is not reported as a damaged
  // file.
  if (office::findConverter().isEmpty()) {
    // Without the office suite the rich text cannot be shown: say so here.
    RichTextBox1->setPlainText(
        QStringLiteral("Для просмотра файлов правил нужен конвертер офисного пакета (soffice); он "
                       "не установлен."));
    return;
  }
  QString error;
  const QString html = rulesHtml(path, &error);
  if (html.isEmpty()) {
    damaged();
    return;
  }
  RichTextBox1->setHtml(html);
}

// The resize() in the constructor sends no event while the window is hidden; Qt delivers it before
// the first show, when the widgets used by layoutControls() already exist.
void frmHelpRes::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  layoutControls();
}

void frmHelpRes::layoutControls() {
  // Outer size in twips, as the layout rules count it. Before the window
  // manager has framed the window (and with none) the frame is not known or
  // has no title bar: count a usual border and title bar, else the rules
  // leave a wide empty band under "OK".
  int fw = frameGeometry().width() - width(), fh = frameGeometry().height() - height();
  if (fh < twips(300)) {
    fw = twips(120);
    fh = twips(420);
  }
  // With a client area of 10200 by 8730 and the assumed frame of 120 by 420, w is 10320 and h is
  // 9150. Picture1 then becomes 10045 by 7980 and ends at 8040, and the button starts at 8105,
  // just below it.
  const int w = int(platform::toTwips(width() + fw));
  const int h = int(platform::toTwips(height() + fh));
  // In a very small window the differences would be negative, so the last usable size is kept.
  if (w - 275 > 0 && h - 1170 > 0) {
    Picture1->resize(twips(w - 275), twips(h - 1170));
    RichTextBox1->resize(Picture1->size());
  }
  const int top = h - 1045;
  if (top > 0) Command1->move(width() / 2 - Command1->width() / 2, twips(top));
  for (QTextEdit* t : Text1) {
    const int tw = RichTextBox1->width() - twips(120);
    if (tw > 0) t->resize(tw, t->height());
  }
}

void showRules(QWidget* owner) {
  // The pointer becomes null by itself when the closed window is deleted, so the next call builds
  // a new one for the state at that time.
  static QPointer<frmHelpRes> open;
  if (open) {
    open->raise();
    open->activateWindow();
    return;
  }
  open = new frmHelpRes(core::state(), owner);
  open->show();
}

}  // namespace app
