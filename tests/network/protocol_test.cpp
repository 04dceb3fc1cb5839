#include <gtest/gtest.h>

#include <QRandomGenerator>

#include "network/protocol.h"
#include "support/printers.h"

using network::Decoder;
using network::Kind;
using network::Message;

namespace {

QString u(const char* t) { return QString::fromUtf8(t); }

// One read of a connection: its bytes and when they came.
struct Read {
  QByteArray bytes;
  qint64 at = 0;
};

// The texts of the messages the reads give, the connection closing at
// the end (so a message still missing fields is handed on too), with
// `performance` on the panel.
QStringList decodeReads(const std::vector<Read>& reads, const QString& performance = QString()) {
  Decoder d;
  d.setPerformance(network::encode(performance));
  std::vector<Message> out;
  auto add = [&](std::vector<Message> more) {
    for (Message& m : more) {
      EXPECT_TRUE(m.text.startsWith(QLatin1String(network::keyword(m.kind))))
          << m.text.toStdString();
      out.push_back(std::move(m));
    }
  };
  qint64 last = 0;
  for (const Read& r : reads) {
    add(d.quiet(r.at));
    add(d.read(r.bytes, r.at));
    last = r.at;
  }
  add(d.quiet(last + 5000));
  add(d.close());
  QStringList texts;
  for (const Message& m : out) texts << m.text;
  return texts;
}

QStringList decodeAll(const QByteArray& bytes, const QString& performance = QString()) {
  return decodeReads({{bytes, 0}}, performance);
}

struct Case {
  const char* wire;
  Kind kind;
  const char* fields;  // the fields joined by "/"
};

// Every message a workplace sends, as the server splits it.
const Case kCases[] = {
    {"Canceled", Kind::Canceled, ""},
    {"msgПривет секретарю", Kind::Msg, "Привет секретарю"},
    {"NoReplay", Kind::NoReplay, ""},
    {"MainConnected", Kind::MainConnected, ""},
    {"Accepted", Kind::Accepted, ""},
    {"MainMark3|9.5|Петрова", Kind::MainMark, "3/9.5/Петрова"},
    {"MainMark7||", Kind::MainMark, "7//"},
    {"MailFromMain0Проверьте E2", Kind::MailFromMain, "0Проверьте E2"},
    {"MailToJudges1Перерыв", Kind::MailToJudges, "1Перерыв"},
    {"MailToMainНет музыки", Kind::MailToMain, "Нет музыки"},
    {"MailToOne|4|7|msgПовторите оценку", Kind::MailToOne, "MailToOne/4/7/msgПовторите оценку"},
    {"mark6|8,7|Иванова|Анна, Мяч|E1", Kind::Mark, "6/8,7/Иванова/Анна, Мяч/E1"},
};

}  // namespace

TEST(Decoder, EveryMessageOfTheWorkplaces) {
  for (const Case& c : kCases) {
    Decoder d;
    auto out = d.read(network::encode(u(c.wire)), 0);
    for (auto& m : d.quiet(network::kQuietMs)) out.push_back(m);
    ASSERT_EQ(out.size(), 1u) << c.wire;
    EXPECT_EQ(out[0].kind, c.kind) << c.wire;
    EXPECT_EQ(out[0].text, u(c.wire));
    if (*c.fields) {
      EXPECT_EQ(out[0].fields().join('/'), u(c.fields)) << c.wire;
    }
  }
}

// Reads of one connection (text, milliseconds) and the messages they give.
struct ReadsCase {
  const char* what;
  std::vector<std::pair<const char*, int>> reads;
  std::vector<const char*> messages;
};

const ReadsCase kReads[] = {
    // A keyword inside a message's free text is text.
    {"chief's text",
     {{"MailToJudges0Оценки пока не Accepted, ждите", 0}},
     {"MailToJudges0Оценки пока не Accepted, ждите"}},
    {"judge's text to the chief",
     {{"MailToMain 3 Canceled the protest", 0}},
     {"MailToMain 3 Canceled the protest"}},
    {"message to the secretary",
     {{"msgI Canceled my last mark", 0}},
     {"msgI Canceled my last mark"}},
    {"a mark quoted in a message",
     {{"MailFromMain0mark6|9.5|Ив|Анна|E1 — так?", 0}},
     {"MailFromMain0mark6|9.5|Ив|Анна|E1 — так?"}},
    {"relayed message",
     {{"MailToOne|2|6|msgПовторите|оценку, Accepted", 0}},
     {"MailToOne|2|6|msgПовторите|оценку, Accepted"}},
    // A text split over reads within the quiet time goes on, keyword or not.
    {"text split before a keyword",
     {{"msgI ", 0}, {"Canceled my last mark", 5}},
     {"msgI Canceled my last mark"}},
    {"text split inside a keyword",
     {{"MailToMain 3 Canc", 0}, {"eled the protest", 5}},
     {"MailToMain 3 Canceled the protest"}},
    // ... but a read after the quiet time is a new message,
    {"new message after the quiet time", {{"msgI ", 0}, {"Canceled", 40}}, {"msgI ", "Canceled"}},
    // and so is a read that plainly begins a mark.
    {"mark right after a message",
     {{"msgПривет", 0}, {"mark6|9|A|P|E1", 5}},
     {"msgПривет", "mark6|9|A|P|E1"}},
    {"approval right after a message stays text",
     {{"msgПривет", 0}, {"Accepted", 5}},
     {"msgПриветAccepted"}},
    // An incomplete message never swallows the next one.
    {"incomplete mark, then a mark",
     {{"mark6|9", 0}, {"mark7|8.1|Петрова|Анна|E2", 50}},
     {"mark6|9", "mark7|8.1|Петрова|Анна|E2"}},
    {"incomplete mark glued to a mark",
     {{"mark6|9mark7|8.1|Петрова|Анна|E2", 0}},
     {"mark6|9", "mark7|8.1|Петрова|Анна|E2"}},
    {"incomplete chief's mark, then approval",
     {{"MainMark3|9", 0}, {"Accepted", 2000}},
     {"MainMark3|9", "Accepted"}},
    {"incomplete mark ends as it stands", {{"mark6|9|Ив", 0}}, {"mark6|9|Ив"}},
    // A keyword waits for its next bytes however long the pause; a message
    // missing fields waits for them a while, then ends as it stands.
    {"keyword split with a pause", {{"ma", 0}, {"rk6|9|Ив|Анна|E1", 200}}, {"mark6|9|Ив|Анна|E1"}},
    {"chief's keyword split", {{"MainConn", 0}, {"ected", 300}}, {"MainConnected"}},
    {"approval split", {{"Acc", 0}, {"epted", 5}}, {"Accepted"}},
    {"performance split with a pause",
     {{"mark6|9.5|Ив|Анна, М", 0}, {"яч|E1", 300}},
     {"mark6|9.5|Ив|Анна, Мяч|E1"}},
    {"mark split at a bar", {{"mark6|9.5", 0}, {"|Ив|Анна|E1", 300}}, {"mark6|9.5|Ив|Анна|E1"}},
    {"the rest too late", {{"mark6|9|Ив|Анна", 0}, {"|E1", 600}}, {"mark6|9|Ив|Анна"}},
    {"a mark after one too late",
     {{"mark6|9|Ив", 0}, {"mark7|8|Ли|Анна|E2", 600}},
     {"mark6|9|Ив", "mark7|8|Ли|Анна|E2"}},
    // A keyword in the fields of a mark is a name, also at the start of a read.
    {"a judge called Canceled, split before the name",
     {{"mark6|9|", 0}, {"Canceled|Анна|E1", 5}},
     {"mark6|9|Canceled|Анна|E1"}},
    {"the name split from the rest",
     {{"mark6|9|", 0}, {"Canceled", 5}, {"|Анна|E1", 10}},
     {"mark6|9|Canceled|Анна|E1"}},
    {"a keyword in the middle of a name",
     {{"mark6|9|Mr ", 0}, {"Accepted|Анна|E1", 5}},
     {"mark6|9|Mr Accepted|Анна|E1"}},
    {"sign-off after a mark cut in a field",
     {{"mark6|9", 0}, {"Canceled", 5}},
     {"mark6|9", "Canceled"}},
    // A row field that is no number still makes a mark, to be refused.
    {"row not a number", {{"markX|7,5|Ив|Анна|E1", 0}}, {"markX|7,5|Ив|Анна|E1"}},
    {"tab for a row", {{"mark\t|7,5|Ив|Анна|E1", 0}}, {"mark\t|7,5|Ив|Анна|E1"}},
    {"row field cut by the read",
     {{"junk markX", 0}, {"|7|Ив|Анна|E1", 5}},
     {"markX|7|Ив|Анна|E1"}},
    {"chief's row not a number", {{"MainMarkпять|9|Главный", 0}}, {"MainMarkпять|9|Главный"}},
    // The last field ends with the quiet time; what comes later starts nothing.
    {"judge field after a pause", {{"mark6|9.5|Ив|Анна|", 0}, {"E1", 300}}, {"mark6|9.5|Ив|Анна|"}},
    // Messages glued in one read are told apart by their field counts.
    {"two marks",
     {{"mark7|8.1|Петрова|Анна, Мяч|E2mark2|7|Сидорова|Анна, Мяч|A1", 0}},
     {"mark7|8.1|Петрова|Анна, Мяч|E2", "mark2|7|Сидорова|Анна, Мяч|A1"}},
    {"two chief's marks",
     {{"MainMark1|9|КимMainMark2|8|Ли", 0}},
     {"MainMark1|9|Ким", "MainMark2|8|Ли"}},
    {"messages without fields", {{"MainConnectedAccepted", 0}}, {"MainConnected", "Accepted"}},
    {"mark and a message with a bar",
     {{"mark6|9|A|P|E1msgПривет|всем", 0}},
     {"mark6|9|A|P|E1", "msgПривет|всем"}},
    // A judge's name or number never holds a keyword.
    {"approval after a chief's mark",
     {{"MainMark3|9|ГлавныйAccepted", 0}},
     {"MainMark3|9|Главный", "Accepted"}},
    {"approval read right after a chief's mark",
     {{"MainMark3|9|Главный", 0}, {"Accepted", 5}},
     {"MainMark3|9|Главный", "Accepted"}},
    {"sign-off after a mark, split",
     {{"mark6|9|A|P|E1Can", 0}, {"celed", 5}},
     {"mark6|9|A|P|E1", "Canceled"}},
    // Bytes that begin no message.
    {"junk", {{"hello world, no keyword here", 0}}, {}},
    {"mark is no keyword before letters", {{"markers and msgs", 0}}, {"msgs"}},
    {"a number after the letters wins", {{"markmark6|9|A|P|E1", 0}}, {"mark6|9|A|P|E1"}},
    {"keyword start after junk", {{"xxma", 0}, {"rk1|2|N|P|J", 10}}, {"mark1|2|N|P|J"}},
    // Signed off: nothing more is read.
    {"five sign-offs", {{"CanceledCanceledCanceledCanceledCanceled", 0}}, {"Canceled"}},
    {"sign-off, then more",
     {{"Canceled", 0}, {"Canceled", 50}, {"mark1|2|N|P|J", 60}},
     {"Canceled"}},
};

TEST(Decoder, ReadsAndTheirMessages) {
  for (const ReadsCase& c : kReads) {
    std::vector<Read> reads;
    for (const auto& [text, at] : c.reads) reads.push_back({network::encode(u(text)), at});
    QStringList expected;
    for (const char* m : c.messages) expected << u(m);
    EXPECT_EQ(decodeReads(reads), expected) << c.what;
  }
}

// A free text whose read ends in the start of a mark for the performance
// on the panel: a later read that goes on with the mark (within half a
// second) splits it from the text; one that does not leaves it text. A
// mark plain from its row on that is never completed is handed on as a
// mark missing fields.
TEST(Decoder, AMarkCutAfterText) {
  const struct {
    std::vector<std::pair<const char*, qint64>> reads;
    std::vector<const char*> messages;
  } cases[] = {
      {{{"msgТекстmar", 0}, {"k6", 100}, {"|7,6|Ив|P|E1", 200}}, {"msgТекст", "mark6|7,6|Ив|P|E1"}},
      {{{"msgТекстmark6|7,6|Ив|P", 0}, {"|E1", 400}}, {"msgТекст", "mark6|7,6|Ив|P|E1"}},
      {{{"msgI Canceled my last ma", 0}, {"rk", 100}}, {"msgI Canceled my last mark"}},
      {{{"msgТекстmark6|", 0}, {"msgДа", 100}}, {"msgТекстmark6|", "msgДа"}},
      {{{"msgТекстmark6|7,6|Ив|Q", 0}, {"|E1", 100}},
       {
           "msgТекстmark6|7,6|Ив|Q",
       }},
      {{{"msgТекстmark6|7,", 0}}, {"msgТекст", "mark6|7,"}},
      {{{"msgТекстmark6|7,", 0}, {"6|Ив|P|E1", 600}}, {"msgТекст", "mark6|7,"}},
  };
  for (const auto& c : cases) {
    std::vector<Read> reads;
    for (const auto& [text, at] : c.reads) reads.push_back({network::encode(u(text)), at});
    QStringList expected;
    for (const char* m : c.messages) expected << u(m);
    EXPECT_EQ(decodeReads(reads, QStringLiteral("P")), expected) << c.reads.front().first;
  }
}

// A free text followed in the same read by a whole mark for the performance
// on the panel: the mark begins there. Anything less stays text.
TEST(Decoder, AMarkGluedAfterText) {
  const QString perf = u("Анна, Мяч");
  const struct {
    const char* wire;
    std::vector<const char*> messages;
  } cases[] = {
      {"msgПриветmark7|8,2|C|Анна, Мяч|3", {"msgПривет", "mark7|8,2|C|Анна, Мяч|3"}},
      {"MailToMainНет музыки mark7|8,2|C|Анна, Мяч|3",
       {"MailToMainНет музыки ", "mark7|8,2|C|Анна, Мяч|3"}},
      {"MailFromMain0Ещё раз:mark7|8,2|C|Анна, Мяч|",
       {"MailFromMain0Ещё раз:", "mark7|8,2|C|Анна, Мяч|"}},
      {"MailToOne|2|6|msgПовтори|mark7|8|C|Анна, Мяч|3",
       {"MailToOne|2|6|msgПовтори|", "mark7|8|C|Анна, Мяч|3"}},
      {"msgmark7|8|C|Анна, Мяч|3mark2|7|D|Анна, Мяч|4",
       {"msg", "mark7|8|C|Анна, Мяч|3", "mark2|7|D|Анна, Мяч|4"}},
      // Another performance, a field not of its kind, a field missing.
      {"msgmark6|9.5|Ив|Вера, Обруч|E1 — так?", {"msgmark6|9.5|Ив|Вера, Обруч|E1 — так?"}},
      {"msgmark6|9.5|Ив|Анна, Мяч, Обруч|E1", {"msgmark6|9.5|Ив|Анна, Мяч, Обруч|E1"}},
      {"msgmark6|девять|Ив|Анна, Мяч|E1", {"msgmark6|девять|Ив|Анна, Мяч|E1"}},
      {"msgmarkX|9|Ив|Анна, Мяч|E1", {"msgmarkX|9|Ив|Анна, Мяч|E1"}},
      {"msgmark6|9|Анна, Мяч|E1", {"msgmark6|9|Анна, Мяч|E1"}},
      {"msgI Canceled my last mark", {"msgI Canceled my last mark"}},
  };
  for (const auto& c : cases) {
    QStringList expected;
    for (const char* m : c.messages) expected << u(m);
    EXPECT_EQ(decodeAll(network::encode(u(c.wire)), perf), expected) << c.wire;
  }
  // With no performance on the panel nothing is told from the text.
  EXPECT_EQ(decodeAll(network::encode(u("msgПриветmark7|8,2|C|Анна, Мяч|3"))),
            QStringList(u("msgПриветmark7|8,2|C|Анна, Мяч|3")));
}

// A list of messages sent back to back arrives in one read or cut into
// two or three anywhere; every cut gives the same messages.
TEST(Decoder, EveryCutGivesTheSameMessages) {
  const std::vector<std::vector<const char*>> lists = {
      {"MainConnected", "Accepted", "MainMark3|9.5|Петрова", "MainMark7||",
       "MailToOne|4|7|msgПовторите|оценку"},
      {"mark6|8,7|Иванова|Анна, Мяч|E1", "mark7|8.1|Петрова|Анна, Мяч|E2",
       "mark2|7|Сидорова|Анна, Мяч|A1"},
      {"Accepted", "NoReplay", "msgI Canceled my last mark"},
      {"MainMark1|9|Ким", "mark2|9|A|P|E3", "MailToOne|2|3|msgОценки пока не Accepted, ждите|"},
      {"MainMark1|9|Ким", "Accepted", "mark2|9|A|P|E3", "Canceled"},
      {"mark6|9|Canceled|P|E1", "mark7|8|MainConnected|P|E2", "mark2|7|Accepted|P|A1"},
      {"msgПривет", "mark7|8,2|C|P|3", "MailToMainНет музыки", "mark2|7|D|P|4"},
  };
  const QString perf = QStringLiteral("P");
  for (const auto& list : lists) {
    QStringList expected;
    QByteArray whole;
    for (const char* m : list) {
      expected << u(m);
      whole += network::encode(u(m));
    }
    ASSERT_EQ(decodeAll(whole, perf), expected);
    const int n = int(whole.size());
    for (int a = 1; a < n; ++a) {
      ASSERT_EQ(decodeReads({{whole.left(a), 0}, {whole.mid(a), 1}}, perf), expected)
          << "cut at " << a;
      for (int b = a + 1; b < n; ++b)
        ASSERT_EQ(
            decodeReads({{whole.left(a), 0}, {whole.mid(a, b - a), 1}, {whole.mid(b), 2}}, perf),
            expected)
            << "cuts at " << a << " and " << b;
    }
  }
}

TEST(Decoder, JunkBeforeAMessageIsSkipped) {
  EXPECT_EQ(decodeAll(QByteArray("\x01\xff garbage |||") + "mark2|9|A|P|1"),
            QStringList(QStringLiteral("mark2|9|A|P|1")));
}

TEST(Decoder, AMessageOverTheCapIsDropped) {
  Decoder d;
  d.read(QByteArray(Decoder::kMaxBuffer - 10, 'x'), 0);
  EXPECT_FALSE(d.overflowed());  // junk without a keyword is not kept
  EXPECT_FALSE(d.pending());
  d.read("msg" + QByteArray(Decoder::kMaxBuffer / 2, 'a'), 1);
  EXPECT_FALSE(d.overflowed());
  d.read(QByteArray(Decoder::kMaxBuffer / 2, 'a'), 2);  // still the same message
  EXPECT_TRUE(d.overflowed());
  EXPECT_FALSE(d.pending());
  EXPECT_TRUE(d.read("Accepted", 3).empty());
}

// Random bytes mixed with pieces of keywords never crash the decoder nor
// make it hold more than its cap.
TEST(Decoder, RandomInputs) {
  QRandomGenerator rng(20261215);
  const QByteArray pieces[] = {"mark",     "MainMark",     "MailToOne|", "|",   "msg", "Canceled",
                               "Accepted", "MailFromMain", "1",          "9.5", ",",   "\xd0\xff"};
  for (int i = 0; i < 300000; ++i) {
    Decoder d;
    const int parts = 1 + int(rng.bounded(6));
    qint64 at = 0;
    for (int p = 0; p < parts; ++p) {
      QByteArray chunk;
      const int n = int(rng.bounded(5));
      for (int k = 0; k < n; ++k) {
        if (rng.bounded(2))
          chunk += pieces[rng.bounded(int(std::size(pieces)))];
        else
          chunk += char(rng.bounded(256));
      }
      at += rng.bounded(40);
      for (const Message& m : d.read(chunk, at)) {
        ASSERT_TRUE(m.text.startsWith(QLatin1String(network::keyword(m.kind))));
        (void)m.fields();
      }
      if (rng.bounded(3) == 0) d.quiet(at + rng.bounded(40));
    }
    d.close();
    ASSERT_FALSE(d.pending());
  }
}

TEST(Protocol, RowsAndMarks) {
  EXPECT_EQ(network::rowNumber(QStringLiteral("0")), 0);
  EXPECT_EQ(network::rowNumber(QStringLiteral("23")), 23);
  EXPECT_EQ(network::rowNumber(QStringLiteral("2.5")), 2);  // half to even
  EXPECT_EQ(network::rowNumber(QStringLiteral("3.5")), 4);
  EXPECT_FALSE(network::rowNumber(QStringLiteral("24")));
  EXPECT_FALSE(network::rowNumber(QStringLiteral("-1")));
  EXPECT_FALSE(network::rowNumber(QStringLiteral("x")));
  EXPECT_FALSE(network::rowNumber(QString()));
  EXPECT_EQ(network::markText(QStringLiteral("9.5")), QStringLiteral("9.50"));
  EXPECT_EQ(network::markText(QStringLiteral("9,5")), QStringLiteral("9.50"));
  EXPECT_EQ(network::markText(QStringLiteral("10")), QStringLiteral("10.00"));
  EXPECT_EQ(network::markText(QStringLiteral(" 8.125 ")), QStringLiteral("8.13"));
  EXPECT_FALSE(network::markText(QStringLiteral("девять")));
  EXPECT_FALSE(network::markText(QString()));
  EXPECT_FALSE(network::markText(QStringLiteral("1e300")));
}

TEST(Protocol, WhatTheServerSends) {
  EXPECT_EQ(network::okReply(QString(), 0, u("Группа: Юниорки")), QStringLiteral("OK"));
  EXPECT_EQ(network::okReply(u("Анна, Мяч"), 0, u("Группа: Юниорки")),
            u("OK|Анна, Мяч|0|Группа: Юниорки|"));
  EXPECT_EQ(network::memberRequest(u("Анна %1"), 5, u("Г")), u("memberАнна %1|5|Г|"));
  EXPECT_EQ(network::composed(u("Сообщение от Секретаря:"), u("Пауза")),
            u("Сообщение от Секретаря:\r\rПауза"));
  // The code page of the workplaces: one byte per Cyrillic letter.
  EXPECT_EQ(network::encode(u("Ёж")), QByteArray("\xa8\xe6"));
  EXPECT_EQ(network::decode(QByteArray("\xc0\xff")), u("Ая"));
}
