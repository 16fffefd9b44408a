#include "platform/qt/forms/QtFormEnvironment.h"

namespace nomvex::qtui {

QtFormEnvironment::QtFormEnvironment(QtServices& services, PictureSource pictures)
    : m_services(services),
      m_pictures(std::move(pictures)),
      m_kinds(forms::ControlKinds::Standard()) {}

void QtFormEnvironment::AddCustomControl(std::string kind, CustomControlFactory factory) {
    if (!m_kinds.Find(kind)) {
        m_kinds.AddCustom(kind);
    }
    m_factories[std::move(kind)] = std::move(factory);
}

const CustomControlFactory* QtFormEnvironment::CustomFactory(std::string_view kind) const {
    const auto found = m_factories.find(kind);
    return found == m_factories.end() ? nullptr : &found->second;
}

}  // namespace nomvex::qtui
