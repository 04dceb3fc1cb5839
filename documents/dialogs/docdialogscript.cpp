/*
 * Replays queued answers into a document dialog. For a dialog type it knows, it notes what was
 * loaded, applies the scripted choices to the real controls, then calls Command1_Click with 0 for
 * OK or 1 for Cancel. The static handle finds its script through one global pointer, which the
 * constructor saves and the destructor restores, so nested scripts must end in the reverse order
 * of their creation. A choice that fails its check is reported and leaves the control as it was.
 */
#include "documents/dialogs/docdialogscript.h"

#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>

#include "documents/dialogs/frmdocformat.h"
#include "documents/dialogs/frmdocformatart.h"
#include "documents/frame/docoptions.h"
#include "platform/faults.h"

namespace documents {

namespace {

ScriptedDocDialogs* g_script = nullptr;

void refuse(const QDialog& d, const char* what) {
  platform::reportFault(d.objectName() + QStringLiteral(": the script chose ") +
                        QString::fromLatin1(what) +
                        QStringLiteral(", which the dialog does not offer"));
}

// isVisibleTo tells whether the widget would show once the dialog does, so this also works before
// the dialog is on screen, when isVisible would be false.
bool offered(const QWidget* w, const QDialog& d) { return w->isVisibleTo(&d) && w->isEnabled(); }

void chooseDay(QComboBox* c, int day, const QDialog& d) {
  if (!offered(c, d) || day < 0 || day >= c->count())
    refuse(d, "a day");
  else
    c->setCurrentIndex(day);
}

template <size_t N>
void chooseOption(const std::array<QRadioButton*, N>& options, int i, const QDialog& d,
                  const char* what) {
  // The sign is tested before the cast to size_t, and the null pointer before offered dereferences
  // it. click() is used below because setChecked would not emit clicked.
  if (i < 0 || size_t(i) >= N || !options[size_t(i)] || !offered(options[size_t(i)], d))
    refuse(d, what);
  else
    options[size_t(i)]->click();
}

}  // namespace

ScriptedDocDialogs::ScriptedDocDialogs() : previous_(g_script) { g_script = this; }

ScriptedDocDialogs::~ScriptedDocDialogs() { g_script = previous_; }

bool ScriptedDocDialogs::handle(QDialog& d) {
  if (!g_script) return false;
  g_script->respond(d);
  return true;
}

void ScriptedDocDialogs::respond(QDialog& d) {
  Answer a;
  if (!answers_.empty()) {
    a = std::move(answers_.front());
    // Taken off the queue before use, so a dialog opened while this answer is applied gets the
    // next one.
    answers_.pop_front();
  }
  Shown s;
  s.dialog = d.objectName();
  if (auto* f = qobject_cast<frmDocFormat*>(&d)) {
    s.docFormat = docOptions().docFormat;
    s.layout = f->layout();
    for (int i = 0; i < f->Combo2->count(); ++i) s.days << f->Combo2->itemText(i);
    s.selectedDay = f->Combo2->currentIndex();
    if (a.toPDF) f->Option1[*a.toPDF ? 1 : 0]->click();
    if (a.language) {
      if (!offered(f->Combo1, d) || *a.language < 0 || *a.language > 2)
        refuse(d, "a language");
      else
        f->Combo1->setCurrentIndex(*a.language);
    }
    if (a.day) chooseDay(f->Combo2, *a.day, d);
    if (a.apparatus) chooseOption(f->Option2, *a.apparatus, d, "an apparatus");
    if (a.kind) refuse(d, "a document kind");
    // The fields of s were read before the choices above were applied, so the record holds the
    // loaded state, not the scripted one.
    shown_.push_back(s);
    if (a.set) a.set(d);
    f->Command1_Click(a.ok ? 0 : 1);
  } else if (auto* st = qobject_cast<frmDocFormatARTstart*>(&d)) {
    for (int i = 0; i < st->Combo1->count(); ++i) s.days << st->Combo1->itemText(i);
    s.selectedDay = st->Combo1->currentIndex();
    for (int k = 0; k < 4; ++k)
      if (!st->Option1[size_t(k)]->isEnabled()) s.disabledKinds.push_back(k);
    if (a.day) chooseDay(st->Combo1, *a.day, d);
    if (a.kind) chooseOption(st->Option1, *a.kind, d, "a document kind");
    if (a.toPDF || a.language || a.apparatus) refuse(d, "a format, language or apparatus");
    shown_.push_back(s);
    if (a.set) a.set(d);
    st->Command1_Click(a.ok ? 0 : 1);
  } else if (auto* sv = qobject_cast<frmDocFormatART*>(&d)) {
    if (a.kind) chooseOption(sv->Option1, *a.kind, d, "a protocol kind");
    if (a.toPDF || a.language || a.day || a.apparatus)
      refuse(d, "a format, language, day or apparatus");
    shown_.push_back(s);
    if (a.set) a.set(d);
    sv->Command1_Click(a.ok ? 0 : 1);
  } else {
    platform::reportFault(d.objectName() + QStringLiteral(": not a document dialog"));
  }
}

}  // namespace documents
