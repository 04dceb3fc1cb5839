#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "network/markstable.h"
#include "network/protocol.h"
#include "platform/dialogs.h"

class QTcpServer;
class QTcpSocket;

// The secretary's server for the judges' workplaces: accepts connections,
// numbers them from 1 in order of arrival (never reused), answers and
// relays messages, writes received marks into the table and keeps the
// counts and the chief judge's state. The window shows what it holds.
namespace network {

inline constexpr quint16 kDefaultPort = 1001;
// Nothing more for this long after a read ends the message that waits;
// one that still lacks a field waits the longer time.
inline constexpr int kQuietMs = 15;
inline constexpr int kStaleMs = 1000;

// The port to listen on: TARVEX_NET_PORT when set (0: any free port), else
// the setting "NetPort" (1001 unless changed).
quint16 configuredPort();

class JudgeServer : public QObject {
  Q_OBJECT

 public:
  // What the server needs of the window; unset hooks do nothing (a chief
  // with no one to allow it stays a judge).
  struct Hooks {
    std::function<void()> beep;
    std::function<void(const QString& text, platform::Icon icon)> box;
    // The secretary lets this connection act as the chief judge.
    std::function<bool(int index, const QString& address)> allowChief;
  };

  explicit JudgeServer(QObject* parent = nullptr);
  ~JudgeServer() override;

  void setHooks(Hooks h) { hooks_ = std::move(h); }
  // Starts listening; false with listenError() when the port is refused.
  bool listen(quint16 port);
  bool listening() const;
  QString listenError() const { return listenError_; }
  quint16 port() const;

  // The one-second check: recounts the connections and the chief's.
  void checkConnection();
  // The table as it stands, to each connected chief workplace.
  void sendMainFormat();
  // Sends one message; false when the connection is not open.
  bool send(int index, const QString& text);
  bool connected(int index) const;
  bool isChief(int index) const;
  QString peerAddress(int index) const;
  // To every connected workplace, to the judges only, to the chiefs only;
  // each returns how many were sent.
  int sendToAll(const QString& text);
  int sendToJudges(const QString& text);
  int sendToChiefs(const QString& text);
  // The program closes: "SrvCanceled" to every workplace, then all closed.
  void shutdown();
  // A row's mark changed (judge, chief or secretary): an approval given
  // before no longer covers the table.
  void markChanged();

  // The table of the current performance and the window state the
  // protocol reads.
  MarksTable table;
  QString txtSendData;       // the performance of the table
  QString PerformanceGroup;  // the group title
  QString title;             // the group title as shown (with ". " once requested)
  QString status;            // first panel of the window's status bar
  int SocketCount = 0;
  int ConnectedCount = 0;
  bool ChiefConnected = false;
  bool MarksApproved = false;

 signals:
  // The counts, the chief's state, the approval or the status changed.
  void stateChanged();
  // A row of the table changed over the network.
  void rowChanged(int row);

 private:
  struct Conn;
  void accept();
  void readFrom(int index, Decoder::Quiet quiet);
  void handle(int index, const Message& m);
  void beep();
  void box(const QString& text, platform::Icon icon);
  void setConnected(int count);

  Hooks hooks_;
  QTcpServer* server_;
  QString listenError_;
  std::vector<std::unique_ptr<Conn>> conns_;  // element i-1 is connection i
  std::vector<bool> chief_;                   // by connection index
  QSet<QString> allowedChiefs_;               // addresses the secretary allowed
  QTimer timer1_;
};

}  // namespace network
