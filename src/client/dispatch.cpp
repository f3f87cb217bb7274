// The client's switchboard: every command word it handles, in one table,
// and the handlers that only pass a message on to the part that owns it.
#include "client/session.h"

#include "client/clock_cards.h"
#include "client/game_board.h"
#include "client/rack.h"
#include "client/results.h"

namespace quillax {

const std::vector<ClientSession::Route>& ClientSession::dispatchTable() {
  namespace c = wire::cmd;
  using S = ClientSession;
  static const std::vector<Route> table = {
      {c::sendlogininfo, &S::sendloginfo},
      {c::chat, &S::chat},
      {c::action, &S::chat},  // an action is shown like a chat line
      {c::playasound, &S::playasound},
      {c::newplayerinfo, &S::newplayerinfo},
      {c::existingplayers, &S::newplayerinfo},
      {c::havewrongversion, &S::havewrongversion},
      {c::wrongversion, &S::wrongversion},
      {c::playerdisconnected, &S::playerdisconnected},
      {c::full, &S::full},
      {c::justwatching, &S::justwatching},
      {c::startgame, &S::startgame},
      {c::nextplayer, &S::nextplayer},
      {c::theletters, &S::theletters},
      {c::clickletter, &S::clickletter},
      {c::unclickletter, &S::unclickletter},
      {c::clearthem, &S::clearthem},
      {c::invalidword, &S::invalidword},
      {c::extrabonus, &S::extrabonus},
      {c::updatescore, &S::updatescore},
      {c::choosecat, &S::choosecat},
      {c::hisscore, &S::hisscore},
      {c::postwords, &S::postwords},
      {c::finishround, &S::finishround},
      {c::winner, &S::winner},
      {c::gamestats, &S::gamestats},
  };
  return table;
}

void ClientSession::chat(std::string_view fields) {
  if (hooks_.chatrecieved) hooks_.chatrecieved(fields);
}

void ClientSession::playasound(std::string_view fields) {
  if (hooks_.playasound) hooks_.playasound(fields);
}

void ClientSession::justwatching(std::string_view fields) {
  if (hooks_.justwatching) hooks_.justwatching(fields);
}

// A match starts: the flags that the seat rows read even without a board.
void ClientSession::startgame(std::string_view fields) {
  if (game_) {
    game_->cards().startthegame(fields);
    return;
  }
  wire::FieldReader r(fields);
  r.field();  // the starter's name
  r.field();  // turn seconds, the clock's
  state_.computerPlayers = std::string(r.field());
  state_.simultaneous = r.field() == "1";
}

// The match itself belongs to the board's parts; a session without a board
// (a test of the connection alone) lets it pass.
void ClientSession::nextplayer(std::string_view f) {
  if (game_) game_->cards().getnextplayer(f);
}
void ClientSession::theletters(std::string_view f) {
  if (!game_) return;
  game_->rack().theletters(f);
  // The turn card now belongs to the roller.
  if (auto seat = wire::FieldReader(f).number()) game_->cards().setTurnCardSeat(*seat);
}
void ClientSession::clickletter(std::string_view f) {
  if (game_) game_->rack().clickletter(f);
}
void ClientSession::unclickletter(std::string_view f) {
  if (game_) game_->rack().unclickletter(f);
}
void ClientSession::clearthem(std::string_view f) {
  if (game_) game_->rack().clearthem(f);
}
void ClientSession::invalidword(std::string_view f) {
  if (game_) game_->cards().invalidword(f);
}
void ClientSession::extrabonus(std::string_view f) {
  if (game_) game_->cards().extrabonus(f);
}
void ClientSession::updatescore(std::string_view f) {
  if (game_) game_->cards().updatescore(f);
}
void ClientSession::choosecat(std::string_view f) {
  if (game_) game_->cards().choosecat(f);
}
void ClientSession::hisscore(std::string_view f) {
  if (game_) game_->cards().hisscore(f);
}
void ClientSession::postwords(std::string_view f) {
  if (game_) game_->results().postwords(f);
}
void ClientSession::finishround(std::string_view f) {
  if (game_) game_->results().finishround(f);
}
void ClientSession::winner(std::string_view f) {
  if (game_) game_->results().winner(f);
}
void ClientSession::gamestats(std::string_view f) {
  if (game_) game_->results().gamestats(f);
}

}  // namespace quillax
