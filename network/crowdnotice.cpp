#include "network/crowdnotice.h"

#include "network/protocol.h"

namespace network {
namespace {

QString u(const char* t) { return QString::fromUtf8(t); }

// Characters of a crowd's last message kept for its notice.
constexpr int kShownLastMax = 300;

}  // namespace

bool CrowdNotice::event(bool refusal, qint64 now) {
  const bool fresh = last_ < 0;
  if (fresh) {
    refused_ = evicted_ = faults_ = shown_ = 0;
    shownLast_.clear();
  }
  last_ = now;
  ++(refusal ? refused_ : evicted_);
  dirty_ = !fresh;  // a fresh one is said at once, the others with the next check
  return fresh;
}

void CrowdNotice::fault() {
  ++faults_;
  dirty_ = true;
}

void CrowdNotice::shown(const QString& text) {
  ++shown_;
  shownLast_ = text.left(kShownLastMax);
  dirty_ = true;
}

bool CrowdNotice::due(qint64 now) {
  if (oversizeLast_ >= 0 && now - oversizeLast_ >= kCrowdQuietMs) oversizeLast_ = -1;
  if (last_ >= 0 && now - last_ >= kCrowdQuietMs) {
    last_ = -1;
    dirty_ = false;
    return true;
  }
  const bool said = dirty_;
  dirty_ = false;
  return said;
}

QString CrowdNotice::text(int perAddress, int total) const {
  if (last_ < 0) return QString();
  QString counts;
  if (faults_ > 0) counts += u(", ошибок в присланном ими %1").arg(faults_);
  if (shown_ > 0) counts += u(", сообщений и предупреждений от них %1").arg(shown_);
  QString text = u("Слишком много подключений к серверу оценок: отклонено %1, закрыто не "
                   "приславших оценок %2%3. С одного адреса принимается не больше %4 "
                   "подключений, всего не больше %5.")
                     .arg(refused_)
                     .arg(evicted_)
                     .arg(counts)
                     .arg(perAddress)
                     .arg(total);
  if (shown_ > 0) text += u(" Последнее: «%1»").arg(shownLast_);
  return text;
}

std::pair<QString, bool> CrowdNotice::oversize(qint64 now) {
  const bool fresh = oversizeLast_ < 0;
  if (fresh) oversizeCount_ = 0;
  oversizeLast_ = now;
  ++oversizeCount_;
  return {u("Ошибка приема данных. 7: Сообщение длиннее %1 КБ; подключение закрыто "
            "(всего таких: %2).")
              .arg(Decoder::kMaxBuffer / 1024)
              .arg(oversizeCount_),
          fresh};
}

}  // namespace network
