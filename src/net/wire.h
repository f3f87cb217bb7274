#pragma once
// The wire protocol shared by host and client: framing, the split into a
// command word and fields, field reading, and the builders of every message.
// No other code assembles "CMD_..." texts by hand.
//
// A message is 8-bit text of "+"-separated fields ended by one byte 0xFF;
// the first field is the command word. Text is bytes: nothing here converts
// a character set.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/version.h"

namespace quillax::wire {

inline constexpr char kTerminator = '\xFF';
inline constexpr std::string_view kVersion = kWireVersion;

// ---------------------------------------------------------------------------
// Framing

// Cuts one connection's byte stream into messages at the terminator.
class Framer {
 public:
  // A peer that never sends a terminator must not make us buffer without
  // end: an unterminated rest longer than this drops the connection.
  static constexpr std::size_t kMaxCarryOver = 64u * 1024u;

  // Appends the received bytes and moves every complete message (without its
  // terminator) to the back of `queue`. Returns false when the carry-over has
  // passed kMaxCarryOver; it is then emptied and the caller drops the peer.
  bool feed(std::string_view bytes, std::vector<std::string>& queue);

  const std::string& carryOver() const { return carry_; }
  void clear() { carry_.clear(); }

 private:
  std::string carry_;
};

// The bytes to hand to the socket for one message text.
std::string frame(std::string_view text);

// ---------------------------------------------------------------------------
// Dispatch and field reading

struct Split {
  std::string_view command;  // text before the first "+"
  std::string_view rest;     // text after it, handed to the handler
};

// Splits a message at its first "+". A message without "+" or with an empty
// command word gives nothing: it is dropped at dispatch.
std::optional<Split> splitCommand(std::string_view message);

// A decimal integer: an optional "-" and one or more digits, within the
// range of a 32-bit int. Blanks, a "+" sign, hex and empty text are not
// numbers.
std::optional<int> parseInt(std::string_view text);

// A player's name as the host admits it: "_" in place of every "+", since
// names travel in middle fields where a "+" would shift the fields after it.
std::string admittedName(std::string_view name);

// Reads fields off the front of a handler's text, one at a time.
class FieldReader {
 public:
  explicit FieldReader(std::string_view text) : text_(text) {}

  // The text before the first "+" of what remains; reading removes the field
  // and that "+". When no "+" is left the field reads as empty and nothing is
  // removed.
  std::string_view field();
  // A field read as a decimal integer; nothing when it is not one (the field
  // is consumed all the same).
  std::optional<int> number();
  // Everything that remains: a "rest" field, which may itself contain "+".
  std::string_view rest() const { return std::string_view(text_).substr(pos_); }

  // Lists: appends "+@" to what remains; groups are then read while
  // moreInList() holds.
  void beginList();
  bool moreInList() const { return rest() != "@"; }

 private:
  std::string text_;
  std::size_t pos_ = 0;
};

// ---------------------------------------------------------------------------
// Command words

namespace cmd {
// client to host
inline constexpr std::string_view logininfo = "CMD_logininfo";
inline constexpr std::string_view kickhim = "CMD_kickhim";
inline constexpr std::string_view chat = "CMD_chat";
inline constexpr std::string_view action = "CMD_action";
inline constexpr std::string_view playasound = "CMD_playasound";
inline constexpr std::string_view startgame = "CMD_startgame";
inline constexpr std::string_view justwatch = "CMD_justwatch";
inline constexpr std::string_view throw_ = "CMD_throw";
inline constexpr std::string_view clickletter = "CMD_clickletter";
inline constexpr std::string_view unclickletter = "CMD_unclickletter";
inline constexpr std::string_view submit = "CMD_submit";
inline constexpr std::string_view choosecata = "CMD_choosecata";
inline constexpr std::string_view clearthem = "CMD_clearthem";
// host to client (chat, action, playasound, startgame, clickletter,
// unclickletter and clearthem are relayed under the request's own word)
inline constexpr std::string_view sendlogininfo = "CMD_sendlogininfo";
inline constexpr std::string_view full = "CMD_full";
inline constexpr std::string_view newplayerinfo = "CMD_newplayerinfo";
inline constexpr std::string_view existingplayers = "CMD_existingplayers";
inline constexpr std::string_view havewrongversion = "CMD_havewrongversion";
inline constexpr std::string_view wrongversion = "CMD_wrongversion";
inline constexpr std::string_view gamestats = "CMD_gamestats";
inline constexpr std::string_view playerdisconnected = "CMD_playerdisconnected";
inline constexpr std::string_view justwatching = "CMD_justwatching";
inline constexpr std::string_view nextplayer = "CMD_nextplayer";
inline constexpr std::string_view theletters = "CMD_theletters";
inline constexpr std::string_view invalidword = "CMD_invalidword";
inline constexpr std::string_view updatescore = "CMD_updatescore";
inline constexpr std::string_view extrabonus = "CMD_extrabonus";
inline constexpr std::string_view choosecat = "CMD_choosecat";
inline constexpr std::string_view hisscore = "CMD_hisscore";
inline constexpr std::string_view finishround = "CMD_finishround";
inline constexpr std::string_view postwords = "CMD_postwords";
inline constexpr std::string_view winner = "CMD_winner";
}  // namespace cmd

// ---------------------------------------------------------------------------
// Builders. Each returns the message text without its terminator.

// Client to host.
std::string logininfo(int slot, std::string_view version, std::string_view name);
std::string kickhim(int sender, int target);
std::string chat(int slot, std::string_view textWithColour);
std::string action(int slot, std::string_view textWithColour);
// "wave" and the phrase sound's number, then "+".
std::string soundText(int sound);
std::string playasound(int slot, std::string_view soundText);
std::string startgame(std::string_view starter, std::string_view turnSeconds,
                      std::string_view computerPlayers, std::string_view simultaneous);
std::string startgame(std::string_view starter, int turnSeconds, bool computerPlayers,
                      bool simultaneous);
// flag: 1 hands the seat to the computer, 2 takes it back.
std::string justwatch(int target, int flag);
std::string throw_(int slot);
std::string clickletter(int slot, int die, int place);
std::string unclickletter(int slot, int die, int place);
std::string submit(int slot, const std::vector<int>& diePositions);
std::string choosecata(int slot, int category);
std::string clearthem(int slot);

// Host to client.
struct SlotEntry {
  int slot = 0;
  std::string name;
  bool watching = false;
};

struct SeatResult {
  int seat = 0;
  int total = 0;
  int bonus = 0;
};

struct GameStats {
  int viewSeat = 1;
  int timerPhase = 0;
  int turnSeconds = 0;
  std::string computerPlayers = "1";  // as the starting request had it
  bool simultaneous = false;
  int secondsLeft = 0;
  int round = 0;
  int throwNumber = 0;
  std::array<int, 4> totals{};
  std::array<std::array<int, 10>, 4> boxes{};  // -1 while not yet filled
  std::array<int, 10> letters{};               // letter code per die
};

std::string sendlogininfo(int slot);
std::string full();
std::string newplayerinfo(int slot, std::string_view name);
std::string existingplayers(const std::vector<SlotEntry>& others);
std::string havewrongversion(std::string_view name);
std::string wrongversion();
std::string gamestats(const GameStats& stats);
std::string playerdisconnected(int slot, std::string_view name);
std::string justwatching(int slot, int flag);
std::string chatRelay(int slot, std::string_view name, std::string_view textWithColour);
std::string actionRelay(int slot, std::string_view name, std::string_view textWithColour);
// Relay of a click or unclick: the request's text after its slot number,
// passed on as it came, then the relay's own "+".
std::string letterRelay(std::string_view command, int slot, std::string_view afterSlot);
std::string nextplayer(int seat, int round);
std::string theletters(int seat, int throwNumber, const std::array<int, 10>& letters);
// reason: 1 not in the word list, 2 already played this turn.
std::string invalidword(int seat, int reason, std::string_view word);
std::string updatescore(int seat, std::string_view word, const std::array<int, 10>& potentials);
std::string extrabonus(int seat, int yachtBox, int total);
std::string choosecat(int seat);
std::string hisscore(int seat, int total, int category, int score);
std::string finishround();
// Splits a seat's words after every kMaxPostedWords; no words, no message.
inline constexpr std::size_t kMaxPostedWords = 101;
std::vector<std::string> postwords(int seat, const std::vector<std::string>& words);
std::string winner(int seat, std::string_view names, const std::array<SeatResult, 4>& results);

}  // namespace quillax::wire
