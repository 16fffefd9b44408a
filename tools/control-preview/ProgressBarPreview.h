#pragma once

#include "ControlPreview.h"
#include "controls/progress/Xp_ProgressBar.h"
#include "platform/forms/headless/HeadlessControlHost.h"

#include <cstdint>
#include <string>

namespace nomvex::tools {

// A live Xp_ProgressBar without a display, as its container runs it: its properties read
// from the request's bag, sized, then given values one by one. The gallery animates these;
// the renderer draws one through its values.
class ProgressBarPreview {
public:
    explicit ProgressBarPreview(const PreviewRequest& request);
    ProgressBarPreview(const ProgressBarPreview&) = delete;
    ProgressBarPreview& operator=(const ProgressBarPreview&) = delete;

    void Assign(std::int32_t value) { m_bar->SetValue(value); }
    // The next value of an endless run: Min + 1 up to Max, then Min (the empty bar) and on.
    void Step();
    const controls::Xp_ProgressBar& Bar() const { return *m_bar; }
    // What the bar told the user: the texts of its refusals, in order.
    std::string Refusals() const;
    Rendered Image();

private:
    forms::HeadlessServices m_services;
    controls::Xp_ProgressBar* m_bar = nullptr;
    forms::HeadlessControlHost m_host;
};

}  // namespace nomvex::tools
