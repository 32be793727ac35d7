#include "card/orbis.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "log/log.h"

namespace card {
namespace {

constexpr unsigned kNamesWritePauseMs = 100;
constexpr size_t kReadChunk = 1 << 20;

// Appends up to `limit` more bytes of the file to `out`. False when a read call fails.
bool ReadUpTo(platform::File& file, uint64_t limit, std::string* out) {
  while (limit > 0) {
    size_t want = static_cast<size_t>(std::min<uint64_t>(limit, kReadChunk));
    size_t old_size = out->size();
    out->resize(old_size + want);
    size_t done = 0;
    bool ok = file.Read(out->data() + old_size, want, &done);
    out->resize(old_size + (ok ? done : 0));
    if (!ok) return false;
    if (done == 0) return true;
    limit -= done;
  }
  return true;
}

// Reads the header of a point file and then just as many bytes as its counts ask for,
// never more than the file holds.
bool ReadPointFile(platform::File& file, std::string* bytes) {
  if (!ReadUpTo(file, kOrbisHeaderSize, bytes)) return false;
  if (bytes->size() < kOrbisHeaderSize) return true;
  int32_t count =
      static_cast<int32_t>(static_cast<uint8_t>((*bytes)[40]) | (static_cast<uint8_t>((*bytes)[41]) << 8) |
                           (static_cast<uint8_t>((*bytes)[42]) << 16) |
                           (static_cast<uint32_t>(static_cast<uint8_t>((*bytes)[43])) << 24));
  if (count <= 0) return true;
  uint64_t rest = kOrbisCountTableSize + static_cast<uint64_t>(count) * OrbisRecord::kSize;
  if (std::optional<uint64_t> size = file.Size()) rest = std::min(rest, *size);
  bytes->reserve(static_cast<size_t>(kOrbisHeaderSize + rest));
  return ReadUpTo(file, rest, bytes);
}

bool ReadNamesFile(platform::File& file, std::string* bytes) {
  uint64_t limit = UINT64_MAX;
  if (std::optional<uint64_t> size = file.Size()) limit = *size;
  return ReadUpTo(file, limit, bytes);
}

// Counters are int32 in the file; adding to one at its top wraps instead of overflowing.
void Bump(int32_t& value, int by = 1) {
  value = static_cast<int32_t>(static_cast<uint32_t>(value) + static_cast<uint32_t>(by));
}

bool IsUserFileType(int type) {
  return type >= kUserPointType && type <= kRclsPointType;
}

bool ByY(const OrbisRecord& a, const OrbisRecord& b) {
  return a.YField() < b.YField();
}

// The editing order. Records of equal type and serial keep their order by y, the order
// a load gives them, so the result is the same whichever order the table was in.
bool ByTypeSerialThenY(const OrbisRecord& a, const OrbisRecord& b) {
  if (a.Type() != b.Type()) return a.Type() < b.Type();
  if (a.Serial() != b.Serial()) return a.Serial() < b.Serial();
  return a.YField() < b.YField();
}

}  // namespace

COrbis::COrbis(platform::FileSystem& files, platform::Clock& clock, platform::MessageBox& message_box)
    : files_(files), clock_(clock), message_box_(message_box) {}

void COrbis::Reset() {
  records_.clear();
  y_order_pending_ = false;
  orbis_order_pending_ = false;
  user_count_ = 0;
  type_counts_.fill(0);
  base_ = kOrbisDefaultBase;
  orbis_path_.clear();
  user_path_.clear();
  user_file_savable_ = false;
  active_ = false;
  names_table_ = false;
  names_.clear();
  counters_ = {};
  names_loaded_ = 0;
  names_path_.clear();
  names_file_unreadable_ = false;
  user_file_ = {};
  names_file_ = {};
  changed_elsewhere_ = false;
}

int COrbis::Load(std::string_view orbis_path, std::string_view user_path) {
  Reset();
  platform::File file = files_.Open(orbis_path, platform::Access::Read, platform::Share::None,
                                    platform::Disposition::OpenExisting);
  if (!file.IsOpen()) return 0;
  std::string bytes;
  bool whole = ReadPointFile(file, &bytes);
  file.Close();

  OrbisPointFile orbis;
  OrbisParse parsed = ParseOrbisPointFile(bytes, &orbis);
  if (parsed == OrbisParse::BadHeader || parsed == OrbisParse::NoRecords) {
    message_box_.Show("ORBIS VERSION FAIL", "ZYK-700 ERROR", platform::MessageButtons::Ok, /*owned=*/false);
    Reset();
    return 0;
  }
  // A short file keeps the whole records it holds; orbis.orb is never written back.
  whole = whole && parsed == OrbisParse::Ok;
  base_ = orbis.base;
  records_.reserve(orbis.records.size() + kUserRoom);
  for (const OrbisRecord& record : orbis.records) {
    records_.push_back({record, false});
    // The counts are those of the records actually held, so that positions worked out
    // from them always stay inside the table.
    int type = record.Type();
    if (type < kOrbisTypeTableSize && !IsUserFileType(type)) ++type_counts_[type];
  }
  orbis_path_ = orbis_path;
  user_path_ = user_path;

  bool user_whole = true;
  user_file_savable_ = LoadUserFile(user_path, &user_whole);
  whole = whole && user_whole;

  y_order_pending_ = true;
  return whole ? 1 : 0;
}

// Returns whether user.orb may be rewritten later: it is missing, or it was read whole
// enough that a save keeps every point it held.
bool COrbis::LoadUserFile(std::string_view user_path, bool* whole) {
  if (!files_.Attributes(user_path)) {
    user_file_.Read(platform::StampAsRead(files_, user_path, ""), nullptr);
    return true;
  }
  platform::File file = files_.Open(user_path, platform::Access::Read, platform::Share::None,
                                    platform::Disposition::OpenExisting);
  if (!file.IsOpen()) return false;
  std::string bytes;
  *whole = ReadPointFile(file, &bytes);
  // The check before a save reads the whole file, bytes after the records included.
  std::string after_records;
  const bool rest_read = ReadUpTo(file, UINT64_MAX, &after_records);
  file.Close();
  const std::string whole_file = bytes + after_records;
  const platform::FileStamp stamp = platform::StampAsRead(files_, user_path, whole_file);
  if (*whole && rest_read) {
    user_file_.Read(stamp, &whole_file);
  } else {
    user_file_.stamp = stamp;  // its content is not known whole
  }

  OrbisPointFile user;
  OrbisParse parsed = ParseOrbisPointFile(bytes, &user);
  if (parsed == OrbisParse::BadHeader) return false;
  if (parsed == OrbisParse::NoRecords) return user.count == 0;
  if (parsed == OrbisParse::Truncated) *whole = false;

  // The store sizes the table to every record read, more than 200 included, so that no
  // point is dropped by a later save.
  user_count_ = static_cast<int>(user.records.size());
  for (const OrbisRecord& record : user.records) {
    records_.push_back({record, true});
    if (IsUserFileType(record.Type())) ++type_counts_[record.Type()];
  }
  GetLog().Trace("USER POINT :%d\n", type_counts_[kUserPointType]);
  GetLog().Trace("OCLS POINT :%d\n", type_counts_[kOclsPointType]);
  GetLog().Trace("RCLS POINT :%d\n", type_counts_[kRclsPointType]);
  GetLog().Trace("TOTAL USER POINT :%d\n", user_count_);
  return true;
}

int COrbis::LoadNames(std::string_view path) {
  // Every load starts from an empty table, so names of an earlier file never linger.
  names_table_ = true;
  names_.clear();
  counters_ = {};
  names_loaded_ = 0;
  names_path_ = path;
  names_file_unreadable_ = false;
  names_file_ = {};
  changed_elsewhere_ = false;

  if (!files_.Attributes(path)) {
    names_file_.Read(platform::StampAsRead(files_, path, ""), nullptr);
    return 0;
  }
  platform::File file =
      files_.Open(path, platform::Access::Read, platform::Share::None, platform::Disposition::OpenExisting);
  if (!file.IsOpen()) {
    names_file_unreadable_ = true;
    return 0;
  }
  std::string bytes;
  bool whole = ReadNamesFile(file, &bytes);
  file.Close();
  if (whole) {
    names_file_.Read(platform::StampAsRead(files_, path, bytes), &bytes);
  } else {
    names_file_.stamp = platform::StampAsRead(files_, path, bytes);
  }

  UserNameFile parsed;
  UserNameParse result = ParseUserNameFile(bytes, &parsed);
  if (result == UserNameParse::BadHeader || result == UserNameParse::BadCount) {
    names_file_unreadable_ = true;
    return 0;
  }
  names_ = std::move(parsed.records);
  counters_.user_number = parsed.counters.user_number;
  counters_.other_number = parsed.counters.other_number;
  // The held counts are those of the records read, which keeps the renumbering's
  // ranges inside the table.
  for (const UserNameRecord& record : names_) {
    Bump(record.Type() == kUserPointType ? counters_.user_held : counters_.other_held);
  }
  names_loaded_ = static_cast<int>(names_.size());
  return whole && result == UserNameParse::Ok ? 1 : 0;
}

// Another window or program may have rewritten the file since it was loaded; saving over
// it would silently undo that change. A file that cannot be read now is not written over
// either, but that is a failure to write, not a change made elsewhere.
bool COrbis::StillAsRead(std::string_view path, const std::optional<platform::FileStamp>& stamp) {
  if (!stamp) {
    changed_elsewhere_ = true;
    return false;
  }
  const std::optional<platform::FileStamp> now = platform::StampNow(files_, path);
  changed_elsewhere_ = now && *now != *stamp;
  return now && *now == *stamp;
}

bool COrbis::StillAsLoaded() {
  changed_elsewhere_ = false;
  if (user_file_.stamp && !StillAsRead(user_path_, user_file_.stamp)) return false;
  if (names_file_.stamp && !StillAsRead(names_path_, names_file_.stamp)) return false;
  return true;
}

void COrbis::FileOnCard::Read(const platform::FileStamp& new_stamp, const std::string* bytes) {
  stamp = new_stamp;
  content = Content{bytes != nullptr, bytes != nullptr ? *bytes : std::string()};
  before_last_save.reset();
}

int COrbis::SaveWhole(std::string_view path, const std::string* bytes, FileOnCard& file) {
  // Writing the bytes the file already holds would only add a way to fail.
  const bool unchanged = bytes != nullptr && file.stamp && platform::HoldsContent(*file.stamp, *bytes);
  if (!unchanged) {
    if (bytes == nullptr) {
      files_.Delete(path);
      if (files_.Attributes(path)) return 0;
    } else if (!files_.ReplaceWhole(path, *bytes)) {
      return 0;
    }
  }
  std::optional<FileOnCard::Content> before = file.content;
  file.Read(platform::StampAsRead(files_, path, bytes != nullptr ? *bytes : ""), bytes);
  file.before_last_save = std::move(before);
  return 1;
}

int COrbis::UndoLastSave(std::string_view path, FileOnCard& file) {
  if (path.empty() || !file.before_last_save || !StillAsRead(path, file.stamp)) return 0;
  const FileOnCard::Content before = *file.before_last_save;
  if (SaveWhole(path, before.present ? &before.bytes : nullptr, file) == 0) return 0;
  file.before_last_save.reset();
  return 1;
}

int COrbis::UndoSaveUser() {
  return UndoLastSave(user_path_, user_file_);
}

int COrbis::UndoSaveNames() {
  return UndoLastSave(names_path_, names_file_);
}

int COrbis::SaveUser() {
  if (user_path_.empty() || !user_file_savable_) return 0;
  if (!StillAsRead(user_path_, user_file_.stamp)) return 0;
  if (user_count_ == 0) return SaveWhole(user_path_, nullptr, user_file_);
  const std::string bytes = WriteUserPointFile(base_, type_counts_, UserRecordsInTableOrder());
  return SaveWhole(user_path_, &bytes, user_file_);
}

std::vector<const OrbisRecord*> COrbis::UserRecordsInTableOrder() const {
  std::vector<const OrbisRecord*> user_records;
  user_records.reserve(user_count_);
  if (active_) {
    // The user records are the table's tail once active.
    for (int p = UserFirst(); p < TotalCount(); ++p) user_records.push_back(&records_[p].record);
    return user_records;
  }
  for (const Entry& entry : records_) {
    if (entry.from_user_file) user_records.push_back(&entry.record);
  }
  // Their order within the table ordered by y, without ordering the whole table.
  if (y_order_pending_) {
    std::stable_sort(user_records.begin(), user_records.end(),
                     [](const OrbisRecord* a, const OrbisRecord* b) { return ByY(*a, *b); });
  }
  return user_records;
}

int COrbis::SaveNames(std::string_view path) {
  // Without a names load there is nothing known about the file; an unreadable one is
  // kept as it is rather than replaced by what little this store holds.
  if (!names_table_) return 0;
  if (names_file_unreadable_ && path == names_path_) return 0;
  // Only the file the names were loaded from has a read to check against.
  FileOnCard other_file;
  FileOnCard& file = path == names_path_ ? names_file_ : other_file;
  if (path == names_path_ && !StillAsRead(path, file.stamp)) return 0;
  if (names_.empty()) return SaveWhole(path, nullptr, file);
  // Readers use only as many records as the header counts, so replacing the file whole
  // gives them the same bytes an in-place write would, and a failed write loses nothing.
  const std::string bytes = WriteUserNameFile(counters_, names_);
  if (!file.stamp || !platform::HoldsContent(*file.stamp, bytes)) clock_.Sleep(kNamesWritePauseMs);
  return SaveWhole(path, &bytes, file);
}

void COrbis::SetActive(int on) {
  if (on == 0 || active_) return;
  // The user records stay after orbis.orb's, whatever types a file holds. Only they are
  // ordered now; orbis.orb's part waits for the first look at it.
  if (y_order_pending_) {
    y_order_pending_ = false;  // still as loaded: orbis.orb's records, then the user records
  } else {
    std::stable_partition(records_.begin(), records_.end(), [](const Entry& e) { return !e.from_user_file; });
  }
  std::stable_sort(records_.begin() + UserFirst(), records_.end(),
                   [](const Entry& a, const Entry& b) { return ByTypeSerialThenY(a.record, b.record); });
  orbis_order_pending_ = true;
  int64_t numbers = static_cast<int64_t>(counters_.user_number) + counters_.other_number - 2;
  if (names_table_ && NameCount() % 100 == 0 && NameCount() < numbers) Renumber();
  active_ = true;
}

// Gives every user record a fresh serial (types 22 and 23 from their counters, others
// following the previous number) and moves each name along with the record it names:
// a name belongs to the record of its type whose serial equals its key, wherever both
// lie in their tables. A name that matches no record (left from a point deleted on the
// device) is kept with a number above every number given, so that it names no point
// now or later. Nothing is written here; the next saves write the new numbers.
void COrbis::Renumber() {
  const int first = UserFirst();
  std::vector<bool> claimed(names_.size(), false);
  std::vector<UserNameRecord> kept;
  kept.reserve(names_.size());
  counters_.user_number = 1;
  counters_.other_number = 1;
  uint32_t number = 0;
  std::map<int, uint32_t> highest;  // per type other than 22 and 23
  for (int p = first; p < TotalCount(); ++p) {
    OrbisRecord& record = records_[p].record;
    const int type = record.Type();
    const int old_key = static_cast<int>(record.Serial());
    if (type == kUserPointType) {
      number = static_cast<uint32_t>(counters_.user_number);
    } else if (type == kOclsPointType) {
      number = static_cast<uint32_t>(counters_.other_number);
    } else {
      ++number;
    }
    number &= kOrbisSerialMax;
    for (size_t n = 0; n < names_.size(); ++n) {
      if (claimed[n] || names_[n].Type() != type || names_[n].Key() != old_key) continue;
      claimed[n] = true;
      UserNameRecord name = names_[n];
      name.SetKeyHigh(static_cast<int32_t>(number / 1024));
      name.SetKeyLow(static_cast<int32_t>(number % 1024));
      kept.push_back(name);
      break;
    }
    record.SetSerial(number);
    if (type == kUserPointType) Bump(counters_.user_number);
    if (type == kOclsPointType) Bump(counters_.other_number);
    highest[type] = std::max(highest[type], number);
  }
  for (size_t n = 0; n < names_.size(); ++n) {
    if (claimed[n]) continue;
    UserNameRecord name = names_[n];
    const int type = name.Type();
    uint32_t free_number = 0;
    if (type == kUserPointType) {
      free_number = static_cast<uint32_t>(counters_.user_number);
      Bump(counters_.user_number);
    } else if (type == kOclsPointType) {
      free_number = static_cast<uint32_t>(counters_.other_number);
      Bump(counters_.other_number);
    } else {
      free_number = ++highest[type];
    }
    free_number &= kOrbisSerialMax;
    name.SetKeyHigh(static_cast<int32_t>(free_number / 1024));
    name.SetKeyLow(static_cast<int32_t>(free_number % 1024));
    kept.push_back(name);
  }
  // Type-22 names first, then the others, each ordered by key, as the device keeps them.
  std::stable_sort(kept.begin(), kept.end(), [](const UserNameRecord& a, const UserNameRecord& b) {
    const bool a_user = a.Type() == kUserPointType, b_user = b.Type() == kUserPointType;
    if (a_user != b_user) return a_user;
    return a.Key() < b.Key();
  });
  names_ = std::move(kept);
  counters_.user_held = 0;
  counters_.other_held = 0;
  for (const UserNameRecord& name : names_) {
    Bump(name.Type() == kUserPointType ? counters_.user_held : counters_.other_held);
  }
}

int COrbis::TypeCount(int type) const {
  if (type < 0 || type >= kOrbisTypeTableSize) return 0;
  return type_counts_[type];
}

int COrbis::CountBefore(int type) const {
  int sum = 0;
  for (int t = 0; t < std::min(type, kOrbisTypeTableSize); ++t) sum += type_counts_[t];
  return sum;
}

void COrbis::SettleOrderAt(int p) const {
  if (!active_) {
    if (y_order_pending_) {
      std::stable_sort(records_.begin(), records_.end(),
                       [](const Entry& a, const Entry& b) { return ByY(a.record, b.record); });
      y_order_pending_ = false;
    }
    return;
  }
  if (orbis_order_pending_ && p < UserFirst()) {
    std::stable_sort(records_.begin(), records_.begin() + UserFirst(),
                     [](const Entry& a, const Entry& b) { return ByTypeSerialThenY(a.record, b.record); });
    orbis_order_pending_ = false;
  }
}

const OrbisRecord* COrbis::GetRecord(int p) const {
  if (p < 0 || p >= TotalCount()) return nullptr;
  SettleOrderAt(p);
  return &records_[p].record;
}

OrbisRecord* COrbis::GetRecord(int p) {
  if (p < 0 || p >= TotalCount()) return nullptr;
  SettleOrderAt(p);
  return &records_[p].record;
}

std::optional<OrbisPoint> COrbis::GetUserPos(int i) const {
  std::optional<OrbisUnits> units = GetUserUnits(i);
  if (!units) return std::nullopt;
  return OrbisPoint{static_cast<float>(units->x), static_cast<float>(units->y)};
}

std::optional<OrbisUnits> COrbis::GetUserUnits(int i) const {
  if (!active_ || i < 0 || i >= user_count_) return std::nullopt;
  const OrbisRecord& record = records_[UserFirst() + i].record;
  auto unit = [](int32_t base, uint32_t field) {
    const int64_t value = static_cast<int64_t>(base) + 4 * static_cast<int64_t>(field);
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
  };
  return OrbisUnits{unit(base_[0], record.XField()), unit(base_[1], record.YField())};
}

int COrbis::DeleteUser(int i) {
  if (!active_ || user_count_ == 0 || i < 0 || i >= user_count_) return 0;
  int p = UserFirst() + i;
  int type = records_[p].record.Type();
  records_.erase(records_.begin() + p);
  if (IsUserFileType(type)) --type_counts_[type];
  --user_count_;
  return SaveUser();
}

int COrbis::FindName(int key, int type) const {
  for (int i = 0; i < NameCount(); ++i) {
    if (names_[i].Type() == type && names_[i].Key() == key) return i;
  }
  return -1;
}

std::u16string COrbis::GetName(int high, int low, int type) const {
  // Every record is looked at: a file written elsewhere may hold its names in any order.
  int found = FindName(NameKey(high, low), type);
  return found >= 0 ? names_[found].Name() : std::u16string();
}

int COrbis::NameRoom() const {
  return std::max({kNameRoom, names_loaded_, user_count_});
}

int COrbis::SetName(std::u16string_view text, int type, int high, int low) {
  if (!names_table_) return 0;
  int found = FindName(NameKey(high, low), type);
  if (found >= 0) {
    names_[found].SetName(text);
    return 1;
  }
  if (NameCount() >= NameRoom()) return 0;
  UserNameRecord record;
  record.SetKeyHigh(high);
  record.SetKeyLow(low);
  record.SetType(type);
  record.SetName(text);
  // Before the first name of its type with a greater key, so that one type's names stay
  // ordered by key for whoever reads them in order.
  const int key = record.Key();
  auto at = std::find_if(names_.begin(), names_.end(),
                         [&](const UserNameRecord& other) { return other.Type() == type && other.Key() > key; });
  names_.insert(at, record);
  if (type == kUserPointType) {
    Bump(counters_.user_number);
    Bump(counters_.user_held);
  } else {
    Bump(counters_.other_number);
    Bump(counters_.other_held);
  }
  return 1;
}

int COrbis::DeleteName(int high, int low, int type) {
  if (!names_table_ || names_.empty() || !active_) return 0;
  int found = FindName(NameKey(high, low), type);
  if (found < 0) return 0;
  Bump(names_[found].Type() == kUserPointType ? counters_.user_held : counters_.other_held, -1);
  names_.erase(names_.begin() + found);
  return 1;
}

const UserNameRecord* COrbis::GetNameRecord(int i) const {
  if (i < 0 || i >= NameCount()) return nullptr;
  return &names_[i];
}

}  // namespace card
