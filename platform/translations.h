#pragma once

#include <QLocale>

// Qt's own texts (file dialogs, standard buttons, the font and colour
// dialogs) in the program's language.
namespace platform {

// Installs Qt's shipped catalogues for `locale`, and for Russian the few
// texts those catalogues lack. False when no catalogue was found.
bool installQtTranslations(const QLocale& locale);

}  // namespace platform
