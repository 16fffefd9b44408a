/*
 * Answers accessibility queries about a QtControlHost by asking its control to describe itself.
 * Role, name, value and range are read through Describe() at each query and not kept here, so the
 * answers follow the control's present state. A press takes the other way, through the host's site
 * to the control. Qt reaches all this through a factory, which has to be installed before it can
 * supply these interfaces.
 */
#include "platform/qt/hosting/ControlAccessibility.h"

#include "platform/qt/hosting/QtControlHost.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace nomvex::qtui {

namespace {

class ControlAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit ControlAccessible(QtControlHost* host) : QAccessibleWidget(host), m_host(host) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        // Offered only while the control describes a range, so a tool finds no value interface on
        // a control without one.
        if (type == QAccessible::ValueInterface && m_host->Control().Describe().range) {
            return static_cast<QAccessibleValueInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    // The value is the control's to set, through its own checks; a screen reader only reads it.
    QVariant currentValue() const override { return Range().current; }
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return Range().maximum; }
    QVariant minimumValue() const override { return Range().minimum; }
    QVariant minimumStepSize() const override { return 1.0; }

    QAccessible::Role role() const override {
        switch (m_host->Control().Describe().role) {
            case forms::CustomControl::Accessibility::Role::PushButton:
                return QAccessible::Button;
            case forms::CustomControl::Accessibility::Role::ProgressBar:
                return QAccessible::ProgressBar;
            default:
                return QAccessible::Client;
        }
    }

    QString text(QAccessible::Text t) const override {
        const auto description = m_host->Control().Describe();
        if (t == QAccessible::Name) {
            return QString::fromStdString(description.name);
        }
        if (t == QAccessible::Value) {
            return QString::fromStdString(description.value);
        }
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override {
        if (role() == QAccessible::Button) {
            return {pressAction()};
        }
        return QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        // The role is asked again here, because the control may describe itself differently from
        // when its actions were listed.
        if (action == pressAction() && role() == QAccessible::Button) {
            m_host->Site().Press();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    forms::CustomControl::Accessibility::Range Range() const {
        // A tool may keep the value interface after the range is gone; it then reads a default
        // Range instead of an empty optional.
        return m_host->Control().Describe().range.value_or(
            forms::CustomControl::Accessibility::Range{});
    }

    QtControlHost* m_host;
};

QAccessibleInterface* Factory(const QString& className, QObject* object) {
    // Qt asks by the meta-object's class name, which includes the namespaces. Null leaves the
    // object to other factories.
    if (className == QLatin1String("nomvex::qtui::QtControlHost")) {
        if (auto* host = qobject_cast<QtControlHost*>(object)) {
            // Qt's accessibility cache owns the interface and deletes it.
            return new ControlAccessible(host);
        }
    }
    return nullptr;
}

}  // namespace

void InstallControlAccessibility() {
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(Factory);
        installed = true;
    }
}

}  // namespace nomvex::qtui
