#include "network/server.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include "platform/settings.h"

namespace network {
namespace {

QString u(const char* t) { return QString::fromUtf8(t); }

}  // namespace

struct JudgeServer::Conn {
  QPointer<QTcpSocket> socket;
  Decoder decoder;
  QTimer quiet, stale;
  QString address;
};

quint16 configuredPort() {
  bool ok = false;
  const int env = qEnvironmentVariableIntValue("TARVEX_NET_PORT", &ok);
  if (ok && env >= 0 && env < 65536) return quint16(env);  // 0: any free port
  const int p = platform::settings::readInt("NetPort", kDefaultPort);
  return (p > 0 && p < 65536) ? quint16(p) : kDefaultPort;
}

JudgeServer::JudgeServer(QObject* parent) : QObject(parent), server_(new QTcpServer(this)) {
  connect(server_, &QTcpServer::newConnection, this, [this] {
    while (server_->hasPendingConnections()) accept();
  });
  timer1_.setInterval(1000);
  connect(&timer1_, &QTimer::timeout, this, &JudgeServer::checkConnection);
  timer1_.start();
}

JudgeServer::~JudgeServer() {
  for (auto& c : conns_)
    if (c->socket) c->socket->abort();
}

bool JudgeServer::listen(quint16 port) {
  if (server_->isListening()) server_->close();
  listenError_.clear();
  if (server_->listen(QHostAddress::Any, port)) return true;
  listenError_ = server_->errorString();
  return false;
}

bool JudgeServer::listening() const { return server_->isListening(); }
quint16 JudgeServer::port() const { return server_->serverPort(); }

void JudgeServer::accept() {
  QTcpSocket* s = server_->nextPendingConnection();
  if (!s) return;
  ++SocketCount;
  ++ConnectedCount;
  const int index = SocketCount;
  auto c = std::make_unique<Conn>();
  c->socket = s;
  c->address = s->peerAddress().toString();
  c->quiet.setSingleShot(true);
  c->quiet.setInterval(kQuietMs);
  c->stale.setSingleShot(true);
  c->stale.setInterval(kStaleMs);
  connect(&c->quiet, &QTimer::timeout, this,
          [this, index] { readFrom(index, Decoder::Quiet::Short); });
  connect(&c->stale, &QTimer::timeout, this,
          [this, index] { readFrom(index, Decoder::Quiet::Long); });
  connect(s, &QTcpSocket::readyRead, this, [this, index] { readFrom(index, Decoder::Quiet::No); });
  connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
  conns_.push_back(std::move(c));
  chief_.resize(size_t(SocketCount) + 1, false);
  QString reply = okReply(txtSendData, table.layout(), PerformanceGroup);
  if (!txtSendData.isEmpty()) {
    status = u("Ожидание оценок судей");
    title = PerformanceGroup + QStringLiteral(". ");
  }
  send(index, reply);
  emit stateChanged();
}

void JudgeServer::readFrom(int index, Decoder::Quiet quiet) {
  if (index < 1 || index > int(conns_.size())) return;
  Conn* c = conns_[size_t(index - 1)].get();
  if (c->socket) c->decoder.feed(c->socket->readAll());
  if (c->decoder.overflowed()) {
    // No workplace sends that much at once: a stray program, cut it off.
    if (c->socket) c->socket->abort();
    return;
  }
  const std::vector<Message> messages = c->decoder.take(quiet);
  if (c->decoder.pending()) {
    if (quiet == Decoder::Quiet::No) c->quiet.start();
    c->stale.start();
  } else {
    c->stale.stop();
  }
  for (const Message& m : messages) handle(index, m);
}

bool JudgeServer::connected(int index) const {
  if (index < 1 || index > int(conns_.size())) return false;
  const QTcpSocket* s = conns_[size_t(index - 1)]->socket;
  return s && s->state() == QAbstractSocket::ConnectedState;
}

bool JudgeServer::isChief(int index) const {
  return index >= 0 && index < int(chief_.size()) && chief_[size_t(index)];
}

QString JudgeServer::peerAddress(int index) const {
  if (index < 1 || index > int(conns_.size())) return QString();
  return conns_[size_t(index - 1)]->address;
}

bool JudgeServer::send(int index, const QString& text) {
  if (!connected(index)) return false;
  return conns_[size_t(index - 1)]->socket->write(encode(text)) >= 0;
}

int JudgeServer::sendToAll(const QString& text) {
  int n = 0;
  for (int i = 1; i <= SocketCount; ++i) n += send(i, text) ? 1 : 0;
  return n;
}

int JudgeServer::sendToJudges(const QString& text) {
  int n = 0;
  for (int i = 1; i <= SocketCount; ++i)
    if (!isChief(i)) n += send(i, text) ? 1 : 0;
  return n;
}

int JudgeServer::sendToChiefs(const QString& text) {
  int n = 0;
  for (int i = 1; i <= SocketCount; ++i)
    if (isChief(i)) n += send(i, text) ? 1 : 0;
  return n;
}

void JudgeServer::setConnected(int count) {
  if (count == ConnectedCount) return;
  ConnectedCount = count;
  beep();
}

void JudgeServer::checkConnection() {
  int count = 0, chiefs = 0;
  for (int i = 1; i <= SocketCount; ++i) {
    if (!connected(i)) continue;
    ++count;
    if (isChief(i)) ++chiefs;
  }
  const bool before = ChiefConnected;
  const int was = ConnectedCount;
  setConnected(count);
  ChiefConnected = chiefs > 0;
  if (ChiefConnected && MarksApproved) sendToChiefs(QStringLiteral("Accepted"));
  if (was != ConnectedCount || before != ChiefConnected) emit stateChanged();
}

void JudgeServer::sendMainFormat() {
  bool any = false;
  for (int i = 1; i <= SocketCount && !any; ++i) any = isChief(i) && connected(i);
  if (!any) return;
  sendToChiefs(table.snapshot(txtSendData, title, ConnectedCount));
}

void JudgeServer::shutdown() {
  timer1_.stop();
  sendToAll(QStringLiteral("SrvCanceled"));
  for (auto& c : conns_)
    if (c->socket) {
      c->socket->flush();
      c->socket->disconnectFromHost();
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

void JudgeServer::handle(int index, const Message& m) {
  const bool chief = isChief(index);
  switch (m.kind) {
    case Kind::Canceled: {
      Conn* c = conns_[size_t(index - 1)].get();
      if (c->socket) c->socket->disconnectFromHost();
      ConnectedCount = std::max(0, ConnectedCount - 1);
      emit stateChanged();
      beep();
      return;
    }
    case Kind::Msg:
      beep();
      box(m.body(), platform::Icon::Information);
      return;
    case Kind::NoReplay: return;
    case Kind::MainConnected: {
      if (chief) return;
      const QString address = peerAddress(index);
      const bool allowed = allowedChiefs_.contains(address) ||
                           (hooks_.allowChief && hooks_.allowChief(index, address));
      if (!allowed) return;
      allowedChiefs_.insert(address);
      chief_[size_t(index)] = true;
      ChiefConnected = true;
      emit stateChanged();
      sendMainFormat();
      return;
    }
    case Kind::Accepted:
      if (!chief) return;
      MarksApproved = true;
      emit stateChanged();
      sendToChiefs(QStringLiteral("Accepted"));
      return;
    case Kind::MainMark: {
      if (!chief) return;
      const QStringList f = m.fields();
      if (f.size() < 2) return;
      const auto row = rowNumber(f[0]);
      if (!row) return;
      const QString name = f.mid(2).join(QLatin1Char('|'));
      const QString before = table.row(*row).mark;
      if (f[1].isEmpty()) {
        table.chiefMark(*row, QString(), QString(), index);
      } else {
        const auto mark = markText(f[1]);
        if (!mark) return;
        table.chiefMark(*row, *mark, name, index);
        beep();
      }
      if (table.row(*row).mark != before) markChanged();
      emit rowChanged(*row);
      return;
    }
    case Kind::MailFromMain:
    case Kind::MailToJudges: {
      const QString body = m.body();
      if (body.isEmpty()) return;
      const QString header = body[0] == QLatin1Char('0')
                                 ? u("Сообщение от Главного судьи:")
                                 : u("Сообщение от Заместителя Главного судьи:");
      const QString text = composed(header, body.mid(1));
      if (m.kind == Kind::MailFromMain) {
        beep();
        box(text, platform::Icon::Information);
        return;
      }
      if (!chief) return;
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
      if (f.size() < 4) return;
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
      if (f.size() < 5) return;
      const QString judge = f.mid(4).join(QLatin1Char('|'));
      if (f[3] != txtSendData) {
        beep();
        box(u("Судья ") + judge + u(" прислал оценку другого спортсмена (") + f[3] +
                QStringLiteral("). ") + u("Вероятно вы не отправили запрос на оценки для ") +
                txtSendData + QLatin1Char('!'),
            platform::Icon::Exclamation);
        return;
      }
      const auto row = rowNumber(f[0]);
      const auto mark = markText(f[1]);
      if (!row || !mark) return;
      const QString before = table.row(*row).mark;
      if (table.judgeMark(*row, *mark, f[2], index)) {
        if (table.row(*row).mark != before) markChanged();
        beep();
        emit rowChanged(*row);
      } else {
        send(index, QStringLiteral("errField"));
      }
      return;
    }
  }
}

}  // namespace network
