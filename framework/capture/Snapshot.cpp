/*
 * Turns a click on the photo panel into an action: OnSnapshotButtonClick finds the button being
 * pressed and HandleButton compares its object name with the known ones. Sharing and mailing first
 * save the last screenshot and pass its path on, while closing is left to whoever listens to
 * OnClickClose.
 */
#include "framework/capture/Snapshot.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIButton.h"
#include "framework/Common.h"
#include "framework/capture/QDCapture.h"
#include "framework/QDUtils.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(Snapshot)

void Snapshot::Reflect(engine::TypeBuilder<Snapshot>& b) {
    b.Method("OnSnapshotButtonClick", &Snapshot::OnSnapshotButtonClick);
}

void Snapshot::OnSnapshotButtonClick() {
    engine::UIButton* button = engine::UIButton::current.Get();
    engine::GameObject* go = button ? button->GetGameObject() : nullptr;
    // Without a current button or its object there is no name, and nothing happens.
    if (go) HandleButton(go->GetName());
}

void Snapshot::HandleButton(const std::string& buttonName) {
    if (buttonName == "ButtonShare") {
        Common::PlaySoundEffect("Common:button");
        // If no screenshot could be saved the path is empty, and sharing is still called.
        const std::string path = QDCapture::SaveLastScreenshot(false).value_or("");
        QDUtils::SharePhoto(path, "", kFacebookAppId);
    } else if (buttonName == "ButtonEmail") {
        Common::PlaySoundEffect("Common:button");
        const std::string path = QDCapture::SaveLastScreenshot(false).value_or("");
        QDUtils::SendEMail("It's the funnest Kids game." + path);
    } else if (buttonName == "ButtonPhotos") {
        Common::PlaySoundEffect("Common:button");
        QDCapture::SaveLastScreenshotToSystemAlbum("Quillowmere");
    } else if (buttonName == "ButtonClose") {
        Common::PlaySoundEffect("Common:close");
        OnClickClose.Invoke();
    } else if (buttonName == "ButtonSave") {
        Common::PlaySoundEffect("Common:button");
    }
}

}  // namespace NORVA
