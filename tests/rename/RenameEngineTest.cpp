/*
 * Runs the rename engine on temporary folders and compares what is left on disk, the text of
 * files.txt, and the steps and messages the window received. A test fills a folder, builds a
 * RecordingWindow on it, which lists the folder at once, and then starts the engine, mostly
 * through RunEngine. Failures, races and kills are brought in by a FileCalls object handed to the
 * engine, whose hooks act just before a chosen call. Several tests compare a DryRun with the real
 * run, and the last ones cover opening the list with xdg-open. Folder, window and calls must
 * outlive the run, since the engine and the hooks work on them by reference.
 */
#include "rename/RenameEngine.h"

#include "CaseFoldingCalls.h"
#include "ScriptedFileCalls.h"
#include "platform/forms/files/FileListModel.h"
#include "platform/forms/headless/RecordingProgramStarter.h"
#include "rename/DryRun.h"
#include "rename/RenameWindow.h"
#include "tests/support/StateHome.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <map>
#include <optional>
#include <set>

namespace nomvex::rename {
namespace {

using nomvex::test::TempFolder;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using Kind = forms::StartOutcome::Kind;

// Every run of these tests keeps its journal in a folder of its own.
const nomvex::test::StateHome kStateHome;

// One line of the change list, written out from its definition: old name, four spaces,
// "<<.. Changed From", three spaces, "To ..>>", three spaces, new name, CR LF.
std::string Line(const std::string& oldName, const std::string& newName) {
    return oldName + "    <<.. Changed From   To ..>>   " + newName + "\r\n";
}

// The main window as the engine sees it, writing down every change the engine makes to it.
class RecordingWindow : public RenameWindow {
public:
    // The folder is listed here, at construction. Tests that need a stale listing or a moved
    // folder therefore build the window first and change the disk afterwards.
    RecordingWindow(std::string folder, std::string_view pattern, std::string baseName)
        : files(std::move(folder), pattern), base(std::move(baseName)) {}

    // Public, so that a test can check the entries after the last refresh or point the window at
    // another folder between two engine calls.
    forms::FileListModel files;
    std::string base;
    // While this is set, count and entries come from it and refreshing does not change them. That
    // lets a test offer names the folder does not hold, as a stale listing would. The model in
    // files is still refreshed behind it.
    std::optional<std::vector<std::string>> entries;  // instead of the listed ones
    // Holds the engine's changes to the window in call order. Messages are kept apart in their own
    // vector, so one expected log serves both for runs that report something and for runs that
    // stay silent.
    std::vector<std::string> log;
    std::vector<std::string> messages;

    std::string FileListPath() const override { return files.Path(); }
    // Hands out the descriptor of the folder that was listed, which keeps pointing at that folder
    // even if its path is renamed or comes to lead elsewhere.
    int FileListFolder() const override { return files.FolderFd(); }
    // Refreshes the same model as RefreshFileList but logs other words, so the log shows which of
    // the two happened and where: this one falls while the controls are off, the other after they
    // are on again.
    void ReadFileListAgain() override {
        files.Refresh();
        log.push_back("read again");
    }
    std::size_t FileListCount() const override { return entries ? entries->size() : files.Count(); }
    std::string FileListEntry(std::size_t i) const override {
        // The at() call throws for an index past the scripted entries, so an engine that counted
        // wrongly would fail the test instead of reading stray memory.
        return entries ? entries->at(i) : std::string(files.Entry(i));
    }
    std::string BaseName() const override { return base; }
    void SetFileListEnabled(bool on) override { log.push_back(On("file list", on)); }
    void SetFolderListEnabled(bool on) override { log.push_back(On("folder list", on)); }
    void SetDriveListEnabled(bool on) override { log.push_back(On("drive list", on)); }
    void RefreshFileList() override {
        files.Refresh();
        log.push_back("refresh");
    }
    void SetPrompt(std::string_view caption) override {
        log.push_back("prompt '" + std::string(caption) + "'");
    }
    void SetOpenButtonEnabled(bool on) override { log.push_back(On("open button", on)); }
    void ShowMessage(std::string_view text) override { messages.emplace_back(text); }

private:
    // Builds the log words for a control, for example "file list off", which have to match the
    // strings in kRunLog exactly.
    static std::string On(const std::string& what, bool on) { return what + (on ? " on" : " off"); }
};

// The full sequence of one run. The three lists are switched off before the entries are read again
// and on before the final refresh, and the offer to open the list comes last. Tests expect this
// same sequence when files were kept, when the list could not be written and when the folder could
// not be opened.
const std::vector<std::string> kRunLog = {
    "file list off", "folder list off", "drive list off",
    "read again",    "file list on",    "folder list on",
    "drive list on", "refresh",         "prompt 'See a list of the renamed files?'",
    "open button on"};

// Drops the returned RunReport, so tests using this helper judge a run by the folder and the
// window. Tests that need the counts or the success flag call RenameAllFiles themselves. Without a
// second argument the run uses the real system calls.
void RunEngine(RecordingWindow& window, FileCalls& calls = FileCalls::System()) {
    forms::RecordingProgramStarter starter;
    RenameEngine(window, starter, calls).RenameAllFiles();
}

struct RunCase {
    const char* title;
    std::vector<std::string> files;  // each holds its own name
    const char* pattern;
    const char* base;
    // Every name expected in the folder afterwards, files.txt included. The comparison is for
    // equality, so a stray hidden file left by the run fails the case.
    std::set<std::string> after;
    // Old and wanted names in list order, which is the order of the lines in files.txt. A file
    // that kept its name still has its line here with the name it should have got.
    std::vector<std::pair<std::string, std::string>> lines;
    std::string message{};  // the report afterwards; none after a full success

    // GoogleTest finds this by argument-dependent lookup and prints the title for a failing
    // parameter instead of a dump of the object's bytes.
    friend void PrintTo(const RunCase& c, std::ostream* os) { *os << c.title; }
};

class Runs : public ::testing::TestWithParam<RunCase> {};

// Each file holds its own original name, so its content tells which file it was after the run has
// renamed it.
TEST_P(Runs, RenameListedFilesAndWriteTheirLines) {
    const auto& c = GetParam();
    TempFolder folder;
    for (const auto& name : c.files) {
        folder.Write(name, name);
    }
    RecordingWindow window(folder.Path(), c.pattern, c.base);
    RunEngine(window);

    EXPECT_EQ(folder.Names(), c.after);
    std::string expected;
    for (const auto& [oldName, newName] : c.lines) {
        expected += Line(oldName, newName);
        // Every file that carries its new name holds what its old one did.
        if (folder.Exists(newName) && !folder.Exists(oldName)) {
            // Pairs whose old name still exists are left out, because there the new name may
            // belong to another file. In SecondRunOverNumberedNames photo10 wants photo2 but
            // stays, and photo2 still holds "photo2", not "photo10".
            EXPECT_EQ(folder.Read(newName), oldName);
        }
    }
    EXPECT_EQ(folder.Read("files.txt"), expected);
    EXPECT_EQ(window.log, kRunLog);
    if (c.message.empty()) {
        EXPECT_THAT(window.messages, IsEmpty());
    } else {
        EXPECT_THAT(window.messages, ElementsAre(c.message));
    }
}

// Returns photo0, photo1 and so on in numeric order. The window lists them in another order: with
// a count of 11, photo10 comes straight after photo1 and so gets index 2, which is what makes the
// names collide.
std::vector<std::string> Photos(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        names.push_back("photo" + std::to_string(i));
    }
    return names;
}

// Files are given in any order, but numbers follow the window's listing, which ignores case:
// a.jpg, archive.tar.gz, b.jpg, README become 0 to 3, although R sorts before a as a byte. The
// pattern ignores case as well, so *.jpg also lists c.JPG. An index is used up even when the
// rename fails: with a.jpg kept because holiday0.jpg exists, holiday0.jpg itself still goes for
// holiday1.jpg. The titles become test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    RenameAllFiles, Runs,
    ::testing::Values(
        RunCase{"ExtensionKeepsItsCase",
                {"c.JPG", "a.jpg", "b.jpg"},
                "*.jpg",
                "holiday",
                {"holiday0.jpg", "holiday1.jpg", "holiday2.JPG", "files.txt"},
                {{"a.jpg", "holiday0.jpg"}, {"b.jpg", "holiday1.jpg"}, {"c.JPG", "holiday2.JPG"}}},
        RunCase{"TheReadmeExample",
                {"IMG_0002.JPG", "IMG_0001.JPG"},
                "*.jpg",
                "holiday",
                {"holiday0.JPG", "holiday1.JPG", "files.txt"},
                {{"IMG_0001.JPG", "holiday0.JPG"}, {"IMG_0002.JPG", "holiday1.JPG"}}},
        RunCase{"EmptyBaseName",
                {"a.jpg", "b.jpg"},
                "*.jpg",
                "",
                {"0.jpg", "1.jpg", "files.txt"},
                {{"a.jpg", "0.jpg"}, {"b.jpg", "1.jpg"}}},
        RunCase{"NoDotAndSeveralDots",
                {"a.jpg", "archive.tar.gz", "b.jpg", "README"},
                "*",
                "holiday",
                {"holiday0.jpg", "holiday1.gz", "holiday2.jpg", "holiday3", "files.txt"},
                {{"a.jpg", "holiday0.jpg"},
                 {"archive.tar.gz", "holiday1.gz"},
                 {"b.jpg", "holiday2.jpg"},
                 {"README", "holiday3"}}},
        RunCase{"ElevenEntriesCountWithoutLeadingZeros",
                {"f00.txt", "f01.txt", "f02.txt", "f03.txt", "f04.txt", "f05.txt", "f06.txt",
                 "f07.txt", "f08.txt", "f09.txt", "f10.txt"},
                "f*.txt",
                "n",
                {"n0.txt", "n1.txt", "n2.txt", "n3.txt", "n4.txt", "n5.txt", "n6.txt", "n7.txt",
                 "n8.txt", "n9.txt", "n10.txt", "files.txt"},
                {{"f00.txt", "n0.txt"},
                 {"f01.txt", "n1.txt"},
                 {"f02.txt", "n2.txt"},
                 {"f03.txt", "n3.txt"},
                 {"f04.txt", "n4.txt"},
                 {"f05.txt", "n5.txt"},
                 {"f06.txt", "n6.txt"},
                 {"f07.txt", "n7.txt"},
                 {"f08.txt", "n8.txt"},
                 {"f09.txt", "n9.txt"},
                 {"f10.txt", "n10.txt"}}},
        // The list shows photo0, photo1, photo10, photo2, ...: photo10's turn wants photo2,
        // which exists, and each later one wants the name of the next, which exists too.
        RunCase{"SecondRunOverNumberedNames",
                Photos(11),
                "photo*",
                "photo",
                {"photo0", "photo1", "photo2", "photo3", "photo4", "photo5", "photo6", "photo7",
                 "photo8", "photo9", "photo10", "files.txt"},
                {{"photo0", "photo0"},
                 {"photo1", "photo1"},
                 {"photo10", "photo2"},
                 {"photo2", "photo3"},
                 {"photo3", "photo4"},
                 {"photo4", "photo5"},
                 {"photo5", "photo6"},
                 {"photo6", "photo7"},
                 {"photo7", "photo8"},
                 {"photo8", "photo9"},
                 {"photo9", "photo10"}},
                "Renamed 2 of the 11 files listed. 9 kept their old names: photo10 to photo2: the "
                "name is taken; photo2 to photo3: the name is taken; photo3 to photo4: the name "
                "is taken; and 6 more."},
        RunCase{"ALaterEntryHoldsAnEarlierNewName",
                {"a.jpg", "holiday0.jpg"},
                "*.jpg",
                "holiday",
                {"a.jpg", "holiday1.jpg", "files.txt"},
                {{"a.jpg", "holiday0.jpg"}, {"holiday0.jpg", "holiday1.jpg"}},
                "Renamed 1 of the 2 files listed. 1 kept its old name: a.jpg to holiday0.jpg: the "
                "name is taken."},
        RunCase{"AnExistingFileOutsideTheListIsKept",
                {"README", "holiday0"},
                "R*",
                "holiday",
                {"README", "holiday0", "files.txt"},
                {{"README", "holiday0"}},
                "Renamed 0 of the 1 file listed. 1 kept its old name: README to holiday0: the "
                "name is taken."},
        RunCase{"EmptyList", {"a.png"}, "*.jpg", "holiday", {"a.png", "files.txt"}, {}},
        RunCase{"HiddenFilesAreNotTouched",
                {".hidden.jpg", "a.jpg"},
                "*.jpg",
                "holiday",
                {".hidden.jpg", "holiday0.jpg", "files.txt"},
                {{"a.jpg", "holiday0.jpg"}}},
        RunCase{
            "NamesAreBytes",
            {"caf\xE9.jpg", "\xC3\xA9t\xC3\xA9.jpg"},
            "*.jpg",
            "vacances-\xC3\xA9t\xC3\xA9-",
            {"vacances-\xC3\xA9t\xC3\xA9-0.jpg", "vacances-\xC3\xA9t\xC3\xA9-1.jpg", "files.txt"},
            {{"caf\xE9.jpg", "vacances-\xC3\xA9t\xC3\xA9-0.jpg"},
             {"\xC3\xA9t\xC3\xA9.jpg", "vacances-\xC3\xA9t\xC3\xA9-1.jpg"}}},
        // On a case-sensitive folder FILES.TXT is a file of its own, not the change list.
        RunCase{"AnotherCaseOfTheListNameIsAnyFile",
                {"FILES.TXT"},
                "*.txt",
                "notes",
                {"notes0.TXT", "files.txt"},
                {{"FILES.TXT", "notes0.TXT"}}}),
    [](const auto& info) { return std::string(info.param.title); });

// The list file is itself entry 1 here. It uses up its index and gets a line naming holiday1.txt,
// but no file of that name appears: files.txt stays where it is and holds the lines of the new
// run.
TEST(RenameAllFiles, TheChangeListAmongTheEntriesKeepsItsNameAndHoldsEveryLine) {
    TempFolder folder;
    folder.Write("a.txt", "a");
    folder.Write("files.txt", "the list of an earlier run, longer than the new one will be....");
    RecordingWindow window(folder.Path(), "*.txt", "holiday");
    ASSERT_THAT(window.files.Entries(), ElementsAre("a.txt", "files.txt"));
    RunEngine(window);

    EXPECT_THAT(folder.Names(), ElementsAre("files.txt", "holiday0.txt"));
    EXPECT_EQ(folder.Read("files.txt"),
              Line("a.txt", "holiday0.txt") + Line("files.txt", "holiday1.txt"));
    EXPECT_THAT(window.files.Entries(), ElementsAre("files.txt", "holiday0.txt"));  // refreshed
}

TEST(RenameAllFiles, WithoutAChangeListTheRenamesHappenAndTheOfferStillFollows) {
    // Each obstacle stands under the name files.txt before the run. The lambdas capture nothing,
    // so they convert to the plain function pointer make, and both folders are passed in as
    // arguments.
    struct Obstacle {
        const char* title;
        void (*make)(const TempFolder& folder, const TempFolder& elsewhere);
    };
    const Obstacle obstacles[] = {
        {"a folder", [](const TempFolder& f, const TempFolder&) { f.MakeFolder("files.txt"); }},
        // Writing through the link would empty a file outside the folder.
        {"a link to a file elsewhere",
         [](const TempFolder& f, const TempFolder& elsewhere) {
             f.MakeSymlink("files.txt", elsewhere.PathOf("precious.txt"));
         }},
        {"a dangling link",
         [](const TempFolder& f, const TempFolder& elsewhere) {
             f.MakeSymlink("files.txt", elsewhere.PathOf("not-yet.txt"));
         }},
        // Opening a pipe with no reader for writing would block the run for ever.
        {"a pipe", [](const TempFolder& f, const TempFolder&) { f.MakeFifo("files.txt"); }},
    };
    for (const auto& obstacle : obstacles) {
        SCOPED_TRACE(obstacle.title);
        // Both folders are new for each obstacle, so nothing left by one case can influence the
        // next.
        TempFolder folder, elsewhere;
        elsewhere.Write("precious.txt", "keep me");
        folder.Write("a.jpg", "a");
        folder.Write("b.jpg", "b");
        obstacle.make(folder, elsewhere);
        RecordingWindow window(folder.Path(), "*.jpg", "holiday");
        RunEngine(window);

        // The obstacle itself must still be there under files.txt: the run neither removes nor
        // replaces something that is not a plain file, and it renames the photos regardless.
        EXPECT_THAT(folder.Names(), ElementsAre("files.txt", "holiday0.jpg", "holiday1.jpg"));
        // This catches a write through the dangling link, which would create not-yet.txt in the
        // other folder, while the next check catches one through the link to an existing file.
        EXPECT_THAT(elsewhere.Names(), ElementsAre("precious.txt"));
        EXPECT_EQ(elsewhere.Read("precious.txt"), "keep me");
        EXPECT_EQ(window.log, kRunLog);
        EXPECT_THAT(window.messages,
                    ElementsAre("Renamed 2 of the 2 files listed. The list of changes, files.txt, "
                                "could not be created: files.txt is there and is not a plain "
                                "file."));
    }
}

// A base name is typed text and may hold a slash or a zero byte. Such a name must not lead out of
// the folder or into a subfolder. The rename fails for that file alone, and the list still records
// the name that was wanted.
TEST(RenameAllFiles, NewNamesThatAreNotPlainNamesFailInPlace) {
    TempFolder outer;
    outer.MakeFolder("work");
    outer.MakeFolder("work/sub");
    outer.Write("work/a.jpg", "a");
    const std::string work = outer.PathOf("work");
    for (const std::string& base :
         {std::string("../escape"), std::string("sub/moved"), std::string("nul\0x", 5)}) {
        // The same work folder serves all three bases. That works because a.jpg is never moved,
        // and each run puts a new files.txt in place of the previous one. The third base is built
        // with an explicit length of 5, so the zero byte and the x after it are part of the
        // string.
        RecordingWindow window(work, "*.jpg", base);
        RunEngine(window);
        EXPECT_EQ(outer.Read("work/a.jpg"), "a");
        // With the base ../escape, the joined name would land one level above work, in the outer
        // folder.
        EXPECT_FALSE(outer.Exists("escape0.jpg"));
        EXPECT_FALSE(outer.Exists("work/sub/moved0.jpg"));
        EXPECT_EQ(outer.Read("work/files.txt"), Line("a.jpg", base + "0.jpg"));
        EXPECT_THAT(window.messages,
                    ElementsAre("Renamed 0 of the 1 file listed. 1 kept its old name: a.jpg to " +
                                base + "0.jpg: not a plain file name."));
    }
}

// Refused and missing entries still consume their index: x.jpg is the fourth entry, so it becomes
// holiday3.jpg and not holiday1.jpg. The report keeps the two failures apart, ../x.jpg as a file
// that kept its name and gone.jpg as gone.
TEST(RenameAllFiles, EntriesAreTakenAsTheListGivesThem) {
    TempFolder folder;
    folder.Write(".profile", "p");
    folder.Write("x.jpg", "x");
    RecordingWindow window(folder.Path(), "*", "holiday");
    // Entries no listing gives: a dot name, one with a slash, one that is gone.
    window.entries = {".profile", "../x.jpg", "gone.jpg", "x.jpg"};
    RunEngine(window);
    EXPECT_THAT(folder.Names(), ElementsAre("files.txt", "holiday0.profile", "holiday3.jpg"));
    EXPECT_EQ(folder.Read("files.txt"),
              Line(".profile", "holiday0.profile") + Line("../x.jpg", "holiday1.jpg") +
                  Line("gone.jpg", "holiday2.jpg") + Line("x.jpg", "holiday3.jpg"));
    EXPECT_THAT(window.messages,
                ElementsAre("Renamed 2 of the 4 files listed. 1 kept its old name: ../x.jpg "
                            "to holiday1.jpg: not a plain file name. The file gone.jpg was "
                            "gone."));
}

// A network folder's cached listing (or another program) can name files that are gone by
// their turn: each is named as gone, not as a file that kept its name, and the run is no
// success. The first three are named, the rest counted, as for the files kept.
TEST(RenameAllFiles, EntriesListedButGoneAreNamedAsGone) {
    struct Case {
        const char* title;
        // What is really in the folder, and what the listing claims. A name found only in entries
        // is a file that is gone by its turn.
        std::vector<std::string> files, entries;
        std::string message, dryMessage;
    };
    const Case cases[] = {
        {"one",
         {"b.jpg"},
         {"a.jpg", "b.jpg"},
         "Renamed 1 of the 2 files listed. The file a.jpg was gone.",
         "A run would rename 1 of the 2 files listed. The file a.jpg is gone."},
        {"two",
         {},
         {"a.jpg", "b.jpg"},
         "Renamed 0 of the 2 files listed. The files a.jpg and b.jpg were gone.",
         "A run would rename 0 of the 2 files listed. The files a.jpg and b.jpg are gone."},
        {"three",
         {},
         {"a.jpg", "b.jpg", "c.jpg"},
         "Renamed 0 of the 3 files listed. The files a.jpg, b.jpg and c.jpg were gone.",
         "A run would rename 0 of the 3 files listed. The files a.jpg, b.jpg and c.jpg are "
         "gone."},
        {"five, two of them counted",
         {"f.jpg"},
         {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg", "f.jpg"},
         "Renamed 1 of the 6 files listed. The files a.jpg, b.jpg, c.jpg and 2 more were gone.",
         "A run would rename 1 of the 6 files listed. The files a.jpg, b.jpg, c.jpg and 2 more "
         "are gone."},
        // One that already has its new name is renamed only while it is there.
        {"already named",
         {},
         {"holiday0.jpg"},
         "Renamed 0 of the 1 file listed. The file holiday0.jpg was gone.",
         "A run would rename 0 of the 1 file listed. The file holiday0.jpg is gone."},
        // A taken name: that file kept its name, and is told apart from the gone one.
        {"beside a kept file",
         {"b.jpg", "holiday1.jpg"},
         {"a.jpg", "b.jpg"},
         "Renamed 0 of the 2 files listed. 1 kept its old name: b.jpg to holiday1.jpg: the "
         "name is taken. The file a.jpg was gone.",
         "A run would rename 0 of the 2 files listed. 1 would keep its old name: b.jpg to "
         "holiday1.jpg: the name is taken. The file a.jpg is gone."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        TempFolder folder;
        for (const std::string& file : c.files) {
            folder.Write(file, file);
        }
        RecordingWindow window(folder.Path(), "*.jpg", "holiday");
        window.entries = c.entries;
        // The dry run is made and checked before the engine runs, because the run changes the very
        // names it has to judge. It expects the same outcome in other words: "would rename" and
        // "is gone" in place of "Renamed" and "was gone".
        const DryRun dry(window, FileCalls::System());
        EXPECT_EQ(dry.Report().Message(), c.dryMessage);
        EXPECT_FALSE(dry.Report().Succeeded());
        forms::RecordingProgramStarter starter;
        const RunReport run = RenameEngine(window, starter).RenameAllFiles();
        EXPECT_THAT(window.messages, ElementsAre(c.message));
        EXPECT_FALSE(run.Succeeded());
        // In these cases each listed entry ends in exactly one of the three counts. Files whose
        // fate is unknown are reported separately, and no case here has one.
        EXPECT_EQ(run.KeptCount() + run.GoneCount() + run.RenamedCount(), c.entries.size());
        // Every entry still has its line, the gone ones too.
        std::string lines;
        for (std::size_t i = 0; i < c.entries.size(); ++i) {
            // The .jpg can be fixed here because all entries of these cases carry that extension.
            lines += Line(c.entries[i], "holiday" + std::to_string(i) + ".jpg");
        }
        EXPECT_EQ(folder.Read("files.txt"), lines);
    }
}

// Look-ups answered from a cache, as sshfs answers them for some 20 s after a file went on
// the server: the named files are gone, but their attributes are still given.
class CachedLookUps : public FileCalls {
public:
    // Names to answer for without asking the disk. Only the look-up is faked: a rename of such a
    // file still meets the real folder, where it does not exist.
    std::set<std::string> cached;
    int StatNoFollow(int dirfd, const char* name, struct stat& st) override {
        if (cached.count(name) > 0) {
            // Everything is zeroed first, then the entry is made to look like an ordinary file
            // with one link. Size, times and inode number stay zero.
            st = {};
            st.st_mode = S_IFREG | 0644;
            st.st_nlink = 1;
            return 0;
        }
        return FileCalls::StatNoFollow(dirfd, name, st);
    }
};

// Not taken for a name the file system cannot hold (an ENOENT while the old file is there),
// nor for a file that already has its new name.
TEST(RenameAllFiles, AFileGoneBehindACachedLookUpIsNamedAsGone) {
    TempFolder folder;
    folder.Write("b.jpg", "b");
    CachedLookUps calls;
    calls.cached = {"a.jpg", "holiday2.jpg"};
    RecordingWindow window(folder.Path(), "*.jpg", "holiday");
    // The positions matter. a.jpg would need a real rename to holiday0.jpg, while holiday2.jpg
    // stands at index 2 and so already has its new name. The second one must be found missing
    // although there is nothing to rename.
    window.entries = {"a.jpg", "b.jpg", "holiday2.jpg"};
    RunEngine(window, calls);
    EXPECT_THAT(window.messages, ElementsAre("Renamed 1 of the 3 files listed. The files a.jpg "
                                             "and holiday2.jpg were gone."));
    EXPECT_EQ(folder.Read("holiday1.jpg"), "b");
}

// The folder never existed, so the window has no open folder to hand over, and the scripted entry
// stands in for a listing. The steps of the window are the usual ones, one message covers both the
// kept file and the list, and no folder is created.
TEST(RenameAllFiles, AFolderThatIsGoneStillEndsInTheOffer) {
    TempFolder folder;
    RecordingWindow window(folder.PathOf("vanished"), "*", "holiday");
    window.entries = {"a.jpg"};
    RunEngine(window);
    EXPECT_EQ(window.log, kRunLog);
    EXPECT_THAT(folder.Names(), IsEmpty());
    EXPECT_THAT(window.messages,
                ElementsAre("Renamed 0 of the 1 file listed. 1 kept its old name: a.jpg to "
                            "holiday0.jpg: the folder could not be opened. The list of changes, "
                            "files.txt, could not be created: the folder could not be opened."));
}

TEST(RenameAllFiles, EveryWayOfRenamingGivesTheSameResult) {
    // The first number is the error of the no-replace rename, the second that of the link, with 0
    // for no scripted error. The pairs thus cover a working no-replace rename, a fallback to
    // links, and a folder where both are refused.
    const std::pair<int, int> ways[] = {{0, 0}, {EINVAL, 0}, {ENOSYS, EPERM}};
    for (const auto& [noReplaceFails, linkFails] : ways) {
        TempFolder folder;
        for (const auto& name : Photos(11)) {
            folder.Write(name, name);
        }
        folder.Write("x.jpg", "x");
        test::ScriptedFileCalls calls;
        calls.noReplaceFails = noReplaceFails;
        calls.linkFails = linkFails;
        RecordingWindow window(folder.Path(), "*", "photo");
        RunEngine(window, calls);
        // x.jpg comes last (index 11) and is free to take photo11.jpg; nothing else moves.
        auto expected = std::set<std::string>{"files.txt", "photo11.jpg"};
        // All eleven photos stay. photo0 and photo1 already fit their index, photo10 at index 2
        // wants photo2, which is taken, and so on up to photo9 at index 10, which wants photo10.
        // Reading each one back shows that no way of renaming replaced a file.
        for (const auto& name : Photos(11)) {
            expected.insert(name);
            EXPECT_EQ(folder.Read(name), name);
        }
        EXPECT_EQ(folder.Names(), expected);
        EXPECT_EQ(folder.Read("photo11.jpg"), "x");
    }
}

TEST(RenameAllFiles, AChangeListThatCannotBeWrittenWholeIsReported) {
    struct Case {
        const char* title;
        void (*script)(test::ScriptedFileCalls& calls);
        std::size_t kept;  // bytes of the list left on disk; npos: no list
        const char* why;
    };
    // Where the message says "could not be created", files.txt must be absent. Where it says "is
    // incomplete", kNone only means that its text is not compared, as in the failing fsync and the
    // failing close.
    constexpr auto kNone = std::string::npos;
    const Case cases[] = {
        {"read-only medium",
         [](test::ScriptedFileCalls& c) {
             c.openFailsFor[std::string(ChangeList::kHiddenName)] = EROFS;
         },
         kNone, "could not be created: read-only medium"},
        {"no rights",
         [](test::ScriptedFileCalls& c) {
             c.openFailsFor[std::string(ChangeList::kHiddenName)] = EACCES;
         },
         kNone, "could not be created: not permitted"},
        {"disk full",
         [](test::ScriptedFileCalls& c) {
             c.writeFails = ENOSPC;
             c.writeLimit = 10;
         },
         10, "is incomplete: the disk is full"},
        {"failing write",
         [](test::ScriptedFileCalls& c) {
             c.writeFails = EIO;
             c.writeLimit = 0;
         },
         0, "is incomplete: an input/output error"},
        {"failing fsync", [](test::ScriptedFileCalls& c) { c.fsyncFails = EIO; }, kNone,
         "is incomplete: an input/output error"},
        {"failing close", [](test::ScriptedFileCalls& c) { c.closeListFails = EDQUOT; }, kNone,
         "is incomplete: the disk quota is used up"},
        {"failing rename into place",
         [](test::ScriptedFileCalls& c) {
             c.renameFailsFor[std::string(ChangeList::kHiddenName)] = EIO;
         },
         kNone, "could not be created: an input/output error"},
    };
    // The two lines a complete list would hold. A cut-off list must be an exact beginning of it:
    // with a limit of 10 bytes that is a.jpg, four spaces and the first "<".
    const std::string whole = Line("a.jpg", "holiday0.jpg") + Line("b.jpg", "holiday1.jpg");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        TempFolder folder;
        folder.Write("a.jpg", "a");
        folder.Write("b.jpg", "b");
        test::ScriptedFileCalls calls;
        c.script(calls);
        RecordingWindow window(folder.Path(), "*.jpg", "holiday");
        RunEngine(window, calls);

        EXPECT_EQ(folder.Read("holiday0.jpg"), "a");
        EXPECT_EQ(folder.Read("holiday1.jpg"), "b");
        EXPECT_EQ(window.log, kRunLog);  // every step, and the offer, all the same
        // The hidden name is where the list is written first. It must be gone after each of these
        // failures, or it would lie around in the user's folder.
        EXPECT_FALSE(folder.Exists(ChangeList::kHiddenName));
        // The wording of the expected message selects the check, so a new case has to use
        // "created" when no list is left and "incomplete" when one may be.
        if (std::string_view(c.why).find("created") != std::string_view::npos) {
            EXPECT_FALSE(folder.Exists("files.txt"));
        } else if (c.kept != kNone) {
            EXPECT_EQ(folder.Read("files.txt"), whole.substr(0, c.kept));
        }
        EXPECT_THAT(window.messages,
                    ElementsAre("Renamed 2 of the 2 files listed. The list of changes, "
                                "files.txt, " +
                                std::string(c.why) + "."));
    }
}

// Each error is given to the rename of one file that is really there. The file must stay, its line
// must still be in the list, and the error number must be turned into words that fit the
// situation.
TEST(RenameAllFiles, ReasonsComeFromWhatTheFileSystemAnswered) {
    struct Case {
        int error;
        const char* why;
    };
    const Case cases[] = {
        {EEXIST, "the name is taken"},
        {EINVAL, "not a valid name on this file system"},
        // exFAT through FUSE answers a name with ':' so, while the old file is there.
        {ENOENT, "not a valid name on this file system"},
        {ENAMETOOLONG, "too long for this file system"},
        {EROFS, "read-only medium"},
        {EBUSY, "in use"},
        {EPERM, "not permitted"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        TempFolder folder;
        folder.Write("a.jpg", "a");
        test::ScriptedFileCalls calls;
        // Scripted for this one old name. EINVAL then has to be told as a bad name for this file,
        // whereas the same error set for all no-replace renames makes the run use links. ENOENT
        // counts as a bad name only because a.jpg still exists; without the file it would be
        // reported as gone.
        calls.noReplaceFailsFor["a.jpg"] = c.error;
        RecordingWindow window(folder.Path(), "*.jpg", "holiday");
        RunEngine(window, calls);
        EXPECT_EQ(folder.Read("a.jpg"), "a");
        EXPECT_EQ(folder.Read("files.txt"), Line("a.jpg", "holiday0.jpg"));
        EXPECT_THAT(window.messages,
                    ElementsAre("Renamed 0 of the 1 file listed. 1 kept its old name: a.jpg to "
                                "holiday0.jpg: " +
                                std::string(c.why) + "."));
    }
}

// sshfs answers a link that the server refused with EPERM, whatever the reason: a name that
// another client took after the kernel's look-up is still told as taken, and a refusal with
// the name free as not permitted.
TEST(RenameAllFiles, ALinkRefusedAsNotPermittedWhereTheNameIsTakenSaysSo) {
    for (const bool taken : {true, false}) {
        SCOPED_TRACE(taken ? "taken meanwhile" : "free");
        TempFolder folder;
        folder.Write("a.jpg", "a");
        test::ScriptedFileCalls calls;
        calls.noReplaceFails = EINVAL;  // the link way
        calls.linkFailsFor["a.jpg"] = EPERM;
        // The hook runs just before the link call, so the other client's file appears after the
        // checks the run made earlier. The scripted error stays EPERM in both rounds, and only the
        // presence of holiday0.jpg can tell the two reasons apart.
        calls.beforeCall = [&](const std::string& line) {
            if (taken && line == "link a.jpg holiday0.jpg") {
                folder.Write("holiday0.jpg", "theirs");
            }
        };
        RecordingWindow window(folder.Path(), "*.jpg", "holiday");
        RunEngine(window, calls);
        EXPECT_EQ(folder.Read("a.jpg"), "a");
        EXPECT_THAT(window.messages,
                    ElementsAre(std::string("Renamed 0 of the 1 file listed. 1 kept its old name: "
                                            "a.jpg to holiday0.jpg: ") +
                                (taken ? "the name is taken." : "not permitted.")));
        if (taken) {
            // The other client's content must survive, since the name was theirs first.
            EXPECT_EQ(folder.Read("holiday0.jpg"), "theirs");
        }
    }
}

TEST(RenameAllFiles, ARenameThatMetAGoneFileSystemLeavesTheFilesFateUnknown) {
    // EIO and ENOTCONN: the FUSE daemon or the server went away in the middle of the rename.
    TempFolder folder;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
        folder.Write(name, name);
    }
    test::ScriptedFileCalls calls;
    // After EIO or ENOTCONN the rename may or may not have taken place, so these two files may not
    // be counted as kept. EBUSY on c.jpg is a plain refusal and serves as the contrast in the same
    // report.
    calls.noReplaceFailsFor["a.jpg"] = EIO;
    calls.noReplaceFailsFor["b.jpg"] = ENOTCONN;
    calls.noReplaceFailsFor["c.jpg"] = EBUSY;
    RecordingWindow window(folder.Path(), "*.jpg", "holiday");
    RunEngine(window, calls);
    EXPECT_THAT(window.messages,
                ElementsAre("Renamed 0 of the 3 files listed. 1 kept its old name: c.jpg to "
                            "holiday2.jpg: in use. The fate of 2 files is unknown: a.jpg to "
                            "holiday0.jpg: an input/output error; b.jpg to holiday1.jpg: the file "
                            "system's program or server is gone. Each may have its old name, its "
                            "new name or both."));

    // A single file checks the singular wording. The error is set for every no-replace rename
    // here, not for one name, and it must not be mistaken for a file system that lacks the call.
    TempFolder one;
    one.Write("a.jpg", "a");
    test::ScriptedFileCalls gone;
    gone.noReplaceFails = ENOTCONN;
    RecordingWindow alone(one.Path(), "*.jpg", "holiday");
    RunEngine(alone, gone);
    EXPECT_THAT(alone.messages,
                ElementsAre(HasSubstr("The fate of 1 file is unknown: a.jpg to holiday0.jpg: "
                                      "the file system's program or server is gone. It may have "
                                      "its old name, its new name or both.")));
}

TEST(RenameAllFiles, AnotherProgramsFileLeftUnderAHiddenNameIsReported) {
    // On the link way, a file is moved onto a.jpg after the link, and once more before it can
    // go back: nothing is lost, and the run tells where that file is.
    TempFolder folder;
    folder.Write("a.jpg", "mine");
    test::ScriptedFileCalls calls;
    calls.noReplaceFails = EINVAL;
    // Empty until the run moves a.jpg to its hidden name. The hook reads the name from that call,
    // as the test cannot know it beforehand, and a filled string also marks that the first step
    // has happened.
    std::string hidden;
    // The steps are: the run links a.jpg to holiday0.jpg; before it moves a.jpg aside, "theirs"
    // takes that name and is what gets moved; before the run links it back, "a third" takes the
    // name again. The link then finds the name taken, so "theirs" stays under the hidden name.
    calls.beforeCall = [&](const std::string& line) {
        const std::string move = "rename a.jpg .nomvex-link-";
        if (line.starts_with(move)) {
            hidden = line.substr(std::string("rename a.jpg ").size());
            // A new file: the run's own stays whole under its new name.
            ::unlink(folder.PathOf("a.jpg").c_str());
            folder.Write("a.jpg", "theirs");
        } else if (!hidden.empty() && line == "link " + hidden + " a.jpg") {
            folder.Write("a.jpg", "a third");
        }
    };
    RecordingWindow window(folder.Path(), "*.jpg", "holiday");
    RunEngine(window, calls);
    // Makes sure the hook saw the move. Otherwise the link way was not used and the checks below
    // would say nothing about this race.
    ASSERT_FALSE(hidden.empty());
    EXPECT_EQ(folder.Read("holiday0.jpg"), "mine");
    EXPECT_EQ(folder.Read(hidden), "theirs");
    EXPECT_EQ(folder.Read("a.jpg"), "a third");
    EXPECT_THAT(window.messages,
                ElementsAre("Renamed 1 of the 1 file listed. Another program put a file under "
                            "the name a.jpg during the run, and the name was taken again before "
                            "that file could have it back: it is under the hidden name " +
                            hidden + "."));
}

TEST(RenameAllFiles, AHardLinkedChangeListLeavesTheOtherNamesContentAlone) {
    TempFolder folder, elsewhere;
    elsewhere.Write("precious.txt", "keep me");
    // A hard link needs both folders on one file system, so a failure here stops the test. From
    // now on files.txt and precious.txt are one file, and writing into files.txt in place would
    // overwrite both.
    ASSERT_EQ(::link(elsewhere.PathOf("precious.txt").c_str(), folder.PathOf("files.txt").c_str()),
              0);
    folder.Write("a.jpg", "a");
    RecordingWindow window(folder.Path(), "*.jpg", "holiday");
    RunEngine(window);

    EXPECT_EQ(elsewhere.Read("precious.txt"), "keep me");
    EXPECT_EQ(folder.Read("files.txt"), Line("a.jpg", "holiday0.jpg"));
    struct stat list, precious;
    ASSERT_EQ(::stat(folder.PathOf("files.txt").c_str(), &list), 0);
    ASSERT_EQ(::stat(elsewhere.PathOf("precious.txt").c_str(), &precious), 0);
    // The list is now another inode, so it was put in place as a new file. The link count of 1
    // below confirms that the old file lost only its name files.txt and remained under the other
    // one.
    EXPECT_NE(list.st_ino, precious.st_ino);
    EXPECT_EQ(precious.st_nlink, 1u);
    EXPECT_THAT(window.messages, IsEmpty());
}

TEST(RenameAllFiles, TheListIsWrittenAsANewFileAndRenamedOverTheOldOneNeverTruncated) {
    TempFolder folder;
    folder.Write("a.jpg", "a");
    // These 63 bytes are longer than the 53 of the one line to come, so a list written over the
    // old text without cutting it would show a leftover tail.
    folder.Write("files.txt", "the list of an earlier run, longer than the new one will be....");
    struct stat old;
    ASSERT_EQ(::stat(folder.PathOf("files.txt").c_str(), &old), 0);
    test::ScriptedFileCalls calls;
    RecordingWindow window(folder.Path(), "*.jpg", "holiday");
    RunEngine(window, calls);

    EXPECT_EQ(folder.Read("files.txt"), Line("a.jpg", "holiday0.jpg"));
    EXPECT_THAT(folder.Names(), ElementsAre("files.txt", "holiday0.jpg"));  // nothing hidden
    EXPECT_EQ(calls.Count("truncate"), 0u);
    // The plain rename replaces files.txt, and only that name, and only once written whole.
    const std::string hidden(ChangeList::kHiddenName);
    // Gives the position of the first matching call, or the length of the log if there is none. A
    // missing fsync therefore fails the comparison below, and a missing rename fails the count
    // after it.
    const auto at = [&](const std::string& line) {
        return std::find(calls.log.begin(), calls.log.end(), line) - calls.log.begin();
    };
    EXPECT_LT(at("fsync"), at("rename " + hidden + " files.txt"));
    // Photos are moved with a call logged as renameat2, so the one plain rename, the kind that may
    // replace a file, is the list's own.
    EXPECT_EQ(calls.Count("rename"), 1u);
    EXPECT_THAT(window.messages, IsEmpty());
}

TEST(RenameAllFiles, WhereRenameNeverReplacesTheOldListGoesFirst) {
    TempFolder folder;
    folder.Write("a.jpg", "a");
    folder.Write("files.txt", "the list of an earlier run");
    test::ScriptedFileCalls calls;
    // A plain rename onto an existing name now fails, so the new list can take its place only
    // after files.txt has been removed. The result must look the same as elsewhere, with nothing
    // hidden left and no message.
    calls.renameNeverReplaces = true;
    RecordingWindow window(folder.Path(), "*.jpg", "holiday");
    RunEngine(window, calls);
    EXPECT_THAT(folder.Names(), ElementsAre("files.txt", "holiday0.jpg"));
    EXPECT_EQ(folder.Read("files.txt"), Line("a.jpg", "holiday0.jpg"));
    EXPECT_THAT(window.messages, IsEmpty());
}

// Another program takes the name between the old list's removal and the second rename: the
// new list, the only one left, stays under its hidden name.
TEST(RenameAllFiles, WhereTheNameIsTakenAgainTheNewListStaysUnderItsHiddenName) {
    TempFolder folder;
    folder.Write("a.jpg", "a");
    folder.Write("files.txt", "the list of an earlier run");
    test::ScriptedFileCalls calls;
    calls.renameNeverReplaces = true;
    // Set when the old list is about to be unlinked. The hook runs before the call, so files.txt
    // still exists at that moment, and the other program's file has to wait for the rename that
    // follows.
    bool oldListGone = false;
    calls.beforeCall = [&](const std::string& line) {
        // The flag is cleared after one use, so the other program interferes just once. The space
        // in "rename " keeps renameat2 calls from matching.
        if (line == "unlink files.txt") {
            oldListGone = true;
        } else if (oldListGone && line.starts_with("rename ")) {
            folder.Write("files.txt", "theirs");
            oldListGone = false;
        }
    };
    RecordingWindow window(folder.Path(), "*.jpg", "holiday");
    RunEngine(window, calls);
    EXPECT_EQ(folder.Read("files.txt"), "theirs");
    // The old list is already deleted and the name belongs to someone else, so removing the hidden
    // file would lose the only record of this run's changes.
    EXPECT_EQ(folder.Read(std::string(ChangeList::kHiddenName)), Line("a.jpg", "holiday0.jpg"));
    EXPECT_THAT(window.messages, ElementsAre(HasSubstr("could not be created")));
}

TEST(RenameAllFiles, ARunKilledBeforeItsListWasInPlaceLeavesTheOldListAndTheNextRunCleansUp) {
    TempFolder folder;
    folder.Write("a.jpg", "a");
    folder.Write("b.jpg", "b");
    folder.Write("files.txt", "the list of an earlier run");
    // The run takes place in a child, because it has to end in the middle without any cleanup.
    // _exit skips destructors and exit handlers much as a kill does, and it keeps the child from
    // going on with the remaining tests.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        test::ScriptedFileCalls calls;
        // The argument is the number of no-replace renames made so far. At 1, a.jpg already has
        // its new name and b.jpg is next, so the child stops between the two files. If the run
        // gets to its end instead, the child exits with 1 and the parent's check fails.
        calls.beforeNoReplace = [](std::size_t made) {
            if (made == 1) {
                ::_exit(0);
            }
        };
        RecordingWindow window(folder.Path(), "*.jpg", "holiday");
        RunEngine(window, calls);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::string hidden(ChangeList::kHiddenName);
    EXPECT_EQ(folder.Read("files.txt"), "the list of an earlier run");
    // The state after the kill: the new list still under its hidden name, one file renamed, one
    // not, and the old files.txt untouched, because a list replaces it only when complete.
    EXPECT_THAT(folder.Names(), ElementsAre(hidden, "b.jpg", "files.txt", "holiday0.jpg"));

    // The second run lists b.jpg and holiday0.jpg, so they become trip0.jpg and trip1.jpg. It must
    // get past the leftover hidden file without reporting it, and leave no trace of it.
    RecordingWindow window(folder.Path(), "*.jpg", "trip");
    RunEngine(window);
    EXPECT_THAT(folder.Names(), ElementsAre("files.txt", "trip0.jpg", "trip1.jpg"));
    EXPECT_EQ(folder.Read("files.txt"),
              Line("b.jpg", "trip0.jpg") + Line("holiday0.jpg", "trip1.jpg"));
    EXPECT_THAT(window.messages, IsEmpty());
}

TEST(RenameAllFiles, AHiddenNameOfTheListThatIsNoPlainFileIsLeftAlone) {
    TempFolder folder, elsewhere;
    elsewhere.Write("precious.txt", "keep me");
    folder.Write("a.jpg", "a");
    // A link at the hidden name could lead the list's text into a file outside the folder. The run
    // must not write through it, so it goes without a list, says so, and still renames the photo.
    folder.MakeSymlink(std::string(ChangeList::kHiddenName), elsewhere.PathOf("precious.txt"));
    RecordingWindow window(folder.Path(), "*.jpg", "holiday");
    RunEngine(window);
    EXPECT_EQ(elsewhere.Read("precious.txt"), "keep me");
    EXPECT_FALSE(folder.Exists("files.txt"));
    EXPECT_EQ(folder.Read("holiday0.jpg"), "a");
    EXPECT_THAT(window.messages, ElementsAre(HasSubstr("files.txt, could not be created")));
}

TEST(RenameAllFiles, TheFolderRenamedIsTheFolderListed) {
    // Between the listing and the run the path comes to name another folder through a link.
    TempFolder outer;
    outer.MakeFolder("work");
    outer.Write("work/a.jpg", "a");
    outer.MakeFolder("other");
    outer.Write("other/a.jpg", "other");
    // Must come before the rename below, since the window opens the folder here. Afterwards the
    // path work leads to other, which holds an a.jpg too; only the contents show which of the two
    // was renamed.
    RecordingWindow window(outer.PathOf("work"), "*.jpg", "holiday");
    ASSERT_EQ(::rename(outer.PathOf("work").c_str(), outer.PathOf("listed").c_str()), 0);
    outer.MakeSymlink("work", outer.PathOf("other"));
    RunEngine(window);

    EXPECT_EQ(outer.Read("listed/holiday0.jpg"), "a");
    EXPECT_EQ(outer.Read("listed/files.txt"), Line("a.jpg", "holiday0.jpg"));
    EXPECT_EQ(outer.Read("other/a.jpg"), "other");
    EXPECT_FALSE(outer.Exists("other/holiday0.jpg"));
    EXPECT_FALSE(outer.Exists("other/files.txt"));
    // The pattern *.jpg leaves files.txt out. The single entry shows that the final refresh read
    // the folder that was opened, not the one the path leads to now.
    EXPECT_THAT(window.files.Entries(),
                ElementsAre("holiday0.jpg"));  // refreshed from the same folder
}

// The counterpart to AnotherCaseOfTheListNameIsAnyFile, where FILES.TXT is renamed like any other
// file. Here the name files.txt finds it, so it is the list: it keeps its spelling, takes in the
// new lines and gets a line of its own for index 1.
TEST(RenameAllFiles, OnACaseFoldingFolderAnOldListInAnotherCaseIsTheList) {
    TempFolder folder;
    folder.Write("FILES.TXT", "the list of an earlier run, longer than the new one will be.....");
    folder.Write("a.txt", "a");
    test::CaseFoldingCalls calls(folder.Path(), true);
    RecordingWindow window(folder.Path(), "*.txt", "holiday");
    ASSERT_THAT(window.files.Entries(), ElementsAre("a.txt", "FILES.TXT"));
    RunEngine(window, calls);

    EXPECT_THAT(folder.Names(), ElementsAre("FILES.TXT", "holiday0.txt"));
    EXPECT_EQ(folder.Read("FILES.TXT"),
              Line("a.txt", "holiday0.txt") + Line("FILES.TXT", "holiday1.TXT"));
    EXPECT_THAT(window.messages, IsEmpty());
}

TEST(RenameAllFiles, ASuccessfulRunMakesTwoSystemCallsPerFile) {
    // The rename and, for the journal, the file's identity. Whatever the folder's size, the
    // run's other calls are the same few: the lock, the list's creation, its writes, fsync
    // and close. (The journal's own calls go to the journal's store.)
    std::map<std::string, std::size_t> others[2];
    // Two sizes far apart, so that a call made once per file would show up as a difference between
    // the two tallies.
    const int sizes[2] = {3, 40};
    for (int k = 0; k < 2; ++k) {
        TempFolder folder;
        for (int i = 0; i < sizes[k]; ++i) {
            folder.Write("IMG_" + std::to_string(i) + ".JPG");
        }
        test::ScriptedFileCalls calls;
        RecordingWindow window(folder.Path(), "*.jpg", "holiday");
        RunEngine(window, calls);
        EXPECT_THAT(window.messages, IsEmpty());
        for (const auto& line : calls.log) {
            // Counts by the first word of each logged call, which is its name; the file names
            // after it would differ between the two folders.
            ++others[k][line.substr(0, line.find(' '))];
        }
        EXPECT_EQ(others[k]["renameat2"], static_cast<std::size_t>(sizes[k]));
        // One more for the folder's own handle.
        EXPECT_EQ(others[k]["handle"], static_cast<std::size_t>(sizes[k]) + 1);
        // The two kinds that grow with the folder have been checked and are taken out. What is
        // left must be equal for 3 and for 40 files.
        others[k].erase("renameat2");
        others[k].erase("handle");
    }
    EXPECT_EQ(others[0], others[1]);
}

// Another run of the folder that renames and adds files while this one waits for the lock.
class LockAfterOtherRun : public FileCalls {
public:
    // Keeps references only, so the folder and the window must outlive this object; in the test
    // both are declared before it.
    explicit LockAfterOtherRun(const TempFolder& folder, const RecordingWindow& window)
        : m_folder(folder), m_window(window) {}
    // Becomes true if the window's list was read again before the lock was asked for. Such a
    // reading could be out of date by the time the lock is held.
    bool readBeforeLock = false;

    // Changes the folder just before the real lock is taken, as if another run had finished while
    // this one was waiting. m_done limits this to the first lock, so a later one does not disturb
    // the folder again.
    int LockExclusive(int fd) override {
        if (!m_done) {
            m_done = true;
            readBeforeLock = std::count(m_window.log.begin(), m_window.log.end(), "read again") > 0;
            ::rename(m_folder.PathOf("IMG_1.jpg").c_str(), m_folder.PathOf("IMG_9.jpg").c_str());
            m_folder.Write("IMG_5.jpg", "5");
        }
        return FileCalls::LockExclusive(fd);
    }

private:
    const TempFolder& m_folder;
    const RecordingWindow& m_window;
    bool m_done = false;
};

TEST(RenameAllFiles, RenamesWhatTheFolderHoldsOnceItHoldsTheFoldersLock) {
    TempFolder folder;
    folder.Write("IMG_1.jpg", "1");
    folder.Write("IMG_2.jpg", "2");
    // The window lists IMG_1.jpg and IMG_2.jpg here. By the time the lock is held the folder has
    // IMG_2.jpg, IMG_5.jpg and IMG_9.jpg, and those three must get indexes 0 to 2. The file that
    // was IMG_1.jpg therefore ends as holiday2.jpg, still holding "1".
    RecordingWindow window(folder.Path(), "*.jpg", "holiday");
    LockAfterOtherRun calls(folder, window);
    forms::RecordingProgramStarter starter;
    const RunReport report = RenameEngine(window, starter, calls).RenameAllFiles();

    EXPECT_FALSE(calls.readBeforeLock);
    EXPECT_EQ(window.log, kRunLog);
    EXPECT_EQ(
        folder.Contents(),
        (std::map<std::string, std::string>{
            {"files.txt", Line("IMG_2.jpg", "holiday0.jpg") + Line("IMG_5.jpg", "holiday1.jpg") +
                              Line("IMG_9.jpg", "holiday2.jpg")},
            {"holiday0.jpg", "2"},
            {"holiday1.jpg", "5"},
            {"holiday2.jpg", "1"}}));
    EXPECT_TRUE(report.Succeeded());
    // Three, although the window first showed two: the report counts the entries of the reading
    // made under the lock.
    EXPECT_EQ(report.ListedCount(), 3u);
    EXPECT_EQ(report.RenamedCount(), 3u);
    EXPECT_THAT(window.messages, IsEmpty());
}

// The dry run decides each entry as the run does: it shows the lines the run writes and
// counts the renames the run makes, and what each would keep.
TEST(RenameAllFiles, ARunAndItsDryRunDecideEveryEntryAlike) {
    struct Case {
        const char* title;
        std::vector<std::string> files;
        std::optional<std::vector<std::string>> entries;  // a listing that is out of date
        const char* pattern;
        const char* base;
        // In "a name taken", ? stands for one character, so n1.jpg is not listed but blocks b.jpg
        // at index 1: one renamed, one kept. In "the list among the files", files.txt counts as
        // neither renamed nor kept nor gone, and the run is still a success. With a linked
        // files.txt both entries are renamed, yet the run fails because there is no list.
        std::size_t renamed, kept, gone;
        bool succeeded;
    };
    const Case cases[] = {
        {"already named and there", {"a0.jpg"}, {}, "*.jpg", "a", 1, 0, 0, true},
        // A network folder's cached listing can name a file that is gone.
        {"already named and gone",
         {},
         std::vector<std::string>{"a0.jpg"},
         "*.jpg",
         "a",
         0,
         0,
         1,
         false},
        {"gone",
         {"b.jpg"},
         std::vector<std::string>{"x.jpg", "b.jpg"},
         "*.jpg",
         "a",
         1,
         0,
         1,
         false},
        {"a name taken", {"a.jpg", "b.jpg", "n1.jpg"}, {}, "?.jpg", "n", 1, 1, 0, false},
        {"not a plain name", {"a.jpg"}, {}, "*.jpg", "x/y", 0, 1, 0, false},
        {"the list among the files", {"a.txt", "files.txt"}, {}, "*.txt", "n", 1, 0, 0, true},
        // A link named files.txt is no list: nothing is written, and it is renamed as a file.
        {"a linked files.txt", {"t.txt", "files.txt->t.txt"}, {}, "*.txt", "n", 2, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        TempFolder folder;
        for (const std::string& file : c.files) {
            // A name such as files.txt->t.txt asks for a link: the part before the arrow is its
            // name and the part after it, two characters on, its target.
            if (const auto arrow = file.find("->"); arrow != std::string::npos) {
                folder.MakeSymlink(file.substr(0, arrow), file.substr(arrow + 2));
            } else {
                folder.Write(file, file);
            }
        }
        RecordingWindow window(folder.Path(), c.pattern, c.base);
        window.entries = c.entries;
        // Has to be built before the engine runs, while the folder still has its old names.
        const DryRun dry(window, FileCalls::System());
        forms::RecordingProgramStarter starter;
        const RunReport run = RenameEngine(window, starter).RenameAllFiles();

        EXPECT_EQ(run.RenamedCount(), c.renamed);
        EXPECT_EQ(run.KeptCount(), c.kept);
        EXPECT_EQ(run.Succeeded(), c.succeeded);
        EXPECT_EQ(dry.Report().RenamedCount(), c.renamed);
        EXPECT_EQ(dry.Report().KeptCount(), c.kept);
        EXPECT_EQ(run.GoneCount(), c.gone);
        EXPECT_EQ(dry.Report().GoneCount(), c.gone);
        EXPECT_EQ(dry.Report().Succeeded(), c.succeeded);
        // Compares the lines the dry run shows with the bytes the run wrote. The title is compared
        // as a std::string, since comparing two C strings with != would compare their addresses.
        if (folder.Exists("files.txt") && c.title != std::string("a linked files.txt")) {
            EXPECT_EQ(dry.Lines(), folder.Read("files.txt"));
        }
    }
}

TEST(OpenChangeList, StartsTheOpenerWithThePathAsItsOneArgument) {
    // Quotes, blanks, a semicolon and $( ) must reach the opener unchanged inside one argument,
    // which shows that no shell takes the path apart. The root folder checks that its path gets a
    // single slash.
    const std::pair<std::string, std::string> cases[] = {
        {"/home/ann/My \"best\" photos/it's here",
         "/home/ann/My \"best\" photos/it's here/files.txt"},
        {"/", "/files.txt"},
        {"/srv/$(reboot); rm -rf ~", "/srv/$(reboot); rm -rf ~/files.txt"},
    };
    for (const auto& [folder, path] : cases) {
        RecordingWindow window(folder, "*", "x");
        forms::RecordingProgramStarter starter;
        RenameEngine(window, starter).OpenChangeList();
        ASSERT_EQ(starter.Calls().size(), 1u);
        EXPECT_THAT(starter.Calls()[0].argv, ElementsAre("xdg-open", path));
        // Opening uses up the offer: the button goes off and the prompt is cleared, and a new run
        // has to bring them back.
        EXPECT_THAT(window.log, ElementsAre("open button off", "prompt ''"));
    }
}

TEST(OpenChangeList, OpensTheListOfTheFolderShownAtTheClick) {
    TempFolder first, second;
    first.Write("a.jpg");
    RecordingWindow window(first.Path(), "*.jpg", "holiday");
    forms::RecordingProgramStarter starter;
    RenameEngine engine(window, starter);
    engine.RenameAllFiles();
    // The path changes after the run but before the click. The list opened is the one of the
    // folder now shown, even though this run wrote its list in the first folder and the second has
    // none.
    window.files.SetPath(second.Path());
    engine.OpenChangeList();
    ASSERT_EQ(starter.Calls().size(), 1u);
    EXPECT_THAT(starter.Calls()[0].argv, ElementsAre("xdg-open", second.PathOf("files.txt")));
}

TEST(OpenChangeList, AnOpenerThatFailsIsToldNamingTheFile) {
    struct Case {
        // The number goes with the kind: an error number when the opener did not start, an exit
        // status when it failed, and a signal number when it was stopped by one.
        forms::StartOutcome outcome;
        const char* reason;  // empty: no message
    };
    const Case cases[] = {
        {{Kind::Succeeded, 0}, ""},
        {{Kind::NotStarted, ENOENT}, "xdg-open was not found"},
        {{Kind::NotStarted, EACCES}, "could not be started"},
        {{Kind::Failed, 2}, "does not exist"},
        {{Kind::Failed, 3}, "no program that opens text files"},
        {{Kind::Failed, 4}, "reported a failure"},
        {{Kind::Failed, 1}, "ended with status 1"},
        {{Kind::Signalled, 9}, "stopped by signal 9"},
    };
    for (const auto& c : cases) {
        RecordingWindow window("/data/photos", "*", "x");
        forms::RecordingProgramStarter starter;
        // The engine is a temporary and is gone after this statement, while the outcome arrives
        // only with Finish below. Whatever handles the outcome may therefore use the window, but
        // must not refer back to the engine.
        RenameEngine(window, starter).OpenChangeList();
        EXPECT_THAT(window.messages, IsEmpty());  // nothing until the opener has ended
        // Reports the end of the first program started. Success stays silent, and the other
        // outcomes give one message with the full path of the list and a reason.
        starter.Finish(0, c.outcome);
        if (*c.reason == '\0') {
            EXPECT_THAT(window.messages, IsEmpty());
        } else {
            ASSERT_EQ(window.messages.size(), 1u) << c.reason;
            EXPECT_THAT(window.messages[0], HasSubstr("/data/photos/files.txt"));
            EXPECT_THAT(window.messages[0], HasSubstr(c.reason));
        }
    }
}

}  // namespace
}  // namespace nomvex::rename
