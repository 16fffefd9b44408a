#pragma once

#include <array>
#include <cstddef>

namespace nomvex::gdi {

enum class ObjectKind { Pen, Brush, Bitmap, Region, Font, Icon, DeviceContext };
constexpr std::size_t kObjectKindCount = 7;

// The base of every object the layer hands out. Each one counts itself while it lives, except
// the stock objects, which live for the whole process: a test takes the count before and
// after an operation to show that nothing was left behind.
class GdiObject {
public:
    ObjectKind Kind() const { return m_kind; }
    bool IsStock() const { return m_stock; }

    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;
    virtual ~GdiObject();

protected:
    explicit GdiObject(ObjectKind kind, bool stock = false);

private:
    ObjectKind m_kind;
    bool m_stock;
};

// How many objects of each kind live now, stock objects left out.
struct LiveObjects {
    std::array<long, kObjectKindCount> counts{};

    long Of(ObjectKind kind) const { return counts[static_cast<std::size_t>(kind)]; }
    long Total() const;
    friend bool operator==(const LiveObjects&, const LiveObjects&) = default;
};

LiveObjects CountLiveObjects();

}  // namespace nomvex::gdi
