#pragma once

#include "ShareReservations.h"

#include <memory>
#include <string>

namespace nomvex::rename {

// A folder of a gvfs FUSE mount reached as the share it shows (smb://server/share/...)
// through GIO, which maps the mount's paths back to their locations. Only this class sees
// GIO; it holds its GFile for its lifetime.
class GioShareFolder final : public ShareReservations {
public:
    // The share behind the open folder; null when GIO maps its path to no location but a
    // local file (no gvfs, no session bus, or not a gvfs mount).
    static std::unique_ptr<GioShareFolder> ForFolder(int folderFd);
    ~GioShareFolder() override;
    GioShareFolder(const GioShareFolder&) = delete;
    GioShareFolder& operator=(const GioShareFolder&) = delete;

    // The location, such as smb://127.0.0.1:4445/share/photos.
    const std::string& Uri() const { return m_uri; }

    int Create(const std::string& name) override;
    bool StillEmpty(const std::string& name) override;
    int RemoveIfEmpty(const std::string& name) override;

private:
    struct Folder;
    GioShareFolder(std::unique_ptr<Folder> folder, std::string uri);

    std::unique_ptr<Folder> m_folder;
    std::string m_uri;
    unsigned m_aside = 0;
};

}  // namespace nomvex::rename
