#pragma once

#include <QObject>
#include <QString>
#include <deque>
#include <functional>
#include <memory>

#include "platform/dialogs.h"

// What the workplaces give the secretary to read or to answer: messages,
// warnings about received data and the chief judge's question. They wait
// in one queue and are shown one box at a time, each box shown without
// waiting for it, so nothing that arrives over the network ever opens a box
// inside another box's event loop, nor over a box the secretary asked for
// (platform::ownBoxesOpen): those are answered first. A flood costs at most
// kMaxWaiting boxes to read; what is dropped beyond is counted and said in
// one box.
namespace network {

class Notices {
 public:
  static constexpr int kMaxWaiting = 50;
  // A text longer than this is shown cut, with "…".
  static constexpr int kMaxShown = 2000;

  // How a box is shown; it calls back with the answer when it closes.
  using Show =
      std::function<void(const platform::MessageRequest&, std::function<void(platform::Answer)>)>;
  explicit Notices(Show show) : show_(std::move(show)) {}
  Notices(const Notices&) = delete;
  Notices& operator=(const Notices&) = delete;
  // A box still open answers into nothing.
  ~Notices() { *alive_ = false; }

  // A box to read (OK only). Dropped, and counted, while kMaxWaiting wait.
  // A `stranger`'s waits behind the others: a workplace's box goes ahead of
  // every stranger's waiting.
  void post(const QString& text, platform::Icon icon, bool stranger = false);
  // A question; `done` gets the answer. Questions are never dropped: the
  // caller keeps them few (one per address).
  void ask(const QString& text, platform::Buttons buttons, int defaultButton,
           std::function<void(platform::Answer)> done);
  // A box whose text is replaced while it waits: one box, however often
  // it is said (a summary of dropped messages). `first`: it waits before
  // every other box, questions included (a crowd at the server).
  void say(const QString& key, const QString& text, platform::Icon icon, bool first = false);
  // The text of the box of this key while it waits; nothing new is shown.
  void update(const QString& key, const QString& text);

  int waiting() const { return int(queue_.size()); }
  bool showing() const { return showing_; }
  // Boxes dropped since the last summary was shown, and in all.
  int dropped() const { return droppedTotal_; }

 private:
  struct Item {
    platform::MessageRequest request;
    std::function<void(platform::Answer)> done;
    QString key;
    bool counted = false;   // a message that counts against kMaxWaiting
    bool stranger = false;  // a stranger's message, behind the workplaces'
  };
  void push(Item item, bool first = false);
  void showNext();

  Show show_;
  QObject context_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(
      true);  // the next box is shown from the event loop, never from inside the last
  std::deque<Item> queue_;
  int messages_ = 0;  // counted items waiting
  bool showing_ = false;
  bool held_ = false;  // waits for the secretary's own boxes to close
  int dropped_ = 0;
  int droppedTotal_ = 0;
};

}  // namespace network
