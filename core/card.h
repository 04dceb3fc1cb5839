#pragma once

#include <QDialog>
#include <QString>
#include <vector>

class QCloseEvent;
class QComboBox;

namespace core {

inline constexpr const char* kUnsavedQuestion = "Данные изменены, сохранить исправления?";

// The base of the modal cards. It keeps the changed flag and asks the
// unsaved-changes question whenever the card is left: the exit button
// (leave()), the close box and Esc all come through here, so nothing typed
// is lost by the way a card is closed.
class Card : public QDialog {
  Q_OBJECT
 public:
  explicit Card(QWidget* parent = nullptr,
                const QString& question = QString::fromUtf8(kUnsavedQuestion));
  ~Card() override;

  bool changed() const { return changed_; }
  void setChanged(bool on = true) { changed_ = on; }

  // What the question decided.
  enum class Choice { Unchanged, Saved, Discarded, Stay };
  // Asks when the card holds changes: Yes saves (Stay when the save
  // refused), No discards them, Cancel stays.
  Choice askUnsaved();
  // Leaves the card through the question; false when it stays open.
  bool leave();
  // Esc: as leave().
  void reject() override;

  // The innermost open card of type T, or nullptr.
  template <class T>
  static T* current() {
    const std::vector<Card*>& cards = openCards();
    for (auto it = cards.rbegin(); it != cards.rend(); ++it)
      if (T* c = dynamic_cast<T*>(*it)) return c;
    return nullptr;
  }

 protected:
  // A card with changes of its own besides the flag overrides these three.
  virtual bool hasUnsavedChanges() const { return changed_; }
  // Yes: false when the save refused (the card stays).
  virtual bool saveChanges() { return true; }
  virtual void discardChanges() { changed_ = false; }
  // After Yes has saved: true leaves the card, false keeps it open.
  virtual bool leaveAfterSave() const { return true; }
  // The result exec() gives when the card is left.
  void setLeaveResult(int r) { leaveResult_ = r; }
  // Ends the card at once, without the question.
  void finish(int result);

  void closeEvent(QCloseEvent* e) override;

 private:
  bool mayLeave();
  static std::vector<Card*>& openCards();
  QString question_;
  bool changed_ = false;
  bool finishing_ = false;
  int leaveResult_ = QDialog::Rejected;
};

// An editable list of a card that also takes free text (grades, years):
// what the user types stays as typed, where the list's own completion would
// put in the first item that begins with it ("1-й" becoming "1-й юн.").
// Enter on a text equal to an item chooses that item; nothing typed is
// added to the list.
void keepTypedText(QComboBox& c);

}  // namespace core
