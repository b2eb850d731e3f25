/*
 * Checks shaders, materials, meshes and the renderers that use them, from direct calls up to
 * templates loaded from JSON. Much of it concerns ownership: when a material or mesh is shared,
 * when a renderer gets its own copy, and what lets go of a texture. Tests that read files write
 * them to temporary data first and then load them by resource path. Log capture is switched on
 * before each test, so that failures can be checked by counting messages as well as by a null
 * result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/scene/Resources.h"
#include "tests/engine/scene/test_util.h"
#include "fixtures/EngineTest.h"

namespace {
using engine::Color;
using engine::LogLevel;
using engine::Material;
using engine::Shader;
using engine::Texture2D;

class RenderMaterialTest : public EngineTest {
protected:
    // Capture has to be on before a test acts, as the message counts below rely on it.
    void SetUp() override {
        EngineTest::SetUp();
        engine::Debug::SetCapture(true);
    }
};

TEST_F(RenderMaterialTest, ShaderLookupFindsBuiltInsAndWarnsAboutUnknownNames) {
    for (const char* name : {"Unlit/Texture", "Unlit/Color", "Unlit/Transparent", "NVShader/Color"}) {
        Shader* s = Shader::Find(name);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_EQ(s->GetName(), name);
    }
    // With no warnings after the good lookups, the one counted below must come from the unknown
    // name.
    EXPECT_EQ(engine::Debug::CountContaining(LogLevel::Warning, "Shader"), 0);
    EXPECT_EQ(Shader::Find("NVShader/Nothing"), nullptr);
    EXPECT_EQ(engine::Debug::CountContaining(LogLevel::Warning, "NVShader/Nothing"), 1);
    EXPECT_EQ(Shader::Find("NVShader/Color")->GetBlendMode(), engine::BlendMode::AlphaBlend);
    EXPECT_GE(Shader::Find("Unlit/Transparent")->GetRenderQueue(), Shader::kQueueTransparent);
}

// Registering a known name keeps the Shader object and swaps only its program. Pointers held by
// existing materials therefore stay valid and pick up the new program.
TEST_F(RenderMaterialTest, RegisteringAgainReplacesTheProgramOfTheSameShader) {
    engine::ShaderProgram red;
    red.fragment = [](const engine::FragmentInput&, const Material&) { return Color::Red(); };
    Shader* s = Shader::Register("Test/Swap", red);
    ASSERT_NE(s, nullptr);
    Material m(s);
    engine::ShaderProgram green;
    green.fragment = [](const engine::FragmentInput&, const Material&) { return Color::Green(); };
    EXPECT_EQ(Shader::Register("Test/Swap", green), s);
    // The material was made while the red program was in place, and the shader it was made with
    // now shades green.
    EXPECT_EQ(Shader::Find("Test/Swap")->Shade({}, m), Color::Green());
    EXPECT_EQ(Shader::Register("", green), nullptr);
}

TEST_F(RenderMaterialTest, PropertyBagStartsWithShaderDefaultsAndStoresByName) {
    Material m(Shader::Find("NVShader/Color"));
    EXPECT_EQ(m.GetColor(), Color::White());
    EXPECT_TRUE(m.HasProperty("_Color"));
    EXPECT_TRUE(m.HasProperty("_MainTex"));
    EXPECT_FALSE(m.HasProperty("_Smooth"));
    // A missing float reads as 0 and a missing colour as clear, so a caller that must tell "unset"
    // from "zero" has to ask HasProperty.
    EXPECT_EQ(m.GetFloat("_Smooth"), 0.0f);
    EXPECT_EQ(m.GetColor("_Missing"), Color::Clear());
    // The shader does not declare this name; setting it is enough to add it to the bag.
    m.SetFloat("_Smooth", 0.25f);
    m.SetColor("_TintColor", Color(0.1f, 0.2f, 0.3f, 0.4f));
    m.SetInt("_Mode", 3);
    EXPECT_TRUE(m.HasProperty("_Smooth"));
    EXPECT_FLOAT_EQ(m.GetFloat("_Smooth"), 0.25f);
    EXPECT_EQ(m.GetInt("_Mode"), 3);
    // Colours and vectors share their store.
    EXPECT_FLOAT_EQ(m.GetVector("_TintColor").w, 0.4f);
    m.SetColor(Color::Red());
    EXPECT_EQ(m.GetColor("_Color"), Color::Red());
    // Until a queue is set on the material itself, it reports the shader's.
    EXPECT_EQ(m.GetRenderQueue(), Shader::Find("NVShader/Color")->GetRenderQueue());
    m.SetRenderQueue(4000);
    EXPECT_EQ(m.GetRenderQueue(), 4000);
}

TEST_F(RenderMaterialTest, TexturesAreSampledThroughOffsetAndScaleAndUnsetReadsWhite) {
    Material m(Shader::Find("Unlit/Texture"));
    EXPECT_EQ(m.GetMainTexture(), nullptr);
    // White leaves a colour unchanged when multiplied, so an untextured material shows its plain
    // tint.
    EXPECT_EQ(m.SampleTexture("_MainTex", {0.5f, 0.5f}), Color::White());
    auto tex = std::make_shared<Texture2D>(2, 1);
    tex->SetFilterMode(engine::FilterMode::Point);
    tex->SetPixel(0, 0, Color::Red());
    tex->SetPixel(1, 0, Color::Blue());
    m.SetMainTexture(tex);
    EXPECT_EQ(m.GetMainTexture(), tex.get());
    // With two texels across, the left one covers u from 0 to 0.5, so 0.25 is red. Point filtering
    // keeps the neighbour from blending in. The offset of 0.5 below moves the lookup to 0.75,
    // inside the blue texel.
    EXPECT_EQ(m.SampleTexture("_MainTex", {0.25f, 0.5f}), Color::Red());
    m.SetMainTextureOffset({0.5f, 0.0f});
    EXPECT_EQ(m.SampleTexture("_MainTex", {0.25f, 0.5f}), Color::Blue());
}

TEST_F(RenderMaterialTest, TextureHandlesKeepSharedPicturesAndForgetOthers) {
    Material m(Shader::Find("Unlit/Texture"));
    std::weak_ptr<Texture2D> watch;
    {
        auto shared = std::make_shared<Texture2D>(2, 2);
        watch = shared;
        m.SetTexture("_MainTex", shared.get());  // a raw pointer to a shared picture still shares it
    }
    // The local pointer is gone, so only the material can be keeping the picture alive.
    EXPECT_FALSE(watch.expired());
    EXPECT_NE(m.GetMainTexture(), nullptr);
    {
        auto owned = std::make_unique<Texture2D>(2, 2);
        // A picture held by a unique_ptr cannot be shared, so the material only watches it and
        // does not extend its life.
        m.SetTexture("_Other", owned.get());
        EXPECT_EQ(m.GetTexture("_Other"), owned.get());
    }
    EXPECT_EQ(m.GetTexture("_Other"), nullptr);  // gone, and read as such
    // This drops the last reference; if the picture survived, something else would still be
    // holding it.
    m.SetMainTexture(nullptr);
    EXPECT_TRUE(watch.expired());
}

TEST_F(RenderMaterialTest, CopyIsANewMaterialWithTheSameValues) {
    Material a(Shader::Find("NVShader/Color"));
    auto tex = std::make_shared<Texture2D>(1, 1);
    a.SetName("Fade");
    a.SetColor(Color::Red());
    a.SetFloat("_Smooth", 2.0f);
    a.SetMainTexture(tex);
    Material b(a);
    // The copy has its own identity but points to the same shader and texture. Only the property
    // values are separate, which the writes to b below confirm.
    EXPECT_NE(b.GetInstanceID(), a.GetInstanceID());
    EXPECT_EQ(b.GetShader(), a.GetShader());
    EXPECT_EQ(b.GetName(), "Fade");
    EXPECT_EQ(b.GetColor(), Color::Red());
    EXPECT_FLOAT_EQ(b.GetFloat("_Smooth"), 2.0f);
    EXPECT_EQ(b.GetMainTexture(), tex.get());
    b.SetColor(Color::Green());
    b.SetFloat("_Smooth", 3.0f);
    EXPECT_EQ(a.GetColor(), Color::Red());
    EXPECT_FLOAT_EQ(a.GetFloat("_Smooth"), 2.0f);
}

TEST_F(RenderMaterialTest, RendererMaterialIsAnInstanceMadeOnFirstAccess) {
    auto shared = std::make_shared<Material>(Shader::Find("Unlit/Color"));
    shared->SetName("Body");
    auto* a = engine::GameObject::Create("A")->AddComponent<engine::MeshRenderer>();
    auto* b = engine::GameObject::Create("B")->AddComponent<engine::MeshRenderer>();
    // With nothing assigned there is nothing to copy, so the result is null and no material is
    // made.
    EXPECT_EQ(a->GetMaterial(), nullptr);
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    // The first GetMaterial copies the shared material and puts the copy in the renderer's slot.
    // From then on GetSharedMaterial returns the copy too, while b keeps the original.
    Material* own = a->GetMaterial();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, shared.get());
    EXPECT_EQ(own->GetName(), "Body (Instance)");
    EXPECT_EQ(a->GetMaterial(), own);  // made once
    EXPECT_EQ(a->GetSharedMaterial(), own);
    own->SetColor(Color::Red());
    // The shared material still has its default white, so the red went to the copy alone.
    EXPECT_EQ(shared->GetColor(), Color::White());
    EXPECT_EQ(b->GetSharedMaterial(), shared.get());
    // A clone shares the original's current material and makes its own copy on access.
    engine::GameObject* clone = engine::GameObject::Instantiate(a->GetGameObject());
    auto* c = clone->GetComponent<engine::MeshRenderer>();
    // This must be checked before GetMaterial is called on the clone, since that call replaces
    // what GetSharedMaterial returns.
    EXPECT_EQ(c->GetSharedMaterial(), own);
    EXPECT_NE(c->GetMaterial(), own);
    EXPECT_EQ(c->GetMaterial()->GetColor(), Color::Red());
    // Assigning the own material uses it as it is.
    auto mine = std::make_shared<Material>(Shader::Find("Unlit/Color"));
    // Unlike SetSharedMaterial, this marks the material as the renderer's own, so the next
    // GetMaterial returns it without a copy.
    b->SetMaterial(mine);
    EXPECT_EQ(b->GetMaterial(), mine.get());
}

TEST_F(RenderMaterialTest, EnabledRenderersAreListedAndBoundsFollowTheMesh) {
    engine::GameObject* go = engine::GameObject::Create("Quad");
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Mesh::Quad(2.0f, 4.0f));
    auto* r = go->AddComponent<engine::MeshRenderer>();
    // Fetches the list anew on each call, so each check sees the state after the latest change.
    auto listed = [r] {
        const auto& all = engine::Renderer::AllEnabled();
        return std::find(all.begin(), all.end(), r) != all.end();
    };
    EXPECT_TRUE(listed());
    go->GetTransform()->SetPosition({10.0f, 0.0f, 0.0f});
    go->GetTransform()->SetLocalScale({3.0f, 1.0f, 1.0f});
    EXPECT_EQ(r->GetBounds().center, engine::Vector3(10.0f, 0.0f, 0.0f));
    // The quad is 2 x 4 and flat; a scale of 3 on x gives 6 x 4 x 0.
    EXPECT_EQ(r->GetBounds().Size(), engine::Vector3(6.0f, 4.0f, 0.0f));
    // Moved after the bounds were already read once, so a stale cached value would show up here.
    go->GetTransform()->SetPosition({0.0f, 1.0f, 0.0f});
    EXPECT_EQ(r->GetBounds().center, engine::Vector3(0.0f, 1.0f, 0.0f));
    r->SetEnabled(false);
    EXPECT_FALSE(listed());
    r->SetEnabled(true);
    go->SetActive(false);
    // The renderer is enabled again by now; the inactive object alone keeps it off the list.
    EXPECT_FALSE(listed());
}

TEST_F(RenderMaterialTest, MeshRejectsTrianglesThatNameNoVertex) {
    engine::Mesh m;
    m.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    EXPECT_TRUE(m.SetTriangles({0, 1, 2}));
    // Three vertices allow the indices 0 to 2, so 3 names none. The next two calls fail on length:
    // two indices make no triangle, and one uv does not match three vertices.
    EXPECT_FALSE(m.SetTriangles({0, 1, 3}));
    EXPECT_FALSE(m.SetTriangles({0, 1}));
    EXPECT_FALSE(m.SetUV({{0, 0}}));
    // The rejected calls must leave the earlier triangles in place.
    EXPECT_EQ(m.GetTriangles().size(), 3u);
    EXPECT_EQ(m.GetBounds().Max(), engine::Vector3(1, 1, 0));
}

// A mesh file is read once: a mesh loaded again after its last user went is
// rebuilt from what was read, and a cleared resource cache reads the file anew.
TEST_F(RenderMaterialTest, MeshFilesAreReadOnceUntilTheResourceCacheIsCleared) {
    scenetest::TempData data;
    const std::string triangle = R"({"mesh": {"vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "triangles": [0, 1, 2]}})";
    const std::string quad = R"({"mesh": {"vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0], [1, 1, 0]],
                                          "triangles": [0, 1, 2, 2, 1, 3]}})";
    data.Write("resources/Meshes/Piece.json", triangle);
    {
        auto first = engine::Mesh::Load("Meshes/Piece");
        ASSERT_NE(first, nullptr);
        // Compared while first is still held, since sharing depends on a live user.
        EXPECT_EQ(engine::Mesh::Load("Meshes/Piece"), first);  // shared while in use
        EXPECT_EQ(first->GetName(), "Piece");
    }
    // The file now holds four vertices, but the earlier read is still cached. The mesh rebuilt
    // next therefore has three, which shows that the file was not opened again.
    data.Write("resources/Meshes/Piece.json", quad);
    auto rebuilt = engine::Mesh::Load("Meshes/Piece");
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->GetVertexCount(), 3);
    EXPECT_EQ(rebuilt->GetName(), "Piece");
    // Both steps are needed for a fresh read: a mesh still in use could simply be shared again,
    // and the cache would still answer with the old triangle.
    rebuilt.reset();
    engine::Resources::ClearCache();
    auto reread = engine::Mesh::Load("Meshes/Piece");
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->GetVertexCount(), 4);
    EXPECT_EQ(engine::Mesh::Load("Meshes/Missing"), nullptr);
    EXPECT_EQ(engine::Debug::CountContaining(LogLevel::Error, "Mesh.Load: no mesh at 'Meshes/Missing'"), 1);
}

TEST_F(RenderMaterialTest, TemplatesSetMeshMaterialAndColourInAnyFieldOrder) {
    scenetest::TempData data;
    auto tex = std::make_shared<Texture2D>(2, 2);
    // The picture is encoded from a texture made here, so the test needs no image file of its own.
    const auto png = tex->EncodeToPNG();
    data.Write("resources/Tex/Dot.png", std::string(png.begin(), png.end()));
    data.Write("resources/Mat/Dot.json",
               R"({"material": {"shader": "Unlit/Transparent", "floats": {"_Cutoff": 0.5},
                   "textures": {"_MainTex": {"path": "Tex/Dot", "scale": [2, 2]}}}})");
    // Covers both ways to name a mesh and a material: ByPath sizes its quad and refers to a
    // material file, while Inline uses the built-in name and spells the material out. In ByPath
    // the colour is applied before the material arrives, so it has to be kept and put on
    // afterwards.
    data.Write("resources/Things/Pair.json", R"({"object": {"name": "Pair", "children": [
        {"name": "ByPath", "components": [{"type": "MeshFilter", "mesh": {"quad": [2, 3]}},
                                          {"type": "MeshRenderer", "material": "Mat/Dot", "color": [1, 0, 0, 1]}]},
        {"name": "Inline", "components": [{"type": "MeshFilter", "mesh": "Quad"},
                                          {"type": "MeshRenderer", "sortingOrder": 7,
                                           "material": {"shader": "NVShader/Color", "color": [0, 0, 1, 0.5]}}]}]}})");
    engine::GameObject* go = engine::Resources::InstantiateTemplate("Things/Pair");
    ASSERT_NE(go, nullptr);
    auto* byPath = go->GetTransform()->Find("ByPath")->GetGameObject()->GetComponent<engine::MeshRenderer>();
    auto* inl = go->GetTransform()->Find("Inline")->GetGameObject()->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(byPath, nullptr);
    ASSERT_NE(inl, nullptr);
    Material* m = byPath->GetSharedMaterial();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetShader(), Shader::Find("Unlit/Transparent"));
    EXPECT_EQ(m->GetColor(), Color::Red());  // "color" came before "material" in the field order
    EXPECT_FLOAT_EQ(m->GetFloat("_Cutoff"), 0.5f);
    ASSERT_NE(m->GetMainTexture(), nullptr);
    EXPECT_EQ(m->GetMainTexture()->GetWidth(), 2);
    EXPECT_EQ(m->GetMainTextureScale(), engine::Vector2(2, 2));
    // The colour went to this renderer's own copy, not to the shared file material.
    auto fileMaterial = Material::Load("Mat/Dot");
    // Mat/Dot sets no colour, so red here would mean that the template had written into the
    // material shared by other users of the file.
    ASSERT_NE(fileMaterial, nullptr);
    EXPECT_NE(fileMaterial.get(), m);
    EXPECT_NE(fileMaterial->GetColor(), Color::Red());
    EXPECT_EQ(inl->GetSortingOrder(), 7);
    EXPECT_FLOAT_EQ(inl->GetSharedMaterial()->GetColor().a, 0.5f);
    auto* filter = byPath->GetGameObject()->GetComponent<engine::MeshFilter>();
    // The quad was given as [2, 3], and its bounds are flat along z.
    EXPECT_EQ(filter->GetSharedMesh()->GetBounds().Size(), engine::Vector3(2, 3, 0));
    EXPECT_EQ(engine::Debug::CountContaining(LogLevel::Error, ""), 0);
}

TEST_F(RenderMaterialTest, EqualInlineMaterialsAreOneMaterialUntilARendererTakesItsOwn) {
    scenetest::TempData data;
    // Dot uses the "materials" list, while the other two templates use the single "material"
    // field. Other differs from Dot only in alpha, 0.5 against 1.
    data.Write("resources/Things/Dot.json", R"({"object": {"name": "Dot", "components": [
        {"type": "MeshRenderer", "materials": [{"shader": "Unlit/Color", "color": [0, 1, 0, 1]}]}]}})");
    data.Write("resources/Things/Other.json", R"({"object": {"name": "Other", "components": [
        {"type": "MeshRenderer", "material": {"shader": "Unlit/Color", "color": [0, 1, 0, 0.5]}}]}})");
    data.Write("resources/Things/Broken.json", R"({"object": {"name": "Broken", "components": [
        {"type": "MeshRenderer", "material": {"shader": "No/Such", "color": [0, 1, 0, 1]}}]}})");
    // Gives null if the template cannot be instantiated, so the results are asserted before use.
    auto renderer = [](const char* path) {
        engine::GameObject* go = engine::Resources::InstantiateTemplate(path);
        return go ? go->GetComponent<engine::MeshRenderer>() : nullptr;
    };
    engine::MeshRenderer* a = renderer("Things/Dot");
    engine::MeshRenderer* b = renderer("Things/Dot");
    engine::MeshRenderer* other = renderer("Things/Other");
    ASSERT_TRUE(a && b && other);
    // Two separate instances of the template end up with one material, because their inline values
    // are equal.
    EXPECT_EQ(a->GetSharedMaterial(), b->GetSharedMaterial());
    // A difference in alpha alone is enough to make a second material.
    EXPECT_NE(a->GetSharedMaterial(), other->GetSharedMaterial());
    EXPECT_FLOAT_EQ(other->GetSharedMaterial()->GetColor().a, 0.5f);
    // A renderer's own material is a copy: the others keep the shared one.
    b->GetMaterial()->SetColor(Color::Red());
    // a and b shared one material until b asked for its own; had b written to the shared one, a
    // would be red here.
    EXPECT_EQ(a->GetSharedMaterial()->GetColor(), Color::Green());
    EXPECT_NE(a->GetSharedMaterial(), b->GetSharedMaterial());
    // Values that warn are built (and warned about) for each renderer.
    engine::Debug::ClearCapture();
    // The messages were cleared just before, so the final count covers these two instances alone.
    engine::MeshRenderer* broken1 = renderer("Things/Broken");
    engine::MeshRenderer* broken2 = renderer("Things/Broken");
    ASSERT_TRUE(broken1 && broken2);
    EXPECT_NE(broken1->GetSharedMaterial(), broken2->GetSharedMaterial());
    // Two warnings show that the faulty values were built twice; a material reused from the first
    // renderer would have warned once.
    EXPECT_EQ(engine::Debug::CountContaining(LogLevel::Warning, "No/Such"), 2);
}

TEST_F(RenderMaterialTest, MaterialFilesThatAreMissingUnsafeOrMalformedGiveNull) {
    scenetest::TempData data;
    data.Write("resources/Mat/Bad.json", "{not json");
    data.Write("resources/Mat/Template.json", R"({"object": {"name": "x"}})");
    // In order: no such file, a path that climbs out with "..", an absolute path, text that is not
    // JSON, and valid JSON that describes an object instead of a material.
    for (const std::string p : {"Mat/None", "../Mat/Bad", "/abs", "Mat/Bad", "Mat/Template"}) {
        // Cleared on each turn, so the error counted below belongs to this path and not to an
        // earlier one.
        engine::Debug::ClearCapture();
        EXPECT_EQ(Material::Load(p), nullptr) << p;
        EXPECT_GE(engine::Debug::CountContaining(LogLevel::Error, "Material.Load"), 1) << p;
    }
}

}  // namespace
