#include "RunReport.h"

#include <cerrno>
#include <cstring>

namespace nomvex::rename {

namespace {

std::string Files(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " file" : " files");
}

}  // namespace

void RunReport::Kept(std::string_view oldName, std::string_view newName, std::string reason) {
    if (m_reasons.size() < kNamed) {
        m_reasons.push_back(std::string(oldName) + " to " + std::string(newName) + ": " + reason);
    }
    ++m_kept;
}

void RunReport::SetChangeList(ChangeList::State state, int error) {
    m_list = state;
    m_listError = error;
}

bool RunReport::Succeeded() const {
    return m_kept == 0 && m_list == ChangeList::State::Complete;
}

std::string RunReport::Message() const {
    if (Succeeded()) {
        return {};
    }
    std::string text =
        "Renamed " + std::to_string(m_renamed) + " of the " + Files(m_listed) + " listed";
    text += m_theList ? "; the list of changes, files.txt, keeps its own name." : ".";
    if (m_kept > 0) {
        text += " " + std::to_string(m_kept) +
                (m_kept == 1 ? " kept its old name: " : " kept their old names: ");
        for (std::size_t i = 0; i < m_reasons.size(); ++i) {
            text += (i > 0 ? "; " : "") + m_reasons[i];
        }
        if (m_kept > m_reasons.size()) {
            text += "; and " + std::to_string(m_kept - m_reasons.size()) + " more";
        }
        text += ".";
    }
    if (m_list == ChangeList::State::NotCreated) {
        text += " The list of changes, files.txt, could not be created: " + WhyNoList(m_listError) +
                ".";
    } else if (m_list == ChangeList::State::Incomplete) {
        text += " The list of changes, files.txt, is incomplete: " + WhyNoList(m_listError) + ".";
    }
    return text;
}

std::string RunReport::WhyKept(int error, bool oldStillThere) {
    switch (error) {
        case EEXIST:
        case ENOTEMPTY:
            return "the name is taken";
        case EINVAL:
        case EILSEQ:
            return "not a valid name on this file system";
        case ENOENT:
            return oldStillThere ? "not a valid name on this file system"
                                 : "the file is no longer there";
        case ENAMETOOLONG:
            return "too long for this file system";
        case EROFS:
            return "read-only medium";
        case EBUSY:
        case ETXTBSY:
            return "in use";
        case EPERM:
        case EACCES:
            return "not permitted";
        case ENOSPC:
        case EDQUOT:
            return "no space left";
        default:
            return std::strerror(error);
    }
}

std::string RunReport::WhyNoList(int error) {
    switch (error) {
        case ChangeList::kNotRegular:
            return "files.txt is there and is not a plain file";
        case ENOSPC:
            return "the disk is full";
        case EDQUOT:
            return "the disk quota is used up";
        case EROFS:
            return "read-only medium";
        case EIO:
            return "an input/output error";
        case EPERM:
        case EACCES:
            return "not permitted";
        case ENOENT:
        case ENOTDIR:
        case EBADF:
            return "the folder could not be opened";
        default:
            return std::strerror(error);
    }
}

}  // namespace nomvex::rename
