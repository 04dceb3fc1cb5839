/*
 * Reads athletes or teams from one sheet of a spreadsheet and appends the ticked ones to the
 * builder's list. openWorkbook() reads the file into book_, Preview() turns the chosen sheet into
 * rows of the preview model by the column map and the year limits, and LoadToList() copies the
 * ticked rows over. The mode, derived from the builder's team settings at construction, decides
 * which controls are locked or shown. bookStamp_ travels with book_ and tells Preview() whether
 * the file on disk must be read again. New column or year choices reach the table at the next
 * refresh.
 */
#include "groups/import/frmopenfile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "core/cardbar.h"
#include "core/settingkeys.h"
#include "groups/flowlogic.h"
#include "groups/frmlist.h"
#include "groups/import/frmhelpaer.h"
#include "groups/import/listread.h"
#include "office/sheetreader.h"
#include "platform/dialogs.h"
#include "platform/settings.h"
#include "platform/strings.h"
#include "platform/twips.h"

namespace groups {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::twips;

namespace {

using platform::S;
// Highest row number offered in the two row boxes; the saved column map is parsed with the same
// limit, so its indexes fit the boxes.
constexpr int kRows = 999;

void warn(const QString& text, QWidget* parent) {
  platform::msgBox(text, Buttons::Ok, Icon::Exclamation, QString(), parent);
}

// The order is fixed: index i names the same parameter in Text2, Combo2, Check2 and in the column
// and flag lists of the saved map. Reordering the names would give saved maps another meaning.
const char* kParamNames[kListParams] = {
    "Имя спортсмена", "Год рождения", "Город",    "Клуб (спорт. общество)",
    "Тренер",         "Разряд",       "Подгруппа"};

// Flag of the column map to check state: 2 is partial, 1 is ticked, anything else is unticked.
// columnMap() does the reverse, so the two must change together.
Qt::CheckState stateOf(int flag) {
  return flag == 2 ? Qt::PartiallyChecked : flag == 1 ? Qt::Checked : Qt::Unchecked;
}

}  // namespace

// build() has to come first, because Form_Load() fills and connects the widgets it creates.
frmOpenFile::frmOpenFile(frmList* builder)
    : core::Card(builder), builder_(builder), book_(std::make_unique<office::SheetReader>()) {
  setObjectName(QStringLiteral("frmOpenFile"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  build();
  Form_Load();
}

// Defined here, where SheetReader is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
frmOpenFile::~frmOpenFile() = default;

// Creates the widgets and layouts without any data or connections; those follow in Form_Load().
void frmOpenFile::build() {
  auto* root = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  core::addSaveExit(*bar, Command1, S("Сохранить список"));
  bar->addStretch();
  root->addLayout(bar);

  QGroupBox* fFile = core::fileBox(S("Файл\\Лист :"), Text1, Command2, S("Выбрать файл Excel"));
  // The cast relies on fileBox() laying its group out in a QHBoxLayout; the sheet box joins the
  // file name in that row.
  auto* hf = static_cast<QHBoxLayout*>(fFile->layout());
  Combo1 = new QComboBox;
  Combo1->setObjectName(QStringLiteral("Combo1"));
  Combo1->setEnabled(false);
  Combo1->setMinimumContentsLength(14);
  hf->addWidget(new QLabel(S("Лист:")));
  hf->addWidget(Combo1);
  root->addWidget(fFile);

  auto* mid = new QHBoxLayout;
  QStringList names;
  for (const char* n : kParamNames) names << S(n);
  // columnGrid() fills the three arrays with one entry per parameter, and the cast below relies on
  // its layout being a QGridLayout.
  QGroupBox* fCols = core::columnGrid(names, 2, Text2, Combo2, Check2);
  auto* gc = static_cast<QGridLayout*>(fCols->layout());
  gc->setVerticalSpacing(2);
  // The name column can't be ticked or unticked by the user; its state comes from the saved map.
  Check2[0]->setEnabled(false);
  gc->setRowStretch(kListParams + 1, 1);
  mid->addWidget(fCols, 1);

  auto* right = new QVBoxLayout;
  auto* fRows = new QGroupBox(S("Загружать строки:"));
  auto* hr = new QHBoxLayout(fRows);
  for (int i = 0; i < 2; ++i) {
    Combo3[size_t(i)] = new QComboBox;
    Combo3[size_t(i)]->setObjectName(QStringLiteral("Combo3(%1)").arg(i));
  }
  hr->addWidget(new QLabel(S("с:")));
  hr->addWidget(Combo3[0]);
  hr->addWidget(new QLabel(S("по:")));
  hr->addWidget(Combo3[1]);
  right->addWidget(fRows);

  auto* fGroup = new QGroupBox(S("Настройки группы"));
  auto* vg = new QVBoxLayout(fGroup);
  auto* fYears = new QGroupBox(S("Год с / по"));
  auto* hy = new QHBoxLayout(fYears);
  for (int i = 0; i < 2; ++i) {
    Combo4[size_t(i)] = new QComboBox;
    Combo4[size_t(i)]->setObjectName(QStringLiteral("Combo4(%1)").arg(i));
    Combo4[size_t(i)]->setEditable(true);
    // NoInsert keeps typed years out of the drop-down list.
    Combo4[size_t(i)]->setInsertPolicy(QComboBox::NoInsert);
    // Digits only. The star also admits an empty box, so the text need not hold a year when
    // Preview() reads it.
    Combo4[size_t(i)]->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    hy->addWidget(Combo4[size_t(i)]);
  }
  vg->addWidget(fYears);
  auto* fChoose = new QGroupBox(S("Выбирать из списка"));
  Check4 = new QCheckBox(S("Только указанный год"));
  Check4->setObjectName(QStringLiteral("Check4"));
  (new QVBoxLayout(fChoose))->addWidget(Check4);
  vg->addWidget(fChoose);
  auto* fSub = new QGroupBox(S("Подгруппа"));
  auto* hs = new QHBoxLayout(fSub);
  hs->addWidget(new QLabel(S("Подгруппа (A,B,C):")));
  Combo5 = new QComboBox;
  Combo5->setObjectName(QStringLiteral("Combo5"));
  Combo5->setEditable(true);
  Combo5->setInsertPolicy(QComboBox::NoInsert);
  hs->addWidget(Combo5);
  vg->addWidget(fSub);
  right->addWidget(fGroup);

  Frame12 = new QGroupBox(S("Спортивная Аэробика"));
  Frame12->setObjectName(QStringLiteral("Frame12"));
  Command4 = new QPushButton(S("Краткая инструкция по загрузке"));
  Command4->setObjectName(QStringLiteral("Command4"));
  (new QVBoxLayout(Frame12))->addWidget(Command4);
  // Hidden until Form_Load() knows the mode; it shows this frame for aerobics, and Frame11 below
  // for the aesthetic mode.
  Frame12->hide();
  right->addWidget(Frame12);
  Frame11 = new QGroupBox(S("Возрастная категория"));
  Frame11->setObjectName(QStringLiteral("Frame11"));
  auto* v11 = new QVBoxLayout(Frame11);
  Combo6 = new QComboBox;
  Combo6->setObjectName(QStringLiteral("Combo6"));
  Check5 = new QCheckBox(S("Короткая программа"));
  Check5->setObjectName(QStringLiteral("Check5"));
  v11->addWidget(Combo6);
  v11->addWidget(Check5);
  Frame11->hide();
  right->addWidget(Frame11);
  right->addStretch();
  mid->addLayout(right);
  root->addLayout(mid);

  auto* fPrev = new QGroupBox(S("Предварительный просмотр"));
  auto* vp = new QVBoxLayout(fPrev);
  auto* hp = new QHBoxLayout;
  Command3 =
      new QPushButton(style()->standardIcon(QStyle::SP_BrowserReload), S("Обновить таблицу"));
  Command3->setObjectName(QStringLiteral("Command3"));
  // A push button in a dialog is auto-default, so Enter in one of the boxes could otherwise start
  // a refresh.
  Command3->setAutoDefault(false);
  Label3 = new QLabel;
  Label3->setObjectName(QStringLiteral("Label3"));
  ProgressBar1 = new QProgressBar;
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setMaximumWidth(twips(2400));
  ProgressBar1->hide();
  hp->addWidget(Command3);
  hp->addWidget(Label3, 1);
  hp->addWidget(ProgressBar1);
  vp->addLayout(hp);
  ListView1 = new QTreeView;
  ListView1->setObjectName(QStringLiteral("ListView1"));
  preview_ = new PreviewModel(ListView1);
  ListView1->setModel(preview_);
  ListView1->setRootIsDecorated(false);
  // Lets the view take one row's height for the whole table instead of measuring row by row, which
  // matters for long lists.
  ListView1->setUniformRowHeights(true);
  vp->addWidget(ListView1, 1);
  auto* ho = new QHBoxLayout;
  Option2[0] = new QRadioButton(S("Отметить всех (будут загружены только отмеченные)"));
  Option2[0]->setObjectName(QStringLiteral("Option2(0)"));
  Option2[1] = new QRadioButton(S("Снять все отметки"));
  Option2[1]->setObjectName(QStringLiteral("Option2(1)"));
  ho->addWidget(Option2[0]);
  ho->addWidget(Option2[1]);
  ho->addStretch();
  vp->addLayout(ho);
  root->addWidget(fPrev, 1);

  // Carried from the builder and back; never shown.
  Check3 = new QCheckBox(S("Групповое выступление"), this);
  Check3->setObjectName(QStringLiteral("Check3"));
  // Radio buttons with the same parent exclude one another. This pair belongs to the dialog and
  // Option2 to the preview frame, so the two choices stay independent.
  Option1[0] = new QRadioButton(S("По году"), this);
  Option1[0]->setObjectName(QStringLiteral("Option1(0)"));
  Option1[1] = new QRadioButton(S("По разряду"), this);
  Option1[1]->setObjectName(QStringLiteral("Option1(1)"));
  // These three are in no layout; as children of the dialog they would appear in its top left
  // corner without hide().
  for (QWidget* w : std::initializer_list<QWidget*>{Check3, Option1[0], Option1[1]}) w->hide();
}

// Sets the starting values first and connects the signals last. Connected earlier, the handlers
// would answer to the setup itself: setting the first year, for instance, would overwrite the
// second.
void frmOpenFile::Form_Load() {
  const TeamSettings team = builder_->teamSettings();
  mode_ = importMode(team);
  setWindowTitle(mode_.caption);

  // The default map serves twice: as the setting's value when none is stored, and as the parser's
  // fallback.
  const ColumnMap m = parseColumnMap(
      platform::settings::read(core::keys::ColString, QString::fromLatin1(kDefaultListMap)),
      kListParams, kDefaultListMap, kRows);
  for (int i = 0; i < kListParams; ++i) {
    // Entry c sits at index c - 1, so the map holds zero-based indexes: index 0 is the first
    // column.
    for (int c = 1; c <= kMaxColumn; ++c) Combo2[size_t(i)]->addItem(columnEntry(c));
    Combo2[size_t(i)]->setCurrentIndex(m.column[size_t(i)]);
    Check2[size_t(i)]->setCheckState(stateOf(m.flag[size_t(i)]));
  }
  // This extra entry shifts the "to" box by one against the "from" box. Row 5 is index 4 in
  // Combo3[0] but index 5 in Combo3[1], where index 0 means up to the empty row.
  Combo3[1]->addItem(S("До пустой строки"));
  for (int r = 1; r <= kRows; ++r) {
    Combo3[0]->addItem(QString::number(r));
    Combo3[1]->addItem(QString::number(r));
  }
  Combo3[0]->setCurrentIndex(m.firstIndex);
  Combo3[1]->setCurrentIndex(m.lastIndex);

  // Birth years from three to forty years back, newest first: in 2024 the list runs from 2021 down
  // to 1984.
  const int y = QDate::currentDate().year();
  for (QComboBox* c : Combo4)
    for (int v = y - 3; v >= y - 40; --v) c->addItem(QString::number(v));
  Combo5->addItems({QString(), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                    QStringLiteral("D"), QStringLiteral("E"), QStringLiteral("F")});
  // Must follow the filling of the boxes, since the first entry added to an empty combo box
  // becomes its current text and would replace the builder's value.
  takeBuilderSettings();
  Option1[0]->setChecked(builder_->Option1[0]->isChecked());
  Option1[1]->setChecked(builder_->Option1[1]->isChecked());
  Option2[0]->setChecked(true);

  // The mode of this opening: never one carried over from an earlier one.
  Check3->setChecked(builder_->Check3->isChecked());
  // The mode overrides the birth year flag that the saved map has just put into this box.
  Check2[1]->setCheckState(stateOf(mode_.yearFlag));
  Check2[1]->setEnabled(!mode_.yearLocked);
  Check4->setChecked(mode_.onlyYear);
  Text2[0]->setText(mode_.nameCaption);
  // Combo6 and the builder's Combo9 are matched by index alone, so both have to list the
  // categories in the same order.
  if (mode_.aesthetic) {
    for (const EstItem& e : estCategories(y)) Combo6->addItem(e.text);
    Combo6->setCurrentIndex(builder_->Combo9->currentIndex());
    Check5->setChecked(builder_->Check7->isChecked());
    Frame11->show();
  }
  Frame12->setVisible(mode_.aerobics);
  // Runs after the mode has changed the year flag, so the column boxes follow the final ticks and
  // not the saved ones.
  for (int i = 0; i < kListParams; ++i) {
    const bool on = Check2[size_t(i)]->checkState() != Qt::Unchecked;
    Combo2[size_t(i)]->setEnabled(on);
    Text2[size_t(i)]->setEnabled(on);
  }
  RenHeaders();
  if (Check3->isChecked())
    MakeLabel();
  else
    setStatus(S(" Выберите файл для загрузки"), palette().color(QPalette::ButtonText));

  for (int i = 0; i < kListParams; ++i)
    connect(Check2[size_t(i)], &QCheckBox::clicked, this, [this, i] {
      const bool on = Check2[size_t(i)]->checkState() != Qt::Unchecked;
      Combo2[size_t(i)]->setEnabled(on);
      Text2[size_t(i)]->setEnabled(on);
    });
  connect(Check3, &QCheckBox::clicked, this, [this] { groupFlagRule(); });
  // This box and Combo6 write to the builder at once, not on loading, so closing the window
  // without a load keeps the change there.
  connect(Check5, &QCheckBox::clicked, this, [this](bool on) { builder_->Check7->setChecked(on); });
  connect(Combo6, &QComboBox::activated, this,
          [this](int i) { builder_->Combo9->setCurrentIndex(i); });
  // A new first year is copied into the second, making a range of one year. To get a wider range
  // the second year has to be set after the first.
  connect(Combo4[0], &QComboBox::currentTextChanged, this,
          [this](const QString& t) { Combo4[1]->setCurrentText(t); });
  connect(Command2, &QToolButton::clicked, this, [this] { openWorkbook(); });
  connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
  connect(Command4, &QPushButton::clicked, this, [this] {
    frmHelpAER help(this);
    // exec() returns when the help closes; the years and subgroup are then taken from the builder
    // again, replacing what was typed here.
    help.exec();
    takeBuilderSettings();
  });
  // Ticks live in the model, so its change signal is what keeps the ticked number in the label
  // current.
  connect(preview_, &QAbstractItemModel::dataChanged, this, [this] { MakeLabel(); });
  for (QRadioButton* o : Option2)
    connect(o, &QRadioButton::clicked, this,
            [this] { preview_->tickAll(Option2[0]->isChecked()); });
  connect(Command1[0], &QToolButton::clicked, this, [this] {
    // The column map is stored before the load is tried, so the user's choice is kept even when
    // LoadToList() refuses or is stopped.
    SaveColumns();
    if (LoadToList()) accept();
  });
  connect(Command1[1], &QToolButton::clicked, this, &QDialog::reject);
  resize(twips(9720) + 200, twips(10200));
}

// The first year must be set before the second: once the signals are connected, a change of
// Combo4[0] overwrites Combo4[1].
void frmOpenFile::takeBuilderSettings() {
  Combo4[0]->setCurrentText(builder_->Combo1->currentText());
  Combo4[1]->setCurrentText(builder_->Combo2->currentText());
  Combo5->setCurrentText(builder_->Combo5->currentText());
}

// Switches between athletes and groups. With the flag on, the birth year is unticked but may be
// ticked again, and its column box is off; with it off, the year is partially ticked and locked.
// The name caption changes before RenHeaders(), which reads it from Text2[0].
void frmOpenFile::groupFlagRule() {
  const bool on = Check3->isChecked();
  Check2[1]->setCheckState(on ? Qt::Unchecked : Qt::PartiallyChecked);
  Check2[1]->setEnabled(on);
  Combo2[1]->setEnabled(!on);
  Text2[1]->setEnabled(!on);
  Check4->setChecked(!on);
  Text2[0]->setText(on ? S("Название команды") : S("Имя спортсмена"));
  RenHeaders();
  MakeLabel();
}

// Column 0 is the row number, so parameter i appears in column i + 1. The first parameter takes
// its title from Text2[0], as that reads differently for athletes and teams.
void frmOpenFile::RenHeaders() {
  QStringList h{S("№")};
  for (int i = 0; i < kListParams; ++i) h << (i == 0 ? Text2[0]->text() : S(kParamNames[i]));
  preview_->setHeaders(h);
  ListView1->setColumnWidth(0, 60);
  ListView1->setColumnWidth(1, 220);
}

// Collects the map in the form that formatColumnMap() stores and Preview() uses. A column box
// without a choice gives -1, which is passed on.
ColumnMap frmOpenFile::columnMap() const {
  ColumnMap m;
  for (int i = 0; i < kListParams; ++i) {
    m.column.push_back(Combo2[size_t(i)]->currentIndex());
    const Qt::CheckState s = Check2[size_t(i)]->checkState();
    m.flag.push_back(s == Qt::PartiallyChecked ? 2 : s == Qt::Checked ? 1 : 0);
  }
  // An empty selection is -1 and becomes 0: the first row for "from", and "up to the empty row"
  // for "to".
  m.firstIndex = std::max(0, Combo3[0]->currentIndex());
  m.lastIndex = std::max(0, Combo3[1]->currentIndex());
  return m;
}

void frmOpenFile::SaveColumns() {
  platform::settings::write(core::keys::ColString, formatColumnMap(columnMap()));
}

// The colour goes into a copy of the label's own palette, so its other roles stay as they are.
void frmOpenFile::setStatus(const QString& text, const QColor& color) {
  Label3->setText(text);
  QPalette p = Label3->palette();
  p.setColor(QPalette::WindowText, color);
  Label3->setPalette(p);
}

int frmOpenFile::tickedCount() const { return preview_->tickedCount(); }

// Counts the rows held in the preview, not those in the file; with no rows it shows the red hint
// instead.
void frmOpenFile::MakeLabel() {
  const QString word = Check3->isChecked() ? S("команд: ") : S("спортсменов: ");
  const int rows = preview_->count();
  if (rows > 0)
    setStatus(S(" Предварительно загружено ") + word + QString::number(rows) + S(". Отмечено ") +
                  QString::number(tickedCount()),
              QColor(0x00, 0x80, 0x00));
  else
    setStatus(S(" Список пуст. Проверьте настройки! (или закройте все файлы Excel и заново "
                "загрузите)"),
              Qt::red);
}

// ---------------------------------------------------------------- file

void frmOpenFile::openWorkbook(const QString& chosen) {
  // The notes on how to write pairs and groups come before the file is chosen, and also when the
  // caller passes a path.
  const TeamSettings t = builder_->teamSettings();
  const QString tail = S("Год рождения в файле не указывать, он автоматически проставится как "
                         "самый старший из указанного диапазона. ") +
                       S("Год можно будет изменить в карточке команды.");
  if (t.discipline == 6 && t.manType == 1)
    warn(S("Внимание! Оба спортсмена смешанной пары должны быть указаны в одной ячейке, через "
           "запятую. Пример:\r\rИванов Сергей, Петрова Анна\rСидоров Павел, Орлова Мария\r\r") +
             tail,
         this);
  else if (t.discipline == 7 && t.kataType == 1)
    warn(S("Внимание! Все спортсмены группы должны быть указаны в одной ячейке, через запятую. "
           "Пример:\r\rИванов Сергей, Петров Олег, Сидоров Павел\r\r") +
             tail,
         this);
  const QString path = chosen.isEmpty()
                           ? platform::openFileName(this, QStringLiteral("Open"), QString(),
                                                    S("Файл (*.xls *.xlsx *.xlsm *.ods *.csv)"))
                           : chosen;
  // A cancelled file dialog gives an empty path; the workbook read before, its sheets and the file
  // name then stay.
  if (path.isEmpty()) return;
  Combo1->setEnabled(false);
  // A file that fails to read gives nothing to choose from; an earlier
  // choice stays as it was.
  auto fail = [this](const QString& text) {
    warn(text, this);
    // Sheets in the box belong to the workbook read earlier, which is still in book_, so the box
    // becomes usable again only if it has some.
    Combo1->setEnabled(Combo1->count() > 0);
  };
  if (!office::SheetReader::canRead(path)) {
    fail(S("Не удалось открыть файл ") + QDir::toNativeSeparators(path));
    return;
  }
  // Reads into a separate reader. book_ is replaced only after success, so a failed or cancelled
  // read leaves the earlier workbook working.
  auto book = std::make_unique<office::SheetReader>();
  // Taken before the read: if the file is saved while it is being read, the stamp no longer
  // matches and Preview() reads it again.
  const FileStamp stamp = FileStamp::of(path);
  if (const office::ReadResult res = readListFile(*book, path, this); !res) {
    if (res.error == office::ReadError::Cancelled)
      Combo1->setEnabled(Combo1->count() > 0);
    else
      fail(res.message);
    return;
  }
  book_ = std::move(book);
  bookStamp_ = stamp;
  Combo1->clear();
  // Sheets are numbered from 1 and the box from 0, hence the + 1 in Preview().
  for (int s = 1; s <= book_->sheetCount(); ++s) Combo1->addItem(book_->sheetName(s));
  if (Combo1->count() > 0) Combo1->setCurrentIndex(0);
  Combo1->setEnabled(true);
  Text1->setText(QDir::toNativeSeparators(path));
  setStatus(S(" Выполните настройки и нажмите 'Обновить таблицу'"),
            palette().color(QPalette::ButtonText));
}

// ---------------------------------------------------------------- preview

void frmOpenFile::Command3_Click() {
  // Only the missing file is checked here. MakeLabel() runs after Preview() however that ended, so
  // the "reading" text never stays behind.
  if (Text1->text().isEmpty()) {
    warn(S("Не выбран файл Excel для загрузки!"), this);
    Command2->setFocus();
    return;
  }
  setStatus(S(" Чтение файла..."), palette().color(QPalette::ButtonText));
  Preview();
  MakeLabel();
}

// Gathers the controls into one request, reads the file again if needed and replaces the table's
// rows. The request is complete before the work leaves this thread, so the worker needs no
// widgets.
void frmOpenFile::Preview() {
  if (Combo1->count() == 0 || Text1->text().isEmpty()) return;
  PreviewRequest r;
  r.map = columnMap();
  r.sheet = Combo1->currentIndex() + 1;
  int from = int(leadingNumber(Combo4[0]->currentText()));
  int to = int(leadingNumber(Combo4[1]->currentText()));
  // A reversed range is turned round and shown that way: 2012 to 2008 becomes 2008 to 2012. The
  // blocker stops the change of Combo4[0] from copying 2008 into Combo4[1] before its own value is
  // written.
  if (to < from) {
    std::swap(from, to);
    const QSignalBlocker hold(Combo4[0]);
    Combo4[0]->setCurrentText(QString::number(from));
    Combo4[1]->setCurrentText(QString::number(to));
  }
  r.yearFrom = from;
  r.yearTo = to;
  r.onlyYear = Check4->isChecked();
  r.subgroup = Combo5->currentText();
  r.groupFlag = Check3->isChecked();
  r.team = builder_->teamSettings();
  r.teamMembers = mode_.teamMembers;

  // The file is read afresh when it was saved since it was read, so a list
  // edited meanwhile is seen.
  const QString path = QDir::fromNativeSeparators(Text1->text());
  if (!office::SheetReader::canRead(path)) {
    // Old rows are dropped, so a list from a file that can no longer be read can't be loaded.
    preview_->setRows({});
    Option2[0]->setChecked(true);
    warn(S("Не удалось открыть файл ") + Text1->text(), this);
    return;
  }
  const FileStamp stamp = FileStamp::of(path);
  // The workbook in memory is reused only while it is open, comes from the same path and has the
  // same stamp; a change of columns or years alone costs no new read.
  const bool readAgain = !book_ || !book_->isOpen() || book_->path() != path || stamp != bookStamp_;
  // A range of 0 to 0 makes the bar a busy indicator, as the length of the work isn't known.
  ProgressBar1->setRange(0, 0);
  ProgressBar1->show();
  // The read and the rows formatted from it, off this thread, with "Отмена"
  // and Escape as the stop; a stop leaves the table as it was.
  std::vector<PreviewRow> rows;
  const office::ReadResult res = loadPreview(book_, readAgain, path, r, rows, this);
  ProgressBar1->hide();
  if (readAgain && book_) bookStamp_ = stamp;
  if (res.error == office::ReadError::Cancelled) return;
  // Errors other than a stop still replace the table with the rows that came back, and the message
  // follows.
  preview_->setRows(std::move(rows));
  // setChecked() doesn't emit clicked, so tickAll() isn't run and the ticks set with the rows
  // stand.
  Option2[0]->setChecked(true);
  if (!res) warn(res.message, this);
}

// ---------------------------------------------------------------- loading

ImportSettings frmOpenFile::importSettings() const {
  // Takes the age limits from the builder's controls as they are now. A label that holds no number
  // gives 0.
  ImportSettings s;
  s.team = builder_->teamSettings();
  s.aerAge = builder_->Combo11->currentIndex();
  s.aerFrom = builder_->Label12[0]->text().toInt();
  s.aerTo = builder_->Label12[1]->text().toInt();
  s.kataAge = builder_->Combo13->currentIndex();
  const auto kat = katAgeGroups(QDate::currentDate().year());
  // Without a valid choice, such as index -1, the two limits keep their initial values.
  if (s.kataAge >= 0 && s.kataAge < int(kat.size())) {
    s.kataFrom = kat[size_t(s.kataAge)].from;
    s.kataTo = kat[size_t(s.kataAge)].to;
  }
  return s;
}

// Refuses without a file, rows or ticks, then appends the ticked rows in table order. False keeps
// the window open.
bool frmOpenFile::LoadToList() {
  if (Text1->text().isEmpty()) {
    warn(S("Не выбран файл Excel для загрузки!"), this);
    Command2->setFocus();
    return false;
  }
  if (preview_->count() == 0) {
    warn(S("Список для загрузки пуст! Проверьте настройки, и нажмите 'Обновить таблицу'"), this);
    return false;
  }
  if (tickedCount() == 0) {
    warn(S("Нет отмеченных для загрузки!"), this);
    return false;
  }
  // A reference to the builder's own list, so clearing and adding take effect at once. Answering
  // No keeps the entries and appends after them.
  BuilderList& list = builder_->list();
  if (!list.empty() &&
      platform::msgBox(S("В списке спортсменов уже есть записи. Очистить список?"), Buttons::YesNo,
                       Icon::Question, QString(), this) == Answer::Yes)
    list.clear();

  // One birth year serves all teams of this load, so it is worked out once before the loop; for
  // single athletes it stays empty.
  const ImportSettings settings = importSettings();
  const QString year =
      mode_.teamMembers ? memberBirthYear(settings, Combo4[0]->currentText()) : QString();
  const TeamSettings& t = settings.team;
  const QString kindText = t.discipline == 5   ? builder_->Combo10->currentText()
                           : t.discipline == 6 ? builder_->Combo12->currentText()
                                               : builder_->Combo14->currentText();
  // Room for every ticked row at once: a list that grows by doubling
  // holds two copies of itself while it moves.
  list.reserve(list.count() + preview_->tickedCount());
  int loaded = 0;
  for (int i = 0; i < preview_->count(); ++i) {
    if (!preview_->ticked(i)) continue;
    const PreviewRow& p = preview_->rows()[size_t(i)];
    if (mode_.teamMembers) {
      const QStringList parts = splitMembers(p.cells[0]);
      // Asks when the name cell doesn't give the expected number of members, be it too few or too
      // many. With 2 expected and 3 names found, mid(2) leaves the third to be named as staying
      // out.
      if (parts.size() != mode_.expected) {
        QString q = S("Количество спортсменов в группе не соответствует заявленной дисциплине (") +
                    kindText + S(") ") + S("или неверный формат записи!") + QLatin1Char('\r') +
                    S("Строка ") + QString::number(i + 1) + S(" ,запись: ") + p.cells[0] +
                    QLatin1Char('\r');
        // A team never takes more members than its slots: say who stays out.
        if (parts.size() > mode_.expected) {
          QStringList extra;
          for (const QString& x : parts.mid(mode_.expected)) extra << trimSpaces(x);
          q += S("Не войдут в состав: ") + extra.join(QStringLiteral(", ")) + QLatin1Char('\r');
        }
        q += S("Продолжить загрузку?");
        if (platform::msgBox(q, Buttons::YesNo, Icon::Question, QString(), this) != Answer::Yes) {
          // Rows added before this one stay in the list, so it is shown as it now stands, while
          // the builder's settings and LoadOK aren't touched.
          builder_->showList();
          return false;
        }
      }
    }
    list.add(builderRowOf(p, mode_.teamMembers, year, mode_.expected));
    ++loaded;
  }

  // Years, grouping, group flag and subgroup go back only after the whole loop, so a stopped load
  // leaves the builder's own values alone.
  builder_->Combo1->setCurrentText(Combo4[0]->currentText());
  builder_->Combo2->setCurrentText(Combo4[1]->currentText());
  builder_->Option1[0]->setChecked(Option1[0]->isChecked());
  builder_->Option1[1]->setChecked(Option1[1]->isChecked());
  builder_->Check3->setChecked(Check3->isChecked());
  builder_->Combo5->setCurrentText(Combo5->currentText());
  const QString word = loadCountWord(t, Check3->isChecked());
  builder_->FillOrder();
  builder_->showList();
  platform::msgBox(S("Загрузка завершена. Загружено ") + word + QString::number(loaded),
                   Buttons::Ok, Icon::Information, QString(), this);
  builder_->LoadOK = true;
  // With the preview empty, another call is refused and can't append the same rows twice.
  preview_->setRows({});
  return true;
}

}  // namespace groups
