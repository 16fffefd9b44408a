/*
 * Makes a uniquely named folder, offers file operations on names relative to it, and deletes it
 * with its content at the end. Failures in creating, writing, reading or listing become a
 * runtime_error through Check, naming the step and the path, so a test stops where its setup
 * breaks. Names lists the entries, and Contents builds on it and on Read.
 */
#include "TempFolder.h"

#include "platform/forms/files/DirectoryReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace nomvex::test {

namespace {

void Check(bool ok, const std::string& what) {
    if (!ok) {
        throw std::runtime_error(what);
    }
}

std::string TempBase() {
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    return base && *base ? base : "/tmp";
}

}  // namespace

TempFolder::TempFolder() : TempFolder(TempBase()) {}

TempFolder::TempFolder(const std::string& parent) {
    std::string pattern = parent + "/nomvex-test-XXXXXX";
    Check(::mkdtemp(pattern.data()) != nullptr, "mkdtemp " + pattern);
    m_path = pattern;
}

TempFolder::~TempFolder() {
    // A destructor must not throw, so the error goes into a code that is dropped.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string TempFolder::PathOf(std::string_view name) const {
    return m_path + "/" + std::string(name);
}

void TempFolder::Write(std::string_view name, std::string_view content) const {
    std::ofstream out(PathOf(name), std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    Check(out.good(), "write " + PathOf(name));
}

std::string TempFolder::Read(std::string_view name) const {
    std::ifstream in(PathOf(name), std::ios::binary);
    Check(in.good(), "read " + PathOf(name));
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool TempFolder::Exists(std::string_view name) const {
    struct stat st;
    // lstat looks at the link itself, so a symlink whose target is gone still exists.
    return ::lstat(PathOf(name).c_str(), &st) == 0;
}

void TempFolder::MakeFolder(std::string_view name) const {
    Check(::mkdir(PathOf(name).c_str(), 0755) == 0, "mkdir " + PathOf(name));
}

void TempFolder::MakeFifo(std::string_view name) const {
    Check(::mkfifo(PathOf(name).c_str(), 0644) == 0, "mkfifo " + PathOf(name));
}

void TempFolder::MakeSymlink(std::string_view name, std::string_view target) const {
    Check(::symlink(std::string(target).c_str(), PathOf(name).c_str()) == 0,
          "symlink " + PathOf(name));
}

std::set<std::string> TempFolder::Names() const {
    std::set<std::string> names;
    forms::DirectoryReader folder(m_path);
    while (const auto entry = folder.Next()) {
        names.emplace(entry->name);
    }
    // Asked after the loop, so that a listing cut short by an error is not taken for the whole.
    Check(folder.Error() == 0, "read " + m_path);
    return names;
}

std::map<std::string, std::string> TempFolder::Contents() const {
    std::map<std::string, std::string> contents;
    for (const auto& name : Names()) {
        struct stat st;
        // Only regular files are read: opening a FIFO would block until a writer came, and a
        // symlink may lead nowhere.
        const bool file = ::lstat(PathOf(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
        contents[name] = file ? Read(name) : std::string();
    }
    return contents;
}

}  // namespace nomvex::test
