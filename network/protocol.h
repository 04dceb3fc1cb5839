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
// decoder keeps a buffer per connection and cuts messages at the keywords.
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
};

const char* keyword(Kind k);

// Bytes of one connection in, messages out.
class Decoder {
 public:
  // A connection whose unread bytes pass this is closed: no workplace
  // sends that much without a break.
  static constexpr int kMaxBuffer = 64 * 1024;

  void feed(const QByteArray& bytes);
  // How long nothing more came on the connection.
  enum class Quiet {
    No,
    Short,  // a moment: a message whose fields are all there ends
    Long,   // long enough that whatever waits ends, complete or not
  };
  // The messages complete so far.
  std::vector<Message> take(Quiet quiet = Quiet::No);
  bool pending() const { return !buf_.isEmpty(); }
  // The buffer passed its cap; it was emptied and stays so.
  bool overflowed() const { return overflow_; }

 private:
  QByteArray buf_;
  bool overflow_ = false;
};

// Text <-> the workplaces' code page.
QByteArray encode(const QString& text);
QString decode(const QByteArray& bytes);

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
