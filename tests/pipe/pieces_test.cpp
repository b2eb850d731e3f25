// Pieces built in code: the theme's colour draws, the pool without a prop
// template, and bursts whose pieces stand at their centre.
#include <cmath>

#include "engine/physics/Rigidbody.h"
#include "engine/render/ColorShaders.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "pipe/BreakEffect.h"
#include "pipe/LevelTheme.h"
#include "pipe/PropLine.h"
#include "pipe_test_support.h"

namespace pipetest {
namespace {

using engine::Color;

// Needs no scene or game data: the tests build just the objects and components they look at.
class PipePiecesTest : public EngineTest {};

// Makes a new material on each call, so the pipe and the obstacles can be coloured separately.
std::shared_ptr<engine::Material> Gradient() {
    return std::make_shared<engine::Material>(engine::Shader::Find(engine::kGradientShader));
}

TEST_F(PipePiecesTest, TheThemeColoursBlocksObstaclesAndSkyWithThreeDifferentSets) {
    engine::GameObject* go = engine::GameObject::Create("Theme");
    // Kept inactive while the fields are filled, because the theme colours its materials when it
    // becomes active. Activating first would give it an empty list.
    go->SetActive(false);
    auto* theme = go->AddComponent<PipeGame::LevelTheme>();
    theme->pipe = Gradient();
    theme->obstacles = Gradient();
    theme->background = std::make_shared<engine::Material>(engine::Shader::Find(engine::kSkyShader));
    const Color mains[] = {Color::Red(), Color::Green(), Color::Blue()};
    // The main colours differ while the second is white throughout, so a set is recognised by its
    // main colour.
    for (const Color& c : mains) theme->listOfColors.push_back({c, Color::White()});
    go->SetActive(true);
    const Color pipe = theme->pipe->GetColor("_ColorLow"), obstacles = theme->obstacles->GetColor("_ColorHigh");
    const Color sky = theme->background->GetColor("_Color2");
    // Compares the results with each other rather than with named colours, so it holds for
    // whichever set each material was given.
    EXPECT_NE(pipe, obstacles);
    EXPECT_NE(pipe, sky);
    EXPECT_NE(obstacles, sky);
    EXPECT_EQ(theme->pipe->GetColor("_ColorX"), Color::White());
    EXPECT_EQ(theme->background->GetColor("_Color1"), Color::White());
}

TEST_F(PipePiecesTest, AThemeWithTooFewSetsColoursWhatItCanAndSaysSo) {
    engine::GameObject* go = engine::GameObject::Create("Theme");
    go->SetActive(false);
    auto* theme = go->AddComponent<PipeGame::LevelTheme>();
    theme->pipe = Gradient();
    theme->obstacles = Gradient();
    // One set is enough for the pipe only. The obstacles keep their shader's colour, and the
    // background is left without a material.
    theme->listOfColors.push_back({Color::Red(), Color::Yellow()});
    go->SetActive(true);
    EXPECT_TRUE(Logged("[LevelTheme] needs three colour sets, has 1"));
    EXPECT_EQ(theme->pipe->GetColor("_ColorLow"), Color::Red());
    EXPECT_EQ(theme->obstacles->GetColor("_ColorLow"), engine::Color::Gray());  // the shader's default
}

TEST_F(PipePiecesTest, APoolWithoutAPropTemplateMakesNoProps) {
    auto* pool = engine::GameObject::Create("Pool")->AddComponent<PipeGame::PropPool>();
    EXPECT_EQ(pool->GetProp(), nullptr);  // no generator at all
    // Now a generator exists but names no prop, which is a different path to the same null result.
    engine::GameObject::Create("Generator")->AddComponent<PipeGame::PipeGenerator>()->selectedProp.clear();
    EXPECT_EQ(pool->GetProp(), nullptr);
    EXPECT_EQ(pool->propAmount, 0);
}

TEST_F(PipePiecesTest, PiecesAtTheirBurstsCentreFlyStraightUpOrStayStill) {
    engine::GameObject* burst = engine::GameObject::Create("Burst");
    burst->SetActive(false);
    auto* effect = burst->AddComponent<PipeGame::BreakEffect>();
    // Created under the burst without an offset, so the direction from the centre to the piece has
    // no horizontal part. Only the added height keeps its length above zero.
    auto* piece = engine::GameObject::Create("Piece", burst->GetTransform())->AddComponent<engine::Rigidbody>();
    effect->cutterPieces.emplace_back(piece);
    // Activation sets off the burst, so the piece has its velocity without a frame being run.
    burst->SetActive(true);
    const engine::Vector3 v = piece->GetVelocity();
    EXPECT_FLOAT_EQ(v.x, 0.0f);
    EXPECT_FLOAT_EQ(v.z, 0.0f);
    EXPECT_GT(v.y, 0.0f);  // the height part alone, normalised

    engine::GameObject* ring = engine::GameObject::Create("Ring");
    auto* line = ring->AddComponent<PipeGame::PropLine>();
    auto* prop = engine::GameObject::Create("Prop")->AddComponent<engine::Rigidbody>();
    // Starts out held, so that the later check can tell that Cut released it.
    prop->SetKinematic(true);
    line->propsList.emplace_back(prop);
    // The prop stands exactly where the ring does, so there is no outward direction. It must be
    // let go with zero velocity, not with the result of dividing by a zero length.
    line->Cut();
    EXPECT_FALSE(prop->IsKinematic());
    EXPECT_EQ(prop->GetVelocity(), engine::Vector3::Zero());
    EXPECT_EQ(prop->GetAngularVelocity(), engine::Vector3::Zero());
}

}  // namespace
}  // namespace pipetest
