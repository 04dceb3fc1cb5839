/*
 * Turns a FLOWS row into a Discipline and copies that into the main window's state. fromFlow()
 * first keeps the raw fields, Null included, then picks one sport and reads only that sport's
 * values. setDiscipline() spreads the result over the state's separate fields.
 */
#include "core/discipline.h"

#include "core/mainstate.h"
#include "data/database.h"
#include "data/fields.h"
#include "data/values.h"

namespace core {

DisciplineFields DisciplineFields::of(const data::Row& f) {
  DisciplineFields s;
  s.OFP = data::optYes(f, fld::FLOW_OFP);
  s.EST = data::optYes(f, fld::FLOW_EST);
  s.AER = data::optYes(f, fld::FLOW_AER);
  s.MAN = data::optYes(f, fld::FLOW_MAN);
  s.KAT = data::optYes(f, fld::FLOW_KAT);
  s.ART = data::optYes(f, fld::FLOW_ART);
  s.ART_MAN = data::optYes(f, fld::FLOW_ART_MAN);
  s.GROUP = data::optInt(f, fld::FLOW_GROUP);
  s.GROUP_TYPE = data::optInt(f, fld::FLOW_GROUP_TYPE);
  s.MAN_CAT = data::optInt(f, fld::FLOW_MAN_CAT);
  s.KAT_TYPE = data::optInt(f, fld::FLOW_KAT_TYPE);
  s.ART_GRADE_NUMBER = data::optInt(f, fld::FLOW_ART_GRADE_NUMBER);
  return s;
}

Discipline Discipline::fromFlow(const data::Row& f) {
  Discipline d;
  d.stored = DisciplineFields::of(f);
  const DisciplineFields& s = d.stored;

  // These two fold Null into false or 0; where Null must differ from 0, the code below uses `s`
  // instead.
  auto yes = [&](const char* field) { return data::optYes(f, field).value_or(false); };
  auto num = [&](const char* field) { return int(data::optInt(f, field).value_or(0)); };
  // A Null GROUP compares unequal to 1. GROUP_TYPE counts only inside a group exercise: GROUP 0
  // with GROUP_TYPE 1 leaves DUET false.
  if (s.GROUP == 1) {
    d.group = true;
    d.DUET = s.GROUP_TYPE == 1;
    d.TRIO = s.GROUP_TYPE == 2;
  }
  // The order of this chain decides when several flags are set: a row with both OFP and ART true
  // becomes OFP, and its ART values are not read.
  if (s.OFP.value_or(false)) {
    d.sport = Sport::OFP;
    d.OFP_ExN = num(fld::FLOW_OFP_N);
    // A column absent from the row still adds an empty string, so each name keeps its position in
    // the list.
    for (const char* name : fld::FLOW_OFP_EX_N)
      d.OFP_EX << (f.column(name) >= 0 ? f.text(name) : QString());
  } else if (s.EST.value_or(false)) {
    d.sport = Sport::EST;
    d.EST_GR = num(fld::FLOW_EST_GR);
    d.EST_SHORT = num(fld::FLOW_EST_SHORT) != 0;
  } else if (s.AER.value_or(false)) {
    d.sport = Sport::AER;
    d.AER_cfD = float(data::optReal(f, fld::FLOW_AER_DD_K).value_or(0.0));
    d.AER_CAT = num(fld::FLOW_AER_CAT);
    d.AER_SEX = num(fld::FLOW_AER_SEX);
    d.AER_AGE = num(fld::FLOW_AER_AGE);
    if (f.column(fld::FLOW_AER_YEAR) >= 0) d.AER_YEAR = f.text(fld::FLOW_AER_YEAR);
    d.AER_FINAL = yes(fld::FLOW_AER_FINAL);
  } else if (s.MAN.value_or(false)) {
    d.sport = Sport::MAN;
    d.MAN_CAT = num(fld::FLOW_MAN_CAT);
  } else if (s.KAT.value_or(false)) {
    d.sport = Sport::KAT;
    d.KAT_TYPE = num(fld::FLOW_KAT_TYPE);
    d.KAT_SEX = num(fld::FLOW_KAT_SEX);
    d.KAT_EX = num(fld::FLOW_KAT_EX);
  } else if (s.ART.value_or(false)) {
    d.sport = Sport::ART;
    d.ART_MAN = s.ART_MAN.value_or(false);
    // Compares the optional itself: a stored 0 gives true, a Null gives false. num() would turn
    // Null into 0 and lose that difference.
    d.ART_YG = s.ART_GRADE_NUMBER == 0;
    d.ART_FIG = yes(fld::FLOW_ART_FIG);
    d.ART_AGE = num(fld::FLOW_ART_AGE_NUMBER);
  }
  return d;
}

// Only `sport` changes in the copy; the values read for the earlier sport and `stored` stay.
// Clearing a flag that is not the current sport does nothing: KAT with EST cleared remains KAT.
Discipline Discipline::withFlag(Sport s, bool on) const {
  Discipline d = *this;
  if (on)
    d.sport = s;
  else if (d.sport == s)
    d.sport = Sport::Rhythmic;
  return d;
}

std::vector<int> artApparatus(bool men) {
  if (men) return {1, 2, 3, 4, 5, 6};
  return {1, 2, 3, 4};
}

// Overwrites each mirrored field, so nothing of the previously selected group survives. OFP_EX,
// EST_GR, EST_SHORT and ART_AGE have no copy here and are reached through `discipline`.
void MainState::setDiscipline(const Discipline& d) {
  discipline = d;
  OFP = d.is(Sport::OFP);
  EST = d.is(Sport::EST);
  AER = d.is(Sport::AER);
  MAN = d.is(Sport::MAN);
  KAT = d.is(Sport::KAT);
  ART = d.is(Sport::ART);
  group = d.group;
  DUET = d.DUET;
  TRIO = d.TRIO;
  OFP_ExN = d.OFP_ExN;
  AER_CAT = d.AER_CAT;
  AER_SEX = d.AER_SEX;
  AER_AGE = d.AER_AGE;
  AER_YEAR = d.AER_YEAR;
  AER_FINAL = d.AER_FINAL;
  AER_cfD = d.AER_cfD;
  MAN_CAT = d.MAN_CAT;
  KAT_TYPE = d.KAT_TYPE;
  KAT_SEX = d.KAT_SEX;
  KAT_EX = d.KAT_EX;
  ART_MAN = d.ART_MAN;
  ART_FIG = d.ART_FIG;
  ART_YG = d.ART_YG;
}

}  // namespace core
