#include "tform1.h"

#include "activationrule.h"
#include "dialogs.h"
#include "preview/tf_qr.h"

#include "engine/numbertext.h"

namespace cercles {

// "Imprime": the report gets the lengths of the last run that parsed them (not the fields as
// they are now) and copies of both tables, then its preview is shown until the user closes
// it. A click while the preview is open refills it and brings it forward.
void TForm1::Button3Click()
{
    handle([this] {
        if (!F_Qr)
            return;
        F_Qr->setDialogs(dialogs_);
        const std::string separator = decimalSeparator_.toStdString();
        F_Qr->QRLabel1.setCaption("Diam.ext.=" + generalText(Dext(), separator));
        F_Qr->QRLabel2.setCaption("Diam.trous=" + generalText(Dled(), separator));
        F_Qr->QRLabel3.setCaption("Espace=" + generalText(Ep(), separator));
        F_Qr->QrM1.setLines(ringLines());
        F_Qr->QrM2.setLines(coordinateLines());
        F_Qr->Qr1.preview();
    });
    // The main window is active again once the preview has gone; the activation rule then
    // runs the layout afresh.
    if (isVisible() && !(F_Qr && F_Qr->previewWindow() && F_Qr->previewWindow()->isVisible())) {
        raise();
        activateWindow();
    }
}

} // namespace cercles
