// Feeds arbitrary bytes to the journal's readers, as a damaged or foreign file in the journal's
// folder would be. Two ways:
// - the bytes as a run's file or an index, with every checksum made right again first, so that
//   the readers' framing is what is tried: what they accept reads back to the very bytes it
//   came from, and every name is a plain name taken whole from its own record;
// - a run made of names from the bytes, its journal then damaged at places the bytes say:
//   every record read is the run's own record at its place, so that an undo only ever gives a
//   file a name that the run took it from, and a closing count read tells the renames lost.

#include "base/PathNames.h"
#include "rename/Crc32c.h"
#include "rename/FolderIndex.h"
#include "rename/JournalBytes.h"
#include "rename/RunRecords.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using namespace nomvex::rename;

namespace {

void SetU32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

// The checksums of a run's file made right, wherever its lengths say they are.
void RepairRun(std::string& bytes) {
    ByteReader in(bytes);
    in.Expect(RunRecords::kMagic);
    in.Bytes();
    in.U8();
    in.U32();
    const bool identity = FileIdentity::ReadFrom(in).has_value();
    in.Bytes();
    if (!identity || !in.Ok() || bytes.size() - in.Offset() < 4) {
        return;
    }
    std::size_t at = in.Offset();
    SetU32(bytes, at, Crc32c(std::string_view(bytes).substr(0, at)));
    at += 4;
    while (bytes.size() - at >= 9) {
        ByteReader lengthOf(std::string_view(bytes).substr(at, 4));
        const std::uint32_t length = lengthOf.U32();
        if (length == 0 || bytes.size() - at - 8 < length) {
            break;
        }
        SetU32(bytes, at + 4 + length, Crc32c(std::string_view(bytes).substr(at, 4 + length)));
        at += 8 + std::size_t{length};
    }
}

void CheckRepaired(const std::string& input) {
    std::string index = input;
    if (index.size() >= 4) {
        SetU32(index, index.size() - 4,
               Crc32c(std::string_view(index).substr(0, index.size() - 4)));
    }
    if (const auto read = FolderIndex::Parse(index); read && read->Bytes() != index) {
        __builtin_trap();
    }

    std::string bytes = input;
    RepairRun(bytes);
    const auto run = RunRecords::Parse(bytes);
    if (!run) {
        return;
    }
    std::string again = RunRecords::Header(run->FolderPath(), run->Way(), run->FsType(),
                                           run->Folder(), run->HiddenPrefix());
    for (std::size_t i = 0; i < run->Count(); ++i) {
        const RunRecords::Record record = run->At(i);
        if (!nomvex::base::IsPlainFileName(record.oldName) ||
            !nomvex::base::IsPlainFileName(record.newName) || record.oldName == record.newName) {
            __builtin_trap();
        }
        RunRecords::AppendRecord(again, record.oldName, record.newName, record.identity);
    }
    // The records read are the input's start, each taken whole from its own frame; whatever
    // follows them is what was cut short or damaged.
    if (bytes.compare(0, again.size(), again) != 0) {
        __builtin_trap();
    }
}

struct Rename {
    std::string oldName, newName;
    FileIdentity identity;
};

void CheckDamaged(const std::string& input) {
    if (input.size() < 2) {
        return;
    }
    // The run: names and identities from the bytes.
    const std::size_t count = static_cast<unsigned char>(input[0]) % 12 + 1;
    std::vector<Rename> renames;
    for (std::size_t i = 0; i < count; ++i) {
        const auto seed = static_cast<unsigned char>(input[1 + i % (input.size() - 1)]);
        std::string identity(1, '\2');
        for (int b = 0; b < 36; ++b) {
            identity.push_back(static_cast<char>(seed * 31 + b + i));
        }
        ByteReader in(identity);
        renames.push_back({"IMG_" + std::to_string(i) + "_" + std::to_string(seed) + ".jpg",
                           "holiday" + std::to_string(i) + ".jpg", *FileIdentity::ReadFrom(in)});
    }
    FileIdentity folder;
    std::string journal = RunRecords::Header("/photos", FileIdentity::Way::Stat, 0xEF53, folder,
                                             ".nomvex-link-7.5f00000000-");
    for (const Rename& r : renames) {
        RunRecords::AppendRecord(journal, r.oldName, r.newName, r.identity);
    }
    RunRecords::AppendClosing(journal, count);
    // The damage: (place, bits) pairs, and a length to cut the file to.
    const std::size_t damage = 1 + count;
    for (std::size_t at = damage; at + 2 < input.size(); at += 3) {
        const std::size_t place = (static_cast<unsigned char>(input[at]) |
                                   static_cast<unsigned char>(input[at + 1]) << 8) %
                                  journal.size();
        journal[place] = static_cast<char>(journal[place] ^ (input[at + 2] | 1));
    }
    if (input.size() % 3 == 0) {
        journal.resize(static_cast<unsigned char>(input.back()) * 7 % (journal.size() + 1));
    }

    const auto run = RunRecords::Parse(journal);
    if (!run) {
        return;
    }
    if (run->Count() > count) {
        __builtin_trap();
    }
    for (std::size_t i = 0; i < run->Count(); ++i) {
        const RunRecords::Record record = run->At(i);
        if (record.oldName != renames[i].oldName || record.newName != renames[i].newName ||
            !(record.identity == renames[i].identity)) {
            __builtin_trap();
        }
    }
    if (const auto unread = run->Unread(); unread && run->Count() + *unread != count) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    CheckRepaired(input);
    CheckDamaged(input);
    return 0;
}
