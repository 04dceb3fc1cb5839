/*
 * Loads the builder's saved defaults into a plain value and writes them back, and keeps the
 * exercise list, whose names and ticks are stored as two parallel bar-separated texts. Reading
 * starts from the in-class defaults, overrides them with stored settings, then parses the two
 * texts into one list; writing goes the other way. The texts are matched by position alone, so
 * both have to come from the same list state.
 */
#include "groups/builderdefaults.h"

#include "core/settingkeys.h"
#include "platform/settings.h"

namespace groups {

namespace set = platform::settings;
namespace keys = core::keys;

QStringList ExerciseList::builtInNames() {
  static const char* const names[] = {"Складочка",
                                      "Бабочка с наклоном",
                                      "Колечко",
                                      "Корзиночка",
                                      "Лягушка на животе",
                                      "Мостик стоя",
                                      "Мостик с пола",
                                      "Шпагат правый",
                                      "Шпагат левый",
                                      "Шпагат прямой",
                                      "Поворот пассе",
                                      "Равновесие пассе",
                                      "Равновесие с ногой вперед",
                                      "Равновесие с ногой в сторону",
                                      "Прыжок чупа - чупс",
                                      "Ласточка",
                                      "Лодочка",
                                      "Кувырок вперед с колена",
                                      "Кувырок вперед",
                                      "Кувырок назад",
                                      "Стойка на лопатках",
                                      "Колесо",
                                      "Прыжки со скакалкой"};
  QStringList out;
  for (const char* n : names) out << QString::fromUtf8(n);
  return out;
}

ExerciseList ExerciseList::builtIn() {
  ExerciseList l;
  for (const QString& n : builtInNames()) l.items_.push_back({n, false});
  return l;
}

// "A|B|" splits into "A", "B" and an empty tail; the bound i + 1 < size skips the tail, giving two
// items. An empty text splits into one empty part and so gives an empty list, which read()
// replaces.
ExerciseList ExerciseList::parse(const QString& names, const QString& ticks) {
  ExerciseList l;
  const QStringList n = names.split(QLatin1Char('|'));
  const QStringList t = ticks.split(QLatin1Char('|'));
  for (int i = 0; i + 1 < n.size(); ++i) {
    // value(i) yields an empty string past the end of the ticks, so a shorter tick text leaves the
    // remaining items off. The limit counts items already added, hence the first fifteen ticks
    // win.
    const bool on = t.value(i) == QLatin1String("True") && l.ticked() < kMaxTicked;
    l.items_.push_back({n[i], on});
  }
  return l;
}

QString ExerciseList::namesText() const {
  QString s;
  for (const Exercise& e : items_) s += e.name + QLatin1Char('|');
  return s;
}

QString ExerciseList::ticksText() const {
  QString s;
  for (const Exercise& e : items_)
    s += (e.ticked ? QLatin1String("True") : QLatin1String("False")) + QLatin1Char('|');
  return s;
}

int ExerciseList::ticked() const {
  int c = 0;
  for (const Exercise& e : items_) c += e.ticked ? 1 : 0;
  return c;
}

bool ExerciseList::setTicked(int i, bool on) {
  // An index outside the list changes nothing yet returns true, since false is reserved for a
  // refused tick.
  if (i < 0 || i >= count()) return true;
  Exercise& e = items_[size_t(i)];
  // Testing !e.ticked lets an item that is already on be ticked again while the list is full.
  if (on && !e.ticked && ticked() >= kMaxTicked) return false;
  e.ticked = on;
  return true;
}

bool ExerciseList::contains(const QString& name) const {
  for (const Exercise& e : items_)
    if (e.name.compare(name, Qt::CaseInsensitive) == 0) return true;
  return false;
}

QString ExerciseList::cleanName(const QString& name) {
  QString s = name;
  s.replace(QLatin1Char('|'), QLatin1Char(' '));
  return s;
}

void ExerciseList::add(const QString& name) { items_.push_back({cleanName(name), false}); }

void ExerciseList::rename(int i, const QString& name) {
  if (i >= 0 && i < count() && !name.isEmpty()) items_[size_t(i)].name = cleanName(name);
}

bool ExerciseList::remove(int i) {
  // The size is checked before the index, so a one-item list answers false for any i; in a longer
  // list a bad index removes nothing and still returns true.
  if (count() <= 1) return false;
  if (i >= 0 && i < count()) items_.erase(items_.begin() + i);
  return true;
}

int ExerciseList::move(int i, int d) {
  const int j = i + d;
  if (i < 0 || i >= count() || j < 0 || j >= count()) return i;
  std::swap(items_[size_t(i)], items_[size_t(j)]);
  return j;
}

// ---------------------------------------------------------------- defaults

namespace {

QString text(const char* key, const QString& def) { return set::read(key, def); }

// An out-of-range value gives the default and is not clamped: a stored 501 with range 3..500 and
// default 8 reads as 8. A SettingsError ends the same way.
int number(const char* key, int def, int lo, int hi) {
  try {
    const int v = set::readInt(key, def);
    return v >= lo && v <= hi ? v : def;
  } catch (const platform::SettingsError&) {
    return def;
  }
}

}  // namespace

BuilderDefaults BuilderDefaults::read() {
  BuilderDefaults d;
  d.INDsec = text(keys::INDsec, d.INDsec);
  d.GRsec = text(keys::GRsec, d.GRsec);
  d.OFPsec = text(keys::OFPsec, d.OFPsec);
  d.ESTsecShort = text(keys::ESTsecShort, d.ESTsecShort);
  d.ESTsec = text(keys::ESTsec, d.ESTsec);
  d.AERsec = text(keys::AERsec, d.AERsec);
  d.MANsec = text(keys::MANsec, d.MANsec);
  d.KATsec = text(keys::KATsec, d.KATsec);
  d.ARTsec = text(keys::ARTsec, d.ARTsec);
  const BuilderDefaults def;
  // When only the names are stored, the fallback ticks are all "False", so no exercise starts
  // ticked.
  const QString names = text(keys::OFPExString, def.exercises.namesText());
  const QString ticks = text(keys::OFPChString, def.exercises.ticksText());
  d.exercises = ExerciseList::parse(names, ticks);
  // The list keeps at least one item.
  if (d.exercises.count() == 0) d.exercises = ExerciseList::builtIn();
  d.sfNum = number(keys::sfNum, d.sfNum, 3, 500);
  d.sfMin = number(keys::sfMin, d.sfMin, 1, 10);
  d.prog = number(keys::Prog.name, keys::Prog.def, 0, 8);
  return d;
}

void BuilderDefaults::write(bool withExercises) const {
  set::write(keys::INDsec, INDsec);
  set::write(keys::GRsec, GRsec);
  set::write(keys::OFPsec, OFPsec);
  set::write(keys::ESTsec, ESTsec);
  set::write(keys::ESTsecShort, ESTsecShort);
  set::write(keys::AERsec, AERsec);
  set::write(keys::MANsec, MANsec);
  set::write(keys::KATsec, KATsec);
  set::write(keys::ARTsec, ARTsec);
  set::writeInt(keys::sfNum, sfNum);
  set::writeInt(keys::sfMin, sfMin);
  set::writeInt(keys::Prog.name, prog);
  // Names and ticks are written together because parse pairs them by position; without the flag
  // both stored texts stay as they were.
  if (withExercises) {
    set::write(keys::OFPExString, exercises.namesText());
    set::write(keys::OFPChString, exercises.ticksText());
  }
}

}  // namespace groups
