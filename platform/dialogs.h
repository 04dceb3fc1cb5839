#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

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

Answer msgBox(const QString& text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
              const QString& title = QString(), QWidget* parent = nullptr, int defaultButton = 1);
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

  const std::vector<Shown>& shown() const { return shown_; }
  // The texts of the message boxes shown, in order.
  QStringList messages() const;
  void clear() { shown_.clear(); }

  Answer message(QWidget* parent, const MessageRequest& r) override;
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
};

}  // namespace platform
