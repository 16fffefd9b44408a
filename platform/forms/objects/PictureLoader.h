#pragma once

#include "Picture.h"

#include <map>
#include <string>

namespace nomvex::forms {

// Turns a picture path of a description (relative to the assets folder) into a picture.
class PictureLoader {
public:
    virtual ~PictureLoader() = default;
    // Null, with the reason in error, when the picture cannot be read.
    virtual PictureRef Load(const std::string& path, std::string& error) = 0;
};

// Pictures made in memory and given names, for tests and tools without image files.
class MemoryPictureLoader final : public PictureLoader {
public:
    void Add(std::string path, PictureRef picture) {
        m_pictures[std::move(path)] = std::move(picture);
    }
    PictureRef Load(const std::string& path, std::string& error) override {
        const auto found = m_pictures.find(path);
        if (found == m_pictures.end()) {
            error = "there is no picture " + path;
            return nullptr;
        }
        return found->second;
    }

private:
    std::map<std::string, PictureRef> m_pictures;
};

}  // namespace nomvex::forms
