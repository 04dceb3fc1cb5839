#include "network/server.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include "platform/numbers.h"
#include "platform/settings.h"

namespace network {
namespace {

QString u(const char* t) { return QString::fromUtf8(t); }

// Connections read, at most, before one gives way to a newcomer.
constexpr int kReadsForRoom = 4;
// Bytes of one connection handled in one go; the rest waits its next turn
// behind the others. Far more than a workplace has unread at any time (a
// few messages a second of a few hundred bytes), so a judge's mark is never
// behind a turn, nor is a place given to a newcomer after more than this
// much of the one that makes room.
constexpr qint64 kTurnBytes = 4096;

}  // namespace

struct JudgeServer::Conn {
  QPointer<QTcpSocket> socket;
  Decoder decoder;
  QTimer quiet;         // ends a waiting message once its time has passed
  qint64 quietAt = -1;  // when `quiet` fires, on the server's clock
  QString address;
  // A judge's mark of this connection was taken into the table (see keeps()).
  bool judge = false;
  // Sent what no workplace sends: a malformed message, a mark refused with
  // "errField". Closed first when a place is wanted.
  bool faulty = false;
  bool chief = false;      // the secretary gave it the chief judge's rights
  bool signedOff = false;  // "Canceled" was handled
  bool gone = false;       // closed; tidied up from the event loop
  bool closing = false;    // given way: its socket is no longer the server's
  bool cut = false;        // closed for what waited unsent: nothing more it sent is handled
  bool deferred = false;   // over its reads for this slice or the server's work: read later
  bool holding = false;    // taking what the system holds (see fetch())
  int reads = 0;
  qint64 slice = 0;
  qint64 waitingSince = -1;  // bytes waited unread for the server from then on
};

quint16 configuredPort() {
  bool ok = false;
  const int env = qEnvironmentVariableIntValue("TARVEX_NET_PORT", &ok);
  if (ok && env >= 0 && env < 65536) return quint16(env);  // 0: any free port
  const int p = platform::settings::readInt("NetPort", kDefaultPort);
  return (p > 0 && p < 65536) ? quint16(p) : kDefaultPort;
}

namespace {

// An IPv4 peer of the dual-stack socket is shown as IPv4.
QString addressText(const QHostAddress& a) {
  bool v4 = false;
  const quint32 ip = a.toIPv4Address(&v4);
  return v4 ? QHostAddress(ip).toString() : a.toString();
}

}  // namespace

JudgeServer::JudgeServer(QObject* parent) : QObject(parent), server_(new QTcpServer(this)) {
  clock_.start();
  workClock_.start();
  connect(server_, &QTcpServer::newConnection, this, &JudgeServer::takePending);
  timer1_.setInterval(1000);
  connect(&timer1_, &QTimer::timeout, this, &JudgeServer::checkConnection);
  timer1_.start();
}

JudgeServer::~JudgeServer() {
  for (auto& [index, c] : conns_)
    if (c->socket && !c->closing) {
      c->socket->disconnect(this);
      c->socket->abort();
    }
}

bool JudgeServer::listen(quint16 port) {
  if (server_->isListening()) server_->close();
  port_ = port;
  return openPort();
}

bool JudgeServer::openPort() {
  listenError_.clear();
  // The system cuts the queue of connections not yet taken to its own
  // maximum; while a crowd presses, newcomers wait there at the pace
  // (4,096 on Linux: some nine seconds of it), where a short queue would
  // drop their tries and the system would send them again only after 1,
  // 3, 7 seconds.
  server_->setListenBacklogSize(65535);
  if (server_->listen(QHostAddress::Any, *port_)) return true;
  listenError_ = server_->errorString();
  return false;
}

bool JudgeServer::listening() const { return server_->isListening(); }
quint16 JudgeServer::port() const { return server_->serverPort(); }

JudgeServer::Conn* JudgeServer::find(int index) const {
  const auto it = conns_.find(index);
  return it == conns_.end() ? nullptr : it->second.get();
}

// Measures one piece of the server's work into the stretch's account of
// its kind.
class JudgeServer::Work {
 public:
  Work(JudgeServer& s, Task t) : s_(s), t_(t), from_(s.workClock_.nsecsElapsed()) {}
  ~Work() { s_.workNs_[int(t_)] += s_.workClock_.nsecsElapsed() - from_; }
  Work(const Work&) = delete;
  Work& operator=(const Work&) = delete;

 private:
  JudgeServer& s_;
  Task t_;
  qint64 from_;
};

// The stretch's work of this kind is done: what comes now waits for its end.
bool JudgeServer::spent(Task t) {
  const qint64 now = workClock_.elapsed();
  if (now - workSlice_ >= limits_.workSliceMs) {
    workSlice_ = now;
    workNs_ = {};
  }
  return workNs_[int(t)] >= qint64(limits_.workMs) * 1000000;
}

qint64 JudgeServer::workLeft() const {
  return std::max<qint64>(1, workSlice_ + limits_.workSliceMs - workClock_.elapsed());
}

void JudgeServer::takePending() {
  while (!acceptPaused_ && server_->hasPendingConnections()) {
    if (spent(Task::Accept)) {
      holdAccepting(workLeft());
      return;
    }
    Work w(*this, Task::Accept);
    accept();
  }
}

// Newcomers wait in the system's queue, not in ours, for `ms`; what
// already waits here is taken then.
void JudgeServer::holdAccepting(qint64 ms) {
  if (acceptPaused_) return;
  acceptPaused_ = true;
  server_->pauseAccepting();
  QTimer::singleShot(int(ms), this, [this] {
    acceptPaused_ = false;
    server_->resumeAccepting();
    takePending();
  });
}

void JudgeServer::accept() {
  QTcpSocket* s = server_->nextPendingConnection();
  if (!s) return;
  const QString address = addressText(s->peerAddress());
  // While it waited for the pace the system handed it to Qt, which may have
  // read from it, or seen it close, and told no one. Closed, it takes no
  // one's place: what it sent is read as it is tidied up.
  const bool closed = s->state() != QAbstractSocket::ConnectedState;
  if (!closed && crowded(address)) {
    const qint64 t = now();
    if (t - crowdSlice_ >= limits_.sliceMs || t < crowdSlice_) {
      crowdSlice_ = t;
      crowdedTaken_ = 0;
    }
    // The rest wait until the slice ends.
    if (++crowdedTaken_ >= limits_.crowdedPerSlice)
      holdAccepting(std::max<qint64>(1, crowdSlice_ + limits_.sliceMs - t));
    if (!makeRoom(address)) {
      ++refused;
      s->abort();
      s->deleteLater();
      crowdEvent(true);
      return;
    }
  }
  ++SocketCount;
  if (!closed) ++ConnectedCount;
  const int index = SocketCount;
  auto c = std::make_unique<Conn>();
  c->socket = s;
  c->address = address;
  // Unread bytes beyond one message's cap wait in the system, not here;
  // what waits unsent is bounded in the system too (see Limits::unsentMax).
  s->setReadBufferSize(Decoder::kMaxBuffer);
  s->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, limits_.unsentMax);
  c->quiet.setSingleShot(true);
  c->quiet.setTimerType(Qt::PreciseTimer);
  connect(&c->quiet, &QTimer::timeout, this, [this, index] { quietFrom(index); });
  connect(s, &QTcpSocket::readyRead, this, [this, index] { readFrom(index); });
  connect(s, &QTcpSocket::disconnected, this, [this, index] { goneFrom(index); });
  conns_.emplace(index, std::move(c));
  ++perAddress_[address];
  ++open_;
  QString reply = okReply(txtSendData, table.layout(), PerformanceGroup);
  if (!txtSendData.isEmpty()) {
    status = u("Ожидание оценок судей");
    title = PerformanceGroup + QStringLiteral(". ");
  }
  send(index, reply);
  emit stateChanged();
  // What was read while it waited is told by no further signal.
  if (closed)
    goneFrom(index);
  else if (s->bytesAvailable() > 0)
    QMetaObject::invokeMethod(
        this, [this, index] { readFrom(index); }, Qt::QueuedConnection);
}

bool JudgeServer::crowded(const QString& address) const {
  return open_ >= limits_.total || perAddress_.value(address) >= limits_.perAddress;
}

// Who keeps its place when a limit is reached: a connection whose judge's
// mark was taken into the table (an "errField" keeps nothing), the chief
// judge once the secretary allowed it, and one the secretary is being
// asked about, so that the answer finds it.
bool JudgeServer::keeps(int index, const Conn& c) const {
  return c.judge || c.chief || asking(index);
}

bool JudgeServer::asking(int index) const {
  if (chiefQuestions_.isEmpty()) return false;
  for (const ChiefQuestion& q : chiefQuestions_)
    if (q.asked == index) return true;
  return false;
}

bool JudgeServer::makeRoom(const QString& address) {
  // The one chosen is read before it is closed; when that shows it keeps
  // its place (a judge's mark was in it), another is chosen.
  // A few at most for one newcomer: a crowd cannot make each one cost the
  // reading of every connection.
  for (int tries = 0; tries < kReadsForRoom; ++tries) {
    const int victim = chooseVictim(address);
    if (victim < 0) return false;
    readHeld(victim);
    const Conn* c = find(victim);
    if (!c || c->gone) return true;  // it went by itself (signed off, over the cap)
    if (keeps(victim, *c)) continue;
    const bool evicting = !c->signedOff;
    if (evicting) ++evicted;
    givingWay_ = true;
    drop(victim);
    givingWay_ = false;
    if (evicting) crowdEvent(false);
    return true;
  }
  return false;
}

int JudgeServer::chooseVictim(const QString& address) const {
  const bool fullHere = perAddress_.value(address) >= limits_.perAddress;
  // Over the limit of its address, only one from there makes room. The
  // faulty give way first, the longest connected of them. Of the others,
  // the oldest of the newer half: a workplace that waits long for the next
  // performance is closed last, and a newcomer still has the time of half
  // the places turning over to send its mark. When all are kept, the
  // newcomer is refused: the limits bound memory and descriptors, whoever
  // holds the places.
  std::vector<int> others;
  others.reserve(conns_.size());
  for (const auto& [index, c] : conns_) {
    if (c->gone || keeps(index, *c)) continue;
    if (fullHere && c->address != address) continue;
    if (c->faulty) return index;
    others.push_back(index);
  }
  if (others.empty()) return -1;
  return others.size() == 1 ? others[0] : others[others.size() / 2];
}

void JudgeServer::crowdEvent(bool refusal) {
  const bool fresh = crowdLast_ < 0;
  if (fresh) {
    crowdRefused_ = 0;
    crowdEvicted_ = 0;
  }
  crowdLast_ = now();
  ++(refusal ? crowdRefused_ : crowdEvicted_);
  if (fresh)
    reportCrowd(true);
  else
    crowdDirty_ = true;  // said with the next one-second check
}

void JudgeServer::reportCrowd(bool fresh) {
  crowdDirty_ = false;
  if (hooks_.limitsReached) hooks_.limitsReached(crowdLast_ < 0 ? QString() : crowdText(), fresh);
}

QString JudgeServer::crowdText() const {
  return u("Слишком много подключений к серверу оценок: отклонено %1, закрыто не приславших "
           "оценок %2. С одного адреса принимается не больше %3 подключений, всего не больше "
           "%4.")
      .arg(crowdRefused_)
      .arg(crowdEvicted_)
      .arg(limits_.perAddress)
      .arg(limits_.total);
}

void JudgeServer::readFrom(int index) {
  Conn* c = find(index);
  if (!c || c->gone || c->deferred || c->holding) return;
  const qint64 now = this->now();
  if (now - c->slice >= limits_.sliceMs) {
    c->slice = now;
    c->reads = 0;
  }
  if (spent(Task::Read)) {
    // The stretch's reading is done: read at its end, with the others.
    deferRead(index, workLeft());
    return;
  }
  if (++c->reads > limits_.readsPerSlice) {
    // A peer that sends in crumbs is read once at the slice's end, so it
    // cannot keep the window busy.
    deferRead(index, std::max<qint64>(1, c->slice + limits_.sliceMs - now));
    return;
  }
  Work w(*this, Task::Read);
  take(index, now);
}

// When bytes the server finds now came, as the decoder is to see it: now,
// unless the quiet time of the waiting message is due and the server has
// not come to it yet: then within that time, since the server was late, not
// the peer.
qint64 JudgeServer::arrival(const Conn& c, qint64 now) const {
  if (c.quietAt >= 0 && c.quiet.isActive() && c.quiet.remainingTime() == 0)
    return std::min(now, c.quietAt - 1);
  return now;
}

// Until it is read in `ms`, the connection's socket is not even watched (a
// full read buffer stops the notifier): what it sends waits in the system
// and wakes nothing. The bytes were here in time (at `since` when given): a
// message they go on with does not end by the wait.
void JudgeServer::deferRead(int index, qint64 ms, qint64 since) {
  Conn* c = find(index);
  if (!c || c->gone || c->deferred) return;
  c->deferred = true;
  if (c->waitingSince < 0) c->waitingSince = since >= 0 ? since : arrival(*c, now());
  c->socket->setReadBufferSize(std::max<qint64>(1, c->socket->bytesAvailable()));
  QTimer::singleShot(int(ms), this, [this, index] {
    Conn* d = find(index);
    if (!d || d->gone) return;
    d->deferred = false;
    d->socket->setReadBufferSize(Decoder::kMaxBuffer);
    d->slice = this->now();
    d->reads = 0;
    readFrom(index);
    if (Conn* e = find(index)) armQuiet(*e);
  });
}

// What the socket holds into the decoder, as one read.
void JudgeServer::take(int index, qint64 now) {
  Conn* c = find(index);
  if (!c) return;
  const QByteArray bytes = c->socket->read(kTurnBytes);
  if (bytes.isEmpty()) return;
  if (txtSendData != performance_) {
    performance_ = txtSendData;
    performanceBytes_ = encode(txtSendData);
  }
  c->decoder.setPerformance(performanceBytes_);
  // Bytes that waited for the server count from when they were there.
  const qint64 at = c->waitingSince >= 0 ? std::min(now, c->waitingSince) : arrival(*c, now);
  c->waitingSince = -1;
  const std::vector<Message> messages = c->decoder.read(bytes, at);
  if (c->decoder.overflowed()) {
    // No workplace sends that much in one message: a stray program.
    drop(index);
    oversize();
  } else {
    armQuiet(*c);
  }
  dispatch(index, messages);
  // What is left is read in its turn: no new bytes would tell of it.
  c = find(index);
  if (c && !c->gone && c->socket->bytesAvailable() > 0)
    deferRead(index, spent(Task::Read) ? workLeft() : 0, at);
}

// A connection chosen to give way is read first, its slice or not: what it
// sent before it was chosen counts as if read in time, even what the
// system received and no notifier has told yet (a judge's mark sent just
// before a crowd came). Up to one message's cap: more is no workplace's. A
// whole mark is taken without its quiet time, so that it keeps the place;
// a mark still missing fields is no mark yet, or a crowd could hold every
// place by sending half of one.
void JudgeServer::readHeld(int index) {
  Conn* c = find(index);
  if (!c || c->gone) return;
  c->deferred = false;
  c->socket->setReadBufferSize(Decoder::kMaxBuffer);
  fetch(*c);
  take(index, now());
  c = find(index);
  if (!c || c->gone || c->signedOff) return;
  const std::vector<Message> messages = c->decoder.endMark();
  armQuiet(*c);
  dispatch(index, messages);
}

// What the system already received for the connection, up to one
// message's cap, into its socket, though no notifier told of it yet. Its
// readyRead, emitted from inside the wait, is left to the caller's read.
void JudgeServer::fetch(Conn& c) {
  if (c.socket->bytesAvailable() >= Decoder::kMaxBuffer) return;
  c.holding = true;
  c.socket->waitForReadyRead(0);
  c.holding = false;
}

// The received-data box for a message over the cap, once a crowd of them:
// a quiet minute without one ends it.
void JudgeServer::oversize() {
  ++oversized;
  const bool fresh = oversizeLast_ < 0;
  if (fresh) oversizeCrowd_ = 0;
  oversizeLast_ = now();
  ++oversizeCrowd_;
  const QString text = u("Ошибка приема данных. 7: Сообщение длиннее %1 КБ; подключение закрыто "
                         "(всего таких: %2).")
                           .arg(Decoder::kMaxBuffer / 1024)
                           .arg(oversizeCrowd_);
  if (hooks_.notice)
    hooks_.notice(QStringLiteral("oversize"), text, fresh);
  else if (fresh)
    box(text, platform::Icon::Exclamation);
}

// The timer is set for when the waiting message ends, and moved only when
// that comes sooner: a peer sending a byte at a time does not restart it
// with every byte.
void JudgeServer::armQuiet(Conn& c) {
  const qint64 at = c.decoder.deadline();
  if (at < 0) {
    c.quiet.stop();
    c.quietAt = -1;
    return;
  }
  if (c.quiet.isActive() && c.quietAt <= at) return;
  c.quietAt = at;
  c.quiet.start(int(std::max<qint64>(0, at - now())));
}

void JudgeServer::quietFrom(int index) {
  Conn* c = find(index);
  if (!c || c->gone) return;
  c->quietAt = -1;
  // Bytes may wait unread until the slice's end: the message is judged then.
  if (c->deferred) return;
  // What the system holds came before the server looked: it is read in
  // time, not taken for the quiet the message ends with.
  fetch(*c);
  if (c->gone) return;  // what it sent is read as it is tidied up
  if (c->socket->bytesAvailable() > 0) {
    c->waitingSince = c->decoder.deadline() - 1;
    readFrom(index);
    c = find(index);
    if (!c || c->gone) return;
    if (c->deferred) return;
  }
  const std::vector<Message> messages = c->decoder.quiet(now());
  armQuiet(*c);
  dispatch(index, messages);
}

void JudgeServer::goneFrom(int index) {
  Conn* c = find(index);
  if (!c || c->gone) return;
  c->gone = true;
  --open_;
  if (--perAddress_[c->address] <= 0) perAddress_.remove(c->address);
  // Tidied up from the event loop: the signal may come from inside a send.
  QMetaObject::invokeMethod(
      this, [this, index] { reap(index); }, Qt::QueuedConnection);
}

void JudgeServer::drop(int index) {
  Conn* c = find(index);
  if (!c || c->gone) return;
  // What still waits ends now, while an answer to it (the "errField" of a
  // mark missing fields) can still reach the peer.
  if (!c->decoder.overflowed()) {
    dispatch(index, c->decoder.close());
    c = find(index);
    if (!c || c->gone) return;
  }
  QTcpSocket* s = c->socket;
  s->disconnect(this);
  c->quiet.stop();
  c->closing = true;
  goneFrom(index);
  closeGently(s);
}

// What the server wrote before the connection goes is sent: what the system
// takes now, at once (the peer's place is free from here on), and the rest
// while the socket closes, for closingMs at most. Nothing more is read: a
// connection read before it gives way has nothing left unread, which would
// make the system reset it and throw the answer away.
void JudgeServer::closeGently(QTcpSocket* s) {
  while (s->state() == QAbstractSocket::ConnectedState && s->bytesToWrite() > 0 && s->flush()) {
  }
  if (s->state() != QAbstractSocket::ConnectedState || s->bytesToWrite() == 0 ||
      *closing_ >= limits_.total) {
    // Written, or nothing to write: the system sends it and closes.
    if (s->state() == QAbstractSocket::ConnectedState && s->bytesToWrite() == 0)
      s->disconnectFromHost();
    else
      s->abort();
    s->deleteLater();
    return;
  }
  ++*closing_;
  auto ended = [s, count = closing_, done = std::make_shared<bool>(false)] {
    if (*done) return;
    *done = true;
    --*count;
    s->deleteLater();
  };
  connect(s, &QAbstractSocket::disconnected, s, ended);
  QTimer::singleShot(limits_.closingMs, s, [s, ended] {
    s->abort();
    ended();
  });
  s->setReadBufferSize(1);
  s->disconnectFromHost();
}

void JudgeServer::reap(int index) {
  const auto it = conns_.find(index);
  if (it == conns_.end()) return;
  Conn* c = it->second.get();
  c->quiet.stop();
  // What came before the peer closed still counts; what waits ends here.
  std::vector<Message> messages;
  if (!c->closing && !c->decoder.overflowed() && c->socket->bytesAvailable() > 0) {
    if (spent(Task::Read)) {
      QTimer::singleShot(int(workLeft()), this, [this, index] { reap(index); });
      return;
    }
    Work w(*this, Task::Read);
    // As much as a live connection is read of: the system may have taken
    // far more for it before it closed.
    messages = c->decoder.read(c->socket->read(Decoder::kMaxBuffer + 1), now());
  }
  for (Message& m : c->decoder.close()) messages.push_back(std::move(m));
  dispatch(index, messages);
  const auto again = conns_.find(index);
  if (again == conns_.end()) return;
  // A socket that gave way ends by itself.
  if (QTcpSocket* s = again->second->socket; s && !again->second->closing) {
    s->disconnect(this);
    s->deleteLater();
  }
  conns_.erase(again);
}

void JudgeServer::dispatch(int index, const std::vector<Message>& messages) {
  for (const Message& m : messages) {
    Conn* c = find(index);
    if (!c || c->signedOff || c->cut) return;
    handle(index, *c, m);
  }
}

bool JudgeServer::connected(int index) const {
  const Conn* c = find(index);
  return c && !c->gone && c->socket->state() == QAbstractSocket::ConnectedState;
}

bool JudgeServer::isChief(int index) const {
  const Conn* c = find(index);
  return c && c->chief;
}

QString JudgeServer::peerAddress(int index) const {
  const Conn* c = find(index);
  return c ? c->address : QString();
}

bool JudgeServer::send(int index, const QString& text) {
  if (!connected(index)) return false;
  QTcpSocket* s = find(index)->socket;
  if (s->write(encode(text)) < 0) return false;
  if (s->bytesToWrite() <= limits_.unsentMax) return true;
  s->flush();  // what the system takes now
  if (s->bytesToWrite() <= limits_.unsentMax) return true;
  cut(index);
  return false;
}

// A peer that takes nothing of what the server writes goes at once, with
// its place, its buffers and whatever it sent still unhandled; what it
// delivered before stays.
void JudgeServer::cut(int index) {
  Conn* c = find(index);
  if (!c || c->gone) return;
  QTcpSocket* s = c->socket;
  s->disconnect(this);
  c->quiet.stop();
  c->closing = true;
  c->cut = true;
  ++unread;
  goneFrom(index);
  s->abort();
  s->deleteLater();
}

int JudgeServer::sendToAll(const QString& text) {
  int n = 0;
  for (const auto& [index, c] : conns_) n += send(index, text) ? 1 : 0;
  return n;
}

int JudgeServer::sendToJudges(const QString& text) {
  int n = 0;
  for (const auto& [index, c] : conns_)
    if (!c->chief) n += send(index, text) ? 1 : 0;
  return n;
}

int JudgeServer::sendToChiefs(const QString& text) {
  int n = 0;
  for (const auto& [index, c] : conns_)
    if (c->chief) n += send(index, text) ? 1 : 0;
  return n;
}

void JudgeServer::setConnected(int count) {
  if (count == ConnectedCount) return;
  ConnectedCount = count;
  beep();
}

void JudgeServer::checkConnection() {
  if (port_ && !server_->isListening()) openPort();
  int count = 0, chiefs = 0;
  for (const auto& [index, c] : conns_) {
    if (!connected(index)) continue;
    ++count;
    if (c->chief) ++chiefs;
  }
  const bool before = ChiefConnected;
  const int was = ConnectedCount;
  setConnected(count);
  ChiefConnected = chiefs > 0;
  if (ChiefConnected && MarksApproved) sendToChiefs(QStringLiteral("Accepted"));
  if (was != ConnectedCount || before != ChiefConnected) emit stateChanged();
  if (oversizeLast_ >= 0 && now() - oversizeLast_ >= kCrowdQuietMs) oversizeLast_ = -1;
  if (crowdLast_ >= 0 && now() - crowdLast_ >= kCrowdQuietMs) {
    crowdLast_ = -1;
    reportCrowd(false);
  } else if (crowdDirty_) {
    reportCrowd(false);
  }
}

void JudgeServer::sendMainFormat() {
  bool any = false;
  for (const auto& [index, c] : conns_) any = any || (c->chief && connected(index));
  if (!any) return;
  sendToChiefs(table.snapshot(txtSendData, title, ConnectedCount));
}

void JudgeServer::shutdown() {
  timer1_.stop();
  port_.reset();
  sendToAll(QStringLiteral("SrvCanceled"));
  std::vector<QTcpSocket*> sockets;
  for (auto& [index, c] : conns_)
    if (!c->gone) sockets.push_back(c->socket);
  for (QTcpSocket* s : sockets) {
    s->flush();
    s->disconnectFromHost();
  }
  server_->close();
}

void JudgeServer::markChanged() {
  if (!MarksApproved) return;
  MarksApproved = false;
  emit stateChanged();
}

void JudgeServer::beep() {
  if (hooks_.beep && !givingWay_) hooks_.beep();
}

void JudgeServer::box(const QString& text, platform::Icon icon) {
  if (hooks_.box && !givingWay_) hooks_.box(text, icon);
}

// The received-data error of the window: the box, and for a judge's mark
// "errField", so that the workplace knows its mark was refused.
void JudgeServer::receiveError(int index, int number, const QString& description, bool refuse) {
  if (Conn* c = find(index)) c->faulty = true;
  box(u("Ошибка приема данных. ") + QString::number(number) + QStringLiteral(": ") +
          cleanText(description),
      platform::Icon::Exclamation);
  if (refuse) send(index, QStringLiteral("errField"));
}

namespace {

// The failures of reading a message, numbered as the window reports them.
constexpr int kMissingField = 9;
constexpr int kNotANumber = 13;
constexpr int kNoSuchRow = 340;

QString missingField() { return u("Индекс выходит за пределы допустимого диапазона"); }
QString notANumber() { return u("Несоответствие типа"); }
QString noSuchRow(const QString& row) {
  return u("Элемент массива элементов управления '") + row.trimmed() + u("' не существует");
}

}  // namespace

std::optional<int> JudgeServer::tableRow(int index, const QString& field, bool refuse) {
  const auto v = platform::parseNumber(field);
  if (!v) {
    receiveError(index, kNotANumber, notANumber(), refuse);
    return std::nullopt;
  }
  const auto row = rowNumber(field);
  if (!row) receiveError(index, kNoSuchRow, noSuchRow(field), refuse);
  return row;
}

// Askers that come and go leave their turns behind; with more turns than
// connections may be open, the closed ones' go.
void JudgeServer::pushTurn(std::deque<int>& turns, int index, int open) {
  if (int(turns.size()) >= open)
    std::erase_if(turns, [this](int i) {
      const Conn* c = find(i);
      return !c || c->gone;
    });
  turns.push_back(index);
}

void JudgeServer::requestChief(int index, std::deque<int> waiting) {
  Conn* c = find(index);
  if (!c || c->gone || c->chief) return;
  const QString address = c->address;
  // One question per address while it waits for the secretary; another
  // connection from there that asks meanwhile waits its turn.
  if (const auto it = chiefQuestions_.find(address); it != chiefQuestions_.end()) {
    if (it->asked != index &&
        std::find(it->waiting.begin(), it->waiting.end(), index) == it->waiting.end())
      pushTurn(it->waiting, index, limits_.perAddress);
    return;
  }
  // A few questions wait at once; a further asker waits its turn as a
  // workplace like any, so askers cannot hold places by asking.
  if (chiefQuestions_.size() >= limits_.chiefQuestions) {
    if (std::find(chiefTurns_.begin(), chiefTurns_.end(), index) == chiefTurns_.end())
      pushTurn(chiefTurns_, index, limits_.total);
    return;
  }
  ChiefQuestion& q = chiefQuestions_[address];
  q.asked = index;
  q.waiting = std::move(waiting);
  if (!hooks_.askChief) {
    chiefAnswered(address, index, false);
    return;
  }
  QPointer<JudgeServer> self(this);
  hooks_.askChief(index, address, [self, address, index](bool yes) {
    if (self) self->chiefAnswered(address, index, yes);
  });
}

void JudgeServer::chiefAnswered(const QString& address, int index, bool yes) {
  const auto it = chiefQuestions_.find(address);
  if (it == chiefQuestions_.end() || it->asked != index) return;
  std::deque<int> waiting = std::move(it->waiting);
  chiefQuestions_.erase(it);
  // The rights go to this connection only, never to its address.
  Conn* c = find(index);
  if (yes && c && !c->gone && !c->chief) {
    c->chief = true;
    ChiefConnected = true;
    emit stateChanged();
    sendMainFormat();
  }
  // Refused: those that asked from the same address meanwhile stay judges.
  while (yes && !waiting.empty()) {
    const int next = waiting.front();
    waiting.pop_front();
    const Conn* n = find(next);
    if (!n || n->gone || n->chief) continue;
    requestChief(next, std::move(waiting));
    break;
  }
  askNext();
}

// A question is free again: the next asker still connected is asked.
void JudgeServer::askNext() {
  while (!chiefTurns_.empty() && chiefQuestions_.size() < limits_.chiefQuestions) {
    const int next = chiefTurns_.front();
    chiefTurns_.pop_front();
    const Conn* n = find(next);
    if (n && !n->gone && !n->chief) requestChief(next);
  }
}

void JudgeServer::handle(int index, Conn& c, const Message& m) {
  const bool chief = c.chief;
  switch (m.kind) {
    case Kind::Canceled: {
      // One sign-off per connection, however often it is said.
      if (c.signedOff) return;
      c.signedOff = true;
      if (!c.gone) c.socket->disconnectFromHost();
      ConnectedCount = std::max(0, ConnectedCount - 1);
      emit stateChanged();
      beep();
      return;
    }
    case Kind::Msg:
      beep();
      box(cleanText(m.body()), platform::Icon::Information);
      return;
    case Kind::NoReplay: return;
    case Kind::MainConnected: requestChief(index); return;
    case Kind::Accepted:
      if (!chief) return;
      MarksApproved = true;
      emit stateChanged();
      sendToChiefs(QStringLiteral("Accepted"));
      return;
    case Kind::MainMark: {
      if (!chief) return;
      const QStringList f = m.fields();
      if (f.size() < 2 || (!f[1].isEmpty() && f.size() < 3)) {
        receiveError(index, kMissingField, missingField(), false);
        return;
      }
      const auto row = tableRow(index, f[0], false);
      if (!row) return;
      const QString name = cleanName(f.mid(2).join(QLatin1Char('|')));
      const QString before = table.row(*row).mark;
      if (f[1].isEmpty()) {
        table.chiefMark(*row, QString(), QString(), index);
      } else {
        const auto mark = markText(f[1]);
        if (!mark) {
          receiveError(index, kNotANumber, notANumber(), false);
          return;
        }
        table.chiefMark(*row, *mark, name, index);
        beep();
      }
      if (table.row(*row).mark != before) markChanged();
      emit rowChanged(*row);
      return;
    }
    case Kind::MailFromMain:
    case Kind::MailToJudges: {
      // Only the chief's workplace speaks as the chief.
      if (!chief) return;
      const QString body = m.body();
      if (body.isEmpty()) return;
      const QString header = body[0] == QLatin1Char('0')
                                 ? u("Сообщение от Главного судьи:")
                                 : u("Сообщение от Заместителя Главного судьи:");
      const QString text = composed(header, body.mid(1));
      if (m.kind == Kind::MailFromMain) {
        beep();
        box(cleanText(text), platform::Icon::Information);
        return;
      }
      if (ConnectedCount != 0)
        sendToJudges(QStringLiteral("msg") + text);
      else
        box(u("Нет подключенных рабочих мест!"), platform::Icon::Exclamation);
      return;
    }
    case Kind::MailToMain:
      if (sendToChiefs(m.text) == 0)
        send(index, QStringLiteral("msg") + u("Рабочее место Главного судьи не подключено!"));
      return;
    case Kind::MailToOne: {
      if (!chief) return;
      const QStringList f = m.fields();
      if (f.size() < 4) {
        receiveError(index, kMissingField, missingField(), false);
        return;
      }
      bool ok = false;
      const int target = f[1].trimmed().toInt(&ok);
      const auto row = rowNumber(f[2]);
      if (!ok || !row) return;
      if (connected(target)) {
        send(target, f.mid(3).join(QLatin1Char('|')));
      } else {
        const MarkRow& r = table.row(*row);
        send(index,
             u("MailToMainСудья ") + r.caption + QLatin1Char(' ') + r.judge + u(" не подключен!"));
      }
      return;
    }
    case Kind::Mark: {
      const QStringList f = m.fields();
      if (f.size() < 5) {
        receiveError(index, kMissingField, missingField(), true);
        return;
      }
      const QString judge = f.mid(4).join(QLatin1Char('|'));
      if (f[3] != txtSendData) {
        beep();
        box(u("Судья ") + cleanName(judge) + u(" прислал оценку другого спортсмена (") +
                cleanName(f[3]) + QStringLiteral("). ") +
                u("Вероятно вы не отправили запрос на оценки для ") + txtSendData +
                QLatin1Char('!'),
            platform::Icon::Exclamation);
        return;
      }
      const auto row = tableRow(index, f[0], true);
      if (!row) return;
      const auto mark = markText(f[1]);
      if (!mark) {
        receiveError(index, kNotANumber, notANumber(), true);
        return;
      }
      const QString before = table.row(*row).mark;
      if (table.judgeMark(*row, *mark, cleanName(f[2]), index)) {
        c.judge = !txtSendData.isEmpty();
        if (table.row(*row).mark != before) markChanged();
        beep();
        emit rowChanged(*row);
      } else {
        // A row not in use: the workplace asked for nothing it may have.
        c.faulty = true;
        send(index, QStringLiteral("errField"));
      }
      return;
    }
  }
}

}  // namespace network
