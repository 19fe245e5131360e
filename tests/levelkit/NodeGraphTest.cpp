// The node graph: socket discovery (inheritance, sub-graph ports), links by name, change
// notification (equal values, -0, NaN), activation and the silent socket resets.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "levelkit/MathNodes.h"
#include "levelkit/NodeGraph.h"
#include "tests/levelkit/LevelKitFixture.h"
#include "tests/levelkit/TestNodes.h"

using namespace FloppetAPI;
using namespace levelkit_test;

namespace {

// Registers the test node types before a test body makes any node, because a node whose type is
// not registered lists no sockets, as the end of the first test checks.
class NodeGraphTest : public LevelKitFixture {
 protected:
  void SetUp() override {
    LevelKitFixture::SetUp();
    RegisterTestNodes();
    OutsideReset();
  }
};

// Writes each socket as its direction and name, so that one vector comparison checks direction,
// name and order together. Whatever is not a NodeInput counts as "out".
std::vector<std::string> Names(const std::vector<NodeSocket*>& sockets) {
  std::vector<std::string> out;
  for (NodeSocket* s : sockets) out.push_back((dynamic_cast<NodeInput*>(s) ? "in " : "out ") + s->name);
  return out;
}

}  // namespace

TEST_F(NodeGraphTest, DiscoveryListsOwnInputsThenBaseInputsThenOutputs) {
  auto& n = Make<DerivedNode>("D");
  n.listed.resize(2);
  EXPECT_EQ(Names(n.ListAllSockets()),
            (std::vector<std::string>{"in ownIn1", "in ownIn2", "in baseIn", "out ownOut", "out baseOut"}));
  // Inherited sockets must point back at the derived node too, not just the ones it declares
  // itself.
  for (NodeSocket* s : n.ListAllSockets()) EXPECT_EQ(s->node, &n);
  EXPECT_EQ(n.GetOutput("baseOut"), &n.baseOut);
  EXPECT_EQ(n.GetOutput("baseIn"), nullptr) << "only outputs are found by GetOutput";
  EXPECT_EQ(n.GetOutput("BaseOut"), nullptr) << "names are case-sensitive";
  EXPECT_EQ(n.Title(), "DerivedNode");

  // The capture starts before the node is made, so the error is caught whether making the node or
  // listing its sockets logs it.
  engine::LogCapture cap;
  auto& u = Make<UnregisteredNode>("U");
  EXPECT_TRUE(u.ListAllSockets().empty());
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "node type not registered"));
}

TEST_F(NodeGraphTest, SubGraphPortsAndValuesCrossingThem) {
  auto& graph = Make<NodeGraph>("Graph");
  // Port 1 of the three inputs keeps its empty name. The four named ports give two sockets each,
  // one facing outside and one facing the graph's inner nodes, hence the eight names expected
  // below.
  graph.inputs.resize(3);
  graph.inputs[0].name = "a";
  graph.inputs[2].name = "shared";
  graph.outputs.resize(2);
  graph.outputs[0].name = "b";
  graph.outputs[1].name = "shared";
  EXPECT_EQ(Names(graph.ListAllSockets()), (std::vector<std::string>{"in a", "out a", "in shared", "out shared", "out b", "in b", "out shared",
                                                                     "in shared"}))
      << "an unnamed port has no sockets";
  EXPECT_EQ(graph.ListNodeSockets().size(), 5u) << "the outside shows every port, named or not";
  // "out shared" occurs twice in the list above, and the earlier one, from the input port, wins.
  EXPECT_EQ(graph.GetOutput("shared"), &graph.inputs[2].inputSocket) << "a name used twice resolves to the input's inner side";
  EXPECT_EQ(graph.GetOutput("b"), &graph.outputs[0].output);

  // source -> graph "a" -> (inside) negate -> graph "b" -> sink
  auto& source = Make<Probe>("Source");
  auto& inside = Make<SignalMathNegate>("Inside");
  auto& sink = Make<Probe>("Sink");
  // A port is linked on both sides: its outer socket to the nodes around the graph, its inner one
  // to the nodes within. Inner nodes name the graph itself as their source, just as outer ones do.
  Link(graph.inputs[0].input, source, "out");
  Link(inside.input, graph, "a");
  Link(graph.outputs[0].outputSocket, inside, "output");
  Link(sink.in, graph, "b");
  for (Node* n : std::initializer_list<Node*>{&source, &graph, &inside, &sink}) Activate(*n);
  // The 2 enters by port "a", is negated to -2 and leaves by port "b". No frame or physics step
  // runs in between, so the checks below see only what this call did.
  source.out.SetValue(2);
  EXPECT_FLOAT_EQ(graph.inputs[0].inputSocket.value, 2);
  EXPECT_FLOAT_EQ(inside.output.value, -2);
  EXPECT_FLOAT_EQ(sink.in.value, -2) << "Signal-priority chains run to their end inside the SetValue";
  EXPECT_EQ(sink.runs, 1);
}

TEST_F(NodeGraphTest, NotificationRules) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    float held;       // the output's value (and the input's)
    float set;        // the new value
    bool notified;    // output callbacks ran
    bool dirtied;     // the input's node ran
  };
  const Case cases[] = {
      {"the same value notifies nobody", 1, 1, false, false},
      {"-0 equals 0", 0, -0.0f, false, false},
      {"0 equals -0", -0.0f, 0, false, false},
      {"a new value notifies and dirties", 0, 0.5f, true, true},
      {"NaN never equals the stored value", kNaN, kNaN, true, true},
      {"a value becoming NaN", 1, kNaN, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row gets a new pair of nodes, destroyed at the end of the row, so run counts and held
    // values do not carry over.
    auto& src = Make<Probe>("Src");
    auto& dst = Make<Probe>("Dst");
    Link(dst.in, src, "out");
    Activate(src);
    Activate(dst);
    // Written straight to the fields, which notifies nobody; the SetValue below is then the only
    // change that can count.
    src.out.value = c.held;
    dst.in.value = c.held;
    int notified = 0;
    src.out.onValueChanged.Subscribe([&](float) { ++notified; });
    src.out.SetValue(c.set);
    EXPECT_EQ(notified > 0, c.notified);
    EXPECT_EQ(dst.runs > 0, c.dirtied);
    if (c.dirtied) {
      // NaN compares unequal even to itself, so that row needs isnan to confirm the value arrived.
      EXPECT_TRUE(std::isnan(c.set) ? std::isnan(dst.in.value) : dst.in.value == c.set);
    }
    engine.DestroyImmediate(src.GetObject());
    engine.DestroyImmediate(dst.GetObject());
  }
}

// The comparison is made twice, by the output against its own value and by the input against its
// own. Setting 5 changes the output, but the input already holds 5 and its node stays idle; 6
// differs at both and runs it once.
TEST_F(NodeGraphTest, AnInputAlreadyHoldingTheNewValueDoesNotDirtyItsNode) {
  auto& src = Make<Probe>("Src");
  auto& dst = Make<Probe>("Dst");
  Link(dst.in, src, "out");
  dst.in.value = 5;  // as stored by the scene
  Activate(src);
  Activate(dst);
  EXPECT_FLOAT_EQ(dst.in.value, 5) << "activation does not take the output's value";
  src.out.SetValue(5);
  EXPECT_EQ(dst.runs, 0);
  src.out.SetValue(6);
  EXPECT_EQ(dst.runs, 1);
  EXPECT_FLOAT_EQ(dst.in.value, 6);
}

TEST_F(NodeGraphTest, ActivationSubscribesInOrderAndDeactivationMissesChanges) {
  std::vector<std::string> log;
  auto& src = Make<Probe>("Src");
  auto& first = Make<Probe>("First");
  auto& second = Make<Probe>("Second");
  first.log = second.log = &log;
  Link(first.in, src, "out");
  Link(second.in, src, "out");
  Activate(src);
  // Activated in the reverse of the order in which they were made and linked, so the expected log
  // can only come from the order of activation.
  Activate(second);
  Activate(first);
  EXPECT_EQ(Node::all, (std::vector<Node*>{&src, &second, &first})) << "in order of activation";
  src.out.SetValue(1);
  EXPECT_EQ(log, (std::vector<std::string>{"Second", "First"})) << "inputs are notified in the order they subscribed";

  second.GetObject().SetActive(false);
  EXPECT_EQ(Node::all, (std::vector<Node*>{&src, &first}));
  src.out.SetValue(2);
  EXPECT_FLOAT_EQ(second.in.value, 1) << "an inactive node misses changes";
  second.GetObject().SetActive(true);
  EXPECT_FLOAT_EQ(second.in.value, 1) << "and does not catch up on activation";
  src.out.SetValue(3);
  EXPECT_FLOAT_EQ(second.in.value, 3);
}

TEST_F(NodeGraphTest, BrokenLinksStaySilentAndResetToTheInitialValue) {
  auto& src = Make<Probe>("Src");
  auto& wrongName = Make<Probe>("WrongName");
  auto& noNode = Make<Probe>("NoNode");
  auto& gone = Make<Probe>("Gone");
  auto& doomed = Make<Probe>("Doomed");
  // Three ways to break a link: a socket name in the wrong case, a name without a node, and a
  // source destroyed after the input was activated.
  Link(wrongName.in, src, "Out");
  noNode.in.connectedSocket = "out";
  Link(gone.in, doomed, "out");
  for (Probe* p : {&wrongName, &noNode, &gone}) p->in.initialValue = 0.25f;
  for (Probe* p : {&src, &wrongName, &noNode, &doomed, &gone}) Activate(*p);
  engine.DestroyImmediate(doomed.GetObject());
  EXPECT_EQ(wrongName.in.GetConnectedOutput(), nullptr);
  EXPECT_EQ(gone.in.GetConnectedOutput(), nullptr);
  src.out.SetValue(1);
  EXPECT_EQ(wrongName.runs, 0);
  for (Probe* p : {&wrongName, &noNode, &gone}) {
    // Set by hand to something other than 0.25, so the check proves that the reset wrote the
    // initial value.
    p->in.value = 9;
    p->ResetInputs();
    EXPECT_FLOAT_EQ(p->in.value, 0.25f) << p->GetObject().Name();
    EXPECT_EQ(p->runs, 0) << "resets are silent";
  }
}

TEST_F(NodeGraphTest, SilentSocketResets) {
  auto& src = Make<Probe>("Src");
  auto& dst = Make<Probe>("Dst");
  Link(dst.in, src, "out");
  Activate(src);
  Activate(dst);
  src.out.SetValue(4);
  src.out.initialValue = 1;
  int notified = 0;
  src.out.onValueChanged.Subscribe([&](float) { ++notified; });
  // The output drops from 4 to 1 without telling its input, which still holds 4 until its own node
  // resets its inputs. Resetting inputs before outputs would therefore pick up the old 4.
  src.ResetOutputs();
  EXPECT_FLOAT_EQ(src.out.value, 1);
  EXPECT_EQ(notified, 0);
  EXPECT_FLOAT_EQ(dst.in.value, 4);
  dst.ResetInputs();
  EXPECT_FLOAT_EQ(dst.in.value, 1) << "an input takes its linked output's value";
  // The one run comes from the SetValue(4) above.
  EXPECT_EQ(dst.runs, 1) << "without running the node again";
}

TEST_F(NodeGraphTest, ConnectAndTheExecutionPortRules) {
  auto& src = Make<Probe>("Src");
  auto& dst = Make<Probe>("Dst");
  (void)src.ListAllSockets();
  dst.in.Connect(&src.out);
  EXPECT_EQ(dst.in.connectedNode.Get(), &src);
  EXPECT_EQ(dst.in.connectedSocket, "out");
  // Connecting to null clears both halves of the link, the node and the socket name.
  dst.in.Connect(nullptr);
  EXPECT_EQ(dst.in.connectedNode.Get(), nullptr);
  EXPECT_EQ(dst.in.connectedSocket, "");

  // These sockets belong to no node; CanConnect decides from the kinds of the two sockets alone. A
  // plain input takes a plain output or null but no entry, while an exit takes an entry and
  // refuses the other two.
  NodeEntry entry;
  NodeInput plain;
  NodeExit exit;
  EXPECT_TRUE(plain.CanConnect(&src.out));
  EXPECT_FALSE(plain.CanConnect(&entry));
  EXPECT_TRUE(plain.CanConnect(nullptr));
  EXPECT_FALSE(exit.CanConnect(&src.out));
  EXPECT_TRUE(exit.CanConnect(&entry));
  EXPECT_FALSE(exit.CanConnect(nullptr));
  // An entry refuses activation with an exception, so a caller cannot miss it.
  EXPECT_THROW(entry.OnActivated(), std::logic_error);
}
