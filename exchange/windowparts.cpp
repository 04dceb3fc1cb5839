/*
 * Builds the progress frame and the button row for the calling window and runs long work on a
 * second thread while a local event loop keeps the window painted. The builders hand their widgets
 * back through reference parameters, and the widgets belong to their Qt parents.
 */
#include "exchange/windowparts.h"

#include <QEventLoop>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

namespace exchange {

QGroupBox* progressFrame(QWidget* parent, QProgressBar*& bar, std::array<QLabel*, 3>& labels) {
  auto* frame = new QGroupBox(QStringLiteral("Прогресс"), parent);
  bar = new QProgressBar(frame);
  bar->setObjectName(QStringLiteral("ProgressBar1"));
  bar->setTextVisible(false);
  auto* column = new QVBoxLayout(frame);
  column->addWidget(bar);
  auto* row = new QHBoxLayout;
  for (int i = 0; i < 3; ++i) {
    labels[size_t(i)] = new QLabel(frame);
    labels[size_t(i)]->setObjectName(QStringLiteral("Label1(%1)").arg(i));
    // The percent label gets no stretch, so spare width goes to the other two.
    row->addWidget(labels[size_t(i)], i == 0 ? 0 : 1);
  }
  labels[0]->setText(QStringLiteral("0%"));
  reserveWidth(labels[0], QStringLiteral("100%"));
  reserveWidth(labels[2], QStringLiteral("Оставшееся время: 9999 мин. 59 сек."));
  column->addLayout(row);
  return frame;
}

void reserveWidth(QLabel* label, const QString& widest) {
  label->setMinimumWidth(label->fontMetrics().horizontalAdvance(widest) +
                         2 * (label->margin() + label->frameWidth()) + 2);
}

QBoxLayout* buttonRow(QWidget* parent, const QString& run, std::array<QPushButton*, 2>& buttons) {
  buttons[0] = new QPushButton(run, parent);
  buttons[1] = new QPushButton(QStringLiteral("Выход"), parent);
  buttons[0]->setObjectName(QStringLiteral("Command1(0)"));
  buttons[1]->setObjectName(QStringLiteral("Command1(1)"));
  buttons[0]->setDefault(true);
  auto* row = new QHBoxLayout;
  row->addWidget(buttons[0]);
  row->addWidget(buttons[1]);
  return row;
}

void runAside(const std::function<void()>& work) {
  QThread* worker = QThread::create(work);
  QEventLoop wait;
  // The signal comes from the worker's thread, so quit is queued to this one: work that ends
  // before exec starts still ends the loop.
  QObject::connect(worker, &QThread::finished, &wait, &QEventLoop::quit);
  worker->start();
  wait.exec(QEventLoop::ExcludeUserInputEvents);
  // The finished signal is sent shortly before the thread has really ended, and a QThread must not
  // be deleted while it runs.
  worker->wait();
  delete worker;
}

}  // namespace exchange
