#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The wire protocol of the judges' and chief judge's workplaces: texts in
// the Windows Cyrillic code page, a keyword glued to its first field, fields
// split by "|", and no delimiter between messages. The workplaces send one
// message per send call, but TCP may glue two together or split one; the
// decoder keeps the bytes of one connection and decides where a message
// ends from its own field count, the boundaries of the reads and the time
// between them.
namespace network {

// What a workplace sends, in the order the server tests the keywords.
enum class Kind {
  Canceled,       // "Canceled": the workplace signs off
  Msg,            // "msg" text: a message for the secretary
  NoReplay,       // "NoReplay"
  MainConnected,  // "MainConnected": the chief judge's workplace announces itself
  Accepted,       // "Accepted": the chief approves the marks
  MainMark,       // "MainMark" row|mark|judge name
  MailFromMain,   // "MailFromMain" flag text: the chief's message to the secretary
  MailToJudges,   // "MailToJudges" flag text: the chief's message to all judges
  MailToMain,     // "MailToMain" text: a judge's message to the chief
  MailToOne,      // "MailToOne|" connection|row|message: the chief's relay
  Mark,           // "mark" row|mark|judge name|performance|judge
};

struct Message {
  Kind kind;
  QString text;  // the whole message as received, keyword included
  // What follows the keyword split at "|" (for MailToOne the whole text is
  // split, so field 1 is the connection index).
  QStringList fields() const;
  // Everything after the keyword.
  QString body() const;
  // Ended by its connection's close after coming in several reads: sent
  // piece by piece, and maybe never finished.
  bool piecemeal = false;
};

const char* keyword(Kind k);

// A read that follows the last one of a connection within this time may
// continue a message whose last field has no end marker; once this long
// passed, that message has ended.
inline constexpr int kQuietMs = 15;
// A message still missing fields waits this long for them (a segment the
// network sends again comes well within it); then it ends as it stands and
// is reported.
inline constexpr int kFieldsWaitMs = 500;

// Bytes of one connection in, messages out. A message's free text runs to
// the end of the read it is in (and on into reads that follow within the
// quiet time), unless a complete, well-formed mark for the performance on
// the panel follows in it; keywords are looked for only where a message
// can begin: at the start of a read (within the quiet time after free
// text, only one that plainly begins a mark), after a message without
// fields, where a message has more fields than it can hold, and in the last
// field of a mark (a judge's name or number, which never holds one). A
// keyword in the other fields of a message is part of them, even at the
// start of a read; a message still missing fields never swallows a read
// that begins a new one in the middle of a field.
class Decoder {
 public:
  // A connection whose waiting message passes this is closed: no workplace
  // sends that much in one message.
  static constexpr int kMaxBuffer = 64 * 1024;

  // The performance on the panel in the workplaces' code page: a mark glued
  // after a free text is told from the text by it.
  void setPerformance(const QByteArray& performance) { perf_ = performance; }
  // One read of the connection, at `ms` on a steady clock.
  std::vector<Message> read(const QByteArray& bytes, qint64 ms);
  // Nothing more came by `ms`: a message whose last field is open ends
  // once the quiet time has passed.
  std::vector<Message> quiet(qint64 ms);
  // A judge's mark waiting only for the quiet time after its last field
  // ends now (its connection is about to be closed).
  std::vector<Message> endMark();
  // The connection is gone: a message still waiting ends as it stands
  // (one missing fields is handed on, to be reported).
  std::vector<Message> close();

  // A message waits whose last field may still go on.
  bool open() const { return state_ == State::Free; }
  // When the waiting message ends if nothing more comes (for quiet()); -1
  // when none waits for time.
  qint64 deadline() const;
  bool pending() const { return !buf_.isEmpty(); }
  // The waiting message passed the cap; it was dropped and nothing more
  // is read.
  bool overflowed() const { return overflow_; }
  // "Canceled" was read: the rest of the connection is not read.
  bool signedOff() const { return signedOff_; }

  struct Word;  // a keyword and the shape of its message

 private:
  enum class State {
    None,    // between messages (buf_ is empty)
    Prefix,  // buf_ may be the start of a keyword
    Fields,  // a message still missing fields
    Free,    // a message in its last, open field
  };
  void parse(std::vector<Message>& out);
  void end(std::vector<Message>& out);
  void finish(std::vector<Message>& out);
  void splitAtTail(std::vector<Message>& out);
  qsizetype openMark(qsizetype from) const;
  qsizetype cutPoint(qsizetype start, qsizetype surplusBar) const;
  qsizetype gluedMark(qsizetype from) const;
  bool continuesFields(const QByteArray& bytes) const;

  QByteArray buf_;
  QByteArray perf_;
  State state_ = State::None;
  const Word* word_ = nullptr;
  int bars_ = 0;
  qsizetype scan_ = 0;       // bytes of buf_ already looked at
  qsizetype lastField_ = 0;  // start of the last field
  qsizetype lastBar_ = 0;    // the last required "|"
  qsizetype tail_ = -1;      // free text ends in the start of a mark here
  bool noCut_ = false;       // surplus fields without a message inside
  qint64 lastRead_ = 0;
  int spanReads_ = 0;  // reads that brought what waits in buf_
  bool overflow_ = false;
  bool signedOff_ = false;
};

// Text <-> the workplaces' code page.
QByteArray encode(const QString& text);
QString decode(const QByteArray& bytes);

// A text from a workplace made fit to show or store: NUL and other control
// characters dropped; a name keeps no line breaks either.
QString cleanText(const QString& text);
QString cleanName(const QString& text);

// A table row number from its field: a number rounded half to even, 0..23.
std::optional<int> rowNumber(const QString& field);
// A mark as the table shows it: the number (read with "." or ",") with
// exactly two decimals and ".". nullopt when the field is not a number.
std::optional<QString> markText(const QString& field);

// ---- what the server sends
QString okReply(const QString& performance, int layout, const QString& group);
QString memberRequest(const QString& performance, int layout, const QString& group);
// Header, two carriage returns and the text, as shown by the workplaces.
QString composed(const QString& header, const QString& text);

}  // namespace network
