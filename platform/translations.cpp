#include "platform/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace platform {

namespace {

// The file dialog names the kind of a folder with a context the shipped
// Russian catalogue does not have yet.
class RussianGaps : public QTranslator {
 public:
  using QTranslator::QTranslator;
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* source, const char* = nullptr,
                    int = -1) const override {
    if (qstrcmp(context, "QAbstractFileIconProvider") != 0) return QString();
    static const char* const pairs[][2] = {
        {"Drive", "Диск"}, {"Folder", "Папка"}, {"Shortcut", "Ярлык"}, {"Unknown", "Неизвестный"}};
    for (const auto& p : pairs)
      if (qstrcmp(source, p[0]) == 0) return QString::fromUtf8(p[1]);
    return QString();
  }
};

}  // namespace

bool installQtTranslations(const QLocale& locale) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return false;
  // Once per language: a program started again in the same process (the
  // tests) does not stack the catalogues.
  static QString done;
  if (done == locale.name()) return true;
  if (locale.language() == QLocale::Russian)
    QCoreApplication::installTranslator(new RussianGaps(app));
  const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  auto* qt = new QTranslator(app);
  // "qt" gathers every module's catalogue; some installs ship only qtbase.
  if (qt->load(locale, QStringLiteral("qt"), QStringLiteral("_"), dir) ||
      qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), dir)) {
    QCoreApplication::installTranslator(qt);
    done = locale.name();
    return true;
  }
  delete qt;
  return false;
}

}  // namespace platform
