/*
 * Wraps a BrushPattern in a GDI object of kind Brush, so one pattern, fixed at construction, can
 * be passed around by handle.
 */
#pragma once

#include "platform/gdi/BrushPattern.h"
#include "platform/gdi/GdiObject.h"

#include <utility>

namespace nomvex::gdi {

class Brush final : public GdiObject {
public:
    explicit Brush(BrushPattern pattern, bool stock = false)
        : GdiObject(ObjectKind::Brush, stock), m_pattern(std::move(pattern)) {}

    const BrushPattern& Pattern() const { return m_pattern; }

private:
    BrushPattern m_pattern;
};

}  // namespace nomvex::gdi
