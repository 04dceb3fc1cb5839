#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "network/crowdnotice.h"
#include "network/door.h"
#include "network/markstable.h"
#include "network/places.h"
#include "network/protocol.h"
#include "network/schedule.h"
#include "platform/dialogs.h"

struct ServerProbe;
class QTcpServer;
class QTcpSocket;

// The secretary's server for the judges' workplaces: accepts connections,
// numbers them from 1 in order of arrival (never reused), answers and
// relays messages, writes received marks into the table and keeps the
// counts and the chief judge's state. The window shows what it holds.
namespace network {

inline constexpr quint16 kDefaultPort = 1001;

// What one peer, or a crowd of them, may cost the server.
struct Limits {
  // Connections open at once (fewer when the system allows the program
  // fewer open files: see fileRoom()), and from one address.
  int total = 256;
  int perAddress = 32;
  // Reads of one connection handled as they come within one slice of
  // time; further ones wait for the slice's end and are read together. A
  // workplace sends one message per send, a few a second at most.
  int readsPerSlice = 8;
  int sliceMs = 100;
  // Connections taken within one slice while a limit is reached (each
  // closes another or is refused); later ones wait in the system's queue
  // until the slice ends, in the order they came, so a crowd that comes
  // back as soon as it is closed costs little and a judge still gets in.
  // 480 a second: more than a flood of 440 newcomers a second brings.
  int crowdedPerSlice = 48;
  // A connection that gives way still gets what the server wrote to it (an
  // "errField" for the mark just read): for this long at most, so that a
  // peer that never reads holds nothing; at most `total` such at once.
  int closingMs = 1000;
  // What the server does for its peers within one stretch of time, at
  // most: this long taking newcomers (with the reading that makes room for
  // them), and as long reading what came. Over it, the rest waits for the
  // stretch's end, so that the window, the one-second check and the judges
  // always get their turn however costly a crowd makes each connection.
  int workMs = 25;
  int workSliceMs = 100;
  // Bytes written to one connection and not yet taken by the system, at
  // most: a peer that never reads is closed rather than kept in memory,
  // as a message over the decoder's cap is. What it delivered stays.
  // Relays of others' words have as much again of their own, and one that
  // finds it taken is left out: they never close their receiver.
  int unsentMax = 64 * 1024;
  // Newcomers the server holds in its own queue, at most (fewer when the
  // system allows the program fewer open files); who is taken first and
  // who gives way when it is full: see Places.
  int waiting = 1024;
  // Chief judge's questions waiting for the secretary at once; further
  // askers are asked in their turn and until then are workplaces like any.
  int chiefQuestions = 4;
};

// Connections the server may hold open at once and newcomers it may keep
// waiting, within the open files the system allows the program (see
// fileRoom() in server.cpp).
struct FileRoom {
  int places = 0;
  int waiting = 0;
};
FileRoom fileRoom(int total, int waiting);

// The port to listen on: TARVEX_NET_PORT when set (0: any free port), else
// the setting "NetPort" (1001 unless changed).
quint16 configuredPort();

class JudgeServer : public QObject {
  Q_OBJECT

 public:
  // What the server needs of the window; unset hooks do nothing (a chief
  // with no one to allow it stays a judge). None of them may wait for the
  // secretary: the server goes on while a box is open.
  struct Hooks {
    std::function<void()> beep;
    // A box for the secretary: a message, a warning about received data.
    std::function<void(const QString& text, platform::Icon icon)> box;
    // A box of a stranger's (a connection that keeps no place, from an
    // address not known as a workplace): shown behind the workplaces'.
    // Unset, it goes to `box`.
    std::function<void(const QString& text, platform::Icon icon)> strangerBox;
    // Asks whether this connection may act as the chief judge; `answer`
    // is called with the secretary's reply, now or later.
    std::function<void(int index, const QString& address, std::function<void(bool)> answer)>
        askChief;
    // Connections refused or closed by the limits. The first of a crowd
    // comes `fresh` (the one box); while the crowd lasts its counts come
    // again, at most once a second; once it is over the text is empty.
    std::function<void(const QString& text, bool fresh)> limitsReached;
    // A box said once per crowd of its kind (`key`): `fresh` for the first,
    // then its text again with the counts while it waits. Unset, the
    // first goes to `box`.
    std::function<void(const QString& key, const QString& text, bool fresh)> notice;
  };

  explicit JudgeServer(QObject* parent = nullptr);
  ~JudgeServer() override;

  void setHooks(Hooks h) { hooks_ = std::move(h); }
  void setLimits(const Limits& l);
  // The server's clock in ms (a steady one unless a test sets its own).
  void setClock(std::function<qint64()> now) { now_ = std::move(now); }
  const Limits& limits() const { return limits_; }
  // Starts listening; false with listenError() when the port is refused.
  // A refused port is tried again with every one-second check until it is
  // open (another program let it go), so the server still comes up.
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
  // The peer's address as people write it ("127.0.0.1", never
  // "::ffff:127.0.0.1"); empty once the connection is gone.
  QString peerAddress(int index) const;
  // Connections held now (open, or closed and not yet tidied up).
  int openConnections() const { return int(conns_.size()); }
  // Newcomers in the server's own queue, not yet taken.
  int waitingConnections() const { return places_.waiting(); }
  // Bytes written to the connections and not yet handed to the system.
  qint64 unsentBytes() const;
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
  // Workplaces connected: each as it is taken, until it signs off, goes or
  // is closed by the server; the one-second check counts them again.
  int ConnectedCount = 0;
  bool ChiefConnected = false;
  bool MarksApproved = false;
  // Connections refused by the limits, and ones closed to make room (none
  // of them a judge's), in all.
  int refused = 0;
  int evicted = 0;
  // Connections closed for a message over the cap, in all.
  int oversized = 0;
  // Connections closed for more waiting unsent than `unsentMax`, in all.
  int unread = 0;
  // Relays left out for want of room at their receiver, in all.
  int relaysLeftOut = 0;

 signals:
  // The counts, the chief's state, the approval or the status changed.
  void stateChanged();
  // A row of the table changed over the network.
  void rowChanged(int row);

 private:
  friend struct ::ServerProbe;  // what only the tests do
  struct Conn;
  struct ChiefQuestion {
    int asked = 0;            // the connection the question is about
    std::deque<int> waiting;  // others from that address that asked meanwhile
  };
  Conn* find(int index) const;
  bool takeNext();
  void accept(const Places::Newcomer& n);
  void refuse(int fd, const QString& key);
  void turnAway(int fd, const QString& key);
  // A workplace's words sent on its behalf: left out (and counted) when they
  // find no room in what waits unsent; the server's own words find room.
  bool relay(int index, const QString& text);
  // To every connected chief (or judge): how many are connected, whether
  // there was room at each or not.
  int relayTo(bool chiefs, const QString& text);
  bool sendBytes(int index, const QByteArray& bytes, bool relay);
  void queueRead(int index, qint64 since = -1);
  void pumpReads();
  void unwatch(Conn& c, qint64 since = -1);
  void deferRead(int index, qint64 ms);
  qint64 arrival(const Conn& c, qint64 now) const;
  void cut(int index);
  bool makeRoom(const QString& key);
  int chooseVictim(const QString& key) const;
  bool keeps(int index) const;
  bool asking(int index) const;
  void askNext();
  void pushTurn(std::deque<int>& turns, int index, int open);
  void crowdEvent(bool refusal);
  void oversize();
  void reportCrowd(bool fresh);
  void readFrom(int index);
  void take(int index, qint64 now);
  void readHeld(int index);
  void fetch(Conn& c);
  void quietFrom(int index);
  void armQuiet(Conn& c);
  void goneFrom(int index);
  void drop(int index);
  void closeGently(QTcpSocket* s);
  void reap(int index);
  void dispatch(int index, const std::vector<Message>& messages);
  void dispatchLeft(int index, const std::vector<Message>& messages);
  void handle(int index, Conn& c, const Message& m);
  void receiveError(int index, int number, const QString& description, bool refuse);
  // A table row from its field, the failure reported.
  std::optional<int> tableRow(int index, const QString& field, bool refuse);
  // Asks the secretary about this connection; `waiting` are others from
  // its address that asked before.
  void requestChief(int index, std::deque<int> waiting = {});
  void chiefAnswered(const QString& key, int index, bool yes);
  void beep();
  void box(const QString& text, platform::Icon icon);
  // What a connection gives the secretary to read: a workplace's box, a
  // stranger's (with its sound), one of the few a pressing crowd lets
  // through, held for a crowd that is coming, or counted in a crowd's
  // notice (see voice()).
  enum class Voice { Box, Stranger, Spare, Held, Notice };
  Voice voice(int index, const Conn& c) const;
  void show(Voice v, const QString& text, platform::Icon icon, bool fault);
  void say(int index, const Conn& c, const QString& text, platform::Icon icon, bool fault = false);
  void sound(int index, const Conn& c);
  void hold(int index, const QString& text, platform::Icon icon, bool fault);
  void releaseHeld(bool crowd);

  Hooks hooks_;
  Limits limits_;
  bool openPort();

  // The work of the current stretch and the connections waiting their
  // read (see Limits::workMs).
  Schedule schedule_;
  // The server accepts from the listening socket itself, into its own
  // queue, and Qt's queue of accepted sockets stays empty.
  Door door_;
  QTcpServer* server_;
  // The places and the newcomers accepted from the system, not yet taken.
  Places places_;
  QTimer pump_;
  QString listenError_;
  std::optional<quint16> port_;  // the port asked for, until shutdown()
  // Open connections by index; an index is never given twice, and a
  // closed connection's memory goes with it.
  std::map<int, std::unique_ptr<Conn>> conns_;
  // Connections given way and still sending their last words.
  std::shared_ptr<int> closing_ = std::make_shared<int>(0);
  QHash<QString, ChiefQuestion> chiefQuestions_;  // pending, by address key
  std::deque<int> chiefTurns_;                    // askers waiting for a free question, in order
  QString performance_;                           // txtSendData as last handed to the decoders
  QByteArray performanceBytes_;
  QElapsedTimer clock_;
  std::function<qint64()> now_;
  qint64 now() const { return now_ ? now_() : clock_.elapsed(); }
  // ConnectedCount as the one-second check compares it (+1 a connection
  // taken, -1 a sign-off, the count it finds): a change it finds is a
  // workplace that went without signing off, and has its sound.
  int checkedCount_ = 0;
  bool relaysDirty_ = false;  // relays left out since the window was told
  // The crowd being said, and the messages over the cap.
  CrowdNotice notice_;
  // What strangers' connections would show while more newcomers wait than
  // there are places left: a crowd is coming, and its notice will stand
  // for them (see voice()).
  struct Held {
    int index = 0;
    QString text;
    platform::Icon icon = platform::Icon::Information;
    bool fault = false;  // a received-data error, else a message with its sound
    qint64 at = 0;
  };
  std::deque<Held> held_;
  QTimer timer1_;
};

}  // namespace network
