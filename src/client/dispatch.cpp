// The client's switchboard: every command word it handles, in one table,
// and the handlers that only pass a message on to the part that owns it.
#include "client/session.h"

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

// A match starts: the flags that the seat rows and the clock read.
void ClientSession::startgame(std::string_view fields) {
  wire::FieldReader r(fields);
  r.field();  // the starter's name
  r.field();  // turn seconds, the clock's
  state_.computerPlayers = std::string(r.field());
  state_.simultaneous = r.field() == "1";
}

// The other match messages are routed here already; the rack, the clock and score
// cards and the results take them over as those parts join the window.
// Until then a running match is not shown, and nothing else is disturbed.
void ClientSession::nextplayer(std::string_view) {}
void ClientSession::theletters(std::string_view) {}
void ClientSession::clickletter(std::string_view) {}
void ClientSession::unclickletter(std::string_view) {}
void ClientSession::clearthem(std::string_view) {}
void ClientSession::invalidword(std::string_view) {}
void ClientSession::extrabonus(std::string_view) {}
void ClientSession::updatescore(std::string_view) {}
void ClientSession::choosecat(std::string_view) {}
void ClientSession::hisscore(std::string_view) {}
void ClientSession::postwords(std::string_view) {}
void ClientSession::finishround(std::string_view) {}
void ClientSession::winner(std::string_view) {}
void ClientSession::gamestats(std::string_view) {}

}  // namespace quillax
