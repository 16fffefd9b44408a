/*
 * Builds the file model over the folder open as dirfd, with its reading set to Later.
 */
#include "FolderListing.h"

namespace nomvex::rename {

FolderListing::FolderListing(int dirfd, std::string path, std::string_view pattern)
    : m_files(std::move(path), forms::DirectoryReader(dirfd, "."), pattern,
              forms::FileListModel::Reading::Later) {}

}  // namespace nomvex::rename
