/*
 * Sends the program's message, input, file, font and colour boxes through one replaceable
 * DialogHandler. The free functions build a request, handler() picks the installed handler or the
 * Qt one, and the result comes back from the same call, or through a callback for msgBoxLater.
 * Functions that wait for the user hold an OwnBox meanwhile, and work given to afterOwnBoxes is
 * held back until the last OwnBox is gone. ScriptedDialogs installs itself as the handler and
 * answers from queues. The handler, title, counter and waiting list are process-wide and unlocked,
 * so everything here belongs to the GUI thread.
 */
#include "platform/dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <memory>
#include <utility>

#include "platform/ownboxes.h"

namespace platform {
namespace {

QString g_appTitle = QStringLiteral("TarvexOrganizer");

QMessageBox::StandardButton toStandard(Answer a) {
  switch (a) {
    case Answer::Ok: return QMessageBox::Ok;
    case Answer::Cancel: return QMessageBox::Cancel;
    case Answer::Abort: return QMessageBox::Abort;
    case Answer::Retry: return QMessageBox::Retry;
    case Answer::Ignore: return QMessageBox::Ignore;
    case Answer::Yes: return QMessageBox::Yes;
    case Answer::No: return QMessageBox::No;
  }
  return QMessageBox::Ok;
}

QMessageBox::Icon toQtIcon(Icon i) {
  switch (i) {
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Exclamation: return QMessageBox::Warning;
    case Icon::Information: return QMessageBox::Information;
    case Icon::None: break;
  }
  return QMessageBox::NoIcon;
}

// The number counts from 1 in the order of answersOf: 2 with YesNoCancel is No. A number outside
// the list, such as 0 or 4 there, falls back to the first answer.
Answer defaultAnswer(Buttons b, int defaultButton) {
  const auto all = answersOf(b);
  const int i = defaultButton - 1;
  return (i >= 0 && i < int(all.size())) ? all[size_t(i)] : all.front();
}

// A run without blanks (a key, a path) wraps only where it may break:
// every 40 characters of one gets an invisible break opportunity.
QString breakable(const QString& text) {
  constexpr int kRun = 40;
  QString out;
  out.reserve(text.size() + text.size() / kRun);
  int run = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar ch = text[i];
    run = ch.isSpace() ? 0 : run + 1;
    // The break goes in before the 41st character, which then counts as the first of a new run, so
    // 100 letters get breaks after 40 and 80. A low surrogate is passed over, because a break
    // there would split its pair; the break then comes one unit later.
    if (run > kRun && !ch.isLowSurrogate()) {
      out += QChar(0x200B);
      run = 1;
    }
    out += ch;
  }
  return out;
}

// A box with the request's icon, texts and buttons.
QMessageBox* makeBox(QWidget* parent, const MessageRequest& r) {
  // The caller must see to the deletion of the box, since with a null parent nothing else would.
  auto* box = new QMessageBox(toQtIcon(r.icon), r.title.isEmpty() ? appTitle() : r.title,
                              breakable(r.text), QMessageBox::NoButton, parent);
  // Texts may come from outside (the judges' workplaces): never rich text.
  box->setTextFormat(Qt::PlainText);
  const auto answers = answersOf(r.buttons);
  for (Answer a : answers) box->addButton(toStandard(a));
  // The default button is looked up among those already added, so this has to follow the loop.
  box->setDefaultButton(toStandard(defaultAnswer(r.buttons, r.defaultButton)));
  // Closing the box with Esc or the title bar gives the cancel-like answer.
  if (answers.size() == 1) box->setEscapeButton(toStandard(answers.front()));
  return box;
}

// Must run while the box still exists, as it compares button pointers. If no button of the box was
// recorded as clicked, a Cancel or No among the answers is taken, and otherwise the last answer,
// which for a lone Ok is Ok.
Answer answerOf(QMessageBox* box, Buttons buttons) {
  const auto answers = answersOf(buttons);
  auto* clicked = box->clickedButton();
  for (Answer a : answers)
    if (clicked == box->button(toStandard(a))) return a;
  for (Answer a : answers)
    if (a == Answer::Cancel || a == Answer::No) return a;
  return answers.back();
}

class QtDialogs final : public DialogHandler {
 public:
  Answer message(QWidget* parent, const MessageRequest& r) override {
    std::unique_ptr<QMessageBox> box(makeBox(parent, r));
    // exec runs a nested event loop, so timers and other events are still handled while the caller
    // waits here.
    box->exec();
    return answerOf(box.get(), r.buttons);
  }

  void messageLater(QWidget* parent, const MessageRequest& r,
                    std::function<void(Answer)> done) override {
    QMessageBox* box = makeBox(parent, r);
    // Nobody holds the box after this function returns, so it deletes itself. Qt does that from
    // the event loop, later than `finished`, so the slot below can still read the clicked button.
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Modality has to be set before show(); on a visible window it has no effect until the window
    // is shown again.
    box->setWindowModality(Qt::ApplicationModal);
    // Copied because `r` is a reference that may be gone by the time the user answers.
    const Buttons buttons = r.buttons;
    QObject::connect(box, &QMessageBox::finished, box, [box, buttons, done = std::move(done)] {
      if (done) done(answerOf(box, buttons));
    });
    box->show();
  }

  std::optional<QString> input(QWidget* parent, const InputRequest& r) override {
    bool ok = false;
    QString t = QInputDialog::getText(parent, r.title.isEmpty() ? appTitle() : r.title, r.prompt,
                                      QLineEdit::Normal, r.defaultText, &ok);
    // `ok` tells a cancelled box from an empty text that was confirmed: the first gives nullopt,
    // the second an empty string.
    if (!ok) return std::nullopt;
    return t;
  }

  QStringList file(QWidget* parent, const FileRequest& r) override {
    switch (r.kind) {
      case FileRequest::Open: {
        QString f = QFileDialog::getOpenFileName(parent, r.title, r.path, r.filter);
        // Qt reports a cancelled dialog as an empty name. It becomes an empty list, so callers
        // never get a list holding one empty path.
        return f.isEmpty() ? QStringList() : QStringList{f};
      }
      case FileRequest::OpenMany:
        return QFileDialog::getOpenFileNames(parent, r.title, r.path, r.filter);
      case FileRequest::Save: {
        QString f = QFileDialog::getSaveFileName(parent, r.title, r.path, r.filter);
        return f.isEmpty() ? QStringList() : QStringList{f};
      }
      case FileRequest::Folder: {
        QString f = QFileDialog::getExistingDirectory(parent, r.title, r.path);
        return f.isEmpty() ? QStringList() : QStringList{f};
      }
    }
    return {};
  }

  std::optional<QFont> font(QWidget* parent, const QString& title, const QFont& initial) override {
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, initial, parent, title);
    if (!ok) return std::nullopt;
    return f;
  }

  std::optional<QColor> color(QWidget* parent, const QString& title,
                              const QColor& initial) override {
    const QColor c = QColorDialog::getColor(initial, parent, title);
    // The colour dialog has no `ok` flag; an invalid colour is its sign for cancelled.
    if (!c.isValid()) return std::nullopt;
    return c;
  }
};

QtDialogs g_qtDialogs;
DialogHandler* g_handler = nullptr;

// Looked up again for each box, so a newly installed handler takes effect from the next one.
DialogHandler& handler() { return g_handler ? *g_handler : g_qtDialogs; }

QString firstOf(const QStringList& l) { return l.isEmpty() ? QString() : l.front(); }

// Counts OwnBox objects. Boxes of msgBoxLater have none and are not counted.
int g_ownOpen = 0;
// Work waiting for the count to reach zero. The QPointer turns null when its context object is
// destroyed, and the entry is then dropped.
std::vector<std::pair<QPointer<QObject>, std::function<void()>>> g_afterOwn;

// One of the user's boxes, counted while it is open.
class OwnBox {
 public:
  OwnBox() { ++g_ownOpen; }
  ~OwnBox() {
    // Boxes can nest, since an open one runs an event loop that may open another; the waiting work
    // is released by the last to close.
    if (--g_ownOpen > 0) return;
    // The list is emptied before anything is scheduled. The clear() matters because a moved-from
    // vector is not guaranteed to be empty.
    auto waiting = std::move(g_afterOwn);
    g_afterOwn.clear();
    // A zero timer runs the work from the event loop and not inside this destructor. Giving it the
    // context also cancels the work if that object dies before the timer fires.
    for (auto& [context, f] : waiting)
      if (context) QTimer::singleShot(0, context.data(), std::move(f));
  }
  OwnBox(const OwnBox&) = delete;
  OwnBox& operator=(const OwnBox&) = delete;
};

// `s` cut to `n` UTF-16 units at most, never inside a pair, with "…".
QString cutWithEllipsis(QStringView s, qsizetype n) {
  if (s.size() <= n) return s.toString();
  // If the last unit kept were the first half of a pair, it goes too: a cut at 300 through a pair
  // keeps 299 units. The ellipsis is added on top of `n`.
  if (n > 0 && s[n - 1].isHighSurrogate()) --n;
  return s.left(n).toString() + QChar(0x2026);
}

}  // namespace

QString boxText(const QString& text) {
  constexpr qsizetype kLine = 300, kLines = 30, kTotal = 1500;
  QStringList lines = text.split(u'\n');
  // Remembered before the resize, which would hide that lines were dropped.
  const bool tooMany = lines.size() > kLines;
  if (tooMany) lines.resize(kLines);
  for (QString& l : lines) l = cutWithEllipsis(l, kLine);
  QString out = lines.join(u'\n');
  // The total is checked after the lines are cut: six lines of 300 characters make 1,805 with
  // their line breaks and are cut again at 1,500. The ellipsis added here also stands for any
  // dropped lines.
  if (out.size() > kTotal) return cutWithEllipsis(out, kTotal);
  return tooMany ? out + QChar(0x2026) : out;
}

DialogHandler::~DialogHandler() = default;

int ownBoxesOpen() { return g_ownOpen; }

// `f` never runs inside this call, even with no box open, so callers can rely on it coming later.
// While a box is open a null `context` counts as destroyed, and its work is dropped.
void afterOwnBoxes(QObject* context, std::function<void()> f) {
  if (g_ownOpen == 0)
    QTimer::singleShot(0, context, std::move(f));
  else
    g_afterOwn.emplace_back(context, std::move(f));
}

void setAppTitle(const QString& title) { g_appTitle = title; }
QString appTitle() { return g_appTitle; }

// The order carries meaning: default button numbers count along it, and answerOf may take the last
// entry. The list is never empty, which the uses of front() and back() depend on.
std::vector<Answer> answersOf(Buttons b) {
  switch (b) {
    case Buttons::Ok: return {Answer::Ok};
    case Buttons::OkCancel: return {Answer::Ok, Answer::Cancel};
    case Buttons::AbortRetryIgnore: return {Answer::Abort, Answer::Retry, Answer::Ignore};
    case Buttons::YesNoCancel: return {Answer::Yes, Answer::No, Answer::Cancel};
    case Buttons::YesNo: return {Answer::Yes, Answer::No};
    case Buttons::RetryCancel: return {Answer::Retry, Answer::Cancel};
  }
  return {Answer::Ok};
}

Answer msgBox(const QString& text, Buttons buttons, Icon icon, const QString& title,
              QWidget* parent, int defaultButton) {
  // The object needs a name: an unnamed temporary would be gone at the end of its own statement,
  // before the box opens. It lasts until the answer has been obtained.
  const OwnBox open;
  return handler().message(parent,
                           MessageRequest{boxText(text), title, buttons, icon, defaultButton});
}

// Goes through msgBox, so a long description is cut and the box is counted. The empty title makes
// the Qt box use the program's title.
void errorBox(int number, const QString& description, QWidget* parent) {
  msgBox(QStringLiteral("Ошибка ") + QString::number(number) + QStringLiteral(", ") + description,
         Buttons::Ok, Icon::Critical, QString(), parent);
}

void msgBoxLater(const MessageRequest& r, QWidget* parent, std::function<void(Answer)> done) {
  // Works on a copy to put in the shortened text. There is no OwnBox here, so afterOwnBoxes does
  // not wait for such a box.
  MessageRequest shown = r;
  shown.text = boxText(r.text);
  handler().messageLater(parent, shown, std::move(done));
}

std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                const QString& defaultText, QWidget* parent) {
  const OwnBox open;
  return handler().input(parent, InputRequest{prompt, title, defaultText});
}

QString openFileName(QWidget* parent, const QString& title, const QString& dir,
                     const QString& filter) {
  const OwnBox open;
  // A cancelled dialog gives an empty list, which firstOf turns into an empty string.
  return firstOf(handler().file(parent, FileRequest{FileRequest::Open, title, dir, filter}));
}

QStringList openFileNames(QWidget* parent, const QString& title, const QString& dir,
                          const QString& filter) {
  const OwnBox open;
  return handler().file(parent, FileRequest{FileRequest::OpenMany, title, dir, filter});
}

QString saveFileName(QWidget* parent, const QString& title, const QString& proposed,
                     const QString& filter) {
  const OwnBox open;
  return firstOf(handler().file(parent, FileRequest{FileRequest::Save, title, proposed, filter}));
}

QString folderName(QWidget* parent, const QString& title, const QString& dir) {
  const OwnBox open;
  return firstOf(handler().file(parent, FileRequest{FileRequest::Folder, title, dir, QString()}));
}

std::optional<QFont> fontDialog(QWidget* parent, const QString& title, const QFont& initial) {
  const OwnBox open;
  return handler().font(parent, title, initial);
}

std::optional<QColor> colorDialog(QWidget* parent, const QString& title, const QColor& initial) {
  const OwnBox open;
  return handler().color(parent, title, initial);
}

// The handler is not owned: whoever installs one must put back the returned pointer before
// destroying it.
DialogHandler* setDialogHandler(DialogHandler* h) {
  DialogHandler* old = g_handler;
  g_handler = h;
  return old;
}

// Objects of this class can nest if they are destroyed in reverse order of creation, since each
// puts back the handler it found.
ScriptedDialogs::ScriptedDialogs() { previous_ = setDialogHandler(this); }

ScriptedDialogs::~ScriptedDialogs() { setDialogHandler(previous_); }

QStringList ScriptedDialogs::messages() const {
  QStringList out;
  for (const auto& s : shown_)
    if (s.kind == Shown::Message) out << s.text;
  return out;
}

// Answers are used up in the order they were queued. A queued answer is returned as it is, without
// a check that the box offers it, so a test must queue one that fits.
Answer ScriptedDialogs::next(const MessageRequest& r) {
  if (answers_.empty()) return defaultAnswer(r.buttons, r.defaultButton);
  Answer a = answers_.front();
  answers_.pop_front();
  return a;
}

Answer ScriptedDialogs::message(QWidget*, const MessageRequest& r) {
  // Recorded before the hold, so a test can look at the box while it is open. The text is the one
  // already shortened by boxText when the call came through msgBox.
  shown_.push_back(
      Shown{Shown::Message, r.text, r.title, r.icon, r.buttons, FileRequest::Open, {}});
  // The increment counts this box as well: a second one opened during the first one's hold makes
  // both numbers 2, and after both close they are 0 and 2.
  mostOpen_ = std::max(mostOpen_, ++open_);
  if (holdMs_ > 0) {
    // The box's own loop, as a real one runs it while the user reads.
    QEventLoop loop;
    QTimer::singleShot(holdMs_, &loop, &QEventLoop::quit);
    loop.exec();
  }
  --open_;
  // The answer is taken after the hold, so one queued meanwhile still counts, and a box opened
  // during the hold takes its answer first.
  return next(r);
}

void ScriptedDialogs::messageLater(QWidget*, const MessageRequest& r,
                                   std::function<void(Answer)> done) {
  shown_.push_back(
      Shown{Shown::Message, r.text, r.title, r.icon, r.buttons, FileRequest::Open, {}});
  mostOpen_ = std::max(mostOpen_, ++open_);
  // Bound to an object of this answerer, so no answer comes after it is gone.
  if (!later_) later_ = std::make_unique<QObject>();
  // With a hold of 0 the answer still comes from the event loop, after the caller has gone on. The
  // request is captured by copy for that reason.
  QTimer::singleShot(holdMs_, later_.get(), [this, r, done = std::move(done)] {
    // Lowered before `done` runs, so a box opened from there is not counted on top of this one.
    --open_;
    const Answer a = next(r);
    if (done) done(a);
  });
}

std::optional<QString> ScriptedDialogs::input(QWidget*, const InputRequest& r) {
  shown_.push_back(Shown{Shown::Input, r.prompt, r.title, Icon::None, Buttons::OkCancel,
                         FileRequest::Open, r.defaultText});
  // With nothing queued the user is taken to confirm the proposed text, not to cancel.
  if (inputs_.empty()) return r.defaultText;
  const InputAnswer a = inputs_.front();
  inputs_.pop_front();
  if (!a.ok) return std::nullopt;
  return a.text;
}

QStringList ScriptedDialogs::file(QWidget*, const FileRequest& r) {
  // A file dialog has no message, so its title is recorded as the text too.
  shown_.push_back(
      Shown{Shown::File, r.title, r.title, Icon::None, Buttons::OkCancel, r.kind, r.path});
  if (files_.empty()) return {};
  auto a = files_.front();
  files_.pop_front();
  return a;
}

}  // namespace platform

namespace platform {

// The proposed font is ignored: it is not recorded, and with nothing queued the result is a
// cancel, not that font.
std::optional<QFont> ScriptedDialogs::font(QWidget*, const QString& title, const QFont&) {
  shown_.push_back(
      Shown{Shown::Font, title, title, Icon::None, Buttons::OkCancel, FileRequest::Open, {}});
  if (fonts_.empty()) return std::nullopt;
  const QFont f = fonts_.front();
  fonts_.pop_front();
  return f;
}

// As with fonts, the proposed colour is neither recorded nor used as the answer.
std::optional<QColor> ScriptedDialogs::color(QWidget*, const QString& title, const QColor&) {
  shown_.push_back(
      Shown{Shown::Color, title, title, Icon::None, Buttons::OkCancel, FileRequest::Open, {}});
  if (colors_.empty()) return std::nullopt;
  const QColor c = colors_.front();
  colors_.pop_front();
  return c;
}

}  // namespace platform
