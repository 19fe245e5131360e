/*
 * Tells the engine's type registry which components of the dressing scene exist and which of their
 * members can be set from data. Each Register call ties a class to a string, and the Field and
 * Property calls chained to it tie member names to members. The registration has to be done before
 * scene files or templates using these types are read. Members left out here are run-time state
 * that the components fill in themselves.
 */
#include "customization/CustomizationTypes.h"

#include "character/Ragdoll.h"

#include "customization/CustomizationCameraController.h"
#include "customization/CustomizationController.h"
#include "customization/RagdollCustomization.h"
#include "customization/RagdollModel.h"
#include "customization/RagdollModelSkinnedMesh.h"
#include "customization/RagdollPaddedModel.h"
#include "customization/RigClipVolume.h"
#include "customization/RigVolume.h"
#include "customization/RigVolumeMesh.h"
#include "customization/Shaders.h"
#include "customization/SkinOverrideVolume.h"
#include "customization/SkinnedDoll.h"
#include "engine/render/Camera.h"
#include "engine/scene/Reflection.h"

// The strings are the names that stored data uses. A C++ member can be renamed freely as long as
// its string stays; changing a string breaks the link to data already written with it.
void RegisterCustomizationTypes() {
  auto& reg = engine::TypeRegistry::Instance();
  // The lists in braces name the values of an enum and carry no numbers, so a name's place is all
  // that ties it to a value: a new enum value needs its name at the matching place. Of the first
  // list, RagdollCustomization::GetModel accepts just the four Model names. The allow flags decide
  // which parts may be worn together, and clipInCustomize whether a part's clip volumes count
  // without a forced rebuild. The member meta is absent because BindToSkin sets it when the part
  // is made.
  reg.Register<RagdollModel>("RagdollModel")
      .Field("ragdollPart", &RagdollModel::ragdollPart,
             {"Level", "ModelFull", "ModelHead", "ModelUpperBody", "ModelLowerBody", "RagdollPreset", "LevelV1", "Lobby"})
      .Field("rigType", &RagdollModel::rigType, {"AutoRig", "BoneMap"})
      .Field("replacesCharacter", &RagdollModel::replacesCharacter)
      .Field("clipInCustomize", &RagdollModel::clipInCustomize)
      .Field("allowHead", &RagdollModel::allowHead)
      .Field("allowUpperBody", &RagdollModel::allowUpperBody)
      .Field("allowLowerBody", &RagdollModel::allowLowerBody)
      .Field("mask1", &RagdollModel::mask1)
      .Field("mask2", &RagdollModel::mask2)
      .Field("mask3", &RagdollModel::mask3)
      .Field("color1", &RagdollModel::color1)
      .Field("color2", &RagdollModel::color2)
      .Field("color3", &RagdollModel::color3)
      .Field("partHead", &RagdollModel::partHead)
      .Field("partChest", &RagdollModel::partChest)
      .Field("partWaist", &RagdollModel::partWaist)
      .Field("partHips", &RagdollModel::partHips)
      .Field("partLeftArm", &RagdollModel::partLeftArm)
      .Field("partLeftForearm", &RagdollModel::partLeftForearm)
      .Field("partLeftHand", &RagdollModel::partLeftHand)
      .Field("partLeftThigh", &RagdollModel::partLeftThigh)
      .Field("partLeftLeg", &RagdollModel::partLeftLeg)
      .Field("partLeftFoot", &RagdollModel::partLeftFoot)
      .Field("partRightArm", &RagdollModel::partRightArm)
      .Field("partRightForearm", &RagdollModel::partRightForearm)
      .Field("partRightHand", &RagdollModel::partRightHand)
      .Field("partRightThigh", &RagdollModel::partRightThigh)
      .Field("partRightLeg", &RagdollModel::partRightLeg)
      .Field("partRightFoot", &RagdollModel::partRightFoot);
  reg.Register<RagdollModelSkinnedMesh>("RagdollModelSkinnedMesh");
  // Has no fields to load: the ragdoll is looked up on the component's own object, and the four
  // part slots are filled by ApplyPreset.
  reg.Register<RagdollCustomization>("RagdollCustomization");
  reg.Register<RagdollPaddedModel>("RagdollPaddedModel");
  // The key here is spelled colour, while RagdollModel uses color1 to color3; data must follow
  // each type's own spelling.
  reg.Register<SkinOverrideVolume>("SkinOverrideVolume")
      .Field("weight", &SkinOverrideVolume::weight)
      .Field("isBox", &SkinOverrideVolume::isBox)
      .Field("innerRadius", &SkinOverrideVolume::innerRadius)
      .Field("outerRadius", &SkinOverrideVolume::outerRadius)
      .Field("boxScale", &SkinOverrideVolume::boxScale)
      .Field("colour", &SkinOverrideVolume::colour);
  reg.Register<RigVolumeMesh>("RigVolumeMesh");
  // Names RigVolumeMesh as its base, which is registered just before it. These are the volumes
  // RagdollCustomization gathers to clip the whole body.
  reg.Register<RigClipVolume>("RigClipVolume").Base<RigVolumeMesh>();
  reg.Register<RigVolume>("RigVolume")
      .Field("boneName", &RigVolume::boneName)
      .Field("mirrorBoneName", &RigVolume::mirrorBoneName)
      .Field("inner", &RigVolume::inner)
      .Field("outer", &RigVolume::outer);
  reg.Register<Shaders>("Shaders");
  reg.Register<SkinnedDollPreset>("SkinnedDollPreset")
      .Field("full", &SkinnedDollPreset::full)
      .Field("head", &SkinnedDollPreset::head)
      .Field("upper", &SkinnedDollPreset::upper)
      .Field("lower", &SkinnedDollPreset::lower);
  reg.Register<SkinnedDoll>("SkinnedDoll").Field("ragdoll", &SkinnedDoll::ragdoll).Field("skins", &SkinnedDoll::skins);
  // The last three entries are properties: they are read and written through a getter and a
  // setter, so setting one from data runs the setter's code. The transitionDuration here is
  // separate from the turntable's, which belongs to CustomizationController.
  reg.Register<CustomizationCameraController>("CustomizationCameraController")
      .Field("cameraArm", &CustomizationCameraController::cameraArm)
      .Field("cameraHolder", &CustomizationCameraController::cameraHolder)
      .Field("bothCharactersCamera", &CustomizationCameraController::bothCharactersCamera)
      .Field("fullCamera", &CustomizationCameraController::fullCamera)
      .Field("fullCameraFrontal", &CustomizationCameraController::fullCameraFrontal)
      .Field("fullModelCamera", &CustomizationCameraController::fullModelCamera)
      .Field("headCamera", &CustomizationCameraController::headCamera)
      .Field("upperCamera", &CustomizationCameraController::upperCamera)
      .Field("lowerCamera", &CustomizationCameraController::lowerCamera)
      .Field("characterRightSide", &CustomizationCameraController::characterRightSide)
      .Field("characterCenter", &CustomizationCameraController::characterCenter)
      .Field("transitionDuration", &CustomizationCameraController::transitionDuration)
      .Field("rotateSpeed", &CustomizationCameraController::rotateSpeed)
      .Field("panSpeed", &CustomizationCameraController::panSpeed)
      .Field("parallelTouchThreshold", &CustomizationCameraController::parallelTouchThreshold)
      .Field("cameraInertia", &CustomizationCameraController::cameraInertia)
      .Property("RotationEnabled", &CustomizationCameraController::RotationEnabled,
                &CustomizationCameraController::SetRotationEnabled)
      .Property("PanningEnabled", &CustomizationCameraController::PanningEnabled,
                &CustomizationCameraController::SetPanningEnabled)
      .Property("ZoomingEnabled", &CustomizationCameraController::ZoomingEnabled,
                &CustomizationCameraController::SetZoomingEnabled);
  // Several of these may be left unset. Without cameraController, OnFirstFrame looks for one on
  // the same object; without mainCharacter, the figure is placed under the controller's object;
  // without turntable, the yaw reads 0 and turning does nothing; without thumbnailCamera, no
  // pictures are made. The phase, the angles and the active player are left out because they
  // change while the scene runs.
  reg.Register<CustomizationController>("CustomizationController")
      .Field("thumbnailCamera", &CustomizationController::thumbnailCamera)
      .Field("cameraController", &CustomizationController::cameraController)
      .Field("turntable", &CustomizationController::turntable)
      .Field("mainCharacter", &CustomizationController::mainCharacter)
      .Field("figureTemplate", &CustomizationController::figureTemplate)
      .Field("transitionDuration", &CustomizationController::transitionDuration);
}
