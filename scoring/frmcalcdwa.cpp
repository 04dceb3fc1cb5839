/*
 * Lets the user choose between the average and the sum of the two D panels, and keeps the choice.
 * The dialog starts on the option passed in, and its save button writes the setting before closing
 * with acceptance. The calling function then copies the option into the open score panel, so that
 * the panel and the setting agree. No score is calculated here.
 */
#include "scoring/frmcalcdwa.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/mainwindow.h"
#include "core/settingkeys.h"
#include "platform/settings.h"
#include "scoring/panel.h"

namespace scoring {

frmCalcD_WA::frmCalcD_WA(int option, QWidget* parent) : QDialog(parent), option_(option) {
  setObjectName(QStringLiteral("frmCalcD_WA"));
  setWindowTitle(QStringLiteral("Расчет оценки D для упражнений БП"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  auto* v = new QVBoxLayout(this);
  auto* frame = new QGroupBox(
      QStringLiteral("Алгоритм расчета оценки D для упражнений БП (для индивидуальных!)"), this);
  frame->setObjectName(QStringLiteral("Frame1"));
  auto* fv = new QVBoxLayout(frame);
  const QString texts[2] = {
      QStringLiteral("Среднее арифмитическое оценок: (DB1DB2 + DB3DB4)/2 (Росс. Правила)"),
      QStringLiteral("Сумма оценок: DB1DB2 + DB3DB4 (Правила ФИЖ)")};
  for (int i = 0; i < 2; ++i) {
    Option1[i] = new QRadioButton(texts[i], frame);
    Option1[i]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
    fv->addWidget(Option1[i]);
  }
  // Any value other than 1 selects the average.
  Option1[option == 1 ? 1 : 0]->setChecked(true);
  v->addWidget(frame);
  auto* h = new QHBoxLayout;
  h->addStretch();
  auto* save = new QPushButton(QStringLiteral("Сохранить"), this);
  save->setObjectName(QStringLiteral("Command1(0)"));
  auto* cancel = new QPushButton(QStringLiteral("Отмена"), this);
  cancel->setObjectName(QStringLiteral("Command1(1)"));
  h->addWidget(save);
  h->addWidget(cancel);
  v->addLayout(h);
  connect(save, &QPushButton::clicked, this, [this] {
    // Button index and stored value are the same: 0 average, 1 sum. For panels of 4.0 and 5.0 that
    // means 4.5 or 9.0.
    option_ = Option1[1]->isChecked() ? 1 : 0;
    platform::settings::write(core::keys::CalcDWA, QString::number(option_));
    accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  setFixedSize(sizeHint());
}

void CalcD_WA() {
  ScorePanel* p = ScorePanel::get();
  core::MainWindow* mw = core::mainWindow();
  frmCalcD_WA dlg(p ? p->calcDWA : 0, mw ? mw->widget() : nullptr);
  // Without a score panel the dialog starts on 0 and the choice lives only in the setting. A
  // cancelled dialog leaves the panel's option alone.
  if (dlg.exec() == QDialog::Accepted && p) p->calcDWA = dlg.option();
}

}  // namespace scoring
