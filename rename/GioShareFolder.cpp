#include "GioShareFolder.h"

#include <dlfcn.h>
#include <gio/gio.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <string>
#include <type_traits>

namespace nomvex::rename {

namespace {

// GIO, opened the first time a gvfs share is met rather than linked: the program and the
// command line then start without it and the libraries it brings (GObject, libmount, ...),
// which no local folder needs.
struct Gio {
    decltype(&::g_error_free) error_free = nullptr;
    decltype(&::g_file_create) file_create = nullptr;
    decltype(&::g_file_delete) file_delete = nullptr;
    decltype(&::g_file_get_child) file_get_child = nullptr;
    decltype(&::g_file_get_uri) file_get_uri = nullptr;
    decltype(&::g_file_info_get_file_type) file_info_get_file_type = nullptr;
    decltype(&::g_file_info_get_size) file_info_get_size = nullptr;
    decltype(&::g_file_is_native) file_is_native = nullptr;
    decltype(&::g_file_move) file_move = nullptr;
    decltype(&::g_file_new_for_path) file_new_for_path = nullptr;
    decltype(&::g_file_query_info) file_query_info = nullptr;
    decltype(&::g_free) free = nullptr;
    decltype(&::g_object_unref) object_unref = nullptr;
    decltype(&::g_output_stream_close) output_stream_close = nullptr;
    decltype(&::g_io_error_quark) io_error_quark = nullptr;

    // Null when the library or one of its functions is not there.
    static const Gio* Get() {
        static const Gio* const loaded = Load();
        return loaded;
    }

private:
    static const Gio* Load() {
        // Never closed: GIO keeps threads and types of its own once used.
        void* library = ::dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            return nullptr;
        }
        static Gio gio;
        const auto take = [library](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
                ::dlsym(library, name));
            return function != nullptr;
        };
        const bool all =
            take(gio.error_free, "g_error_free") && take(gio.file_create, "g_file_create") &&
            take(gio.file_delete, "g_file_delete") &&
            take(gio.file_get_child, "g_file_get_child") &&
            take(gio.file_get_uri, "g_file_get_uri") &&
            take(gio.file_info_get_file_type, "g_file_info_get_file_type") &&
            take(gio.file_info_get_size, "g_file_info_get_size") &&
            take(gio.file_is_native, "g_file_is_native") && take(gio.file_move, "g_file_move") &&
            take(gio.file_new_for_path, "g_file_new_for_path") &&
            take(gio.file_query_info, "g_file_query_info") && take(gio.free, "g_free") &&
            take(gio.object_unref, "g_object_unref") &&
            take(gio.output_stream_close, "g_output_stream_close") &&
            take(gio.io_error_quark, "g_io_error_quark");
        return all ? &gio : nullptr;
    }
};

// A GObject reference given back when the holder goes.
template <typename T>
struct Ref {
    T* object = nullptr;
    explicit Ref(T* o) : object(o) {}
    ~Ref() {
        if (object != nullptr) {
            Gio::Get()->object_unref(object);
        }
    }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
};

struct Error {
    GError* error = nullptr;
    ~Error() {
        if (error != nullptr) {
            Gio::Get()->error_free(error);
        }
    }
};

struct Text {
    char* text;
    ~Text() { Gio::Get()->free(text); }
};

int ErrnoOf(const GError* error) {
    if (error == nullptr || error->domain != Gio::Get()->io_error_quark()) {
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
        return Gio::Get()->file_get_child(file.object, name.c_str());
    }
};

GioShareFolder::GioShareFolder(std::unique_ptr<Folder> folder, std::string uri)
    : m_folder(std::move(folder)), m_uri(std::move(uri)) {}

GioShareFolder::~GioShareFolder() = default;

std::unique_ptr<GioShareFolder> GioShareFolder::ForFolder(int folderFd) {
    if (Gio::Get() == nullptr) {
        return nullptr;  // no GIO on this machine: no share can be reached past its mount
    }
    // The path the kernel has for the descriptor: the very folder, whatever path led to it.
    char path[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(folderFd);
    const ssize_t length = ::readlink(link.c_str(), path, sizeof path - 1);
    if (length <= 0) {
        return nullptr;
    }
    path[length] = '\0';
    // gvfs's client module maps a path under its FUSE mount to the daemon's location.
    auto folder = std::make_unique<Folder>(Gio::Get()->file_new_for_path(path));
    if (Gio::Get()->file_is_native(folder->file.object)) {
        return nullptr;
    }
    const Text uri{Gio::Get()->file_get_uri(folder->file.object)};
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
        Gio::Get()->file_create(child.object, G_FILE_CREATE_NONE, nullptr, &error.error));
    if (stream.object == nullptr) {
        return ErrnoOf(error.error);
    }
    Error closing;
    if (!Gio::Get()->output_stream_close(reinterpret_cast<GOutputStream*>(stream.object), nullptr,
                                         &closing.error)) {
        return ErrnoOf(closing.error);
    }
    return 0;
}

bool GioShareFolder::StillEmpty(const std::string& name) {
    const Ref<GFile> child(m_folder->Child(name));
    Error error;
    const Ref<GFileInfo> info(Gio::Get()->file_query_info(
        child.object, G_FILE_ATTRIBUTE_STANDARD_TYPE "," G_FILE_ATTRIBUTE_STANDARD_SIZE,
        G_FILE_QUERY_INFO_NOFOLLOW_SYMLINKS, nullptr, &error.error));
    return info.object != nullptr &&
           Gio::Get()->file_info_get_file_type(info.object) == G_FILE_TYPE_REGULAR &&
           Gio::Get()->file_info_get_size(info.object) == 0;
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
    if (!Gio::Get()->file_move(reserved.object, moved.object, G_FILE_COPY_NOFOLLOW_SYMLINKS,
                               nullptr, nullptr, nullptr, &error.error)) {
        return ErrnoOf(error.error);
    }
    if (StillEmpty(aside)) {
        Error deleting;
        return Gio::Get()->file_delete(moved.object, nullptr, &deleting.error)
                   ? 0
                   : ErrnoOf(deleting.error);
    }
    // Another client's file: back under its name. The server's client library makes a
    // rename onto a name that is taken an unlink and a rename, so a third file created under
    // that name in this very moment would be replaced: the one window left here.
    Error back;
    if (!Gio::Get()->file_move(moved.object, reserved.object, G_FILE_COPY_NOFOLLOW_SYMLINKS,
                               nullptr, nullptr, nullptr, &back.error)) {
        return ErrnoOf(back.error);
    }
    return EEXIST;
}

}  // namespace nomvex::rename
