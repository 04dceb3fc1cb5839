/*
 * Works out which panel cells take which rows of received marks and what is to be written there,
 * without touching the panel itself. targetCells turns the state in a TransferPoint into pairs of
 * row and cell, plan filters such pairs by mode, reading texts through the callbacks it is given,
 * and computeAndSave names the commands that calculate and store the result. Nothing is kept
 * between calls.
 */
#include "network/transfer.h"

#include <cstring>

#include "core/commandids.h"

namespace cmd = core::cmd;

namespace network {

bool Cell::operator==(const Cell& o) const {
  // Array names are compared by content, since equal names may sit at different addresses.
  return index == o.index && std::strcmp(array, o.array) == 0;
}

std::vector<Target> targetCells(const TransferPoint& p, const std::function<bool(int)>& enabled) {
  std::vector<Target> t;
  const core::Discipline& d = p.discipline;
  switch (d.sport) {
    case core::Sport::EST: {
      const char* pre[] = {"Text12", "Text13", "Text26", "Text14"};
      const char* fin[] = {"Text16", "Text17", "Text27", "Text18"};
      // Rows run through the four arrays six at a time: part 2 with i 3 is row 15 and goes to cell
      // 3 of Text26, or of Text27 outside the preliminary stage.
      for (int part = 0; part < 4; ++part)
        for (int i = 0; i < 6; ++i)
          t.push_back({6 * part + i, {p.estPreliminary ? pre[part] : fin[part], i}});
      break;
    }
    case core::Sport::AER:
      for (int i = 0; i < 6; ++i) t.push_back({i, {"Text20", i}});
      for (int i = 0; i < 6; ++i) t.push_back({6 + i, {"Text21", i}});
      // A category without a D mark has no D cell to fill.
      if (enabled(12)) t.push_back({12, {"Text22", 0}});
      // Cell 6 of Text20 gets no row: rows 13 to 15 land in cells 7 to 9.
      for (int i = 0; i < 3; ++i) t.push_back({13 + i, {"Text20", 7 + i}});
      break;
    case core::Sport::ART: {
      const bool men = d.ART_MAN;
      // A block starts on a multiple of 6, from 0 to 30 for men and from 42 to 60 otherwise. 48
      // gives cells 48 to 53; -1 gives no targets.
      const bool valid = men ? (p.artBlock >= 0 && p.artBlock <= 30 && p.artBlock % 6 == 0)
                             : (p.artBlock >= 42 && p.artBlock <= 60 && p.artBlock % 6 == 0);
      if (valid)
        for (int r = 0; r < 6; ++r) t.push_back({r, {"Text28", p.artBlock + r}});
      break;
    }
    case core::Sport::KAT: {
      const char* rounds[] = {"Text23", "Text24", "Text25"};
      if (p.katStage >= 1 && p.katStage <= 3)
        for (int r = 0; r < 5; ++r) t.push_back({r, {rounds[p.katStage - 1], r}});
      break;
    }
    case core::Sport::OFP:
      for (int i = 0; i < std::clamp(d.OFP_ExN, 0, 15); ++i) t.push_back({i, {"Text11", i}});
      break;
    default: {
      const int a = p.markIndex;
      if (a < 0 || a > 6) break;
      auto add = [&](int row, const char* array, int index) {
        if (enabled(row)) t.push_back({row, {array, index}});
      };
      // The stride is five cells: with a = 2, rows 0 and 1 go to Text1 cells 10 and 11, rows 2 to
      // 5 to Text8 cells 10 to 13. Row 10 is added without asking enabled.
      add(0, "Text1", 5 * a);
      add(1, "Text1", 5 * a + 1);
      for (int c = 0; c < 4; ++c) add(2 + c, "Text8", 5 * a + c);
      for (int c = 0; c < 4; ++c) add(6 + c, "Text2", 5 * a + c);
      t.push_back({10, {"Text6", a}});
      break;
    }
  }
  return t;
}

std::vector<CellWrite> plan(const std::vector<Target>& targets, const core::Discipline& d,
                            Mode mode, const std::function<QString(int row)>& rowText,
                            const std::function<QString(const Cell&)>& cellText) {
  std::vector<CellWrite> w;
  const bool ofp = d.is(core::Sport::OFP);
  for (const Target& t : targets) {
    const QString text = rowText(t.row);
    bool copy = false;
    // OFP swaps the first two rules: Fill skips its empty rows while Replace writes them, clearing
    // the cell; for the rest it is the other way round.
    switch (mode) {
      case Mode::Fill: copy = !ofp || !text.isEmpty(); break;
      case Mode::Replace: copy = ofp || !text.isEmpty(); break;
      case Mode::FillEmpty: copy = cellText(t.cell).isEmpty(); break;
    }
    if (copy) w.push_back({t.cell, text});
  }
  return w;
}

std::vector<std::pair<const char*, int>> computeAndSave(const core::Discipline& d) {
  switch (d.sport) {
    case core::Sport::EST: return {{cmd::EST_CalcResults, 0}, {cmd::EST_SaveResults, 0}};
    case core::Sport::AER: return {{cmd::AER_CalcResults, 0}, {cmd::AER_SaveResults, 0}};
    case core::Sport::ART: return {{cmd::ART_CalcResults, 0}, {cmd::ART_SaveResults, 0}};
    case core::Sport::KAT: return {{cmd::KAT_CalcResults, 0}, {cmd::KAT_SaveResults, 0}};
    case core::Sport::OFP: return {{cmd::OFP_CalcResults, 0}, {cmd::OFP_SaveResults, 0}};
    default: {
      std::vector<std::pair<const char*, int>> r;
      // One DefCells per group of five cells, then a single save, which has to follow them all.
      for (int i : {1, 6, 11, 16, 21, 26, 31}) r.push_back({cmd::DefCells, i});
      r.push_back({cmd::SaveResults, 0});
      return r;
    }
  }
}

}  // namespace network
