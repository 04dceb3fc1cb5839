#include "documents/dialogs/frmdocformatart.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "core/commandids.h"
#include "core/commands.h"
#include "documents/dialogs/docdialogscript.h"
#include "documents/dialogs/docformatlayout.h"
#include "documents/frame/docoptions.h"
#include "platform/twips.h"

namespace documents {

namespace {

void place(QWidget* w, int l, int t, int width, int height) {
  w->setGeometry(platform::twips(l), platform::twips(t), platform::twips(width),
                 platform::twips(height));
}

QRadioButton* option(const QString& caption, QWidget* parent, int i) {
  auto* o = new QRadioButton(caption, parent);
  o->setObjectName(QStringLiteral("Option1(") + QString::number(i) + u')');
  return o;
}

// Both dialogs: a title bar only, so they are left through their buttons.
constexpr Qt::WindowFlags kFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

void setUp(QDialog* d, const char* name, const QString& title, int width, int height) {
  d->setObjectName(QString::fromLatin1(name));
  d->setWindowTitle(title);
  d->setModal(true);
  // Wide enough for its whole title.
  d->setFixedSize(std::max(platform::twips(width), titleRoom(title)), platform::twips(height));
  QFont f(QStringLiteral("MS Sans Serif"));
  f.setPointSizeF(8.25);
  d->setFont(f);
}

// The width the window manager's title bar needs for the dialog's title:
// the text in the bold system font, and the icon and buttons beside it.
int titleWidth(const QString& title) {
  QFont f = QApplication::font();
  f.setBold(true);
  constexpr int kIconAndButtons = 4 * 24 + 16;
  return QFontMetrics(f).horizontalAdvance(title) + kIconAndButtons;
}

// The widest caption of `options` as the style draws it, with its
// indicator.
int widestOption(std::initializer_list<QWidget*> options) {
  int w = 0;
  for (QWidget* o : options) w = std::max(w, o->sizeHint().width());
  return w;
}

// A frame's title as the style draws it, with its indents on both sides.
int frameTitleWidth(const QGroupBox* g) {
  return g->fontMetrics().horizontalAdvance(g->title()) + platform::twips(480);
}

// The dialog's width in pixels: the design's, widened so that the title,
// every frame title and every option caption (its left edge at 120 twips
// inside a frame at 30) fit whole.
int fittedWidth(const QDialog* d, int designTwips, int widestInner, int widestFrameTitle) {
  const int design = platform::twips(designTwips);
  const int options = widestInner + platform::twips(30 + 120 + 120 + 45);
  const int frames = widestFrameTitle + platform::twips(30 + 45);
  return std::max({design, options, frames, titleWidth(d->windowTitle())});
}

// OK and Cancel side by side across the bottom of a dialog `width` wide.
void placeButtons(std::array<QPushButton*, 2>& b, int width, int topTwips, int heightTwips,
                  int gapTwips, int rightTwips) {
  const int left = platform::twips(60), gap = platform::twips(gapTwips),
            right = platform::twips(rightTwips);
  const int w = (width - left - gap - right) / 2;
  b[0]->setGeometry(left, platform::twips(topTwips), w, platform::twips(heightTwips));
  b[1]->setGeometry(left + w + gap, platform::twips(topTwips), w, platform::twips(heightTwips));
}

void buttons(QDialog* d, std::array<QPushButton*, 2>& b) {
  // "ОК" in Cyrillic letters, as in every artistic dialog.
  b[0] = new QPushButton(QStringLiteral("ОК"), d);
  b[0]->setObjectName(QStringLiteral("Command1(0)"));
  b[1] = new QPushButton(QStringLiteral("Отмена"), d);
  b[1]->setObjectName(QStringLiteral("Command1(1)"));
}

}  // namespace

const char* artStartCommand(int kind) {
  switch (kind) {
    case 0: return core::cmd::ART_StartProt;
    case 1: return core::cmd::ART_JudgesProt;
    case 3: return core::cmd::ART_EventProg;
    default: return "";
  }
}

// ---- frmDocFormatARTstart

frmDocFormatARTstart::frmDocFormatARTstart(const QStringList& days, int selected, QWidget* parent)
    : QDialog(parent, kFlags) {
  setUp(this, "frmDocFormatARTstart", QStringLiteral("Стартовый протокол"), 3435, 3210);

  Frame1 = new QGroupBox(QStringLiteral("Протоколы на дату"), this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  place(Frame1, 30, 60, 3345, 795);
  Combo1 = new QComboBox(Frame1);
  Combo1->setObjectName(QStringLiteral("Combo1"));
  place(Combo1, 120, 270, 3105, 345);
  Combo1->addItems(days);
  Combo1->setCurrentIndex(selected >= 0 && selected < Combo1->count() ? selected : -1);

  Frame2 = new QGroupBox(QStringLiteral("Сформировать"), this);
  Frame2->setObjectName(QStringLiteral("Frame2"));
  place(Frame2, 30, 900, 3345, 1725);
  Option1[0] = option(QStringLiteral("Стартовые протоколы (СГ)"), Frame2, 0);
  place(Option1[0], 120, 270, 3105, 255);
  Option1[1] = option(QStringLiteral("Протоколы для судей (СГ)"), Frame2, 1);
  place(Option1[1], 120, 570, 3105, 255);
  Option1[3] = option(QStringLiteral("Программа + Расписание (СГ)"), Frame2, 3);
  place(Option1[3], 120, 870, 3105, 255);
  // The artistic documents above the line, the standard list below it.
  Line1 = new QFrame(Frame2);
  Line1->setObjectName(QStringLiteral("Line1"));
  Line1->setFrameShape(QFrame::HLine);
  Line1->setFrameShadow(QFrame::Sunken);
  place(Line1, 30, 1215, 3285, 30);
  Option1[2] = option(QStringLiteral("Стартовый протокол (стандартный)"), Frame2, 2);
  place(Option1[2], 120, 1335, 3105, 255);

  for (int kind : {0, 1, 3})
    Option1[size_t(kind)]->setEnabled(
        core::commands().has(QString::fromLatin1(artStartCommand(kind))));
  // The first kind the program can write, in the order shown.
  for (int kind : {0, 1, 3, 2}) {
    if (Option1[size_t(kind)]->isEnabled()) {
      Option1[size_t(kind)]->setChecked(true);
      break;
    }
  }

  // Captions fit whole whatever the font: the frames, their contents and
  // the buttons follow the width.
  const int width =
      fittedWidth(this, 3435, widestOption({Option1[0], Option1[1], Option1[2], Option1[3]}),
                  std::max(frameTitleWidth(Frame1), frameTitleWidth(Frame2)));
  setFixedSize(width, platform::twips(3210));
  const int frame = width - platform::twips(30 + 60);
  Frame1->resize(frame, Frame1->height());
  Frame2->resize(frame, Frame2->height());
  Combo1->resize(frame - platform::twips(240), Combo1->height());
  for (QRadioButton* o : Option1) o->resize(frame - platform::twips(240), o->height());
  Line1->resize(frame - platform::twips(60), Line1->height());

  buttons(this, Command1);
  placeButtons(Command1, width, 2730, 435, 15, 30);
  connect(Command1[0], &QPushButton::clicked, this, [this] { Command1_Click(0); });
  connect(Command1[1], &QPushButton::clicked, this, [this] { Command1_Click(1); });
}

void frmDocFormatARTstart::Command1_Click(int index) {
  DocOptions& o = docOptions();
  if (index != 0) {
    o.ExitSave = true;
    done(QDialog::Rejected);
    return;
  }
  o.DateInd = Combo1->currentIndex();
  for (int i = 0; i < 4; ++i) {
    if (Option1[size_t(i)]->isChecked()) {
      o.ART_PROT_TYPE = i;
      break;
    }
  }
  o.ExitSave = false;
  done(QDialog::Accepted);
}

void frmDocFormatARTstart::reject() { Command1_Click(1); }

// ---- frmDocFormatART

frmDocFormatART::frmDocFormatART(QWidget* parent) : QDialog(parent, kFlags) {
  setUp(this, "frmDocFormatART", QStringLiteral("Сформировать документ"), 3120, 2040);

  Frame1 = new QGroupBox(QStringLiteral("Итоговый протокол"), this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  place(Frame1, 30, 60, 3045, 1395);
  Option1[2] = option(QStringLiteral("Многоборье + Отдельные виды"), Frame1, 2);
  place(Option1[2], 120, 240, 2805, 300);
  Option1[0] = option(QStringLiteral("Многоборье"), Frame1, 0);
  place(Option1[0], 120, 600, 2805, 300);
  Option1[1] = option(QStringLiteral("Отдельные виды многоборья"), Frame1, 1);
  place(Option1[1], 120, 960, 2805, 300);
  Option1[2]->setChecked(true);

  const int width = fittedWidth(this, 3120, widestOption({Option1[0], Option1[1], Option1[2]}),
                                frameTitleWidth(Frame1));
  setFixedSize(width, platform::twips(2040));
  const int frame = width - platform::twips(30 + 45);
  Frame1->resize(frame, Frame1->height());
  for (QRadioButton* o : Option1) o->resize(frame - platform::twips(240), o->height());

  buttons(this, Command1);
  placeButtons(Command1, width, 1560, 405, 45, 45);
  connect(Command1[0], &QPushButton::clicked, this, [this] { Command1_Click(0); });
  connect(Command1[1], &QPushButton::clicked, this, [this] { Command1_Click(1); });
}

void frmDocFormatART::Command1_Click(int index) {
  DocOptions& o = docOptions();
  if (index != 0) {
    o.ExitSave = true;
    done(QDialog::Rejected);
    return;
  }
  for (int i = 0; i < 3; ++i)
    if (Option1[size_t(i)]->isChecked()) o.ART_SVOD_TYPE = i;
  o.ExitSave = false;
  done(QDialog::Accepted);
}

void frmDocFormatART::reject() { Command1_Click(1); }

bool askArtStart(const QStringList& days, int selected, QWidget* parent) {
  frmDocFormatARTstart d(days, selected, parent);
  if (!ScriptedDocDialogs::handle(d)) d.exec();
  return !docOptions().ExitSave;
}

bool askArtSummary(QWidget* parent) {
  frmDocFormatART d(parent);
  if (!ScriptedDocDialogs::handle(d)) d.exec();
  return !docOptions().ExitSave;
}

}  // namespace documents
