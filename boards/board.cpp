#include "boards/board.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>
#include <array>

#include "core/app.h"
#include "core/commandids.h"
#include "core/commands.h"
#include "core/itemroles.h"
#include "core/mainstate.h"
#include "core/mainwindow.h"
#include "core/popuphost.h"
#include "data/database.h"
#include "data/fields.h"
#include "data/records.h"
#include "platform/colors.h"
#include "platform/dialogs.h"
#include "platform/twips.h"
#include "scoring/panel.h"

namespace cmd = core::cmd;

namespace boards {
namespace {

QString u(const char* t) { return QString::fromUtf8(t); }

std::array<Board*, 6> gBoards{};
std::function<Source(Kind)> gReader;
std::function<QList<QRect>()> gScreens;
// The event and the kata group of the last board load: a node of another
// kind keeps them.
QString gEventKey, gGroupKey;

int indexOf(Kind k) { return int(k); }

QList<QRect> realScreens() {
  QList<QRect> r;
  for (QScreen* s : QGuiApplication::screens()) r << s->geometry();
  return r;
}

QColor col(qint32 v) { return platform::toQColor(v); }

// The family to draw with: a leading "@" names a vertical face elsewhere.
QString family(const QString& f) { return f.startsWith(QLatin1Char('@')) ? f.mid(1) : f; }

QTreeWidgetItem* up(QTreeWidgetItem* n, int levels) {
  for (int i = 0; i < levels && n; ++i) n = n->parent();
  return n;
}
QString keyOf(QTreeWidgetItem* n) {
  return n ? n->data(0, core::kNodeKeyRole).toString() : QString();
}

QTreeWidgetItem* selectedNode() {
  core::MainWindow* mw = core::mainWindow();
  QTreeWidget* tv = mw ? mw->treeView() : nullptr;
  return tv ? tv->currentItem() : nullptr;
}

// The group of the selected group or flow node (and the event two or three
// levels up); another node keeps the last ones.
void takeSelection(bool event) {
  QTreeWidgetItem* n = selectedNode();
  const QString key = keyOf(n);
  if (key.endsWith(QLatin1Char('F'))) {
    if (event) gEventKey = keyOf(up(n, 2));
    gGroupKey = key;
  } else if (key.endsWith(QLatin1Char('S'))) {
    if (event) gEventKey = keyOf(up(n, 3));
    gGroupKey = keyOf(up(n, 1));
  }
}

// PNG bytes of the picture the popup host holds for the board's apparatus
// row (pictures 7 to 13 are rows 0 to 6); empty when there is none.
QByteArray apparatusPicture(const BoardModel& m) {
  core::PopupHost* host = core::popupHost();
  const QPixmap* px = host && m.apparatusRow >= 0 ? host->Picture7(7 + m.apparatusRow) : nullptr;
  if (!px || px->isNull()) return {};
  QByteArray png;
  QBuffer buf(&png);
  buf.open(QIODevice::WriteOnly);
  px->save(&buf, "PNG");
  return png;
}

// A box's background and text colours (colour numbers).
void colorBox(QWidget* w, qint32 back, qint32 fore) {
  QPalette pal = w->palette();
  pal.setColor(QPalette::Window, platform::toQColor(back));
  pal.setColor(QPalette::WindowText, platform::toQColor(fore));
  w->setPalette(pal);
  w->setAutoFillBackground(true);
}

QCheckBox* panelBox(const char* name) {
  scoring::ScorePanel* p = scoring::ScorePanel::get();
  return p ? qobject_cast<QCheckBox*>(p->widget(QString::fromLatin1(name))) : nullptr;
}

}  // namespace

Placement placeOn(const QList<QRect>& screens) {
  Placement p;
  if (screens.isEmpty()) return p;
  p.single = screens.size() == 1;
  p.rect = screens.size() == 1 ? screens.front() : screens.at(1);
  return p;
}

QString singleScreenMessage() {
  return u(
      "Второй экран не обнаружен, результаты отобразятся на вашем мониторе.\n\n"
      "Как подключить второй экран, читайте в справке:\n"
      "'Как настроить отображение результатов выступления на большом экране?'");
}

// ---- the board window

Board::Board(Kind k) : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint), model(k) {
  setObjectName(windowName(k));
  setAttribute(Qt::WA_DeleteOnClose);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  Timer1.setInterval(15);
  connect(&Timer1, &QTimer::timeout, this, [this] { tick(); });
  gBoards[size_t(indexOf(k))] = this;
}

Board::~Board() {
  gBoards[size_t(indexOf(kind()))] = nullptr;
  // Unloading a board turns the board switch off, which closes the others.
  if (QCheckBox* c5 = panelBox("Check5"))
    if (c5->isChecked()) c5->setChecked(false);
}

void Board::load() {
  const Placement p = placeOn(gScreens ? gScreens() : realScreens());
  if (p.single)
    platform::msgBox(singleScreenMessage(), platform::Buttons::Ok, platform::Icon::None);
  setGeometry(p.rect);
  for (QScreen* s : QGuiApplication::screens())
    if (s->geometry() == p.rect) {
      if (!windowHandle()) create();
      windowHandle()->setScreen(s);
    }
  takeSelection(true);
  try {
    if (auto row =
            core::db().first(data::Table::EVENTS, data::Where::eq(fld::EVENT_KEY, gEventKey))) {
      model.eventName = row->text(fld::EVENT_NAME);
      model.logo = row->value(fld::EVENT_LOGO).toByteArray();
      model.scene[kind() == Kind::KAT ? QStringLiteral("Image1") : QStringLiteral("Image2")]
          .picture = model.logo;
    }
  } catch (const std::exception&) {
    // No database or no such event: the board shows no heading; boards report nothing.
  }
  model.look = readLook(kind());
  model.applyLook();
  relayout();
}

void Board::refresh(const Source& s) {
  model.fill(s);
  if (kind() == Kind::NEW) model.scene[QStringLiteral("Image1")].picture = apparatusPicture(model);
  relayout();
  if (kind() == Kind::AER) {
    strip_ = Strip::Scroll;
    if (model.stripMoves)
      Timer1.start();
    else
      Timer1.stop();
  }
  update();
}

void Board::tick() {
  Item& strip = model.scene[QStringLiteral("Picture7")];
  strip.box.moveLeft(strip.box.left() - 20);
  updateBand();
  const double band = model.scene[QStringLiteral("Picture3")].box.width();
  if (strip.box.width() + strip.box.left() + 200 >= band) return;
  // At the end: a pause, back to the start, another pause; the program keeps working.
  Timer1.stop();
  strip_ = Strip::PauseEnd;
  QTimer::singleShot(2000, this, [this] {
    if (strip_ != Strip::PauseEnd) return;
    model.scene[QStringLiteral("Picture7")].box.moveLeft(1350);
    updateBand();
    strip_ = Strip::PauseStart;
    QTimer::singleShot(2000, this, [this] {
      if (strip_ != Strip::PauseStart) return;
      strip_ = Strip::Scroll;
      if (model.stripMoves) Timer1.start();
    });
  });
}

void Board::updateBand() {
  // Only the band changes while the name moves.
  const QSizeF d = designSize(kind());
  const double k = fitTo(width(), height(), d.width(), d.height()).pixelsPerTwip();
  update(QRect(0, 0, width(), int(model.scene[QStringLiteral("Picture3")].box.height() * k) + 2));
}

void Board::relayout() {
  const QSizeF d = designSize(kind());
  const Fit f = fitTo(width(), height(), d.width(), d.height());
  model.layout(f.width, f.height);
}

void Board::resizeEvent(QResizeEvent*) {
  relayout();
  if (kind() == Kind::AER && !model.stripMoves) Timer1.stop();
}

void Board::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  const QSizeF d = designSize(kind());
  const Fit f = fitTo(width(), height(), d.width(), d.height());
  const double k = f.pixelsPerTwip();
  p.fillRect(e->rect(), col(kind() == Kind::AER ? model.look.backAll : model.look.back));
  p.setRenderHint(QPainter::TextAntialiasing);
  const Scene& s = model.scene;
  for (const Item& it : s.items()) {
    if (!s.shown(it)) continue;
    const QRectF b = s.absBox(it);
    const QRectF r(b.left() * k, b.top() * k, b.width() * k, b.height() * k);
    if (!r.intersects(e->rect().adjusted(-2, -2, 2, 2))) continue;
    switch (it.kind) {
      case ItemKind::Panel:
        if (!it.transparent) p.fillRect(r, col(it.back));
        break;
      case ItemKind::Line:
        p.setPen(QPen(col(it.fore), std::max(1.0, 3 * f.scale)));
        p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
        break;
      case ItemKind::Image: {
        if (it.name == QLatin1String("Image3")) {
          p.fillRect(r, Qt::white);
        } else if (!it.picture.isEmpty()) {
          QPixmap px;
          if (!px.loadFromData(it.picture)) break;
          if (it.name == QLatin1String("Image1")) {
            // The apparatus picture keeps its proportions, centred in its box.
            QSizeF sz = QSizeF(px.size()).scaled(r.size(), Qt::KeepAspectRatio);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawPixmap(QRectF(r.center() - QPointF(sz.width() / 2, sz.height() / 2), sz), px,
                         px.rect());
          } else {
            p.drawPixmap(r, px, px.rect());
          }
        }
        break;
      }
      case ItemKind::Text: {
        if (!it.transparent) p.fillRect(r, col(it.back));
        if (it.border) {
          p.setPen(QPen(col(it.fore), 1));
          p.drawRect(r.adjusted(0, 0, -1, -1));
        }
        if (it.text.isEmpty()) break;
        QFont font(family(it.font));
        font.setBold(it.bold);
        font.setItalic(it.italic);
        font.setStrikeOut(it.strike);
        const QRectF inner = r.adjusted(2, 0, -2, 0);
        const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6")
                                .arg(it.name, it.text, font.key())
                                .arg(inner.width())
                                .arg(inner.height())
                                .arg(it.pt * k);
        auto cached = fitted_.find(key);
        if (cached == fitted_.end()) {
          if (fitted_.size() > 4000) fitted_.clear();
          cached = fitted_
                       .emplace(key, fitPixelSize(it.text, font, it.pt * 20 * k, inner.width(),
                                                  inner.height(), it.wrap))
                       .first;
        }
        font.setPixelSize(cached->second);
        p.setFont(font);
        p.setPen(col(it.fore));
        p.drawText(inner, it.align | (it.wrap ? Qt::TextWordWrap : 0), it.text);
        break;
      }
    }
  }
}

void Board::keyReleaseEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) close();
}

void Board::mouseReleaseEvent(QMouseEvent* e) {
  const QSizeF d = designSize(kind());
  const double k = fitTo(width(), height(), d.width(), d.height()).pixelsPerTwip();
  if (!model.scene.reactsAt(e->position() / k)) return;
  if (e->button() == Qt::LeftButton) {
    close();
  } else if (e->button() == Qt::RightButton) {
    AppearanceDialog dlg(*this);
    dlg.exec();
  }
}

void Board::closeEvent(QCloseEvent* e) {
  Timer1.stop();
  QWidget::closeEvent(e);
}

// ---- the appearance dialog

AppearanceDialog::AppearanceDialog(Board& b) : QDialog(&b), board_(b) {
  const Kind k = b.kind();
  setObjectName(dialogName(k));
  setWindowTitle(u("Настроить вид"));
  setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
  look = b.model.look;
  auto* outer = new QVBoxLayout(this);
  auto* columns = new QHBoxLayout;
  outer->addLayout(columns);
  // The rhythmic dialog has a second column: the marks table's sample and
  // the two pictures.
  auto* lay = new QVBoxLayout;
  columns->addLayout(lay);
  QVBoxLayout* second = nullptr;
  if (k == Kind::NEW) {
    second = new QVBoxLayout;
    columns->addLayout(second);
  }
  auto* sampleBox = new QGroupBox(u("Образец"), this);
  Label1 = new QLabel(u("Текст"), sampleBox);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setFrameShape(QFrame::Box);
  Label1->setAutoFillBackground(true);
  Label1->setMinimumHeight(48);
  (new QVBoxLayout(sampleBox))->addWidget(Label1);
  lay->addWidget(sampleBox);

  auto* row = new QHBoxLayout;
  auto* fontBox = new QGroupBox(u("Шрифт"), this);
  auto* fl = new QVBoxLayout(fontBox);
  Combo2 = new QComboBox(fontBox);
  Combo2->setObjectName(QStringLiteral("Combo2"));
  QStringList fams = QFontDatabase::families();
  fams.sort(Qt::CaseInsensitive);
  if (!fams.contains(look.font)) fams.prepend(look.font);  // the board's own font stays choosable
  Combo2->addItems(fams);
  Combo2->setCurrentText(look.font);
  fl->addWidget(Combo2);
  const char* styles[] = {"Обычный", "Жирный", "Курсив ", "Жирный Курсив "};
  for (int i = 0; i < 4; ++i) {
    Option1[i] = new QRadioButton(u(styles[i]), fontBox);
    Option1[i]->setObjectName(item("Option1", i));
    fl->addWidget(Option1[i]);
    connect(Option1[i], &QRadioButton::clicked, this, [this, i] {
      look.bold = i == 1 || i == 3;
      look.italic = i >= 2;
      showSample();
    });
  }
  fl->addStretch();
  Option1[(look.bold ? 1 : 0) + (look.italic ? 2 : 0)]->setChecked(true);
  connect(Combo2, &QComboBox::currentTextChanged, this, [this](const QString& f) {
    look.font = f;
    showSample();
  });
  row->addWidget(fontBox);

  auto* right = new QVBoxLayout;
  auto* colorBox = new QGroupBox(u("Цвет"), this);
  auto* cl = new QVBoxLayout(colorBox);
  const QStringList colors = k == Kind::AER ? QStringList{u("Цвет текста"), u("Цвет общего фона"),
                                                          u("Цвет фона текстовых полей")}
                                            : QStringList{u("Цвет текста"), u("Цвет фона")};
  for (int i = 0; i < colors.size(); ++i) {
    auto* btn = new QPushButton(colors[i], colorBox);
    btn->setObjectName(item("Command2", i));
    connect(btn, &QPushButton::clicked, this, [this, i] { pickColor(i); });
    cl->addWidget(btn);
  }
  if (second) buildTableSample(*second);
  cl->addStretch();  // the buttons stay together at the top
  right->addWidget(colorBox);
  if (k == Kind::NEW || k == Kind::ART) {
    auto* langBox = new QGroupBox(u("Язык"), this);
    Combo1 = new QComboBox(langBox);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->addItems({u("Русский"), u("Український"), u("English")});
    Combo1->setCurrentIndex(look.lang >= 0 && look.lang <= 2 ? look.lang : 0);
    (new QVBoxLayout(langBox))->addWidget(Combo1);
    right->addWidget(langBox);
  }
  row->addLayout(right);
  lay->addLayout(row);

  auto check = [&](const char* frame, const char* name, const char* caption, bool on,
                   QVBoxLayout* into = nullptr) {
    auto* g = new QGroupBox(u(frame), this);
    auto* c = new QCheckBox(u(caption), g);
    c->setObjectName(QString::fromLatin1(name));
    c->setChecked(on);
    (new QHBoxLayout(g))->addWidget(c, 1);
    (into ? into : lay)->addWidget(g);
    return c;
  };
  const bool small = k == Kind::KAT || k == Kind::OFP;
  if (k != Kind::KAT && k != Kind::AER)
    Check3 =
        check("Текущее место", "Check3",
              k == Kind::EST ? "Показывать текущее место" : "Показывать текущее место гимнастки",
              look.place);
  if (k != Kind::AER) {
    Check4 = check(small ? "Название соревнований" : "Название соревнования", "Check4",
                   small ? "Показывать название соревнований" : "Показывать название соревнования",
                   look.eventName);
    Check2 = check("Логотип соревнований", "Check2", "Показывать логотип соревнований", look.logo,
                   second);
  }
  if (k == Kind::NEW || k == Kind::ART) {
    Check1 =
        check("Картинка предмета", "Check1", "Показывать картинку предмета", look.picture, second);
    // An artistic group has no apparatus picture to choose.
    if (core::state().ART) Check1->parentWidget()->hide();
  }
  if (second) {
    addThumbnails();
    second->addStretch();
  }
  lay->addStretch();
  // Switches that act on the open board at once.
  if (Check3 && k != Kind::EST)
    connect(Check3, &QCheckBox::toggled, this, [this](bool on) {
      board_.model.applyPlace(on);
      board_.update();
    });
  if (Check4 && k == Kind::OFP)
    connect(Check4, &QCheckBox::toggled, this, [this](bool on) {
      board_.model.applyEventName(on);
      board_.update();
    });

  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton(u("Применить"), this);
  ok->setObjectName(QStringLiteral("Command1(0)"));
  auto* cancel = new QPushButton(u("Отмена"), this);
  cancel->setObjectName(QStringLiteral("Command1(1)"));
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  outer->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, [this] { apply(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  showSample();
}

void AppearanceDialog::showSample() {
  QFont f(family(look.font));
  f.setPointSize(18);
  f.setBold(look.bold);
  f.setItalic(look.italic);
  Label1->setFont(f);
  QPalette pal = Label1->palette();
  pal.setColor(QPalette::Window, platform::toQColor(look.back));
  pal.setColor(QPalette::WindowText, platform::toQColor(look.fore));
  Label1->setPalette(pal);
  if (!tableSurround_) return;
  // The marks table's sample: the board's background around it, the
  // header's and the body's colours, the chosen face and style.
  colorBox(tableSurround_, look.back, look.fore);
  QFont cf(family(look.font));
  cf.setPointSizeF(13.5);
  cf.setBold(look.bold);
  cf.setItalic(look.italic);
  for (QLabel* h : tableHeads_) {
    colorBox(h, look.hedBack, look.hedFore);
    h->setFont(cf);
  }
  for (QLabel* c : tableCells_) {
    colorBox(c, look.tabBack, look.tabFore);
    c->setFont(cf);
  }
}

void AppearanceDialog::buildTableSample(QVBoxLayout& into) {
  auto* g = new QGroupBox(u("Таблица оценок (образец)"), this);
  auto* v = new QVBoxLayout(g);
  tableSurround_ = new QFrame(g);
  tableSurround_->setObjectName(QStringLiteral("Picture1"));
  tableSurround_->setAutoFillBackground(true);
  auto* grid = new QGridLayout(tableSurround_);
  grid->setSpacing(0);
  grid->setContentsMargins(8, 8, 8, 8);
  auto cell = [&](const char* array, int i, const char* text, int row, int col) {
    auto* l = new QLabel(u(text), tableSurround_);
    l->setObjectName(item(array, i));
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::Box);
    l->setAutoFillBackground(true);
    l->setMinimumHeight(28);
    grid->addWidget(l, row, col);
    return l;
  };
  const char* heads[] = {"Вид", "DB", "DA", "D"};
  for (int c = 0; c < 4; ++c) tableHeads_.push_back(cell("Label2", c, heads[c], 0, c));
  const char* body[] = {"Булавы", "4.50", "4.90", "9.400", "Лента", "5.30", "5.10", "10.400"};
  for (int i = 0; i < 8; ++i) tableCells_.push_back(cell("Label3", i, body[i], 1 + i / 4, i % 4));
  v->addWidget(tableSurround_);
  // Left to right: the body's background and text, the header's background and text.
  auto* buttons = new QHBoxLayout;
  const char* captions[] = {"Цвет фона оценок", "Цвет шрифта оценок", "Цвет шрифта заголовка",
                            "Цвет фона заголовка"};
  for (int i : {0, 1, 3, 2}) {
    auto* btn = new QPushButton(u(captions[i]), g);
    btn->setObjectName(item("Command3", i));
    connect(btn, &QPushButton::clicked, this, [this, i] { pickColor(10 + i); });
    buttons->addWidget(btn);
  }
  v->addLayout(buttons);
  into.addWidget(g);
}

void AppearanceDialog::addThumbnails() {
  // The board's logo beside its switch, shown while the switch is on.
  if (Check2) {
    Image2 = new QLabel(Check2->parentWidget());
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setFixedSize(platform::twips(555), platform::twips(555));
    Image2->setFrameShape(QFrame::Box);
    Image2->setScaledContents(true);
    QPixmap logo;
    if (logo.loadFromData(board_.model.logo)) Image2->setPixmap(logo);
    Check2->parentWidget()->layout()->addWidget(Image2);
    Image2->setVisible(Check2->isChecked());
    connect(Check2, &QCheckBox::toggled, Image2, &QWidget::setVisible);
  }
  // The board's apparatus picture on its white backdrop.
  if (Check1) {
    Image3 = new QLabel(Check1->parentWidget());
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setFixedSize(platform::twips(570), platform::twips(570));
    Image3->setFrameShape(QFrame::Box);
    colorBox(Image3, platform::rgbValue(255, 255, 255), 0);
    Image1 = new QLabel(Image3);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setGeometry(Image3->rect());
    QPixmap pic;
    if (pic.loadFromData(board_.model.scene[QStringLiteral("Image1")].picture))
      Image1->setPixmap(
          pic.scaled(Image3->size() - QSize(6, 6), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    Check1->parentWidget()->layout()->addWidget(Image3);
    Image3->setVisible(Check1->isChecked());
    connect(Check1, &QCheckBox::toggled, Image3, &QWidget::setVisible);
  }
}

void AppearanceDialog::pickColor(int which) {
  struct Target {
    const char* title;
    qint32* value;
  };
  const bool aer = board_.kind() == Kind::AER;
  Target t{"Цвет текста", &look.fore};
  switch (which) {
    case 1:
      t = aer ? Target{"Цвет общего фона", &look.backAll} : Target{"Цвет фона", &look.back};
      break;
    case 2: t = {"Цвет фона текстовых полей", &look.back}; break;
    case 10: t = {"Цвет фона оценок", &look.tabBack}; break;
    case 11: t = {"Цвет шрифта оценок", &look.tabFore}; break;
    case 12: t = {"Цвет шрифта заголовка", &look.hedFore}; break;
    case 13: t = {"Цвет фона заголовка", &look.hedBack}; break;
    default: break;
  }
  // A cancelled chooser leaves the colour as it was.
  if (auto c = platform::colorDialog(this, u(t.title), platform::toQColor(*t.value)))
    *t.value = platform::fromQColor(*c);
  showSample();
}

void AppearanceDialog::apply() {
  if (Combo1) look.lang = Combo1->currentIndex();
  if (Check1) look.picture = Check1->isChecked();
  if (Check2) look.logo = Check2->isChecked();
  if (Check3) look.place = Check3->isChecked();
  if (Check4) look.eventName = Check4->isChecked();
  // The artistic dialog stores what the board shows when it offers no picture choice.
  if (Check1 && Check1->parentWidget()->isHidden()) look.picture = board_.model.look.picture;
  board_.model.look = look;
  board_.model.applyLook();
  saveLook(board_.kind(), look);
  board_.update();
  accept();
}

// ---- the boards of the program

Board* board(Kind k) { return gBoards[size_t(indexOf(k))]; }

Board* openBoard(Kind k) {
  if (Board* b = board(k)) return b;
  auto* b = new Board(k);
  b->load();
  b->refresh(readMainWindow(k));
  return b;
}

void showBoard(Kind k) {
  Board* b = openBoard(k);
  b->showFullScreen();
  b->raise();
  b->activateWindow();
  b->setFocus();
}

void refreshBoard(Kind k) {
  for (Kind o : kKinds)
    if (o != k)
      if (Board* b = board(o)) delete b;
  if (Board* b = board(k))
    b->refresh(readMainWindow(k));
  else
    openBoard(k);
}

void unloadAll() {
  for (Kind k : kKinds)
    if (Board* b = board(k)) delete b;
}

Kind currentKind() {
  const core::MainState& s = core::state();
  if (s.OFP) return Kind::OFP;
  if (s.EST) return Kind::EST;
  if (s.AER) return Kind::AER;
  if (s.KAT) return Kind::KAT;
  if (s.ART) return Kind::ART;
  return Kind::NEW;
}

void setSourceReader(std::function<Source(Kind)> reader) { gReader = std::move(reader); }
void setScreens(std::function<QList<QRect>()> screens) { gScreens = std::move(screens); }

namespace {

void readKata(Source& s) {
  if (gGroupKey.isEmpty()) return;
  try {
    data::Database& db = core::db();
    auto flow = db.first(data::Table::FLOWS, data::Where::eq(fld::FLOW_KEY, gGroupKey));
    if (!flow) return;  // the group was deleted while the board was open
    s.kataGroupName = flow->text(fld::FLOW_KAT_NAME);
    s.kataNames = {flow->text(fld::FLOW_KAT_KATA_NAME1), flow->text(fld::FLOW_KAT_KATA_NAME2),
                   flow->text(fld::FLOW_KAT_KATA_NAME3)};
    const int r = s.kataRound >= 1 && s.kataRound <= 3 ? s.kataRound : 1;
    const char* score = r == 1   ? fld::GIRL_KAT_1_RES
                        : r == 2 ? fld::GIRL_KAT_1_2_RES
                                 : fld::GIRL_KAT_F_RES;
    const QString order =
        r == 1 ? QStringLiteral("%1 DESC, %2 DESC, %3 DESC, %4 DESC")
                     .arg(QLatin1String(fld::GIRL_KAT_1_RES), QLatin1String(fld::GIRL_KAT_1_MIN),
                          QLatin1String(fld::GIRL_KAT_1_MAX), QLatin1String(fld::GIRL_KAT_1_RES_0))
        : r == 2 ? QLatin1String(fld::GIRL_KAT_1_2_POS)
                 : QLatin1String(fld::GIRL_KAT_F_POS);
    const data::Where w =
        data::Where::keyPrefix(fld::GIRL_FULLKEY, flow->text(fld::FLOW_FULLKEY)) &&
        data::Where(QStringLiteral("%1 > 0").arg(QLatin1String(score)));
    for (const data::Row& g : db.select(
             data::Table::GIRLS, w, order,
             {QLatin1String(fld::GIRL_NAME), QLatin1String(fld::GIRL_CITY),
              QLatin1String(fld::GIRL_TEAM), QLatin1String(fld::GIRL_KEY), QLatin1String(score)})) {
      s.ranking.push_back({g.text(fld::GIRL_NAME), g.text(fld::GIRL_CITY), g.text(fld::GIRL_TEAM),
                           g.text(fld::GIRL_KEY), g.real(score)});
      if (s.ranking.size() == 10) break;
    }
  } catch (const std::exception&) {
    // Boards report nothing: an unreadable ranking shows none.
  }
}

}  // namespace

Source readMainWindow(Kind k) {
  if (gReader) return gReader(k);
  Source s;
  const core::MainState& st = core::state();
  s.man = st.MAN;
  s.duet = st.DUET;
  s.trio = st.TRIO;
  s.artMan = st.ART_MAN;
  s.ofpN = st.OFP_ExN;
  core::MainWindow* mw = core::mainWindow();
  if (!mw) return s;
  if (QTreeWidget* lv = mw->listView())
    if (QTreeWidgetItem* r = lv->currentItem()) {
      s.row = {true, r->text(0), r->text(3), r->text(4), r->text(6), r->text(9)};
    }
  // A flow's caption names no group: the group line comes from its group.
  if (QTreeWidgetItem* n = selectedNode())
    s.nodeText =
        keyOf(n).endsWith(QLatin1Char('S')) && n->parent() ? n->parent()->text(0) : n->text(0);
  scoring::ScorePanel* p = scoring::ScorePanel::get();
  if (!p) return s;
  s.SMarkIndex = p->SMarkIndex;
  auto takeTexts = [&](const char* a) {
    p->Text(a).forEach([&](int i, QLineEdit* e) {
      s.cells[item(a, i)] = e->text();
      if (e->font().strikeOut()) s.struck.insert(item(a, i));
    });
  };
  auto takeLabels = [&](const char* a) {
    p->Label(a).forEach([&](int i, QLabel* l) { s.cells[item(a, i)] = l->text(); });
  };
  auto takeOne = [&](const char* n) {
    if (auto* l = qobject_cast<QLabel*>(p->widget(QString::fromLatin1(n))))
      s.cells[QString::fromLatin1(n)] = l->text();
  };
  auto top = [&](const QString& n) {
    QWidget* w = p->widget(n);
    return w ? w->mapToGlobal(QPoint(0, 0)).y() : INT_MIN;
  };
  switch (k) {
    case Kind::NEW:
      for (const char* a : {"Text1", "Text3", "Text4", "Text9", "Text6"}) takeTexts(a);
      takeLabels("Label4");
      for (int a = 0; a < 7; ++a)
        if (QWidget* pic = p->widget(item("Picture7", a)))
          s.cells[item("Picture7", a)] = pic->toolTip();
      break;
    case Kind::ART: {
      takeTexts("Text10");
      takeTexts("Text29");
      for (const char* n : {"Label31", "Label32", "Label33", "Label26"}) takeOne(n);
      const int marker =
          top(s.artMan ? QStringLiteral("Picture29(12)") : QStringLiteral("Picture29(14)"));
      const int rows = s.artMan ? 6 : 4;
      for (int r = 0; r < rows && s.artRow < 0; ++r)
        if (top(item("Text28", s.artMan ? 6 * r : 42 + 6 * r)) == marker) s.artRow = r;
      break;
    }
    case Kind::EST: {
      for (const char* a : {"Text12", "Text14", "Text16", "Text18", "Text15"}) takeTexts(a);
      if (QWidget* m = p->widget(QStringLiteral("Picture30(0)")))
        s.estPreliminary = m->palette().color(QPalette::Window) == QColor(255, 255, 0);
      break;
    }
    case Kind::KAT: {
      // The ranking of the group selected now, not of the one the board opened on.
      takeSelection(false);
      for (const char* a : {"Text23", "Text24", "Text25"}) takeTexts(a);
      const int marker = top(QStringLiteral("Picture29(10)"));
      for (int r = 1; r <= 3 && !s.kataRound; ++r)
        if (top(item("Label23", r)) == marker) s.kataRound = r;
      const Board* b = board(Kind::KAT);
      Source probe = s;
      if (!probe.kataRound) probe.kataRound = b ? b->model.kataRound : 1;
      readKata(probe);
      s.kataGroupName = probe.kataGroupName;
      s.kataNames = probe.kataNames;
      s.ranking = probe.ranking;
      break;
    }
    case Kind::OFP:
      takeTexts("Text11");
      takeLabels("Label13");
      takeOne("Label16");
      takeOne("Label18");
      break;
    case Kind::AER:
      for (const char* a : {"Text20", "Text21", "Text22"}) takeTexts(a);
      break;
  }
  return s;
}

void attachPanel() {
  scoring::ScorePanel* p = scoring::ScorePanel::get();
  if (!p) return;
  // The switch itself is the panel's: it shows and unloads the boards by
  // their commands. Here the boards are only made available.
  auto* c5 = qobject_cast<QCheckBox*>(p->widget(QStringLiteral("Check5")));
  auto* c3 = qobject_cast<QPushButton*>(p->widget(QStringLiteral("Command3")));
  if (!c5 || !c3 || c3->property("boardsAttached").toBool()) return;
  c3->setProperty("boardsAttached", true);
  c5->setEnabled(true);
  QObject::connect(c3, &QPushButton::clicked, c3,
                   [] { core::commands().run(cmd::Command3_Click); });
}

void registerCommands(core::Commands& c) {
  const std::pair<const char*, Kind> names[] = {
      {cmd::frmMonitorNEW, Kind::NEW}, {cmd::frmMonitor, Kind::ART},
      {cmd::frmMonitorEST, Kind::EST}, {cmd::frmMonitorKAT, Kind::KAT},
      {cmd::frmMonitorOFP, Kind::OFP}, {cmd::frmMonitorAER, Kind::AER}};
  for (const auto& [name, kind] : names) {
    const Kind k = kind;
    c.set(QString::fromLatin1(name), std::function<void()>([k] { showBoard(k); }));
  }
  c.set(cmd::Command3_Click, std::function<void()>([] { refreshBoard(currentKind()); }));
  c.set(cmd::UnloadMonitors, std::function<void()>([] { unloadAll(); }));
}

}  // namespace boards
