/*
 * Tests the wire layer in the order a receiver uses it. The Framer cuts a byte stream into
 * messages at the terminator and keeps the unfinished tail. splitCommand separates the command
 * word at the first "+". FieldReader and parseInt read "+"-separated fields and strict decimal
 * numbers. Several builder tests feed the built text back through splitCommand and FieldReader, so
 * the layout is checked the way a peer would parse it.
 */
#include <gtest/gtest.h>

#include "net/wire.h"

using namespace quillax::wire;

namespace {

// A one-character string holding the terminator, so test input can be assembled with "+".
const std::string T(1, kTerminator);

TEST(Framer, CutsAtTerminatorAndKeepsTheRest) {
  Framer f;
  std::vector<std::string> q;
  // The two complete messages are queued and "CMD_c" is held back. The next feed prepends it, so
  // "+3" plus the terminator completes "CMD_c+3" and leaves no carry-over.
  ASSERT_TRUE(f.feed("CMD_a+1" + T + "CMD_b+2" + T + "CMD_c", q));
  EXPECT_EQ(q, (std::vector<std::string>{"CMD_a+1", "CMD_b+2"}));
  EXPECT_EQ(f.carryOver(), "CMD_c");
  ASSERT_TRUE(f.feed("+3" + T, q));
  ASSERT_EQ(q.size(), 3u);
  EXPECT_EQ(q[2], "CMD_c+3");
  EXPECT_EQ(f.carryOver(), "");
}

TEST(Framer, SplitOverTwoReadsIsQueuedOnceAfterTheSecond) {
  Framer f;
  std::vector<std::string> q;
  ASSERT_TRUE(f.feed("CMD_chat+1+hel", q));
  EXPECT_TRUE(q.empty());
  // The first read has no terminator, so nothing is queued until this second read completes the
  // message.
  ASSERT_TRUE(f.feed("lo|clBlack" + T, q));
  EXPECT_EQ(q, (std::vector<std::string>{"CMD_chat+1+hello|clBlack"}));
}

TEST(Framer, EmptyMessagesAreQueuedAndDroppedLaterAtDispatch) {
  Framer f;
  std::vector<std::string> q;
  ASSERT_TRUE(f.feed(T + T, q));
  EXPECT_EQ(q, (std::vector<std::string>{"", ""}));
  // An empty message has no "+", so splitCommand rejects it. This is where such messages are
  // dropped.
  EXPECT_FALSE(splitCommand(q[0]));
}

TEST(Framer, UnterminatedTextBeyondTheLimitIsRefused) {
  Framer f;
  std::vector<std::string> q;
  // Two halves reach exactly kMaxCarryOver bytes. The third feed goes one byte over, so it returns
  // false and clears the carry-over.
  std::string chunk(Framer::kMaxCarryOver / 2, 'a');
  ASSERT_TRUE(f.feed(chunk, q));
  ASSERT_TRUE(f.feed(chunk, q));  // exactly at the limit: still fine
  EXPECT_FALSE(f.feed("a", q));   // one byte past it
  EXPECT_TRUE(f.carryOver().empty());
  // A long message that does end in time is fine, and so is what follows.
  Framer g;
  // The limit applies only to the unterminated tail: a message of kMaxCarryOver bytes that ends
  // with the terminator is queued, and "CMD_x+" is kept.
  ASSERT_TRUE(g.feed(std::string(Framer::kMaxCarryOver, 'b') + T + "CMD_x+", q));
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(g.carryOver(), "CMD_x+");
}

TEST(Dispatch, SplitCommand) {
  struct Case {
    std::string msg;
    bool ok;
    std::string cmd, rest;
  } cases[] = {
      {"CMD_finishround+", true, "CMD_finishround", ""},
      {"CMD_finishround", false, "", ""},  // no "+": dropped
      {"+1+2", false, "", ""},              // empty command word
      {"", false, "", ""},
      {"CMD_chat+1+a+b|clRed", true, "CMD_chat", "1+a+b|clRed"},
  };
  // The optional result is empty exactly when ok is false. Otherwise the command is the text
  // before the first "+" and the rest is everything after it, later "+" included.
  for (const auto& c : cases) {
    auto s = splitCommand(c.msg);
    ASSERT_EQ(bool(s), c.ok) << c.msg;
    if (!s) continue;
    EXPECT_EQ(s->command, c.cmd);
    EXPECT_EQ(s->rest, c.rest);
  }
}

TEST(Fields, ReadingTable) {
  // Each field() call takes the text up to the next "+" and consumes that "+". After the last "+"
  // there is nothing left, so it keeps returning "".
  FieldReader r("3++x+");
  EXPECT_EQ(r.field(), "3");
  EXPECT_EQ(r.field(), "");  // empty field between two "+"
  EXPECT_EQ(r.field(), "x");
  EXPECT_EQ(r.field(), "");  // nothing left
  EXPECT_EQ(r.rest(), "");

  // Without a "+" the field reads empty and the text stays: the last field
  // of a message without trailing "+" is only reachable as the rest.
  FieldReader s("1+Ann+Lee");
  EXPECT_EQ(s.number(), 1);
  EXPECT_EQ(s.rest(), "Ann+Lee");
  FieldReader t("Ann");
  EXPECT_EQ(t.field(), "");
  EXPECT_EQ(t.rest(), "Ann");
}

TEST(Fields, NumbersTable) {
  struct Case {
    const char* text;
    std::optional<int> value;
  } cases[] = {
      {"0", 0},          {"7772", 7772},     {"-1", -1},          {"007", 7},
      {"", std::nullopt}, {"-", std::nullopt}, {" 1", std::nullopt}, {"1 ", std::nullopt},
      {"+1", std::nullopt}, {"1a", std::nullopt}, {"$1F", std::nullopt}, {"0x10", std::nullopt},
      {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
      {"2147483648", std::nullopt}, {"99999999999999999999", std::nullopt},
  };
  // Only an optional leading "-" and decimal digits within int range are accepted. Leading zeros
  // pass ("007" is 7), while a "+" sign, spaces, hex and overflow all fail.
  for (const auto& c : cases) EXPECT_EQ(parseInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(Fields, ListsWithTheAtRule) {
  // "CMD_existingplayers" body: groups of slot, name, flag.
  FieldReader r("1+Ann+0+3+Bob+1");
  // The list loop reads one group of three fields per pass (slot, name, flag) until moreInList
  // reports nothing left.
  r.beginList();
  std::vector<std::string> seen;
  while (r.moreInList()) {
    auto slot = r.number();
    ASSERT_TRUE(slot);
    std::string name(r.field());
    auto flag = r.number();
    ASSERT_TRUE(flag);
    seen.push_back(std::to_string(*slot) + name + std::to_string(*flag));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"1Ann0", "3Bob1"}));

  // An empty list still shows one group, whose first field is not a number.
  FieldReader empty("");
  empty.beginList();
  ASSERT_TRUE(empty.moreInList());
  EXPECT_FALSE(empty.number());
  EXPECT_FALSE(empty.moreInList());

  // A list that ends in a stray "+" yields a last group whose first field is
  // not a number, which stops the handler.
  FieldReader stray("1+2+");
  stray.beginList();
  ASSERT_TRUE(stray.number());
  ASSERT_TRUE(stray.number());
  ASSERT_TRUE(stray.moreInList());
  EXPECT_FALSE(stray.number());
}

TEST(Builders, ClientRequests) {
  EXPECT_EQ(logininfo(3, "1.0.8", "Ann Lee"), "CMD_logininfo+3+1.0.8+Ann Lee");
  // Builders differ in whether they end with "+". The test pins the exact string for each command.
  EXPECT_EQ(kickhim(1, 6), "CMD_kickhim+1+6+");
  EXPECT_EQ(chat(2, "a+b|clBlack"), "CMD_chat+2+a+b|clBlack");
  EXPECT_EQ(action(2, "says: Hello|clRed"), "CMD_action+2+says: Hello|clRed");
  EXPECT_EQ(playasound(2, soundText(7)), "CMD_playasound+2+wave7+");
  // The two booleans are written as 1 and 0.
  EXPECT_EQ(startgame("Ann", 60, true, false), "CMD_startgame+Ann+60+1+0+");
  EXPECT_EQ(justwatch(3, 2), "CMD_justwatch+3+2");
  EXPECT_EQ(throw_(1), "CMD_throw+1+");
  EXPECT_EQ(clickletter(1, 7, 2), "CMD_clickletter+1+7+2+");
  EXPECT_EQ(unclickletter(1, 7, 2), "CMD_unclickletter+1+7+2+");
  EXPECT_EQ(submit(1, {3, 7, 1}), "CMD_submit+1+3+7+1");
  EXPECT_EQ(choosecata(4, 10), "CMD_choosecata+4+10+");
  EXPECT_EQ(clearthem(4), "CMD_clearthem+4+");
}

TEST(Builders, HostMessages) {
  EXPECT_EQ(sendlogininfo(5), "CMD_sendlogininfo+5");
  EXPECT_EQ(full(), "CMD_full+");
  EXPECT_EQ(wrongversion(), "CMD_wrongversion+");
  EXPECT_EQ(finishround(), "CMD_finishround+");
  EXPECT_EQ(newplayerinfo(2, "Bob"), "CMD_newplayerinfo+2+Bob+0");
  EXPECT_EQ(existingplayers({{1, "Ann", false}, {3, "Rezu", true}}),
            "CMD_existingplayers+1+Ann+0+3+Rezu+1");
  EXPECT_EQ(havewrongversion("Bob"), "CMD_havewrongversion+Bob");
  EXPECT_EQ(playerdisconnected(4, ""), "CMD_playerdisconnected+4+");
  EXPECT_EQ(justwatching(2, 1), "CMD_justwatching+2+1");
  EXPECT_EQ(chatRelay(2, "Bob", "1+1=2|clBlack"), "CMD_chat+2+Bob chats: 1+1=2|clBlack");
  EXPECT_EQ(actionRelay(2, "Bob", "waves|clBlack"), "CMD_action+2+Bob waves|clBlack");
  // A relayed click ends in two "+": the request's own and the relay's.
  EXPECT_EQ(letterRelay(cmd::clickletter, 1, "7+2+"), "CMD_clickletter+1+7+2++");
  EXPECT_EQ(nextplayer(3, 10), "CMD_nextplayer+3+10+");
  std::array<int, 10> letters{1, 2, 3, 4, 5, 6, 7, 8, 9, 26};
  // After seat and 2, the builder writes ten pairs, each a 1-based die index followed by its
  // value, so the last pair is "10+26".
  EXPECT_EQ(theletters(1, 2, letters),
            "CMD_theletters+1+2+1+1+2+2+3+3+4+4+5+5+6+6+7+7+8+8+9+9+10+26");
  EXPECT_EQ(invalidword(1, 2, "cat"), "CMD_invalidword+1+2+cat+");
  // Only nonzero boxes are written, as 1-based index and value pairs. Entries 0, 5 and 8 become
  // "1+3", "6+3" and "9+5". With no entries a single "0+0" pair is written.
  EXPECT_EQ(updatescore(1, "cat", {3, 0, 0, 0, 0, 3, 0, 0, 5, 0}),
            "CMD_updatescore+1+cat+1+3+6+3+9+5");
  EXPECT_EQ(updatescore(1, "zzz", {}), "CMD_updatescore+1+zzz+0+0");
  EXPECT_EQ(extrabonus(2, 100, 250), "CMD_extrabonus+2+100+250+");
  EXPECT_EQ(choosecat(0), "CMD_choosecat+0+");
  EXPECT_EQ(hisscore(1, 40, 3, 15), "CMD_hisscore+1+40+3+15+");
  // After the seat and the winner text, each of the four triples is written in order.
  EXPECT_EQ(winner(1, "Ann and Bob", {{{1, 90, 35}, {2, 90, 0}, {3, 0, 0}, {4, 0, 0}}}),
            "CMD_winner+1+Ann and Bob+1+90+35+2+90+0+3+0+0+4+0+0");
}

TEST(Builders, PostwordsSplitsAfter101Words) {
  // No words gives no messages at all.
  EXPECT_TRUE(postwords(1, {}).empty());
  std::vector<std::string> words;
  for (int i = 0; i < 203; ++i) words.push_back("w" + std::to_string(i));
  auto msgs = postwords(2, words);
  ASSERT_EQ(msgs.size(), 3u);
  for (std::size_t m = 0; m < msgs.size(); ++m) {
    auto s = splitCommand(msgs[m]);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->command, cmd::postwords);
    FieldReader r(s->rest);
    EXPECT_EQ(r.number(), 2);
    std::size_t n = 1;
    // The word count is the number of "+" in the rest plus one. 203 words are split into 101, 101
    // and 1.
    for (auto c : r.rest()) n += c == '+';
    EXPECT_EQ(n, m < 2 ? 101u : 1u);
  }
  EXPECT_EQ(msgs[2], "CMD_postwords+2+w202");
}

TEST(Builders, GamestatsLayout) {
  GameStats s;
  s.viewSeat = 3;
  s.timerPhase = 1;
  s.turnSeconds = 60;
  s.computerPlayers = "1";
  s.simultaneous = false;
  s.secondsLeft = 42;
  s.round = 4;
  s.throwNumber = 2;
  s.totals = {10, 20, 30, 40};
  // Every box starts at -1, and only seat index 2, box index 9 holds 50, so the check below can
  // find it.
  for (auto& seat : s.boxes) seat.fill(-1);
  s.boxes[2][9] = 50;
  s.letters.fill(1);
  std::string m = gamestats(s);
  auto split = splitCommand(m);
  ASSERT_TRUE(split);
  FieldReader r(split->rest);
  // The eight header numbers come in field order. computerPlayers "1" reads as 1 and simultaneous
  // false as 0.
  for (int expected : {3, 1, 60, 1, 0, 42, 4, 2}) EXPECT_EQ(r.number(), expected);
  r.beginList();
  int groups = 0, kind3 = 0;
  while (r.moreInList()) {
    auto kind = r.number();
    auto a = r.number(), b = r.number(), c = r.number();
    ASSERT_TRUE(kind && a && b && c);
    // Box groups carry 1-based seat and box numbers, so array cell [2][9] appears as seat 3, box
    // 10.
    if (*kind == 2 && *a == 3 && *b == 10) {
      EXPECT_EQ(*c, 50);
    }
    if (*kind == 1 && *a == 4) {
      EXPECT_EQ(*b, 40);
    }
    kind3 += *kind == 3;
    ++groups;
  }
  // 4 seat totals, 4 seats times 10 boxes, and 10 letters make 54 groups.
  EXPECT_EQ(groups, 4 + 40 + 10);
  EXPECT_EQ(kind3, 10);
}

}  // namespace
