#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include "app/frmmain.h"
#include "core/settingkeys.h"
#include "network/frmwinsock.h"
#include "realprogram.h"

namespace {

// What the secretary does around the main window's first paint: maximises
// it as soon as it shows, and presses Escape on the tips window while the
// window paints for the first time.
class Secretary : public QObject {
 public:
  explicit Secretary(bool maximise) : maximise_(maximise) { qApp->installEventFilter(this); }
  ~Secretary() override { qApp->removeEventFilter(this); }
  bool escapedTips = false;  // the tips window was up at the first paint and got the key

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    auto* w = o->isWidgetType() ? static_cast<QWidget*>(o) : nullptr;
    if (!w || w->window()->objectName() != QLatin1String("frmMain")) return false;
    QWidget* main = w->window();
    if (e->type() == QEvent::Show && w == main && maximise_ && !maximised_) {
      maximised_ = true;
      QMetaObject::invokeMethod(
          main, [main] { main->showMaximized(); }, Qt::QueuedConnection);
    }
    if (e->type() == QEvent::Paint && !painted_) {
      painted_ = true;
      if (QWidget* tips = QApplication::activeModalWidget();
          tips && tips->objectName() == QLatin1String("frmAdvice")) {
        escapedTips = true;
        QCoreApplication::postEvent(
            tips, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        QCoreApplication::postEvent(
            tips, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier));
      }
    }
    return false;
  }

 private:
  bool maximise_;
  bool maximised_ = false;
  bool painted_ = false;
};

}  // namespace

// The network edition's server takes the judges' connections once the start
// is over, whatever happens around the first paint; a port another program
// holds at the start is said to the secretary and taken as soon as it is
// free. A workplace connects over a real socket, is answered, and is told
// when the program ends.
TEST(StartNetwork, EveryStartEndsListening) {
  const struct {
    const char* what;
    bool maximise;
    bool busy;  // another program holds the port when the program starts
  } cases[] = {
      {"maximised at once, the tips closed during the first paint", true, false},
      {"the tips closed during the first paint", false, false},
      {"maximised at once, the tips closed, the port held at the start", true, true},
  };
  const QByteArray oldPort = qgetenv("TARVEX_NET_PORT");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QTcpServer other;
    const quint16 port = portOutsideThePickedRange(other);
    ASSERT_NE(port, 0);
    if (!c.busy) other.close();
    qputenv("TARVEX_NET_PORT", QByteArray::number(port));
    Secretary secretary(c.maximise);
    RealProgram p({}, {}, [] { core::keys::write(core::keys::ShowAdvice, 0); });
    ASSERT_TRUE(p.started());
    EXPECT_TRUE(secretary.escapedTips);
    EXPECT_FALSE(app::startPending());
    EXPECT_EQ(p.main().isMaximized(), c.maximise);
    auto told = [&] {
      return !p.dialogs.messages()
                  .filter(QStringLiteral("Сервер оценок не может принимать"))
                  .isEmpty();
    };
    // A port held for good is said once the program stops waiting for it
    // to be let go.
    if (c.busy)
      EXPECT_TRUE(QTest::qWaitFor(told, 10000));
    else
      EXPECT_FALSE(told());
    other.close();
    network::frmWinsock* w = network::frmWinsock::instance();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->server().listening(); }, 3000));
    EXPECT_EQ(w->server().port(), port);
    QTcpSocket judge;
    judge.connectToHost(QStringLiteral("127.0.0.1"), port);
    ASSERT_TRUE(judge.waitForConnected(3000));
    QByteArray got;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          got += judge.readAll();
          return got == "OK";
        },
        3000))
        << got.constData();
    // The window was never shown; at the program's end the workplace is told all the same.
    p.close();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          got += judge.readAll();
          return got.endsWith("SrvCanceled");
        },
        3000))
        << got.constData();
  }
  qputenv("TARVEX_NET_PORT", oldPort);
}
