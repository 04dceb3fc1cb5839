/*
 * Helpers that turn settings values into the texts and numbers to store or show; they do no
 * reading or saving themselves, so the caller does both.
 */
#include "app/mainsettings.h"

#include "platform/numbers.h"
#include "platform/twips.h"

namespace app {

bool loginRequired(const QString& winState) {
  return winState == QLatin1String(core::keys::kLoginOn);
}

QString columnPositionsText(const std::vector<int>& visualIndexes) {
  QStringList out;
  // Indexes {2, 0, 1} give "3|1|2"; an empty list gives an empty text.
  for (int v : visualIndexes) out << QString::number(v + 1);
  return out.join(QLatin1Char('|'));
}

QString columnWidthsText(const std::vector<double>& widthsTwips) {
  QStringList out;
  for (double w : widthsTwips) out << QString::number(qint64(platform::roundHalfEven(w)));
  return out.join(QLatin1Char('|'));
}

double keptTwips(double stored, int px) {
  // The comparison is in pixels, as several twip values share one pixel.
  return platform::twips(stored) == px ? stored : platform::toTwips(px);
}

QString updatedMessage(const QString& appVersion, const QString& site) {
  QString s = QStringLiteral("Обновления установлены, текущая версия программы: ") + appVersion +
              QStringLiteral(". ") + QStringLiteral("\n\n");
  if (!site.isEmpty())
    s += QStringLiteral("Изменения в версии можно посмотреть на сайте '") + site +
         QStringLiteral("' на страничке 'Новое в версиях'. ");
  return s;
}

}  // namespace app
