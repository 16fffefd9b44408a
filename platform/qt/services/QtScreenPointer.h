#pragma once

#include "platform/forms/services/ScreenPointer.h"

namespace nomvex::qtui {

// The pointer over every window of the program, as Qt's override cursor: shape 0 takes the
// override away so each widget's own pointer shows again; any other shape with a pointer of
// its own (11 the wait pointer) replaces the one in force, never stacking on it.
class QtScreenPointer final : public forms::ScreenPointer {
public:
    ~QtScreenPointer() override;
    void Set(int shape) override;
    int Get() const override { return m_shape; }

private:
    int m_shape = kDefault;
    bool m_overriding = false;
};

}  // namespace nomvex::qtui
