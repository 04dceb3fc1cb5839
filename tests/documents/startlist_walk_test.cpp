// In the real program: the start list from the day node's popup, after a
// men's group was clicked, with apparatus pictures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QMenu>
#include <QPixmap>
#include <QRadioButton>
#include <QTest>
#include <algorithm>

#include "app/frmmain.h"
#include "core/app.h"
#include "core/mainstate.h"
#include "core/popuphost.h"
#include "documents/dialogs/docdialogscript.h"
#include "documents/dialogs/frmdocformat.h"
#include "documents/dialogs/frmwait.h"
#include "documents/frame/docoptions.h"
#include "office/sheetreader.h"
#include "platform/shell.h"
#include "realprogram.h"
#include "support/builder.h"
#include "support/click.h"
#include "support/zipfile.h"

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

}  // namespace

TEST(StartListInTheProgram, FromTheDayPopupWithWomensPicturesAfterAMensGroup) {
  QString dayKey, day2Key, menKey, menFlowKey;
  RealProgram p([&](data::Database& db) {
    support::Builder b(db);
    auto ev = b.event(S("Кубок"), {{"EVENT_PARENT", S("0")}, {"EVENT_LOGO_PRINT", 0}});
    auto day = ev.day(S("1-й день"), {{"DATE_VALUE", S("01.03.2024")}});
    auto day2 = ev.day(S("2-й день"), {{"DATE_VALUE", S("02.03.2024")}});
    dayKey = day.key;
    day2Key = day2.key;
    auto women = day2.group(S("10:00-11:00 Группа: Юниорки"));
    women.flow(S("Поток 1")).girl(S("Анна Белова"), 1, {{"GIRL_V1", 1}, {"GIRL_V3", 3}});
    auto men = day.group(S("12:00-13:00 Группа: Юниоры"), support::Sport::Men);
    menKey = men.key;
    auto mf = men.flow(S("Поток 1"));
    menFlowKey = mf.key;
    mf.girl(S("Иван Орлов"), 1, {{"GIRL_MAN", true}, {"GIRL_V1", 1}});
  });
  ASSERT_TRUE(p.started());
  platform::clearOpenedDocuments();
  documents::ScriptedDocDialogs options;
  const QString file = p.dataDir() + S("/Старт.xlsx");

  // The men's group shown in the panel, then the popup of its day.
  p.clickNode(menFlowKey);
  ASSERT_TRUE(core::state().MAN);
  documents::ScriptedDocDialogs::Answer a;
  a.day = 1;  // the second day, chosen in the dialog
  a.set = [](QDialog& d) {
    auto& f = static_cast<documents::frmDocFormat&>(d);
    f.Option3[1]->setChecked(true);  // pictures (v1)
  };
  options.answer(a);
  p.dialogs.answerFile(file);
  p.clickNode(dayKey, Qt::RightButton);
  QAction* item = core::popupHost()->item(S("mnuStartProt3"));
  ASSERT_TRUE(item && item->isEnabled());
  QMenu* popup = nullptr;
  for (QObject* o : item->associatedObjects())
    if (auto* m = qobject_cast<QMenu*>(o); m && m->isVisible()) popup = m;
  ASSERT_TRUE(popup);
  support::clickAt(popup, Qt::LeftButton, Qt::NoModifier, popup->actionGeometry(item).center());
  QCoreApplication::processEvents();

  ASSERT_EQ(platform::openedDocuments(), QStringList{file});
  EXPECT_EQ(documents::frmWait::loaded(), nullptr);
  // The chosen day is selected; the node click did not run, so the panel
  // still shows the men's group.
  EXPECT_EQ(p.main().SelectedKey(), day2Key);
  EXPECT_TRUE(core::state().MAN);

  office::SheetReader r;
  ASSERT_EQ(r.open(file).message, QString());
  EXPECT_EQ(r.text(1, 7, 3), S("Анна Белова"));
  // The women's rope and ball, whatever the panel shows.
  QList<QByteArray> expected, got;
  for (int pic : {8, 10}) {
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    core::popupHost()
        ->Picture7(pic)
        ->toImage()
        .convertToFormat(QImage::Format_ARGB32)
        .save(&buf, "PNG");
    expected << png;
  }
  for (const char* n : {"xl/media/image1.png", "xl/media/image2.png", "xl/media/image3.png"})
    if (const QByteArray b = support::zipEntry(file, S(n)); !b.isEmpty()) got << b;
  std::sort(got.begin(), got.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(got, expected);
  p.close();
}
