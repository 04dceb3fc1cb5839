#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <memory>
#include <vector>

#include "network/protocol.h"

// How long a network test waits for what the server does before it gives
// up: a guard against a hang, never a promise of time. How soon a judge
// gets in beside a crowd is measured by bench_network.
inline constexpr int kHangMs = 30000;

// A judges' or chief judge's workplace for the tests: connects to the
// secretary's server, sends what the real workplaces send, and collects
// what the server sends back (the protocol has no delimiter, so the test
// looks for texts in everything received).
class Workplace {
 public:
  // `from`: the local address to connect from (any 127.x.y.z is this
  // machine), so that a test can play several computers.
  explicit Workplace(quint16 port, const QString& from = QString()) {
    if (!from.isEmpty()) socket_.bind(QHostAddress(from));
    socket_.connectToHost(QStringLiteral("127.0.0.1"), port);
    socket_.waitForConnected(3000);
    QObject::connect(&socket_, &QTcpSocket::readyRead,
                     [this] { received_ += network::decode(socket_.readAll()); });
  }
  bool connected() const { return socket_.state() == QAbstractSocket::ConnectedState; }

  void send(const QString& text) {
    socket_.write(network::encode(text));
    socket_.flush();
  }
  // What the system may hold of this workplace's sends before they reach
  // the server.
  void bufferSends(int bytes) {
    socket_.setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, bytes);
  }
  void sendBytes(const QByteArray& b) {
    socket_.write(b);
    socket_.flush();
  }
  // Free text past one message's cap, as a stray program sends it: all of
  // it in the system at once, as another program's sends are (this one
  // shares its thread with the server, whose pause would end the text).
  void sendOverTheCap() {
    bufferSends(1 << 20);
    sendBytes("msg" + QByteArray(network::Decoder::kMaxBuffer + 10, 'a'));
  }
  // A judge's mark, as the workplace sends it.
  void mark(int row, const QString& mark, const QString& name, const QString& performance,
            const QString& judge = QStringLiteral("1")) {
    send(QStringLiteral("mark%1|").arg(row) + mark + '|' + name + '|' + performance + '|' + judge);
  }
  void chief() { send(QStringLiteral("MainConnected")); }
  void signOff() { send(QStringLiteral("Canceled")); }

  // Runs the event loop until the received text holds `part`.
  bool waitFor(const QString& part, int ms = 3000) {
    return pump([&] { return received_.contains(part); }, ms);
  }
  const QString& received() const { return received_; }
  void clear() { received_.clear(); }
  void close() { socket_.abort(); }
  // Closes its side once what it sent is on its way, as a program that
  // ends does.
  void leave() {
    socket_.flush();
    socket_.disconnectFromHost();
  }

  // Runs the event loop until `done` or the time is up.
  template <class F>
  static bool pump(F done, int ms = 3000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
      if (t.elapsed() > ms) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      QThread::usleep(200);
    }
    return true;
  }
  // Lets the server read, wait its quiet time and handle what came.
  static void settle(int ms = 80) {
    pump([] { return false; }, ms);
  }

 private:
  QTcpSocket socket_;
  QString received_;
};

// Peers that only say "NoReplay" (or `says`, once the server's "OK" came)
// and come back as soon as their connection is closed or refused: a crowd
// that wants every place the server has. Peer i connects from the k-th
// address from 127.0.3.1 on, k = i / perAddress.
class Crowd {
 public:
  Crowd(quint16 port, int count, int perAddress, const QByteArray& says = "NoReplay")
      : port_(port) {
    for (int i = 0; i < count; ++i) {
      auto p = std::make_unique<Peer>();
      const int k = i / perAddress;
      p->from = QHostAddress(QStringLiteral("127.0.%1.%2").arg(3 + k / 250).arg(1 + k % 250));
      Peer* raw = p.get();
      QObject::connect(&p->socket, &QTcpSocket::readyRead, [raw, says] {
        if (raw->socket.readAll().startsWith("OK")) raw->socket.write(says);
      });
      QObject::connect(&p->socket, &QTcpSocket::disconnected, [this, raw] { again(raw); });
      QObject::connect(&p->socket, &QTcpSocket::errorOccurred, [this, raw] { again(raw); });
      peers_.push_back(std::move(p));
      connect(raw);
    }
  }
  ~Crowd() { stop(); }
  // Every peer gone for good.
  void stop() {
    stopped_ = true;
    for (auto& p : peers_) p->socket.abort();
  }
  int connections() const { return connections_; }

 private:
  struct Peer {
    QTcpSocket socket;
    QHostAddress from;
    bool pending = false;
  };
  void connect(Peer* p) {
    ++connections_;
    p->socket.bind(p->from);
    p->socket.connectToHost(QStringLiteral("127.0.0.1"), port_);
  }
  // Back at once, from the event loop (not from inside the socket's signal).
  void again(Peer* p) {
    if (stopped_ || p->pending) return;
    p->pending = true;
    QTimer::singleShot(0, &context_, [this, p] {
      p->pending = false;
      if (stopped_) return;
      p->socket.abort();
      connect(p);
    });
  }
  quint16 port_;
  QObject context_;
  std::vector<std::unique_ptr<Peer>> peers_;
  int connections_ = 0;
  bool stopped_ = false;
};

// Newcomers at a steady rate from 200 addresses from 127.0.<net>.1 on, each
// connected once and gone for good when closed.
class Flood {
 public:
  Flood(quint16 port, int perSecond, int net = 9) : port_(port), rate_(perSecond), net_(net) {
    clock_.start();
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
    timer_.start();
  }

 private:
  void tick() {
    while (opened_ < clock_.elapsed() * rate_ / 1000) {
      auto* s = new QTcpSocket(&context_);
      s->bind(QHostAddress(QStringLiteral("127.0.%1.%2").arg(net_).arg(1 + opened_ % 200)));
      QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
      QObject::connect(s, &QTcpSocket::errorOccurred, s, &QObject::deleteLater);
      s->connectToHost(QStringLiteral("127.0.0.1"), port_);
      ++opened_;
    }
  }
  quint16 port_;
  qint64 rate_;
  int net_;
  QElapsedTimer clock_;
  QTimer timer_;
  QObject context_;
  int opened_ = 0;
};
