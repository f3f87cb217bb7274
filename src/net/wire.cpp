/*
 * Turns a connection's byte stream into message texts and back, and builds or reads the
 * "+"-separated fields of each message. Received bytes go through Framer::feed, which queues each
 * terminated message; splitCommand then cuts off the command word and a FieldReader reads the
 * handler's fields front to back, so field() and number() calls must follow the message's field
 * order. Outgoing texts are assembled by the builders through the local Msg joiner and handed to
 * frame(), which appends the terminator. Builders that end in trailing() leave an empty last field
 * after a final "+".
 */
#include "wire.h"

#include <algorithm>
#include <charconv>
#include <climits>

namespace quillax::wire {

// Messages are cut from carry_ itself, so a message split across two calls joins up; start marks
// the first byte not yet queued. Example: carry_ "ab" and bytes "c<T>d" make "abc<T>d"; the search
// begins at index 2, queues "abc", and "d" is left as the new carry-over.
bool Framer::feed(std::string_view bytes, std::vector<std::string>& queue) {
  // Only the new bytes can hold a terminator the carry-over lacked.
  std::size_t searchFrom = carry_.size();
  carry_.append(bytes);
  std::size_t start = 0;
  // Each pass searches only past the last terminator found, so each message is queued once, in
  // arrival order; two terminators in a row queue an empty string.
  for (std::size_t end; (end = carry_.find(kTerminator, searchFrom)) != std::string::npos;) {
    queue.emplace_back(carry_, start, end - start);
    start = end + 1;
    searchFrom = start;
  }
  // Queued messages are erased in one step after the loop, so the start and end indices stay valid
  // while the loop runs.
  carry_.erase(0, start);
  // The limit applies only to the unterminated rest, after complete messages are removed, so a
  // large burst of complete messages passes; messages queued in this call stay in the queue even
  // when false is returned.
  if (carry_.size() > kMaxCarryOver) {
    carry_.clear();
    // Asks to give back the capacity the oversized rest used, not just its contents.
    carry_.shrink_to_fit();
    return false;
  }
  return true;
}

std::string frame(std::string_view text) {
  std::string bytes;
  // One byte beyond the text for the terminator, so the append and push_back need no reallocation.
  bytes.reserve(text.size() + 1);
  bytes.append(text);
  bytes.push_back(kTerminator);
  return bytes;
}

std::optional<Split> splitCommand(std::string_view message) {
  std::size_t plus = message.find('+');
  // plus == 0 rejects an empty command word such as "+1+x". A message ending in "+" gives an empty
  // rest: "CMD_full+" splits into "CMD_full" and "".
  if (plus == std::string_view::npos || plus == 0) return std::nullopt;
  return Split{message.substr(0, plus), message.substr(plus + 1)};
}

std::optional<int> parseInt(std::string_view text) {
  // digitsAt skips one leading "-"; a lone "-" leaves no digits and is rejected by the next check.
  std::size_t digitsAt = (!text.empty() && text[0] == '-') ? 1 : 0;
  if (digitsAt == text.size()) return std::nullopt;
  // Every byte after the optional sign must be an ASCII digit, so "12a", " 5" and "+5" fail here.
  for (std::size_t i = digitsAt; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
  int value = 0;
  // from_chars reports a value beyond int as out of range, so "2147483648" gives nothing while
  // "-2147483648" gives INT_MIN; the end check requires the whole text to be consumed.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string admittedName(std::string_view name) {
  std::string out(name);
  // Only "+" is replaced: "a+b" becomes "a_b", and every other byte passes through unchanged.
  std::replace(out.begin(), out.end(), '+', '_');
  return out;
}

// Works on rest(), so pos_ moves past the field and its "+". Example on "3+7+hi": the first call
// returns "3" with pos_ 2, the second "7" with pos_ 4, the third finds no "+" in "hi", returns
// empty and leaves pos_ at 4. The returned views point into text_ and stay valid only until
// beginList changes it.
std::string_view FieldReader::field() {
  std::string_view remaining = rest();
  std::size_t plus = remaining.find('+');
  if (plus == std::string_view::npos) return {};
  pos_ += plus + 1;
  return remaining.substr(0, plus);
}

// The field is consumed before parsing, so a non-number still moves the reader to the next field.
std::optional<int> FieldReader::number() { return parseInt(field()); }

// Drops the fields already read, then appends "+@" so the last real field gains a closing "+" and
// the sentinel "@" is all that remains once every group is read. Example: "1+a+2+b" becomes
// "1+a+2+b+@"; after four field() calls rest() is "@" and moreInList() is false.
void FieldReader::beginList() {
  text_.erase(0, pos_);
  pos_ = 0;
  text_ += "+@";
}

// ---------------------------------------------------------------------------

namespace {

// Joins the command word and fields with "+".
class Msg {
 public:
  // Each later field is preceded by its own "+", so the text starts with the command word and ends
  // with "+" only when trailing() adds it or the last field itself ends in "+".
  explicit Msg(std::string_view command) : text_(command) {}
  Msg& operator<<(std::string_view field) {
    text_ += '+';
    text_ += field;
    return *this;
  }
  Msg& operator<<(const char* field) { return *this << std::string_view(field); }
  Msg& operator<<(const std::string& field) { return *this << std::string_view(field); }
  // Decimal with "-" when negative, the form parseInt reads back.
  Msg& operator<<(int number) { return *this << std::string_view(std::to_string(number)); }
  // The empty last field of the messages that end in "+".
  std::string trailing() { return std::move(text_) + '+'; }
  // Both done() and trailing() move text_ out, so each Msg yields one message and one of them is
  // called last.
  std::string done() { return std::move(text_); }

 private:
  std::string text_;
};

}  // namespace

std::string logininfo(int slot, std::string_view version, std::string_view name) {
  return (Msg(cmd::logininfo) << slot << version << name).done();
}
std::string kickhim(int sender, int target) {
  return (Msg(cmd::kickhim) << sender << target).trailing();
}
std::string chat(int slot, std::string_view textWithColour) {
  return (Msg(cmd::chat) << slot << textWithColour).done();
}
std::string action(int slot, std::string_view textWithColour) {
  return (Msg(cmd::action) << slot << textWithColour).done();
}
// The text already ends in "+", so playasound's message ends in "+" without trailing():
// soundText(3) is "wave3+".
std::string soundText(int sound) { return "wave" + std::to_string(sound) + "+"; }
std::string playasound(int slot, std::string_view soundText) {
  return (Msg(cmd::playasound) << slot << soundText).done();
}
std::string startgame(std::string_view starter, std::string_view turnSeconds,
                      std::string_view computerPlayers, std::string_view simultaneous) {
  return (Msg(cmd::startgame) << starter << turnSeconds << computerPlayers << simultaneous)
      .trailing();
}
// Writes the seconds in decimal and each flag as "1" or "0", then builds through the text overload
// so both forms give the same message.
std::string startgame(std::string_view starter, int turnSeconds, bool computerPlayers,
                      bool simultaneous) {
  return startgame(starter, std::to_string(turnSeconds), computerPlayers ? "1" : "0",
                   simultaneous ? "1" : "0");
}
std::string justwatch(int target, int flag) {
  return (Msg(cmd::justwatch) << target << flag).done();
}
std::string throw_(int slot) { return (Msg(cmd::throw_) << slot).trailing(); }
std::string clickletter(int slot, int die, int place) {
  return (Msg(cmd::clickletter) << slot << die << place).trailing();
}
std::string unclickletter(int slot, int die, int place) {
  return (Msg(cmd::unclickletter) << slot << die << place).trailing();
}
std::string submit(int slot, const std::vector<int>& diePositions) {
  Msg m(cmd::submit);
  m << slot;
  for (int p : diePositions) m << p;
  // An empty list sends only the slot after the command word.
  return std::move(m).done();
}
std::string choosecata(int slot, int category) {
  return (Msg(cmd::choosecata) << slot << category).trailing();
}
std::string clearthem(int slot) { return (Msg(cmd::clearthem) << slot).trailing(); }

std::string sendlogininfo(int slot) { return (Msg(cmd::sendlogininfo) << slot).done(); }
std::string full() { return Msg(cmd::full).trailing(); }
std::string newplayerinfo(int slot, std::string_view name) {
  // The third field is a fixed 0 for a newly admitted player.
  return (Msg(cmd::newplayerinfo) << slot << name << 0).done();
}
std::string existingplayers(const std::vector<SlotEntry>& others) {
  Msg m(cmd::existingplayers);
  // Three fields per entry, slot, name and 1 or 0 for watching; an empty list gives the bare
  // command word.
  for (const auto& e : others) m << e.slot << e.name << (e.watching ? 1 : 0);
  return std::move(m).done();
}
std::string havewrongversion(std::string_view name) {
  return (Msg(cmd::havewrongversion) << name).done();
}
std::string wrongversion() { return Msg(cmd::wrongversion).trailing(); }

std::string gamestats(const GameStats& s) {
  Msg m(cmd::gamestats);
  m << s.viewSeat << s.timerPhase << s.turnSeconds << s.computerPlayers
    << (s.simultaneous ? 1 : 0) << s.secondsLeft << s.round << s.throwNumber;
  // After the eight header fields come groups of four: per seat one group tagged 1 (seat, total,
  // 0) and ten tagged 2 (seat, category, box), then ten tagged 3 (die, letter, 0), for 8 + 4*44 +
  // 40 = 224 fields after the command word.
  for (int seat = 1; seat <= 4; ++seat) {
    m << 1 << seat << s.totals[seat - 1] << 0;
    for (int cat = 1; cat <= 10; ++cat) m << 2 << seat << cat << s.boxes[seat - 1][cat - 1];
  }
  for (int die = 1; die <= 10; ++die) m << 3 << die << s.letters[die - 1] << 0;
  return std::move(m).done();
}

std::string playerdisconnected(int slot, std::string_view name) {
  return (Msg(cmd::playerdisconnected) << slot << name).done();
}
std::string justwatching(int slot, int flag) {
  return (Msg(cmd::justwatching) << slot << flag).done();
}
std::string chatRelay(int slot, std::string_view name, std::string_view textWithColour) {
  // Name and text become one field: "Ann" and "hi" give "Ann chats: hi".
  std::string line(name);
  line += " chats: ";
  line += textWithColour;
  return (Msg(cmd::chat) << slot << line).done();
}
std::string actionRelay(int slot, std::string_view name, std::string_view textWithColour) {
  // Joined by a single space: "Ann" and "waves" give "Ann waves".
  std::string line(name);
  line += ' ';
  line += textWithColour;
  return (Msg(cmd::action) << slot << line).done();
}
std::string letterRelay(std::string_view command, int slot, std::string_view afterSlot) {
  // afterSlot goes in as one field even when it holds several "+"-separated values.
  return (Msg(command) << slot << afterSlot).trailing();
}
std::string nextplayer(int seat, int round) {
  return (Msg(cmd::nextplayer) << seat << round).trailing();
}
std::string theletters(int seat, int throwNumber, const std::array<int, 10>& letters) {
  Msg m(cmd::theletters);
  m << seat << throwNumber;
  // Two fields per die, its number and letter code, so twenty follow the seat and throw number.
  for (int die = 1; die <= 10; ++die) m << die << letters[die - 1];
  return std::move(m).done();
}
std::string invalidword(int seat, int reason, std::string_view word) {
  return (Msg(cmd::invalidword) << seat << reason << word).trailing();
}
std::string updatescore(int seat, std::string_view word, const std::array<int, 10>& potentials) {
  Msg m(cmd::updatescore);
  m << seat << word;
  bool any = false;
  // Only categories with a nonzero potential are listed, as category-score pairs; when none has
  // one, a single pair "0+0" is sent so the list is never empty.
  for (int cat = 1; cat <= 10; ++cat) {
    if (potentials[cat - 1] == 0) continue;
    m << cat << potentials[cat - 1];
    any = true;
  }
  if (!any) m << 0 << 0;
  return std::move(m).done();
}
std::string extrabonus(int seat, int yachtBox, int total) {
  return (Msg(cmd::extrabonus) << seat << yachtBox << total).trailing();
}
std::string choosecat(int seat) { return (Msg(cmd::choosecat) << seat).trailing(); }
std::string hisscore(int seat, int total, int category, int score) {
  return (Msg(cmd::hisscore) << seat << total << category << score).trailing();
}
std::string finishround() { return Msg(cmd::finishround).trailing(); }
std::vector<std::string> postwords(int seat, const std::vector<std::string>& words) {
  std::vector<std::string> out;
  // Chunks of kMaxPostedWords, each headed by the seat: 250 words give messages of 101, 101 and 48
  // words; no words give an empty vector.
  for (std::size_t i = 0; i < words.size(); i += kMaxPostedWords) {
    Msg m(cmd::postwords);
    m << seat;
    for (std::size_t j = i; j < words.size() && j < i + kMaxPostedWords; ++j) m << words[j];
    out.push_back(std::move(m).done());
  }
  return out;
}
std::string winner(int seat, std::string_view names, const std::array<SeatResult, 4>& results) {
  Msg m(cmd::winner);
  m << seat << names;
  // Three fields per result, in the array's order, twelve in all.
  for (const auto& r : results) m << r.seat << r.total << r.bonus;
  return std::move(m).done();
}

}  // namespace quillax::wire
