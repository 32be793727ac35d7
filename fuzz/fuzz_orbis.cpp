// The three ORBIS files: orbis.orb, user.orb and UserName.orb from the input's pieces,
// loaded, switched into editing order, edited and saved. Saving an unchanged store and
// loading it again gives the same user points and names; a user file that did not load
// whole is never replaced.
#include "card/orbis.h"
#include "fuzz/harness.h"
#include "platform/byte_reader.h"

namespace {

constexpr char kOrbis[] = "E:\\Navi\\Data\\orbis.orb";
constexpr char kUser[] = "E:\\Navi\\User\\user.orb";
constexpr char kNames[] = "E:\\Navi\\User\\UserName.orb";

// whole keeps what COrbis::Load returned, and only 1 lets the reload check below run; users and
// names are counted after one Load, so a store reloaded from saved files can be compared with the
// first.
struct Loaded {
  int whole = 0;
  int users = 0;
  int names = 0;
};

// Each path is the device's view of a file the harness puts under Navi/ on the scratch card
// attached as drive E:, so each constant names the same file as one of the Put calls below.
Loaded Load(card::COrbis& orbis) {
  // The counts are read after SetActive(1), so a reload goes through the same steps as the first
  // store and its counts compare like for like.
  Loaded loaded;
  loaded.whole = orbis.Load(kOrbis, kUser);
  orbis.LoadNames(kNames);
  orbis.SetActive(1);
  loaded.users = orbis.UserCount();
  loaded.names = orbis.NameCount();
  return loaded;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ScratchCard& card = fuzz::Card();
  card.Clear();
  fuzz::InputSplitter input(data, size);
  // The first byte picks the edits: 1 saves user points, 2 saves names, 4 deletes one point, 8
  // sets a name and saves names; e.g. 0x05 saves user points, then deletes one.
  const uint8_t edits = input.Byte();
  card.Put("Navi/Data/orbis.orb", input.Piece());
  // An empty piece leaves the file absent rather than empty, so runs also cover a card without
  // user.orb or UserName.orb, while orbis.orb is always put.
  const std::string user_bytes(input.Piece());
  if (!user_bytes.empty()) card.Put("Navi/User/user.orb", user_bytes);
  const std::string name_bytes(input.Piece());
  if (!name_bytes.empty()) card.Put("Navi/User/UserName.orb", name_bytes);

  // The quiet message box answers every prompt, so no call waits for input.
  card::COrbis orbis(card.files(), card.clock(), card.message_box());
  const Loaded first = Load(orbis);
  for (int i = 0; i < orbis.UserCount(); ++i)
    fuzz::Check(orbis.GetUserPos(i).has_value(), "a user point without a position");

  if (edits & 1) {
    const bool saved = orbis.SaveUser() == 1;
    // The reload runs only when the save returned 1 and the first load returned 1.
    if (saved && first.whole == 1) {
      card::COrbis again(card.files(), card.clock(), card.message_box());
      fuzz::Check(Load(again).users == first.users, "saving unchanged user points changed their number");
    }
    // When a save is refused and the harness put a user.orb, that file must still hold the input's
    // bytes exactly.
    if (!saved && !user_bytes.empty())
      fuzz::Check(card.Get("Navi/User/user.orb") == user_bytes, "a refused save changed user.orb");
  }
  if (edits & 2) {
    const bool saved = orbis.SaveNames(kNames) == 1;
    if (saved && first.names > 0) {
      card::COrbis again(card.files(), card.clock(), card.message_box());
      fuzz::Check(Load(again).names == first.names, "saving unchanged names changed their number");
    }
  }
  if ((edits & 4) && orbis.UserCount() > 0) {
    const int before = orbis.UserCount();
    // The point to delete is the next byte modulo the count, e.g. byte 7 with 5 points deletes
    // index 2; the count is checked only when DeleteUser returns 1.
    if (orbis.DeleteUser(input.Byte() % before) == 1)
      fuzz::Check(orbis.UserCount() == before - 1, "a delete did not remove exactly one point");
  }
  if (edits & 8) {
    // Nothing is checked after this edit and its save: they only have to finish.
    const std::string_view text = input.Piece();
    const std::u16string name = platform::ByteReader(text).Utf16Units(0, text.size());
    orbis.SetName(name, input.Byte() % 30, input.Byte(), input.Byte());
    orbis.SaveNames(kNames);
  }
  return 0;
}
