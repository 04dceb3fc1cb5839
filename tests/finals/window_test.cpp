/*
 * Checks how the EVENT_PARENT value of the source event steers the final-making window. Each case
 * seeds a database of its own, builds the window on it and calls Form_Load() directly. A false
 * result must come with exactly one message, the refusal; a true one leaves the window filled in,
 * and its defaults are then read from the widgets.
 */
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "core/mainstate.h"
#include "finals/frmmakefinal.h"
#include "platform/dialogs.h"
#include "platform/settings.h"
#include "schedule/host.h"
#include "support/builder.h"

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// Turns the settings to a file in a temporary folder for as long as it lives. `old` is initialised
// before the constructor's body runs, so it holds the earlier path for the destructor to put back.
struct Store {
  QTemporaryDir dir;
  QString old = platform::settings::storeFile();
  Store() { platform::settings::setStoreFile(dir.filePath(QStringLiteral("s.ini"))); }
  ~Store() { platform::settings::setStoreFile(old); }
};

// The source's kind decides what the window offers or whether it opens.
TEST(FinalWindow, TheSourceKindDecidesTheOffer) {
  Store store;
  struct Case {
    // A null value and an empty text are separate cases that must end in the same refusal.
    QVariant kind;
    const char* refusal;  // nullptr: the window opens
  };
  const Case cases[] = {
      {QVariant(),
       "Данный функционал применим только для соревнований, созданных в программе Dravenka 25!"},
      {S(""),
       "Данный функционал применим только для соревнований, созданных в программе Dravenka 25!"},
      {S("2"),
       "Финальные соревнования создаются только на основе Соревнования №1 (квалификации или "
       "многоборья)!"},
      {S("3"),
       "Финальные соревнования создаются только на основе Соревнования №1 (квалификации или "
       "многоборья)!"},
      {S("1"), nullptr},
  };
  for (const Case& c : cases) {
    support::Builder b;
    auto ev = b.event(S("Кубок"), {{"EVENT_PARENT", c.kind},
                                   {"EVENT_START", S("01.03.2024")},
                                   {"EVENT_END", S("03.03.2024")}});
    QTreeWidget tv;
    core::MainState st;
    core::Context ctx = schedule::bareContext(tv, b.database(), st);
    // Not handed to the window, yet it records the window's message, so it has to exist before
    // Form_Load() runs.
    platform::ScriptedDialogs dialogs;
    finals::frmMakeFinal w(ctx, ev.key);
    const bool opens = w.Form_Load();
    EXPECT_EQ(opens, c.refusal == nullptr);
    if (c.refusal) {
      ASSERT_EQ(dialogs.shown().size(), 1u);
      EXPECT_EQ(dialogs.shown()[0].text, S(c.refusal));
      // The checks below hold for a loaded window alone, so a refused case ends here.
      continue;
    }
    // Competition No.1: No.2 chosen, No.3 open, no marks copy, defaults.
    EXPECT_FALSE(w.Option1[0]->isEnabled());
    EXPECT_TRUE(w.Option1[1]->isChecked());
    EXPECT_TRUE(w.Option1[2]->isEnabled());
    EXPECT_FALSE(w.Check1->isEnabled());
    EXPECT_EQ(w.Text2->text(), S("8"));
    // The period is put together from the event's EVENT_START and EVENT_END.
    EXPECT_EQ(w.Text1[2]->text(), S("01.03.2024 - 03.03.2024"));
    EXPECT_EQ(w.Combo1[0]->currentText(), S("1-й"));
    EXPECT_EQ(w.Combo1[1]->currentText(), S("МС"));
    EXPECT_FALSE(w.Check3->isChecked());
  }
}

}  // namespace
