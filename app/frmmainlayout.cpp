// The main window laid out by the layout rules, and its two splitters.
#include "app/frmmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QScrollBar>

#include "app/frmmain_p.h"
#include "core/mainstate.h"
#include "platform/twips.h"

namespace app {

using mainwin::kFrameExtraHeight;
using mainwin::kFrameExtraWidth;
using platform::toTwips;
using platform::twips;

namespace {

using mainwin::runCommand;

// Positions are relative to the widget's parent. Visibility comes from isHidden(), the widget's
// own flag: isVisible() would also be false for a child whose window is not on screen yet, and the
// layout would then take it as hidden.
layout::Box boxOf(const QWidget* w) {
  layout::Box b;
  b.left = toTwips(w->x());
  b.top = toTwips(w->y());
  b.width = toTwips(w->width());
  b.height = toTwips(w->height());
  b.visible = !w->isHidden();
  return b;
}

}  // namespace

// ---------------------------------------------------------------- layout

double frmMain::layoutWindowWidth() const { return toTwips(form_->width()) + kFrameExtraWidth; }
// The layout rules count in whole-window sizes, so the frame's share is added to the inner form's
// size, in twips, here as for the width.
double frmMain::layoutWindowHeight() const { return toTwips(form_->height()) + kFrameExtraHeight; }

layout::Env frmMain::layoutEnv() const {
  const auto& st = core::state();
  layout::Env e;
  e.windowWidth = layoutWindowWidth();
  e.windowHeight = layoutWindowHeight();
  // A minimized window reports no client height, whatever size the form widget still has.
  e.clientHeight = isMinimized() ? 0 : toTwips(form_->height());
  e.formLoading = st.FormLoading;
  e.panelShown = st.PanelShown;
  e.discipline = st.discipline;
  if (auto* c1 = qobject_cast<QCheckBox*>(control(QStringLiteral("Check1"))))
    e.check1 = c1->isChecked();
  // Qt counts from 0 with -1 for no choice; adding 1 gives 0 for no choice and 1 for the first
  // entry.
  if (auto* combo = qobject_cast<QComboBox*>(control(QStringLiteral("ImageCombo1"))))
    e.imageCombo1Index = combo->currentIndex() + 1;
  // Without the marker, or without a valid "code" on it, the Env default stays.
  if (QWidget* m = control(QStringLiteral("Picture11(0)"))) {
    const QVariant code = m->property("code");
    if (code.isValid()) e.firstMarkerCode = code.toInt();
  }
  // Runs the command at once; applyLayout replaces this with a recorder.
  e.callOut = [](const QString& name, int arg) { runCommand(name, arg); };
  return e;
}

// Copies the widgets into a Form, lets the rule work on the boxes, then writes the results back.
// The rule never touches a widget directly, so intermediate values do not reach the screen.
void frmMain::applyLayout(const std::function<void(layout::Form&, const layout::Env&)>& run) {
  layout::Form f;
  std::vector<std::pair<QString, QWidget*>> ws;
  for (auto i = controls_.cbegin(); i != controls_.cend(); ++i) ws.emplace_back(i.key(), i.value());
  // Named widgets inside Picture1 join in even if they are not registered; the contains() test
  // keeps registered ones from being added again.
  for (QWidget* w : Picture1->findChildren<QWidget*>())
    if (!w->objectName().isEmpty() && !controls_.contains(w->objectName()))
      ws.emplace_back(w->objectName(), w);
  for (const auto& [name, w] : ws) {
    layout::Box b = boxOf(w);
    b.tip = w->toolTip();
    if (auto* sb = qobject_cast<QScrollBar*>(w)) {
      b.value = sb->value();
      b.max = sb->maximum();
      b.smallChange = sb->singleStep();
      b.largeChange = sb->pageStep();
    }
    f.add(name, b);
  }
  // The procedures the layout calls out to run once its geometry is on the
  // widgets: they see what it laid out, and what they lay out stays.
  std::vector<std::pair<QString, int>> calls;
  layout::Env env = layoutEnv();
  env.callOut = [&calls](const QString& name, int arg) { calls.emplace_back(name, arg); };
  run(f, env);
  for (const auto& [name, w] : ws) {
    const layout::Box* b = f.get(name);
    const QRect r(twips(b->left), twips(b->top), twips(b->width), twips(b->height));
    // Compared in whole pixels, after the conversion from twips.
    if (r != w->geometry()) w->setGeometry(r);
    // The two flags are opposites, so being equal means the wanted state differs from the present
    // one.
    if (b->visible == w->isHidden()) w->setVisible(b->visible);
    if (b->tip != w->toolTip()) w->setToolTip(b->tip);
    if (auto* sb = qobject_cast<QScrollBar*>(w)) {
      // The maximum goes first because a scroll bar clamps its value to its range: moving from
      // maximum 10 to 50 with value 40, the other order would leave 10.
      sb->setMaximum(int(b->max));
      sb->setSingleStep(qMax(1, int(b->smallChange)));
      sb->setPageStep(qMax(1, int(b->largeChange)));
      sb->setValue(int(b->value));
    }
  }
  // The title strip spans the window.
  if (QWidget* t = controls_.value(QStringLiteral("picTitles")))
    t->resize(form_->width(), t->height());
  // Runs in the order recorded. The boxes are local, so a command that lays out again starts from
  // the widgets as they now stand.
  for (const auto& [name, arg] : calls) runCommand(name, arg);
}

void frmMain::SizeControls(int splitterLeft) {
  double x = splitterLeft;
  applyLayout([&](layout::Form& f, const layout::Env& e) { layout::sizeControls(f, e, x); });
}

// Lays out again with the bar where it already is.
void frmMain::SizeControlsV() { SizeControlsV(toTwips(imgSplitterV->y())); }

void frmMain::SizeControlsV(double y) {
  applyLayout([&](layout::Form& f, const layout::Env& e) { layout::sizeControlsV(f, e, y); });
}

void frmMain::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  // resize() and setMinimumWidth() below can bring a nested resize event. It ends here, and the
  // outer call does the layout once with the final size.
  if (resizing_) return;
  resizing_ = true;
  if (layoutWindowWidth() < layout::kMinWindowWidth) {
    // The pixels the window has beyond the form. With a window of 900 and a form of 880, 20 is
    // added so that the form itself reaches the minimum.
    const int extra = width() - form_->width();
    resize(twips(layout::kMinWindowWidth - kFrameExtraWidth) + extra, height());
  }
  setMinimumWidth(twips(layout::kMinWindowWidth - kFrameExtraWidth) + (width() - form_->width()));
  resizing_ = false;
  SizeControls(int(toTwips(imgSplitter->x())));
  if (core::state().PanelShown) SizeControlsV();
}

void frmMain::imgSplitter_MouseDown() {
  const layout::Box bar = layout::dragBar(boxOf(imgSplitter), false);
  // The narrow side is at least one pixel, since rounding from twips could give 0. Only this bar
  // follows the mouse; the controls wait for the release.
  picSplitter->setGeometry(twips(bar.left), twips(bar.top), qMax(1, twips(bar.width)),
                           twips(bar.height));
  picSplitter->show();
  picSplitter->raise();
  dragH_ = true;
}

void frmMain::imgSplitter_MouseMove(double x) {
  if (!dragH_) return;
  // imgSplitter stays put during the drag, so each move is measured from the same starting place
  // and errors do not add up.
  picSplitter->move(twips(layout::dragLeft(toTwips(imgSplitter->x()), x, layoutWindowWidth())),
                    picSplitter->y());
}

void frmMain::imgSplitter_MouseUp() {
  if (!dragH_) return;
  // The drop position is read from the moving bar, not from the mouse.
  SizeControls(int(toTwips(picSplitter->x())));
  picSplitter->hide();
  dragH_ = false;
}

void frmMain::imgSplitterV_MouseDown() {
  const layout::Box bar = layout::dragBar(boxOf(imgSplitterV), true);
  // Here the bar lies flat, so its height is the side kept at one pixel or more.
  picSplitterV->setGeometry(twips(bar.left), twips(bar.top), twips(bar.width),
                            qMax(1, twips(bar.height)));
  picSplitterV->show();
  picSplitterV->raise();
  dragV_ = true;
}

void frmMain::imgSplitterV_MouseMove(double y) {
  if (!dragV_) return;
  picSplitterV->move(picSplitterV->x(),
                     twips(layout::dragTop(toTwips(imgSplitterV->y()), y, layoutWindowHeight())));
}

void frmMain::imgSplitterV_MouseUp() {
  if (!dragV_) return;
  // Without a preceding press the test above returns, so a stray release cannot move the panel.
  SizeControlsV(toTwips(picSplitterV->y()));
  picSplitterV->hide();
  dragV_ = false;
}

}  // namespace app
