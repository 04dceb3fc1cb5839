#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class QNetworkAccessManager;
class QTimer;

// One GET of the maker's version page. The answer is the body as text, or
// nothing: a network error, an HTTP status other than 2xx, a body over the
// cap or no complete answer within the time limit all count as no answer.
namespace update {

inline constexpr int kRequestTimeoutMs = 5000;
inline constexpr qint64 kMaxBodyBytes = 1024 * 1024;

// Only https addresses are asked; plain http only on a loopback host.
bool allowedUrl(const QUrl& url);

// The body decoded by the charset its Content-Type names, windows-1251 when
// none is named or the named one is unknown.
QString decodeBody(const QByteArray& body, const QByteArray& contentType);

// What the connection state says about sending a request: only a reported
// "disconnected" holds it back, and never for a loopback host.
enum class Reachability { Unknown, Disconnected, Online };
bool shouldSend(Reachability state, const QUrl& url);
// The operating system's connection state (Unknown without a back-end).
Reachability currentReachability();

// Stops listening to a reply, aborts it if still running and lets it go.
void dropReply(QPointer<QNetworkReply>& reply, QObject* receiver);

class VersionRequest : public QObject {
  Q_OBJECT
 public:
  using Done = std::function<void(const std::optional<QString>& page)>;

  explicit VersionRequest(QObject* parent = nullptr);
  ~VersionRequest() override;

  // Sends the request and returns at once; `done` runs once, on the
  // thread's event loop. A disallowed address answers nothing without
  // sending.
  void start(const QUrl& url, Done done, int timeoutMs = kRequestTimeoutMs);
  bool running() const { return reply_ != nullptr; }

 private:
  void finish(const std::optional<QString>& page);
  void onReadyRead();
  void onFinished();

  QNetworkAccessManager* nam_;
  QPointer<QNetworkReply> reply_;
  QTimer* timer_;
  QByteArray body_;
  Done done_;
};

}  // namespace update
