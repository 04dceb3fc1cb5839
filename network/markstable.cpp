/*
 * Keeps the rows of marks and decides which of them take one, where a mark came from and how typed
 * text is tidied. format() lays the rows out for a discipline but leaves marks already in them
 * alone; clear() is what empties the whole table. Marks then enter through judgeMark(),
 * chiefMark() or leave(), and snapshot() turns the result into one string. lastText and typed link
 * the network and typing paths: a mark written from the network resets both, so leaving its cell
 * unchanged does not credit it to the secretary.
 */
#include "network/markstable.h"

#include "platform/colors.h"

namespace network {
namespace {

QString u(const char* t) { return QString::fromUtf8(t); }

// Leading digits and point, as a number; 0 when there are none.
double leadingValue(const QString& t) {
  QString n;
  bool point = false;
  for (QChar c : t) {
    // isDigit() also accepts the digits of other scripts; the code limit keeps ASCII ones only.
    if (c.isDigit() && c.unicode() < 128) {
      n += c;
    } else if (c == QLatin1Char('.') && !point) {
      point = true;
      n += c;
    } else {
      // A second point ends the number like any other character: "9.5.1" gives 9.5.
      break;
    }
  }
  return n.toDouble();
}

}  // namespace

int layoutOf(const core::Discipline& d) {
  switch (d.sport) {
    case core::Sport::ART: return d.ART_FIG ? kArtisticFig : kArtistic;
    case core::Sport::EST: return kAesthetic;
    case core::Sport::AER: return kAerobics;
    case core::Sport::KAT: return kKata;
    case core::Sport::OFP: return kFitness;
    default: return kRhythmic;
  }
}

MarksTable::MarksTable() { clear(); }

void MarksTable::clear() {
  for (MarkRow& r : rows_) {
    // The row is replaced by a default one, so this flag is carried over by hand. layout_ stays as
    // well, while vacant rows come back enabled until format() runs again.
    const bool nameEnabled = r.nameEnabled;
    r = MarkRow();
    r.nameEnabled = nameEnabled;
  }
  lastText.clear();
  typed = false;
}

void MarksTable::format(const LayoutInput& in) {
  const core::Discipline& d = in.discipline;
  layout_ = layoutOf(d);
  // A later layout gives its used rows their name cells back.
  for (MarkRow& r : rows_) {
    r.enabled = true;
    r.nameEnabled = true;
  }
  int used = 0;
  auto set = [&](int i, const QString& caption, qint32 c) {
    rows_[size_t(i)].caption = caption;
    rows_[size_t(i)].colour = c;
    // Ends one past the highest captioned row: kata captions rows 0 to 4, so used is 5 and the
    // closing loop shuts rows 5 to 23.
    used = std::max(used, i + 1);
  };
  // Call it after set(), which would paint over the grey. The row stays below used, so the closing
  // loop does not turn its kUnavailable into kNone.
  auto unavailable = [&](int i) {
    MarkRow& r = rows_[size_t(i)];
    r.colour = colour::buttonFace;
    r.enabled = false;
    r.source = kUnavailable;
  };
  switch (layout_) {
    case kRhythmic: {
      set(0, QStringLiteral("DB1 DB2"), colour::lightGreen);
      set(1, in.secondD, colour::lightGreen);
      for (int k = 0; k < 4; ++k) set(2 + k, QStringLiteral("A%1").arg(k + 1), colour::lightCyan);
      for (int k = 0; k < 4; ++k) set(6 + k, QStringLiteral("E%1").arg(k + 1), colour::peach);
      set(10, u("C (сбавка)"), colour::lightOrange);
      // Index 0 keeps the A rows with E1 and E2, 1 to 4 keep the D rows with E1 and E2, and 5 and
      // 6 keep D with all four E. Another index leaves rows 0 to 10 open.
      if (d.is(core::Sport::MAN)) {
        if (in.markIndex == 0) {
          for (int i : {0, 1, 8, 9}) unavailable(i);
        } else if (in.markIndex >= 1 && in.markIndex <= 4) {
          for (int i : {2, 3, 4, 5, 8, 9}) unavailable(i);
        } else if (in.markIndex == 5 || in.markIndex == 6) {
          for (int i : {2, 3, 4, 5}) unavailable(i);
        }
      }
      break;
    }
    case kArtisticFig:
      set(0, QStringLiteral("D1D2"), colour::lightGreen);
      for (int k = 0; k < 4; ++k) set(1 + k, QStringLiteral("E%1").arg(k + 1), colour::peach);
      set(5, u("Сбавка"), colour::salmon);
      break;
    case kArtistic:
      set(0, QStringLiteral("D1"), colour::lightGreen);
      set(1, QStringLiteral("D2"), colour::lightGreen);
      for (int k = 0; k < 3; ++k) set(2 + k, QStringLiteral("E%1").arg(k + 1), colour::peach);
      set(5, u("Сбавка"), colour::salmon);
      break;
    case kAesthetic: {
      const char* parts[] = {"ТЦ", "АЦ-А", "АЦ-В", "ИСП"};
      const qint32 colours[] = {colour::lightGreen, colour::lightCyan, colour::lightCyan,
                                colour::peach};
      // Six rows a part, so the four parts fill the table: p = 2, k = 1 gives row 13, "АЦ-В 2".
      for (int p = 0; p < 4; ++p) {
        const QString name = u(parts[p]);
        for (int k = 0; k < 4; ++k)
          set(6 * p + k, name + QStringLiteral(" %1").arg(k + 1), colours[p]);
        set(6 * p + 4, name + u(" Сбавка"), colour::salmon);
        set(6 * p + 5, name + u(" Бонус"), colour::lightYellow);
      }
      break;
    }
    case kAerobics:
      for (int k = 0; k < 6; ++k) set(k, QStringLiteral("E%1").arg(k + 1), colour::peach);
      for (int k = 0; k < 6; ++k) set(6 + k, QStringLiteral("A%1").arg(k + 1), colour::lightCyan);
      set(12, QStringLiteral("D1D2"), colour::lightGreen);
      // Categories 4 and 5 have no D mark.
      if (d.AER_CAT == 4 || d.AER_CAT == 5) unavailable(12);
      set(13, u("Сбавка DD"), colour::pink);
      set(14, u("Сбавка CJP"), colour::pink);
      set(15, u("Сбавка L"), colour::pink);
      break;
    case kKata: {
      // Before any round was found the first round's colour stands.
      const qint32 c = in.katStage == 2   ? colour::lightYellow
                       : in.katStage == 3 ? colour::lightGreen
                                          : colour::peach;
      set(0, u("Рефери"), c);
      for (int k = 0; k < 4; ++k) set(1 + k, u("Судья %1").arg(k + 1), c);
      break;
    }
    case kFitness: {
      // The clamp keeps k inside rows_; with a count of zero or less nothing is captioned and the
      // closing loop shuts the whole table.
      const int n = std::clamp(d.OFP_ExN, 0, kRows);
      for (int k = 0; k < n; ++k) set(k, u("Упражнение %1").arg(k + 1), colour::infoBack);
      break;
    }
  }
  for (int i = used; i < kRows; ++i) {
    MarkRow& r = rows_[size_t(i)];
    r.caption.clear();
    r.colour = colour::buttonFace;
    r.enabled = false;
    r.source = kNone;
    if (layout_ == kRhythmic) r.nameEnabled = false;
  }
}

bool MarksTable::judgeMark(int r, const QString& mark, const QString& name, int connection) {
  if (r < 0 || r >= kRows || !rows_[size_t(r)].enabled) return false;
  MarkRow& row = rows_[size_t(r)];
  row.mark = mark;
  row.judge = name.trimmed().isEmpty() ? u("Имя не указано") : name;
  row.connection = QString::number(connection);
  row.source = kJudge;
  // leave() compares against this: if the cell is then left with the same text, the row stays the
  // judge's.
  lastText = mark;
  typed = false;
  return true;
}

void MarksTable::chiefMark(int r, const QString& mark, const QString& name, int connection) {
  // Unlike judgeMark(), enabled is not checked. A mark put into a shut row is stored, but
  // filledCount() does not count it.
  if (r < 0 || r >= kRows) return;
  MarkRow& row = rows_[size_t(r)];
  if (mark.isEmpty()) {
    row.mark.clear();
    row.judge.clear();
    row.connection.clear();
    row.source = kNone;
  } else {
    row.mark = mark;
    row.judge = name.trimmed().isEmpty() ? u("Имя не указано") : name;
    row.connection = QString::number(connection);
    row.source = kChief;
  }
  lastText = mark;
  typed = false;
}

void MarksTable::leave(int r, const QString& text, const QString& secretaryName) {
  if (r < 0 || r >= kRows) return;
  MarkRow& row = rows_[size_t(r)];
  // The text is stored in any case; the branches below only decide whom it is credited to.
  row.mark = text;
  if (text.isEmpty()) {
    row.source = kNone;
    row.judge.clear();
    row.connection.clear();
    lastText.clear();
    typed = false;
  } else if (text != lastText && typed) {
    row.source = kSecretary;
    row.judge = u("Секретарь");
    if (!secretaryName.trimmed().isEmpty()) row.judge += QStringLiteral(" (") + secretaryName + ')';
    row.connection.clear();
    lastText.clear();
    typed = false;
  }
}

QString MarksTable::snapshot(const QString& performance, const QString& title,
                             int connected) const {
  // Each row gives seven fields parted by stars and closed by a bar, such as
  // "E1*12640511*True*1*9.50*Name*3|". Vacant rows are written too, so the performance follows the
  // 24th bar. System colours go out as negative numbers, since the colour is signed.
  QString s = QStringLiteral("FormatMe");
  const QChar star = QLatin1Char('*');
  for (const MarkRow& r : rows_) {
    s += r.caption + star + QString::number(r.colour) + star +
         (r.enabled ? QStringLiteral("True") : QStringLiteral("False")) + star +
         QString::number(r.source) + star + r.mark + star + r.judge + star + r.connection +
         QLatin1Char('|');
  }
  s += performance + QLatin1Char('|') + title + QLatin1Char('|') +
       QString::number(connected >= 2 ? connected : 0);
  return s;
}

int MarksTable::enabledCount() const {
  int n = 0;
  for (const MarkRow& r : rows_) n += r.enabled ? 1 : 0;
  return n;
}

int MarksTable::filledCount() const {
  int n = 0;
  for (const MarkRow& r : rows_) n += (r.enabled && !r.mark.isEmpty()) ? 1 : 0;
  return n;
}

Normalised normaliseMark(const QString& typed) {
  Normalised n;
  QString t = typed;
  const qsizetype dot = t.indexOf(QLatin1Char('.'));
  // Three characters before the point: text stays empty and the caller has to ask. "100." offers
  // "100.00" and "100.5" offers "100.50".
  if (dot >= 3) {
    n.ask = true;
    n.ifYes = t;
    if (t.size() == 4) n.ifYes += QStringLiteral("00");
    if (t.size() == 5) n.ifYes += QLatin1Char('0');
    return n;
  }
  // A leading zero without its point gets one: "05" becomes "0.5", then "0.50" at the end. A lone
  // "0" becomes "0." and is completed below.
  if (t.startsWith(QLatin1Char('0')) && (t.size() < 2 || t[1] != QLatin1Char('.')))
    t = QStringLiteral("0.") + t.mid(1);
  const double v = leadingValue(t);
  const bool thirdIsPoint = t.size() >= 3 && t[2] == QLatin1Char('.');
  // A number above 10 without a point is read as having one after its first digit: "95" becomes
  // "9.5" and "125" becomes "1.25". "12.5" has its point third and is left for the last branch.
  if (!thirdIsPoint && v > 10) {
    t.insert(1, QLatin1Char('.'));
  } else if (t == QLatin1String("10")) {
    t = QStringLiteral("10.00");
  } else if (t == QLatin1String("0.0") || t == QLatin1String("0.") || t == QLatin1String("0")) {
    t = QStringLiteral("0.00");
  } else if (thirdIsPoint && v > 10) {
    if (t.size() == 3)
      t += QStringLiteral("00");
    else if (t.size() == 4)
      t += QLatin1Char('0');
  }
  // Pads to two decimals by length: "8" gives "8.00", "9.5" gives "9.50".
  if (t.size() == 1)
    t += QStringLiteral(".00");
  else if (t.size() == 3)
    t += QLatin1Char('0');
  n.text = t;
  return n;
}

// The replaced characters are those that the keys around the point give in the Russian or Latin
// keyboard layout, so a point can be typed without switching. Backspace (8) and Tab (9) pass
// through; a second point is dropped.
std::optional<QChar> markKey(QChar c, const QString& current) {
  if (c == QLatin1Char(',') || c == QLatin1Char('/') || c == QLatin1Char('?') ||
      c == QChar(0x0431) /* б */ || c == QChar(0x044E) /* ю */)
    c = QLatin1Char('.');
  if (c == QLatin1Char('.')) {
    if (current.contains(QLatin1Char('.'))) return std::nullopt;
    return c;
  }
  if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QChar(8) || c == QChar(9)) return c;
  return std::nullopt;
}

}  // namespace network
