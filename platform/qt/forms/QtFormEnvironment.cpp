/*
 * Holds what windows share while they load. Construction fills in the standard kinds and their
 * makers; a custom kind then enters two tables, m_kinds for what a description may say and
 * m_makers for the code that makes it, where the caller's factory is wrapped to take a
 * ControlRequest.
 */
#include "platform/qt/forms/QtFormEnvironment.h"

#include "platform/qt/forms/ControlRequest.h"
#include "platform/qt/forms/StandardControlMakers.h"

#include <cassert>

namespace nomvex::qtui {

QtFormEnvironment::QtFormEnvironment(QtServices& services, PictureSource pictures)
    : m_services(services),
      m_pictures(std::move(pictures)),
      m_kinds(forms::ControlKinds::Standard()) {
    AddStandardControlMakers(m_makers);
}

void QtFormEnvironment::AddCustomControl(
    std::string kind, CustomControlFactory factory,
    std::optional<std::vector<forms::PropertyKey>> properties) {
    if (const auto schema = m_kinds.Find(kind)) {
        assert(schema->custom);
        if (!schema->custom) {
            return;
        }
    } else {
        // The name is passed as it is here, not moved, since the makers' table below still needs
        // it.
        m_kinds.AddCustom(kind, std::move(properties));
    }
    m_makers.Add(
        std::move(kind),
        {nullptr,
         [factory = std::move(factory)](const ControlRequest& request) -> forms::Result<QObject*> {
             QWidget* parent = request.Container();
             auto made = factory(request.control, request.form, parent);
             if (!made) {
                 return made.Error();
             }
             QWidget* widget = made.Value();
             // Null without an error still has to fail the load, so it becomes an error at the
             // control's own line.
             if (!widget) {
                 return request.ErrorAt(request.control.line,
                                        "the " + request.control.kind + " control " +
                                            request.control.name + " could not be made");
             }
             // A factory may have ignored parent; the container must own the widget for Qt to
             // delete the two together.
             if (widget->parentWidget() != parent) {
                 widget->setParent(parent);
             }
             return widget;
         }});
}

}  // namespace nomvex::qtui
