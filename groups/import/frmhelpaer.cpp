/*
 * Shows a help dialog that explains how a sheet of aerobics teams is laid out for loading. The
 * constructor builds a white page of texts and three pictures; the pictures come from static
 * methods that pass fixed sample data to one common table painter. Layouts arrange the inside of
 * the page, while the frame, the page and the button are placed by hand in resizeEvent. The sample
 * teams recur in the pictures, so a change to one has to be carried to the others.
 */
#include "groups/import/frmhelpaer.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/strings.h"
#include "platform/twips.h"

namespace groups {

using platform::twips;

namespace {

using platform::S;

// A small grid of cells with a header row, as a spreadsheet shows it.
QPixmap table(const QStringList& heads, const std::vector<QStringList>& rows,
              const std::vector<int>& widths, const QColor& headFill) {
  const int h = 20;
  // drawRect with a one-pixel pen paints one pixel beyond the cell's width and height, so the
  // picture is one pixel larger each way. Widths of 24, 300, 80, 90 and 110 with two rows give 605
  // by 61.
  int w = 1;
  for (int c : widths) w += c;
  QPixmap pm(w, h * int(rows.size() + 1) + 1);
  pm.fill(Qt::white);
  QPainter p(&pm);
  QFont f = p.font();
  // A size in pixels keeps the text in proportion to the fixed 20-pixel rows, whatever the
  // screen's resolution.
  f.setPixelSize(11);
  p.setFont(f);
  auto row = [&](int r, const QStringList& cells, bool head) {
    int x = 0;
    for (size_t c = 0; c < widths.size(); ++c) {
      const QRect cell(x, r * h, widths[c], h);
      // The fill goes first, as it would otherwise cover the border and the text.
      if (head) p.fillRect(cell, headFill);
      p.setPen(QColor(0xB0, 0xB0, 0xB0));
      p.drawRect(cell);
      p.setPen(Qt::black);
      // value() gives an empty string past the end of the list, so a row with fewer cells than
      // columns is drawn with blanks.
      p.drawText(cell.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft,
                 cells.value(qsizetype(c)));
      x += widths[c];
    }
  };
  row(0, heads, true);
  for (size_t r = 0; r < rows.size(); ++r) row(int(r) + 1, rows[r], false);
  return pm;
}

// The label is made without a parent; the layout it is added to hands it to the page, which then
// deletes it.
QLabel* text(const QString& t, Qt::Alignment a = Qt::AlignLeft) {
  auto* l = new QLabel(t);
  l->setWordWrap(true);
  l->setAlignment(a);
  return l;
}

QLabel* picture(const QPixmap& pm) {
  auto* l = new QLabel;
  l->setPixmap(pm);
  l->setAlignment(Qt::AlignCenter);
  return l;
}

}  // namespace

QPixmap frmHelpAER::sheetPicture() {
  return table({QString(), S("A"), S("B"), S("C"), S("D")},
               {{S("1"), S("Иванова Анна, Петрова Ольга, Смирнова Вера"), S("Москва"),
                 S("СДЮСШОР-1"), S("Кузнецова Т.А.")},
                {S("2"), S("Орлова Мария, Соколова Ирина, Попова Дарья"), S("Тверь"), S("Олимп"),
                 S("Морозова Е.В.")}},
               {24, 300, 80, 90, 110}, QColor(0xE8, 0xE8, 0xE8));
}

// The ticked rows agree with sheetPicture: team in A, city in B, club in C, coach in D. The check
// boxes are plain characters drawn as text.
QPixmap frmHelpAER::columnsPicture() {
  return table({S("Загружаемый параметр"), S("№ столбца"), S("Загружать")},
               {{S("Состав команды"), S("1 (A)"), S("▣")},
                {S("Год рождения"), S("2 (B)"), S("☐")},
                {S("Город"), S("2 (B)"), S("☑")},
                {S("Клуб (спорт. общество)"), S("3 (C)"), S("☑")},
                {S("Тренер"), S("4 (D)"), S("☑")},
                {S("Разряд"), S("6 (F)"), S("☐")},
                {S("Подгруппа"), S("7 (G)"), S("☐")}},
               {160, 70, 70}, QColor(0xD4, 0xD0, 0xC8));
}

// Repeats the two teams of sheetPicture as rows of the builder's list, with the year left blank.
QPixmap frmHelpAER::teamListPicture() {
  return table({S("№"), S("Состав Команды"), S("Год"), S("Город"), S("Клуб")},
               {{S("1"), S("Иванова Анна, Петрова Ольга, Смирнова Вера"), QString(), S("Москва"),
                 S("СДЮСШОР-1")},
                {S("2"), S("Орлова Мария, Соколова Ирина, Попова Дарья"), QString(), S("Тверь"),
                 S("Олимп")}},
               {28, 290, 40, 70, 90}, QColor(0xD4, 0xD0, 0xC8));
}

frmHelpAER::frmHelpAER(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmHelpAER"));
  setWindowTitle(S("Краткая инструкция по загрузке команд Спортивной Аэробики"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  Frame1 = new QFrame(this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Frame1->setFrameShape(QFrame::StyledPanel);
  Page = new QWidget(Frame1);
  Page->setObjectName(QStringLiteral("Page"));
  // A child widget does not paint its Window colour by itself; without this the white set below
  // would not show.
  Page->setAutoFillBackground(true);
  QPalette pal = Page->palette();
  pal.setColor(QPalette::Window, Qt::white);
  Page->setPalette(pal);
  auto* v = new QVBoxLayout(Page);
  v->addWidget(
      text(S("Для загрузки команд для Спортивной Аэробики (смешанная пара, трио, группа-5, "
             "танцевальная гимнастика, гимнастическая ") +
           QLatin1Char('\n') +
           S("платформа) из файла Excel используется следующий формат (ниже приведен "
             "пример для ТРИО):")));
  v->addWidget(picture(sheetPicture()));
  v->addWidget(text(S("То есть, состав команды должен быть записан одной строкой в ячейке с "
                      "разделителем запятая. Количество спортсменов должно соответствовать "
                      "заявленной дисциплине (2, 3, 5, 8), иначе программа не даст загрузить "
                      "список. "),
                    Qt::AlignHCenter));
  // Two columns, each with a text above its picture: the column settings on the left, the
  // resulting list on the right.
  auto* g = new QGridLayout;
  g->addWidget(text(S("Настройка колонок для приведенного примера выглядит так:")), 0, 0);
  g->addWidget(picture(columnsPicture()), 1, 0, Qt::AlignTop);
  g->addWidget(text(S("Год рождения автоматически проставляется средний для группы (для 18 и "
                      "старше - год соответствует 18-ти). Вы сможете откорректировать год и "
                      "состав команды в таблце загрузки групп и потоков (или уже после загрузки "
                      "загрузки в соревнования в карточке команды):")),
               0, 1);
  g->addWidget(picture(teamListPicture()), 1, 1, Qt::AlignTop);
  v->addLayout(g);
  v->addStretch();
  Command1 = new QPushButton(S("ОК"), this);
  Command1->setObjectName(QStringLiteral("Command1"));
  connect(Command1, &QPushButton::clicked, this, &QDialog::accept);
  // Comes after the widgets are made, because resizeEvent uses them without a null test, and
  // before the move, because centring reads the new size.
  resize(twips(14985), twips(10590));
  if (parent) move(parent->geometry().center() - rect().center());
}

void frmHelpAER::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  // Leaves 120 twips at the left, right and top and 855 at the bottom. The button starts 780 above
  // the lower edge, 75 below the frame.
  const int fw = width() - twips(240), fh = height() - twips(975);
  Frame1->setGeometry((width() - fw) / 2, twips(120), fw, fh);
  // The page keeps its preferred size but never exceeds the frame, so the centring offsets below
  // cannot turn negative.
  const QSize want = Page->sizeHint().boundedTo(Frame1->size());
  Page->setGeometry((fw - want.width()) / 2, (fh - want.height()) / 2, want.width(), want.height());
  // The button takes its final width first, since the next line centres by it.
  Command1->adjustSize();
  Command1->move((width() - Command1->width()) / 2, height() - twips(780));
}

}  // namespace groups
