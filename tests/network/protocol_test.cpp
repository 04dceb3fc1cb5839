#include <gtest/gtest.h>

#include <QRandomGenerator>

#include "network/protocol.h"

using network::Decoder;
using network::Kind;
using network::Message;

namespace {

QString u(const char* t) { return QString::fromUtf8(t); }

std::vector<Message> decodeAll(const QByteArray& bytes) {
  Decoder d;
  d.feed(bytes);
  auto out = d.take();
  for (auto& m : d.take(Decoder::Quiet::Long)) out.push_back(m);
  return out;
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
    const auto out = decodeAll(network::encode(u(c.wire)));
    ASSERT_EQ(out.size(), 1u) << c.wire;
    EXPECT_EQ(out[0].kind, c.kind) << c.wire;
    EXPECT_EQ(out[0].text, u(c.wire));
    if (*c.fields) {
      EXPECT_EQ(out[0].fields().join('/'), u(c.fields)) << c.wire;
    }
  }
}

TEST(Decoder, MessagesWithoutFreeFieldsEndAtOnce) {
  Decoder d;
  d.feed("MainConnectedAccepted");
  const auto out = d.take();
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[1].kind, Kind::Accepted);
  EXPECT_FALSE(d.pending());
}

TEST(Decoder, AMarkWaitsForTheQuietTime) {
  Decoder d;
  d.feed(network::encode(u("mark1|9.5|Ив")));
  // A field is missing: a short pause does not end it.
  EXPECT_TRUE(d.take(Decoder::Quiet::Short).empty());
  d.feed(network::encode(u("анова|Анна|E")));
  EXPECT_TRUE(d.take().empty());  // the last field may go on
  d.feed("2");
  const auto out = d.take(Decoder::Quiet::Short);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].fields().join('/'), u("1/9.5/Иванова/Анна/E2"));
  // Given up only after the long pause.
  d.feed("mark3|8");
  EXPECT_TRUE(d.take(Decoder::Quiet::Short).empty());
  EXPECT_EQ(d.take(Decoder::Quiet::Long).size(), 1u);
  EXPECT_FALSE(d.pending());
}

// Two messages that arrive together are both read, whatever the pair.
TEST(Decoder, TwoMessagesGlued) {
  for (const Case& a : kCases)
    for (const Case& b : kCases) {
      if (a.kind == Kind::Canceled) continue;  // nothing is read after signing off
      const auto out = decodeAll(network::encode(u(a.wire) + u(b.wire)));
      ASSERT_EQ(out.size(), 2u) << a.wire << " + " << b.wire;
      EXPECT_EQ(out[0].text, u(a.wire));
      EXPECT_EQ(out[1].text, u(b.wire));
    }
}

// One message split at every byte gives the same message.
TEST(Decoder, OneMessageSplitAtEveryByte) {
  for (const Case& c : kCases) {
    const QByteArray bytes = network::encode(u(c.wire));
    for (int cut = 1; cut < bytes.size(); ++cut) {
      Decoder d;
      d.feed(bytes.left(cut));
      auto out = d.take();
      d.feed(bytes.mid(cut));
      for (auto& m : d.take()) out.push_back(m);
      for (auto& m : d.take(Decoder::Quiet::Long)) out.push_back(m);
      ASSERT_EQ(out.size(), 1u) << c.wire << " cut at " << cut;
      EXPECT_EQ(out[0].text, u(c.wire)) << cut;
    }
  }
}

TEST(Decoder, JunkBeforeAMessageIsSkipped) {
  const auto out = decodeAll(QByteArray("\x01\xff garbage |||") + "mark2|9|A|P|1");
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].kind, Kind::Mark);
  EXPECT_TRUE(decodeAll("hello world, no keyword here").empty());
  // "mark" followed by no row number is no message start.
  EXPECT_TRUE(decodeAll("markers and msgs").size() == 1);  // only "msgs"
}

TEST(Decoder, OverlongInputOverflows) {
  Decoder d;
  d.feed(QByteArray(Decoder::kMaxBuffer - 10, 'x'));
  d.take();
  EXPECT_FALSE(d.overflowed());  // junk without a keyword is not kept
  d.feed("msg" + QByteArray(Decoder::kMaxBuffer, 'a'));
  EXPECT_TRUE(d.overflowed());
  EXPECT_FALSE(d.pending());
  d.feed("Accepted");
  EXPECT_TRUE(d.take().empty());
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
    for (int p = 0; p < parts; ++p) {
      QByteArray chunk;
      const int n = int(rng.bounded(5));
      for (int k = 0; k < n; ++k) {
        if (rng.bounded(2))
          chunk += pieces[rng.bounded(int(std::size(pieces)))];
        else
          chunk += char(rng.bounded(256));
      }
      d.feed(chunk);
      for (const Message& m : d.take(Decoder::Quiet(rng.bounded(3)))) {
        ASSERT_TRUE(m.text.startsWith(QLatin1String(network::keyword(m.kind))));
        (void)m.fields();
      }
    }
    d.take(Decoder::Quiet::Long);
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
