/*
 * Builds scoreboards as scenes of named boxes measured in twentieths of a point, with child boxes
 * placed relative to their parent panel, and fills them with competition results. The constructor
 * lays down the design boxes for its kind, stores a default look and runs the layout at the design
 * size. After that, fill copies cells of a Source into labels, applyLook paints colours, fonts and
 * visibility from the look member, and layout adapts positions to the window; they meet through
 * item names in the shared scene, so a renamed item must be changed in the builders and in these
 * methods alike. The look travels to and from the settings through readLook and saveLook, which
 * have to agree on keys and value formats.
 */
#include "boards/content.h"

#include <QFont>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

#include "core/grouptitle.h"
#include "platform/colors.h"
#include "platform/numbers.h"
#include "platform/settings.h"

namespace boards {
namespace {

QString u(const char* t) { return QString::fromUtf8(t); }
using platform::sysColor;
namespace st = platform::settings;

// The horizontal constants below already carry this vertical bit, so one value describes the whole
// alignment. buildKata later masks the bit out and puts kTop in its place.
constexpr int kVCentre = 0x0080;          // Qt::AlignVCenter
constexpr int kTop = 0x0020;              // Qt::AlignTop
constexpr int kLeft = 0x0001 | kVCentre;  // Qt::AlignLeft | Qt::AlignVCenter
constexpr int kRight = 0x0002 | kVCentre;
constexpr int kCentre = 0x0004 | kVCentre;

// Callers set further properties through the returned reference at once and do not keep it past
// the next item they add.
Item& text(Scene& s, const QString& name, double l, double t, double w, double h, double pt,
           int align = kCentre, const QString& parent = QString()) {
  Item& it = s.add(name, ItemKind::Text, QRectF(l, t, w, h), parent);
  it.pt = pt;
  it.align = align;
  return it;
}
Item& panel(Scene& s, const QString& name, double l, double t, double w, double h,
            const QString& parent = QString()) {
  return s.add(name, ItemKind::Panel, QRectF(l, t, w, h), parent);
}
Item& line(Scene& s, const QString& name, double x1, double x2, double y,
           const QString& parent = QString()) {
  // The box is 45 high and straddles y, so a rule asked for at y = 90 covers 68 to 113.
  return s.add(name, ItemKind::Line, QRectF(x1, y - 22, x2 - x1, 45), parent);
}
Item& image(Scene& s, const QString& name, double l, double t, double w, double h) {
  return s.add(name, ItemKind::Image, QRectF(l, t, w, h));
}
void setLeft(Scene& s, const QString& n, double l) { s[n].box.moveLeft(l); }
void setWidth(Scene& s, const QString& n, double w) { s[n].box.setWidth(w); }
// QRectF::setLeft moves one edge and changes the width, unlike the moveLeft used above, so both
// edges have to be given to get the span from x1 to x2.
void setLine(Scene& s, const QString& n, double x1, double x2) {
  QRectF& b = s[n].box;
  b.setLeft(x1);
  b.setRight(x2);
}
QString L1(int i) { return item("Label1", i); }

// Items of each board that take the appearance's text look.
std::vector<QString> styledTexts(const BoardModel& m) {
  std::vector<QString> r;
  // An upper bound for the Label1 indexes, not a count of labels: the aesthetic board has a gap
  // from 13 to 24, which the has() test skips. For aerobics the bound of 38 stops at index 37, so
  // the start number in Label1(38) keeps the font and colours its builder gave it.
  const int n1 = m.kind == Kind::NEW || m.kind == Kind::ART ? 12
                 : m.kind == Kind::EST                      ? 30
                 : m.kind == Kind::KAT                      ? 6
                 : m.kind == Kind::OFP                      ? 7
                                                            : 38;
  for (int i = 0; i < n1; ++i)
    if (m.scene.has(L1(i))) r.push_back(L1(i));
  if (m.kind == Kind::KAT) {
    for (int i = 0; i < 7; ++i) r.push_back(item("Label2", i)), r.push_back(item("Label3", i));
    for (int i = 0; i < 10; ++i)
      for (const char* a : {"Label4", "Label6", "Label7"}) r.push_back(item(a, i));
    r.push_back(QStringLiteral("Label5"));
  }
  if (m.kind == Kind::OFP)
    for (int i = 0; i < 30; ++i) r.push_back(item("Label2", i));
  return r;
}

std::vector<QString> lines(const BoardModel& m) {
  switch (m.kind) {
    case Kind::NEW:
    case Kind::ART: return {QStringLiteral("Line1")};
    case Kind::EST: return {QStringLiteral("Line1"), QStringLiteral("Line4")};
    case Kind::KAT: {
      std::vector<QString> r;
      for (int i = 0; i < 14; ++i) r.push_back(item("Line1", i));
      return r;
    }
    case Kind::OFP: return {item("Line1", 0), item("Line1", 1), item("Line1", 2)};
    case Kind::AER: return {};
  }
  return {};
}

// Captions and values that appear and vanish together with the place switch. The aesthetic board
// adds the rule Line4 above its place rows; its final place pair, 28 and 27, is left out because
// fill shows it by the phase of the contest. Kata and aerobics have no such items and get an empty
// list.
QStringList placeItems(Kind k) {
  switch (k) {
    case Kind::NEW:
    case Kind::ART: return {L1(4), L1(5), L1(8), L1(9)};
    case Kind::EST: return {L1(25), L1(26), QStringLiteral("Line4")};
    case Kind::OFP: return {L1(4), L1(5)};
    default: return {};
  }
}

// An empty name means the board has no event line to switch, and applyEventName then leaves the
// scene alone.
QString eventItem(Kind k) {
  switch (k) {
    case Kind::NEW:
    case Kind::ART: return L1(11);
    case Kind::EST: return L1(29);
    case Kind::KAT: return L1(5);
    case Kind::OFP: return L1(6);
    case Kind::AER: return QString();
  }
  return QString();
}

QString logoItem(Kind k) {
  return k == Kind::KAT ? QStringLiteral("Image1") : QStringLiteral("Image2");
}

// ---- design boxes of each board

void buildRhythmic(Scene& s) {
  text(s, L1(11), 0, 0, 10935, 495, 21.75);
  image(s, QStringLiteral("Image2"), 30, 510, 2115, 2115);
  text(s, L1(0), 1995, 570, 7035, 1245, 48).text = u("Имя гимнастки");
  text(s, L1(1), 120, 1890, 10695, 1155, 36).text = u("Город");
  text(s, L1(10), 150, 3210, 10695, 795, 36).text = u("Предмет");
  image(s, QStringLiteral("Image3"), 5220, 4065, 510, 510);
  image(s, QStringLiteral("Image1"), 5235, 4080, 480, 480);
  text(s, L1(2), 2460, 4710, 3555, 495, 24, kLeft).text = u("Оценка:");
  text(s, L1(3), 6240, 4710, 2415, 495, 24, kLeft).text = u("18,178");
  text(s, L1(4), 2460, 5310, 3555, 495, 24, kLeft).text = u("Место:");
  text(s, L1(5), 6240, 5280, 1575, 495, 24, kLeft).text = u("1");
  panel(s, QStringLiteral("Picture1"), 150, 6180, 14685, 3375);
  // Neighbouring columns overlap by 15 units (10 at one seam) so that their borders fall together
  // instead of doubling: the first ends at 0 + 2715 while the second starts at 2700. The last ends
  // at 13080 + 1605 = 14685, the width of Picture1. A changed width therefore moves the starts
  // that follow it.
  const double lefts[] = {0, 2700, 4140, 5580, 7020, 8460, 9900, 11490, 13080};
  const double widths[] = {2715, 1455, 1455, 1455, 1455, 1455, 1600, 1605, 1605};
  const char* heads[] = {"Вид", "DB", "DA", "D", "A", "E", "Сбавка", "Оценка", "Место"};
  for (int c = 0; c < 9; ++c) {
    Item& h = text(s, item("Label2", c), lefts[c], 0, widths[c], 495, 18, kCentre,
                   QStringLiteral("Picture1"));
    h.text = u(heads[c]);
    h.border = true;
    h.transparent = false;
    // Rows step by 480 but are 495 high, again for shared borders. Row 5 starts at 480 + 2400 =
    // 2880 and ends at 3375, exactly the panel's height; fill uses the same numbers to shrink the
    // panel.
    for (int r = 0; r < 6; ++r) {
      // Column c is stored under Label(3 + c) with the row as its index, so column 7 of row 2 is
      // Label10(2). Both applyLook and fill rebuild names by this rule.
      const QString n = item(qPrintable(QStringLiteral("Label%1").arg(3 + c)), r);
      Item& b = text(s, n, lefts[c], 480 + 480 * r, widths[c], 495, 18, c == 0 ? kLeft : kCentre,
                     QStringLiteral("Picture1"));
      b.border = true;
      b.transparent = false;
      if (c == 0) b.text = u("Вид");
    }
  }
  panel(s, QStringLiteral("Picture2"), 3450, 9780, 8415, 1665);
  const QString p2 = QStringLiteral("Picture2");
  line(s, QStringLiteral("Line1"), 60, 8340, 90, p2);
  text(s, L1(6), 1140, 270, 3615, 495, 24, kLeft, p2).text = u("Общая оценка:");
  text(s, L1(7), 4950, 300, 2355, 495, 24, kLeft, p2).text = u("20,36");
  text(s, L1(8), 1140, 870, 3615, 495, 24, kLeft, p2).text = u("Общее место:");
  text(s, L1(9), 4920, 870, 1575, 495, 24, kLeft, p2).text = u("3");
}

void buildArtistic(Scene& s) {
  text(s, L1(11), 0, 0, 10935, 495, 21.75);
  image(s, QStringLiteral("Image2"), 30, 510, 2115, 2115);
  text(s, L1(0), 1995, 570, 7035, 1755, 48);
  text(s, L1(1), 120, 2400, 10695, 1155, 36);
  text(s, L1(10), 150, 3720, 10695, 795, 36);
  image(s, QStringLiteral("Image3"), 5220, 4785, 510, 510);
  image(s, QStringLiteral("Image1"), 5220, 4800, 495, 495);
  text(s, L1(2), 2460, 5580, 3555, 495, 24, kLeft).text = u("Оценка:");
  text(s, L1(3), 6240, 5400, 2415, 795, 36, kLeft);
  text(s, L1(4), 2460, 6420, 3555, 495, 24, kLeft).text = u("Место:");
  text(s, L1(5), 6240, 6240, 1575, 795, 36, kLeft);
  line(s, QStringLiteral("Line1"), 1380, 9660, 7260);
  text(s, L1(6), 2460, 7500, 3615, 495, 24, kLeft).text = u("Общая оценка:");
  text(s, L1(7), 6240, 7320, 2355, 735, 36, kLeft);
  text(s, L1(8), 2460, 8340, 3615, 495, 24, kLeft).text = u("Общее место:");
  text(s, L1(9), 6240, 8160, 1575, 675, 36, kLeft);
}

void buildAesthetic(Scene& s) {
  text(s, L1(29), 0, 0, 10935, 495, 21.75);
  image(s, QStringLiteral("Image2"), 180, 540, 2115, 2115);
  text(s, L1(0), 1995, 870, 7035, 2175, 72);
  text(s, L1(1), 120, 3060, 10695, 975, 36);
  text(s, L1(10), 120, 4050, 10695, 855, 36);
  const QString p1 = QStringLiteral("Picture1");
  panel(s, p1, 210, 4920, 7815, 5205);
  // Caption and value indexes follow no common step, for example caption 8 goes with value 5, so
  // the pairs are spelled out here. The coordinates are relative to Picture1.
  struct Row {
    int cap;
    const char* text;
    double cl, ct, cw, ch;
    int val;
    double vl, vt, vw, vh;
  } rows[] = {{2, "Техническая ценность:", 210, 360, 5565, 495, 3, 5910, 390, 1755, 495},
              {4, "Артистическая ценность:", 180, 990, 5595, 495, 7, 5880, 990, 1695, 495},
              {6, "Исполнение:", 180, 1620, 5595, 495, 9, 5880, 1620, 1725, 465},
              {8, "Сумма:", 150, 2580, 5595, 525, 5, 5880, 2580, 1725, 465},
              {11, "Итог:", 150, 3210, 5595, 495, 12, 5880, 3210, 1725, 465},
              {25, "Текущее место:", 120, 4020, 5595, 495, 26, 5880, 4020, 1725, 465},
              {28, "Текущее место (итог):", 120, 4590, 5595, 495, 27, 5880, 4590, 1725, 465}};
  for (const Row& r : rows) {
    text(s, L1(r.cap), r.cl, r.ct, r.cw, r.ch, 24, kLeft, p1).text = u(r.text);
    text(s, L1(r.val), r.vl, r.vt, r.vw, r.vh, 24, kLeft, p1);
  }
  line(s, QStringLiteral("Line1"), -390, 7890, 2400, p1);
  line(s, QStringLiteral("Line4"), 0, 8280, 3900, p1);
}

void buildKata(Scene& s) {
  text(s, L1(5), 30, 30, 16515, 1275, 21.75);
  image(s, QStringLiteral("Image1"), 120, 1230, 2115, 2115);
  const QString p1 = QStringLiteral("Picture1");
  panel(s, p1, 60, 60, 16395, 10845);
  text(s, L1(3), 2190, 420, 5745, 465, 15.75, kLeft, p1);
  text(s, L1(4), 8010, 420, 5745, 465, 15.75, kRight, p1);
  text(s, L1(0), 60, 810, 16335, 675, 27.75, kCentre, p1);
  text(s, L1(2), 2160, 1470, 11595, 525, 21.75, kCentre, p1);
  text(s, L1(1), 2160, 1980, 12015, 555, 21.75, kCentre, p1);
  const QString p2 = QStringLiteral("Picture2");
  panel(s, p2, -210, 2550, 16575, 1605, p1);
  const char* caps[] = {"Рефери",  "Судья 1",   "Судья 2",   "Судья 3",
                        "Судья 4", "Результат", "Всего(1+2)"};
  const double cl[] = {60, 2160, 4260, 6360, 8460, 10560, 13260};
  const double cw[] = {2115, 2115, 2115, 2115, 2115, 2715, 3255};
  const double vl[] = {60, 2160, 4260, 6360, 8430, 10530, 13260};
  const double vw[] = {2115, 2115, 2115, 2085, 2115, 2715, 3195};
  // Columns 0 to 4 are the referee and four judges, 5 is the result and 6 the sum of two rounds.
  // fill relies on this order when it copies six cells by index and treats column 6 separately.
  for (int i = 0; i < 7; ++i) {
    text(s, item("Label2", i), cl[i], 120, cw[i], 735, 24, kCentre, p2).text = u(caps[i]);
    text(s, item("Label3", i), vl[i], 900, vw[i], 585, 24, kCentre, p2);
  }
  // The integer division lifts just the third rule: the heights come out as 60, 870 and 60 + 1620
  // - 150 = 1530, which frames the caption row and the shorter marks row.
  for (int i = 0; i < 3; ++i)
    line(s, item("Line1", i), 30, 16470, 60 + 810 * i - 150 * (i / 2), p2);
  const QString p3 = QStringLiteral("Picture3");
  // The ranking panel and its rows start hidden; fill reveals as many rows as it has competitors,
  // and the panel itself when there is at least one.
  panel(s, p3, 150, 4260, 16095, 6075, p1).visible = false;
  text(s, QStringLiteral("Label5"), 0, -120, 16035, 435, 18, kCentre, p3).text = u("Результаты");
  line(s, item("Line1", 3), 60, 15690, 360, p3);
  for (int i = 0; i < 10; ++i) {
    const QString row = item("Picture4", i);
    panel(s, row, 60, 360 + 540 * i, 15675, 555, p3).visible = false;
    // Row 7 starts 30 further right but is 30 narrower, so its right edge stays at 8295 like the
    // others.
    text(s, item("Label4", i), i == 7 ? 60 : 30, -30, i == 7 ? 8235 : 8265, 525, 18, kLeft, row);
    text(s, item("Label7", i), 8370, -30, 5535, 525, 18, kLeft, row);
    text(s, item("Label6", i), i < 5 ? 13500 : 13470, -30, 1635, 525, 18, kCentre, row);
    line(s, item("Line1", 4 + i), i == 0 ? 30 : 0, i == 0 ? 15660 : 15630, 510, row);
  }
  // The board's texts stand at the tops of their boxes: centred, the event
  // name of its tall box would run into the group and kata lines.
  for (Item& it : s.items())
    if (it.kind == ItemKind::Text) it.align = (it.align & ~kVCentre) | kTop;
  // Added after the loop above has changed the alignments, so the tick stays vertically centred.
  // It is a child of Picture3, the parent of the rows too, which lets fill place it from a row's
  // top without converting coordinates.
  Item& mark = text(s, QStringLiteral("Picture5"), 15750, 0, 255, 285, 14, kCentre, p3);
  mark.text = QString(QChar(0x2714));
  mark.fore = platform::rgbValue(0, 176, 0);
  mark.visible = false;
}

void buildOfp(Scene& s) {
  text(s, L1(6), 0, 0, 11025, 495, 21.75);
  image(s, QStringLiteral("Image2"), 30, 780, 2115, 2115);
  text(s, L1(0), 1995, 810, 7025, 1275, 48);
  text(s, L1(1), 120, 2400, 10755, 1155, 36);
  for (int i = 0; i < 3; ++i)
    line(s, item("Line1", i), 660, 10335, i == 0 ? 3900 : i == 1 ? 5580 : 6420);
  panel(s, item("Picture1", 0), 660, 3960, 9675, 1575);
  panel(s, item("Picture1", 1), 660, 5640, 9675, 735);
  // Fifteen columns of two labels: index i is the heading in the upper strip and 15 + i its value
  // in the lower one. They start hidden with zero width because their number is known only at fill
  // time, and layout then shares out the strip between the visible ones.
  for (int i = 0; i < 15; ++i) {
    Item& n = text(s, item("Label2", i), 0, 0, 0, 1485, 14, kCentre, item("Picture1", 0));
    n.wrap = true;
    n.visible = false;
    text(s, item("Label2", 15 + i), 0, 90, 0, 495, 20, kCentre, item("Picture1", 1)).visible =
        false;
  }
  text(s, L1(2), 2477, 7080, 3555, 495, 24, kLeft).text = u("Оценка:");
  text(s, L1(3), 6052, 6900, 2415, 795, 36, kLeft);
  text(s, L1(4), 2477, 7920, 3555, 495, 24, kLeft).text = u("Место:");
  text(s, L1(5), 6052, 7740, 1575, 795, 36, kLeft);
}

void buildAerobics(Scene& s) {
  const QString band = QStringLiteral("Picture3");
  panel(s, band, 0, 0, 16095, 1395).transparent = false;
  Item& box = panel(s, QStringLiteral("Picture6"), -30, -30, 1365, 1395, band);
  box.transparent = false;
  box.back = platform::rgbValue(0, 255, 0);
  Item& no = text(s, L1(38), 30, 90, 1335, 1230, 48, kCentre, band);
  no.font = QStringLiteral("Times New Roman");
  no.bold = true;
  no.wrap = true;
  no.fore = sysColor(platform::kColorWindow);
  panel(s, QStringLiteral("Picture7"), 1350, 0, 1000, 825, band).transparent = false;
  text(s, L1(0), 0, 0, 1000, 825, 36, kLeft, QStringLiteral("Picture7"));
  text(s, L1(30), 1410, 840, 14685, 570, 21.75, kLeft, band).wrap = true;
  const QString p2 = QStringLiteral("Picture2");
  panel(s, p2, 412, 2940, 18825, 7725);
  // A wide left and a narrow right column of boxes, two high. The right edge, 13920 + 4905 =
  // 18825, equals the width of Picture2.
  const double bl[] = {30, 30, 13920, 13920}, bt[] = {0, 3900, 0, 3900},
               bw[] = {13785, 13785, 4905, 4905};
  const char* heads[] = {"Оценки", "Сбавки", "Место", "Баллы"};
  for (int i = 0; i < 4; ++i) {
    const QString b = item("Picture4", i);
    panel(s, b, bl[i], bt[i], bw[i], 3795, p2).transparent = false;
    Item& strip = panel(s, item("Picture5", i), 0, 0, bw[i], 135, b);
    strip.transparent = false;
    // The deductions box, index 1, gets a reddish strip and the other three a greenish one.
    strip.back = i == 1 ? platform::rgbValue(255, 128, 128) : platform::rgbValue(128, 255, 128);
    Item& h = text(s, item("Label2", i), 0, 105, bw[i], 345, 13.5, kCentre, b);
    h.text = u(heads[i]);
    h.font = QStringLiteral("MS Sans Serif");
    h.fore = sysColor(platform::kColorWindow);
    h.back = sysColor(platform::kColorWindowFrame);
    h.transparent = false;
  }
  const char* caps[] = {"Исполнение", "Артистизм", "Сложность", "DD", "CJP", "L"};
  const double xs[] = {90, 4800, 9540};
  // The first three values go to the scores box and the last three to the deductions box. For i =
  // 4 the box is Picture4(1), the column starts at 4800 and the value label is Label1(36) with the
  // caption CJP.
  for (int i = 0; i < 6; ++i) {
    const QString b = item("Picture4", i / 3);
    text(s, L1(32 + i), xs[i % 3], 600, 4000, 2600, 72, kCentre, b);
    Item& c = text(s, item("Label3", i), xs[i % 3], 3300, 4000, 400, 12, kCentre, b);
    c.text = u(caps[i]);
    c.font = QStringLiteral("MS Sans Serif");
  }
  text(s, L1(24), 60, 500, 4785, 3200, 120, kCentre, item("Picture4", 2));
  text(s, L1(13), 60, 600, 4785, 2800, 72, kCentre, item("Picture4", 3));
}

// Names the scene lacks are skipped, so a list may hold more than one board actually builds.
void setVisible(Scene& s, const QStringList& names, bool on) {
  for (const QString& n : names)
    if (s.has(n)) s.show(n, on);
}

}  // namespace

QString windowName(Kind k) {
  switch (k) {
    case Kind::NEW: return QStringLiteral("frmMonitorNEW");
    case Kind::ART: return QStringLiteral("frmMonitor");
    case Kind::EST: return QStringLiteral("frmMonitorEST");
    case Kind::KAT: return QStringLiteral("frmMonitorKAT");
    case Kind::OFP: return QStringLiteral("frmMonitorOFP");
    case Kind::AER: return QStringLiteral("frmMonitorAER");
  }
  return QString();
}

QString dialogName(Kind k) {
  QString n = windowName(k);
  // Relies on the ten-character prefix frmMonitor shared by the window names: frmMonitorKAT
  // becomes frmMonitorSetKAT, and plain frmMonitor becomes frmMonitorSet. A window name with
  // another prefix length would be split in the wrong place.
  return n.insert(10, QStringLiteral("Set"));
}

// The suffix separates the stored looks of the boards. NEW and ART both have an empty one, so they
// share their common settings, and saving one changes what the other reads.
QString keySuffix(Kind k) {
  switch (k) {
    case Kind::NEW:
    case Kind::ART: return QString();
    case Kind::EST: return QStringLiteral("EST");
    case Kind::KAT: return QStringLiteral("KAT");
    case Kind::OFP: return QStringLiteral("OFP");
    case Kind::AER: return QStringLiteral("AER");
  }
  return QString();
}

// Sizes in the units of the builders' boxes. The constructor passes them to layout, so a new board
// is already consistent before its window reports a real size.
QSizeF designSize(Kind k) {
  switch (k) {
    case Kind::NEW: return {15000, 11600};
    case Kind::ART: return {10965, 9195};
    case Kind::EST: return {16080, 10275};
    case Kind::KAT: return {16515, 10965};
    case Kind::OFP: return {11025, 9270};
    case Kind::AER: return {19650, 10815};
  }
  return {};
}

// The comma appears only between two non-empty parts: a city without a club gives the city alone,
// and two empty strings give an empty line.
QString originLine(const QString& city, const QString& club) {
  if (!city.isEmpty() && !club.isEmpty()) return city + QStringLiteral(", ") + club;
  return city.isEmpty() ? club : city;
}

QString Source::cell(const QString& name) const {
  auto i = cells.find(name);
  // A missing cell reads as an empty string, so fill clears the label instead of leaving the
  // previous competitor's value. On the rhythmic board an empty score also means that the row is
  // not scored.
  return i == cells.end() ? QString() : i->second;
}

// ---- appearance

Look defaultLook(Kind k) {
  Look l;
  l.back = sysColor(platform::kColorWindowText);
  l.fore = sysColor(platform::kColorHighlightText);
  l.font =
      k == Kind::KAT ? QStringLiteral("@Arial Unicode MS") : QStringLiteral("Times New Roman CYR");
  l.italic = k == Kind::NEW || k == Kind::ART || k == Kind::EST;
  l.logo = k == Kind::KAT;
  l.hedBack = sysColor(platform::kColorDarkShadow);
  l.hedFore = sysColor(platform::kColorWindow);
  l.tabBack = sysColor(platform::kColorWindow);
  l.tabFore = sysColor(platform::kColorWindowText);
  // The aerobics board replaces the shared text colours and has an additional colour, backAll,
  // that the other kinds do not set here.
  if (k == Kind::AER) {
    l.backAll = sysColor(platform::kColorHighlight);
    l.back = sysColor(platform::kColorWindow);
    l.fore = sysColor(platform::kColorButtonText);
  }
  return l;
}

Look readLook(Kind k) {
  // Starting from the defaults lets each later read pass the field's present value as its
  // fallback, so a key that was never written leaves the default in place.
  Look l = defaultLook(k);
  const QString x = keySuffix(k);
  auto key = [&](const char* n) { return QLatin1String(n) + x; };
  // A value another tool broke falls back to its default; boards report nothing.
  auto color = [&](const QString& n, qint32 d) {
    try {
      return st::readColor(n, d);
    } catch (const platform::SettingsError&) {
      return d;
    }
  };
  auto flag = [&](const QString& n, bool d) {
    try {
      return st::readBool(n, d);
    } catch (const platform::SettingsError&) {
      return d;
    }
  };
  auto whole = [&](const QString& n, int d) {
    try {
      return st::readInt(n, d);
    } catch (const platform::SettingsError&) {
      return d;
    }
  };
  l.back = color(key("mntBackColor"), l.back);
  l.fore = color(key("mntForeColor"), l.fore);
  l.bold = flag(key("mntFontBold"), l.bold);
  l.italic = flag(key("mntFontItalic"), l.italic);
  l.font = st::read(key("mntFontName"), l.font);
  // Aerobics stores colours and font settings only. The switches for logo, picture, place and
  // event name have no items on that board, so they are not read.
  if (k == Kind::AER) {
    l.backAll = color(QStringLiteral("mntBackColorALLAER"), l.backAll);
    return l;
  }
  l.logo = flag(key("mntLogoVisible"), l.logo);
  // These two keys carry no suffix because the two kinds that use them have an empty one. The
  // language picks the captions and apparatus names in fill.
  if (k == Kind::NEW || k == Kind::ART) {
    l.picture = flag(QStringLiteral("mntImgVisible"), true);
    l.lang = whole(QStringLiteral("mntLang"), 0);
  }
  // The place shows for the exact text "1", but the aesthetic board reads a number.
  if (k == Kind::EST)
    l.place = whole(key("mntMesto"), 1) == 1;
  else if (k != Kind::KAT)
    l.place = st::read(key("mntMesto"), QStringLiteral("1")) == QLatin1String("1");
  // Exactly 1 turns the line on; another number, such as 2, counts as off.
  l.eventName = whole(key("mntEventName"), 1) == 1;
  if (k == Kind::NEW) {
    l.hedBack = color(QStringLiteral("hedBackColor"), l.hedBack);
    l.hedFore = color(QStringLiteral("hedForeColor"), l.hedFore);
    l.tabBack = color(QStringLiteral("tabBackColor"), l.tabBack);
    l.tabFore = color(QStringLiteral("tabForeColor"), l.tabFore);
  }
  return l;
}

// Writes the keys readLook reads for the same kind. A key added to one of the two functions needs
// its counterpart in the other, or the setting is lost on the next read.
void saveLook(Kind k, const Look& l) {
  const QString x = keySuffix(k);
  auto key = [&](const char* n) { return QLatin1String(n) + x; };
  // Place switches are written as the literal texts 1 and 0 because readLook compares the stored
  // text with "1" for most boards.
  auto sw = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
  if (k == Kind::AER) {
    st::writeColor(QStringLiteral("mntBackColorALLAER"), l.backAll);
    st::writeColor(key("mntBackColor"), l.back);
    st::writeColor(key("mntForeColor"), l.fore);
    st::writeBool(key("mntFontBold"), l.bold);
    st::writeBool(key("mntFontItalic"), l.italic);
    st::write(key("mntFontName"), l.font);
    return;
  }
  st::writeColor(key("mntBackColor"), l.back);
  st::writeColor(key("mntForeColor"), l.fore);
  st::writeBool(key("mntFontBold"), l.bold);
  st::writeBool(key("mntFontItalic"), l.italic);
  // Both branches store the logo switch and the font name; the second also stores the picture
  // switch and language, except for the aesthetic board, which has neither.
  if (k == Kind::KAT || k == Kind::OFP) {
    st::writeBool(key("mntLogoVisible"), l.logo);
    st::write(key("mntFontName"), l.font);
  } else {
    st::write(key("mntFontName"), l.font);
    if (k != Kind::EST) st::writeBool(QStringLiteral("mntImgVisible"), l.picture);
    st::writeBool(key("mntLogoVisible"), l.logo);
    if (k != Kind::EST) st::write(QStringLiteral("mntLang"), QString::number(l.lang));
  }
  if (k != Kind::KAT) st::write(key("mntMesto"), sw(l.place));
  st::write(key("mntEventName"), sw(l.eventName));
  if (k == Kind::NEW) {
    st::writeColor(QStringLiteral("tabBackColor"), l.tabBack);
    st::writeColor(QStringLiteral("tabForeColor"), l.tabFore);
    st::writeColor(QStringLiteral("hedBackColor"), l.hedBack);
    st::writeColor(QStringLiteral("hedForeColor"), l.hedFore);
  }
}

// ---- the board

BoardModel::BoardModel(Kind k) : kind(k) {
  // The scene has to be built first, since the layout call at the end looks up its items by name.
  switch (k) {
    case Kind::NEW: buildRhythmic(scene); break;
    case Kind::ART: buildArtistic(scene); break;
    case Kind::EST: buildAesthetic(scene); break;
    case Kind::KAT: buildKata(scene); break;
    case Kind::OFP: buildOfp(scene); break;
    case Kind::AER: buildAerobics(scene); break;
  }
  // The look is only stored here. The items keep the colours and fonts from the builders until
  // applyLook is called.
  look = defaultLook(k);
  const QSizeF d = designSize(k);
  layout(d.width(), d.height());
}

// This and the next three methods record the switch in look as well as in the scene. Changing the
// scene alone would be undone by the next applyLook, which shows or hides items from the stored
// values.
void BoardModel::applyPlace(bool on) {
  look.place = on;
  setVisible(scene, placeItems(kind), on);
}
void BoardModel::applyEventName(bool on) {
  look.eventName = on;
  const QString n = eventItem(kind);
  if (!n.isEmpty()) scene.show(n, on);
}
void BoardModel::applyLogo(bool on) {
  look.logo = on;
  // logoItem returns a name for aerobics too, although that board has no logo image, so the kind
  // is tested here first.
  if (kind != Kind::AER) scene.show(logoItem(kind), on);
}
void BoardModel::applyPicture(bool on) {
  look.picture = on;
  if (kind == Kind::NEW || kind == Kind::ART) {
    scene.show(QStringLiteral("Image1"), on);
    scene.show(QStringLiteral("Image3"), on);
  }
}

void BoardModel::applyLook() {
  // These labels take colours, weight, slant and font, but not size: the point sizes come from the
  // builders and from fill.
  for (const QString& n : styledTexts(*this)) {
    Item& it = scene[n];
    it.fore = look.fore;
    it.back = look.back;
    it.bold = look.bold;
    it.italic = look.italic;
    it.font = look.font;
  }
  for (const QString& n : lines(*this)) scene[n].fore = look.fore;
  // The results table has its own colours for header and body but follows the common weight, slant
  // and font.
  if (kind == Kind::NEW) {
    for (int c = 0; c < 9; ++c) {
      Item& h = scene[item("Label2", c)];
      h.back = look.hedBack;
      h.fore = look.hedFore;
      h.bold = look.bold, h.italic = look.italic, h.font = look.font;
      for (int r = 0; r < 6; ++r) {
        Item& b = scene[item(qPrintable(QStringLiteral("Label%1").arg(3 + c)), r)];
        b.back = look.tabBack;
        b.fore = look.tabFore;
        b.bold = look.bold, b.italic = look.italic, b.font = look.font;
      }
    }
  }
  // The common text look has already been applied above; what remains are the panel backgrounds
  // and the captions, which get new colours but keep their own font. The return skips the
  // visibility switches, which have no items on this board.
  if (kind == Kind::AER) {
    for (const char* p :
         {"Picture3", "Picture7", "Picture4(0)", "Picture4(1)", "Picture4(2)", "Picture4(3)"})
      scene[QLatin1String(p)].back = look.back;
    for (int i = 0; i < 6; ++i) {
      scene[item("Label3", i)].fore = look.fore;
      scene[item("Label3", i)].back = look.back;
    }
    return;
  }
  applyLogo(look.logo);
  applyPicture(look.picture);
  applyPlace(look.place);
  applyEventName(look.eventName);
}

void BoardModel::layout(double W, double H) {
  // The size is kept because fill repeats the layout on the OFP board, where a new number of
  // columns changes the widths.
  width = W;
  height = H;
  Scene& s = scene;
  switch (kind) {
    case Kind::NEW:
    case Kind::ART: {
      // The name box starts at 1995, so a width of W - 4000 leaves 2005 free on the right and the
      // name stays nearly centred beside the logo. At W = 10965 it spans 1995 to 8960.
      setWidth(s, L1(0), W - 4000);
      setWidth(s, L1(1), W - 270);
      setWidth(s, L1(10), W - 270);
      setWidth(s, L1(11), W);
      // Image3 is the frame-sized box and Image1 lies over it. Each is centred by its own width,
      // so on the rhythmic board the 480 box sits 15 inside the 510 one on both sides.
      for (const char* n : {"Image1", "Image3"})
        setLeft(s, QLatin1String(n), W / 2 - s[QLatin1String(n)].box.width() / 2);
      // An even index is a caption and the next odd one its value, placed 20 units after the
      // caption's box. At W = 15000 the caption starts at 7500 - 3035 = 4465 and the value at 4465
      // + 3555 + 20 = 8040.
      for (int c : {2, 4, 6, 8}) {
        if (kind == Kind::NEW && c >= 6) continue;  // the totals lie in their own box
        setLeft(s, L1(c), W / 2 - 3035);
        setLeft(s, L1(c + 1), W / 2 - 3035 + s[L1(c)].box.width() + 20);
      }
      if (kind == Kind::ART) {
        // Taken from the place caption just moved, so the rule follows it; the length stays 8280.
        // At W = 10965 it runs from 827.5 to 9107.5.
        const double x1 = s[L1(4)].box.left() - 1620;
        setLine(s, QStringLiteral("Line1"), x1, x1 + 8280);
      } else {
        for (const char* n : {"Picture1", "Picture2"})
          setLeft(s, QLatin1String(n), W / 2 - s[QLatin1String(n)].box.width() / 2);
      }
      break;
    }
    case Kind::EST:
      setWidth(s, L1(0), W - 4000);
      setWidth(s, L1(1), W - 270);
      setWidth(s, L1(10), W - 270);
      setWidth(s, L1(29), W);
      setLeft(s, QStringLiteral("Picture1"), (W - 7815) / 2);
      break;
    case Kind::KAT: {
      // Rounds to a whole number first and then divides as integers, which cuts towards zero: 121
      // gives 60, and -25 gives -12.
      auto half = [](double v) { return double(qint64(platform::roundHalfEven(v)) / 2); };
      setLeft(s, QStringLiteral("Picture1"), half(W - 16395));
      s[QStringLiteral("Picture1")].box.moveTop(half(H - 10845));
      // The marks strip reaches past the panel's left; on a narrow screen
      // it would cut the referee's column, so it starts at the window's edge.
      const double p1 = s[QStringLiteral("Picture1")].box.left();
      // Picture1 must have its new position before this, and Picture2 its left edge before its
      // width is set. At W = 16515 the panel starts at 60, so the strip starts at max(-210, -60) =
      // -60, which is the window's edge, and its width is min(16575, 16515 - 60 + 60) = 16515. On
      // wider windows it regains its design start and width.
      setLeft(s, QStringLiteral("Picture2"), std::max(-210.0, -p1));
      setWidth(s, QStringLiteral("Picture2"),
               std::min(16575.0, W - p1 - s[QStringLiteral("Picture2")].box.left()));
      setWidth(s, L1(5), W);
      break;
    }
    case Kind::OFP: {
      setWidth(s, L1(0), W - 4000);
      setWidth(s, L1(1), W - 270);
      setWidth(s, L1(6), W);
      for (int c : {2, 4}) {
        setLeft(s, L1(c), W / 2 - 3035);
        setLeft(s, L1(c + 1), W / 2 - 3035 + s[L1(c)].box.width() + 20);
      }
      // Both ends follow the origin line, so its width has to be set beforehand. With its left at
      // 120 and W = 11025 this gives 660 and 120 + 10755 - 540 = 10335.
      const double x1 = s[L1(1)].box.left() + 540;
      const double x2 = s[L1(1)].box.left() + s[L1(1)].box.width() - 540;
      for (int i = 0; i < 3; ++i) setLine(s, item("Line1", i), x1, x2);
      for (int i = 0; i < 2; ++i) {
        setLeft(s, item("Picture1", i), x1);
        setWidth(s, item("Picture1", i), x2 - x1);
      }
      // The columns fill the new strip width.
      int n = 0;
      while (n < 15 && s[item("Label2", n)].visible) ++n;
      const int w = ofpColumnWidth(x2 - x1, n);
      for (int i = 0; i < n; ++i) {
        // Heading and value of a column get the same offset and width, which keeps the two strips
        // aligned.
        for (int c : {i, 15 + i}) {
          setLeft(s, item("Label2", c), double(i) * w);
          setWidth(s, item("Label2", c), w);
        }
      }
      break;
    }
    case Kind::AER: {
      Item& p2 = s[QStringLiteral("Picture2")];
      const double bandH = s[QStringLiteral("Picture3")].box.height();
      p2.box.moveLeft((W - p2.box.width()) / 2);
      // Centres the panel in the space below the band, not in the whole window. With H = 10815 the
      // top is (10815 - 7725 + 1395) / 2 = 2242.5, leaving 847.5 above and below it.
      p2.box.moveTop((H - p2.box.height() + bandH) / 2);
      setWidth(s, QStringLiteral("Picture3"), W);
      setWidth(s, L1(30), W - s[L1(30)].box.left());
      // The name strip starts at 1350, so the flag is set when its end passes the window's right
      // edge. nameWidth comes from fill, and the test is repeated there because a new name can
      // change the answer without a resize.
      stripMoves = nameWidth + 1350 > W;
      break;
    }
  }
}

// ---- fills

QString rhythmicApparatus(int row, int lang, bool man) {
  static const char* ru[] = {"Без предмета", "Скакалка", "Обруч",         "Мяч",
                             "Булавы",       "Лента",    "3 + 2 предмета"};
  static const char* ruMan[] = {"Без предмета",
                                "Скакалка",
                                "Кольца",
                                "Палка",
                                "Булавы",
                                "Смешанная пара обязательная программа",
                                "Смешанная пара произвольная программа"};
  static const char* ua[] = {"Без предмета", "Скакалка", "Обруч",         "М'яч",
                             "Булави",       "Стрічка",  "3 + 2 предмета"};
  static const char* en[] = {"Without App.", "Rope",   "Hoop",      "Ball",
                             "Clubs",        "Ribbon", "3 + 2 App."};
  // The seven-entry tables are indexed directly, so a row outside 0 to 6 has to be turned away
  // first. The empty result makes fill keep the apparatus text it already shows.
  if (row < 0 || row > 6) return QString();
  switch (lang) {
    // The separate list for men exists in language 0 only; in the other two languages the flag has
    // no effect.
    case 0: return u(man ? ruMan[row] : ru[row]);
    case 1: return u(ua[row]);
    case 2: return u(en[row]);
    default: return QString();
  }
}

// The order is score, place, total, total place, matching the label indexes 2, 4, 6 and 8 that
// fill pairs them with. An unknown language returns an empty list, on which fill leaves captions
// and apparatus unchanged.
QStringList rhythmicCaptions(int lang) {
  switch (lang) {
    case 0:
      return {u("Оценка:       "), u("Место:        "), u("Общая оценка: "), u("Общее место:  ")};
    case 1:
      return {u("Оцiнка:          "), u("Мiсце:           "), u("Загальна оцiнка: "),
              u("Загальне мiсце:  ")};
    case 2: return {u("Score:       "), u("Rank:        "), u("Total Score: "), u("Total Rank:  ")};
    default: return {};
  }
}

QString rankNumber(int i, const QString& name) {
  // Single-digit ranks get two spaces after the dot and longer ones none, which brings the names
  // roughly into line: 9 gives "9.  " and 10 gives "10." directly before the name.
  return QString::number(i) + (i <= 9 ? QStringLiteral(".  ") : QStringLiteral(".")) + name;
}

QString oneDecimal(double v) { return QString::number(v, 'f', 1); }

QString aerGroupLine(const QString& nodeText) {
  const QString rest = core::groupTitle(nodeText);
  const int comma = rest.indexOf(QLatin1Char(','));
  // Keeps what precedes the first comma of the title, or the whole title if it has none.
  return comma < 0 ? rest : rest.left(comma);
}

// Shows a decimal comma as a point, so "7,85" becomes "7.85". The flag decides whether an empty
// mark reads as 0 or leaves the label blank; fill asks for 0 on the three partial scores and for
// blank on the points.
QString aerScore(const QString& t, bool emptyIsZero) {
  if (t.isEmpty()) return emptyIsZero ? QStringLiteral("0") : QString();
  QString r = t;
  return r.replace(QLatin1Char(','), QLatin1Char('.'));
}

int ofpColumnWidth(double stripWidth, int n) {
  // Guards the division when no column is shown.
  if (n <= 0) return 0;
  // The integer division rounds down so the columns cannot outgrow the strip: 9675 over 4 columns
  // gives 2418 each, with 3 units left over at the right.
  return int(qint64(platform::roundHalfEven(stripWidth)) / n);
}

void BoardModel::fill(const Source& src) {
  Scene& s = scene;
  if (kind != Kind::AER) {
    s.setText(L1(0), src.row.name);
  }
  switch (kind) {
    case Kind::NEW: {
      s.setText(L1(1), originLine(src.row.city, src.row.club));
      s.setText(L1(11), eventName);
      // The Label4 cells come in pairs per apparatus row, score at 2a and place at 2a + 1, so row
      // 3 uses 6 and 7. Cells 14 and 15, after the seven rows, hold the overall score and place.
      const int a = src.SMarkIndex;
      apparatusRow = a;  // the window puts that row's picture into Image1
      s.setText(L1(3), src.cell("Label4", 2 * a));
      s.setText(L1(5), src.cell("Label4", 2 * a + 1));
      s.setText(L1(7), src.cell("Label4", 14));
      s.setText(L1(9), src.cell("Label4", 15));
      // Groups name the kind of programme instead of a single apparatus and use a smaller name.
      // The return comes before the captions and the table, which therefore keep their earlier
      // contents.
      if (src.duet || src.trio) {
        static const char* names[] = {"Без предмета", "1 тип предмета", "2 типа предметов"};
        if (a >= 0 && a <= 2) s.setText(L1(10), u(names[a]));
        bigName = false;
        s[L1(0)].pt = 36;
        return;
      }
      const QStringList caps = rhythmicCaptions(look.lang);
      if (!caps.isEmpty()) {
        const QString app = rhythmicApparatus(a, look.lang, src.man);
        if (!app.isEmpty()) s.setText(L1(10), app);
        const int capIdx[] = {2, 4, 6, 8};
        for (int i = 0; i < 4; ++i) s.setText(L1(capIdx[i]), caps[i]);
      }
      // The table: the scored rows of the panel, at most six.
      std::vector<int> scored;
      // Seven source rows compete for six table rows. Scored ones are packed to the top, so scores
      // in rows 0, 2 and 5 fill table rows 0, 1 and 2, and row 6 appears only if an earlier row is
      // empty.
      for (int r = 0; r <= 6; ++r)
        if (!src.cell("Label4", 2 * r).isEmpty()) scored.push_back(r);
      if (scored.size() > 6) scored.resize(6);
      const int n = int(scored.size());
      for (int r = 0; r < 6; ++r)
        for (int c = 3; c <= 11; ++c)
          s.show(item(qPrintable(QStringLiteral("Label%1").arg(c)), r), r < n);
      Item& p1 = s[QStringLiteral("Picture1")];
      Item& p2 = s[QStringLiteral("Picture2")];
      // With no scored row the totals box moves up to the table's own top, so no hole remains
      // where the hidden table stood.
      if (n == 0) {
        p1.visible = false;
        p2.box.moveTop(p1.box.top());
      } else {
        p1.visible = true;
        // Header, full steps and one last full-height row: two rows need 480 + 480 + 495 = 1455.
        // The totals box then starts 200 below, at 6180 + 1455 + 200 = 7835.
        p1.box.setHeight(480 + 480 * (n - 1) + 495);
        p2.box.moveTop(p1.box.top() + p1.box.height() + 200);
        for (int r = 0; r < n; ++r) {
          // r is the table row and row the source row, and the two differ once a row was skipped.
          // The source arrays have different strides: Text1 holds five cells per row, Text3, Text4
          // and Text9 two, and Text6 one. Source row 2 thus takes its first two marks from
          // Text1(10) and Text1(11).
          const int row = scored[size_t(r)];
          auto set = [&](int col, const QString& t) {
            s.setText(item(qPrintable(QStringLiteral("Label%1").arg(col)), r), t);
          };
          set(3, src.cell("Picture7", row));
          set(4, src.cell("Text1", 5 * row));
          set(5, src.cell("Text1", 5 * row + 1));
          set(6, src.cell("Text3", 2 * row));
          set(7, src.cell("Text9", 2 * row));
          set(8, src.cell("Text4", 2 * row));
          set(9, src.cell("Text6", row));
          set(10, src.cell("Label4", 2 * row));
          set(11, src.cell("Label4", 2 * row + 1));
        }
      }
      break;
    }
    case Kind::ART: {
      s.setText(L1(1), originLine(src.row.city, src.row.club));
      s.setText(L1(11), eventName);
      static const char* men[] = {"Вольные упражнения",  "Конь",       "Кольца", "Опорный прыжок",
                                  "Параллельные брусья", "Перекладина"};
      static const char* women[] = {"Опорный прыжок", "Разновысокие брусья", "Бревно",
                                    "Вольные упражнения"};
      const int rows = src.artMan ? 6 : 4;
      // A row outside the list for this sex leaves the apparatus, score and place labels as they
      // were; the overall values below are still updated.
      if (src.artRow >= 0 && src.artRow < rows) {
        // Women's cells start at index 8 of the same arrays, so their row 2 reads cell 10, while
        // men use the row number as it is.
        const int idx = src.artMan ? src.artRow : 8 + src.artRow;
        s.setText(L1(10), u(src.artMan ? men[src.artRow] : women[src.artRow]));
        s.setText(L1(3), src.cell("Text10", idx));
        s.setText(L1(5), src.cell("Text29", idx));
      }
      s.setText(L1(7), src.cell(src.artMan ? "Label31" : "Label33"));
      s.setText(L1(9), src.cell(src.artMan ? "Label32" : "Label26"));
      s.show(QStringLiteral("Image1"), false);
      s.show(QStringLiteral("Image3"), false);
      // Recorded in look as well, because applyLook would otherwise bring the two images back.
      look.picture = false;
      break;
    }
    case Kind::EST: {
      s.setText(L1(1), originLine(src.row.city, src.row.club));
      s.setText(L1(29), eventName);
      s[L1(0)].pt = 72;
      const bool pre = src.estPreliminary;
      s.setText(L1(10), pre ? u("Предварительные соревнования") : u("Финальные соревнования"));
      s.setText(L1(3), src.cell(pre ? "Text12(6)" : "Text16(6)"));
      s.setText(L1(7), src.cell(pre ? "Text15(6)" : "Text15(7)"));
      s.setText(L1(9), src.cell(pre ? "Text14(6)" : "Text18(6)"));
      s.setText(L1(5), src.cell(pre ? "Text15(0)" : "Text15(5)"));
      s.setText(L1(26), src.cell(pre ? "Text15(1)" : "Text15(4)"));
      // The total and its place exist in the final phase only. In the preliminary phase the four
      // labels are hidden, and their old texts are left alone.
      for (int n : {11, 12, 28, 27}) s.show(L1(n), !pre);
      if (!pre) {
        s.setText(L1(12), src.cell("Text15(2)"));
        s.setText(L1(27), src.cell("Text15(3)"));
      }
      break;
    }
    case Kind::KAT: {
      // A number outside 1 to 3 keeps the round shown before. The arrays below are indexed with r
      // - 1, so kataRound must stay within that range.
      if (src.kataRound >= 1 && src.kataRound <= 3) kataRound = src.kataRound;
      const int r = kataRound;
      s.setText(L1(2), originLine(src.row.city, src.row.club));
      s.setText(L1(5), eventName);
      static const char* caps[] = {" 1-й круг", " 2-й круг", " Финал"};
      s.setText(L1(1), u(caps[r - 1]));
      const char* array = r == 1 ? "Text23" : r == 2 ? "Text24" : "Text25";
      for (int i = 0; i < 6; ++i) {
        s.setText(item("Label3", i), src.cell(array, i));
        // A struck mark is looked up under its source cell's name. The flag is assigned for struck
        // and unstruck marks alike, which clears the strike left by the previous competitor.
        s[item("Label3", i)].strike = src.struck.count(item(array, i)) != 0;
      }
      // The sum of both rounds is shown in round 2 only; in the other rounds the cell is emptied
      // so that an old sum does not remain.
      s.setText(item("Label3", 6), r == 2 ? src.cell("Text23", 6) : QString());
      s[item("Label3", 6)].strike = false;
      s.setText(L1(3), src.kataGroupName);
      const QString kata = src.kataNames[size_t(r - 1)];
      s.setText(L1(4), kata.isEmpty() ? QString() : u("Ката: ") + kata);
      // Hidden up front and shown again only when the current competitor turns up among the listed
      // rows.
      s.show(QStringLiteral("Picture5"), false);
      filledRows = 0;
      for (const RankRow& row : src.ranking) {
        // There are ten row panels, so later entries of the ranking are dropped.
        if (filledRows == 10) break;
        const int i = filledRows++;
        s.setText(item("Label4", i), rankNumber(i + 1, row.name));
        // A field of nothing but spaces counts as empty, otherwise originLine would join it with a
        // comma. Other text is passed on untrimmed.
        const QString city = row.city.trimmed().isEmpty() ? QString() : row.city;
        const QString club = row.club.trimmed().isEmpty() ? QString() : row.club;
        s.setText(item("Label7", i), originLine(city, club));
        s.setText(item("Label6", i), oneDecimal(row.score));
        s.show(item("Picture4", i), true);
        // Without the test for an empty key, a competitor who has none would match rows that lack
        // one too. The tick goes 60 below the row's top: row 2 starts at 360 + 1080 = 1440, so the
        // tick stands at 1500.
        if (!src.row.key.isEmpty() && row.key == src.row.key) {
          Item& mark = s[QStringLiteral("Picture5")];
          mark.box.moveTop(s[item("Picture4", i)].box.top() + 60);
          mark.visible = true;
        }
      }
      // Hides rows left from a longer ranking; with an empty ranking the whole panel goes too.
      for (int i = filledRows; i < 10; ++i) s.show(item("Picture4", i), false);
      s.show(QStringLiteral("Picture3"), filledRows > 0);
      break;
    }
    case Kind::OFP: {
      s.setText(L1(1), originLine(src.row.city, src.row.club));
      // Fifteen is the number of columns built, so a larger count would address labels that do not
      // exist, and a negative one is treated as zero.
      const int n = std::clamp(src.ofpN, 0, 15);
      // Both halves are reset first so that columns of an earlier, wider result disappear and
      // layout counts only the ones shown below.
      for (int i = 0; i < 30; ++i) {
        s.show(item("Label2", i), false);
        setWidth(s, item("Label2", i), 0);
      }
      for (int i = 0; i < n; ++i) {
        s.setText(item("Label2", i), src.cell("Label13", i));
        s.setText(item("Label2", 15 + i), src.cell("Text11", i));
        s.show(item("Label2", i), true);
        s.show(item("Label2", 15 + i), true);
      }
      s.setText(L1(3), src.cell("Label16"));
      s.setText(L1(5), src.cell("Label18"));
      s.setText(L1(6), eventName);
      // The columns just shown still have zero width; this run counts them and divides the strip,
      // using the window size stored by the last layout.
      layout(width, height);
      break;
    }
    case Kind::AER: {
      s.setText(L1(0), src.row.name);
      s.setText(L1(38), src.row.startNo);
      s.setText(L1(30), aerGroupLine(src.nodeText));
      s.setText(L1(32), aerScore(src.cell("Text20", 6), true));
      s.setText(L1(33), aerScore(src.cell("Text21", 6), true));
      s.setText(L1(34), aerScore(src.cell("Text22", 6), true));
      for (int i = 0; i < 3; ++i) {
        // Deductions keep their decimal sign as entered, unlike the scores above; an empty one
        // reads as 0. Cells 7 to 9 go to labels 35 to 37.
        const QString pen = src.cell("Text20", 7 + i);
        s.setText(L1(35 + i), pen.isEmpty() ? QStringLiteral("0") : pen);
      }
      s.setText(L1(13), aerScore(src.cell("Text20", 11), false));
      s.setText(L1(24), src.cell("Text20", 12));
      // The name label takes its text's width at the design size.
      const Item& name = s[L1(0)];
      // Measured with the label's own font, so a look applied afterwards does not change the width
      // until the next fill.
      QFont f(name.font);
      f.setBold(name.bold);
      f.setItalic(name.italic);
      // Twenty units make a point and fifteen a pixel, so 36 points become 48 pixels. The measured
      // width is turned back with the same 15 and gets 60 spare: 300 pixels give 4500 + 60 = 4560.
      f.setPixelSize(int(name.pt * 20 / 15));
      nameWidth = std::ceil(QFontMetricsF(f).horizontalAdvance(name.text) * 15) + 60;
      Item& strip = s[QStringLiteral("Picture7")];
      strip.box.moveLeft(1350);
      strip.box.setWidth(nameWidth);
      setWidth(s, L1(0), nameWidth);
      // The band is as wide as the window after layout, so this is the same test as there, made
      // with the new name's width.
      stripMoves = nameWidth + 1350 > s[QStringLiteral("Picture3")].box.width();
      break;
    }
  }
}

}  // namespace boards
