#pragma once

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <memory>

#include "app/frmmain.h"
#include "core/app.h"
#include "data/database.h"
#include "data/fields.h"
#include "media/frmplayer.h"
#include "mediafiles.h"
#include "realprogram.h"
#include "scoring/panel.h"
#include "support/builder.h"
#include "support/click.h"
#include "support/printers.h"
#include "tree/participantlist.h"

namespace mediatest {

using media::frmPlayer;

// The real program on a rhythmic flow of four: Anna with music on every
// slot, Vera without, Olga with a file that is gone, Darya with a damaged
// file.
struct Program {
  QTemporaryDir files;
  QString music = files.filePath(QStringLiteral("Анна.wav"));
  QString other = files.filePath(QStringLiteral("Другая.wav"));
  QString damaged = files.filePath(QStringLiteral("damaged.mp3"));
  QString flow, anna, vera, olga, darya;
  std::unique_ptr<RealProgram> p;

  Program() {
    mediafiles::write(music, mediafiles::wav(8.0));
    mediafiles::write(other, mediafiles::wav(1.0));
    mediafiles::write(damaged, QByteArray("ID3garbage, not a single frame"));
    p = std::make_unique<RealProgram>([this](data::Database& db) {
      support::Builder b(db);
      const auto f = b.event(QStringLiteral("Кубок"))
                         .day(QStringLiteral("1-й день"))
                         .group(QStringLiteral("Юниорки"))
                         .flow(QStringLiteral("Поток 1"));
      data::FieldValues withMusic{{fld::GIRL_DOB, QStringLiteral("2012")},
                                  {fld::GIRL_CITY, QStringLiteral("Вельск")}};
      data::FieldValues gone, bad;
      for (int s = 0; s < 7; ++s) {
        withMusic.emplace_back(media::musicField(s), music);
        gone.emplace_back(media::musicField(s), files.filePath(QStringLiteral("нет.wav")));
        bad.emplace_back(media::musicField(s), damaged);
      }
      anna = f.girl(QStringLiteral("Анна"), 1, withMusic).key;
      vera = f.girl(QStringLiteral("Вера"), 2).key;
      olga = f.girl(QStringLiteral("Ольга"), 3, gone).key;
      darya = f.girl(QStringLiteral("Дарья"), 4, bad).key;
      flow = f.key;
    });
    // Judging on, on a 1366x768 screen: the panel and its buttons show.
    p->main().resize(1366, 740);
    if (QAction* start = p->main().action(QStringLiteral("Start"))) start->trigger();
    QCoreApplication::processEvents();
    p->clickNode(flow);
  }
  ~Program() {
    if (frmPlayer* w = frmPlayer::current()) delete w;
    p->close();
  }

  QTreeWidget* list() const { return p->main().lvListView; }
  void clickRow(const QString& key) {
    ASSERT_TRUE(p->clickListRow(key));
    ASSERT_EQ(list()->currentItem()->text(tree::colKey), key);
  }
  QPushButton* musicButton() const {
    return p->main().findChild<QPushButton*>(QStringLiteral("Command1(5)"));
  }
  // A window brought forward from the main window, as a click on it does
  // (the offscreen platform does not activate on request).
  static void bringForward(QWidget* from, QWidget* to) {
    QApplication::setActiveWindow(from);
    QApplication::setActiveWindow(to);
    ASSERT_EQ(QApplication::activeWindow(), to);
    QCoreApplication::processEvents();
  }
  void bringForward(QWidget* w) { bringForward(&p->main(), w); }
  // The entry's row clicked, "Музыка" pressed (a question answered with the
  // default Yes) and the player brought forward; null when none opened.
  frmPlayer* openPlayer(const QString& key) {
    clickRow(key);
    support::clickAt(musicButton(), Qt::LeftButton);
    frmPlayer* w = frmPlayer::current();
    if (w) bringForward(w);
    return w;
  }
  QString stored(const QString& key, int slot) const {
    return core::db()
        .first(data::Table::GIRLS, data::keyIs(data::Table::GIRLS, key))
        ->text(media::musicField(slot));
  }
  QString rowText(const QString& key, int slot) const {
    for (int i = 0; i < list()->topLevelItemCount(); ++i)
      if (list()->topLevelItem(i)->text(tree::colKey) == key)
        return list()->topLevelItem(i)->text(tree::colMusic1 + slot);
    return {};
  }
};

inline int slotOfPanel() { return std::clamp(scoring::ScorePanel::get()->exIndex, 0, 6); }

// What a window's status bar shows: its message, or else its own labels.
inline QString shownStatus(QMainWindow& w) {
  if (!w.statusBar()->currentMessage().isEmpty()) return w.statusBar()->currentMessage();
  QStringList shown;
  for (QLabel* l : w.statusBar()->findChildren<QLabel*>())
    if (l->isVisible() && !l->text().isEmpty()) shown << l->text();
  return shown.join(u' ');
}

}  // namespace mediatest
