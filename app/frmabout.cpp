/*
 * Builds the about dialog: version and build date, working folder, site link, and the computer's
 * addresses and name for copying. The networkIdentity() without arguments gathers the adapters
 * from Qt and hands them to the overload that picks two addresses, which keeps the choice itself
 * free of system calls. The constructor fills the fields once; after that the copy buttons read
 * them, and clicks on the folder and site labels are answered in eventFilter().
 */
#include "app/frmabout.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkInterface>
#include <QPushButton>
#include <QStyle>
#include <QSysInfo>
#include <QUrl>
#include <QVBoxLayout>

#include "app/mainsettings.h"
#include "core/app.h"
#include "platform/clicks.h"
#include "platform/folders.h"
#include "platform/shell.h"

namespace app {

// Each qualifying adapter gets one place, filled by its first IPv4 address. Given a loopback, a
// wired adapter with two addresses and a wireless one with one, firsts holds two entries: the
// wired adapter's first address becomes ip1 and the wireless one's becomes ip2. A third adapter is
// ignored, and a missing one leaves its field empty.
NetworkIdentity networkIdentity(const std::vector<Adapter>& adapters, const QString& name) {
  NetworkIdentity id;
  QStringList firsts;
  for (const Adapter& a : adapters)
    if (a.up && !a.loopback && !a.ipv4.isEmpty()) firsts << a.ipv4.front();
  if (firsts.size() > 0) id.ip1 = firsts[0];
  if (firsts.size() > 1) id.ip2 = firsts[1];
  id.name = name;
  return id;
}

NetworkIdentity networkIdentity() {
  std::vector<Adapter> adapters;
  for (const QNetworkInterface& ifc : QNetworkInterface::allInterfaces()) {
    Adapter a;
    a.up = ifc.flags() & QNetworkInterface::IsUp;
    a.loopback = ifc.flags() & QNetworkInterface::IsLoopBack;
    for (const QNetworkAddressEntry& e : ifc.addressEntries())
      if (e.ip().protocol() == QAbstractSocket::IPv4Protocol) a.ipv4 << e.ip().toString();
    // An adapter without an IPv4 address is still passed on, with an empty list; the overload
    // drops it.
    adapters.push_back(a);
  }
  return networkIdentity(adapters, QSysInfo::machineHostName());
}

// The date follows the file on disk, so it moves when the file is written anew even if the code is
// unchanged. A missing file gives an empty string.
QString buildDateText(const QString& programFile) {
  const QFileInfo fi(programFile);
  if (!fi.exists()) return QString();
  return fi.lastModified().date().toString(QStringLiteral("dd.MM.yyyy"));
}

frmAbout::frmAbout(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmAbout"));
  setWindowTitle(QStringLiteral("О программе"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  auto* logo = new QLabel(this);
  logo->setPixmap(QApplication::windowIcon().pixmap(64, 64));
  logo->setAlignment(Qt::AlignTop);

  lblProductName = new QLabel(QStringLiteral("TarvexOrganizer"), this);
  QFont big = lblProductName->font();
  big.setPointSizeF(big.pointSizeF() * 1.6);
  big.setBold(true);
  lblProductName->setFont(big);
  lblPlatform = new QLabel(QStringLiteral("Программа для организации соревнований и судейства по "
                                          "спортивным дисциплинам (сетевая версия)"),
                           this);
  lblPlatform->setWordWrap(true);

  const QString date = buildDateText(QCoreApplication::applicationFilePath());
  // Label1 has to exist before lblVersion, which takes the year from the last four characters of
  // this text; a date format that does not end in the year would break the version line.
  Label1 = new QLabel(QStringLiteral("Дата сборки: ") + date, this);
  lblVersion = new QLabel(QStringLiteral("Версия ") + core::app().AppVersion +
                              QStringLiteral(" (") + Label1->text().right(4) + QStringLiteral(")"),
                          this);
  Label2 = new QLabel(QStringLiteral("Рабочая папка: ") + platform::programDir(), this);
  Label2->setCursor(Qt::PointingHandCursor);
  Label2->setStyleSheet(QStringLiteral("color: #0000c0;"));
  Label2->setToolTip(QStringLiteral("Открыть папку"));
  platform::takeClicks(Label2, this);

  auto* siteCaption = new QLabel(QStringLiteral("Сайт программы:"), this);
  const QString site = core::keys::read(SiteUrl);
  // A site stored with its scheme shows only the host name. Without a scheme QUrl finds no host,
  // and the text appears as stored. The click opens the full setting in both cases.
  Label4 = new QLabel(QUrl(site).host().isEmpty() ? site : QUrl(site).host(), this);
  Label4->setCursor(Qt::PointingHandCursor);
  Label4->setStyleSheet(QStringLiteral("color: #0000c0; text-decoration: underline;"));
  platform::takeClicks(Label4, this);
  siteCaption->setVisible(!site.isEmpty());
  Label4->setVisible(!site.isEmpty());

  auto* frame = new QGroupBox(QStringLiteral("Имя компьютера (имя сервера для клиента)"), this);
  auto* grid = new QGridLayout(frame);
  const NetworkIdentity id = networkIdentity();
  const QString values[3] = {id.ip1, id.ip2, id.name};
  const char* captions[3] = {"IP1:", "IP2:", "Имя:"};
  for (int i = 0; i < 3; ++i) {
    Text2[i] = new QLineEdit(values[i], frame);
    Text2[i]->setReadOnly(true);
    Command5[i] = new QPushButton(frame);
    Command5[i]->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    Command5[i]->setToolTip(QStringLiteral("Копировать"));
    // i is captured by value because the loop has ended by the time a button is clicked.
    connect(Command5[i], &QPushButton::clicked, this, [this, i] {
      QApplication::clipboard()->clear();
      QApplication::clipboard()->setText(Text2[i]->text());
    });
    grid->addWidget(new QLabel(QString::fromUtf8(captions[i]), frame), i, 0);
    grid->addWidget(Text2[i], i, 1);
    grid->addWidget(Command5[i], i, 2);
  }

  cmdOK = new QPushButton(QStringLiteral("OK"), this);
  cmdOK->setDefault(true);
  connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

  auto* text = new QVBoxLayout;
  text->addWidget(lblProductName);
  text->addWidget(lblPlatform);
  text->addSpacing(6);
  text->addWidget(lblVersion);
  text->addWidget(Label1);
  text->addWidget(Label2);
  auto* siteRow = new QHBoxLayout;
  siteRow->addWidget(siteCaption);
  siteRow->addWidget(Label4);
  siteRow->addStretch();
  text->addLayout(siteRow);

  auto* top = new QHBoxLayout;
  top->addWidget(logo);
  top->addLayout(text, 1);

  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(cmdOK);

  auto* v = new QVBoxLayout(this);
  v->addLayout(top);
  v->addWidget(frame);
  v->addLayout(bottom);
  setMinimumWidth(480);
}

// Both labels act on the release of the mouse button and swallow that event; everything else goes
// on to QDialog. The site is read again here, so a click uses the setting as it is at that moment.
bool frmAbout::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::MouseButtonRelease) {
    if (o == Label2) {
      platform::openDocument(platform::programDir());
      return true;
    }
    if (o == Label4) {
      platform::shellOpen(core::keys::read(SiteUrl));
      return true;
    }
  }
  return QDialog::eventFilter(o, e);
}

}  // namespace app
