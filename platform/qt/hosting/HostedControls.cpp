/*
 * Registers a maker under a control kind; the maker runs for each described control of that kind
 * and returns a loaded QtControlHost or the load error. The order inside it matters: the host is
 * created at its pixel size, then given its ambient values and container picture, and loaded last,
 * so that the control can read them while it loads.
 */
#include "platform/qt/hosting/HostedControls.h"

#include "platform/qt/forms/FormWindow.h"
#include "platform/qt/forms/QtForm.h"
#include "platform/qt/forms/QtPictureLoader.h"
#include "platform/qt/forms/Twips.h"
#include "platform/qt/hosting/QtControlHost.h"

namespace nomvex::qtui {

void AddHostedControl(QtFormEnvironment& environment, const std::string& kind,
                      forms::ControlSite::Factory make,
                      std::optional<std::vector<forms::PropertyKey>> properties) {
    // The maker holds the environment by reference, so it may run only while that environment
    // lives.
    environment.AddCustomControl(
        kind,
        [&environment, make = std::move(make)](const forms::ControlDescription& control,
                                               QtForm& form,
                                               QWidget* parent) -> forms::Result<QWidget*> {
            const forms::Place place = control.Get().PlaceOf().value_or(forms::Place{});
            const QRect rect = PlaceToPixels(place);
            auto* host = new QtControlHost(parent, environment.Services(), make, rect.width(),
                                           rect.height());
            host->setGeometry(rect);
            host->setObjectName(QString::fromStdString(control.name));
            // Written straight to the field and not through SetAmbient, which would send the
            // control change notices before it is loaded.
            host->ambient.displayName = control.name;
            host->ambient.font = form.FontDescription();
            host->ambient.userMode = true;
            if (const QImage* background = form.BackgroundPicture()) {
                // The image's data is shared, not copied, until the picture is made; with the
                // larger picture, which a control drawing at a higher device scale copies.
                const auto* client = qobject_cast<const FormClient*>(form.Client());
                QImage larger;
                if (client && client->Sizes().HasLarger()) {
                    larger = client->Sizes().For(2);
                }
                // The maker keeps its own image handles and path, so it can run long after this
                // function has returned.
                host->SetContainerPicture(
                    [image = *background, larger = std::move(larger),
                     path = form.BackgroundPicturePath().value_or(std::string())] {
                        return PictureFromImage(image, false, path, larger);
                    });
            }
            QtPictureLoader pictures(environment.Pictures());
            auto loaded = host->Site().Load(control, form.Description().file, pictures);
            if (!loaded) {
                // The host is already a child of the window, so a failed one is deleted here and
                // not left showing until the parent goes.
                delete host;
                return loaded.Error();
            }
            return host;
        },
        std::move(properties));
}

QtControlHost* FindHosted(const QtForm& form, std::string_view name) {
    return form.Find<QtControlHost>(name);
}

}  // namespace nomvex::qtui
