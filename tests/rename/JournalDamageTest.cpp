// A damaged journal, damaged at each kind of field, on a real folder: the undo uses a run's
// file up to its last sound record and says how many renames it could not read, refuses a
// damaged index naming its file, and never gives a file a name that the run did not take it
// from.

#include "rename/RenameEngine.h"

#include "ScriptedFileCalls.h"
#include "platform/forms/NoProgramStarter.h"
#include "platform/forms/files/DirectoryReader.h"
#include "rename/FolderIndex.h"
#include "rename/HeadlessRenameWindow.h"
#include "rename/JournalStore.h"
#include "rename/NoReplaceRename.h"
#include "rename/RunRecords.h"
#include "tests/support/StateHome.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace nomvex::rename {
namespace {

using nomvex::test::TempFolder;
using ::testing::HasSubstr;
using Contents = std::map<std::string, std::string>;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Without handles every identity takes 37 bytes, so that each field lies at a known place:
// a rename record of a.jpg to holiday0.jpg is its length (4), kind (1), old name (4 + 5),
// new name (4 + 12), identity (37) and checksum (4).
constexpr std::size_t kRecord = 4 + 1 + 4 + 5 + 4 + 12 + 37 + 4;
constexpr std::size_t kLength = 0, kOldName = 9, kNewName = 18, kIdentity = 30,
                      kChecksum = kRecord - 4;

class JournalDamage : public ::testing::Test {
protected:
    void SetUp() override {
        calls.handleFails = EOPNOTSUPP;
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
            folder.Write(name, std::string(1, name[0]));
        }
        ASSERT_EQ(Run("holiday"), "");
    }

    std::string Run(const std::string& base) {
        HeadlessRenameWindow window(folder.Path(), "*.jpg", base);
        RenameEngine(window, noEditor, calls, &journal).RenameAllFiles();
        return window.LastMessage();
    }
    std::string Undo() {
        HeadlessRenameWindow window(folder.Path(), "*.jpg", "");
        RenameEngine(window, noEditor, calls, &journal).UndoLastRename();
        return window.LastMessage();
    }
    std::string RunFile() const {
        forms::DirectoryReader store(journal.Path());
        while (const auto entry = store.Next()) {
            const std::string name(entry->name);
            if (name.size() > 4 && name.substr(name.size() - 4) == ".run") {
                return journal.Path() + "/" + name;
            }
        }
        return {};
    }
    std::string IndexFile() const {
        return journal.Path() + "/" + JournalStore::IndexName(folder.Path(), 0);
    }
    Contents Files() const {
        Contents contents = folder.Contents();
        contents.erase("files.txt");
        return contents;
    }

    TempFolder folder;
    nomvex::test::StateHome home;
    JournalStore journal{home.Path()};
    test::ScriptedFileCalls calls;
    forms::NoProgramStarter noEditor;
};

struct RunDamage {
    const char* title;
    // The run's file: its header, three records, its closing record.
    void (*damage)(std::string& bytes, std::size_t header);
    Contents after;
    std::string says;  // FOLDER stands for the folder's path
};

void Flip(std::string& bytes, std::size_t at) {
    bytes[at] = static_cast<char>(bytes[at] ^ 0x01);
}

const Contents kHolidays = {{"holiday0.jpg", "a"}, {"holiday1.jpg", "b"}, {"holiday2.jpg", "c"}};
const Contents kFirstBack = {{"a.jpg", "a"}, {"holiday1.jpg", "b"}, {"holiday2.jpg", "c"}};
const std::string kOneOfThree =
    "Undid 1 of the 1 rename of the last run. 2 renames of the run could not be read from its "
    "journal; those files keep their new names.";
const std::string kNoCount =
    " and holds no closing count (the run was cut short or the journal damaged): the next "
    "rename, if the run made more, and the rest keep their new names.";

const RunDamage kRunDamages[] = {
    {"the magic", [](std::string& b, std::size_t) { Flip(b, 2); }, kHolidays,
     "The last rename in FOLDER cannot be undone: its journal cannot be read (it is damaged)."},
    {"the magic of the format before the checksums",
     [](std::string& b, std::size_t) { b.replace(0, 8, RunRecords::kOlderMagic); }, kHolidays,
     "The last rename in FOLDER cannot be undone: its journal cannot be read (it was written by "
     "an earlier version of Nomvex Pro, whose journals this version does not read)."},
    {"the header's path", [](std::string& b, std::size_t) { Flip(b, 12); }, kHolidays,
     "The last rename in FOLDER cannot be undone: its journal cannot be read (it is damaged)."},
    {"a record's length", [](std::string& b, std::size_t h) { Flip(b, h + kRecord + kLength); },
     kFirstBack, kOneOfThree},
    {"a record's length cut to a short one",
     [](std::string& b, std::size_t h) { b[h + kRecord + kLength] = 9; }, kFirstBack, kOneOfThree},
    {"a record's checksum", [](std::string& b, std::size_t h) { Flip(b, h + kRecord + kChecksum); },
     kFirstBack, kOneOfThree},
    // What once gave a file a name it never had.
    {"a byte of a new name",
     [](std::string& b, std::size_t h) { Flip(b, h + kRecord + kNewName + 4 + 7); }, kFirstBack,
     kOneOfThree},
    {"a name's length", [](std::string& b, std::size_t h) { Flip(b, h + kRecord + kOldName); },
     kFirstBack, kOneOfThree},
    {"an identity",
     [](std::string& b, std::size_t h) { Flip(b, h + 2 * kRecord + kIdentity + 3); },
     {{"a.jpg", "a"}, {"b.jpg", "b"}, {"holiday2.jpg", "c"}},
     "Undid 2 of the 2 renames of the last run. 1 rename of the run could not be read from its "
     "journal; that file keeps its new name."},
    {"the closing record's count",
     [](std::string& b, std::size_t) { Flip(b, b.size() - RunRecords::kClosingSize + 5); },
     {{"a.jpg", "a"}, {"b.jpg", "b"}, {"c.jpg", "c"}},
     "Undid 3 of the 3 renames of the last run. Its journal could not be read past its first 3 "
     "renames" +
         kNoCount},
    {"the file cut inside a record",
     [](std::string& b, std::size_t h) { b.resize(h + kRecord + kIdentity); }, kFirstBack,
     "Undid 1 of the 1 rename of the last run. Its journal could not be read past its first 1 "
     "rename" +
         kNoCount},
};

std::string InFolder(std::string text, const std::string& path) {
    if (const auto at = text.find("FOLDER"); at != std::string::npos) {
        text.replace(at, 6, path);
    }
    return text;
}

TEST_F(JournalDamage, ARunsFileIsUsedUpToItsLastSoundRecord) {
    const std::string sound = ReadFile(RunFile());
    const std::size_t header = sound.size() - 3 * kRecord - RunRecords::kClosingSize;
    const Contents before = Files();
    for (const RunDamage& d : kRunDamages) {
        SCOPED_TRACE(d.title);
        // The same run, found anew: the very files under the names the run gave them (each
        // content is one file's).
        for (const auto& [name, content] : Files()) {
            for (const auto& [then, thenContent] : before) {
                if (thenContent == content && then != name) {
                    ASSERT_EQ(::rename(folder.PathOf(name).c_str(), folder.PathOf(then).c_str()),
                              0);
                }
            }
        }
        ASSERT_EQ(Files(), before);
        std::string bytes = sound;
        d.damage(bytes, header);
        std::string index = ReadFile(IndexFile());
        WriteFile(
            IndexFile(),
            FolderIndex{folder.Path(),
                        {{FolderIndex::Parse(index)->runs[0].id, FolderIndex::State::Recorded}}}
                .Bytes());
        WriteFile(
            RunFile().empty()
                ? journal.Path() + "/" +
                      JournalStore::RunName(folder.Path(), 0, FolderIndex::Parse(index)->runs[0].id)
                : RunFile(),
            bytes);

        EXPECT_EQ(Undo(), InFolder(d.says, folder.Path()));
        EXPECT_EQ(Files(), d.after);
        // Nothing to give back is left in it: the next undo finds nothing.
        EXPECT_THAT(Undo(), HasSubstr("There is nothing left to undo in "));
    }
}

// Written once, in the header: a hidden name a killed run left on the link way can be told
// as this run's, by this process's id.
TEST_F(JournalDamage, TheRunsHeaderHoldsTheStartOfItsHiddenNames) {
    const auto run = RunRecords::Parse(ReadFile(RunFile()));
    ASSERT_TRUE(run);
    EXPECT_THAT(run->HiddenPrefix(),
                ::testing::StartsWith(std::string(NoReplaceRename::kLinkPrefix) +
                                      std::to_string(::getpid()) + "."));
    EXPECT_EQ(run->HiddenPrefix().back(), '-');
    EXPECT_EQ(run->Count(), 3u);
}

// An index that cannot be opened for a moment (no descriptor left, an I/O error) is no
// damaged one: the next run keeps no journal and says so, and the folder's runs stay.
TEST_F(JournalDamage, AnIndexThatCannotBeReadForAMomentKeepsTheFoldersRuns) {
    const std::string runFile = RunFile();
    const std::string index = ReadFile(IndexFile());
    test::ScriptedFileCalls busyCalls;
    busyCalls.openFailsFor[JournalStore::IndexName(folder.Path(), 0)] = EMFILE;
    JournalStore busy(home.Path(), busyCalls, journal.Limits());
    HeadlessRenameWindow window(folder.Path(), "*.jpg", "trip");
    RenameEngine(window, noEditor, calls, &busy).RenameAllFiles();
    EXPECT_THAT(window.LastMessage(), HasSubstr("The journal for undo could not be written"));
    EXPECT_EQ(RunFile(), runFile);
    EXPECT_EQ(ReadFile(IndexFile()), index);
}

TEST_F(JournalDamage, ADamagedIndexIsRefusedNamingItsFileAndTheNextRunStartsANewOne) {
    const std::string sound = ReadFile(IndexFile());
    struct IndexDamage {
        const char* title;
        std::string bytes;
        const char* why;
    } damages[] = {
        {"its checksum", sound.substr(0, sound.size() - 1) + char(sound.back() ^ 0x10),
         "is damaged."},
        {"its count of runs",
         [&] {
             std::string b = sound;
             Flip(b, 8 + 4 + folder.Path().size());
             return b;
         }(),
         "is damaged."},
        {"cut short", sound.substr(0, sound.size() - 3), "is damaged."},
        {"another program's file", "not an index at all", "is damaged."},
        {"the format before the checksums", std::string(FolderIndex::kOlderMagic) + sound.substr(8),
         "was written by an earlier version of Nomvex Pro, whose journals this version does not "
         "read."},
    };
    for (const IndexDamage& d : damages) {
        SCOPED_TRACE(d.title);
        WriteFile(IndexFile(), d.bytes);
        HeadlessRenameWindow window(folder.Path(), "*.jpg", "");
        RenameEngine engine(window, noEditor, calls, &journal);
        EXPECT_TRUE(engine.HasRunToUndo());  // so that the undo can tell what it found
        const UndoReport report = engine.UndoLastRename();
        EXPECT_TRUE(report.Failed());
        EXPECT_EQ(window.LastMessage(),
                  "The renames in " + folder.Path() +
                      " cannot be undone: the journal's index of the folder, " + IndexFile() +
                      ", " + d.why +
                      " Nothing was changed; the folder's next run starts a new "
                      "index.");
        EXPECT_EQ(Files(), kHolidays);
    }
    // The next run starts a new index, and its undo works.
    ASSERT_EQ(Run("trip"), "");
    EXPECT_EQ(Undo(), "");
    EXPECT_EQ(Files(), kHolidays);
    EXPECT_THAT(Undo(), HasSubstr("There is nothing left to undo in "));
    EXPECT_EQ(Files(), kHolidays);
}

// What the undos did with a run is kept beside it; damaged, it could let a file be undone
// twice, so the run is refused and done with.
TEST_F(JournalDamage, ADamagedRecordOfWhatWasUndoneRefusesTheRun) {
    folder.Write("a.jpg", "other");  // holiday0.jpg's old name, taken
    EXPECT_THAT(Undo(), HasSubstr("1 file could not go back for now: holiday0.jpg to a.jpg"));
    const std::string settled =
        RunFile().substr(0, RunFile().size() - 4) + ".settled";  // beside the run's file
    std::string bytes = ReadFile(settled);
    ASSERT_FALSE(bytes.empty());
    Flip(bytes, 12);
    WriteFile(settled, bytes);
    ASSERT_EQ(::unlink(folder.PathOf("a.jpg").c_str()), 0);
    const Contents waiting = {{"holiday0.jpg", "a"}, {"b.jpg", "b"}, {"c.jpg", "c"}};
    ASSERT_EQ(Files(), waiting);

    EXPECT_EQ(Undo(), "The last rename in " + folder.Path() +
                          " cannot be undone: its journal cannot be read (it is damaged).");
    EXPECT_EQ(Files(), waiting);
    EXPECT_THAT(Undo(), HasSubstr("There is nothing left to undo in "));
}

// Prune weighs only the journal's own files.
TEST_F(JournalDamage, AForeignFileInTheJournalsFolderMakesNoRunGo) {
    TempFolder other;
    other.Write("x.jpg", "x");
    WriteFile(journal.Path() + "/notes.bin", std::string(1 << 20, 'n'));
    JournalStore small(home.Path(), calls, {20, 1 << 19});
    HeadlessRenameWindow window(other.Path(), "*.jpg", "trip");
    RenameEngine(window, noEditor, calls, &small).RenameAllFiles();
    EXPECT_EQ(small.StateOf(folder.Path()), JournalStore::LastRun::ToUndo);
    EXPECT_EQ(small.StateOf(other.Path()), JournalStore::LastRun::ToUndo);
    struct stat st;
    EXPECT_EQ(::stat((journal.Path() + "/notes.bin").c_str(), &st), 0);
}

}  // namespace
}  // namespace nomvex::rename
