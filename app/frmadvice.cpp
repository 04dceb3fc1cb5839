/*
 * Shows the usage tips one at a time in a window of fixed size. The constructor builds the
 * widgets, loads the tips from adviceTexts(), runs through them all once to measure the window,
 * and then returns to the first. From then on the two stepping buttons call ShowTip() with the
 * neighbour of current_, and ShowTip() alone changes the text, the counter and the state of the
 * buttons. The tick box is read from the settings at construction and written back in done().
 */
#include "app/frmadvice.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/icons.h"
#include "core/settingkeys.h"
#include "platform/clicks.h"
#include "platform/shell.h"

namespace app {

// The order matters, because ShowTip() treats the ends of the list specially: the first tip
// finishes with a colon and is followed by the toolbar picture, and the last one introduces the
// questions page and the support address. New tips therefore belong between these two. The counter
// and the stepping limits follow the length of the list. The four returns in the last tip leave
// three empty lines between its two sentences.
QStringList adviceTexts() {
  const QString cr = QStringLiteral("\r");
  return {
      QStringLiteral("Для выставления и просмотра оценок спортсменов выберите группу или поток "
                     "и нажмите кнопку 'Оценки судей' на панели инструментов:"),
      QStringLiteral(
          "Большинство функций для работы с объектами (соревнование, дата, группа, поток, "
          "спортсменка) доступны через контекстные меню (правая кнопка мыши на выбранном "
          "объекте)."),
      QStringLiteral(
          "Кнопки перемещения спортсменки в таблице 'Сдвиг вверх/вниз' доступны, "
          "когда выбран конкретный Поток (желтая папка), и Группа (символ спортсмена). ") +
          cr +
          QStringLiteral(
              " В группе перемещение спортсмена возможно только в пределах одного потока."),
      QStringLiteral("Если спортсмен по какй-то причине не выступает, то не обязательно удалять "
                     "его из списка участников.") +
          cr +
          QStringLiteral(
              "Особенно это актуально в том случае, если спортмен выступал в 1-й день и "
              "не выступвл во 2-й. Если Вы удалите его из 2-го дня и сформируете Итоговый протокол "
              "по второму дню, то он и его результаты за 1-й день в протокол не попадут. Если "
              "просто "
              "снимете галку, то попадут."),
      QStringLiteral(
          "При вводе оценок в таблице оценок можно ввести, например 45 или 05 "
          "- при переходе на другую ячейку (Enter, Tab, мышка), число автоматически преобразуется "
          "в 4.50 и 0.50 соответственно.") +
          cr +
          QStringLiteral("Если требуется выставить оценку D больше 10, то следует ввести, "
                         "например, '11.0', тогда оценка сохранится как '11.00'"
                         "(если ввести просто '11', программа автоматически переведет в '1.10')."),
      QStringLiteral(
          "Если вид не заявлен заранее, "
          "а во время соревнований спортсмен, по какой-то причине, выступает с 'незаявленным' "
          "видом, можно смело выставлять оценки по незаявленному виду, оценка в любом случае "
          "попадет в Итоговый протокол. (подсветка заявленных элементов введена исключительно "
          "для удобства секретаря)"),
      QStringLiteral(
          "Пользоваться функцией 'Пересоздать группу' следует только в крайних "
          "случаях, когда требуется внести какие-то принципиальные изменения. "
          "При пересоздании группы удаляются все оценки группы  (если были выставлены) "
          "и все виды для спортменов приводятся в соответствие с общими настройками группы. ") +
          cr +
          QStringLiteral("Добавить, удалить, перенести спортсменов из потока в поток, "
                         "добавить/удалить потоки и т.д. можно из главного окна программы, через "
                         "контекстные меню "
                         "Для переноса или коапирования группы на другую дату, в контекстном меню "
                         "группы есть соответствующие пункты."),
      QStringLiteral("Если вам не нужны все колонки в таблице участников, то скрыть "
                     "неиспользуемые и определить порядок колонок можно через 'Настроить вид', "
                     "кнопка  'Настроить колонки' (или через контекстное меню спортсмена)"),
      QStringLiteral(
          "При загрузке групповых из Excel загружаются ТОЛЬКО названия команд (без состава)."
          "Состав групповой команды можно ввести потом, вручную или из файла Excel, в форме "
          "'Создание групп и потоков' или в карточке команды  в главном окне (двойной щелчок по "
          "команде или через меню)"),
      QStringLiteral("После того, как вы создадите свое первое соревнование, вы можете удалить все "
                     "демо-сревнования из программы. "
                     "В принципе, количество соревнований в программе не ограничено."),
      QStringLiteral("Более подробно Вы можете ознакомиться с возможными проблемами на "
                     "сайте программы, на страничке:") +
          cr + cr + cr + cr + QStringLiteral("Или напишите письмо с вопросами на почту:"),
  };
}

namespace {

// A light bulb: the window's own picture.
QPixmap bulbPicture() {
  // The coordinates assume this 48 by 48 canvas, and later shapes cover earlier ones. The glass
  // spans 4 to 32 vertically and the socket starts at 31, so the socket hides the lower edge of
  // the glass. The gradient is centred at (20, 16), up and left of the glass centre (24, 18),
  // which puts the highlight off centre. The two filament lines come last and meet at that centre.
  QPixmap pm(48, 48);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QRadialGradient g(QPointF(20, 16), 18);
  g.setColorAt(0, QColor(255, 250, 200));
  g.setColorAt(1, QColor(245, 200, 40));
  p.setBrush(g);
  p.setPen(QPen(QColor(150, 110, 10), 1.5));
  p.drawEllipse(QRectF(10, 4, 28, 28));
  p.setBrush(QColor(150, 150, 160));
  p.setPen(QPen(QColor(90, 90, 100), 1.2));
  p.drawRoundedRect(QRectF(17, 31, 14, 10), 2, 2);
  p.drawLine(QPointF(17, 35), QPointF(31, 35));
  p.drawLine(QPointF(17, 38), QPointF(31, 38));
  p.setPen(QPen(QColor(200, 140, 0), 1.4));
  p.drawLine(QPointF(21, 30), QPointF(24, 18));
  p.drawLine(QPointF(27, 30), QPointF(24, 18));
  return pm;
}

}  // namespace

frmAdvice::frmAdvice(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmAdvice"));
  setWindowTitle(QStringLiteral("Полезные советы (доступны в меню \"Справка\")"));
  // A fixed dialog frame: a title and a close button, nothing to minimise
  // or maximise.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);

  Image1 = new QLabel(this);
  Image1->setPixmap(bulbPicture());
  Image1->setAlignment(Qt::AlignTop);

  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setWordWrap(true);
  Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  Label1->setFrameShape(QFrame::Box);
  // A label does not paint its own background by default; without this the tooltip colour set in
  // the palette below would not show.
  Label1->setAutoFillBackground(true);
  Label1->setMargin(8);
  Label1->setMinimumSize(460, 190);
  {
    // palette() gives no direct access for changes, so a copy is edited and set back.
    QPalette pal = Label1->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::ToolTipBase));
    pal.setColor(QPalette::WindowText, QColor(0, 0, 192));
    Label1->setPalette(pal);
  }

  Image2 = new QLabel(this);
  Image2->setPixmap(icons::toolbarPicture(11).pixmap(32, 32));
  Image2->setAlignment(Qt::AlignCenter);

  Label3 = new QLabel(QStringLiteral("\"Частые вопросы\""), this);
  Label3->setAlignment(Qt::AlignCenter);
  Label3->setCursor(Qt::PointingHandCursor);
  Label3->setStyleSheet(QStringLiteral("color: #0000c0; text-decoration: underline;"));
  // The click on this label is answered in eventFilter(), since a QLabel has no clicked signal.
  platform::takeClicks(Label3, this);

  // The address is read once, here. ShowTip() and the copy button go by the text of this field,
  // not by the setting, so a later change of the setting appears only in a new window.
  Text1 = new QLineEdit(core::keys::read(SupportMail), this);
  Text1->setReadOnly(true);
  Text1->setFrame(false);
  Text1->setAlignment(Qt::AlignCenter);
  Text1->setStyleSheet(QStringLiteral("color: #0000c0; background: transparent;"));

  Command2 = new QToolButton(this);
  Command2->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
  Command2->setToolTip(QStringLiteral("Копировать адрес почты"));
  connect(Command2, &QToolButton::clicked, this, [this] {
    QApplication::clipboard()->clear();
    QApplication::clipboard()->setText(Text1->text());
  });

  Label2 = new QLabel(this);
  QFont bold = Label2->font();
  bold.setBold(true);
  Label2->setFont(bold);

  Check1 = new QCheckBox(QStringLiteral("Не показывать советы при запуске программы"), this);
  // The indices do not follow the order on screen: 0 is next, 1 is previous and 2 is close, while
  // the row below is laid out as 1, 0, 2. ShowTip() enables and disables by these indices. All
  // three have to be created before the loop that sets their widths.
  Command1[1] = new QPushButton(QStringLiteral("<<Предыдущий совет"), this);
  Command1[0] = new QPushButton(QStringLiteral("Следующий совет>>"), this);
  Command1[2] = new QPushButton(QStringLiteral("Закрыть"), this);
  Command1[0]->setDefault(true);
  // Room around the captions, which the style's own size leaves tight.
  for (QPushButton* b : Command1)
    b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) +
                       3 * b->fontMetrics().averageCharWidth());
  // The steps are worked out from current_ at the time of the click, so the lambdas need no update
  // when the tip changes.
  connect(Command1[0], &QPushButton::clicked, this, [this] { ShowTip(current_ + 1); });
  connect(Command1[1], &QPushButton::clicked, this, [this] { ShowTip(current_ - 1); });
  connect(Command1[2], &QPushButton::clicked, this, &QDialog::accept);

  auto* mail = new QHBoxLayout;
  mail->addStretch();
  mail->addWidget(Text1, 1);
  mail->addWidget(Command2);
  mail->addStretch();

  auto* tip = new QVBoxLayout;
  tip->addWidget(Label1, 1);
  tip->addWidget(Image2);
  tip->addWidget(Label3);
  tip->addLayout(mail);

  auto* top = new QHBoxLayout;
  top->addWidget(Image1);
  top->addLayout(tip, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Label2);
  buttons->addStretch();
  buttons->addWidget(Command1[1]);
  buttons->addWidget(Command1[0]);
  buttons->addWidget(Command1[2]);

  auto* v = new QVBoxLayout(this);
  v->addLayout(top, 1);
  v->addWidget(Check1);
  v->addLayout(buttons);

  Label3->hide();
  Text1->hide();
  Command2->hide();
  Command1[1]->setEnabled(false);

  tips_ = adviceTexts();
  // Index of the last tip, taken from the list so that it replaces the default in the class:
  // eleven tips give 10. It has to be set before the first call of ShowTip(), which checks its
  // argument against it.
  last_ = int(tips_.size()) - 1;
  // Stays 0 if the read below throws, which leaves the box unticked.
  int show = 0;
  try {
    show = core::keys::read(core::keys::ShowAdvice);
  } catch (...) {
    // An unreadable setting shows the first tip, as with none stored.
  }
  // Despite the name of the key, a value other than 0 ticks the box that says not to show the tips
  // at start.
  Check1->setChecked(show != 0);
  // Fixed at the size the largest tip needs.
  QSize size;
  // Each tip is put into the window for a trial, because the height of the wrapped text and the
  // set of visible widgets differ from tip to tip. expandedTo() keeps the larger width and the
  // larger height separately, so hints of 500 by 300 and 480 by 340 give 500 by 340. The last tip
  // is measured with its link and address if they are set.
  for (int p = 0; p <= last_; ++p) {
    ShowTip(p);
    size = size.expandedTo(sizeHint());
  }
  setFixedSize(size);
  ShowTip(0);
}

// p counts from 0. An index outside the list is ignored and leaves the current tip in place, so
// stepping past either end does nothing even if a button were still enabled.
void frmAdvice::ShowTip(int p) {
  if (p < 0 || p > last_) return;
  current_ = p;
  // Carriage returns in the tips break lines.
  Label1->setText(QStringLiteral("\n") +
                  QString(tips_[p]).replace(QLatin1Char('\r'), QLatin1Char('\n')));
  // The reader counts from 1: index 0 of eleven tips reads as 1 of 11, index 10 as 11 of 11.
  Label2->setText(QStringLiteral("Совет %1 из %2").arg(p + 1).arg(last_ + 1));
  if (p == 0) {
    Image2->show();
  } else if (p < last_) {
    // A middle tip can be reached from either end, so it hides the extras of both the first and
    // the last tip.
    Image2->hide();
    Label3->hide();
    Text1->hide();
    Command2->hide();
  } else {
    // The link and the address show only once the installation has them.
    Label3->setVisible(!core::keys::read(FaqUrl).isEmpty());
    // The copy button goes with the address: both show or hide by the same test, so there is never
    // a button with nothing to copy.
    Text1->setVisible(!Text1->text().isEmpty());
    Command2->setVisible(!Text1->text().isEmpty());
    Image2->hide();
  }
  // At either end the button that would leave the list is disabled; with a single tip both would
  // be.
  Command1[0]->setEnabled(p != last_);
  Command1[1]->setEnabled(p != 0);
}

// The setting is read again at the click, and an empty one opens nothing. The release of the mouse
// button over the link is swallowed either way; other events go on to QDialog.
bool frmAdvice::eventFilter(QObject* o, QEvent* e) {
  if (o == Label3 && e->type() == QEvent::MouseButtonRelease) {
    const QString url = core::keys::read(FaqUrl);
    if (!url.isEmpty()) platform::shellOpen(url);
    return true;
  }
  return QDialog::eventFilter(o, e);
}

// accept(), Escape and the close button of the title bar all end in done(), so the choice in the
// tick box is stored however the window is closed. The write comes before the base call, which
// hides the dialog and ends exec().
void frmAdvice::done(int r) {
  core::keys::write(core::keys::ShowAdvice, Check1->isChecked() ? 1 : 0);
  QDialog::done(r);
}

}  // namespace app
