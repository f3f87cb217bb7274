// The help window's topics and the text of its pages.
#include "shell/help_window.h"

namespace quillax {

// Button order follows this list, not tag order: License (6) comes after The Lobby (11). Thelp's
// constructor makes one button and one page per entry, so every tag listed here needs a matching
// case in page(). Without one, its page is blank. Tags also form the object names "SelButton<n>"
// and "memo<n>", so each tag must appear only once.
const std::vector<std::pair<int, QString>>& Thelp::topics() {
  // The function-local static is built once, on the first call, and C++ makes that first
  // initialisation thread-safe. Returning it by reference lets both loops in the constructor walk
  // the same list without copying it.
  static const std::vector<std::pair<int, QString>> list{
      {1, QStringLiteral("Overview")},           {2, QStringLiteral("Connecting")},
      {3, QStringLiteral("Game Play")},          {4, QStringLiteral("Categories/Scoring")},
      {5, QStringLiteral("Documentation")},      {7, QStringLiteral("Options")},
      {11, QStringLiteral("The Lobby")},         {6, QStringLiteral("License")},
  };
  // Both the button loop and the page loop in Thelp's constructor iterate this one vector, so
  // buttons and pages line up by tag.
  return list;
}

namespace {

// Each page is HTML for QTextBrowser::setHtml. The raw string keeps its line breaks, which HTML
// treats as ordinary spaces, so the leading newline and the wrapping inside paragraphs do not
// show. Entities such as &mdash; and &rarr; are rendered by Qt's rich-text engine.
const char* const kOverview = R"(
<p><b>Quillax</b> is a word game played with ten letter dice. Up to four players take seats at a
table; up to five more may watch.</p>
<p>A match lasts <b>ten rounds</b>. In your turn you roll the dice up to three times and spell as
many words of three to eight letters as you can before the clock runs out. Every word is checked
against a built-in English word list of more than 170,000 words. When the time is up you write the
turn into one of the ten boxes of your score card &mdash; each box only once per match, so choose
well.</p>
<p>After the tenth round every player's bonus is added to the total, and the highest total wins.</p>
<p>Playing alone? A solo game seats you against <b>Rezu</b>, the computer player. To play against
people, start the game from the Velmar Lobby (see <i>The Lobby</i>).</p>
<p>The chat sits below the board. Press Tab (or tick <b>Type In Chat</b>) to type a line, then
Enter to send it; the phrase buttons send a quick remark, and the smiley inserts a picture. During
play the keys belong to the dice until you switch to the chat.</p>
)";

// The page names TCP port 7772 and the error captions "Listen - Error Binding Socket" and "Socket
// Closed". It is fixed text and is not tied to the code that opens the port or shows those
// messages, so it has to be edited by hand if they change.
const char* const kConnecting = R"(
<p>Every copy of Quillax is a player. One copy also <b>hosts</b> the match: it keeps the clock, rolls
the dice and checks the words, and the other players connect to it.</p>
<h4>Playing alone</h4>
<p>Start Quillax without anything on its command line. It hosts a match on your own computer and
seats you in seat 1; Rezu can take seat 2. Open <b>File &rarr; Start Game</b>, choose the options
and press <b>Start</b>.</p>
<h4>Playing with others</h4>
<p>Normally the Velmar Lobby starts the game for you with your name, the host's address and
whether your copy hosts. The host's copy listens on <b>TCP port 7772</b>; every other copy connects
to that port. If you host from behind a router or a firewall, allow incoming connections on port
7772 or the others cannot reach you.</p>
<p>Players who arrive when every seat is taken watch as spectators
(<b>View &rarr; Spy List</b> shows them). A seated player can step aside for a while with
<b>Options &rarr; Just Watch</b>; Rezu plays the seat meanwhile.</p>
<h4>When something goes wrong</h4>
<ul>
<li><i>Listen - Error Binding Socket</i>: another program (or another Quillax) already uses port
7772. Close it and start again.</li>
<li><i>Socket Closed</i>: the connection to the host was lost; the game closes.</li>
<li>Only one copy of Quillax runs at a time; starting a second one brings the first forward.</li>
</ul>
)";

// The key table lists only the default keys. A player who rebinds keys under Set Key Options still
// sees these defaults here, because the page is built once from this constant.
const char* const kGamePlay = R"(
<h4>A turn</h4>
<ol>
<li>When your turn is announced you have five seconds to get ready.</li>
<li>Click the dice cup (or press the roll key) to roll the ten dice onto the rack. You may roll
up to <b>three</b> times in a turn; each roll replaces the letters.</li>
<li>Click letters to lay them in the word row, in order. Click a letter in the word row, or press
Backspace, to take it back.</li>
<li>Submit the word. A good word joins your word list and the potential scores on your card
change; a word that is not in the list, or that you already played this turn, is refused and
costs nothing.</li>
<li>Every word is built from the same ten dice, so use a letter in as many words as you like
&mdash; but only once within one word.</li>
<li>When the turn time is over, click a row of your score card to record the turn. You have
fifteen seconds; a player who does not choose fills no box that round.</li>
</ol>
<p>With <b>All Play At Once</b> everybody plays each round at the same time with the same rolls,
and the words of all players are shown when the round ends.</p>
<p>The other boards follow your letters as you pick them, so everybody can watch your turn.</p>
<h4>Quick reference (default keys)</h4>
<table cellspacing="0" cellpadding="2">
<tr><td><b>1</b>:</td><td>Clear Word</td></tr>
<tr><td><b>6</b>:</td><td>Roll Dice</td></tr>
<tr><td><b>Space Bar</b>:</td><td>Shuffle Letters</td></tr>
<tr><td><b>Enter Key</b>:</td><td>Submit word</td></tr>
<tr><td><b>Backspace Key</b>:</td><td>Remove last letter placed.</td></tr>
<tr><td><b>Tab Key</b>:</td><td>Toggle Typing in Chat</td></tr>
</table>
<p>Typing a letter picks a die showing that letter. The keys can be changed under
<b>Options &rarr; Set Key Options</b>.</p>
)";

// The worked example adds up as the page says. cat and dog give 3 Letters 2 × 3 = 6, rate gives 4
// Letters 4, tears gives 5 Letters 5, lengths 3, 4 and 5 make a run for 3 Words 20, and Speed is 3
// + 3 + 4 + 5 = 15. The table uses an inline border-collapse style, which the rich-text engine
// accepts for tables.
const char* const kScoring = R"(
<p>Your score card has ten boxes. While you play, each box shows what it <i>would</i> score from
all your words of the turn; when the turn ends you choose one open box and it keeps that score
(possibly 0). Each box is filled once per match.</p>
<table cellspacing="0" cellpadding="3" border="1" style="border-collapse: collapse">
<tr><th align="left">Box</th><th align="left">Scores</th></tr>
<tr><td>3 Letters</td><td>3 for every 3-letter word</td></tr>
<tr><td>4 Letters</td><td>4 for every 4-letter word</td></tr>
<tr><td>5 Letters</td><td>5 for every 5-letter word</td></tr>
<tr><td>6 or 7 Letters</td><td>6 for every 6-letter word, 7 for every 7-letter word</td></tr>
<tr><td>Matching First</td><td>the largest number of words beginning with the same letter</td></tr>
<tr><td>3 Words</td><td>20 for words of three lengths in a row (say 3, 4 and 5 letters)</td></tr>
<tr><td>4 Words</td><td>30 for words of four lengths in a row</td></tr>
<tr><td>5 Words</td><td>50 for words of five lengths in a row</td></tr>
<tr><td>Speed</td><td>one point for every letter of every word</td></tr>
<tr><td>YACHT</td><td>50 for an 8-letter word</td></tr>
</table>
<h4>Bonus</h4>
<p>Boxes that count words (the letter boxes, the runs of lengths, Speed and YACHT) also add the
number of words they counted to your <b>bonus</b>, which joins your total when the match ends.
Matching First adds nothing to it.</p>
<p>Once YACHT holds a score, every further 8-letter word in a later turn adds another
<b>50</b> to it at once. A YACHT box filled with 0 never does.</p>
<h4>Example</h4>
<p>You play <i>cat</i>, <i>dog</i>, <i>rate</i> and <i>tears</i>. The card offers:
3 Letters 6 (two words), 4 Letters 4, 5 Letters 5, 3 Words 20 (lengths 3, 4 and 5),
Matching First 1, Speed 15 (3 + 3 + 4 + 5). Taking <b>3 Words</b> for 20 is the best choice
here &mdash; unless you expect a long run later.</p>
<p>Choosing Speed with nine words of the turn adds those nine to your bonus as well.</p>
)";

// The tally file name, quillaxtally.tld, is written here as plain text, so renaming the file
// elsewhere leaves this page stale. The version list is likewise fixed text.
const char* const kDocumentation = R"(
<h4>The board</h4>
<ul>
<li><b>Seats</b> (left, top): the players' names, totals and the latest gain; a pair of eyes
marks a player who only watches, and the arrow points to the player whose turn it is.</li>
<li><b>Viewed card</b> (left, bottom): the score card of the seat you point at; hover over a box
to see what it counts.</li>
<li><b>Rack</b> (centre): the word row along the top, the ten dice below, the cup to roll, and
the buttons to submit, shuffle and clear. The bar above it is the turn clock.</li>
<li><b>This turn</b> (right): the card of the player in turn with its potential scores, the
words found so far and their count.</li>
<li><b>Chat</b> (bottom): the conversation, system messages in blue, the phrase buttons and the
sound button.</li>
</ul>
<h4>Windows</h4>
<ul>
<li><b>View &rarr; View Tally</b>: your games played and won, and the results against players
you follow. Tick a player of the current match to follow them; untick a followed player to drop
their tally.</li>
<li><b>View &rarr; Spy List</b>: who is watching; the host can remove a spectator.</li>
<li><b>View &rarr; Phrase List</b>: edit the texts of the phrase buttons.</li>
</ul>
<p>Your tally is kept in the file <i>quillaxtally.tld</i>, beside the game when its folder is
writable, otherwise in your personal data folder. It is saved after every match.</p>
<h4>Version history</h4>
<ul>
<li><b>1.0.8.2</b> &mdash; the tally is saved after every match; steadier downloads of the
lobby.</li>
<li><b>1.0.8</b> &mdash; the tally of games against the players you follow; custom letter
positions; key settings.</li>
<li><b>1.0.6</b> &mdash; All Play At Once; spectators and the spy list.</li>
<li><b>1.0.4</b> &mdash; Rezu, the computer player, with three speeds.</li>
<li><b>1.0.0</b> &mdash; first release.</li>
</ul>
)";

// Plain license terms with no links, so setOpenLinks(false) in the window does not affect this
// page.
const char* const kLicense = R"(
<p>Quillax is free to play. You may use it on as many computers as you like and give unchanged
copies of it to others, free of charge.</p>
<p>You may not sell it, rent it out, or pass on a changed copy as ours.</p>
<p>Quillax is provided <b>as is</b>, without warranty of any kind. The makers are not liable for
any damage or loss that comes from using it, as far as the law allows.</p>
<p>The word list is built from the public SCOWL word lists.</p>
)";

// The page gives Creation Time as 45 to 120 seconds, the same range Tgamestart sets on its spin
// box. Change the two together.
const char* const kOptions = R"(
<table cellspacing="0" cellpadding="3">
<tr><td valign="top"><b>Play Sounds</b></td><td>all game sounds on or off.</td></tr>
<tr><td valign="top"><b>Player Phrase Sounds</b></td><td>the sounds other players send with
their phrase buttons.</td></tr>
<tr><td valign="top"><b>Turn Sound</b></td><td>Classic or New: the sound that tells you it is
your turn.</td></tr>
<tr><td valign="top"><b>Bot Speed</b></td><td>how fast Rezu plays: Slow, Normal or
Fast.</td></tr>
<tr><td valign="top"><b>Bot Skill</b></td><td>how well Rezu plays: Beginner keeps to short common
words, Normal is the classic Rezu, Expert finds the best words on its dice and plans its boxes.
The hosting player's choice counts.</td></tr>
<tr><td valign="top"><b>Use Custom Letter Positioning</b></td><td>rolled dice land where you
arranged them last instead of in the built-in layouts.</td></tr>
<tr><td valign="top"><b>Set Key Options</b></td><td>choose the keys that roll, shuffle, submit,
clear and switch to the chat.</td></tr>
<tr><td valign="top"><b>Text Color</b></td><td>the colour of your chat lines, as everybody
sees them.</td></tr>
<tr><td valign="top"><b>Text Size</b></td><td>the size of the chat text on your own screen;
the others keep theirs.</td></tr>
<tr><td valign="top"><b>Scroll Chat Off</b> (Ctrl+S)</td><td>keep the chat still while you read
back.</td></tr>
<tr><td valign="top"><b>Clear Main Chat</b></td><td>empty the chat view.</td></tr>
<tr><td valign="top"><b>Reset Screen Location</b></td><td>put the window back at its designed
size in the top left corner.</td></tr>
<tr><td valign="top"><b>Just Watch</b></td><td>leave your seat to Rezu for a while; untick to
play again.</td></tr>
</table>
<p>In the <b>Game Options</b> window (File &rarr; Start Game) the host sets the turn time
(<b>Creation Time</b>, 45 to 120 seconds), <b>All Play At Once</b>, and whether Rezu may play.</p>
<p>All choices are remembered for the next time.</p>
)";

// The page describes the download window (Tdownload): a stoppable download, the installer starting
// when it finishes, and Play with Others opening an installed lobby.
const char* const kLobby = R"(
<p>The <b>Velmar Lobby</b> is the meeting place for Quillax and the other Velmar games. There you
find other players, chat, and open a table; the lobby then starts Quillax for every player at the
table and connects them.</p>
<p>When you start Quillax on its own, a window offers to <b>download and install</b> the lobby.
The download can be stopped at any time; when it finishes, the installer starts and Quillax
closes. If the lobby is already installed, <b>Play with Others</b> closes Quillax and opens
it.</p>
<p>Even for a solo game your firewall must let Quillax use its network connection: the game
talks to its own host over the local network interface.</p>
)";

}  // namespace

// Maps a topic tag to its page text. fromUtf8 turns each literal into a QString, and an unknown
// tag returns an empty string, which the window shows as a blank page.
QString Thelp::page(int tag) {
  switch (tag) {
    case 1: return QString::fromUtf8(kOverview);
    case 2: return QString::fromUtf8(kConnecting);
    case 3: return QString::fromUtf8(kGamePlay);
    case 4: return QString::fromUtf8(kScoring);
    case 5: return QString::fromUtf8(kDocumentation);
    case 6: return QString::fromUtf8(kLicense);
    case 7: return QString::fromUtf8(kOptions);
    case 11: return QString::fromUtf8(kLobby);
    // Tags 8 to 10 and every tag not in topics() land here.
    default: return {};
  }
}

}  // namespace quillax
