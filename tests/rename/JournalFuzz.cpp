// Feeds arbitrary bytes to the journal's readers, as a damaged or foreign file in the journal's
// folder would be: what they accept reads back to the very bytes it came from, and every name
// it gives is a plain name of a folder.

#include "base/PathNames.h"
#include "rename/FolderIndex.h"
#include "rename/RunRecords.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace nomvex::rename;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    if (const auto index = FolderIndex::Parse(input); index && index->Bytes() != input) {
        __builtin_trap();
    }
    const auto run = RunRecords::Parse(input);
    if (!run) {
        return 0;
    }
    std::string again =
        RunRecords::Header(run->FolderPath(), run->Way(), run->FsType(), run->Folder());
    for (std::size_t i = 0; i < run->Count(); ++i) {
        const RunRecords::Record record = run->At(i);
        if (!nomvex::base::IsPlainFileName(record.oldName) ||
            !nomvex::base::IsPlainFileName(record.newName)) {
            __builtin_trap();
        }
        RunRecords::AppendRecord(again, record.oldName, record.newName, record.identity);
    }
    // The records read are the input's start; whatever follows them is what was cut short.
    if (input.compare(0, again.size(), again) != 0) {
        __builtin_trap();
    }
    return 0;
}
