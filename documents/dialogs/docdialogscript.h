#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "documents/dialogs/docformatlayout.h"

class QDialog;

// For tests: answers the document dialogs (the options dialog and the two
// artistic choice dialogs) in place of the user. Every ask still builds
// the real dialog, so its load step reads the settings as it would; the
// next queued answer sets its controls as a user would and presses OK or
// Cancel, whose handlers write the options and settings. A dialog with no
// queued answer is confirmed as it loaded. Installs itself while it lives.
namespace documents {

class ScriptedDocDialogs {
 public:
  struct Answer {
    bool ok = true;
    // frmDocFormat: PDF in place of the native format, the language.
    std::optional<bool> toPDF = {};
    std::optional<int> language = {};
    // frmDocFormat's or frmDocFormatARTstart's day list.
    std::optional<int> day = {};
    // frmDocFormat: Option2 (0 the all-around, 1-7 an apparatus).
    std::optional<int> apparatus = {};
    // frmDocFormatARTstart, frmDocFormatART: the document kind (Option1).
    std::optional<int> kind = {};
    // Anything else, on the dialog's own controls.
    std::function<void(QDialog&)> set = {};
  };
  // What a dialog showed when it was answered.
  struct Shown {
    QString dialog;          // its name: "frmDocFormat", "frmDocFormatARTstart", "frmDocFormatART"
    QString docFormat;       // frmDocFormat: the writer's docFormat
    DocFormatLayout layout;  // frmDocFormat
    QStringList days;        // the day list as filled
    int selectedDay = -1;    // preselected
    std::vector<int> disabledKinds;  // frmDocFormatARTstart
  };

  ScriptedDocDialogs();
  ~ScriptedDocDialogs();
  ScriptedDocDialogs(const ScriptedDocDialogs&) = delete;
  ScriptedDocDialogs& operator=(const ScriptedDocDialogs&) = delete;

  void answer(Answer a) { answers_.push_back(std::move(a)); }
  void ok() { answers_.push_back(Answer{}); }
  void cancel() {
    Answer a;
    a.ok = false;
    answers_.push_back(std::move(a));
  }
  const std::vector<Shown>& shown() const { return shown_; }
  void clear() { shown_.clear(); }

  // Called by the dialogs' ask functions: true when a script answered `d`
  // (the dialog is then closed), false when the user is to answer it. A
  // choice the dialog does not offer (a hidden part, a disabled kind) is a
  // fault of the test.
  static bool handle(QDialog& d);

 private:
  void respond(QDialog& d);
  std::deque<Answer> answers_;
  std::vector<Shown> shown_;
  ScriptedDocDialogs* previous_ = nullptr;
};

}  // namespace documents
