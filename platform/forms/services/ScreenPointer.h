#pragma once

namespace nomvex::forms {

// The pointer shown over every window of the program, as a shape number: 0 the default,
// 11 the wait pointer (the numbers of a control's MousePointer).
class ScreenPointer {
public:
    static constexpr int kDefault = 0;
    static constexpr int kWait = 11;

    virtual ~ScreenPointer() = default;
    virtual void Set(int shape) = 0;
    virtual int Get() const = 0;
};

}  // namespace nomvex::forms
