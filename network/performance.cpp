/*
 * Turns a snapshot of the main window into the text naming the performance being marked, laid out
 * by sport, and cuts a group's name out of its tree tag.
 */
#include "network/performance.h"

namespace network {
namespace {
QString u(const char* t) { return QString::fromUtf8(t); }
}  // namespace

QString exerciseWord(int n) {
  if (n == 1) return u(" упражнение");
  if (n >= 2 && n <= 4) return u(" упражнения");
  if (n >= 5 && n <= 15) return u(" упражнений");
  return QString();
}

QString performanceText(const MainView& v, int& katStage) {
  const QString& who = v.participant;
  switch (v.discipline.sport) {
    case core::Sport::ART:
      return who + QStringLiteral(". ") +
             (v.discipline.ART_MAN ? v.panel.artMen : v.panel.artWomen);
    case core::Sport::EST:
      return who + (v.panel.estPreliminary ? u(". Предварительные") : u(". Финал"));
    case core::Sport::AER: return who;
    case core::Sport::KAT:
      // With no round marked, the caller's earlier round stands: katRound 0 and katStage 2 still
      // give katCaptions[2].
      if (v.panel.katRound >= 1 && v.panel.katRound <= 3) katStage = v.panel.katRound;
      return (katStage >= 1 && katStage <= 3 ? v.panel.katCaptions[katStage] : QString()) +
             QStringLiteral(". ") + who;
    case core::Sport::OFP:
      return who + QStringLiteral(". ") + QString::number(v.discipline.OFP_ExN) +
             exerciseWord(v.discipline.OFP_ExN);
    default: return who + QStringLiteral(", ") + v.panel.apparatus;
  }
}

// Cut by count alone: a tag of 12 characters or fewer gives an empty string.
QString groupOfTag(const QString& tag) { return tag.mid(12); }

}  // namespace network
