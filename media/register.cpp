#include "media/register.h"

#include "core/commandids.h"
#include "core/commands.h"
#include "media/frmplayer.h"

namespace media {

void registerCommands(core::Commands& commands) {
  commands.set(QString::fromLatin1(core::cmd::frmPlayer),
               [](int exMusicFile) { frmPlayer::open(exMusicFile != 0); });
}

}  // namespace media
