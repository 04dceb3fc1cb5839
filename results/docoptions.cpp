/*
 * Asks for the format and language of a document, through a modal dialog or through a replacement
 * function when one is set. Both ways meet in the same last step, which stores a chosen language
 * in the running program and in its settings. A cancelled question leaves both untouched.
 */
#include "results/docoptions.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/app.h"
#include "core/settingkeys.h"

namespace results {

namespace {
// The replacement lives in a function-local static, made on first use, and is shared by every call
// in the program.
std::function<std::optional<DocOptions>()>& asker() {
  static std::function<std::optional<DocOptions>()> a;
  return a;
}
QString S(const char* s) { return QString::fromUtf8(s); }
}  // namespace

void setDocOptionsAsker(std::function<std::optional<DocOptions>()> a) { asker() = std::move(a); }

std::optional<DocOptions> askDocOptions(QWidget* parent) {
  std::optional<DocOptions> chosen;
  if (asker()) {
    chosen = asker()();
  } else {
    QDialog d(parent);
    d.setObjectName(QStringLiteral("frmDocFormat"));
    d.setWindowTitle(S("Сформировать документ"));
    auto* top = new QVBoxLayout(&d);
    // Made without a parent; the dialog's layout hands the box to `d`, which deletes it on leaving
    // the block.
    auto* format = new QGroupBox(S("Сохранить документ в формате"));
    auto* fl = new QVBoxLayout(format);
    auto* xls = new QRadioButton(S("XLS (MS Excel)"));
    xls->setObjectName(QStringLiteral("Option1(0)"));
    auto* pdf = new QRadioButton(S("PDF (доступно для Office 2007 и выше)"));
    pdf->setObjectName(QStringLiteral("Option1(1)"));
    // The format is not remembered: each new dialog starts on XLS.
    xls->setChecked(true);
    fl->addWidget(xls);
    fl->addWidget(pdf);
    top->addWidget(format);
    auto* lang = new QGroupBox(S("Язык документа"));
    auto* ll = new QVBoxLayout(lang);
    auto* combo = new QComboBox;
    combo->setObjectName(QStringLiteral("Combo1"));
    // The order is the language code itself: the chosen index is returned and stored as it is, so
    // reordering the entries would change what saved settings mean.
    combo->addItems({S("Русский"), S("Український"), S("English")});
    // A stored value outside 0..2 is pulled to the nearest entry, for example 7 to English.
    combo->setCurrentIndex(qBound(0, core::app().DocLanguage, 2));
    ll->addWidget(combo);
    top->addWidget(lang);
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(S("OK"), QDialogButtonBox::AcceptRole)
        ->setObjectName(QStringLiteral("cmdOK"));
    buttons->addButton(S("Отмена"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("cmdCancel"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    top->addWidget(buttons);
    // The widgets are read here because they die with the dialog at the end of this block.
    if (d.exec() == QDialog::Accepted) chosen = DocOptions{pdf->isChecked(), combo->currentIndex()};
  }
  if (chosen) {
    core::app().DocLanguage = chosen->language;
    core::keys::write(core::keys::DocLang, chosen->language);
  }
  return chosen;
}

}  // namespace results
