/*
 * Builds one piece of track from a path template and a road template, and takes it down again in
 * two halves. The road is cloned without its placeholders; then for obstacles, props and coins one
 * layout is picked at random and filled with real objects at the placeholders' positions. The
 * layout's index links the clone to the template, which still has the placeholders. Preload walks
 * the same names ahead of time. Path and road can be destroyed separately, and the piece goes with
 * the last of them.
 */
#include "minigames/race/TrackSegment.h"

#include <algorithm>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/runtime/Debug.h"
#include "engine/scene/Resources.h"
#include "framework/QDUtils.h"
#include "minigames/race/RaceObstacle.h"

namespace NORVA {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

ENGINE_IMPLEMENT_TYPE(TrackSegment)

void TrackSegment::Reflect(engine::TypeBuilder<TrackSegment>& b) {
    b.Field("mTrackSegmentIndex", &TrackSegment::mTrackSegmentIndex);
    b.Field("mTrackSegmentTypeIndex", &TrackSegment::mTrackSegmentTypeIndex);
    // The category is an enum, so its own reader takes the JSON number and casts it.
    b.Field("mTrackSegmentCategory", &TrackSegment::mTrackSegmentCategory,
            [](TrackSegment& s, const nlohmann::json& j) {
                s.mTrackSegmentCategory = static_cast<E_TrackSegmentCategory>(engine::JsonToInteger<int>(j));
            });
    b.Method("SpawnPathSegment", &TrackSegment::SpawnPathSegment);
    b.Method("SpawnRoadSegment", &TrackSegment::SpawnRoadSegment);
}

namespace {

// How many variants the obstacle placeholder has (0 without an obstacle component).
int ObstacleVariantCount(const GameObject* placeholder) {
    const RaceObstacle* obstacle = placeholder->GetComponent<RaceObstacle>();
    return obstacle ? obstacle->randomTypeCount : 0;
}

// Holds copies, because a layout's own placeholder objects are destroyed before their replacements
// are made.
struct Placeholder {
    Vector3 localPosition;
    std::string name;
    int randomTypeCount = 0;
};

// The names of the road's layout roots, in the order they are filled.
constexpr const char* kObstaclesRoot = "ObstaclesRoot";
constexpr const char* kPropsRoot = "PropsRoot";
constexpr const char* kCoinsRoot = "CoinsRoot";

// Child `index` of the template road's layout root `rootName`; null when there is none.
GameObject* TemplateLayout(const GameObject* templateRoad, const char* rootName, int index) {
    const GameObject* root = QDUtils::FindGameObjectByName(templateRoad, rootName);
    // ChooseLayout reports -1 when it picked nothing, which ends here as null.
    if (!root || index < 0 || index >= root->GetTransform()->GetChildCount()) return nullptr;
    return root->GetTransform()->GetChild(index)->GetGameObject();
}

}  // namespace

TrackSegment* TrackSegment::CreateTrackSegment(GameObject* parent, int trackSegmentIndex, int trackSegmentTypeIndex,
                                               E_TrackSegmentCategory trackSegmentCategory, const Vector3& startPos) {
    GameObject* go = GameObject::Create("TrackSegment_" + std::to_string(trackSegmentIndex),
                                        parent ? parent->GetTransform() : nullptr);
    go->GetTransform()->SetPosition(startPos);
    // The new object has no children yet, so Awake has nothing to adopt, and the piece stays empty
    // until the Spawn calls. Those read the indices and category set below.
    TrackSegment* segment = go->AddComponent<TrackSegment>();
    segment->mTrackSegmentIndex = trackSegmentIndex;
    segment->mTrackSegmentTypeIndex = trackSegmentTypeIndex;
    segment->mTrackSegmentCategory = trackSegmentCategory;
    return segment;
}

void TrackSegment::Awake() {
    Transform* t = GetTransform();
    // Adopts a ready-made piece of exactly two children, the path first and the road second. With
    // any other count the references stay empty and the Spawn methods build the parts.
    if (!t || t->GetChildCount() != 2) return;
    GameObject* path = t->GetChild(0)->GetGameObject();
    mPathSegmentRoot = path;
    engine::SplinePath* spline = path->GetComponent<engine::SplinePath>();
    if (!spline) spline = path->GetComponentInChildren<engine::SplinePath>(true);
    mPathSegmentSpline = spline;
    TakeRoad(t->GetChild(1)->GetGameObject());
}

void TrackSegment::TakeRoad(GameObject* road) {
    // Roots the road lacks are stored as null, and SpawnLayout then has nothing to do for them.
    mRoadSegmentRoot = road;
    mObstaclesRoot = QDUtils::FindGameObjectByName(road, kObstaclesRoot);
    mPropsRoot = QDUtils::FindGameObjectByName(road, kPropsRoot);
    mCoinsRoot = QDUtils::FindGameObjectByName(road, kCoinsRoot);
}

void TrackSegment::Preload(int trackSegmentTypeIndex, E_TrackSegmentCategory trackSegmentCategory) {
    const std::string index = std::to_string(trackSegmentTypeIndex);
    const std::string pathTemplate = s_PathSegmentPrefix + index;
    const std::string roadTemplate = s_RoadSegmentPrefix + index;
    // Missing ones are left to say so when a piece asks for them.
    engine::Resources::LoadIfPresent(pathTemplate);
    const GameObject* road = engine::Resources::LoadIfPresent(roadTemplate);
    // The object names are read from the road's placeholders, so without the road there is nothing
    // more to load.
    if (!road) return;
    auto load = [](const std::string& path) { engine::Resources::LoadIfPresent(path); };
    const std::string obstacles = ObstacleFolder(trackSegmentCategory);
    for (const char* rootName : {kObstaclesRoot, kPropsRoot, kCoinsRoot}) {
        const GameObject* root = QDUtils::FindGameObjectByName(road, rootName);
        if (!root) continue;
        // Comparing pointers is enough, since the loop runs over these very constants.
        const bool isObstacles = rootName == kObstaclesRoot;
        // Every layout is covered, because which one will be used is drawn at random when the road
        // is spawned.
        for (const Transform* layout : root->GetTransform()->Children())
            for (const Transform* placeholder : layout->Children()) {
                const GameObject* p = placeholder->GetGameObject();
                if (!isObstacles) {
                    load(s_ObjectsPrefix + p->GetName());
                    continue;
                }
                // A count of 0 still loads variant 0. A placeholder "JumpObstacle_0" with a count
                // of 3 loads "JumpObstacle_0", "JumpObstacle_1" and "JumpObstacle_2".
                const int variants = std::max(1, ObstacleVariantCount(p));
                for (int v = 0; v < variants; ++v) load(obstacles + VariantName(p->GetName(), v));
            }
    }
}

std::string TrackSegment::ObstacleFolder(E_TrackSegmentCategory category) {
    return s_ObjectsPrefix + std::to_string(static_cast<int>(category)) + "/";
}

void TrackSegment::SpawnPathSegment() {
    // A repeated call does nothing while the path lives; after DestroyPathSegment it can be
    // spawned again.
    if (mPathSegmentRoot.Get()) return;
    const std::string path = s_PathSegmentPrefix + std::to_string(mTrackSegmentTypeIndex);
    GameObject* go = QDUtils::InstantiatePrefab(path, GetGameObject(), false);
    if (!go) {
        engine::Debug::LogWarning("TrackSegment: no path template " + path);
        return;
    }
    mPathSegmentRoot = go;
    engine::SplinePath* spline = go->GetComponent<engine::SplinePath>();
    if (!spline) spline = go->GetComponentInChildren<engine::SplinePath>(true);
    // The path is kept even so, and GetPathEndPoint then answers with the piece's own position.
    if (!spline) engine::Debug::LogWarning("TrackSegment: path template without a spline " + path);
    mPathSegmentSpline = spline;
}

void TrackSegment::SpawnRoadSegment() {
    if (mRoadSegmentRoot.Get()) return;
    const std::string path = s_RoadSegmentPrefix + std::to_string(mTrackSegmentTypeIndex);
    // The road is built without the placeholders of its layouts, which would
    // be destroyed at once: the template's hidden copy lends them instead.
    GameObject* templateRoad = engine::Resources::Load(path);
    if (!templateRoad) {
        engine::Debug::LogWarning("TrackSegment: no road template " + path);
        return;
    }
    // Kept for SpawnLayout, which looks up the placeholders that the clone lacks.
    mTemplateRoad = templateRoad;
    auto rootIndex = [templateRoad](const char* name) {
        const GameObject* root = QDUtils::FindGameObjectByName(templateRoad, name);
        // A missing root gives -1, which no child index can equal, so the filter below leaves
        // nothing out for it.
        return root ? root->GetTransform()->GetSiblingIndex() : -1;
    };
    const int roots[3] = {rootIndex(kObstaclesRoot), rootIndex(kPropsRoot), rootIndex(kCoinsRoot)};
    const engine::SceneLoader::EntryFilter withoutPlaceholders = [roots](std::span<const int> at) {
        // The path of child indices has three steps at a placeholder: root, layout, placeholder.
        // With the obstacle root at index 2, {2, 0, 5} is left out while {2, 0} stays. The empty
        // layouts must stay, as ChooseLayout counts them and their index has to match the
        // template's.
        return !(at.size() == 3 && (at[0] == roots[0] || at[0] == roots[1] || at[0] == roots[2]));
    };
    GameObject* go = engine::Resources::InstantiateTemplate(path, nullptr, &withoutPlaceholders);
    if (!go) {
        engine::Debug::LogWarning("TrackSegment: no road template " + path);
        return;
    }
    QDUtils::AddChild(GetGameObject(), go, false);
    // Finds the three layout roots, which the Spawn calls below depend on.
    TakeRoad(go);
    SpawnObstacles();
    SpawnProps();
    SpawnCoins();
}

GameObject* TrackSegment::ChooseLayout(GameObject* layoutRoot, int& chosenIndex) {
    chosenIndex = -1;
    if (!layoutRoot) return nullptr;
    Transform* t = layoutRoot->GetTransform();
    const int n = t->GetChildCount();
    if (n == 0) return nullptr;
    const int k = QDUtils::RandomInt(n);
    // Noted before the other layouts are destroyed, since afterwards the chosen one sits at index
    // 0 and no longer matches the template.
    chosenIndex = k;
    // Gathered first and destroyed afterwards: destroying inside the loop would shift the children
    // and spoil the indices.
    std::vector<engine::Ref<GameObject>> others;
    engine::Ref<GameObject> chosen;
    for (int i = 0; i < n; ++i) {
        GameObject* child = t->GetChild(i)->GetGameObject();
        if (i == k) chosen = child;
        else others.emplace_back(child);
    }
    for (auto& other : others)
        if (GameObject* go = other.Get()) engine::Object::DestroyImmediate(go);
    return chosen.Get();
}

std::string TrackSegment::VariantName(const std::string& placeholderName, int variant) {
    // Only the part after the last underscore is replaced: "A_B_0" with variant 2 gives "A_B_2". A
    // name without an underscore gives just the number.
    const size_t cut = placeholderName.rfind('_');
    const std::string base = cut == std::string::npos ? std::string() : placeholderName.substr(0, cut + 1);
    return base + std::to_string(variant);
}

void TrackSegment::ReplacePlaceholders(GameObject* layout, const GameObject* templateLayout, const std::string& folder,
                                       bool obstacleVariants) {
    if (!layout) return;
    // The layout's own placeholders, or those of the template for a road built without them.
    Transform* own = layout->GetTransform();
    // A layout with children of its own uses those; an empty one borrows the template's. With
    // neither there is nothing to replace.
    const Transform* t = own->GetChildCount() > 0 || !templateLayout ? own : templateLayout->GetTransform();
    std::vector<Placeholder> placeholders;
    placeholders.reserve(static_cast<size_t>(t->GetChildCount()));
    std::vector<engine::Ref<GameObject>> doomed;
    for (int i = 0; i < t->GetChildCount(); ++i) {
        const Transform* child = t->GetChild(i);
        Placeholder p;
        p.localPosition = child->GetLocalPosition();
        p.name = child->GetGameObject()->GetName();
        if (obstacleVariants) p.randomTypeCount = ObstacleVariantCount(child->GetGameObject());
        placeholders.push_back(std::move(p));
        // Placeholders borrowed from the template must not be destroyed, as later roads of this
        // type are built from them too.
        if (t == own) doomed.emplace_back(child->GetGameObject());
    }
    // Immediate, so the old placeholders have left the layout before their replacements join it.
    for (auto& d : doomed)
        if (GameObject* go = d.Get()) engine::Object::DestroyImmediate(go);
    own->ReserveChildren(own->Children().size() + placeholders.size());
    for (const Placeholder& p : placeholders) {
        std::string variant;
        // Each placeholder draws its own variant, so equal placeholders in one layout can turn out
        // different.
        if (obstacleVariants) variant = VariantName(p.name, QDUtils::RandomInt(p.randomTypeCount));
        const std::string& name = obstacleVariants ? variant : p.name;
        // The member string is reused for each object, so its buffer is kept and not allocated
        // anew for every name.
        mTemplatePath.assign(folder).append(name);
        GameObject* go = QDUtils::InstantiatePrefab(mTemplatePath, layout, false);
        if (!go) continue;  // the loader has said which template is missing
        go->GetTransform()->SetLocalPosition(p.localPosition);
        // The plain name matters beyond this class: RunnerCollider sorts what the horse touches by
        // how this name starts.
        go->SetName(name);
    }
}

void TrackSegment::SpawnLayout(GameObject* layoutRoot, const char* rootName, const std::string& folder,
                               bool obstacleVariants) {
    // Carries the picked index over to TemplateLayout, so the placeholders come from the same
    // layout that was kept.
    int chosen = -1;
    GameObject* layout = ChooseLayout(layoutRoot, chosen);
    ReplacePlaceholders(layout, TemplateLayout(mTemplateRoad.Get(), rootName, chosen), folder, obstacleVariants);
}

void TrackSegment::SpawnObstacles() {
    // Obstacles come from the category's own folder and have variants; props and coins share one
    // folder and use their placeholder's name as it is.
    SpawnLayout(mObstaclesRoot.Get(), kObstaclesRoot, ObstacleFolder(mTrackSegmentCategory), true);
}

void TrackSegment::SpawnProps() { SpawnLayout(mPropsRoot.Get(), kPropsRoot, s_ObjectsPrefix, false); }

void TrackSegment::SpawnCoins() { SpawnLayout(mCoinsRoot.Get(), kCoinsRoot, s_ObjectsPrefix, false); }

Vector3 TrackSegment::GetPathEndPoint() const {
    // Parameter 1 is the end of the spline, the point where a following piece can start.
    if (const engine::SplinePath* spline = mPathSegmentSpline.Get()) return spline->GetPoint(1.0f);
    const Transform* t = GetTransform();
    return t ? t->GetPosition() : Vector3::Zero();
}

bool TrackSegment::DestroyPieceWhenEmpty() {
    GameObject* go = GetGameObject();
    // A remaining path or road is still a child, so the piece lives on until that is destroyed
    // too.
    if (!go || go->GetTransform()->GetChildCount() > 0) return false;
    engine::Object::DestroyImmediate(go);  // `this` goes with it
    return true;
}

bool TrackSegment::DestroyPathSegment() {
    // Must be immediate: DestroyPieceWhenEmpty counts the children right after, and a deferred
    // destroy would still be counted.
    if (GameObject* path = mPathSegmentRoot.Get()) engine::Object::DestroyImmediate(path);
    mPathSegmentRoot.Reset();
    mPathSegmentSpline.Reset();
    // A true result means this object no longer exists, so neither the caller nor code added after
    // this call may use it.
    return DestroyPieceWhenEmpty();
}

bool TrackSegment::DestroyRoadSegment() {
    if (GameObject* road = mRoadSegmentRoot.Get()) engine::Object::DestroyImmediate(road);
    // With the references cleared, SpawnRoadSegment can build a new road if the piece is still
    // there.
    mRoadSegmentRoot.Reset();
    mObstaclesRoot.Reset();
    mPropsRoot.Reset();
    mCoinsRoot.Reset();
    return DestroyPieceWhenEmpty();
}

}  // namespace NORVA
