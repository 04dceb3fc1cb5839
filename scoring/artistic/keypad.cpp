/*
 * Turns a final score for one row into five marks that compute back to it. Typed characters pass
 * through eventFilter, clicked keys through key(), and both change the same text box. The OK
 * handler completes the text and calls SplitTotal, which hands the marks to the callback and
 * closes the window. boxFocused_ links the two inputs: it tells key() whether typed text must be
 * completed before a character is appended.
 */
#include "scoring/artistic/keypad.h"

#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "platform/numbers.h"
#include "platform/twips.h"
#include "scoring/artistic/cells.h"

using platform::twips;

namespace scoring::artistic {

// In the FIG model 13.500 gives D 12.500: the computation drops two of the four equal 9.000 marks,
// gets E = 10 - 18 / 2 = 1 and adds it back. In the simplified model 9.500 gives both D marks
// 10.500, and the average E of 1.000 is taken off again. A change to the row formulas behind
// compute() has to be mirrored here.
std::array<QString, 5> splitTotal(float total, bool fig) {
  auto three = [](float x) { return platform::formatFixed(double(x), 3); };
  if (fig) {
    const QString e = QStringLiteral("9.000");
    return {three(float(total - 1)), e, e, e, e};
  }
  const QString d = three(float(total + 1)), e = QStringLiteral("1.000");
  return {d, d, e, e, e};
}

frmTotal::frmTotal(bool fig, std::function<void(const std::array<QString, 5>&)> split,
                   QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      fig_(fig),
      split_(std::move(split)) {
  setObjectName(QStringLiteral("frmTotal"));
  setWindowTitle(QString::fromUtf8("Итоговая оценка"));
  setFixedSize(twips(1875), twips(2370));
  auto* frame = new QFrame(this);
  frame->setObjectName(QStringLiteral("Frame1"));
  frame->setFrameShape(QFrame::StyledPanel);
  frame->setGeometry(twips(0), twips(60), twips(1815), twips(1935));
  QFont big = font();
  big.setFamily(QStringLiteral("MS Sans Serif"));
  big.setPointSize(12);
  big.setBold(true);
  Text1 = new QLineEdit(frame);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->setAlignment(Qt::AlignCenter);
  Text1->setFont(big);
  Text1->setGeometry(twips(60), twips(180), twips(1665), twips(420));
  Text1->installEventFilter(this);
  OKButton = new QPushButton(QStringLiteral("OK"), this);
  OKButton->setObjectName(QStringLiteral("OKButton"));
  OKButton->setGeometry(twips(30), twips(2070), twips(885), twips(285));
  CancelButton = new QPushButton(QString::fromUtf8("Отмена"), this);
  CancelButton->setObjectName(QStringLiteral("CancelButton"));
  CancelButton->setGeometry(twips(960), twips(2070), twips(885), twips(285));
  // Enter in the box is handled there; a key button never closes the window.
  for (QPushButton* b : {OKButton, CancelButton}) b->setAutoDefault(false);
  // Digits clicked after the focus has left the box are not completed by FocusOut, so the text is
  // completed here before it is read.
  connect(OKButton, &QPushButton::clicked, this, [this] {
    normaliseText();
    SplitTotal();
  });
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  const char* captions[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", ".", "C"};
  const int lefts[] = {60, 630, 1200};
  const int tops[] = {630, 930, 1230, 1560};
  QWidget* prev = CancelButton;
  QWidget::setTabOrder(Text1, OKButton);
  QWidget::setTabOrder(OKButton, CancelButton);
  for (int k = 0; k < 12; ++k) {
    auto* b = new QPushButton(QLatin1String(captions[k]), frame);
    b->setObjectName(QStringLiteral("Command1(%1)").arg(k));
    // Three keys to a row: k = 10 lands in column 1 of row 3, at 630 and 1560.
    b->setGeometry(twips(lefts[k % 3]), twips(tops[k / 3]), twips(525), twips(285));
    b->setAutoDefault(false);
    b->setCursor(Qt::PointingHandCursor);
    if (k == 10) b->setFont(big);
    connect(b, &QPushButton::clicked, this, [this, k] { key(k); });
    QWidget::setTabOrder(prev, b);
    prev = b;
    Command1[size_t(k)] = b;
  }
  OKButton->setCursor(Qt::PointingHandCursor);
  CancelButton->setCursor(Qt::PointingHandCursor);
  Text1->setFocus();
}

void frmTotal::placeBeside(const QWidget* cell) {
  if (!cell) return;
  QPoint at = cell->mapToGlobal(QPoint(0, 0));
  at.ry() -= twips(1875) / 2;
  // Kept on the screen the cell is on.
  if (const QScreen* s = cell->screen()) {
    const QRect r = s->availableGeometry();
    // std::clamp needs an upper bound not below the lower one; std::max ensures that when the
    // window is larger than the screen.
    at.setX(std::clamp(at.x(), r.left(), std::max(r.left(), r.right() - width())));
    at.setY(std::clamp(at.y(), r.top(), std::max(r.top(), r.bottom() - height())));
  }
  move(at);
}

void frmTotal::normaliseText() {
  const QString t = normalise(Text1->text(), 2);
  // setText moves the cursor to the end and drops the undo history, so unchanged text is left
  // alone.
  if (t != Text1->text()) Text1->setText(t);
}

void frmTotal::key(int k) {
  // A key clicked while the box held the focus takes it away: what was
  // typed is completed first (9 typed, then "5" clicked, gives 9.005).
  if (boxFocused_) normaliseText();
  boxFocused_ = false;
  QString t = Text1->text();
  if (k == 11) {
    Text1->clear();
    CancelButton->setFocus();
    return;
  }
  if (k == 10) {
    if (t.contains(QLatin1Char('.'))) return;
    Text1->setText(t + QLatin1Char('.'));
  } else {
    // k = 8 gives 9 and k = 9 gives 0.
    Text1->setText(t + QString::number((k + 1) % 10));
  }
  OKButton->setFocus();
}

void frmTotal::SplitTotal() {
  const QString t = Text1->text().trimmed();
  if (t.isEmpty()) return;
  const float total = float(cellValue(t));
  // The callback runs before accept(), so an exception from it leaves the window open.
  if (split_) split_(splitTotal(total, fig_));
  accept();
}

bool frmTotal::eventFilter(QObject* o, QEvent* e) {
  if (o != Text1) return QDialog::eventFilter(o, e);
  if (e->type() == QEvent::FocusIn) {
    boxFocused_ = true;
  } else if (e->type() == QEvent::FocusOut) {
    normaliseText();
    boxFocused_ = false;
  } else if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      normaliseText();
      OKButton->click();
      return true;
    }
    // Let through before the filter below, because keys such as Backspace and Escape can carry a
    // one-character text that filterKey would otherwise judge.
    if (k->key() == Qt::Key_Escape || k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab ||
        k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Left || k->key() == Qt::Key_Right ||
        k->key() == Qt::Key_Delete || k->key() == Qt::Key_Home || k->key() == Qt::Key_End)
      return false;
    const QString typed = k->text();
    if (typed.size() != 1) return true;
    const auto c = filterKey(typed[0], Text1->text());
    if (!c) return true;
    // When filterKey answers with another character, that one is inserted at the cursor and the
    // original event is swallowed.
    if (*c != typed[0]) {
      Text1->insert(QString(*c));
      return true;
    }
  }
  return QDialog::eventFilter(o, e);
}

}  // namespace scoring::artistic
