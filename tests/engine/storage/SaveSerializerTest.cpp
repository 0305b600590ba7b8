/*
 * Saves values to disk and loads them back, with most of the work spent on files that are damaged,
 * missing or blocked. The usual path is Save into memory, then WriteToDisk or its background form,
 * then LoadIntoMemory in a second serializer, so that values come from storage and not from the
 * first one's memory. A write keeps the previous file as backup, which is why many tests write
 * twice before they break something. For a damaged file LoadIntoMemory recovers first and throws
 * afterwards, so the tests catch the error and go on reading.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/SaveSerializer.h"
#include "tests/support/TestFolder.h"

namespace eng::storage {
namespace {

namespace fs = std::filesystem;
using device::DateTime;

// Binary mode keeps the bytes as stored, which the comparisons of whole files need. A file that
// cannot be opened gives an empty string, not an error.
std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The parent folders are made first because an output stream does not create them. Existing
// content is replaced.
void WriteText(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// Collects the files a load has moved out of the way, known by the marker in their names. The
// folder itself must exist, or the iterator throws, and the order of the result is not defined.
std::vector<fs::path> SetAside(const fs::path& dir) {
  std::vector<fs::path> out;
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().find(".unreadable-") != std::string::npos) out.push_back(e.path());
  return out;
}

class SaveSerializerTest : public testing::Test {
 protected:
  // The full path of the file that the player settings name relative to the storage folder.
  fs::path File() const { return folder / "Save" / "Player.es3"; }

  ::testing_support::TestFolder folder{"save"};
  SaveSettings player{"Save/Player.es3"};
};

TEST_F(SaveSerializerTest, EveryTypeRoundTripsThroughStorageExactly) {
  // Mostly edge values: the limits of int, the smallest normal float, a fraction with no exact
  // decimal form, infinity, a string with quotes, backslash and multi-byte characters, and a key
  // with a slash and a tilde, both of which need escaping in a JSON Pointer.
  const std::vector<std::pair<std::string, SaveValue>> values = {
      {"GameplayStarted", true},
      {"TutoDone", false},
      {"Level", std::int32_t{7}},
      {"Min", std::numeric_limits<std::int32_t>::min()},
      {"Max", std::numeric_limits<std::int32_t>::max()},
      {"Version", 1.5f},
      {"Tiny", 1.17549435e-38f},
      {"Third", 1.0f / 3.0f},
      {"Inf", std::numeric_limits<float>::infinity()},
      {"LevelName", std::string("Planet_\"Ice\"/\\ é 🚀")},
      {"Empty", std::string()},
      {"BubbleSpot_Time_Center", *DateTime::FromUtc(2026, 12, 23, 3, 55, 10, 1234567)},
      {"MinTime", DateTime::Min()},
      {"Odd/Key~With.Dots", std::int32_t{-1}},
  };
  {
    SaveSerializer writer(folder);
    for (auto& [k, v] : values) writer.Save(k, v, player);
    // Kept out of the list because NaN is not equal to itself, so the comparison in the loop would
    // fail even after a perfect round trip.
    writer.Save("Nan", std::numeric_limits<float>::quiet_NaN(), player);
    writer.WriteToDisk(player);
  }
  SaveSerializer reader(folder);
  reader.LoadIntoMemory(player);
  for (auto& [k, v] : values) {
    ASSERT_TRUE(reader.KeyExists(k, player)) << k;
    EXPECT_EQ(reader.Load(k, player), v) << k;
  }
  auto nan = reader.Load("Nan", player);
  ASSERT_TRUE(std::holds_alternative<float>(nan));
  EXPECT_TRUE(std::isnan(std::get<float>(nan)));
}

TEST_F(SaveSerializerTest, AValueReadAsAnotherTypeCountsAsMissing) {
  SaveSerializer s(folder);
  s.Save("Level", std::int32_t{3}, player);
  s.Save("Sound", true, player);
  s.Save("ChestMultiplier", 2.0f, player);
  LogCapture log;
  EXPECT_EQ(s.Load<std::int32_t>("Level", 1, player), 3);
  // The stored 3 would fit a float, yet no conversion is made: the default of -1 comes back.
  EXPECT_EQ(s.Load<float>("Level", -1.0f, player), -1.0f);
  EXPECT_EQ(s.Load<bool>("Level", false, player), false);
  EXPECT_EQ(s.Load<std::int32_t>("Sound", 9, player), 9);
  EXPECT_EQ(s.Load<std::int32_t>("ChestMultiplier", 9, player), 9);
  EXPECT_EQ(s.Load<std::string>("Missing", "none", player), "none");
  EXPECT_TRUE(log.Contains("\"Level\" in Save/Player.es3 holds a value of type int, read as float", LogLevel::Warning));
  EXPECT_EQ(log.Count(LogLevel::Warning), 4);  // the missing key is not a warning
  // Without a default there is no value to fall back on, so this overload throws where the one
  // above returned "none".
  EXPECT_THROW(s.Load("Missing", player), SaveError);
}

TEST_F(SaveSerializerTest, MissingFileIsAnEmptyFile) {
  SaveSerializer s(folder);
  LogCapture log;
  EXPECT_NO_THROW(s.LoadIntoMemory(player));
  // The load leaves an empty entry in memory although the disk has nothing, so the two existence
  // checks give different answers.
  EXPECT_TRUE(s.FileExistsInMemory(player));
  EXPECT_FALSE(s.FileExistsOnDisk(player));
  EXPECT_FALSE(s.KeyExists("Level", player));
  EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(SaveSerializerTest, WritesAreAtomicAndKeepThePreviousFileAsBackup) {
  SaveSerializer s(folder);
  s.Save("Level", std::int32_t{1}, player);
  s.WriteToDisk(player);
  // Kept as text so the backup can be compared with it byte for byte after the second write.
  const std::string first = ReadText(File());
  s.Save("Level", std::int32_t{2}, player);
  s.WriteToDisk(player);
  EXPECT_EQ(ReadText(AtomicFile::BackupPath(File())), first);
  EXPECT_FALSE(fs::exists(AtomicFile::TempPath(File())));
  SaveSerializer reader(folder);
  reader.LoadIntoMemory(player);
  EXPECT_EQ(reader.Load<std::int32_t>("Level", 0, player), 2);
}

// What a damaged player file holds, and what loading it must give: the backup's values, set aside.
TEST_F(SaveSerializerTest, DamagedFileIsSetAsideNeverOverwrittenAndTheBackupIsUsed) {
  // Each damage maps the good file's text to the bad one. Cuts and flips thus work on what was
  // really written, while the fixed texts ignore their argument. The garbage string states its
  // length of 10 because it begins with a zero byte, which would otherwise end it at once.
  const std::vector<std::pair<const char*, std::function<std::string(const std::string&)>>> damages = {
      {"cut in half", [](const std::string& good) { return good.substr(0, good.size() / 2); }},
      {"empty", [](const std::string&) { return std::string(); }},
      {"garbage", [](const std::string&) { return std::string("\x00\xff\x13garbage", 10); }},
      {"another format", [](const std::string&) { return std::string(R"({"values": {}})"); }},
      {"wrong value type", [](const std::string&) {
         // The fixed texts from here on carry no checksum, which a load accepts, so it has to be
         // the bad content itself that gets them refused.
         return std::string(R"({"format":"oxygen-outpost-save","version":1,"values":{"Level":{"int":"two"}}})");
       }},
      {"int out of range", [](const std::string&) {
         // 4294967296 is 2^32, one more than 32 bits can hold; cut down to them it would turn into
         // 0.
         return std::string(R"({"format":"oxygen-outpost-save","version":1,"values":{"Level":{"int":4294967296}}})");
       }},
      {"float out of range", [](const std::string&) {
         // The largest float is about 3.4e38, so 1e39 would become infinity when narrowed.
         return std::string(R"({"format":"oxygen-outpost-save","version":1,"values":{"Level":{"float":1e39}}})");
       }},
      {"version beyond 32 bits", [](const std::string&) {
         // 4294967297 is 2^32 + 1. Cut to 32 bits it would read as version 1 and pass, so the
         // range has to be checked before narrowing.
         return std::string(R"({"format":"oxygen-outpost-save","version":4294967297,"values":{"Level":{"int":5}}})");
       }},
      {"one flipped bit in a key", [](const std::string& good) {
         std::string bad = good;
         bad[bad.find("\"Level\"") + 1] ^= 0x01;  // "Level" becomes "Mevel": valid JSON, wrong content
         return bad;
       }},
      {"one flipped bit in a value", [](const std::string& good) {
         std::string bad = good;
         // Index 7 from the opening quote is the digit itself. A level of 7 is as valid as 5, so
         // the checksum alone can reveal this change.
         bad[bad.find("\"int\": 5") + 7] ^= 0x02;  // 5 becomes 7
         return bad;
       }},
      {"checksum missing", [](const std::string& good) {
         std::string bad = good;
         const std::size_t at = bad.find("\"checksum\"");
         // The new key has the same 10 characters, quotes included, so the text stays valid JSON.
         // A file with this stray key is not taken for one written before checksums existed: it
         // counts as damaged.
         bad.replace(at, 10, "\"checksun\"");
         return bad;
       }},
  };
  for (auto& [name, damage] : damages) {
    SCOPED_TRACE(name);
    // Each case begins with an empty folder, so the single file found aside below belongs to this
    // case.
    fs::remove_all(folder);
    {
      SaveSerializer s(folder);
      s.Save("Level", std::int32_t{4}, player);
      s.WriteToDisk(player);
      s.Save("Level", std::int32_t{5}, player);
      s.WriteToDisk(player);  // the backup now holds Level 4
    }
    const std::string damaged = damage(ReadText(File()));
    WriteText(File(), damaged);

    SaveSerializer s(folder);
    try {
      s.LoadIntoMemory(player);
      ADD_FAILURE() << "a damaged file must be reported";
    } catch (const SaveError& e) {
      EXPECT_NE(std::string(e.what()).find("Player.es3"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("restored from the backup"), std::string::npos) << e.what();
      EXPECT_FALSE(e.Stack().empty());
    }
    // The 4 can come from the backup alone, since the damaged file was written with 5.
    EXPECT_EQ(s.Load<std::int32_t>("Level", 0, player), 4);
    auto aside = SetAside(File().parent_path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadText(aside[0]), damaged);
    s.Save("Level", std::int32_t{6}, player);
    s.WriteToDisk(player);
    EXPECT_EQ(ReadText(aside[0]), damaged);  // still there, untouched
  }
}

TEST_F(SaveSerializerTest, FilesWrittenBeforeTheChecksumStillLoad) {
  // There is no checksum key at all here, which marks the older form; the load takes it without an
  // error or a repair.
  WriteText(File(), R"({"format":"oxygen-outpost-save","version":1,"values":{"Level":{"int":3},"Gold":{"int":14}}})");
  SaveSerializer s(folder);
  EXPECT_NO_THROW(s.LoadIntoMemory(player));
  EXPECT_EQ(s.Load<std::int32_t>("Level", 0, player), 3);
  EXPECT_EQ(s.Load<std::int32_t>("Gold", 0, player), 14);
  s.WriteToDisk(player);  // written again in the current form, with its checksum
  EXPECT_NE(ReadText(File()).find("\"checksum\""), std::string::npos);
  SaveSerializer reader(folder);
  EXPECT_NO_THROW(reader.LoadIntoMemory(player));
  EXPECT_EQ(reader.Load<std::int32_t>("Gold", 0, player), 14);
}

// Something other than a file under a save's names: the load neither hangs nor reads without end,
// the thing is kept under another name, and the next write goes through.
TEST_F(SaveSerializerTest, NonFilesUnderASaveNameAreMovedAsideAndWritesGoOn) {
  enum class Kind { Directory, Fifo, LinkToDevZero, Oversized };
  struct Case {
    const char* name;
    // Turns the save's path into the name to block: the file itself, its backup or its temporary
    // file. The lambdas below capture nothing, so they convert to this plain function pointer.
    fs::path (*where)(const fs::path&);
    Kind kind;
    std::int32_t loaded;  // the level read after the load
  };
  auto real = [](const fs::path& p) { return p; };
  auto backup = [](const fs::path& p) { return AtomicFile::BackupPath(p); };
  auto temp = [](const fs::path& p) { return AtomicFile::TempPath(p); };
  const Case cases[] = {
      {"directory as the file", real, Kind::Directory, 4},
      {"FIFO as the file", real, Kind::Fifo, 4},
      {"link to /dev/zero as the file", real, Kind::LinkToDevZero, 4},
      {"file over the size cap", real, Kind::Oversized, 4},
      {"directory as the backup", backup, Kind::Directory, 5},
      {"FIFO as the backup", backup, Kind::Fifo, 5},
      {"directory as the temporary file", temp, Kind::Directory, 5},
      {"link as the temporary file", temp, Kind::LinkToDevZero, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder);
    {
      SaveSerializer s(folder);
      s.Save("Level", std::int32_t{4}, player);
      s.WriteToDisk(player);
      s.Save("Level", std::int32_t{5}, player);
      s.WriteToDisk(player);  // the backup holds 4
    }
    const fs::path target = c.where(File());
    // The name has to be free first, since mkfifo and create_symlink fail on an existing one.
    // Removing a temporary file that is not there is no error.
    fs::remove(target);
    switch (c.kind) {
      // The inner folder keeps the directory from being empty, so a plain remove could not clear
      // it away.
      case Kind::Directory: fs::create_directories(target / "inside"); break;
      // Opening a FIFO for reading normally blocks until a writer appears, so a load that simply
      // opened this name would hang the test.
      case Kind::Fifo: ASSERT_EQ(::mkfifo(target.c_str(), 0644), 0); break;
      // Reading through the link never reaches an end. Under the temporary name the danger is the
      // reverse: data written through it would vanish into the device.
      case Kind::LinkToDevZero: fs::create_symlink("/dev/zero", target); break;
      case Kind::Oversized:
        WriteText(target, "{");
        // One byte over the cap is the smallest size that has to be refused.
        fs::resize_file(target, AtomicFile::kMaxBytes + 1);  // sparse: nothing is really written
        break;
    }
    SaveSerializer s(folder);
    try {
      // Whether this throws depends on the case. With the file itself unusable, the load falls
      // back to level 4 from the backup and may report it; with just the backup or temporary name
      // blocked, it must give 5 without an error.
      s.LoadIntoMemory(player);
    } catch (const SaveError& e) {
      EXPECT_EQ(c.loaded, 4) << "only a damaged file is an error: " << e.what();
    }
    EXPECT_EQ(s.Load<std::int32_t>("Level", 0, player), c.loaded);
    s.Save("Level", std::int32_t{6}, player);
    EXPECT_NO_THROW(s.WriteToDisk(player));
    SaveSerializer reader(folder);
    EXPECT_NO_THROW(reader.LoadIntoMemory(player));
    EXPECT_EQ(reader.Load<std::int32_t>("Level", 0, player), 6);
    // Counted after the write and the second load, so neither of them removed the set-aside item
    // or added another.
    EXPECT_EQ(SetAside(File().parent_path()).size(), 1u) << "the thing in the way is kept";
  }
}

TEST_F(SaveSerializerTest, BackgroundWritesLandInOrderAndReportTheirFailures) {
  {
    SaveSerializer s(folder);
    // Nothing waits between the writes, so they can pile up in the queue while memory already
    // moves on to the next level. Each write has to use the values as they were when it was
    // queued.
    for (std::int32_t level = 1; level <= 40; ++level) {
      s.Save("Level", level, player);
      s.WriteToDiskInBackground(player);
    }
    // Waits for the queued writes; before it returns, neither the file nor the list of errors is
    // final.
    s.Flush();
    EXPECT_TRUE(s.TakeStoreErrors().empty());
    SaveSerializer reader(folder);
    reader.LoadIntoMemory(player);
    EXPECT_EQ(reader.Load<std::int32_t>("Level", 0, player), 40);
    // A backup holding 39 shows that the last two writes ran separately and in order. Had they
    // been merged into one, an earlier level would be here.
    EXPECT_NE(ReadText(AtomicFile::BackupPath(File())).find("\"int\": 39"), std::string::npos);
    s.Save("Level", std::int32_t{41}, player);
    s.WriteToDiskInBackground(player);
  }  // the serializer goes: its queued write still lands
  SaveSerializer reader(folder);
  reader.LoadIntoMemory(player);
  EXPECT_EQ(reader.Load<std::int32_t>("Level", 0, player), 41);

  fs::remove_all(folder);
  // With a plain file named Save in place, the folder that should hold Player.es3 cannot be
  // created, so the write is bound to fail.
  WriteText(folder / "Save", "a file where the folder should be");
  SaveSerializer s(folder);
  s.Save("Level", std::int32_t{2}, player);
  s.WriteToDiskInBackground(player);
  s.Flush();
  // A background write has no caller to throw to, so its failure is kept as text until someone
  // asks. Taking the list also empties it, as the second call shows.
  std::vector<std::string> errors = s.TakeStoreErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Save"), std::string::npos) << errors[0];
  EXPECT_TRUE(s.TakeStoreErrors().empty());
}

TEST_F(SaveSerializerTest, DamagedFileWithoutUsableBackupStartsEmpty) {
  // The text ends with two objects still open, so it does not parse, and neither does the backup
  // written next.
  WriteText(File(), "{\"format\":\"oxygen-outpost-save\",\"version\":1,\"values\":{\"Level\":{\"int\":3}");
  WriteText(AtomicFile::BackupPath(File()), "not json");
  SaveSerializer s(folder);
  try {
    s.LoadIntoMemory(player);
    ADD_FAILURE() << "a damaged file must be reported";
  } catch (const SaveError& e) {
    EXPECT_NE(std::string(e.what()).find("starting with an empty file"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(s.FileExistsInMemory(player));
  EXPECT_FALSE(s.KeyExists("Level", player));
  EXPECT_EQ(SetAside(File().parent_path()).size(), 2u);  // the file and its backup
}

TEST_F(SaveSerializerTest, ErrorsNameTheJsonPath) {
  WriteText(File(), R"({"format":"oxygen-outpost-save","version":1,"values":{"a/b":{"float":"fast"}}})");
  SaveSerializer s(folder);
  try {
    s.LoadIntoMemory(player);
    ADD_FAILURE();
  } catch (const SaveError& e) {
    // In a JSON Pointer a slash inside a key is written ~1, so the key a/b cannot be mistaken for
    // two nested levels.
    EXPECT_NE(std::string(e.what()).find("/values/a~1b/float: expected a number"), std::string::npos) << e.what();
  }
}

TEST_F(SaveSerializerTest, MissingFileWithABackupIsRecovered) {
  // A write cut between its two steps leaves only the backup.
  {
    SaveSerializer s(folder);
    s.Save("Level", std::int32_t{9}, player);
    s.WriteToDisk(player);
    // The second write turns the first file into the backup, so level 9 survives when the main
    // file is removed.
    s.WriteToDisk(player);
  }
  fs::remove(File());
  SaveSerializer s(folder);
  // A missing file with a good backup is no error, unlike a damaged one, whose load throws even
  // when the backup can be used.
  EXPECT_NO_THROW(s.LoadIntoMemory(player));
  EXPECT_EQ(s.Load<std::int32_t>("Level", 0, player), 9);
}

TEST_F(SaveSerializerTest, DeleteRemovesMemoryFileAndBackup) {
  SaveSettings level{"Save/Level.es3"};
  SaveSerializer s(folder);
  s.Save("FoodDepot", std::int32_t{12}, level);
  s.WriteToDisk(level);
  // Writing twice gives the level a backup as well. With a single write the last check would pass
  // even if deletion left backups behind.
  s.WriteToDisk(level);
  ASSERT_TRUE(s.FileExistsOnDisk(level));
  s.DeleteInMemory(level);
  EXPECT_FALSE(s.FileExistsInMemory(level));
  // Nothing is held in memory under this name any more, and writing that is an error; it does not
  // produce an empty file.
  EXPECT_THROW(s.WriteToDisk(level), SaveError);
  s.DeleteOnDisk(level);
  EXPECT_FALSE(s.FileExistsOnDisk(level));
  s.LoadIntoMemory(level);  // the old planet must not come back from a backup
  EXPECT_FALSE(s.KeyExists("FoodDepot", level));
}

TEST_F(SaveSerializerTest, ResetReplacesTheStoredFileInOneWrite) {
  SaveSettings level{"Save/Level.es3"};
  SaveSerializer s(folder);
  s.Save("Goal_First", true, level);
  s.WriteToDisk(level);
  // Unlike DeleteInMemory, this leaves an empty entry behind, so the write below is allowed and
  // puts an empty save in place of the old one.
  s.ResetInMemory(level);
  EXPECT_TRUE(s.FileExistsInMemory(level));
  EXPECT_FALSE(s.KeyExists("Goal_First", level));
  EXPECT_TRUE(s.FileExistsOnDisk(level));  // storage is untouched until the write
  s.WriteToDisk(level);
  SaveSerializer reader(folder);
  // The write made the old file the backup, so Goal_First still exists there. The load must prefer
  // the intact main file, empty as it is.
  reader.LoadIntoMemory(level);
  EXPECT_FALSE(reader.KeyExists("Goal_First", level));
}

TEST_F(SaveSerializerTest, PathsStayInsideTheStorageFolder) {
  SaveSerializer s(folder);
  // A step up, an absolute path, a path that goes down one folder and up two, and an empty name.
  // They are refused at Save already, before any write is attempted.
  for (const char* path : {"../outside.es3", "/etc/passwd", "Save/../../x", ""})
    EXPECT_THROW(s.Save("k", true, SaveSettings{path}), SaveError) << path;
}

TEST_F(SaveSerializerTest, UnwritableFolderIsAnErrorAndMemoryIsKept) {
  WriteText(folder / "Save", "a file where the folder should be");
  SaveSerializer s(folder);
  s.Save("Level", std::int32_t{2}, player);
  EXPECT_THROW(s.WriteToDisk(player), SaveError);
  // A failed write takes nothing out of memory, so the value can still be read and the write tried
  // again.
  EXPECT_EQ(s.Load<std::int32_t>("Level", 0, player), 2);
}

// A process killed while it writes, again and again: the file under the real name (or its backup)
// always loads and holds one of the versions that were written whole.
TEST_F(SaveSerializerTest, KilledWriterAlwaysLeavesALoadableFile) {
  for (int round = 0; round < 6; ++round) {
    fs::remove_all(folder);
    // The writer needs a process of its own, because SIGKILL gives it no chance to finish or clean
    // up, just like a real crash.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      SaveSerializer s(folder);
      // Has no end, so the child never returns into the test runner. Each version stores one
      // number under all 301 keys, which makes a file mixed from two versions recognisable.
      for (std::int32_t version = 1;; ++version) {
        for (int k = 0; k < 300; ++k) s.Save("Key" + std::to_string(k), version, player);
        s.Save("Version", version, player);
        s.WriteToDisk(player);
      }
    }
    // The pause grows from 20 ms in round 0 to 20000 + 5 * 15000 microseconds, or 95 ms, in round
    // 5, so the kill lands at different points of the writing.
    usleep(static_cast<useconds_t>(20000 + round * 15000));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Confirms that the child was still writing when the signal came, and had not ended by itself.
    ASSERT_TRUE(WIFSIGNALED(status));

    SaveSerializer s(folder);
    ASSERT_NO_THROW(s.LoadIntoMemory(player)) << "round " << round;
    std::int32_t version = s.Load<std::int32_t>("Version", 0, player);
    if (version == 0) continue;  // killed before the first write finished: an empty file is right
    // No version is -1, so a key that is missing fails this check just as one left from another
    // write does.
    for (int k = 0; k < 300; ++k) ASSERT_EQ(s.Load<std::int32_t>("Key" + std::to_string(k), -1, player), version);
  }
}

}  // namespace
}  // namespace eng::storage
