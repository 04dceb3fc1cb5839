#include "network/server.h"

#include "network/outbox.h"
#include "network/schedule.h"

#include <dirent.h>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <cerrno>
#include <climits>
#include <utility>

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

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
// Files the program keeps for itself beside its connections, at most: the
// database, documents, sounds, Qt's own; a quarter of what the system
// allows when that is little.
constexpr int kFileReserve = 256;

// Files this process holds open now.
int filesOpen() {
  int n = 0;
  if (DIR* d = opendir("/proc/self/fd")) {
    while (readdir(d)) ++n;
    closedir(d);
  }
  return std::max(0, n - 3);  // ".", ".." and the folder itself
}

}  // namespace

// The places and the queue sized to the files the system allows the
// program, which the program raises toward its ceiling as far as they
// need: each place may have a socket still closing beside it, the queue
// holds a file a newcomer, and the program's own files stay free. So the
// door can always take a newcomer, and a newcomer can make room.
FileRoom fileRoom(int total, int waiting) {
  rlimit rl{};
  if (getrlimit(RLIMIT_NOFILE, &rl) != 0) return {total, waiting};
  const int own = filesOpen();
  const rlim_t need = rlim_t(2 * total + waiting + own + kFileReserve);
  if (rl.rlim_cur != RLIM_INFINITY && rl.rlim_cur < need && rl.rlim_cur < rl.rlim_max) {
    rlimit raised = rl;
    raised.rlim_cur = rl.rlim_max == RLIM_INFINITY ? need : std::min(need, rl.rlim_max);
    if (setrlimit(RLIMIT_NOFILE, &raised) == 0) rl = raised;
  }
  if (rl.rlim_cur == RLIM_INFINITY || rl.rlim_cur >= need) return {total, waiting};
  const long files = long(rl.rlim_cur);
  const long room = files - own - std::min<long>(kFileReserve, files / 4);
  // Two files a place, one a newcomer waiting: a third of the room for
  // the places, the rest for the queue.
  const int places = int(std::clamp<long>(room / 3, 1, total));
  return {places, int(std::clamp<long>(room - 2L * places, 1, waiting))};
}

struct JudgeServer::Conn {
  QPointer<QTcpSocket> socket;
  Decoder decoder;
  QTimer quiet;         // ends a waiting message once its time has passed
  qint64 quietAt = -1;  // when `quiet` fires, on the server's clock
  QString address;      // as people write it
  QString key;          // as the per-address rules count it (see addressKey())
  // Sent what no workplace sends: a malformed message, a mark refused with
  // "errField". Closed first when a place is wanted.
  bool faulty = false;
  bool chief = false;      // the secretary gave it the chief judge's rights
  bool signedOff = false;  // "Canceled" was handled
  bool gone = false;       // closed; tidied up from the event loop
  bool closing = false;    // given way: its socket is no longer the server's
  bool cut = false;        // closed for what waited unsent: nothing more it sent is handled
  bool deferred = false;   // over its reads for this slice: read at its end
  bool queued = false;     // waits its turn to be read (see Schedule)
  bool crowd = false;      // came while a limit was reached, or was open when it was
  bool counted = false;    // counted in ConnectedCount
  // What it left unfinished as it ends is being handled: counted once in
  // the crowd's notice, it shows nothing and makes no sound of its own.
  bool leaving = false;
  bool holding = false;  // taking what the system holds (see fetch())
  Outbox outbox;         // what waits unsent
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

JudgeServer::JudgeServer(QObject* parent)
    : QObject(parent),
      door_(
          schedule_,
          [this](int fd, const QHostAddress& peer) {
            if (const auto refused = places_.admit(fd, addressKey(peer), addressText(peer)))
              turnAway(refused->fd, refused->key);
          },
          [this] { return takeNext(); }),
      server_(new QTcpServer(this)) {
  clock_.start();
  pump_.setSingleShot(true);
  connect(&pump_, &QTimer::timeout, this, &JudgeServer::pumpReads);
  timer1_.setInterval(1000);
  connect(&timer1_, &QTimer::timeout, this, &JudgeServer::checkConnection);
  timer1_.start();
}

JudgeServer::~JudgeServer() {
  for (const Places::Newcomer& n : places_.clear()) ::close(n.fd);
  for (auto& [index, c] : conns_)
    if (c->socket && !c->closing) {
      c->socket->disconnect(this);
      c->socket->abort();
    }
}

void JudgeServer::setLimits(const Limits& l) {
  limits_ = l;
  const FileRoom room = door_.isOpen() ? fileRoom(limits_.total, limits_.waiting)
                                       : FileRoom{limits_.total, limits_.waiting};
  places_.setBounds(room.places, limits_.perAddress, room.waiting);
  schedule_.setBounds(limits_.workMs, limits_.workSliceMs);
  door_.setOutOfFilesMs(limits_.workSliceMs);
}

bool JudgeServer::listen(quint16 port) {
  door_.close();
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
  if (!server_->listen(QHostAddress::Any, *port_)) {
    listenError_ = server_->errorString();
    return false;
  }
  // The server accepts by itself, into a queue of its own that it takes
  // judges first from; Qt's own accepting stays off, so that no socket
  // reads into a buffer without bound before the server takes it.
  server_->pauseAccepting();
  const int fd = int(server_->socketDescriptor());
  // What a connection may hold in the system unread, from its first byte
  // on (the accepted sockets inherit it): one message's cap.
  const int receive = Decoder::kMaxBuffer;
  setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receive, sizeof receive);
  const FileRoom room = fileRoom(limits_.total, limits_.waiting);
  places_.setBounds(room.places, limits_.perAddress, room.waiting);
  door_.open(fd);
  return true;
}

bool JudgeServer::listening() const { return server_->isListening(); }
quint16 JudgeServer::port() const { return server_->serverPort(); }

JudgeServer::Conn* JudgeServer::find(int index) const {
  const auto it = conns_.find(index);
  return it == conns_.end() ? nullptr : it->second.get();
}

// The next newcomer of the server's queue taken (see Places::next()).
bool JudgeServer::takeNext() {
  const auto n = places_.next();
  if (n) accept(*n);
  return bool(n);
}

// A newcomer turned away at the door: a refusal of the crowd's.
void JudgeServer::refuse(int fd, const QString& key) {
  ::close(fd);
  places_.strike(key, now());
  ++refused;
  crowdEvent(true);
}

namespace {

// A newcomer's peer has closed its side (or the connection failed) while
// it waited to be taken.
bool peerClosed(int fd) {
  pollfd p{fd, POLLRDHUP, 0};
  return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

}  // namespace

// A newcomer that finds no room in the queue. One that closed while it
// waited went by itself: no refusal of its address, so that a crowd that
// has gone leaves nothing to count against it.
void JudgeServer::turnAway(int fd, const QString& key) {
  if (peerClosed(fd)) {
    ::close(fd);
    return;
  }
  refuse(fd, key);
}

void JudgeServer::accept(const Places::Newcomer& n) {
  const int fd = n.fd;
  bool crowd = n.crowd;
  // While it waited it may have sent, or closed. More than a message's cap
  // is no workplace's: closed as a message over the cap is. Closed, it
  // takes no one's place, and what it sent is read as it is tidied up.
  int held = 0;
  if (::ioctl(fd, FIONREAD, &held) != 0) held = 0;
  const bool closed = peerClosed(fd);
  if (held > Decoder::kMaxBuffer) {
    ::close(fd);
    oversize();
    return;
  }
  if (!closed && places_.crowded(n.key)) {
    crowd = true;
    door_.pace(now(), limits_.sliceMs, limits_.crowdedPerSlice);
    if (!makeRoom(n.key)) {
      refuse(fd, n.key);
      return;
    }
  }
  auto* s = new QTcpSocket(server_);
  // Unread bytes beyond one message's cap wait in the system, not here;
  // what waits unsent is bounded in the system too (see Limits::unsentMax).
  s->setReadBufferSize(Decoder::kMaxBuffer);
  if (!s->setSocketDescriptor(fd)) {
    ::close(fd);
    delete s;
    return;
  }
  s->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, limits_.unsentMax);
  ++SocketCount;
  const int index = SocketCount;
  auto c = std::make_unique<Conn>();
  if (!closed) {
    ++ConnectedCount;
    ++checkedCount_;
    c->counted = true;
  }
  c->socket = s;
  c->address = n.address;
  c->key = n.key;
  c->crowd = crowd;
  c->quiet.setSingleShot(true);
  c->quiet.setTimerType(Qt::PreciseTimer);
  connect(&c->quiet, &QTimer::timeout, this, [this, index] { quietFrom(index); });
  connect(s, &QTcpSocket::readyRead, this, [this, index] { readFrom(index); });
  connect(s, &QTcpSocket::disconnected, this, [this, index] { goneFrom(index); });
  Conn* raw = c.get();
  conns_.emplace(index, std::move(c));
  places_.opened(index, n.key);
  QString reply = okReply(txtSendData, table.layout(), PerformanceGroup);
  if (!txtSendData.isEmpty()) {
    status = u("Ожидание оценок судей");
    title = PerformanceGroup + QStringLiteral(". ");
  }
  send(index, reply);
  if (closed) {
    // What it sent is taken from the system now, and read as it goes.
    if (find(index) == raw && !raw->gone) fetch(*raw);
    goneFrom(index);
  }
  emit stateChanged();
}

// Who keeps its place when a limit is reached: a connection whose judge's
// mark was taken into the table (an "errField" keeps nothing), the chief
// judge once the secretary allowed it (both recorded in the places), and
// one the secretary is being asked about, so that the answer finds it.
bool JudgeServer::keeps(int index) const { return places_.keeps(index) || asking(index); }

bool JudgeServer::asking(int index) const {
  if (chiefQuestions_.isEmpty()) return false;
  for (const ChiefQuestion& q : chiefQuestions_)
    if (q.asked == index) return true;
  return false;
}

bool JudgeServer::makeRoom(const QString& key) {
  // The one chosen is read before it is closed; when that shows it keeps
  // its place (a judge's mark was in it), another is chosen.
  // A few at most for one newcomer: a crowd cannot make each one cost the
  // reading of every connection.
  for (int tries = 0; tries < kReadsForRoom; ++tries) {
    const int victim = chooseVictim(key);
    if (victim < 0) return false;
    readHeld(victim);
    const Conn* c = find(victim);
    if (!c || c->gone) return true;  // it went by itself (signed off, over the cap)
    if (keeps(victim)) continue;
    // Giving way, it is the crowd's: what it leaves is said in its notice.
    find(victim)->crowd = true;
    places_.strike(c->key, now());
    if (!c->signedOff) {
      ++evicted;
      crowdEvent(false);
    }
    drop(victim);
    return true;
  }
  return false;
}

// Of the connections that keep no place, the one that gives way (see
// Places::victim()); when all are kept, the newcomer is refused: the limits
// bound memory and descriptors, whoever holds the places.
int JudgeServer::chooseVictim(const QString& key) const {
  std::vector<Places::Holder> holders;
  holders.reserve(conns_.size());
  for (const auto& [index, c] : conns_)
    if (!c->gone && !keeps(index)) holders.push_back({index, c->key, c->faulty});
  return places_.victim(holders, key);
}

void JudgeServer::crowdEvent(bool refusal) {
  if (!notice_.event(refusal, now())) return;  // said with the next one-second check
  // Those holding places that keep none are the crowd that reached it, and
  // so are those waiting to be taken.
  for (auto& [index, c] : conns_)
    if (!keeps(index)) c->crowd = true;
  places_.crowdWaiting();
  releaseHeld(true);
  reportCrowd(true);
}

void JudgeServer::reportCrowd(bool fresh) {
  if (hooks_.limitsReached)
    hooks_.limitsReached(notice_.text(limits_.perAddress, places_.total()), fresh);
}

// How what a connection gives the secretary to read (its messages, the
// warnings about what it sent, its received-data errors) reaches her; the
// one rule for all of it.
JudgeServer::Voice JudgeServer::voice(int index, const Conn& c) const {
  // A workplace's words are its own box, always.
  if (keeps(index) || places_.known(c.key)) return Voice::Box;
  // While a crowd lasts, its own connections add to its one notice: those
  // that came while a limit was reached or were there when it began.
  if (notice_.lasts() && c.crowd) return Voice::Notice;
  // More newcomers wait than there are places left, so a limit is about to
  // be reached: a stranger's words wait for the crowd's notice, which
  // counts them, or for a check a second later, which shows them when no
  // crowd came. Once anything waits, the rest waits behind it, so that
  // each connection's words keep their order.
  if (!notice_.lasts() && (!held_.empty() || places_.open() + places_.waiting() > places_.total()))
    return Voice::Held;
  // Any other stranger's words, whatever its address met before, are a box
  // while some of the few strangers' boxes are left (see CrowdNotice::
  // spare()), so that no make-up of a crowd opens more, its run-up
  // included. The rest is counted in the notice of a crowd that presses,
  // or waits a second for one.
  const qint64 quiet = Places::kStrikesFadeMs;
  if (notice_.spare(now(), quiet)) return Voice::Spare;
  return notice_.presses(now(), quiet) ? Voice::Notice : Voice::Held;
}

void JudgeServer::readFrom(int index) {
  Conn* c = find(index);
  if (!c || c->gone || c->deferred || c->holding || c->queued) return;
  const qint64 now = this->now();
  if (now - c->slice >= limits_.sliceMs) {
    c->slice = now;
    c->reads = 0;
  }
  if (++c->reads > limits_.readsPerSlice) {
    // A peer that sends in crumbs is read once at the slice's end, so it
    // cannot keep the window busy.
    deferRead(index, std::max<qint64>(1, c->slice + limits_.sliceMs - now));
    return;
  }
  // Over the stretch's reading, or behind those that sent nothing amiss:
  // read in its turn.
  if (schedule_.spent(Schedule::Task::Read) || (c->faulty && schedule_.cleanWaiting())) {
    queueRead(index);
    return;
  }
  Schedule::Work w(schedule_, Schedule::Task::Read);
  take(index, now);
}

// The connection waits its turn to be read, its socket unwatched
// meanwhile (a full read buffer stops the notifier): the connections that
// never sent what no workplace sends first, each in the order it came.
void JudgeServer::queueRead(int index, qint64 since) {
  Conn* c = find(index);
  if (!c || c->gone || c->queued) return;
  c->queued = true;
  unwatch(*c, since);
  schedule_.wait(index, c->faulty);
  const qint64 ms = schedule_.spent(Schedule::Task::Read) ? schedule_.left() : 0;
  if (!pump_.isActive() || pump_.remainingTime() > ms) pump_.start(int(ms));
}

void JudgeServer::pumpReads() {
  for (;;) {
    if (schedule_.spent(Schedule::Task::Read)) {
      pump_.start(int(schedule_.left()));
      return;
    }
    const auto next = schedule_.next();
    if (!next) return;
    const int index = *next;
    Conn* c = find(index);
    if (!c || c->gone || !c->queued) continue;
    c->queued = false;
    c->socket->setReadBufferSize(Decoder::kMaxBuffer);
    {
      Schedule::Work w(schedule_, Schedule::Task::Read);
      take(index, now());
    }
    if (Conn* d = find(index); d && !d->gone && !d->queued) armQuiet(*d);
  }
}

// When bytes the server finds now came, as the decoder is to see it: now,
// unless the quiet time of the waiting message is due and the server has
// not come to it yet: then within that time, since the server was late, not
// the peer. The server's clock drops the part of a millisecond that the
// timer's rest rounds up: a timer with one to go may already be due.
qint64 JudgeServer::arrival(const Conn& c, qint64 now) const {
  if (c.quietAt >= 0 && c.quiet.isActive() && c.quiet.remainingTime() <= 1)
    return std::min(now, c.quietAt - 1);
  return now;
}

// Until it is read again, the connection's socket is not even watched (a
// full read buffer stops the notifier): what it sends waits in the system
// and wakes nothing. The bytes were here in time (at `since` when given): a
// message they go on with does not end by the wait.
void JudgeServer::unwatch(Conn& c, qint64 since) {
  if (c.waitingSince < 0) c.waitingSince = since >= 0 ? since : arrival(c, now());
  c.socket->setReadBufferSize(std::max<qint64>(1, c.socket->bytesAvailable()));
}

// Read again in `ms`, unwatched until then.
void JudgeServer::deferRead(int index, qint64 ms) {
  Conn* c = find(index);
  if (!c || c->gone || c->deferred) return;
  c->deferred = true;
  unwatch(*c);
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
  if (c && !c->gone && c->socket->bytesAvailable() > 0) queueRead(index, at);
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
  c->queued = false;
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
  const auto [text, fresh] = notice_.oversize(now());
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
  // Bytes may wait unread for their turn: the message is judged then.
  if (c->deferred || c->queued) return;
  // What the system holds came before the server looked: it is read in
  // time, not taken for the quiet the message ends with.
  fetch(*c);
  if (c->gone) return;  // what it sent is read as it is tidied up
  if (c->socket->bytesAvailable() > 0) {
    c->waitingSince = c->decoder.deadline() - 1;
    readFrom(index);
    c = find(index);
    if (!c || c->gone) return;
    if (c->deferred || c->queued) return;
  }
  const std::vector<Message> messages = c->decoder.quiet(now());
  armQuiet(*c);
  dispatch(index, messages);
}

void JudgeServer::goneFrom(int index) {
  Conn* c = find(index);
  if (!c || c->gone) return;
  c->gone = true;
  places_.closed(index);
  if (c->counted) {
    c->counted = false;
    --ConnectedCount;
    emit stateChanged();
  }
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
    dispatchLeft(index, c->decoder.close());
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
      *closing_ >= places_.total()) {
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
    if (schedule_.spent(Schedule::Task::Read)) {
      QTimer::singleShot(int(schedule_.left()), this, [this, index] { reap(index); });
      return;
    }
    Schedule::Work w(schedule_, Schedule::Task::Read);
    // As much as a live connection is read of: the system may have taken
    // far more for it before it closed.
    messages = c->decoder.read(c->socket->read(Decoder::kMaxBuffer + 1), now());
  }
  dispatch(index, messages);
  if (Conn* d = find(index)) dispatchLeft(index, d->decoder.close());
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

// What a connection leaves as it goes. A message of a crowd's connection
// that it was still sending piece by piece is the crowd's, said in its
// notice; a whole one (a workplace's message, read in one piece) is
// handled as any other.
void JudgeServer::dispatchLeft(int index, const std::vector<Message>& messages) {
  for (const Message& m : messages) {
    Conn* c = find(index);
    if (!c || c->signedOff || c->cut) return;
    c->leaving = m.piecemeal && voice(index, *c) == Voice::Notice;
    if (c->leaving) notice_.fault();
    handle(index, *c, m);
    if (Conn* d = find(index)) d->leaving = false;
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
  return sendBytes(index, encode(text), false);
}

bool JudgeServer::relay(int index, const QString& text) {
  return sendBytes(index, encode(text), true);
}

// What waits unsent has its rooms (see Outbox): the server's own words
// past theirs, after the system took what it takes now, close the
// connection.
bool JudgeServer::sendBytes(int index, const QByteArray& bytes, bool relay) {
  if (!connected(index)) return false;
  Conn* c = find(index);
  QTcpSocket* s = c->socket;
  const qint64 room = limits_.unsentMax;
  if (relay) {
    if (c->outbox.full(s->bytesToWrite(), bytes.size(), room)) s->flush();
    if (c->outbox.full(s->bytesToWrite(), bytes.size(), room)) {
      ++relaysLeftOut;
      relaysDirty_ = true;
      return false;
    }
  }
  if (s->write(bytes) < 0) return false;
  c->outbox.wrote(bytes.size(), relay);
  if (!c->outbox.over(s->bytesToWrite(), room)) return true;
  s->flush();  // what the system takes now
  if (!c->outbox.over(s->bytesToWrite(), room)) return true;
  cut(index);
  return false;
}

qint64 JudgeServer::unsentBytes() const {
  qint64 n = 0;
  for (const auto& [index, c] : conns_)
    if (c->socket && !c->closing) n += c->socket->bytesToWrite();
  return n;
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

int JudgeServer::relayTo(bool chiefs, const QString& text) {
  int n = 0;
  for (const auto& [index, c] : conns_)
    if (c->chief == chiefs && connected(index)) {
      ++n;
      relay(index, text);
    }
  return n;
}

int JudgeServer::sendToChiefs(const QString& text) {
  int n = 0;
  for (const auto& [index, c] : conns_)
    if (c->chief) n += send(index, text) ? 1 : 0;
  return n;
}

void JudgeServer::checkConnection() {
  if (port_ && !server_->isListening()) openPort();
  places_.fade(now());
  int count = 0, chiefs = 0;
  for (const auto& [index, c] : conns_) {
    if (!connected(index)) continue;
    ++count;
    if (c->chief) ++chiefs;
  }
  const bool before = ChiefConnected;
  const int was = ConnectedCount;
  ConnectedCount = count;
  // The sound of a change found here: a workplace that went without
  // signing off.
  if (count != checkedCount_) {
    checkedCount_ = count;
    beep();
  }
  ChiefConnected = chiefs > 0;
  if (ChiefConnected && MarksApproved) sendToChiefs(QStringLiteral("Accepted"));
  if (was != ConnectedCount || before != ChiefConnected || relaysDirty_) {
    relaysDirty_ = false;
    emit stateChanged();
  }
  releaseHeld(notice_.lasts());
  if (notice_.due(now())) reportCrowd(false);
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
  door_.close();
  for (const Places::Newcomer& n : places_.clear()) ::close(n.fd);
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
  if (hooks_.beep) hooks_.beep();
}

void JudgeServer::box(const QString& text, platform::Icon icon) {
  if (hooks_.box) hooks_.box(text, icon);
}

// What a connection gives the secretary to read, as voice() has it: a box
// with its sound (a received-data error has none), held, or a count in the
// crowd's notice.
void JudgeServer::say(int index, const Conn& c, const QString& text, platform::Icon icon,
                      bool fault) {
  if (c.leaving) return;
  const Voice v = voice(index, c);
  if (v == Voice::Held)
    hold(index, text, icon, fault);
  else
    show(v, text, icon, fault);
}

void JudgeServer::show(Voice v, const QString& text, platform::Icon icon, bool fault) {
  switch (v) {
    case Voice::Notice:
      if (fault)
        notice_.fault();
      else
        notice_.shown(text);
      return;
    case Voice::Box:
      if (!fault) beep();
      box(text, icon);
      return;
    case Voice::Spare: notice_.spend(now(), Places::kStrikesFadeMs); [[fallthrough]];
    case Voice::Stranger:
    case Voice::Held:
      if (!fault) beep();
      if (hooks_.strangerBox)
        hooks_.strangerBox(text, icon);
      else
        box(text, icon);
      return;
  }
}

// The sound of what a connection did (signed off, a mark taken): none for
// a crowd's, whose notice stands for it; a stranger's while a crowd presses
// is one of the few strangers' boxes.
void JudgeServer::sound(int index, const Conn& c) {
  if (c.leaving) return;
  const Voice v = voice(index, c);
  if (v == Voice::Notice) return;
  // A sound spends a box of the crowd's few only while a crowd presses.
  if (v == Voice::Spare && notice_.presses(now(), Places::kStrikesFadeMs))
    notice_.spend(now(), Places::kStrikesFadeMs);
  beep();
}

void JudgeServer::hold(int index, const QString& text, platform::Icon icon, bool fault) {
  // As many as there are places and waiting newcomers at most: beyond
  // that the oldest is shown.
  if (int(held_.size()) >= places_.total() + places_.waitingCap()) releaseHeld(false);
  held_.push_back({index, text, icon, fault, now()});
}

// `crowd`: the crowd's notice begins, and counts what its connections
// held (a workplace's since then is shown); else what waited a second or
// more is shown in its order.
void JudgeServer::releaseHeld(bool crowd) {
  const auto full = [this] { return int(held_.size()) >= places_.total() + places_.waitingCap(); };
  while (!held_.empty()) {
    const Held h = held_.front();
    if (!crowd && now() - h.at < 1000 && !full()) break;
    held_.pop_front();
    const Conn* c = find(h.index);
    // One gone is the crowd's when there is one; one still open is as it
    // is now, and one that would still wait is shown after its second.
    show(!c ? (crowd ? Voice::Notice : Voice::Stranger) : voice(h.index, *c), h.text, h.icon,
         h.fault);
  }
}

// The received-data error of the window, said as voice() has it, and for
// a judge's mark "errField", so that the workplace knows its mark was
// refused.
void JudgeServer::receiveError(int index, int number, const QString& description, bool refuse) {
  Conn* c = find(index);
  const QString text = u("Ошибка приема данных. ") + QString::number(number) +
                       QStringLiteral(": ") + cleanText(description);
  if (c) {
    c->faulty = true;
    say(index, *c, text, platform::Icon::Exclamation, true);
  } else {
    box(text, platform::Icon::Exclamation);
  }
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
  const QString key = c->key;
  // One question per address while it waits for the secretary; another
  // connection from there that asks meanwhile waits its turn.
  if (const auto it = chiefQuestions_.find(key); it != chiefQuestions_.end()) {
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
  ChiefQuestion& q = chiefQuestions_[key];
  q.asked = index;
  q.waiting = std::move(waiting);
  if (!hooks_.askChief) {
    chiefAnswered(key, index, false);
    return;
  }
  QPointer<JudgeServer> self(this);
  hooks_.askChief(index, c->address, [self, key, index](bool yes) {
    if (self) self->chiefAnswered(key, index, yes);
  });
}

void JudgeServer::chiefAnswered(const QString& key, int index, bool yes) {
  const auto it = chiefQuestions_.find(key);
  if (it == chiefQuestions_.end() || it->asked != index) return;
  std::deque<int> waiting = std::move(it->waiting);
  chiefQuestions_.erase(it);
  // The rights go to this connection only, never to its address.
  Conn* c = find(index);
  if (yes && c && !c->gone && !c->chief) {
    places_.keep(index);
    c->chief = true;
    places_.know(c->key);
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
      // Counted down, by the check's count too, before the socket closes:
      // its goneFrom() may come from inside the close.
      if (c.counted) {
        c.counted = false;
        --ConnectedCount;
        --checkedCount_;
      }
      if (!c.gone) c.socket->disconnectFromHost();
      emit stateChanged();
      sound(index, c);
      return;
    }
    case Kind::Msg: say(index, c, cleanText(m.body()), platform::Icon::Information); return;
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
        relayTo(false, QStringLiteral("msg") + text);
      else
        box(u("Нет подключенных рабочих мест!"), platform::Icon::Exclamation);
      return;
    }
    case Kind::MailToMain:
      if (relayTo(true, m.text) == 0)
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
        relay(target, f.mid(3).join(QLatin1Char('|')));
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
        say(index, c,
            u("Судья ") + cleanName(judge) + u(" прислал оценку другого спортсмена (") +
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
        // Its place is kept while it is open; its address is a workplace's.
        if (!txtSendData.isEmpty()) {
          places_.keep(index);
          places_.know(c.key);
        }
        if (table.row(*row).mark != before) markChanged();
        sound(index, c);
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
