#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QObject;
class QWidget;

// Message boxes, input boxes and file dialogs go through one service so that
// tests can see what the user would have been shown and answer it.
namespace platform {

enum class Buttons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class Icon { None, Critical, Question, Exclamation, Information };
// The numeric values are those the old message-box results had.
enum class Answer { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct MessageRequest {
  QString text;
  QString title;
  Buttons buttons = Buttons::Ok;
  Icon icon = Icon::None;
  int defaultButton = 1;  // 1-based, among `buttons`
};

struct InputRequest {
  QString prompt;
  QString title;
  QString defaultText;
};

struct FileRequest {
  enum Kind { Open, OpenMany, Save, Folder };
  Kind kind = Open;
  QString title;
  QString path;    // start folder, or the proposed file for Save
  QString filter;  // Qt filter text, e.g. "Excel (*.xlsx *.xls)"
};

class DialogHandler {
 public:
  virtual ~DialogHandler();
  virtual Answer message(QWidget* parent, const MessageRequest& r) = 0;
  // A box that waits for the user without stopping the caller: shown at
  // once, `done` gets the answer when it is closed. No nested event loop.
  virtual void messageLater(QWidget* parent, const MessageRequest& r,
                            std::function<void(Answer)> done) = 0;
  // nullopt: cancelled.
  virtual std::optional<QString> input(QWidget* parent, const InputRequest& r) = 0;
  // Empty: cancelled.
  virtual QStringList file(QWidget* parent, const FileRequest& r) = 0;
  // nullopt: cancelled.
  virtual std::optional<QFont> font(QWidget* parent, const QString& title,
                                    const QFont& initial) = 0;
  virtual std::optional<QColor> color(QWidget* parent, const QString& title,
                                      const QColor& initial) = 0;
};

// Title of boxes that give none of their own (the program's title).
void setAppTitle(const QString& title);
QString appTitle();

// The answers a box with these buttons can give, first button first.
std::vector<Answer> answersOf(Buttons b);

// The text a box shows: a line past 300 characters, more than 30 lines or
// more than 1,500 characters are cut and end in "…", so that no box passes
// the screen (a name or key from outside may be of any length).
QString boxText(const QString& text);

Answer msgBox(const QString& text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
              const QString& title = QString(), QWidget* parent = nullptr, int defaultButton = 1);
// The box of msgBox, shown without waiting for it (for what arrives from
// outside and must never stack boxes inside boxes): the box blocks the
// program's other windows like msgBox's, and `done` gets the answer.
void msgBoxLater(const MessageRequest& r, QWidget* parent, std::function<void(Answer)> done);
// "Ошибка N, description" in the system's usual form.
void errorBox(int number, const QString& description, QWidget* parent = nullptr);
std::optional<QString> inputBox(const QString& prompt, const QString& title = QString(),
                                const QString& defaultText = QString(), QWidget* parent = nullptr);
QString openFileName(QWidget* parent, const QString& title, const QString& dir,
                     const QString& filter);
QStringList openFileNames(QWidget* parent, const QString& title, const QString& dir,
                          const QString& filter);
QString saveFileName(QWidget* parent, const QString& title, const QString& proposed,
                     const QString& filter);
QString folderName(QWidget* parent, const QString& title, const QString& dir);
// The font and colour dialogs; nullopt when cancelled.
std::optional<QFont> fontDialog(QWidget* parent, const QString& title, const QFont& initial);
std::optional<QColor> colorDialog(QWidget* parent, const QString& title, const QColor& initial);

// Installs `h` for the whole process (nullptr: the real dialogs). Returns
// the handler that was installed before.
DialogHandler* setDialogHandler(DialogHandler* h);

// For tests: records every box and answers from queues. A message with no
// queued answer gets its default button, an input its default text, a file
// dialog is cancelled. Installs itself while it lives.
class ScriptedDialogs : public DialogHandler {
 public:
  struct Shown {
    enum Kind { Message, Input, File, Font, Color } kind;
    QString text;  // message text, input prompt or dialog title
    QString title;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    FileRequest::Kind fileKind = FileRequest::Open;
    QString path;
  };

  ScriptedDialogs();
  ~ScriptedDialogs() override;
  ScriptedDialogs(const ScriptedDialogs&) = delete;
  ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

  void answer(Answer a) { answers_.push_back(a); }
  // nullopt: the user cancels.
  void answerInput(const std::optional<QString>& text) {
    inputs_.push_back({text.has_value(), text.value_or(QString())});
  }
  void answerFile(QStringList paths) { files_.push_back(std::move(paths)); }
  void answerFile(const QString& path) { files_.push_back(QStringList{path}); }
  // Font and colour dialogs with no queued answer are cancelled.
  void answerFont(const QFont& f) { fonts_.push_back(f); }
  void answerColor(const QColor& c) { colors_.push_back(c); }
  // Each message box stays open this long before it is answered, as a
  // user reading it: a box that waits runs its own event loop meanwhile,
  // one shown with msgBoxLater is answered from the event loop later.
  void holdOpen(int ms) { holdMs_ = ms; }
  // Message boxes open now, and the most that were open at once.
  int openNow() const { return open_; }
  int mostOpen() const { return mostOpen_; }

  const std::vector<Shown>& shown() const { return shown_; }
  // The texts of the message boxes shown, in order.
  QStringList messages() const;
  void clear() { shown_.clear(); }

  Answer message(QWidget* parent, const MessageRequest& r) override;
  void messageLater(QWidget* parent, const MessageRequest& r,
                    std::function<void(Answer)> done) override;
  std::optional<QString> input(QWidget* parent, const InputRequest& r) override;
  QStringList file(QWidget* parent, const FileRequest& r) override;
  std::optional<QFont> font(QWidget* parent, const QString& title, const QFont& initial) override;
  std::optional<QColor> color(QWidget* parent, const QString& title,
                              const QColor& initial) override;

 private:
  DialogHandler* previous_ = nullptr;
  std::deque<Answer> answers_;
  struct InputAnswer {
    bool ok;
    QString text;
  };
  std::deque<InputAnswer> inputs_;
  std::deque<QStringList> files_;
  std::deque<QFont> fonts_;
  std::deque<QColor> colors_;
  std::vector<Shown> shown_;
  int holdMs_ = 0;
  int open_ = 0;
  int mostOpen_ = 0;
  std::unique_ptr<QObject> later_;
  Answer next(const MessageRequest& r);
};

}  // namespace platform
