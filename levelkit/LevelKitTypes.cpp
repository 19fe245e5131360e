#include "levelkit/LevelKitTypes.h"

#include "engine/scene/Reflection.h"
#include "levelkit/AngularJoint.h"
#include "levelkit/GapJoint.h"
#include "levelkit/JamDoorAchievement.h"
#include "levelkit/JointBase.h"
#include "levelkit/JointImplementation.h"
#include "levelkit/LinearJoint.h"
#include "levelkit/LogicNodes.h"
#include "levelkit/MathNodes.h"
#include "levelkit/Node.h"
#include "levelkit/NetSignal.h"
#include "levelkit/NodeGraph.h"
#include "levelkit/NodeMigrateSignal.h"
#include "levelkit/PullJoint.h"
#include "levelkit/SignalManager.h"
#include "levelkit/SignalBase.h"
#include "levelkit/TimingNodes.h"
#include "levelkit/ValueSignals.h"

namespace FloppetAPI {

// Sockets are found from these tables: register every socket field in declaration order.
void RegisterLevelKitTypes() {
  auto& r = engine::TypeRegistry::Instance();
  r.Register<Node>("FloppetAPI::Node")
      .Field("nodeColour", &Node::nodeColour)
      .Field("pos", &Node::pos)
      .Field("priority", &Node::priority, {"Signal", "PhysicsStep", "Frame"});
  r.Register<NodeComment>("FloppetAPI::NodeComment").Base<Node>().Field("comment", &NodeComment::comment);
  r.Register<NodeGraph>("FloppetAPI::NodeGraph")
      .Base<Node>()
      .Field("inputsPos", &NodeGraph::inputsPos)
      .Field("outputsPos", &NodeGraph::outputsPos)
      .Field("inputs", &NodeGraph::inputs)
      .Field("outputs", &NodeGraph::outputs);
  r.Register<SignalManager>("FloppetAPI::SignalManager");

  // --- maths ---
  r.Register<SignalFunction>("FloppetAPI::SignalFunction")
      .Base<Node>()
      .Field("input", &SignalFunction::input)
      .Field("output", &SignalFunction::output);
  r.Register<SignalMathAbs>("FloppetAPI::SignalMathAbs").Base<SignalFunction>();
  r.Register<SignalMathFract>("FloppetAPI::SignalMathFract").Base<SignalFunction>();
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
  r.Register<SignalMathThreshold>("FloppetAPI::SignalMathThreshold").Base<SignalFunction>().Field("treshold", &SignalMathThreshold::treshold);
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
  r.Register<SignalMathDiv>("FloppetAPI::SignalMathDiv")
      .Base<Node>()
      .Field("in1", &SignalMathDiv::in1)
      .Field("in2", &SignalMathDiv::in2)
      .Field("output", &SignalMathDiv::output);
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
  r.Register<SignalMathCompare>("FloppetAPI::SignalMathCompare")
      .Base<Node>()
      .Field("in1", &SignalMathCompare::in1)
      .Field("in2", &SignalMathCompare::in2)
      .Field("output", &SignalMathCompare::output)
      .Field("invertedOutput", &SignalMathCompare::invertedOutput)
      .Field("operation", &SignalMathCompare::operation,
             {"EqualExact", "EqualApprox", "NotEqualExact", "NotEqualApprox", "LessThan", "GreaterThan", "LessThanOrEqual",
              "GreaterThanOrEqual"});
  r.Register<SignalMathInRange>("FloppetAPI::SignalMathInRange")
      .Base<Node>()
      .Field("input", &SignalMathInRange::input)
      .Field("output", &SignalMathInRange::output)
      .Field("invertedOutput", &SignalMathInRange::invertedOutput)
      .Field("rangeLow", &SignalMathInRange::rangeLow)
      .Field("rangeHigh", &SignalMathInRange::rangeHigh);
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
  r.Register<SignalAccumulate>("FloppetAPI::SignalAccumulate")
      .Base<Node>()
      .Field("input", &SignalAccumulate::input)
      .Field("output", &SignalAccumulate::output)
      .Field("countPerSecond", &SignalAccumulate::countPerSecond)
      .Field("clampMax", &SignalAccumulate::clampMax)
      .Field("maxValue", &SignalAccumulate::maxValue)
      .Field("clampMin", &SignalAccumulate::clampMin)
      .Field("minValue", &SignalAccumulate::minValue);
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
  r.Register<SignalOfSources>("SignalOfSources").Base<SignalBase>().Field("sources", &SignalOfSources::sources);
  r.Register<SignalAverage>("SignalAverage").Base<SignalOfSources>();
  r.Register<SignalMultiply>("SignalMultiply").Base<SignalOfSources>();
  r.Register<::SignalCombine>("SignalCombine")
      .Base<SignalBase>()
      .Field("operation", &::SignalCombine::operation, {"", "And", "Or", "Xor", "Sum", "Mul", "Max", "Min"})
      .Field("source1", &::SignalCombine::source1)
      .Field("source2", &::SignalCombine::source2)
      .Field("staysOn", &::SignalCombine::staysOn);
  r.Register<SignalTreshold>("SignalTreshold")
      .Base<SignalBase>()
      .Field("source", &SignalTreshold::source)
      .Field("staysOn", &SignalTreshold::staysOn)
      .Field("treshold", &SignalTreshold::treshold)
      .Field("invert", &SignalTreshold::invert);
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
  r.Register<JointImplementation>("FloppetAPI::JointImplementation")
      .Base<JointBase>()
      .Field("body", &JointImplementation::body)
      .Field("anchor", &JointImplementation::anchor)
      .Field("useTransformAnchor", &JointImplementation::useTransformAnchor)
      .Field("enableCollision", &JointImplementation::enableCollision)
      .Field("syncNetBody", &JointImplementation::syncNetBody)
      .Field("precision", &JointImplementation::precision);
  r.Register<AngularJoint>("FloppetAPI::AngularJoint")
      .Base<JointImplementation>()
      .Field("axis", &AngularJoint::axis)
      .Field("disableOnClient", &AngularJoint::disableOnClient);
  r.Register<ArmJoint>("FloppetAPI::ArmJoint").Base<AngularJoint>().Field("phase", &ArmJoint::phase);
  r.Register<LinearJoint>("FloppetAPI::LinearJoint")
      .Base<JointImplementation>()
      .Field("axis", &LinearJoint::axis)
      .Field("updateValueIfAnchorMoves", &LinearJoint::updateValueIfAnchorMoves)
      .Field("showDebug", &LinearJoint::showDebug);
  r.Register<PullJoint>("FloppetAPI::PullJoint")
      .Base<JointImplementation>()
      .Field("hook", &PullJoint::hook)
      .Field("anchorPoint", &PullJoint::anchorPoint);
  r.Register<GapJoint>("FloppetAPI::GapJoint")
      .Base<JointBase>()
      .Field("jointA", &GapJoint::jointA)
      .Field("jointB", &GapJoint::jointB);
  r.Register<JamDoorAchievement>("FloppetAPI::JamDoorAchievement").Field("door", &JamDoorAchievement::door);
}

}  // namespace FloppetAPI
