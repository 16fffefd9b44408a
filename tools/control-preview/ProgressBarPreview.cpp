#include "ProgressBarPreview.h"

#include <memory>

namespace nomvex::tools {

ProgressBarPreview::ProgressBarPreview(const PreviewRequest& request)
    : m_host(m_services, request.width, request.height, [this](forms::ControlSurface& surface) {
          auto made = std::make_unique<controls::Xp_ProgressBar>(surface);
          m_bar = made.get();
          return made;
      }) {
    m_host.ambient.displayName = "Xp_ProgressBar1";
    m_host.ambient.userMode = !request.design;
    // The gallery runs for as long as it likes: nothing reads the property changes or the
    // paintings.
    m_host.keepRecords = false;
    m_host.Surface().SetDeviceScale(request.scale);
    m_host.Site().Load(request.properties);
}

void ProgressBarPreview::Step() {
    const std::int32_t next = m_bar->Value() >= m_bar->Max() || m_bar->Value() < m_bar->Min()
                                  ? m_bar->Min()
                                  : m_bar->Value() + 1;
    m_bar->SetValue(next);
}

std::string ProgressBarPreview::Refusals() const {
    std::string texts;
    for (const auto& box : m_services.messageBoxCalls) {
        texts += (texts.empty() ? "" : "; ") + box.text;
    }
    return texts;
}

Rendered ProgressBarPreview::Image() {
    return {CopyImage(m_host.Surface().Image()), std::nullopt};
}

Rendered RenderProgressBarPreview(const PreviewRequest& request, std::string& error) {
    if (request.hot || request.pressed || request.focus) {
        error = "Xp_ProgressBar takes no --state but design";
        return {};
    }
    ProgressBarPreview preview(request);
    for (const std::int32_t value : request.values) {
        preview.Assign(value);
    }
    // A refused value is no failure for the bar, which keeps its old one; the tool says so.
    if (const std::string refusals = preview.Refusals(); !refusals.empty()) {
        error = "the bar refused some values: " + refusals;
    }
    return preview.Image();
}

}  // namespace nomvex::tools
