/*
 * Fills the engine's type registry with the level kit's nodes, signals, joints, servos, sounds,
 * controls, sensors and physics helpers. Each Register call opens an entry under the name that
 * files use, Base links it to the entry of its parent type, and Field ties a key to a member;
 * Property goes through a getter and a setter instead, for values that must be checked on loading.
 * The keys and the order of the enum names are therefore part of the file format. The function has
 * to run before anything is loaded by these names, and it ends by handing over to three further
 * groups of types.
 */
#include "levelkit/LevelKitTypes.h"

#include <string>
#include <vector>

#include "audio/Grain.h"
#include "engine/scene/Reflection.h"
#include "levelkit/ActuatorTypes.h"
#include "levelkit/AngularJoint.h"
#include "levelkit/RatchetTypes.h"
#include "levelkit/Button.h"
#include "levelkit/GapJoint.h"
#include "levelkit/JamDoorAchievement.h"
#include "levelkit/JointBase.h"
#include "levelkit/JointImplementation.h"
#include "levelkit/BreakableLever.h"
#include "levelkit/Lever.h"
#include "levelkit/LinearJoint.h"
#include "levelkit/LogicNodes.h"
#include "levelkit/MathNodes.h"
#include "levelkit/Node.h"
#include "levelkit/NetSignal.h"
#include "levelkit/NodeGraph.h"
#include "levelkit/NodeMigrateSignal.h"
#include "levelkit/PhysicsHelpers.h"
#include "levelkit/PullJoint.h"
#include "levelkit/SensorNodes.h"
#include "levelkit/ServoBase.h"
#include "levelkit/ServoMotor.h"
#include "levelkit/Servos.h"
#include "levelkit/SignalManager.h"
#include "levelkit/SignalBase.h"
#include "levelkit/SignalFamilyTypes.h"
#include "audio/ServoSound.h"
#include "audio/Sound2.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "levelkit/GrainNode.h"
#include "levelkit/SignalScriptTriggerSound1.h"
#include "levelkit/SignalSoundLoop.h"
#include "levelkit/SignalSoundTrigger.h"
#include "levelkit/SoundControlNode.h"
#include "levelkit/TimingNodes.h"
#include "levelkit/ValueSignals.h"

namespace FloppetAPI {

// Sockets are found from these tables: register every socket field in declaration order.
namespace {

/// A field of the impact trigger as one of its level-script twin.
template <typename M>
constexpr M SignalScriptTriggerSound1::*TwinField(M TriggerSound::*member) {
  // The return converts a pointer to a base member into a pointer to the same member of the
  // derived class. The language allows this only while TriggerSound is an accessible, unambiguous
  // and non-virtual base of the twin, so a change to that inheritance stops the build here.
  return member;
}

}  // namespace

// When a member is added to one of these classes and has to be loaded, it needs a line in that
// class's chain. A renamed member must keep its old string, or files that hold the key no longer
// match it.
void RegisterLevelKitTypes() {
  // Bound as a reference, because the entries have to land in the shared registry itself and not
  // in a local copy.
  auto& r = engine::TypeRegistry::Instance();
  // The strings name the values of priority by position: Signal is 0, PhysicsStep 1 and Frame 2.
  // Reordering the enum without this list would give files another meaning. Node comes first
  // because the entries that follow name it as their base.
  r.Register<Node>("FloppetAPI::Node")
      .Field("nodeColour", &Node::nodeColour)
      .Field("pos", &Node::pos)
      .Field("priority", &Node::priority, {"Signal", "PhysicsStep", "Frame"});
  // The base link covers nodeColour, pos and priority, so a derived entry lists just what it adds.
  r.Register<NodeComment>("FloppetAPI::NodeComment").Base<Node>().Field("comment", &NodeComment::comment);
  // A graph is itself a node: it has its own pos from Node, and inputsPos and outputsPos besides.
  r.Register<NodeGraph>("FloppetAPI::NodeGraph")
      .Base<Node>()
      .Field("inputsPos", &NodeGraph::inputsPos)
      .Field("outputsPos", &NodeGraph::outputsPos)
      .Field("inputs", &NodeGraph::inputs)
      .Field("outputs", &NodeGraph::outputs);
  // Registered by name alone: the entry has no field, so no setting of the manager is loaded
  // through it.
  r.Register<SignalManager>("FloppetAPI::SignalManager");

  // --- maths ---
  r.Register<SignalFunction>("FloppetAPI::SignalFunction")
      .Base<Node>()
      .Field("input", &SignalFunction::input)
      .Field("output", &SignalFunction::output);
  // Adds nothing of its own. The input and output come from the SignalFunction entry, which is why
  // that one stands before the functions built on it.
  r.Register<SignalMathAbs>("FloppetAPI::SignalMathAbs").Base<SignalFunction>();
  r.Register<SignalMathFract>("FloppetAPI::SignalMathFract").Base<SignalFunction>();
  // from and to are listed here and again under SignalMathLerp, since they are separate members of
  // the two classes and not part of SignalFunction. A change to one pair does not reach the other.
  r.Register<SignalMathInverseLerp>("FloppetAPI::SignalMathInverseLerp")
      .Base<SignalFunction>()
      .Field("from", &SignalMathInverseLerp::from)
      .Field("to", &SignalMathInverseLerp::to);
  r.Register<SignalMathInvert>("FloppetAPI::SignalMathInvert").Base<SignalFunction>().Field("binaryOutput", &SignalMathInvert::binaryOutput);
  r.Register<SignalMathLerp>("FloppetAPI::SignalMathLerp")
      .Base<SignalFunction>()
      .Field("from", &SignalMathLerp::from)
      .Field("to", &SignalMathLerp::to);
  r.Register<SignalMathSin>("FloppetAPI::SignalMathSin").Base<SignalFunction>();
  // The key is spelled treshold, like the member. It is the string that files are matched by, so
  // both this spelling and the one under SignalTreshold have to stay as they are.
  r.Register<SignalMathThreshold>("FloppetAPI::SignalMathThreshold").Base<SignalFunction>().Field("treshold", &SignalMathThreshold::treshold);
  // Derives from Node directly, as SignalFunction offers a single input. Two-input nodes therefore
  // list their output themselves, after in1 and in2, to keep the declaration order that the
  // sockets need.
  r.Register<SignalMathAdd>("FloppetAPI::SignalMathAdd")
      .Base<Node>()
      .Field("in1", &SignalMathAdd::in1)
      .Field("in2", &SignalMathAdd::in2)
      .Field("output", &SignalMathAdd::output);
  r.Register<SignalMathMul>("FloppetAPI::SignalMathMul")
      .Base<Node>()
      .Field("in1", &SignalMathMul::in1)
      .Field("in2", &SignalMathMul::in2)
      .Field("output", &SignalMathMul::output);
  // For a division the places of in1 and in2 are not interchangeable, so swapping the two member
  // pointers would change the result of every saved graph that uses this node.
  r.Register<SignalMathDiv>("FloppetAPI::SignalMathDiv")
      .Base<Node>()
      .Field("in1", &SignalMathDiv::in1)
      .Field("in2", &SignalMathDiv::in2)
      .Field("output", &SignalMathDiv::output);
  // Has one input and one output but is based on Node, not on SignalFunction. A field added to
  // SignalFunction's entry will not show up here, nor in SignalMathClamp below.
  r.Register<SignalMathNegate>("FloppetAPI::SignalMathNegate")
      .Base<Node>()
      .Field("input", &SignalMathNegate::input)
      .Field("output", &SignalMathNegate::output);
  r.Register<SignalMathClamp>("FloppetAPI::SignalMathClamp")
      .Base<Node>()
      .Field("input", &SignalMathClamp::input)
      .Field("output", &SignalMathClamp::output)
      .Field("min", &SignalMathClamp::min)
      .Field("max", &SignalMathClamp::max);
  // The names follow the enum by position, from EqualExact as 0 to GreaterThanOrEqual as 7, so
  // LessThan is 4. A new operation belongs at the end of both the enum and this list; put in the
  // middle, it would shift the numbers after it.
  r.Register<SignalMathCompare>("FloppetAPI::SignalMathCompare")
      .Base<Node>()
      .Field("in1", &SignalMathCompare::in1)
      .Field("in2", &SignalMathCompare::in2)
      .Field("output", &SignalMathCompare::output)
      .Field("invertedOutput", &SignalMathCompare::invertedOutput)
      .Field("operation", &SignalMathCompare::operation,
             {"EqualExact", "EqualApprox", "NotEqualExact", "NotEqualApprox", "LessThan", "GreaterThan", "LessThanOrEqual",
              "GreaterThanOrEqual"});
  // output and invertedOutput are two separate members, registered in the same order as in
  // SignalMathCompare.
  r.Register<SignalMathInRange>("FloppetAPI::SignalMathInRange")
      .Base<Node>()
      .Field("input", &SignalMathInRange::input)
      .Field("output", &SignalMathInRange::output)
      .Field("invertedOutput", &SignalMathInRange::invertedOutput)
      .Field("rangeLow", &SignalMathInRange::rangeLow)
      .Field("rangeHigh", &SignalMathInRange::rangeHigh);
  // Outputs and values are paired by their number: output0 belongs with outputValue0, and so on to
  // 3. The outputs are listed together before the values, so a further pair has to be added in two
  // places.
  r.Register<SignalMathConstant>("FloppetAPI::SignalMathConstant")
      .Base<Node>()
      .Field("output0", &SignalMathConstant::output0)
      .Field("output1", &SignalMathConstant::output1)
      .Field("output2", &SignalMathConstant::output2)
      .Field("output3", &SignalMathConstant::output3)
      .Field("outputValue0", &SignalMathConstant::outputValue0)
      .Field("outputValue1", &SignalMathConstant::outputValue1)
      .Field("outputValue2", &SignalMathConstant::outputValue2)
      .Field("outputValue3", &SignalMathConstant::outputValue3);

  // --- logic ---
  // Operation 0 has no meaning (it combines to 0); it is named only so files can hold it.
  r.Register<SignalCombine>("FloppetAPI::SignalCombine")
      .Base<Node>()
      .Field("inputs", &SignalCombine::inputs)
      .Field("output", &SignalCombine::output)
      .Field("operation", &SignalCombine::operation, {"None", "And", "Or", "Xor", "Sum", "Mul", "Max", "Min"})
      .Field("invert", &SignalCombine::invert);
  // Uses the key inputs, like the combiner above, where most single-input nodes use input. The two
  // keys are not interchangeable.
  r.Register<SignalToggle>("FloppetAPI::SignalToggle")
      .Base<Node>()
      .Field("inputs", &SignalToggle::inputs)
      .Field("output", &SignalToggle::output);
  r.Register<SignalLatch>("FloppetAPI::SignalLatch")
      .Base<Node>()
      .Field("input", &SignalLatch::input)
      .Field("latch", &SignalLatch::latch)
      .Field("output", &SignalLatch::output)
      .Field("showDebug", &SignalLatch::showDebug);
  // The key latch also occurs under SignalLatch. Keys are tied to the class by the member pointer,
  // so the same word can stand for different members in types that do not derive from each other.
  r.Register<SignalOnce>("FloppetAPI::SignalOnce")
      .Base<Node>()
      .Field("input", &SignalOnce::input)
      .Field("reset", &SignalOnce::reset)
      .Field("output", &SignalOnce::output)
      .Field("latch", &SignalOnce::latch)
      .Field("dontReset", &SignalOnce::dontReset);

  // --- timing ---
  r.Register<SignalHold>("FloppetAPI::SignalHold")
      .Base<Node>()
      .Field("input", &SignalHold::input)
      .Field("output", &SignalHold::output)
      .Field("delay", &SignalHold::delay);
  // maxSpeed is a plain field in this node. The setters that refuse a value belong to the maxSpeed
  // of JointBase and ServoBase, which are different members.
  r.Register<SignalSmooth>("FloppetAPI::SignalSmooth")
      .Base<Node>()
      .Field("input", &SignalSmooth::input)
      .Field("output", &SignalSmooth::output)
      .Field("maxSpeed", &SignalSmooth::maxSpeed)
      .Field("ease", &SignalSmooth::ease);
  r.Register<SignalTime>("FloppetAPI::SignalTime")
      .Base<Node>()
      .Field("input", &SignalTime::input)
      .Field("output", &SignalTime::output)
      .Field("maxValueReached", &SignalTime::maxValueReached)
      .Field("startTimerOnSignal", &SignalTime::startTimerOnSignal)
      .Field("resetTimerOnSignalOff", &SignalTime::resetTimerOnSignalOff)
      .Field("maxValue", &SignalTime::maxValue)
      .Field("resetAtMaxValue", &SignalTime::resetAtMaxValue)
      .Field("holdTime", &SignalTime::holdTime);
  // Each limit is made of two fields, clampMax with maxValue and clampMin with minValue, so a
  // limit's number is kept in the file whether or not its switch is set.
  r.Register<SignalAccumulate>("FloppetAPI::SignalAccumulate")
      .Base<Node>()
      .Field("input", &SignalAccumulate::input)
      .Field("output", &SignalAccumulate::output)
      .Field("countPerSecond", &SignalAccumulate::countPerSecond)
      .Field("clampMax", &SignalAccumulate::clampMax)
      .Field("maxValue", &SignalAccumulate::maxValue)
      .Field("clampMin", &SignalAccumulate::clampMin)
      .Field("minValue", &SignalAccumulate::minValue);
  // The key alwaysOuput repeats the member's spelling and has to keep it, as files are matched by
  // it.
  r.Register<NodeScriptWaveOutput1>("FloppetAPI::NodeScriptWaveOutput1")
      .Base<Node>()
      .Field("outputValue", &NodeScriptWaveOutput1::outputValue)
      .Field("curveValue", &NodeScriptWaveOutput1::curveValue)
      .Field("alwaysOuput", &NodeScriptWaveOutput1::alwaysOuput)
      .Field("animationCurve", &NodeScriptWaveOutput1::animationCurve)
      .Field("showDebug", &NodeScriptWaveOutput1::showDebug);


  // --- network signal and bridge ---
  r.Register<NetSignal>("FloppetAPI::NetSignal").Base<Node>().Field("input", &NetSignal::input).Field("output", &NetSignal::output);
  r.Register<NodeMigrateSignal>("FloppetAPI::NodeMigrateSignal")
      .Base<Node>()
      .Field("input", &NodeMigrateSignal::input)
      .Field("value", &NodeMigrateSignal::value);

  // --- value signals (global namespace: the graph's combiner owns FloppetAPI::SignalCombine) ---
  r.Register<SignalBase>("SignalBase").Field("value", &SignalBase::value).Field("sourceSignal", &SignalBase::sourceSignal);
  // Holds the list of sources once for the two types below, which is why their entries are empty
  // apart from the base link.
  r.Register<SignalOfSources>("SignalOfSources").Base<SignalBase>().Field("sources", &SignalOfSources::sources);
  r.Register<SignalAverage>("SignalAverage").Base<SignalOfSources>();
  r.Register<SignalMultiply>("SignalMultiply").Base<SignalOfSources>();
  // The leading colons are needed: inside this namespace the bare name would find
  // FloppetAPI::SignalCombine, a node with other members. The registered names differ by the same
  // prefix, so files can hold both types. The operation lists of the two agree from And as 1 to
  // Min as 7 and should be changed together.
  r.Register<::SignalCombine>("SignalCombine")
      .Base<SignalBase>()
      .Field("operation", &::SignalCombine::operation, {"", "And", "Or", "Xor", "Sum", "Mul", "Max", "Min"})
      .Field("source1", &::SignalCombine::source1)
      .Field("source2", &::SignalCombine::source2)
      .Field("staysOn", &::SignalCombine::staysOn);
  // This is a value signal and not the graph node SignalMathThreshold, although both have a
  // treshold key. It reads from source and is based on SignalBase, so it has none of Node's
  // fields.
  r.Register<SignalTreshold>("SignalTreshold")
      .Base<SignalBase>()
      .Field("source", &SignalTreshold::source)
      .Field("staysOn", &SignalTreshold::staysOn)
      .Field("treshold", &SignalTreshold::treshold)
      .Field("invert", &SignalTreshold::invert);
  // Has no source of its own in this list, but still gets the sourceSignal key from SignalBase,
  // together with value.
  r.Register<SignalSine>("SignalSine")
      .Base<SignalBase>()
      .Field("min", &SignalSine::min)
      .Field("max", &SignalSine::max)
      .Field("period", &SignalSine::period)
      .Field("phase", &SignalSine::phase);

  // --- joints ---
  // maxSpeed and tensionDist divide the drive: they load through setters that refuse 0.
  r.Register<JointBase>("FloppetAPI::JointBase")
      .Field("initialValue", &JointBase::initialValue)
      .Field("target", &JointBase::target)
      .Field("useLimits", &JointBase::useLimits)
      .Field("minValue", &JointBase::minValue)
      .Field("maxValue", &JointBase::maxValue)
      .Property("maxSpeed", &JointBase::MaxSpeed, &JointBase::SetMaxSpeed)
      .Field("maxAcceleration", &JointBase::maxAcceleration)
      .Field("useSpring", &JointBase::useSpring)
      .Property("tensionDist", &JointBase::TensionDist, &JointBase::SetTensionDist)
      .Alias("tensionAngle")
      .Alias("tensionRange")
      .Field("maxForce", &JointBase::maxForce)
      .Field("spring", &JointBase::spring)
      .Field("damper", &JointBase::damper);
  // The fields listed here are the settings. What set-up works out, such as centerValue, rigid,
  // anchorTransform, the recorded pose and the engine joint, is left out on purpose: loaded values
  // would stand in for ones that have to be taken from the scene. precision changes the width of
  // the replicated value, 2 giving 14 full bits, so peers must load the same number.
  r.Register<JointImplementation>("FloppetAPI::JointImplementation")
      .Base<JointBase>()
      .Field("body", &JointImplementation::body)
      .Field("anchor", &JointImplementation::anchor)
      .Field("useTransformAnchor", &JointImplementation::useTransformAnchor)
      .Field("enableCollision", &JointImplementation::enableCollision)
      .Field("syncNetBody", &JointImplementation::syncNetBody)
      .Field("precision", &JointImplementation::precision);
  // Three entries make up this type: limits and drive come from JointBase, body, anchor and
  // replication from JointImplementation, and axis and disableOnClient from here.
  r.Register<AngularJoint>("FloppetAPI::AngularJoint")
      .Base<JointImplementation>()
      .Field("axis", &AngularJoint::axis)
      .Field("disableOnClient", &AngularJoint::disableOnClient);
  // One level deeper than AngularJoint, so it also takes axis and disableOnClient and adds just
  // phase.
  r.Register<ArmJoint>("FloppetAPI::ArmJoint").Base<AngularJoint>().Field("phase", &ArmJoint::phase);
  // This axis is a different member from the one in AngularJoint. JointImplementation has none,
  // because PullJoint below derives from it without an axis.
  r.Register<LinearJoint>("FloppetAPI::LinearJoint")
      .Base<JointImplementation>()
      .Field("axis", &LinearJoint::axis)
      .Field("updateValueIfAnchorMoves", &LinearJoint::updateValueIfAnchorMoves)
      .Field("showDebug", &LinearJoint::showDebug);
  // The anchorPoint key comes in addition to the inherited anchor and does not replace it.
  r.Register<PullJoint>("FloppetAPI::PullJoint")
      .Base<JointImplementation>()
      .Field("hook", &PullJoint::hook)
      .Field("anchorPoint", &PullJoint::anchorPoint);
  // Based on JointBase and not on JointImplementation: it refers to two joints and has no body,
  // anchor, syncNetBody or precision key. The limits and drive settings of JointBase still load,
  // with the same checks on maxSpeed and tensionDist.
  r.Register<GapJoint>("FloppetAPI::GapJoint")
      .Base<JointBase>()
      .Field("jointA", &GapJoint::jointA)
      .Field("jointB", &GapJoint::jointB);
  // Has no base link, so it is neither a node nor a joint to the registry; it just refers to its
  // door.
  r.Register<JamDoorAchievement>("FloppetAPI::JamDoorAchievement").Field("door", &JamDoorAchievement::door);
  // --- servos ---
  // Speeds, tensions and the needed voltage divide the law: they load through setters that
  // refuse values not above 0.
  const std::vector<std::string> kServoModes{"Position", "Speed", "SpeedIgnoreLimit"};
  // mode takes its names from the shared list, with Position as 0, Speed as 1 and SpeedIgnoreLimit
  // as 2. ServoMotor uses the same list, so a new mode must suit both classes. maxSpeed and
  // tensionDist must remain properties: as plain fields they would skip the setter and a 0 in a
  // file could reach a division.
  r.Register<ServoBase>("FloppetAPI::ServoBase")
      .Base<Node>()
      .Field("mode", &ServoBase::mode, kServoModes)
      .Field("input", &ServoBase::input)
      .Field("power", &ServoBase::power)
      .Field("motor", &ServoBase::motor)
      .Field("velocity", &ServoBase::velocity)
      .Field("signedInput", &ServoBase::signedInput)
      .Field("initialValue", &ServoBase::initialValue)
      .Field("minValue", &ServoBase::minValue)
      .Field("maxValue", &ServoBase::maxValue)
      .Property("maxSpeed", &ServoBase::MaxSpeed, &ServoBase::SetMaxSpeed)
      .Field("maxAcceleration", &ServoBase::maxAcceleration)
      .Property("tensionDist", &ServoBase::TensionDist, &ServoBase::SetTensionDist)
      .Field("maxForce", &ServoBase::maxForce)
      .Field("reverseDelay", &ServoBase::reverseDelay);
  // Has the same two keys as LinearServo below, but each pair points at its own class's members,
  // because ServoBase declares neither axis nor body.
  r.Register<AngularServo>("FloppetAPI::AngularServo")
      .Base<ServoBase>()
      .Field("axis", &AngularServo::axis)
      .Field("body", &AngularServo::body);
  r.Register<LinearServo>("FloppetAPI::LinearServo")
      .Base<ServoBase>()
      .Field("axis", &LinearServo::axis)
      .Field("body", &LinearServo::body);
  // Takes no axis, unlike the two servos above, and has a connectedBody next to body.
  r.Register<LinearServoJoint>("FloppetAPI::LinearServoJoint")
      .Base<ServoBase>()
      .Field("body", &LinearServoJoint::body)
      .Field("connectedBody", &LinearServoJoint::connectedBody);
  // A node of its own and not a ServoBase, so it repeats mode, input, power, motor, velocity,
  // reverseDelay and signedInput. A change to one of these in ServoBase has to be made here as
  // well. Range, speed and tension are absent from this entry; they are settings of the joints.
  // neededVoltage goes through its setter because the law divides by it.
  r.Register<ServoMotor>("FloppetAPI::ServoMotor")
      .Base<Node>()
      .Field("joint", &ServoMotor::joint)
      .Field("mode", &ServoMotor::mode, kServoModes)
      .Field("input", &ServoMotor::input)
      .Field("power", &ServoMotor::power)
      .Field("motor", &ServoMotor::motor)
      .Field("velocity", &ServoMotor::velocity)
      .Field("reverseDelay", &ServoMotor::reverseDelay)
      .Field("signedInput", &ServoMotor::signedInput)
      .Field("showDebug", &ServoMotor::showDebug)
      .Property("neededVoltage", &ServoMotor::NeededVoltage, &ServoMotor::SetNeededVoltage)
      .Field("unpoweredWithoutVoltage", &ServoMotor::unpoweredWithoutVoltage);

  // --- sounds: nodes that drive the level's emitters ---
  r.Register<SignalSoundTrigger>("FloppetAPI::SignalSoundTrigger")
      .Base<Node>()
      .Field("input", &SignalSoundTrigger::input)
      .Field("knownState", &SignalSoundTrigger::knownState)
      .Field("sound2", &SignalSoundTrigger::sound2);
  r.Register<GrainNode>("FloppetAPI::GrainNode")
      .Base<Node>()
      .Field("intensity", &GrainNode::intensity)
      .Field("grain", &GrainNode::grain);
  // Refers to two kinds of emitter, sound2 and servoSound. knownState is registered as it is in
  // SignalSoundTrigger, so the state can be set from a file too.
  r.Register<SignalSoundLoop>("FloppetAPI::SignalSoundLoop")
      .Base<Node>()
      .Field("input", &SignalSoundLoop::input)
      .Field("sound2", &SignalSoundLoop::sound2)
      .Field("servoSound", &SignalSoundLoop::servoSound)
      .Field("knownState", &SignalSoundLoop::knownState);
  // There is no base link, so the members inherited from TriggerSound are listed one by one
  // through TwinField. The key sound leads to scenicSound, unlike in SoundControlNode, where sound
  // and scenicSound are two keys for two members. A field added to TriggerSound needs its own line
  // here.
  r.Register<SignalScriptTriggerSound1>("FloppetAPI::SignalScriptTriggerSound1")
      .Field("acceptPlayer", TwinField(&TriggerSound::acceptPlayer))
      .Field("acceptColliders", TwinField(&TriggerSound::acceptColliders))
      .Field("minVelocity", TwinField(&TriggerSound::minVelocity))
      .Field("maxVelocity", TwinField(&TriggerSound::maxVelocity))
      .Field("minAngular", TwinField(&TriggerSound::minAngular))
      .Field("maxAngular", TwinField(&TriggerSound::maxAngular))
      .Field("minVolume", TwinField(&TriggerSound::minVolume))
      .Field("minDelay", TwinField(&TriggerSound::minDelay))
      .Field("sound", TwinField(&TriggerSound::scenicSound))
      .Field("triggered", &SignalScriptTriggerSound1::triggered);
  // Volume, low-pass filter and pitch each have a switch followed by a minimum and a maximum. A
  // further effect should bring the same three fields.
  r.Register<SoundControlNode>("FloppetAPI::SoundControlNode")
      .Base<Node>()
      .Field("input", &SoundControlNode::input)
      .Field("sound", &SoundControlNode::sound)
      .Field("scenicSound", &SoundControlNode::scenicSound)
      .Field("affectVolume", &SoundControlNode::affectVolume)
      .Field("volumeMin", &SoundControlNode::volumeMin)
      .Field("volumeMax", &SoundControlNode::volumeMax)
      .Field("affectLowPassFilter", &SoundControlNode::affectLowPassFilter)
      .Field("lowPassMin", &SoundControlNode::lowPassMin)
      .Field("lowPassMax", &SoundControlNode::lowPassMax)
      .Field("affectPitch", &SoundControlNode::affectPitch)
      .Field("pitchMin", &SoundControlNode::pitchMin)
      .Field("pitchMax", &SoundControlNode::pitchMax);

  // --- controls ---
  r.Register<Lever>("FloppetAPI::Lever")
      .Base<Node>()
      .Field("snapTo", &Lever::snapTo)
      .Field("output", &Lever::output)
      .Field("centerCG", &Lever::centerCG)
      .Field("fromAngle", &Lever::fromAngle)
      .Field("fromDeadAngle", &Lever::fromDeadAngle)
      .Field("toDeadAngle", &Lever::toDeadAngle)
      .Field("toAngle", &Lever::toAngle)
      .Field("discrete", &Lever::discrete)
      .Field("joint", &Lever::joint)
      .Field("snapZero", &Lever::snapZero)
      .Field("snapPositive", &Lever::snapPositive)
      .Field("snapNegative", &Lever::snapNegative)
      .Field("holdZeroSpringWhenNoSnap", &Lever::holdZeroSpringWhenNoSnap)
      .Field("angularJoint", &Lever::angularJoint);
  // Linked to Lever, whose entry supplies the angles, the snapping and the joints; the breaking
  // settings are what is added.
  r.Register<BreakableLever>("FloppetAPI::BreakableLever")
      .Base<Lever>()
      .Field("breakSound", &BreakableLever::breakSound)
      .Field("breakPositive", &BreakableLever::breakPositive)
      .Field("breakNegative", &BreakableLever::breakNegative);
  // Both enums are named by position: Physics, Touch and TouchAndPhysics are 0 to 2, and so are
  // Press, Hold and Toggle. The keys showdebug and usebuttonaction are in lower case here, while
  // the twin below spells them differently.
  r.Register<Button>("FloppetAPI::Button")
      .Base<Node>()
      .Field("slideJoint", &Button::slideJoint)
      .Field("buttonForce", &Button::buttonForce)
      .Field("buttonSpeed", &Button::buttonSpeed)
      .Field("motionRange", &Button::motionRange)
      .Field("activationMode", &Button::activationMode, {"Physics", "Touch", "TouchAndPhysics"})
      .Field("buttonAction", &Button::buttonAction, {"Press", "Hold", "Toggle"})
      .Field("trueWhenPressed", &Button::trueWhenPressed)
      .Field("input", &Button::input)
      .Field("reset", &Button::reset)
      .Field("value", &Button::value)
      .Field("showdebug", &Button::showdebug)
      .Field("usebuttonaction", &Button::usebuttonaction);
  using Twin = SignalSctiptPushButton1;
  // Based on Node and not on Button, because three keys differ: ButtonAction1, showDebug and
  // useButtonAction1 lead to buttonAction, showdebug and usebuttonaction. Each cast turns a
  // pointer to a Button member into one of the twin. As it spells out the member's type, changing
  // that type in Button stops the build here. A field added to Button is not picked up and needs
  // its own line.
  r.Register<Twin>("FloppetAPI::SignalSctiptPushButton1")
      .Base<Node>()
      .Field("slideJoint", static_cast<engine::Ref<engine::ConfigurableJoint> Twin::*>(&Button::slideJoint))
      .Field("buttonForce", static_cast<float Twin::*>(&Button::buttonForce))
      .Field("buttonSpeed", static_cast<float Twin::*>(&Button::buttonSpeed))
      .Field("motionRange", static_cast<float Twin::*>(&Button::motionRange))
      .Field("activationMode", static_cast<ButtonActivationMode1 Twin::*>(&Button::activationMode),
             {"Physics", "Touch", "TouchAndPhysics"})
      .Field("ButtonAction1", static_cast<ButtonAction1 Twin::*>(&Button::buttonAction), {"Press", "Hold", "Toggle"})
      .Field("trueWhenPressed", static_cast<bool Twin::*>(&Button::trueWhenPressed))
      .Field("input", static_cast<NodeInput Twin::*>(&Button::input))
      .Field("reset", static_cast<NodeInput Twin::*>(&Button::reset))
      .Field("value", static_cast<NodeOutput Twin::*>(&Button::value))
      .Field("showDebug", static_cast<bool Twin::*>(&Button::showdebug))
      .Field("useButtonAction1", static_cast<bool Twin::*>(&Button::usebuttonaction));

  // --- sensors ---
  r.Register<SignalAngle>("FloppetAPI::SignalAngle")
      .Base<Node>()
      .Field("output", &SignalAngle::output)
      .Field("joint", &SignalAngle::joint)
      .Field("fromAngle", &SignalAngle::fromAngle)
      .Field("toAngle", &SignalAngle::toAngle)
      .Field("signedOutput", &SignalAngle::signedOutput);
  // The velocities are listed from the outer end through the dead zone to the other outer end, the
  // same pattern as the lever's angles.
  r.Register<SignalAngularVelocity>("FloppetAPI::SignalAngularVelocity")
      .Base<Node>()
      .Field("value", &SignalAngularVelocity::value)
      .Field("fromVelocity", &SignalAngularVelocity::fromVelocity)
      .Field("fromDeadVelocity", &SignalAngularVelocity::fromDeadVelocity)
      .Field("toDeadVelocity", &SignalAngularVelocity::toDeadVelocity)
      .Field("toVelocity", &SignalAngularVelocity::toVelocity)
      .Field("axis", &SignalAngularVelocity::axis)
      .Field("relativeTo", &SignalAngularVelocity::relativeTo)
      .Field("body", &SignalAngularVelocity::body);
  // Has just the upper pair, toDeadVelocity and toVelocity, and no from keys. Its reference is
  // called relativeBody, where SignalAngularVelocity uses relativeTo.
  r.Register<SignalVelocity>("FloppetAPI::SignalVelocity")
      .Base<Node>()
      .Field("value", &SignalVelocity::value)
      .Field("toDeadVelocity", &SignalVelocity::toDeadVelocity)
      .Field("toVelocity", &SignalVelocity::toVelocity)
      .Field("relativeBody", &SignalVelocity::relativeBody)
      .Field("body", &SignalVelocity::body)
      .Field("directional", &SignalVelocity::directional)
      .Field("xDirection", &SignalVelocity::xDirection)
      .Field("yDirection", &SignalVelocity::yDirection)
      .Field("zDirection", &SignalVelocity::zDirection)
      .Field("showDebug", &SignalVelocity::showDebug);
  r.Register<SignalTranslation>("FloppetAPI::SignalTranslation")
      .Base<Node>()
      .Field("value", &SignalTranslation::value)
      .Field("body", &SignalTranslation::body)
      .Field("distance", &SignalTranslation::distance)
      .Field("clampOutput", &SignalTranslation::clampOutput);
  // The two ends are separate members, so each can be set on its own.
  r.Register<SignalDistance>("FloppetAPI::SignalDistance")
      .Base<Node>()
      .Field("distance", &SignalDistance::distance)
      .Field("transform1", &SignalDistance::transform1)
      .Field("transform2", &SignalDistance::transform2);
  r.Register<DisplacementSensor>("FloppetAPI::DisplacementSensor")
      .Base<Node>()
      .Field("value", &DisplacementSensor::value)
      .Field("relativeTo", &DisplacementSensor::relativeTo);
  // No joint is among the keys, so a file cannot choose one through this entry, as it can for
  // SignalAngle.
  r.Register<JointSensor>("FloppetAPI::JointSensor")
      .Base<Node>()
      .Field("value", &JointSensor::value)
      .Field("valueNormalized", &JointSensor::valueNormalized)
      .Field("signedOutput", &JointSensor::signedOutput);

  // --- physics helpers ---
  r.Register<CGShift>("FloppetAPI::CGShift")
      .Field("localOffset", &CGShift::localOffset)
      .Field("offset", &CGShift::offset)
      .Field("inertiaMultiplier", &CGShift::inertiaMultiplier)
      .Field("showdebug", &CGShift::showdebug);
  // Like CGShift above and the helpers down to PreserveRoll, this has no link to Node. They are
  // plain components, without the node position, colour or priority.
  r.Register<ForceSleep>("FloppetAPI::ForceSleep")
      .Field("sleepSpeed", &ForceSleep::sleepSpeed)
      .Field("sleepFrames", &ForceSleep::sleepFrames);
  r.Register<Pendulum>("FloppetAPI::Pendulum")
      .Field("axis", &Pendulum::axis)
      .Field("timeOffset", &Pendulum::timeOffset)
      .Field("period", &Pendulum::period)
      .Field("amplitude", &Pendulum::amplitude);
  r.Register<CenterOfMass>("FloppetAPI::CenterOfMass").Field("body", &CenterOfMass::body);
  r.Register<SetRigidRotation>("FloppetAPI::SetRigidRotation").Field("euler", &SetRigidRotation::euler);
  // An entry without fields still serves a purpose: it makes the type known by name. PreserveRoll
  // is registered in the same way.
  r.Register<FreezeKinematic>("FloppetAPI::FreezeKinematic");
  // One switch for each axis, so a body can be held along some axes and left free along others.
  r.Register<FreezePositionOnSleep>("FloppetAPI::FreezePositionOnSleep")
      .Field("freezeX", &FreezePositionOnSleep::freezeX)
      .Field("freezeY", &FreezePositionOnSleep::freezeY)
      .Field("freezeZ", &FreezePositionOnSleep::freezeZ);
  r.Register<ConstantForceAtPoint>("FloppetAPI::ConstantForceAtPoint")
      .Field("body", &ConstantForceAtPoint::body)
      .Field("force", &ConstantForceAtPoint::force);
  // The key is the bare word max. It is unique within this entry, which is enough, as SignalSine
  // and SignalMathClamp have their own.
  r.Register<DepenetrationSpeed>("FloppetAPI::DepenetrationSpeed").Field("max", &DepenetrationSpeed::max);
  r.Register<LimitAngularVelocity>("FloppetAPI::LimitAngularVelocity").Field("maxAngular", &LimitAngularVelocity::maxAngular);
  r.Register<PreserveRoll>("FloppetAPI::PreserveRoll");

  // Throughout the table above, a base is registered before the types that link to it. Called at
  // the end, these three groups keep to the same order for whichever of the bases they use, so new
  // calls of this kind belong here and not further up.
  RegisterActuatorTypes();
  RegisterSignalFamilyTypes();
  RegisterRatchetTypes();
}


}  // namespace FloppetAPI
