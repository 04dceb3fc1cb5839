#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// A saved .docx read back from its XML, for tests that check what a text
// document became: paragraphs with their runs' effective properties (the
// document defaults of styles.xml applied), tables with their grid widths,
// borders and cells, the page, and the pictures stored.
//
//   const support::Docx d = support::readDocx(path);
//   ASSERT_TRUE(d.ok) << d.error.toStdString();
//   EXPECT_EQ(d.tables()[0]->grid, (std::vector<int>{2700, 1500, 3700, 2700}));
namespace support {

struct DocxRun {
  QString text;  // a tab as "\t"
  QString font;
  double size = 0;  // points
  bool bold = false, italic = false, strike = false;
  QString underline;  // "" none, "single", "double"
  QString color;      // "" automatic, "RRGGBB"
  bool picture = false;
  QString pictureTarget;                       // "media/image1.png"
  double pictureWidth = 0, pictureHeight = 0;  // points
};

struct DocxParagraph {
  QString align;                                     // "" (left), "center", "right"
  int leftIndent = 0;                                // twips
  std::optional<int> spaceBefore, spaceAfter, line;  // twips, 240ths; as written
  bool pageBreak = false;                            // holds a manual page break
  std::vector<DocxRun> runs;
  QString text() const;
};

struct DocxCell {
  std::vector<DocxParagraph> paragraphs;
  int width = 0;  // twips
  int span = 1;
  QString vMerge;   // "", "restart", "continue"
  QString vAlign;   // "" (top), "center", "bottom"
  QString shading;  // "RRGGBB" or ""
  // Edge ("top", "left", "bottom", "right") -> "single/4", "nil" ...
  QMap<QString, QString> borders;
  QString text() const;  // paragraphs joined by "\n"
};

struct DocxTable {
  std::vector<int> grid;           // twips
  QMap<QString, QString> borders;  // top, left, bottom, right, insideH, insideV
  std::vector<std::vector<DocxCell>> rows;
};

struct DocxBlock {
  DocxParagraph paragraph;
  std::optional<DocxTable> table;
  bool isTable() const { return table.has_value(); }
};

struct Docx {
  bool ok = false;
  QString error;
  std::vector<DocxBlock> body;
  int pageWidth = 0, pageHeight = 0;  // twips
  QString orientation;                // "" portrait, "landscape"
  int marginLeft = 0, marginRight = 0, marginTop = 0, marginBottom = 0;
  QString defaultFont;
  double defaultSize = 0;
  QStringList parts;  // every member of the container
  QStringList media;  // members under word/media/

  std::vector<const DocxTable*> tables() const;
  std::vector<const DocxParagraph*> paragraphs() const;  // outside tables
  // Paragraph texts outside tables and cell texts, in document order.
  QStringList texts() const;
};

Docx readDocx(const QString& path);

}  // namespace support
