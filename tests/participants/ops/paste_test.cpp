#include "fixture.h"

using data::Table;
using participants::PasteResult;
using platform::Answer;
using A = std::array<int, 6>;

namespace {

// Group A rotates over four apparatus; group B of the same discipline does
// not and has three. Анна and Бета carry marks.
class Paste : public OpsTest {
 protected:
  support::Node ev = b.event(S("Кубок"));
  support::Node day = ev.day(S("1-й день"));
  support::Node ga = day.group(S("Юниорки"), support::Sport::Rhythmic,
                               {{"FLOW_VERT", 1},
                                {"FLOW_EX", 4},
                                {"FLOW_V1", 0},
                                {"FLOW_V2", 1},
                                {"FLOW_V3", 2},
                                {"FLOW_V4", 3}});
  support::Node a1 = ga.flow(S("Поток 1"));
  // Only the first two entries have a result, and the marks question depends on that. Tests that
  // must run without the question use the other two.
  support::Node anna = a1.girl(S("Анна"), 1,
                               {{"GIRL_RESULT", 9.0},
                                {"GIRL_POS", 1},
                                {"GIRL_TOTAL_D", 4.5},
                                {"GIRL_MUSIC_1", S("анна.mp3")},
                                {"GIRL_CHECKED", true}});
  support::Node beta = a1.girl(S("Бета"), 2, {{"GIRL_RESULT", 8.0}, {"GIRL_POS", 2}});
  support::Node vera = a1.girl(S("Вера"), 3);
  support::Node galya = a1.girl(S("Галя"), 4);
  support::Node gb =
      day.group(S("Сеньорки"), support::Sport::Rhythmic,
                {{"FLOW_VERT", 0}, {"FLOW_EX", 3}, {"FLOW_V1", 5}, {"FLOW_V2", 6}, {"FLOW_V3", 7}});
  support::Node b1 = gb.flow(S("Поток 1"));
  support::Node dina = b1.girl(S("Дина"), 1);
  support::Node eva = b1.girl(S("Ева"), 2);
  participants::EntryClipboard cb;
  std::vector<std::pair<QString, bool>> chooser;  // preselected, list rows

  void SetUp() override {
    OpsTest::SetUp();
    anna.marks({{"RES_V1D1", 2.5}, {"RES_V1E1", 7.0}});
    beta.marks({{"RES_V1D1", 2.0}});
    // Group A's rotation is laid once its four entries exist. Group B does not rotate, so it needs
    // no such step.
    participants::MakeVert(db, ga.key);
    show();
  }
  void record(const QString& node, const QStringList& keys, bool cut) {
    select(node);
    selectRows(keys);
    // The choice between cut and copy is passed through the main state, 2 for cut and 1 for copy,
    // so it has to be set before CopyGirl is called.
    st.GirlCopied = cut ? 2 : 1;
    participants::CopyGirl(c, cb);
  }
  PasteResult paste(const QString& node, std::optional<QString> choice = std::nullopt) {
    select(node);
    // The callback stands in for the flow chooser: it notes what it was offered and returns the
    // scripted choice. An empty choice means cancel, so a test that leaves out the argument would
    // fail to paste if the chooser were opened unexpectedly.
    return participants::PasteGirl(c, cb, [&](const QString&, const QString& pre, bool rows) {
      chooser.emplace_back(pre, rows);
      return choice;
    });
  }
};

TEST_F(Paste, CopyRecordsTheSelectedRowsAndTheGroupOfTheFlow) {
  const auto before = support::snapshot(db, Table::GIRLS);
  // The keys are passed out of order on purpose. Selection is by row, so the clipboard ends up
  // with start order: Анна, Вера, Галя.
  record(a1.key, {vera.key, anna.key, galya.key}, false);
  EXPECT_EQ(cb.CopyKeys, (QStringList{anna.key, vera.key, galya.key})) << "list order";
  EXPECT_EQ(cb.CopyFlowKey, ga.key);
  EXPECT_EQ(cb.CopyFlowFullKey, ga.fullKey);
  EXPECT_EQ(cb.CopyFlowVert, 1);
  EXPECT_TRUE(cb.CopyMode);
  EXPECT_TRUE(cb.PasteReady);
  EXPECT_TRUE(support::snapshot(db, Table::GIRLS) == before);
  // A cut of other rows replaces the recording, mode included.
  record(gb.key, {eva.key}, true);
  EXPECT_EQ(cb.CopyKeys, QStringList{eva.key});
  EXPECT_EQ(cb.CopyFlowKey, gb.key);
  EXPECT_FALSE(cb.CopyMode);
}

TEST_F(Paste, CutMovesTheRowsAndRefreshesBothGroups) {
  // Бета has a result, and her marks row goes along with no question asked, since a cut moves the
  // entry itself and keeps its key.
  record(a1.key, {beta.key, vera.key}, true);
  log.clear();
  ASSERT_EQ(paste(gb.key), PasteResult::Pasted) << dialogs.messages().join('|').toStdString();
  EXPECT_TRUE(chooser.empty()) << "one flow: no chooser";

  for (const auto& n : {beta, vera}) {
    const data::Row r = girl(n.key);
    EXPECT_EQ(r.text("GIRL_PARENT"), b1.key);
    EXPECT_EQ(r.text("GIRL_FULLKEY"), b1.fullKey + "." + n.key);
    // Moved entries take the apparatus of group B, 5 to 7, in place of the rotated ones from group
    // A.
    EXPECT_EQ(r.integer("GIRL_V1"), 5);
    EXPECT_EQ(r.integer("GIRL_V3"), 7);
  }
  EXPECT_DOUBLE_EQ(girl(beta.key).real("GIRL_RESULT"), 8.0);
  EXPECT_EQ(db.count(Table::RES, data::Where::eq("RES_PARENT", beta.key)), 1);
  EXPECT_EQ(numbered(gb.fullKey), (QStringList{S("Дина=1"), S("Ева=2"), S("Бета=3"), S("Вера=4")}));
  EXPECT_EQ(numbered(ga.fullKey), (QStringList{S("Анна=1"), S("Галя=2")}));
  EXPECT_EQ(selectedKeys(), (QStringList{beta.key, vera.key}));
  // Both groups numbered and ranked; the group left is laid out anew.
  EXPECT_TRUE(log.contains("numbers " + gb.key));
  EXPECT_TRUE(log.contains("places " + gb.key));
  EXPECT_TRUE(log.contains("numbers " + ga.key));
  EXPECT_TRUE(log.contains("places " + ga.key));
  EXPECT_EQ(log.count("time"), 2);
  // With two entries gone, Галя moves from fourth to second in group A. Her rotation over four
  // apparatus now starts at 1 and wraps round to 0; the two unused slots hold -1.
  EXPECT_EQ(apparatusOf(galya.key), (A{1, 2, 3, 0, -1, -1}));
  EXPECT_EQ(tree::SelectedKey(*tv), gb.key) << "the target stays selected";
  EXPECT_EQ(st.FlowKey, gb.key);
  EXPECT_TRUE(cb.CopyKeys.isEmpty());
  EXPECT_FALSE(cb.PasteReady);
  EXPECT_EQ(cb.CopyFlowKey, ga.key) << "the source survives the paste";
}

TEST_F(Paste, TheMarksQuestionIsAskedPerScoredEntryUntilYes) {
  struct Case {
    std::vector<Answer> answers;
    int asked;
    bool marks;
  };
  for (const Case& k : {Case{{Answer::No, Answer::Yes}, 2, true},
                        Case{{Answer::No, Answer::No}, 2, false}, Case{{Answer::Yes}, 1, true}}) {
    // Labels a failing case by its numbers: 2 questions with marks give 21, 2 without give 20, and
    // 1 with gives 11.
    SCOPED_TRACE(k.asked * 10 + k.marks);
    // Three entries are copied but at most two questions come up, because Вера has no result. The
    // first yes settles it for the whole paste: in the first case Анна was answered with no, and
    // her copy still gets its result.
    record(a1.key, {anna.key, vera.key, beta.key}, false);
    dialogs.clear();
    for (Answer a : k.answers) dialogs.answer(a);
    ASSERT_EQ(paste(b1.key), PasteResult::Pasted);
    EXPECT_EQ(dialogs.messages().size(), k.asked);
    ASSERT_EQ(cb.PastedKeys.size(), 3);
    EXPECT_EQ(selectedKeys().size(), 3);
    const data::Row copy = girl(cb.PastedKeys[0]);
    EXPECT_EQ(copy.text("GIRL_NAME"), S("Анна"));
    EXPECT_EQ(copy.isNull("GIRL_RESULT"), !k.marks);
    // The flag is compared with a row count, so true stands for exactly one marks row and false
    // for none.
    EXPECT_EQ(db.count(Table::RES, data::Where::eq("RES_PARENT", cb.PastedKeys[0])), k.marks);
    EXPECT_EQ(check3->isChecked(), !k.marks);
    // The sources stay as they were.
    EXPECT_EQ(girl(anna.key).text("GIRL_PARENT"), a1.key);
  }
}

TEST_F(Paste, CancellingTheMarksQuestionPastesNothing) {
  record(a1.key, {anna.key}, false);
  const qint64 n = db.count(Table::GIRLS);
  dialogs.answer(Answer::Cancel);
  EXPECT_EQ(paste(b1.key), PasteResult::Cancelled);
  EXPECT_EQ(db.count(Table::GIRLS), n);
  // Keeping the keys means the user can paste again without selecting the rows anew.
  EXPECT_EQ(cb.CopyKeys, QStringList{anna.key}) << "the recording stays";
}

TEST_F(Paste, CopyIntoTheSameFlowKeepsTheSourceAndItsOwnApparatus) {
  record(a1.key, {vera.key}, false);
  // Read before the paste, because the rotation is laid again afterwards and Вера, still third,
  // must come out unchanged.
  const A own = apparatusOf(vera.key);
  ASSERT_EQ(paste(a1.key), PasteResult::Pasted);
  ASSERT_EQ(cb.PastedKeys.size(), 1);
  const QString copy = cb.PastedKeys[0];
  EXPECT_NE(copy, vera.key);
  EXPECT_EQ(girl(copy).text("GIRL_FULLKEY"), a1.fullKey + "." + copy);
  EXPECT_EQ(numbered(ga.fullKey),
            (QStringList{S("Анна=1"), S("Бета=2"), S("Вера=3"), S("Галя=4"), S("Вера=5")}));
  // The rotation is laid anew over the five: the copy is fifth, so starts again.
  EXPECT_EQ(apparatusOf(copy), (A{0, 1, 2, 3, -1, -1}));
  EXPECT_EQ(apparatusOf(vera.key), own);
}

TEST_F(Paste, AnotherDisciplineIsRefusedAndTheRecordingStays) {
  auto gc = day.group(S("Команды"), support::Sport::Aesthetic);
  auto c1 = gc.flow(S("Поток 1"));
  // The group was added after SetUp, so the tree is rebuilt to make its flow selectable.
  tv->clear();
  show();
  record(a1.key, {anna.key}, false);
  const qint64 n = db.count(Table::GIRLS);
  EXPECT_EQ(paste(c1.key), PasteResult::Refused);
  EXPECT_EQ(dialogs.messages(),
            QStringList{S("Копирование или перенос спортсменов из одной дисциплины в другую не "
                          "допускается!")});
  EXPECT_EQ(db.count(Table::GIRLS), n);
  // The same recording goes elsewhere without copying again.
  dialogs.answer(Answer::No);
  EXPECT_EQ(paste(b1.key), PasteResult::Pasted);
  EXPECT_EQ(db.count(Table::GIRLS), n + 1);
}

TEST_F(Paste, AGroupWithoutFlowsIsRefused) {
  auto empty = day.group(S("Пустая"), support::Sport::Rhythmic);
  b.flow(empty, S("Разминка"), {}, 'K');  // a schedule item holds no entries
  tv->clear();
  show();
  record(a1.key, {vera.key}, true);
  EXPECT_EQ(paste(empty.key), PasteResult::NoFlow);
  EXPECT_EQ(dialogs.messages(), QStringList{S("В группе должен быть создан хотя бы один поток!")});
  // A refused cut must not have moved the entry out of its old flow.
  EXPECT_EQ(girl(vera.key).text("GIRL_PARENT"), a1.key);
}

TEST_F(Paste, UnderAGroupOfSeveralFlowsTheChooserDecides) {
  auto g = day.group(S("Дети"), support::Sport::Rhythmic);
  // Created in the order 3, 1, 2, so the preselected flow cannot simply be the first one created.
  // By name, the one starting at 09:00 comes first.
  auto f3 = g.flow(S("11:00-11:30 Поток 3"));
  auto f1 = g.flow(S("09:00-09:30 Поток 1"));
  g.flow(S("10:00-10:30 Поток 2"));
  tv->clear();
  show();
  record(a1.key, {vera.key}, true);
  EXPECT_EQ(paste(g.key, std::nullopt), PasteResult::Cancelled);
  ASSERT_EQ(chooser.size(), 1u);
  EXPECT_EQ(chooser[0].first, f1.key) << "empty list: the first flow by name";
  EXPECT_FALSE(chooser[0].second);
  EXPECT_EQ(girl(vera.key).text("GIRL_PARENT"), a1.key);
  EXPECT_EQ(cb.CopyKeys, QStringList{vera.key});

  // The second attempt uses the recording the cancelled one left, and picks a flow other than the
  // preselected one.
  EXPECT_EQ(paste(g.key, f3.key), PasteResult::Pasted);
  EXPECT_EQ(girl(vera.key).text("GIRL_PARENT"), f3.key);
}

TEST_F(Paste, AFailureMidwayLeavesBothGroupsAsTheyWere) {
  for (bool cut : {true, false}) {
    SCOPED_TRACE(cut ? "cut" : "copy");
    // A cut updates existing rows and a copy inserts new ones, so the trigger has to watch a
    // different operation in each pass.
    db.exec(QStringLiteral("CREATE TRIGGER fail_paste BEFORE %1 ON GIRLS WHEN new.GIRL_NAME = "
                           "'Вера' BEGIN SELECT RAISE(ABORT, 'disk full'); END")
                .arg(cut ? "UPDATE" : "INSERT"));
    // Neither entry has a result, so no marks question appears and the single message expected
    // below can only be the failure.
    record(a1.key, {galya.key, vera.key}, cut);
    const auto girls = support::snapshot(db, Table::GIRLS);
    const auto res = support::snapshot(db, Table::RES);
    log.clear();
    dialogs.clear();
    EXPECT_EQ(paste(b1.key), PasteResult::Failed);
    EXPECT_EQ(support::describeDiff(db, Table::GIRLS, girls, support::snapshot(db, Table::GIRLS)),
              QString());
    EXPECT_TRUE(support::snapshot(db, Table::RES) == res);
    ASSERT_EQ(dialogs.messages().size(), 1) << "the failure is shown";
    EXPECT_TRUE(dialogs.messages()[0].contains(S("База данных отклонила изменение записи")))
        << dialogs.messages()[0].toStdString();
    EXPECT_FALSE(dialogs.messages()[0].contains("GIRLS")) << "no SQL is shown";
    EXPECT_FALSE(log.contains("numbers " + gb.key)) << "nothing to refresh";
    EXPECT_EQ(cb.CopyKeys.size(), 2) << "the recording stays";
    // Both passes create a trigger of the same name, so the second would fail to create its own if
    // this one stayed.
    db.exec(QStringLiteral("DROP TRIGGER fail_paste"));
  }
}

TEST_F(Paste, QuietPasteAsksNothingAndTakesMarks) {
  // As the artistic distribution fills the clipboard itself.
  cb.CopyKeys = {vera.key, anna.key};
  cb.CopyMode = true;
  // Анна's result would normally raise the marks question. Quiet mode skips it and takes the
  // marks, and since no answer is scripted, the empty message list confirms that nothing was
  // shown.
  cb.QuietPaste = true;
  ASSERT_EQ(paste(b1.key), PasteResult::Pasted);
  EXPECT_TRUE(dialogs.messages().isEmpty());
  ASSERT_EQ(cb.PastedKeys.size(), 2);
  // Pasted keys follow the order of the recorded ones, so index 1 is the copy of Анна, with her
  // 9.0 and one marks row.
  EXPECT_DOUBLE_EQ(girl(cb.PastedKeys[1]).real("GIRL_RESULT"), 9.0);
  EXPECT_EQ(db.count(Table::RES, data::Where::eq("RES_PARENT", cb.PastedKeys[1])), 1);
  // The clipboard was filled without a source group, so the copy takes group B's first apparatus,
  // 5, and not the one Анна has.
  EXPECT_EQ(girl(cb.PastedKeys[1]).integer("GIRL_V1"), 5) << "counts as another group";
}

}  // namespace
