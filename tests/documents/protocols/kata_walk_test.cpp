// In the real program: the summary protocol of a kata group from the main
// menu on a flow node reaches the kata writer, with real clicks.
#include <gtest/gtest.h>

#include "core/app.h"
#include "core/mainwindow.h"
#include "documents/dialogs/docdialogscript.h"
#include "documents/dialogs/frmwait.h"
#include "office/sheetreader.h"
#include "platform/shell.h"
#include "realprogram.h"
#include "support/builder.h"

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

}  // namespace

TEST(KataProtocolInTheProgram, FromTheMenuOnAFlow) {
  QString groupKey, flowKey;
  // The callback fills the program's database. The nodes are local to it, so their keys are copied
  // out through the captured strings for use after the start.
  RealProgram p([&](data::Database& db) {
    support::Builder b(db);
    auto ev = b.event(S("Кубок по карате"), {{"EVENT_PARENT", S("0")},
                                             {"EVENT_START", S("01.03.2024")},
                                             {"EVENT_END", S("01.03.2024")},
                                             {"EVENT_CITY", S("Омск")}});
    auto g = ev.day(S("1-й день"), {{"DATE_VALUE", S("01.03.2024")}})
                 .group(S("10:00-11:00 Группа: Ката"), support::Sport::Kata,
                        {{"FLOW_KAT_EX", 2},
                         {"FLOW_KAT_NAME", S("Юноши")},
                         {"FLOW_KAT_KATA_NAME1", S("Хэйан Сёдан")}});
    groupKey = g.key;
    auto f = g.flow(S("Поток 1"));
    flowKey = f.key;
    // This entry has a round sum and a total but no single marks, and it still has to appear in
    // the protocol.
    f.girl(S("Иванов"), 1,
           {{"GIRL_KAT_1_RES", 24.5}, {"GIRL_KAT_1_2_RES", 48.5}, {"GIRL_KAT_1_2_POS", 1}});
    ev.judge(S("Петров"), 1, {{"JUDGE_SIGN", true}, {"JUDGE_CATEGORY", S("Главный судья")}});
  });
  ASSERT_TRUE(p.started());
  platform::clearOpenedDocuments();
  documents::ScriptedDocDialogs options;
  const QString file = p.dataDir() + S("/Протокол.xlsx");

  p.clickNode(flowKey);
  // Both answers are queued before the click, because the whole command runs inside it: the
  // protocol is already opened when clickMenuItem returns.
  options.ok();
  p.dialogs.answerFile(file);
  ASSERT_TRUE(p.clickMenuItem(S("Документы"), S("mnuSvod")));
  ASSERT_EQ(platform::openedDocuments(), QStringList{file});
  // The click was on the flow, yet the command leaves its group selected.
  EXPECT_EQ(core::mainWindow()->SelectedKey(), groupKey);
  ASSERT_EQ(options.shown().size(), 1u);
  EXPECT_EQ(options.shown()[0].layout.protocolLabelText, S("Юноши"));
  ASSERT_FALSE(p.dialogs.shown().empty());
  // The proposal points into the documents folder and carries no extension; the scripted answer
  // sends the file elsewhere.
  EXPECT_EQ(p.dialogs.shown().back().path, core::documentsDir() + S("/Протокол проведеня Юноши"));
  office::SheetReader r;
  ASSERT_EQ(r.open(file).message, QString());
  EXPECT_EQ(r.text(1, 2, 1), S("Протокол проведения"));
  // With one entry the rows are fixed: the entry in 7, the first place in 9 and the first
  // signature in 13. The total of 48.5 is read from column 18.
  EXPECT_EQ(r.text(1, 7, 2), S("Иванов"));
  EXPECT_EQ(r.value(1, 7, 18).toDouble(), 48.5);
  EXPECT_EQ(r.text(1, 9, 3), S("Иванов"));
  EXPECT_EQ(r.text(1, 13, 2), S("Главный судья"));
  // The wait form must be gone once the command has finished.
  EXPECT_EQ(documents::frmWait::loaded(), nullptr);
  p.close();
}
