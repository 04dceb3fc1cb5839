/*
 * Queues boxes and shows them one after another without blocking. post(), ask() and say() feed
 * push(), which places the item and calls showNext(); that hands the front item to show_ unless a
 * box is already showing or the secretary's own boxes are open. When a box closes, its callback
 * passes on the answer and schedules the next showNext(), so the queue drains itself.
 */
#include "network/notices.h"

#include <QTimer>
#include <algorithm>

#include "platform/ownboxes.h"

namespace network {
namespace {

constexpr char kDroppedKey[] = "dropped";

QString u(const char* t) { return QString::fromUtf8(t); }

QString shown(const QString& text) {
  if (text.size() <= Notices::kMaxShown) return text;
  return text.left(Notices::kMaxShown) + QChar(0x2026);
}

}  // namespace

void Notices::post(const QString& text, platform::Icon icon, bool stranger) {
  if (messages_ >= kMaxWaiting) {
    // Starts again from zero when the summary box leaves the queue, while droppedTotal_ runs on.
    // If that box still waits, say() only renews its number.
    ++dropped_;
    ++droppedTotal_;
    say(QLatin1String(kDroppedKey),
        u("Сообщений от рабочих мест пришло больше, чем можно показать: %1 из них не "
          "показаны.")
            .arg(dropped_),
        platform::Icon::Exclamation);
    return;
  }
  Item item;
  item.request = {shown(text), QString(), platform::Buttons::Ok, icon, 1};
  item.counted = true;
  item.stranger = stranger;
  push(std::move(item));
}

void Notices::ask(const QString& text, platform::Buttons buttons, int defaultButton,
                  std::function<void(platform::Answer)> done) {
  Item item;
  item.request = {shown(text), QString(), buttons, platform::Icon::Question, defaultButton};
  item.done = std::move(done);
  push(std::move(item));
}

void Notices::update(const QString& key, const QString& text) {
  // A box already showing has left the queue, so its text stays as it was.
  for (Item& i : queue_)
    if (i.key == key) i.request.text = shown(text);
}

void Notices::say(const QString& key, const QString& text, platform::Icon icon, bool first) {
  for (const Item& i : queue_)
    if (i.key == key) {
      update(key, text);
      return;
    }
  Item item;
  item.request = {shown(text), QString(), platform::Buttons::Ok, icon, 1};
  item.key = key;
  push(std::move(item), first);
}

void Notices::push(Item item, bool first) {
  if (item.counted) ++messages_;
  if (first) {
    queue_.push_front(std::move(item));
  } else if (item.counted && !item.stranger) {
    // A workplace's message goes ahead of the strangers' waiting.
    const auto it =
        std::find_if(queue_.begin(), queue_.end(), [](const Item& i) { return i.stranger; });
    // With no stranger waiting, it is end() and this appends.
    queue_.insert(it, std::move(item));
  } else {
    queue_.push_back(std::move(item));
  }
  showNext();
}

void Notices::showNext() {
  if (showing_ || queue_.empty()) return;
  // A question the secretary asked for is answered first: a box opened
  // over it would take the click meant for it.
  if (platform::ownBoxesOpen() > 0) {
    // One pending callback is enough; without held_ each push made meanwhile would register
    // another.
    if (!held_) {
      held_ = true;
      platform::afterOwnBoxes(&context_, [this] {
        held_ = false;
        showNext();
      });
    }
    return;
  }
  Item item = std::move(queue_.front());
  queue_.pop_front();
  if (item.counted) --messages_;
  if (item.key == QLatin1String(kDroppedKey)) dropped_ = 0;
  // Set before show_ runs: a show_ that answers at once calls closed, whose false must come last.
  showing_ = true;
  auto closed = [this, alive = alive_, done = std::move(item.done)](platform::Answer a) {
    // The callback can outlive this object, so the shared flag is read before any member.
    if (!*alive) return;
    showing_ = false;
    if (done) done(a);
    QTimer::singleShot(0, &context_, [this] { showNext(); });
  };
  if (show_) {
    show_(item.request, std::move(closed));
    return;
  }
  const auto answers = platform::answersOf(item.request.buttons);
  // Without show_ the default button answers at once. It counts from 1, so 2 picks answers[1]; a
  // number past the end gives the first answer.
  const size_t i = size_t(std::max(1, item.request.defaultButton) - 1);
  closed(i < answers.size() ? answers[i] : answers.front());
}

}  // namespace network
