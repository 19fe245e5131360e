/*
 * Describes the interface components to the type registry, pairing each type name with the named
 * values that can be read and written on it. RegisterUiTypes does all the work in one pass. Two
 * helper templates add the values that several types share, then return the builder so that the
 * caller can chain on the type's own. Values go through a component's accessors, through small
 * lambdas that adapt or limit them, or straight to a public field.
 */
#include "engine/ui/UiTypes.h"

#include "engine/scene/Reflection.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// A field declared in a base class, named as a member of the registered type.
template <typename T, typename B, typename M>
M T::*Member(M B::*m) {
  // A pointer to a base member converts implicitly to a pointer to the same member of a derived
  // class. B and M are deduced from the argument, so a call names only T.
  return m;
}

// T must have all five fields, its own or inherited. Member makes each pointer one of T, where
// &T::spacing alone would have the type of the class that declares it.
template <typename T>
TypeBuilder<T> RegisterLinearGroup(const char* name) {
  auto b = TypeRegistry::Instance().Register<T>(name);
  b.Field("spacing", Member<T>(&T::spacing))
      .Field("childControlWidth", Member<T>(&T::childControlWidth))
      .Field("childControlHeight", Member<T>(&T::childControlHeight))
      .Field("childForceExpandWidth", Member<T>(&T::childForceExpandWidth))
      .Field("childForceExpandHeight", Member<T>(&T::childForceExpandHeight));
  return b;
}

// The accessors are those of Graphic, so T has to derive from it. Properties a caller chains on
// the result come after these two.
template <typename T>
TypeBuilder<T> RegisterGraphic(const char* name) {
  auto b = TypeRegistry::Instance().Register<T>(name);
  b.Property("color", &Graphic::GetColor, &Graphic::SetColor)
      .Property("raycastTarget", &Graphic::RaycastTarget, &Graphic::SetRaycastTarget);
  return b;
}

}  // namespace

// The strings are the names that data refers to, so renaming one here breaks data that uses the
// old name, even when the C++ member keeps its name.
void RegisterUiTypes() {
  auto& reg = TypeRegistry::Instance();
  reg.Register<RectTransform>("engine::RectTransform")
      .Property("anchorMin", &RectTransform::AnchorMin, &RectTransform::SetAnchorMin)
      .Property("anchorMax", &RectTransform::AnchorMax, &RectTransform::SetAnchorMax)
      .Property("anchoredPosition", &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition)
      .Property("sizeDelta", &RectTransform::SizeDelta, &RectTransform::SetSizeDelta)
      .Property("pivot", &RectTransform::Pivot, &RectTransform::SetPivot);
  // The name list holds only strings, so a name's place in the list is its one link to an
  // enumerator. Keep the order in step with the enum.
  reg.Register<Canvas>("engine::Canvas")
      .Property("renderMode", &Canvas::GetRenderMode, &Canvas::SetRenderMode,
                {"ScreenSpaceOverlay", "ScreenSpaceCamera", "WorldSpace"})
      .Property("sortingOrder", &Canvas::SortingOrder, &Canvas::SetSortingOrder)
      .Property("planeDistance", &Canvas::PlaneDistance, &Canvas::SetPlaneDistance);
  // No values to expose; the registration makes the type known by name.
  reg.Register<EventSystem>("engine::EventSystem");
  // These are public fields without setters, so lambdas stand in and name their value type
  // explicitly. The one for alpha limits what is stored: 1.4 becomes 1 and -0.2 becomes 0. The two
  // flags are stored as given.
  reg.Register<CanvasGroup>("engine::CanvasGroup")
      .Property<float>("alpha", [](const CanvasGroup& g) { return g.alpha; },
                       [](CanvasGroup& g, const float& a) { g.alpha = a < 0 ? 0.0f : a > 1 ? 1.0f : a; })
      .Property<bool>("interactable", [](const CanvasGroup& g) { return g.interactable; },
                      [](CanvasGroup& g, const bool& on) { g.interactable = on; })
      .Property<bool>("blocksRaycasts", [](const CanvasGroup& g) { return g.blocksRaycasts; },
                      [](CanvasGroup& g, const bool& on) { g.blocksRaycasts = on; });
  // Colour and raycastTarget come from the helper; the chain adds what only an image has.
  RegisterGraphic<Image>("engine::Image")
      .Property("type", &Image::Type, &Image::SetType, {"Simple", "Filled"})
      .Property("fillMethod", &Image::GetFillMethod, &Image::SetFillMethod, {"Horizontal", "Vertical", "Radial360"})
      .Property("fillAmount", &Image::FillAmount, &Image::SetFillAmount)
      .Property("fillOrigin", &Image::FillOrigin, &Image::SetFillOrigin);
  // The alignment names follow TextAnchor in order: MiddleCenter has the value 4 and is the fifth
  // name. The two overflow lists follow their wrap mode enums in the same way, so a new enumerator
  // needs its name at the matching place.
  RegisterGraphic<Text>("engine::Text")
      .Property<std::string>("text", [](const Text& t) { return t.GetText(); },
                             [](Text& t, const std::string& v) { t.SetText(v); })
      .Property("fontSize", &Text::FontSize, &Text::SetFontSize)
      .Property("alignment", &Text::Alignment, &Text::SetAlignment,
                {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft",
                 "LowerCenter", "LowerRight"})
      .Property("richText", &Text::SupportRichText, &Text::SetSupportRichText)
      .Property("horizontalOverflow", &Text::HorizontalOverflow, &Text::SetHorizontalOverflow, {"Wrap", "Overflow"})
      .Property("verticalOverflow", &Text::VerticalOverflow, &Text::SetVerticalOverflow, {"Truncate", "Overflow"});
  // Has nothing beyond the two shared properties.
  RegisterGraphic<RawImage>("engine::RawImage");
  reg.Register<RectMask2D>("engine::RectMask2D");
  // Written straight to the fields: no setter runs and no range is checked here.
  reg.Register<LayoutElement>("engine::LayoutElement")
      .Field("ignoreLayout", &LayoutElement::ignoreLayout)
      .Field("minWidth", &LayoutElement::minWidth)
      .Field("minHeight", &LayoutElement::minHeight)
      .Field("preferredWidth", &LayoutElement::preferredWidth)
      .Field("preferredHeight", &LayoutElement::preferredHeight)
      .Field("flexibleWidth", &LayoutElement::flexibleWidth)
      .Field("flexibleHeight", &LayoutElement::flexibleHeight);
  // Both directions expose the same five values, so a field added to the helper appears on both.
  RegisterLinearGroup<HorizontalLayoutGroup>("engine::HorizontalLayoutGroup");
  RegisterLinearGroup<VerticalLayoutGroup>("engine::VerticalLayoutGroup");
  // constraintCount goes through a lambda to keep it at 1 or more: 0 and -3 are both stored as 1.
  // childAlignment needs Member because a base class declares it; the other fields are the grid's
  // own.
  reg.Register<GridLayoutGroup>("engine::GridLayoutGroup")
      .Field("cellSize", &GridLayoutGroup::cellSize)
      .Field("spacing", &GridLayoutGroup::spacing)
      .Field("startCorner", &GridLayoutGroup::startCorner, {"UpperLeft", "UpperRight", "LowerLeft", "LowerRight"})
      .Field("startAxis", &GridLayoutGroup::startAxis, {"Horizontal", "Vertical"})
      .Field("constraint", &GridLayoutGroup::constraint, {"Flexible", "FixedColumnCount", "FixedRowCount"})
      .Property<int>("constraintCount", [](const GridLayoutGroup& g) { return g.constraintCount; },
                     [](GridLayoutGroup& g, const int& n) { g.constraintCount = n < 1 ? 1 : n; })
      .Field("childAlignment", Member<GridLayoutGroup>(&GridLayoutGroup::childAlignment),
             {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft",
              "LowerCenter", "LowerRight"});
  // Both axes take the same three names, so the two lists have to change together.
  reg.Register<ContentSizeFitter>("engine::ContentSizeFitter")
      .Field("horizontalFit", &ContentSizeFitter::horizontalFit, {"Unconstrained", "MinSize", "PreferredSize"})
      .Field("verticalFit", &ContentSizeFitter::verticalFit, {"Unconstrained", "MinSize", "PreferredSize"});
  // Content and viewport are other objects. They are exposed as Ref values: the getter wraps the
  // component's pointer, and the setter unwraps it with Get before calling SetContent or
  // SetViewport, so the component's own setter still runs. The scrolling settings are plain
  // fields.
  reg.Register<ScrollRect>("engine::ScrollRect")
      .Property<Ref<RectTransform>>("content", [](const ScrollRect& s) { return Ref<RectTransform>(s.Content()); },
                                    [](ScrollRect& s, const Ref<RectTransform>& r) { s.SetContent(r.Get()); })
      .Property<Ref<RectTransform>>("viewport", [](const ScrollRect& s) { return Ref<RectTransform>(s.Viewport()); },
                                    [](ScrollRect& s, const Ref<RectTransform>& r) { s.SetViewport(r.Get()); })
      .Field("horizontal", &ScrollRect::horizontal)
      .Field("vertical", &ScrollRect::vertical)
      .Field("movementType", &ScrollRect::movementType, {"Unrestricted", "Elastic", "Clamped"})
      .Field("elasticity", &ScrollRect::elasticity)
      .Field("inertia", &ScrollRect::inertia)
      .Field("decelerationRate", &ScrollRect::decelerationRate)
      .Field("scrollSensitivity", &ScrollRect::scrollSensitivity);
  // The interactable accessors are inherited from Selectable. The target is held as a Graphic, so
  // an image or a label will do.
  reg.Register<Button>("engine::Button")
      .Property("interactable", &Selectable::Interactable, &Selectable::SetInteractable)
      .Property<Ref<Graphic>>("targetGraphic", [](const Button& b) { return Ref<Graphic>(b.TargetGraphic()); },
                              [](Button& b, const Ref<Graphic>& g) { b.SetTargetGraphic(g.Get()); });
  // A negative characterLimit is stored as 0: -5 becomes 0. The text component is wrapped and
  // unwrapped like the references above.
  reg.Register<InputField>("engine::InputField")
      .Property("interactable", &Selectable::Interactable, &Selectable::SetInteractable)
      .Property<Ref<Text>>("textComponent", [](const InputField& f) { return Ref<Text>(f.TextComponent()); },
                           [](InputField& f, const Ref<Text>& t) { f.SetTextComponent(t.Get()); })
      .Property<int>("characterLimit", [](const InputField& f) { return f.characterLimit; },
                     [](InputField& f, const int& n) { f.characterLimit = n < 0 ? 0 : n; });
}

}  // namespace engine
