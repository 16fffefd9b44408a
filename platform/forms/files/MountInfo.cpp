/*
 * Turns the text of /proc/self/mountinfo into MountInfo records and finds the one for a device
 * number. ReadText fetches the whole table through Open, Parse splits it into lines and fields,
 * and ForDevice searches the result. Fields are handled as views into the text until Unescape
 * copies them into strings, so the records outlive it.
 */
#include "MountInfo.h"

#include "base/OwnedFd.h"

#include <fcntl.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <charconv>

namespace nomvex::forms {

namespace {

// The kernel's octal escapes of mangle(): \ followed by three octal digits.
std::string Unescape(std::string_view field) {
    const auto octal = [](char c) { return c >= '0' && c <= '7'; };
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && octal(field[i + 1]) &&
            octal(field[i + 2]) && octal(field[i + 3])) {
            // Each digit gives three bits: "\040" is 4 << 3, which is 32, a space.
            out += static_cast<char>(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) |
                                     (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

// The views point into the line's text, which must outlive them. Runs of spaces give no empty
// fields.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && line[at] == ' ') {
            ++at;
        }
        const std::size_t end = std::min(line.find(' ', at), line.size());
        if (end > at) {
            fields.push_back(line.substr(at, end - at));
        }
        at = end;
    }
    return fields;
}

// Both numbers must fill their side of the colon: "8:1" passes, "8:" and "8:1x" do not. On failure
// the outputs may already be partly set, so the caller drops the record.
bool ParseDevice(std::string_view field, unsigned& major, unsigned& minor) {
    const std::size_t colon = field.find(':');
    if (colon == std::string_view::npos) {
        return false;
    }
    const char* end = field.data() + field.size();
    const auto a = std::from_chars(field.data(), field.data() + colon, major);
    const auto b = std::from_chars(field.data() + colon + 1, end, minor);
    return a.ec == std::errc() && a.ptr == field.data() + colon && b.ec == std::errc() &&
           b.ptr == end;
}

}  // namespace

std::vector<MountInfo> MountInfo::Parse(std::string_view text) {
    std::vector<MountInfo> mounts;
    while (!text.empty()) {
        const std::size_t newline = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, newline);
        // A last line without a newline has newline equal to the text's size; min keeps the
        // removal within bounds and ends the loop.
        text.remove_prefix(std::min(newline + 1, text.size()));
        // id parent major:minor root mount-point options [optional fields...] - type source
        // super-options
        const auto fields = Fields(line);
        // Fields 0 to 5 are fixed and the number of optional ones varies, so the search for "-"
        // starts at 6. With one optional field the dash is 7, the type 8 and the source 9.
        std::size_t dash = 6;
        while (dash < fields.size() && fields[dash] != "-") {
            ++dash;
        }
        MountInfo mount;
        // Tested first, the length covers a missing dash as well as a missing type or source, and
        // makes the fixed indexes below valid.
        if (dash + 2 >= fields.size() || !ParseDevice(fields[2], mount.major, mount.minor)) {
            continue;
        }
        mount.root = Unescape(fields[3]);
        mount.mountPoint = Unescape(fields[4]);
        mount.type = Unescape(fields[dash + 1]);
        mount.source = Unescape(fields[dash + 2]);
        mounts.push_back(std::move(mount));
    }
    return mounts;
}

std::optional<MountInfo> MountInfo::ForDevice(std::string_view text, dev_t device) {
    // Bind mounts repeat a device with one type: the first line serves.
    for (MountInfo& mount : Parse(text)) {
        if (mount.major == ::major(device) && mount.minor == ::minor(device)) {
            // The list is a temporary of this loop, so its element can be moved out.
            return std::move(mount);
        }
    }
    return std::nullopt;
}

std::optional<MountInfo> MountInfo::ForDevice(dev_t device) {
    const auto text = ReadText();
    return text ? ForDevice(*text, device) : std::nullopt;
}

std::optional<std::string> MountInfo::ReadText() {
    const base::OwnedFd<> file = Open();
    if (!file.IsOpen()) {
        return std::nullopt;
    }
    std::string text;
    char block[16384];
    ssize_t got = 0;
    // One read may return only part of the table, so reading goes on until it gives 0.
    while ((got = ::read(file.Get(), block, sizeof block)) > 0) {
        text.append(block, static_cast<std::size_t>(got));
    }
    // A failure part way drops what was read, so that a cut-off table is not taken for a whole
    // one.
    if (got < 0) {
        return std::nullopt;
    }
    return text;
}

base::OwnedFd<> MountInfo::Open() {
    return base::OwnedFd<>(::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC));
}

}  // namespace nomvex::forms
