#pragma once
// DebugGuiLayer: the UI graphic that shows the developer overlay. Put it on a full-screen object
// of an overlay canvas; every frame it runs a GUI frame of DebugGui::Instance() (screen size from
// the renderer, mouse from the input layer) and hands the triangles to the canvas, which draws
// them through the renderer like any other graphic (the null renderer records them headless).
#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

class DebugGui;

class DebugGuiLayer : public Graphic {
 public:
  DebugGuiLayer();
  /// The overlay it shows (DebugGui::Instance() unless set, e.g. by a test).
  DebugGui* gui = nullptr;

  void FrameTick() override;
  void PopulateMesh(VertexHelper& vh) override;
  std::shared_ptr<Texture> MainTextureShared() const override;

 private:
  DebugGui& Gui() const;
};

}  // namespace engine
