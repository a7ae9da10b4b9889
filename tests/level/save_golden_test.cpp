// The bytes a full rebuild writes, recorded: the VERTEXES (with the split
// points), SEGS, SSECTORS, NODES, REJECT and BLOCKMAP saved for every level
// of the Freedoom IWAD as the editor loads it, for levels of Freedoom 2 put
// under E1M1, for the hand-made node builder levels and for scrambled levels
// of lines that cross each other, each entry as its size and a digest of its
// bytes, with several splitfactors. Any change to the node builder, REJECT or
// BLOCKMAP must leave all of them as they are.
#include <gtest/gtest.h>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>
#include "level/level_test_support.h"
#include "level/save.h"
#include "level/save_support.h"
#include "support/fixture_levels.h"
#include "level_fixtures.h"
#include "base/options.h"

namespace {

// level: "freedoom1 ExMy", "freedoom2 MAPnn" (saved as E1M1), a fixture or "scrambled N".
struct GoldenCase {
  // The start of the name picks where the level comes from: one beginning with "freedoom" needs
  // the installed WADs, and every other name goes to FixtureNamed. Level and splitfactor together
  // also form the test name, so no two rows may share both.
  const char* level;
  // Narrowed to int16_t before it reaches the global splitfactor, so a row must stay within that
  // range; zero and negative values are recorded too.
  int splitfactor;
  const char* digests;  // size:digest of VERTEXES, SEGS, SSECTORS, NODES, REJECT and BLOCKMAP, or "refused"
};

// The 64-bit FNV-1a hash: each byte is mixed in by xor before the multiplication, and the product
// wraps modulo 2 to the 64th. No bytes at all give the starting value, cbf29ce484222325, which is
// what the NODES of "square room" show with size 0; a single zero byte gives af63bd4c8601b7df,
// seen as its REJECT.
uint64_t Fnv1a(const std::vector<uint8_t>& data) {
  uint64_t h = 14695981039346656037ull;
  for (uint8_t b : data) h = (h ^ b) * 1099511628211ull;
  return h;
}

// Joins "size:digest" pairs with single spaces. The outer loop runs over the names, so the order
// of the text is fixed by the list here and not by the order of the entries in the file. An entry
// that is absent adds nothing and leaves the text one pair short; the marker and other entries are
// passed over.
std::string DigestsOf(const std::vector<SavedEntry>& entries) {
  std::string out;
  for (const char* name : {"VERTEXES", "SEGS", "SSECTORS", "NODES", "REJECT", "BLOCKMAP"}) {
    for (const SavedEntry& e : entries) {
      if (e.name != name) continue;
      char text[48];
      // The longest piece is a space, 11 characters of int, a colon and 16 hex digits, 29 in all
      // plus the terminator, so 48 bytes hold it. The first pair goes without the space because
      // out is still empty.
      snprintf(text, sizeof text, "%s%d:%016llx", out.empty() ? "" : " ", e.size, (unsigned long long)Fnv1a(e.data));
      out += text;
    }
  }
  return out;
}

// Turns the level name of a row into a level built in memory. Names are compared whole, except for
// the scrambled ones, whose number is read from the text after the prefix.
FixtureLevel FixtureNamed(const std::string& name) {
  if (name == "two rooms") return TwoRoomsLevel();
  if (name == "pillar room") return PillarRoomLevel();
  if (name == "ledge rooms") return LedgeRoomsLevel();
  if (name == "diagonal wall") return DiagonalWallLevel();
  if (name == "square room") return SquareRoom(0, 0, 256);
  // rfind with position 0 can only match at the start, so "wide scrambled 12" does not fall in
  // here and reaches the next line. The offsets 10 and 15 are the lengths of the two prefixes:
  // "scrambled 60" passes 60 on, and "wide scrambled 12" passes 12.
  if (name.rfind("scrambled ", 0) == 0) return ScrambledLevel(atoi(name.c_str() + 10), 2048, 1);
  if (name.rfind("wide scrambled ", 0) == 0) return ScrambledLevel(atoi(name.c_str() + 15), 32767, 1);
  // ADD_FAILURE marks the test as failed but does not leave the function, so a level must still be
  // returned.
  ADD_FAILURE() << "no fixture " << name;
  return {};
}

// Opens the WADs the level comes from; false when they are not installed.
bool OpenLevelSource(const std::string& level, const std::string& dir, int16_t* episode, int16_t* mission) {
  *episode = 1;
  *mission = 1;
  // Covers both games. HaveFreedoom is asked before anything is loaded, so a false from it leaves
  // no WAD opened by this function.
  if (level.rfind("freedoom", 0) == 0) {
    if (!HaveFreedoom()) return false;
    // Loaded for a Freedoom 2 map as well: that map is only laid over this WAD as a patch, so the
    // main WAD has to come first.
    LoadMainWad(QUARV_FREEDOOM_WAD);
    // The digits are picked by position: in "freedoom1 E3M2" character 11 is the 3 and character
    // 13 the 2. Episode and mission must therefore be one digit each.
    if (level.rfind("freedoom1 ", 0) == 0) {
      *episode = (int16_t)(level[11] - '0');
      *mission = (int16_t)(level[13] - '0');
      return true;
    }
    // Without the Freedoom 2 WAD the case counts as not installed as well. The main WAD is already
    // loaded by then; the caller releases it even when this function returns false.
    std::vector<uint8_t> wad = ReadBytes(QUARV_FREEDOOM2_WAD);
    if (wad.empty()) return false;
    // substr(10) leaves the map name, "MAP12" from "freedoom2 MAP12", whose entries are renamed to
    // E1M1. Episode and mission keep the 1 and 1 set at the top, so the caller loads the patched
    // map in place of the E1M1 of the main WAD.
    WriteWadFile(dir + "/MAP.WAD", "PWAD", LevelRenamed(wad, level.substr(10).c_str(), "E1M1"));
    LoadPatchWad((dir + "/MAP.WAD").c_str());
    return true;
  }
  // A fixture becomes a main WAD of its own with the level as E1M1, so these rows run without
  // Freedoom.
  WriteWadFile(dir + "/LEVEL.WAD", "IWAD", LevelEntries("E1M1", FixtureNamed(level)));
  LoadMainWad((dir + "/LEVEL.WAD").c_str());
  return true;
}

// Saves the level with a full rebuild; the digests of what was written, or empty when the
// level's WADs are not installed.
std::string SavedDigests(const GoldenCase& c, const std::string& dir) {
  int16_t episode, mission;
  ResetSwapSlots();
  // Keeps the messages of loading out of the test output. The capture is ended below whether or
  // not the level opened, since googletest allows one stdout capture at a time and a second one is
  // started around the save.
  testing::internal::CaptureStdout();
  bool open = OpenLevelSource(c.level, dir, &episode, &mission);
  if (open) LoadLevel(episode, mission);
  testing::internal::GetCapturedStdout();
  std::string digests;
  if (open) {
    // With expert set the save does not ask whether to rebuild, so the script needs no answer to
    // that question and holds a single Enter.
    expert = 1;
    splitfactor = (int16_t)c.splitfactor;
    // GeometryModified is what calls for the rebuild. With LevelModified alone the save would copy
    // the old node entries, and the digests would say nothing about the node builder.
    GeometryModified = LevelModified = true;
    std::string file = dir + "/SAVED.WAD";
    StartSaveScreen("key Enter\n");
    testing::internal::CaptureStdout();
    bool saved = SaveLevel(file.c_str());
    testing::internal::GetCapturedStdout();
    StopSaveScreen();
    // The word "refused" keeps a save that returned false apart from the empty text, which the
    // test takes to mean that Freedoom is not installed. It is the expected result for "wide
    // scrambled 460".
    digests = saved ? DigestsOf(ReadSavedWad(file)) : "refused";
    remove(file.c_str());
  }
  // Runs on both paths, since a main WAD may be loaded even when the level could not be opened.
  // LevelEntry is a global that refers to an entry of these WADs, so it is cleared before they are
  // released and the next case starts without it.
  FreeLevel();
  LevelEntry = nullptr;
  ReleaseAllWads();
  // Both settings are globals that outlive the case, so they are put back for whatever test runs
  // next in the same process.
  expert = 0;
  splitfactor = 8;
  return digests;
}

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// GoldenCase. Without it a failing case would be described by the raw bytes of the struct.
void PrintTo(const GoldenCase& c, std::ostream* out) { *out << c.level << ", splitfactor " << c.splitfactor; }

// The sizes can be checked by hand. For "two rooms", 24 bytes of VERTEXES are 6 vertexes of 4
// bytes, 96 of SEGS are 8 segs of 12, 8 of SSECTORS are 2 sub-sectors of 4, and 28 of NODES are
// the one node that parts them. Rows of one level with different splitfactors share REJECT and
// BLOCKMAP, as the five of "freedoom1 E1M1" do; only the first four entries vary with the splits.
const GoldenCase Cases[] = {
    {"freedoom1 E1M1", 8, "3444:67138e7679c2a793 17040:47c10e4c861910ba 2080:b45d16e870d1870d 14532:e9d895b0f78a6a8b 2212:a5d4952de3f35875 8036:b66e8822ed9d492c"},
    {"freedoom1 E1M2", 8, "8204:ef7b30aa1a9515d3 39300:fcf85211b609c3e5 4232:eceb6e68955df869 29596:b9a09af49ea43317 12641:8a59760358b9c25f 10862:5b98b4e0f4584e58"},
    {"freedoom1 E1M3", 8, "5748:2306e5ef55aaa12c 26916:64c6d0b0610626ec 2816:a53c332793734b3f 19684:194071e9d4ff3239 11629:936b0ed2922f3baf 10322:1bee8fd93febd4fe"},
    {"freedoom1 E1M4", 8, "8272:057667cdb8acf35b 36756:c3ee19a81b197565 4180:678b729c1f722d81 29232:5a9d6bed10221526 11326:739ca984e690e89d 17576:db3db8841539c8e5"},
    {"freedoom1 E1M5", 8, "26080:e5345090e9d21e63 126012:d28c5b14109495fa 13632:7469db6d7ed2cd0e 95396:870588bec21ac3b4 134422:43a09121ffaadc7d 32502:08aa53b37f9c8e93"},
    {"freedoom1 E1M6", 8, "11176:c17550561f70c030 53184:574865eb7f70f26e 5864:b3e037d3fe79d359 41020:cf6ea01c88041abc 20504:abb4d0c128926305 18112:e16e00882b2056ce"},
    {"freedoom1 E1M7", 8, "16448:d2648be2d3277ef8 81168:d57271f715e78e8f 8660:16bc7feee2a60e8b 60592:ca0ee5de1649c9ed 60552:9e9c1e23f974b3c5 25062:ac44d23953d113fd"},
    {"freedoom1 E1M8", 8, "4748:33719064087bbac3 21480:10f5381942cd2ae6 2540:4ec24a073c87f105 17752:129d6776ac63b02b 1301:1967e6bd8af8d10f 9946:1a45da7c8d0e671e"},
    {"freedoom1 E1M9", 8, "4364:40a353850eeb4275 23304:43e6a44cd6cf0ce4 2100:1c5bce69b92de186 14672:b02979c878b5b5cd 5725:bdf557158114f3ef 13578:8686f6185df43216"},
    {"freedoom1 E2M1", 8, "4616:753a1fb4b84b7f3d 23316:e0d2b186581ae0a9 2712:aa9f94d934fe6c3a 18956:3100a2f997fb4cd6 5254:b768fbffef977b3d 9286:72963cefdc164a71"},
    {"freedoom1 E2M2", 8, "5508:d728080e90e924f0 30420:e2cc53462b7d5a70 2872:fd1c96e2571fc9a1 20076:cbdb74349740e47f 11101:67ccd4c113025fef 11654:d4c8f59673e8d724"},
    {"freedoom1 E2M3", 8, "8324:a92c44afc07d6de9 42168:35c4a0ac58b38e24 4476:143b66a4b48fac36 31304:13c7e4d221a307ac 22367:e2e4a7621cd51a47 14256:7d92db8c11ab192b"},
    {"freedoom1 E2M4", 8, "8196:bc9beca4c27149f4 41496:fe31ff1fc6ae1af1 4132:e53cb3e3ec8041b2 28896:14912f0ebf127a98 19702:1afcf83e1d139dfd 12658:15cc0068499bd465"},
    {"freedoom1 E2M5", 8, "25000:a202288f5ee330fb 114696:b58346cad515f9c2 12896:73f52edb74723a95 90244:034652cc8270353b 77029:1c6f61291b59cdcf 28986:1ce405123175a4af"},
    {"freedoom1 E2M6", 8, "4748:b6a8dd7fc6ed66c6 24708:4ff621ae583f1d8b 2344:94ad8ae921c0d805 16380:f2bc706a36d9c340 6962:2c04e8f5fb1d75ad 14554:edc6fd091007580c"},
    {"freedoom1 E2M7", 8, "3940:f5443a1d0d16c45c 20076:8143ce56a5ec449f 2020:282dfb2aa8608f30 14112:3941fcba26d7b23e 4657:ecc8df737f23df1f 15638:0fdea5d28fb6e156"},
    {"freedoom1 E2M8", 8, "1304:1d82e4d861b32a1d 6252:759ddb20c8d63903 572:4446856a68efcffe 3976:c192b5880992fa0d 512:7da144b97d054b25 4350:1e1ad94ee0a04fd5"},
    {"freedoom1 E2M9", 8, "14580:dc02fb5a54d98187 74220:9574abef7357b53f 7976:f9459958f7d7a5a6 55804:fdcce5006be35e31 46666:cf11135ab57b348d 29400:a9f8b8ddfed9c755"},
    {"freedoom1 E3M1", 8, "3080:96cc79da3a7618db 14964:f2cc1fd719adc248 2208:cbe36bd2ec19240b 15428:647a7b4a5e08ef94 1625:2c7a7c43ea6a287f 10216:71f7f1931ac84987"},
    {"freedoom1 E3M2", 8, "2184:f299dc43f8a8a7b3 10740:0b43c01c37e5ec4b 1076:eba163a5c4ed8b0b 7504:bb20c566438da7e2 1954:c53925f31630ec6d 10038:0197155982432422"},
    {"freedoom1 E3M3", 8, "2372:69009fdf96da5d6b 12072:0e39d1a2297cbc50 1416:c573cc4b372423ce 9884:4d43b95e965db52b 2381:759eb5f57b90f42f 6266:3cd8bd3b99c9b1d4"},
    {"freedoom1 E3M4", 8, "16148:01fcc542f51af506 80604:692f8a7de85f94fc 9148:75a49ddc33cb753c 64008:be53b50747310055 65522:fac56226c87b0cad 30162:3475ebbef6b00827"},
    {"freedoom1 E3M5", 8, "7896:3fc1d2fffd900872 41760:335e771b969f4e64 4380:283a3946666a1afe 30632:34ca08fae8ae6c43 22792:0712d76098852dc5 27778:9e5efe6cef726c52"},
    {"freedoom1 E3M6", 8, "4532:42774de062ef9571 23592:8ae90ab5d633acb0 2752:4b7cf619751868c0 19236:e6872a407fb524d9 4561:d14d49efb30e709f 13374:15c49bf95d01a556"},
    {"freedoom1 E3M7", 8, "10620:3397949b2777cbc8 55368:0730f30c9eaf75c3 7396:28aa0452b5dcf817 51744:6d8221d6a5bea4a6 11101:67ccd4c113025fef 26562:afe97e01973ef33a"},
    {"freedoom1 E3M8", 8, "1768:0a5aab9596c5f9fe 7752:f5bfe405783a9879 948:8098d62a2b89d0cf 6608:54803b23d808927b 481:54b79815283cc05f 4246:241e9b9380fadfb6"},
    {"freedoom1 E3M9", 8, "19480:6dcf2976b11fd7dc 94344:53ed2f227655e548 11212:03c5aa030a010e26 78456:66c09ae46c3658c5 65522:fac56226c87b0cad 30934:49f9fcfe3316ff98"},
    {"freedoom1 E4M1", 8, "7780:dc44cd1683541d72 39348:7790578120e239ec 4608:2847a735aa63801c 32228:e51afb3572563c7c 15138:fb7dd1558460226d 18952:fba938e605b7d94b"},
    {"freedoom1 E4M2", 8, "16340:6d75855ba3f26509 82416:ab077838f49068df 8140:9af0ec4b1a693844 56952:698162a4c222a01e 86737:3263bf070c92ec9f 36654:6ae294c2aff20cb9"},
    {"freedoom1 E4M3", 8, "7876:616358f3ce09777e 39024:544b28db4f609657 3964:5f24e50e67d7af50 27720:ecacc677c23f08d4 21322:aa6e5c4d1782188d 23226:232d365c2b011ea8"},
    {"freedoom1 E4M4", 8, "6476:e2cf2a68790bb335 33960:c5800639d5bd17a1 3692:f703cff9079b70a5 25816:80e1a972a7396197 19504:4ed309ff37c4c6e5 18784:00df1faba7db45bb"},
    {"freedoom1 E4M5", 8, "7560:cd09327096fde2de 38148:818e31c29bee5603 4128:c724fe3289b19ccb 28868:3cdff6b1758d0f81 20201:24b8268ed5900e3f 16354:5ededf2142929005"},
    {"freedoom1 E4M6", 8, "10320:2a9863b99b504ddf 50628:32697eca9250f7d2 5364:57bdfcf3bd74bd53 37520:faf6c33bcff2da99 34981:3ecd3ef9039d4ecf 21598:8950d00634c153c9"},
    {"freedoom1 E4M7", 8, "20316:7245f3a5e686e835 104064:9b0bd3c8ce3313c2 11896:ddeb34f3ae5612cc 83244:a0b33d74eb87e553 122018:aa5360114f48b06d 43338:d3b0cd25f239657e"},
    {"freedoom1 E4M8", 8, "7208:cc1eddf546913633 35664:86d6aa790cc9ae0b 3756:4b5c7313c81ac3dd 26264:57bc7ec31c037dfd 13448:00bcebd5388653c5 33068:2db4d567922093cb"},
    {"freedoom1 E4M9", 8, "14452:eec78c5216ef5a8c 71988:4898bdc51ad49375 8076:1ac0115246147f41 56504:10201448439ece37 53138:8a512df20b9e092d 31208:a416460022f6a9ba"},
    {"freedoom1 E1M1", 0, "4024:9ef31092e429d92c 18780:1406b435a430e641 2452:bf385ee2ac6aede1 17136:598ef63957f865ad 2212:a5d4952de3f35875 8036:b66e8822ed9d492c"},
    {"freedoom1 E1M1", 3, "3592:98ce2aa10482668c 17484:ccef962c4fc0010f 2132:734f9e0a5921e0d1 14896:e56930bebcc45d4a 2212:a5d4952de3f35875 8036:b66e8822ed9d492c"},
    {"freedoom1 E1M1", 17, "3312:40cf2fc344c603a5 16644:94a62b15ed0d2bb2 1984:f04960f4be6c5227 13860:e71899d48b10a56c 2212:a5d4952de3f35875 8036:b66e8822ed9d492c"},
    {"freedoom1 E1M1", -2, "8980:55a87221159890bd 33648:4b6ca7736c5b975f 5152:a5322eb8a1b0dcd4 36036:d81b720f3e4da908 2212:a5d4952de3f35875 8036:b66e8822ed9d492c"},
    {"freedoom1 E3M2", 0, "2700:79fee364ed2c3115 12288:e3ec3f5881820e04 1428:e80dff796b695ed5 9968:fab8ae902cc49087 1954:c53925f31630ec6d 10038:0197155982432422"},
    {"freedoom1 E3M2", 17, "2160:60b30137d316cb43 10668:f5d05f1bbf7a0f83 1056:ea6e95eff5263814 7364:fceb1063d1cf564c 1954:c53925f31630ec6d 10038:0197155982432422"},
    {"freedoom1 E1M5", 24, "25616:9c8302ce482aa61c 124620:0612ddd7c1e3d28f 13192:d097b74513420c0e 92316:3311978efb08cbda 134422:43a09121ffaadc7d 32502:08aa53b37f9c8e93"},
    {"freedoom2 MAP01", 8, "4000:a482b0eb130e7c47 21852:c0cabcf25f14c00a 2340:2da0357a1b6b0add 16352:3be8d1255fbb69bb 4901:db9d71b594e0c4cf 7422:6e5e61b67f19f212"},
    {"freedoom2 MAP07", 8, "2064:c1113cb3e5514b2c 10896:7d7f34728833f7fa 1284:218d06530e601f85 8960:11f872cde0bcd1c7 562:047342df8fb8e1ad 3360:160336ea59470d3e"},
    {"freedoom2 MAP12", 8, "41256:e80cc0673b71e7fe 219540:bce09899bb4a3655 24616:69ca5f656591a750 172284:9a5218c430f9f743 357858:eef93b46edf8716d 44540:2b0eae1cca387fd8"},
    {"freedoom2 MAP15", 8, "19448:10f7ba1f6d38301c 94668:879c7f481ec2d64c 10172:537ce4c1997b05e3 71176:2af888a2308114c1 85492:2307678db01f06b5 25570:93208f9babafe10d"},
    {"freedoom2 MAP28", 8, "26656:9df30ca949a67b0a 133284:48ed9c5d797ee63b 16616:0cc02fcdfda79122 116284:15d1068b01bee0b9 48206:638b3e84397c07dd 46378:455f9c17e01cb8da"},
    {"freedoom2 MAP30", 8, "1296:7d2251c3ac6058f5 6396:833566bd6176a171 772:f87ae972436d42f0 5376:22f686393238cb03 379:b4a247cab6b7b8d7 10798:f1de8d7851e061d7"},
    {"freedoom2 MAP30", 3, "1316:e2a60d2789e4fb42 6456:24045b00d97e0551 792:cf6f0329c3308691 5516:35844e8a7d2d02dc 379:b4a247cab6b7b8d7 10798:f1de8d7851e061d7"},
    {"freedoom2 MAP12", 0, "50952:d9bafa8102a58cec 248628:48cd90e52450dcac 30828:e3fbe256448da136 215768:b00edb25a3e0fbf3 357858:eef93b46edf8716d 44540:2b0eae1cca387fd8"},
    {"square room", 8, "16:b602ddbba5d0d575 48:99ca3015c83acb44 4:cd3ac65e44f721b1 0:cbf29ce484222325 1:af63bd4c8601b7df 128:788572c46d117903"},
    {"two rooms", 8, "24:6fa7594a80b34352 96:6c545a057d3e7850 8:acb9f42f552876e1 28:3b7c8bfa284c27c7 1:af63bd4c8601b7df 194:0e86f31d346f45b5"},
    {"pillar room", 8, "48:3849e3ae158943ad 144:f1008fea1211f91c 16:af382094fb785c52 84:aace8eed52d11727 1:af63bd4c8601b7df 280:019f7fb86e95444d"},
    {"ledge rooms", 8, "36:4e7d7958ff1a37c4 120:39abc5b5778e0a36 12:8762ed83020fed6c 56:3f3175378e5d7793 1:af63bd4c8601b7df 196:beac9899aaf515a5"},
    {"diagonal wall", 8, "16:b602ddbba5d0d575 72:b7940e147e8fc282 8:27cb7932dcd6aa7e 28:bfc00780f014dfdc 1:af63bd4c8601b7df 134:b320a8e7bac02151"},
    {"pillar room", 0, "48:3849e3ae158943ad 144:f1008fea1211f91c 16:af382094fb785c52 84:aace8eed52d11727 1:af63bd4c8601b7df 280:019f7fb86e95444d"},
    {"pillar room", 17, "48:3849e3ae158943ad 144:f1008fea1211f91c 16:af382094fb785c52 84:aace8eed52d11727 1:af63bd4c8601b7df 280:019f7fb86e95444d"},
    {"pillar room", -2, "48:4e16f631b86c4635 144:255ff4df5650afa9 16:d81063766ca525f3 84:e2d99266274b7883 1:af63bd4c8601b7df 280:019f7fb86e95444d"},
    {"ledge rooms", 0, "36:4e7d7958ff1a37c4 120:39abc5b5778e0a36 12:8762ed83020fed6c 56:3f3175378e5d7793 1:af63bd4c8601b7df 196:beac9899aaf515a5"},
    {"scrambled 24", 1, "452:c8c1023c91e21c2f 1644:bb1388a6a3dacfa4 372:1059426966a0f534 2576:46be6bfb6c15d425 1:af63bd4c8601b7df 5692:ad84dde8cd9e2650"},
    {"scrambled 60", 8, "2660:9eec19d3992c41db 8700:ac6a862040d62c3e 2112:479310667088efb5 14756:52c6c1a054459e76 1:af63bd4c8601b7df 8658:517f9a882753846d"},
    {"scrambled 60", 0, "3100:27517621da47ae72 10020:edb8c4b50966cd28 2320:2dd057d8342de579 16212:b13f2ca5787e96a2 1:af63bd4c8601b7df 8658:517f9a882753846d"},
    {"scrambled 60", -2, "4056:ae1f6144cdcc5119 12888:21628b1e1ea8f83c 2664:94aa1971f303e993 18620:0873202161024e23 1:af63bd4c8601b7df 8658:517f9a882753846d"},
    {"scrambled 200", 8, "16292:7d946cfa31dced61 51276:aff310d65d7467d8 13124:a3da90266c7188ec 91840:1c7047c44f659b60 1:af63bd4c8601b7df 15066:cdeec7725b41e57e"},
    {"wide scrambled 12", 8, "128:6bc340c0d69a6156 528:f0880696980dee05 128:b7b5a08a23d71be1 868:b1322a7dd5e9e90f 1:af63bd4c8601b7df 327782:26c163fb20a99741"},
    {"wide scrambled 24", 8, "384:3143231c9994542a 1440:38d49c1fdf269c7f 344:0f9ea8b4834f31dc 2380:0aa23ce6fd772cf3 1:af63bd4c8601b7df 401440:efa6417159b2dab7"},
    {"wide scrambled 460", 8, "refused"},
};

// Needs no SetUp or TearDown, since SavedDigests opens the level and releases it again within one
// call.
class SaveGolden : public testing::TestWithParam<GoldenCase> {};

TEST_P(SaveGolden, WritesTheRecordedBytes) {
  const GoldenCase& c = GetParam();
  std::string dir = MakeTestDir("save-golden");
  std::string digests = SavedDigests(c, dir);
  // Done before the result is looked at, because GTEST_SKIP returns from the test and would leave
  // the directory behind.
  std::filesystem::remove_all(dir);
  if (digests.empty()) GTEST_SKIP() << "Freedoom is not installed";
  // On a mismatch the message is a whole row in the syntax of Cases with the new digests, ready to
  // replace the old one when the output is meant to change.
  EXPECT_EQ(digests, c.digests) << "    {\"" << c.level << "\", " << c.splitfactor << ", \"" << digests << "\"},";
}

// googletest takes only letters, digits and underscores in these names and wants each one unique,
// hence the underscore for a space and a word for the minus sign: "freedoom1 E1M1" with -2 becomes
// freedoom1_E1M1_factor_minus2, and "pillar room" with 17 becomes pillar_room_factor17.
std::string CaseName(const testing::TestParamInfo<GoldenCase>& info) {
  std::string name;
  // isalnum is undefined for negative values, which a plain char may hold, hence the cast.
  for (const char* p = info.param.level; *p; p++) name += isalnum((unsigned char)*p) ? *p : '_';
  return name + "_factor" + (info.param.splitfactor < 0 ? "_minus" : "") + std::to_string(abs(info.param.splitfactor));
}

// The full name of a case is, for example,
// Levels/SaveGolden.WritesTheRecordedBytes/freedoom1_E1M1_factor8, which is what a test filter has
// to match to run one row.
INSTANTIATE_TEST_SUITE_P(Levels, SaveGolden, testing::ValuesIn(Cases), CaseName);

}  // namespace
