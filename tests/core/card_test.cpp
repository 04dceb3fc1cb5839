/*
 * Leaves a card by Escape, by its close box and by a direct call, and checks that all three ask
 * the same question and obey the same answer. Probe's flags script how saving ends, while the
 * scripted dialogs reply in the user's place, so the answer has to be queued before the leave
 * begins. The last test opens cards inside one another to check the lookup of the current card by
 * type.
 */
#include <gtest/gtest.h>
#include <QCloseEvent>
#include <QTest>

#include "core/card.h"
#include "platform/dialogs.h"
#include "support/printers.h"

using platform::Answer;

namespace {

// A card whose save may be refused and which may stay open after a save.
class Probe : public core::Card {
 public:
  using core::Card::Card;
  bool saveOk = true;
  bool stayAfterSave = false;
  int saves = 0;
  using core::Card::setLeaveResult;

 protected:
  bool saveChanges() override {
    ++saves;
    // The changed mark goes only when the save succeeds; a refused save leaves the card changed
    // and still counts as an attempt.
    if (saveOk) setChanged(false);
    return saveOk;
  }
  bool leaveAfterSave() const override { return !stayAfterSave; }
};

class Other : public core::Card {};

const QString kQuestion = QStringLiteral("Данные изменены, сохранить исправления?");

TEST(Card, EscCloseBoxAndExitAllAskOnceAndFollowTheAnswer) {
  platform::ScriptedDialogs dialogs;
  struct Case {
    const char* what;
    Answer answer;
    bool saveOk, stayAfterSave;
    bool stays;
    int saves;
  };
  const Case cases[] = {
      {"cancel stays", Answer::Cancel, true, false, true, 0},
      {"no discards and closes", Answer::No, true, false, false, 0},
      {"yes saves and closes", Answer::Yes, true, false, false, 1},
      {"a refused save stays", Answer::Yes, false, false, true, 1},
      {"a card that stays after saving", Answer::Yes, true, true, true, 1},
  };
  enum Way { Esc, CloseBox, Exit };
  for (const Case& c : cases)
    for (Way way : {Esc, CloseBox, Exit}) {
      Probe p;
      p.saveOk = c.saveOk;
      p.stayAfterSave = c.stayAfterSave;
      p.show();
      p.setChanged();
      dialogs.answer(c.answer);
      // The dialogs outlive all fifteen runs and their messages pile up, so each run compares only
      // what was added after this point.
      const int before = int(dialogs.messages().size());
      if (way == Esc)
        QTest::keyClick(&p, Qt::Key_Escape);
      else if (way == CloseBox)
        p.close();
      else
        p.leave();
      const QStringList shown = dialogs.messages().mid(before);
      EXPECT_EQ(shown, QStringList{kQuestion}) << c.what << " " << way;
      EXPECT_EQ(p.isVisible(), c.stays) << c.what << " " << way;
      EXPECT_EQ(p.saves, c.saves) << c.what << " " << way;
      if (c.answer == Answer::No) {
        EXPECT_FALSE(p.changed()) << c.what;
      }
    }
}

TEST(Card, UnchangedLeavesWithoutAQuestionAndWithItsResult) {
  platform::ScriptedDialogs dialogs;
  Probe p(nullptr, QStringLiteral("Другой вопрос?"));
  // Escape normally ends a QDialog as Rejected, so Accepted below can only come from this setting.
  p.setLeaveResult(QDialog::Accepted);
  p.show();
  QTest::keyClick(&p, Qt::Key_Escape);
  EXPECT_FALSE(p.isVisible());
  EXPECT_EQ(p.result(), QDialog::Accepted);
  EXPECT_TRUE(dialogs.messages().isEmpty());

  // The question's text is the card's own.
  Probe q(nullptr, QStringLiteral("Другой вопрос?"));
  q.setChanged();
  dialogs.answer(Answer::Cancel);
  EXPECT_EQ(q.askUnsaved(), core::Card::Choice::Stay);
  EXPECT_EQ(dialogs.messages().value(0), QStringLiteral("Другой вопрос?"));
}

TEST(Card, CurrentIsTheInnermostOpenCardOfItsType) {
  EXPECT_EQ(core::Card::current<Probe>(), nullptr);
  auto outer = std::make_unique<Probe>();
  {
    // An open card of another type must not hide the outer Probe or be taken for one. Both locals
    // close at the end of the block, which makes the outer card current again.
    Other other;
    Probe inner;
    EXPECT_EQ(core::Card::current<Probe>(), &inner);
    EXPECT_EQ(core::Card::current<Other>(), &other);
  }
  EXPECT_EQ(core::Card::current<Probe>(), outer.get());
  EXPECT_EQ(core::Card::current<Other>(), nullptr);
  outer.reset();
  EXPECT_EQ(core::Card::current<Probe>(), nullptr);
}

}  // namespace
