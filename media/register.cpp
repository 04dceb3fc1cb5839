#include "media/register.h"

#include "core/commandids.h"
#include "core/commands.h"
#include "media/frmplayer.h"
#include "media/frmwebcamera.h"
#include "scoring/panel.h"

#include <QCheckBox>

namespace media {

void registerCommands(core::Commands& commands) {
  commands.set(QString::fromLatin1(core::cmd::frmPlayer),
               [](int exMusicFile) { frmPlayer::open(exMusicFile != 0); });
  commands.set(QString::fromLatin1(core::cmd::frmWEBCamera), [] { frmWEBCamera::open(); });
  // From the menu the camera switch stays as it is.
  commands.set(QString::fromLatin1(core::cmd::mnuWebCam_Click), [] { frmWEBCamera::open(); });
}

void attachPanel() {
  scoring::ScorePanel* p = scoring::ScorePanel::get();
  auto* c7 = p ? qobject_cast<QCheckBox*>(p->widget(QStringLiteral("Check7"))) : nullptr;
  if (!c7 || c7->property("cameraAttached").toBool()) return;
  c7->setProperty("cameraAttached", true);
  c7->setEnabled(true);
  QObject::connect(c7, &QCheckBox::toggled, c7, [](bool on) {
    if (on) return;  // the panel opens the window itself
    if (frmWEBCamera* w = frmWEBCamera::current(); w && !w->closing()) w->close();
  });
}

}  // namespace media
