#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/frmmain.h"
#include "data/database.h"
#include "data/fields.h"
#include "exchange/frmeventunload.h"
#include "office/sheetreader.h"
#include "realprogram.h"
#include "support/builder.h"

// In the real program: a group selected in the tree, "Выгрузить
// соревнование" from the menu, "Выгрузить" clicked in the window; the
// event's workbook lies in the data folder.
TEST(EventUnloadProgram, MenuExportsTheSelectedEvent) {
  QString groupKey;
  RealProgram p([&](data::Database& db) {
    support::Builder b(db);
    auto ev = b.event(QStringLiteral("Кубок города"));
    auto g = ev.day(QStringLiteral("1-й день")).group(QStringLiteral("Юниорки"));
    g.flow(QStringLiteral("Поток 1")).girl(QStringLiteral("Анна"), 1);
    groupKey = g.key;
    b.event(QStringLiteral("Другое"));
  });
  ASSERT_TRUE(p.started());
  p.clickNode(groupKey);
  p.dialogs.answer(platform::Answer::No);  // do not open the file
  bool clicked = false;
  QTimer::singleShot(0, [&] {
    auto* w = dynamic_cast<exchange::frmEventUnload*>(QApplication::activeModalWidget());
    if (!w) return;
    EXPECT_EQ(w->Combo1->currentText(), QStringLiteral("Кубок города"));
    QTest::mouseClick(w->Command1[0], Qt::LeftButton);
    clicked = true;
  });
  p.main().action(QStringLiteral("mnuUnloadEvent"))->trigger();
  ASSERT_TRUE(clicked);
  const QString file = QDir(p.dataDir()).filePath(QStringLiteral("Кубок города.xlsx"));
  office::SheetReader r;
  ASSERT_EQ(r.open(file), QString());
  EXPECT_EQ(r.sheetCount(), 9);
  EXPECT_EQ(r.text(6, 2, 1 + data::tableDef(data::Table::GIRLS).indexOf(fld::GIRL_NAME)),
            QStringLiteral("Анна"));
  ASSERT_FALSE(p.dialogs.messages().isEmpty());
  EXPECT_TRUE(p.dialogs.messages().last().startsWith(QStringLiteral("Выгрузка успешно завершена.")));
}
