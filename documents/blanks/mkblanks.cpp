// Writes the printable blank forms laid beside the program: one form per
// file name, as .docx through the document layer and as PDF through the
// converter. Without a converter the PDF forms are left out (the blank
// commands then say they are missing). Usage: mkblanks <program folder>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>

#include "office/document.h"
#include "office/pagelayout.h"
#include "office/pdfconvert.h"
#include "platform/strings.h"

namespace {

struct Form {
  const char* file;  // without the extension
  const char* title;
  bool group;         // a group exercise: teams, not gymnasts
  QStringList marks;  // the columns the panel fills in
  bool docx;          // also shipped as a text document
};

using platform::S;

office::Document form(const Form& f) {
  office::Document doc;
  office::TypingPoint at(doc);
  at.setAlignment(office::ParaAlign::Center);
  at.setBold(true);
  at.setFontSize(16);
  at.typeText(S(f.title));
  at.typeParagraph();
  at.setBold(false);
  at.setFontSize(12);
  at.setAlignment(office::ParaAlign::Left);
  at.typeText(S("Соревнование: ______________________________________________"));
  at.typeParagraph();
  at.typeText(S("Дата: ____________    Группа: ____________________    Вид: ____________"));
  at.typeParagraph();
  const bool secretary = QByteArray(f.file).startsWith("S_");
  at.typeText(secretary ? S("Секретарь: ________________________________")
                        : S("Судья: ________________________________"));
  at.typeParagraph();
  at.typeParagraph();

  QStringList heads{S("№"), f.group ? S("Команда") : S("Фамилия, имя"), S("Город, клуб")};
  heads += f.marks;
  const int rows = 26;  // the heading and 25 lines fill an A4 page
  office::TableRef t = at.insertTable(rows, int(heads.size()));
  t.setBorders(true);
  const double free = office::PageLayout().textWidth() - 25 - 120 - 75;
  t.setColumnWidth(1, 25).setColumnWidth(2, 120).setColumnWidth(3, 75);
  for (int c = 0; c < int(heads.size()); ++c) {
    if (c >= 3) t.setColumnWidth(c + 1, free / double(f.marks.size()));
    t.setText(1, c + 1, heads[c]).setAlignment(1, c + 1, office::ParaAlign::Center);
  }
  for (int r = 2; r <= rows; ++r) t.setText(r, 1, QString::number(r - 1));
  // No heading breaks inside a word.
  office::fitTableWords(t.table());
  at.typeParagraph();
  at.typeText(secretary ? S("Подпись секретаря: ____________________")
                        : S("Подпись судьи: ____________________"));
  at.typeParagraph();
  return doc;
}

}  // namespace

int main(int argc, char** argv) {
  // The layer measures text with fonts; no screen is needed for that.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: mkblanks <program folder>\n");
    return 2;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  QDir().mkpath(out.path());
  const QStringList db{S("DB1"), S("DB2"), S("Оценка DB")};
  const QStringList da{S("DA1"), S("DA2"), S("Оценка DA")};
  const QStringList a{S("A1"), S("A2"), S("A3"), S("Оценка A")};
  const QStringList e{S("E1"), S("E2"), S("E3"), S("E4"), S("Оценка E")};
  const QStringList line{S("Выходы за площадку"), S("Сбавка")};
  const QStringList chron{S("Время"), S("Сбавка")};
  const QStringList sec{S("D"), S("A"), S("E"), S("Сбавки"), S("Итог"), S("Место")};
  const Form forms[] = {
      {"RGI_DB_RUS", "Бланк судьи DB. Индивидуальная программа", false, db, false},
      {"RGI_DA_RUS", "Бланк судьи DA. Индивидуальная программа", false, da, false},
      {"RGI_A_RUS", "Бланк судьи A. Индивидуальная программа", false, a, false},
      {"RGI_E_RUS", "Бланк судьи E. Индивидуальная программа", false, e, false},
      {"RGI_LINE_RUS", "Бланк судьи на линии. Индивидуальная программа", false, line, false},
      {"RGI_CHRON_RUS", "Бланк хронометриста. Индивидуальная программа", false, chron, false},
      {"S_Blank22", "Бланк секретаря. Индивидуальная программа", false, sec, false},
      {"RGG_DB_RUS", "Бланк судьи DB. Групповые упражнения", true, db, false},
      {"RGG_DA_RUS", "Бланк судьи DA. Групповые упражнения", true, da, false},
      {"RGG_A_RUS", "Бланк судьи A. Групповые упражнения", true, a, false},
      {"RGG_E_RUS", "Бланк судьи E. Групповые упражнения", true, e, false},
      {"RGG_LINE_RUS", "Бланк судьи на линии. Групповые упражнения", true, line, false},
      {"RGG_CHRON_RUS", "Бланк хронометриста. Групповые упражнения", true, chron, false},
      {"S_Blank22_G", "Бланк секретаря. Групповые упражнения", true, sec, false},
      {"E_Blank_R_ind", "Бланк бригады E. Индивидуальная программа", false, e, true},
      {"E_Blank_R_gr", "Бланк бригады E. Групповые упражнения", true, e, true},
  };
  const bool converter = !office::findConverter().isEmpty();
  QTemporaryDir tmp;
  int failed = 0;
  for (const Form& f : forms) {
    const QString name = QString::fromLatin1(f.file);
    const QString docx =
        f.docx ? out.filePath(name + S(".docx")) : QDir(tmp.path()).filePath(name + S(".docx"));
    if (!form(f).save(docx)) {
      std::fprintf(stderr, "mkblanks: cannot write %s\n", qPrintable(docx));
      ++failed;
      continue;
    }
    if (!converter) continue;
    const office::ConvertResult r = office::convertToPdf(docx, out.filePath(name + S(".pdf")));
    if (!r) {
      // The form is left out; the command says it is missing.
      std::fprintf(stderr, "mkblanks: no PDF for %s: %s\n", qPrintable(name), qPrintable(r.detail));
    }
  }
  return failed ? 1 : 0;
}
