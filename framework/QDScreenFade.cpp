/*
 * Covers a camera's view with a quad, tweens the quad's alpha and then calls a completion callback
 * with the fade object. The static ShowScreenFade creates the object from a template and fills in
 * its fields; Start later reads them to lay out the quad and run DoFade. The member ShowScreenFade
 * starts another fade on the same object. DoFade, Release and OnDestroy each raise mSerial, by
 * which a tween completion or waiting routine from an earlier fade sees that it is out of date.
 * Release is final: later fades and callbacks return at once.
 */
#include "framework/QDScreenFade.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"
#include "engine/scene/Resources.h"
#include "engine/tween/TweenEngine.h"

namespace NORVA {
namespace {
using engine::Color;
using engine::Material;
using engine::Vector3;

// The plain quad's scale in the camera's space: larger than any view of the template camera.
constexpr float kPlainQuadSize = 20.0f;

// The comparison is exact, so 90 counts as a quarter turn but 89.9 and 450 do not.
bool IsQuarterTurn(float degrees) {
    return degrees == 90.0f || degrees == -90.0f || degrees == 270.0f || degrees == -270.0f;
}

// Accepts the integers 0 and 1 or the two mode names. On failure `out` is not written, so the
// field keeps its former mode; a number such as 1.0 fails too, because it is not stored as an
// integer.
bool ParseMode(const nlohmann::json& j, QDScreenFade::FadeMode& out) {
    if (j.is_number_integer()) {
        const int v = j.get<int>();
        if (v != 0 && v != 1) return false;
        out = static_cast<QDScreenFade::FadeMode>(v);
        return true;
    }
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if (s == "FadeIn") out = QDScreenFade::FadeMode::FadeIn;
        else if (s == "FadeOut") out = QDScreenFade::FadeMode::FadeOut;
        else return false;
        return true;
    }
    return false;
}
}  // namespace

ENGINE_IMPLEMENT_TYPE(QDScreenFade)

void QDScreenFade::Reflect(engine::TypeBuilder<QDScreenFade>& b) {
    b.Field("m_fadeColor", &QDScreenFade::m_fadeColor);
    b.Field("m_rotationZ", &QDScreenFade::m_rotationZ);
    b.Field("m_fadeTime", &QDScreenFade::m_fadeTime);
    b.Field("m_waitTime", &QDScreenFade::m_waitTime);
    b.Field("m_fadeMode", &QDScreenFade::m_fadeMode, [](QDScreenFade& f, const nlohmann::json& j) {
        if (!ParseMode(j, f.m_fadeMode))
            engine::Debug::LogWarning("QDScreenFade: unknown fade mode " + engine::JsonExcerpt(j));
    });
    b.Field("m_texture", &QDScreenFade::m_texture, [](QDScreenFade& f, const nlohmann::json& j) {
        // Null clears the texture, while any other kind of value leaves the present one in place.
        if (j.is_string()) f.m_texture = engine::Texture2D::Load(j.get<std::string>());
        else if (j.is_null()) f.m_texture.Reset();
    });
    b.Method("OnFadeComplete", &QDScreenFade::OnFadeComplete);
    b.Method("Release", &QDScreenFade::Release);
    b.Method("DoFade", &QDScreenFade::DoFade);
    b.Copy(&QDScreenFade::m_onComplete);
}

QDScreenFade* QDScreenFade::CreateScreenFadeObject(float cameraDepth) {
    engine::GameObject* go = engine::Resources::InstantiateTemplate(kTemplatePath, nullptr);
    if (!go) {
        engine::Debug::LogError("QDScreenFade: cannot create the fade from '" + kTemplatePath + "'");
        return nullptr;
    }
    auto* fade = go->GetComponent<QDScreenFade>();
    if (!fade) {
        engine::Debug::LogError("QDScreenFade: the template '" + kTemplatePath + "' has no QDScreenFade on its root");
        // Without the component nobody would hold the new object, so it is removed here instead of
        // staying in the scene.
        engine::Object::DestroyImmediate(go);
        return nullptr;
    }
    // A missing camera is only logged, and the caller still gets the fade.
    if (engine::Camera* camera = fade->GetFadeCamera()) camera->SetDepth(cameraDepth);
    else engine::Debug::LogError("QDScreenFade: the template '" + kTemplatePath + "' has no camera");
    return fade;
}

QDScreenFade* QDScreenFade::ShowScreenFade(FadeMode mode, const Color& color, engine::AssetRef<engine::Texture> texture,
                                           float rotationZ, float time, float waitTime, OnCompleteDelegate onComplete,
                                           float cameraDepth) {
    QDScreenFade* fade = CreateScreenFadeObject(cameraDepth);
    if (!fade) return nullptr;
    // Setting the fields after creation is early enough because Layout and DoFade first read them
    // in Start.
    fade->m_fadeMode = mode;
    fade->m_fadeColor = color;
    fade->m_texture = std::move(texture);
    fade->m_rotationZ = rotationZ;
    fade->m_fadeTime = time;
    fade->m_waitTime = waitTime;
    fade->m_onComplete = std::move(onComplete);
    return fade;
}

QDScreenFade* QDScreenFade::ShowScreenFade(FadeMode mode, const Color& color, float time, OnCompleteDelegate onComplete,
                                           float cameraDepth) {
    return ShowScreenFade(mode, color, nullptr, 0.0f, time, 0.0f, std::move(onComplete), cameraDepth);
}

void QDScreenFade::ShowScreenFade(FadeMode mode, OnCompleteDelegate onComplete, float time) {
    if (mReleased) return;
    m_fadeMode = mode;
    m_onComplete = std::move(onComplete);
    // A time of -1 keeps the current fade time; 0 is taken as given and makes DoFade jump straight
    // to the end colour.
    if (time != -1.0f) m_fadeTime = time;
    // Before the first frame, Start lays out and fades with these values.
    if (mLaidOut) DoFade();
}

// Ends the fade without reporting completion: the callback is dropped, not called. The flag turns
// repeated calls and later fades into no-ops.
void QDScreenFade::Release() {
    if (mReleased) return;
    mReleased = true;
    ++mSerial;
    mTween.Kill();
    m_onComplete = nullptr;
    if (engine::GameObject* go = GetGameObject()) engine::Object::Destroy(go);
}

engine::Camera* QDScreenFade::GetFadeCamera() const {
    engine::GameObject* go = GetGameObject();
    if (!go) return nullptr;
    if (auto* c = go->GetComponent<engine::Camera>()) return c;
    return go->GetComponentInChildren<engine::Camera>(true);
}

// Falls back to a search by name until Layout has stored the handle, so it also works before
// Start.
engine::Transform* QDScreenFade::GetQuad() const {
    if (engine::Transform* q = mQuad.Get()) return q;
    engine::Transform* t = GetTransform();
    return t ? t->Find(kQuadName) : nullptr;
}

engine::MeshRenderer* QDScreenFade::GetQuadRenderer() const {
    if (engine::MeshRenderer* r = mQuadRenderer.Get()) return r;
    engine::Transform* q = GetQuad();
    return q ? q->GetGameObject()->GetComponent<engine::MeshRenderer>() : nullptr;
}

void QDScreenFade::Start() {
    if (mReleased) return;
    Layout();
    DoFade();
}

void QDScreenFade::OnDestroy() {
    ++mSerial;
    // The tween runs on the shared engine and writes to the material, so it has to stop when this
    // object goes.
    mTween.Kill();
}

void QDScreenFade::Layout() {
    // Set even when the layout fails below, so that a later ShowScreenFade calls DoFade, which
    // completes without a material.
    mLaidOut = true;
    mQuad = GetQuad();
    mQuadRenderer = GetQuadRenderer();
    engine::Transform* quad = mQuad.Get();
    engine::MeshRenderer* renderer = mQuadRenderer.Get();
    Material* material = renderer ? renderer->GetMaterial() : nullptr;
    if (!quad || !material) {
        engine::Debug::LogError("QDScreenFade: the fade object has no quad '" + kQuadName + "' with a material");
        return;
    }
    engine::Texture* texture = m_texture.Get();
    if (!texture) {
        material->SetMainTexture(nullptr);
        quad->SetLocalScale(Vector3(kPlainQuadSize, kPlainQuadSize, 1.0f));
        return;
    }
    engine::Camera* camera = GetFadeCamera();
    const float sw = static_cast<float>(engine::Screen::Width());
    const float sh = static_cast<float>(engine::Screen::Height());
    const float tw = static_cast<float>(texture->GetWidth());
    const float th = static_cast<float>(texture->GetHeight());
    const float aspect = tw / th;
    // The frame the picture is fitted into: the screen, or the screen turned
    // a quarter when the picture is shown turned.
    const bool turned = IsQuarterTurn(m_rotationZ);
    const float frameW = turned ? sh : sw;
    const float frameH = turned ? sw : sh;
    // Cover: the picture's width spans the frame when that needs the larger
    // scale, else its height does. Both are measured in the frame the picture
    // lies in, so a turned picture covers the screen after turning too.
    const float widthScale = frameW / tw;
    const float heightScale = frameH / th;
    float w = 0.0f, h = 0.0f;
    // A 1000 by 1000 picture on a 1920 by 1080 screen has scales 1.92 and 1.08, so the width
    // decides and the quad becomes 1920 by 1920. The height then overhangs by 420 pixels at the
    // top and at the bottom.
    if (widthScale > heightScale) {
        w = frameW;
        h = frameW / aspect;
    } else {
        w = aspect * frameH;
        h = frameH;
    }
    // Negative when the unturned quad is narrower than the screen. A 1080 by 1920 picture turned
    // by 90 on a 1920 by 1080 screen gives ox -420 and oy 420, so the corners are (420, -420) and
    // (1500, 1500); the later rotation makes it fill the screen.
    const float ox = (w - sw) * 0.5f;
    const float oy = (h - sh) * 0.5f;
    Vector3 p0(-ox, -oy, 0.0f), p1(sw + ox, sh + oy, 0.0f);
    if (camera) {
        p0 = camera->ScreenToWorldPoint(p0);
        p1 = camera->ScreenToWorldPoint(p1);
    }
    const engine::Transform* self = GetTransform();
    // The corners are brought into this object's space so that their distance can serve as the
    // quad's local scale.
    p0 = self->InverseTransformPoint(p0);
    p1 = self->InverseTransformPoint(p1);
    quad->SetLocalScale(Vector3(p1.x - p0.x, p1.y - p0.y, 1.0f));
    quad->SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, m_rotationZ));
    material->SetMainTexture(m_texture);
}

void QDScreenFade::DoFade() {
    if (mReleased) return;
    // Raised first, so that whatever is left of the previous fade no longer matches and cannot
    // report completion for this one.
    ++mSerial;
    mTween.Kill();
    // FadeIn brings in the colour and ends with the view covered; FadeOut starts covered and ends
    // transparent.
    const float startAlpha = m_fadeMode == FadeMode::FadeIn ? 0.0f : 1.0f;
    const float endAlpha = m_fadeMode == FadeMode::FadeIn ? 1.0f : 0.0f;
    engine::MeshRenderer* renderer = mQuadRenderer.Get();
    Material* material = renderer ? renderer->GetMaterial() : nullptr;
    // With no time or no material there is nothing to tween. The end state is set at once, and
    // completion is still reported through the delayed path, so a caller waiting for it is not
    // left hanging.
    if (m_fadeTime <= 0.0f || !material) {
        if (material) material->SetColor(m_fadeColor.WithAlpha(endAlpha));
        StartDelayedCallback();
        return;
    }
    material->SetColor(m_fadeColor.WithAlpha(startAlpha));
    const unsigned serial = mSerial;
    engine::Ref<QDScreenFade> self(this);
    mTween = engine::TweenEngine::Main().ToAlpha(
        material, [](Material* m) { return m->GetColor(); }, [](Material* m, Color c) { m->SetColor(c); }, endAlpha,
        m_fadeTime);
    mTween.OnComplete([self, serial] {
        QDScreenFade* fade = self.Get();
        // The handle covers a destroyed fade, and the serial covers one that has been restarted or
        // released since.
        if (fade && fade->mSerial == serial) fade->OnFadeComplete();
    });
}

void QDScreenFade::OnFadeComplete() {
    if (mReleased || !m_onComplete) return;
    // The wait begins once the tween has ended, so a fade of 0.5 with a wait of 0.2 reports after
    // about 0.7 seconds. Without a wait the callback runs directly inside the tween's completion.
    if (m_waitTime > 0.0f) StartDelayedCallback();
    else CallBack();
}

void QDScreenFade::StartDelayedCallback() {
    if (!GetGameObject() || !GetGameObject()->ActiveInHierarchy()) {
        // A routine cannot run on an inactive object; call back now instead of never.
        CallBack();
        return;
    }
    StartCoroutine(DelayedCallback(mSerial, m_waitTime));
}

engine::Routine QDScreenFade::DelayedCallback(unsigned serial, float wait) {
    // Resumes on a later frame even without a wait.
    co_await engine::WaitForSeconds{wait};
    // A new fade or a release during the wait has changed mSerial, and this routine then ends
    // silently.
    if (mSerial == serial) CallBack();
}

// Leaves m_onComplete set after the call, so running DoFade again reports to the same callback.
void QDScreenFade::CallBack() {
    if (mReleased || !m_onComplete) return;
    // A copy: the callback may replace or clear m_onComplete (fade again, release).
    OnCompleteDelegate callback = m_onComplete;
    // Stays the last step, since the callback may release this fade.
    callback(this);
}

}  // namespace NORVA
