#pragma once
// One entry of a ListView: the index and element it shows, its highlight (a size animation or a
// colour swap), and the UI events it receives (pointer click, select, deselect, submit, wheel),
// which it hands to the nearest list above it. Screens derive from it to show their element
// (override Bind and call the base first). Main thread only.
#include <any>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

class ListView;

class ListViewItem : public engine::Component,
                     public engine::IScrollHandler,
                     public engine::ISubmitHandler,
                     public engine::ISelectHandler,
                     public engine::IDeselectHandler,
                     public engine::IPointerClickHandler {
 public:
  enum class TransitionState { IdleSmall = 0, Grow = 1, IdleBig = 2, Shrink = 3 };
  enum class HighlightMode { None = 0, Size = 1, Color = 2 };

  /// Seconds into the grow/shrink animation (Size mode), 0 .. transitionLength.
  float transitionProgress = 0;
  TransitionState state = TransitionState::IdleSmall;
  engine::Ref<engine::RectTransform> rect;
  engine::Ref<engine::Button> button;

  HighlightMode highlightMode = HighlightMode::None;
  /// Extra scale of a fully grown entry (1 + highlightScale).
  float highlightScale = 0.2f;
  /// Seconds a full grow or shrink takes.
  float transitionLength = 0.5f;
  engine::Color normalColor{1, 1, 1, 1};
  engine::Color highlightColor{0.5f, 0.5f, 0.5f, 1};

  /// Position in the list and the element shown.
  int Index() const { return index_; }
  const std::any& Data() const { return data_; }

  /// Stores index and element, fetches the rectangle and button, puts a MenuButton into list
  /// mode (the entry does the highlighting) and, in Color mode, gives the button its normal
  /// colour. Overrides call the base first.
  virtual void Bind(int index, std::any data);
  /// The entry became the highlighted one: Color mode tints the button, Size mode grows.
  void ConfirmSelect();
  /// The entry lost the highlight: Color mode back to the normal colour, Size mode shrinks.
  void ConfirmDeselect();
  /// Local scale 1 + highlightScale x factor on every axis (factor 0 .. 1).
  void SetHighlightFactor(float factor);

  void OnScroll(engine::PointerEventData& e) override;
  void OnSubmit(engine::BaseEventData& e) override;
  void OnSelect(engine::BaseEventData& e) override;
  void OnDeselect(engine::BaseEventData& e) override;
  void OnPointerClick(engine::PointerEventData& e) override;
  /// Size mode: the grow/shrink animation on unscaled time, so it also runs in a paused game.
  void FrameTick() override;

 private:
  ListView* List() const;

  int index_ = 0;
  std::any data_;
};
