#pragma once
// A small scene of the shipped templates drawn off screen at a phone's size, for tests that look at
// what the player would see: opens the GL context, loads the shipped data, attaches the renderer
// and builds the scene from JSON text. Usage:
//   OffscreenScene s({540, 960}, 3);
//   if (!s.HasContext()) GTEST_SKIP() << s.ContextError();
//   ASSERT_TRUE(s.Build("my scene", kScene));
#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/data/DataLibrary.h"
#include "engine/data/JsonScene.h"
#include "engine/platform/GlContext.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/framework/SceneWorld.h"

namespace game {

class OffscreenScene {
 public:
  OffscreenScene(glm::ivec2 _Size, int _Seed) : m_Size(_Size), world(_Seed), m_Scope(world) {
    eng::GlContext::Options o;
    o.mode = eng::GlContext::Mode::Offscreen;
    o.width = _Size.x;
    o.height = _Size.y;
    m_Context = eng::GlContext::Create(o, m_ContextError);
  }
  ~OffscreenScene() {
    if (m_Renderer) m_Renderer->Detach();
  }

  bool HasContext() const { return m_Context != nullptr; }
  const std::string& ContextError() const { return m_ContextError; }

  ::testing::AssertionResult Build(const std::string& _Name, const std::string& _Json) {
    if (!data.Load(std::string(OUTPOST_SOURCE_DIR) + "/data")) return ::testing::AssertionFailure() << data.Errors().ToString();
    data.Install(world);
    eng::RenderSettings::Of(world).SetScreenSize(m_Size);
    eng::ui::UiSystem::Of(world);
    m_Renderer = &world.AddSystem<eng::RenderSystem>(world);
    m_Renderer->Attach();
    m_Renderer->SetOffscreenScreen(m_Size);
    m_Scene = eng::JsonScene::FromText(&data, _Name, _Json);
    if (!m_Scene->Prepare([](float) {})) return ::testing::AssertionFailure() << "the scene could not be prepared";
    if (!m_Scene->Build(world)) return ::testing::AssertionFailure() << "the scene could not be built";
    return ::testing::AssertionSuccess();
  }

  eng::RenderSystem& Renderer() { return *m_Renderer; }

 private:
  glm::ivec2 m_Size;
  std::unique_ptr<eng::GlContext> m_Context;
  std::string m_ContextError;

 public:
  eng::World world;
  eng::DataLibrary data;

 private:
  SceneWorld::Scope m_Scope;
  eng::RenderSystem* m_Renderer = nullptr;
  std::unique_ptr<eng::JsonScene> m_Scene;
};

}  // namespace game
