#pragma once

#include <QDialog>
#include <QPointer>
#include <array>
#include <functional>

#include "network/journal.h"
#include "network/notices.h"
#include "network/performance.h"
#include "network/server.h"
#include "network/transfer.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStatusBar;

namespace core {
class Commands;
}

namespace network {

// The secretary's network window: the server, the table of received marks
// of the performance selected in the main window, the request of marks and
// the messages. Loaded hidden at start-up in the network edition and kept
// until the program closes; closing it only hides it.
class frmWinsock : public QDialog {
 public:
  // The loaded window, or nullptr.
  static frmWinsock* instance();
  // Loads the window hidden (once): the server listens from now on.
  static frmWinsock* load();

  explicit frmWinsock(QWidget* parent = nullptr);
  ~frmWinsock() override;

  JudgeServer& server() { return server_; }
  // The boxes of what the workplaces send, shown one at a time.
  Notices& notices() { return notices_; }
  MarksTable& table() { return server_.table; }

  // What the window reads of the main window; tests set their own.
  std::function<MainView()> readMain;
  // The score panel as the transfer sees it: what is marked, and its cells.
  // They default to the main window's panel; tests set their own.
  std::function<TransferPoint()> transferPoint;
  std::function<QString(const Cell&)> readCell;
  std::function<void(const Cell&, const QString&)> writeCell;

  // "Записать оценки в таблицу оценок": the marks into the score panel,
  // computed and saved, and into the journal, as one change.
  void SendResults();

  // The window became active: load the selected performance when it
  // changed. False when the secretary kept the old table (the window hides).
  bool activate();
  void ClearTable();
  void FormatTable();
  void Command1_Click();  // hide
  void Command2_Click();  // request of marks
  void Command4_Click();  // message to all judges
  void Command6_Click();  // message to the chief judge
  void mnuSend_Click();   // message to the workplace of PopupRow
  void PlayBeep();
  // Shows the table and the state as the server holds them.
  void showRow(int r);
  void showState();

  QString PerformanceText, PerformanceMember, PerformanceEventKey, PerformanceEventName;
  // GIRL_KEY of the entry whose performance the table holds.
  QString PerformanceKey;
  int KatStage = 0;
  bool MarksWritten = false;
  bool FreshTable = false;
  int PopupRow = 0;
  // The panel state the table was laid out for, read by the transfer.
  MainView laidOutFor;

  QLineEdit* txtSendData;
  QLabel *Label1, *Label9, *Label5, *Label6, *Label11, *Label12, *status;
  // The second panel: the counts of a crowd against the server's limits
  // while it lasts.
  QLabel* crowd;
  // The third: relays left out for want of room at their receiver.
  QLabel* relays;
  std::array<QLabel*, kRows> Label2{};
  std::array<QLineEdit*, kRows> txtOutput{};
  std::array<QLabel*, kRows> icon{};
  std::array<QLineEdit*, kRows> Text3{};
  std::array<QLineEdit*, 3> Text1{};
  std::array<QPushButton*, 3> Command5{};
  QLineEdit *Text2, *Text4, *Text5;
  QCheckBox* Check1;
  QPushButton *Command1, *Command2, *Command3, *Command4, *Command6;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void changeEvent(QEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;
  void reject() override;

 private:
  void build();
  bool activateImpl();
  void getIP();
  bool sendFailed();
  int rowOf(QObject* o, const std::array<QLineEdit*, kRows>& cells) const;
  void cellLeft(int r);

  Notices notices_;
  JudgeServer server_;
  JournalSession journaled_;  // what this table's transfers journaled
  QScrollArea* scroll_ = nullptr;
  bool activating_ = false;
};

// Registers frmWinsock.Load, frmWinsock (shown modally), the network button
// Command5_Click and frmWinsock.mnuSend_Click.
void registerWinsock(core::Commands& commands);

}  // namespace network
