// Content checks of paths and the paths manager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "paths/path_handler.h"
#include "paths/paths_manager.h"
#include "paths/paths_test_support.h"

namespace pathstest {
namespace {
using namespace platform;
using paths::PathHandler;
using paths::PathNode;
using Curve = paths::PathNodeBezierType;

// Feeds deliberately broken path and manager setups to CheckConfiguration and compares the
// complete list of messages it appends, so a surplus message fails a case just as a lacking one
// does. The first two tests build objects directly and call the check by hand. The last one goes
// through scene loading instead, where the same kind of message must come back with the object's
// place in the scene put in front. Paths used as connection targets are made first, because the
// case tables hold pointers to them.
class PathConfigurationTest : public PathsTest {};

TEST_F(PathConfigurationTest, PathHandlerProblems) {
  PathHandler* other = MakePath("Other", {Node({0, 0, 0}), Node({0, 0, 2})});
  PathHandler* hollow = MakePath("Hollow", {});
  struct Case {
    const char* name;
    std::vector<PathNode> nodes;
    std::vector<std::string> problems;
  };
  // The node is taken by value, so each use gives the case its own copy and leaves the nodes named
  // outside the table, such as slow, without a connection.
  auto withSection = [](PathNode node, PathHandler* section) {
    node.connectedPaths.push_back({section, 0.0f});
    return node;
  };
  PathHandler* self = MakePath("Self", {}, paths::PathType::CharacterPath, {}, false);
  PathNode slow = Node({0, 0, 5});
  slow.speedMultiplier = 0.0f;
  // The node counts follow from the curve: a cubic segment takes its start plus three nodes, so
  // one starting at node 3 needs node 6, while five nodes end at node 4. The well-formed case puts
  // sections on a linear start and on the last node, the two places where they are allowed.
  const Case cases[] = {
      {"a well-formed mixed path",
       {withSection(Node({0, 0, 0}), other), Node({0, 0, 1}, Curve::QuadraticCurve),
        Node({1, 0, 2}), Node({0, 0, 3}), withSection(Node({0, 0, 4}), other)},
       {}},
      {"a cubic segment running past the last node",
       {Node({0, 0, 0}), Node({0, 0, 1}), Node({0, 0, 2}), Node({0, 0, 3}, Curve::CubicCurve),
        Node({0, 0, 4})},
       {"field \"pathNodes\": 5 nodes do not close the last segment (a cubic segment from node 3 "
        "needs nodes up to 6)"}},
      {"no nodes", {}, {"field \"pathNodes\": 0 nodes (a path needs at least two)"}},
      {"one node: a path of no length, over the line at once",
       {Node({0, 0, 0})},
       {"field \"pathNodes\": 1 node (a path needs at least two)"}},
      {"an unknown curve type",
       {Node({0, 0, 0}, static_cast<Curve>(7)), Node({0, 0, 1})},
       {"field \"pathNodes[0].bezierType\": unknown curve type 7"}},
      {"a speed multiplier of 0",
       {Node({0, 0, 0}), slow},
       {"field \"pathNodes[1].speedMultiplier\": must be above 0, got 0"}},
      {"a connection naming no path",
       {withSection(Node({0, 0, 0}), nullptr), Node({0, 0, 1})},
       {"field \"pathNodes[0].connectedPaths[0].connectedPath\": names no path"}},
      {"a connection to the path itself",
       {withSection(Node({0, 0, 0}), self), Node({0, 0, 1})},
       {"field \"pathNodes[0].connectedPaths[0].connectedPath\": names this path itself"}},
      {"a connection to a path without nodes",
       {Node({0, 0, 0}), withSection(Node({0, 0, 1}), hollow)},
       {"field \"pathNodes[1].connectedPaths[0].connectedPath\": names a path with no nodes"}},
      {"a section after a curve's start",
       {withSection(Node({0, 0, 0}, Curve::QuadraticCurve), other), Node({1, 0, 1}),
        Node({0, 0, 2})},
       {"field \"pathNodes[0].connectedPaths\": a section can only follow a node that starts a "
        "linear segment or ends "
        "the path (this node starts a quadratic segment)"}},
      {"a section on a curve handle",
       {Node({0, 0, 0}, Curve::QuadraticCurve), withSection(Node({1, 0, 1}), other),
        Node({0, 0, 2})},
       {"field \"pathNodes[1].connectedPaths\": a section can only follow a node that starts a "
        "linear segment or ends "
        "the path (this node is a curve handle)"}},
  };
  for (const Case& c : cases) {
    // One path is refilled for each case instead of making a new one, because the case of a path
    // connected to itself needs the pointer before the table is built.
    self->pathNodes = c.nodes;
    std::vector<std::string> problems;
    self->CheckConfiguration(problems);
    EXPECT_EQ(problems, c.problems) << c.name;
  }
}

TEST_F(PathConfigurationTest, ManagerProblems) {
  PathHandler* path = MakePath("Main", {Node({0, 0, 0}), Node({0, 0, 2})});
  struct Case {
    std::vector<Ref<PathHandler>> masters;
    std::vector<std::string> problems;
  };
  // Only the first entry has to be filled: an empty entry after a valid first one gives no
  // message.
  const Case cases[] = {
      {{}, {"field \"masterPaths\": no master path (the player's path must come first)"}},
      {{nullptr, path}, {"field \"masterPaths[0]\": empty (the player's path must come first)"}},
      {{path, nullptr}, {}},
  };
  Object* object = Object::Create("Paths");
  object->SetActive(false);  // checked, never brought to life
  auto* manager = object->AddComponent<paths::PathsManager>();
  for (const Case& c : cases) {
    manager->masterPaths = c.masters;
    // A fresh list for each case, since the check adds to the list it is handed.
    std::vector<std::string> problems;
    manager->CheckConfiguration(problems);
    EXPECT_EQ(problems, c.problems);
  }
}

// A scene with a path that breaks the node count does not load, and says where.
TEST_F(PathConfigurationTest, BadPathStopsTheSceneLoading) {
  // A quadratic segment from node 0 needs nodes up to 0 + 2 = 2, but these two nodes end at 1.
  WriteScene("Bad", R"({"objects": [{"name": "Course", "children": [{"name": "Path", "components": [
    {"type": "PathHandler", "fields": {"pathNodes": [
      {"localPosition": [0, 0, 0], "bezierType": "QuadraticCurve"}, {"localPosition": [0, 0, 1]}]}}]}]}]})");
  const std::string error = engine->LoadSceneNow("Bad");
  EXPECT_NE(error.find("object \"Course/Path\", component PathHandler: field \"pathNodes\": 2 "
                       "nodes do not close the "
                       "last segment (a quadratic segment from node 0 needs nodes up to 2)"),
            std::string::npos)
      << error;
  // The failed load must not leave a half-built path behind in the world.
  EXPECT_TRUE(FindObjectsOfType<PathHandler>().empty());
}

}  // namespace
}  // namespace pathstest
