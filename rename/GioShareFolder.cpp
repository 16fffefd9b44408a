#include "GioShareFolder.h"

#include <gio/gio.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <string>

namespace nomvex::rename {

namespace {

// A GObject reference given back when the holder goes.
template <typename T>
struct Ref {
    T* object = nullptr;
    explicit Ref(T* o) : object(o) {}
    ~Ref() {
        if (object != nullptr) {
            g_object_unref(object);
        }
    }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
};

struct Error {
    GError* error = nullptr;
    ~Error() {
        if (error != nullptr) {
            g_error_free(error);
        }
    }
};

struct Text {
    char* text;
    ~Text() { g_free(text); }
};

int ErrnoOf(const GError* error) {
    if (error == nullptr || error->domain != G_IO_ERROR) {
        return EIO;
    }
    switch (error->code) {
        case G_IO_ERROR_EXISTS:
            return EEXIST;
        case G_IO_ERROR_NOT_FOUND:
            return ENOENT;
        case G_IO_ERROR_PERMISSION_DENIED:
            return EACCES;
        case G_IO_ERROR_NO_SPACE:
            return ENOSPC;
        case G_IO_ERROR_READ_ONLY:
            return EROFS;
        case G_IO_ERROR_INVALID_FILENAME:
            return EINVAL;
        case G_IO_ERROR_FILENAME_TOO_LONG:
            return ENAMETOOLONG;
        case G_IO_ERROR_NOT_SUPPORTED:
            return ENOTSUP;
        case G_IO_ERROR_BUSY:
            return EBUSY;
        case G_IO_ERROR_TIMED_OUT:
            return ETIMEDOUT;
        case G_IO_ERROR_NOT_CONNECTED:
        case G_IO_ERROR_CONNECTION_CLOSED:
            return ENOTCONN;
        default:
            return EIO;
    }
}

}  // namespace

struct GioShareFolder::Folder {
    Ref<GFile> file;
    explicit Folder(GFile* f) : file(f) {}
    GFile* Child(const std::string& name) const {
        return g_file_get_child(file.object, name.c_str());
    }
};

GioShareFolder::GioShareFolder(std::unique_ptr<Folder> folder, std::string uri)
    : m_folder(std::move(folder)), m_uri(std::move(uri)) {}

GioShareFolder::~GioShareFolder() = default;

std::unique_ptr<GioShareFolder> GioShareFolder::ForFolder(int folderFd) {
    // The path the kernel has for the descriptor: the very folder, whatever path led to it.
    char path[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(folderFd);
    const ssize_t length = ::readlink(link.c_str(), path, sizeof path - 1);
    if (length <= 0) {
        return nullptr;
    }
    path[length] = '\0';
    // gvfs's client module maps a path under its FUSE mount to the daemon's location.
    auto folder = std::make_unique<Folder>(g_file_new_for_path(path));
    if (g_file_is_native(folder->file.object)) {
        return nullptr;
    }
    const Text uri{g_file_get_uri(folder->file.object)};
    if (uri.text == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<GioShareFolder>(new GioShareFolder(std::move(folder), uri.text));
}

int GioShareFolder::Create(const std::string& name) {
    const Ref<GFile> child(m_folder->Child(name));
    Error error;
    // G_FILE_CREATE_NONE fails with EXISTS for a taken name: the backend's open asks the
    // server for a new file only.
    const Ref<GFileOutputStream> stream(
        g_file_create(child.object, G_FILE_CREATE_NONE, nullptr, &error.error));
    if (stream.object == nullptr) {
        return ErrnoOf(error.error);
    }
    Error closing;
    if (!g_output_stream_close(G_OUTPUT_STREAM(stream.object), nullptr, &closing.error)) {
        return ErrnoOf(closing.error);
    }
    return 0;
}

bool GioShareFolder::StillEmpty(const std::string& name) {
    const Ref<GFile> child(m_folder->Child(name));
    Error error;
    const Ref<GFileInfo> info(g_file_query_info(
        child.object, G_FILE_ATTRIBUTE_STANDARD_TYPE "," G_FILE_ATTRIBUTE_STANDARD_SIZE,
        G_FILE_QUERY_INFO_NOFOLLOW_SYMLINKS, nullptr, &error.error));
    return info.object != nullptr &&
           g_file_info_get_file_type(info.object) == G_FILE_TYPE_REGULAR &&
           g_file_info_get_size(info.object) == 0;
}

int GioShareFolder::RemoveIfEmpty(const std::string& name) {
    // A look and then a delete would leave a moment in which another client's file takes the
    // name and is deleted. The name is moved aside to a hidden name of our own first, which
    // nobody else creates, and only what was moved is looked at.
    const std::string aside =
        ".nomvex-unreserve-" + std::to_string(::getpid()) + "-" + std::to_string(m_aside++);
    const Ref<GFile> reserved(m_folder->Child(name));
    const Ref<GFile> moved(m_folder->Child(aside));
    Error error;
    if (!g_file_move(reserved.object, moved.object, G_FILE_COPY_NOFOLLOW_SYMLINKS, nullptr, nullptr,
                     nullptr, &error.error)) {
        return ErrnoOf(error.error);
    }
    if (StillEmpty(aside)) {
        Error deleting;
        return g_file_delete(moved.object, nullptr, &deleting.error) ? 0 : ErrnoOf(deleting.error);
    }
    // Another client's file: back under its name. The server's client library makes a
    // rename onto a name that is taken an unlink and a rename, so a third file created under
    // that name in this very moment would be replaced: the one window left here.
    Error back;
    if (!g_file_move(moved.object, reserved.object, G_FILE_COPY_NOFOLLOW_SYMLINKS, nullptr, nullptr,
                     nullptr, &back.error)) {
        return ErrnoOf(back.error);
    }
    return EEXIST;
}

}  // namespace nomvex::rename
