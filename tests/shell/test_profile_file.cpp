// The profile-file reader and writer, and the preference rules of the
// settings section, without any window.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "shell/preferences.h"
#include "shell/profile_file.h"

using namespace quillax;

namespace {

// Ten tops and ten lefts, passed as the defaults for posTop and posLeft.
constexpr std::array<int, 10> kTops{10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
constexpr std::array<int, 10> kLefts{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

// Section names are matched without regard to case or surrounding blanks. Keys are trimmed, and
// the first spelling of a key wins, so TextSize=12 beats Textsize=99. Surrounding quotes are
// removed. Lines starting with ";" or "#" are skipped. A repeated section is not read. An empty
// value gives "", which differs from a missing key (nullopt).
TEST(ProfileFile, Reading) {
  const ProfileFile f(
      "; comment=not a key\r\n"
      "[Lobby]\r\n"
      "Name=Ann\r\n"
      "[ QUILLAX ]\r\n"
      "  TextSize = 12 \r\n"
      "Quoted=\"a b\"\r\n"
      "#Top=9\r\n"
      "Empty=\r\n"
      "Textsize=99\r\n"
      "[quillax]\r\n"
      "Top=7");
  struct Case {
    const char* section;
    const char* key;
    std::optional<std::string> value;
  };
  const Case cases[] = {
      {"quillax", "textsize", "12"},  // first of a name; case and blanks do not matter
      {"quillax", "Quoted", "a b"},
      {"quillax", "Empty", ""},
      {"quillax", "Top", std::nullopt},  // a commented key; the second section is not read
      {"quillax", "Name", std::nullopt},
      {"lobby", "name", "Ann"},
      {"other", "Name", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(f.value(c.section, c.key), c.value) << c.section << "/" << c.key;
}

// An existing key keeps its place, with the spelling given to setValue (TOP becomes Top). A new
// key goes after the last key of its section, before any blank line. Lines follow the file's CRLF
// or LF. A missing section is appended with LF, after a newline is added to a last line without
// one. A leading byte-order mark is kept.
TEST(ProfileFile, WritingKeepsEveryOtherByte) {
  struct Case {
    const char* name;
    std::string before;
    std::string after;
  };
  const Case cases[] = {
      {"no file", "", "[quillax]\nTop=5\nNew=1\n"},
      {"replaced in place, comments and other sections kept, CRLF followed",
       "[Lobby]\r\n; keep me\r\nx = 1\r\n\r\n[quillax]\r\nTOP=3\r\nPhrase1=hi\r\n\r\n[z]\r\ny=2",
       "[Lobby]\r\n; keep me\r\nx = 1\r\n\r\n[quillax]\r\nTop=5\r\nPhrase1=hi\r\nNew=1\r\n\r\n"
       "[z]\r\ny=2"},
      {"section appended after a last line without its end", "[Lobby]\nx=1",
       "[Lobby]\nx=1\n[quillax]\nTop=5\nNew=1\n"},
      {"new key after a last key without its end", "[quillax]\nTop=1",
       "[quillax]\nTop=5\nNew=1\n"},
      {"a byte-order mark before the first section is read past and kept",
       "\xEF\xBB\xBF[quillax]\r\nTop=3\r\n", "\xEF\xBB\xBF[quillax]\r\nTop=5\r\nNew=1\r\n"},
      {"a byte-order mark before another section", "\xEF\xBB\xBF[Lobby]\nx=1\n",
       "\xEF\xBB\xBF[Lobby]\nx=1\n[quillax]\nTop=5\nNew=1\n"},
  };
  for (const Case& c : cases) {
    ProfileFile f(c.before);
    f.setValue("quillax", "Top", "5");
    f.setValue("quillax", "New", "1");
    EXPECT_EQ(f.text(), c.after) << c.name;
    // Reading the written text again must find the new value.
    EXPECT_EQ(ProfileFile(f.text()).value("quillax", "top"), "5") << c.name;
  }
}

// A missing file reads as "". Two replacements leave only the file itself in the folder. A folder
// that does not exist raises runtime_error naming the full path.
TEST(ProfileFile, ReplacingTheFileLeavesNoTemporaryAndReportsTheFolderItCannotWrite) {
  QTemporaryDir dir;
  std::string path = QDir(dir.path()).filePath("velmarlobby.ini").toStdString();
  EXPECT_EQ(readWholeFile(path), "");
  replaceFileAtomically(path, "[a]\nb=1\n");
  replaceFileAtomically(path, "[a]\nb=2\n");
  EXPECT_EQ(readWholeFile(path), "[a]\nb=2\n");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"velmarlobby.ini"});

  std::string nowhere = QDir(dir.path()).filePath("missing/velmarlobby.ini").toStdString();
  try {
    replaceFileAtomically(nowhere, "x");
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "Unable to write to " + nowhere);
  }
}

// Reads `text` over a copy of `p`, with kTops and kLefts as the position defaults, and returns the
// result.
Preferences readFrom(const std::string& text, Preferences p = {}) {
  readPreferences(ProfileFile(text), p, kTops, kLefts);
  return p;
}

// A file that has only another section gives every default; its Textsize=14 is ignored.
TEST(Preferences, NoSectionGivesTheDefaults) {
  Preferences p = readFrom("[Lobby]\nTextsize=14\n");
  EXPECT_EQ(p.textSize, 8);
  EXPECT_EQ(std::tie(p.top, p.left, p.width, p.height), std::make_tuple(3, 3, 776, 574));
  EXPECT_EQ(p.textColour, "clblack");
  EXPECT_EQ(p.timePerTurn, 1);  // the creation-time box raises it to its minimum
  EXPECT_EQ(std::tie(p.allowBot, p.allPlay, p.botSpeed, p.turnSound),
            std::make_tuple(1, 0, 1000, 0));
  EXPECT_TRUE(p.playSounds);
  EXPECT_TRUE(p.playerPhraseSounds);
  EXPECT_FALSE(p.usePos);
  EXPECT_EQ(p.keys, (std::array<int, 5>{54, 32, 13, 49, 9}));
  EXPECT_EQ(p.posTop, kTops);
  EXPECT_EQ(p.posLeft, kLefts);
  EXPECT_EQ(p.phrases, (std::array<std::string, 9>{}));
}

// `start` holds values that differ from the defaults, which shows what a present but unreadable
// value keeps. For "Keytypes3=Enter" the result is {54,32,3,49,9}. Keys 1, 2, 4 and 5 are absent
// and take their defaults, while key 3 cannot be read and keeps start's 3. Only "true", in any
// case, sets a flag; "1" does not. An unknown skill gives Normal, and Turnsound=2 gives 0.
TEST(Preferences, ValuesAndTheirRules) {
  Preferences start;
  start.keys = {1, 2, 3, 4, 5};
  start.timePerTurn = 90;
  start.posTop[0] = 555;
  struct Case {
    const char* line;
    std::function<bool(const Preferences&)> holds;
  };
  const Case cases[] = {
      {"Botspeed=1100", [](auto& p) { return p.botSpeed == 1000; }},
      {"Botspeed=1500", [](auto& p) { return p.botSpeed == 1500; }},
      {"Botskill=expert", [](auto& p) { return p.botSkill == Skill::Expert; }},
      {"Botskill=Beginner", [](auto& p) { return p.botSkill == Skill::Beginner; }},
      {"Botskill=wizard", [](auto& p) { return p.botSkill == Skill::Normal; }},
      {"botspeed=750", [](auto& p) { return p.botSpeed == 750; }},
      {"Botspeed=fast", [](auto& p) { return p.botSpeed == 1000; }},
      {"Textsize=11", [](auto& p) { return p.textSize == 11; }},
      {"Textsize=big", [](auto& p) { return p.textSize == 8; }},
      {"Keytypes3=Enter", [](auto& p) { return p.keys == std::array<int, 5>{54, 32, 3, 49, 9}; }},
      {"Keytypes4=48", [](auto& p) { return p.keys[3] == 48; }},
      {"Posx4=120\nPosy4=200", [](auto& p) { return p.posTop[3] == 120 && p.posLeft[3] == 200; }},
      {"Posx1=", [](auto& p) { return p.posTop[0] == 555; }},  // present, unreadable: kept
      {"Timeperturn=x", [](auto& p) { return p.timePerTurn == 90; }},
      {"Timeperturn=75", [](auto& p) { return p.timePerTurn == 75; }},
      {"Allowklot=0\nAllplay=1", [](auto& p) { return p.allowBot == 0 && p.allPlay == 1; }},
      {"Turnsound=1", [](auto& p) { return p.turnSound == 1; }},
      {"Turnsound=2", [](auto& p) { return p.turnSound == 0; }},
      {"Playsounds=FALSE\nPlayerphrasesounds=false",
       [](auto& p) { return !p.playSounds && !p.playerPhraseSounds; }},
      {"Playsounds=no", [](auto& p) { return p.playSounds; }},
      {"Usepos=true", [](auto& p) { return p.usePos; }},
      {"Usepos=1", [](auto& p) { return !p.usePos; }},
      {"Textcolor=$00FF0000", [](auto& p) { return p.textColour == "$00FF0000"; }},
      {"Phrase2=Hi all\nPhrase3=", [](auto& p) { return p.phrases[1] == "Hi all" && p.phrases[2].empty(); }},
  };
  // Each case is one or more lines under a [quillax] header, read over `start`.
  for (const Case& c : cases)
    EXPECT_TRUE(c.holds(readFrom("[quillax]\n" + std::string(c.line) + "\n", start))) << c.line;
}

TEST(Preferences, WrittenInOrderAndReadBack) {
  Preferences p;
  p.textSize = 12;
  p.botSpeed = 1100;
  p.keys[3] = 48;
  p.posTop = kTops;
  p.posLeft = kLefts;
  p.playSounds = false;
  ProfileFile f("[Lobby]\nx=1\n");
  writePreferences(f, p);
  std::string text = f.text();
  // rfind with position 0 can only match at the start, so this checks that the text begins with
  // the [Lobby] section followed by the listed keys in this order.
  EXPECT_EQ(text.rfind("[Lobby]\nx=1\n[quillax]\nTextsize=12\nTop=3\nLeft=3\nWidth=776\n"
                       "Height=574\nTextcolor=clBlack\nTimeperturn=60\nAllowklot=1\nAllplay=0\n"
                       "Botspeed=1100\nTurnsound=0\nPlayerphrasesounds=true\nPlaysounds=false\n"
                       "Usepos=false\nKeytypes1=54\nKeytypes2=32\nKeytypes3=13\nKeytypes4=48\n"
                       "Keytypes5=9\nPosx1=10\nPosy1=1\nPosx2=20\n",
                       0),
            0u)
      << text;
  // Empty phrases are not written at all.
  EXPECT_EQ(text.find("Phrase"), std::string::npos);
  // Our own key comes after the rest of the section.
  EXPECT_TRUE(text.ends_with("\nBotskill=Normal\n")) << text;
  Preferences back = readFrom(text);
  // Botspeed=1100 is read back together with Botskill=Normal and comes back as 1000.
  EXPECT_EQ(back.botSpeed, 1000);  // "Normal" from the menu comes back as 1000
  EXPECT_EQ(back.keys, p.keys);
  EXPECT_FALSE(back.playSounds);
}

}  // namespace
