#pragma once
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "fixtures/EngineTest.h"

namespace roletest {

constexpr float kFrame = 1.0f / 60.0f;

// A data folder for the role tests: the bundled resources plus a small
// stand-in for every material, picture and template the item tables name
// (1-pixel pictures, plain materials, empty templates, skinned parts with one
// mesh child named like the resource), and a horse model "Test/horse".
// Built once per test run under the temporary folder.
const std::filesystem::path& DataFolder();

// Resets the engine, points it at DataFolder(), opens an empty preference
// store in a fresh folder and registers the types the roles use.
class RoleTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Closes and reopens the preference store on the same folder.
    void ReopenPrefs();
    static void Steps(int n);
    static void StepSeconds(float seconds);

    std::filesystem::path mPrefsFolder;
    std::filesystem::path mPreviousData;
};

// Helpers that read what a model shows.
engine::GameObject* Child(engine::GameObject* root, const std::string& name);
engine::Renderer* RendererOf(engine::GameObject* root, const std::string& name);
std::string MaterialName(engine::GameObject* root, const std::string& mesh, int index);
std::string TextureName(const engine::Material* m);
std::string MainTextureAt(engine::GameObject* root, const std::string& mesh, int index);
// Names of the live (not destroy-marked) children of an object.
std::vector<std::string> LiveChildNames(engine::GameObject* go);
int CountNamed(engine::GameObject* root, const std::string& name);

}  // namespace roletest
