// Mesh files the renderer could not draw sensibly are refused with the line at fault.
#include <gtest/gtest.h>

#include <string>

#include "platform/render/mesh.h"
#include "support/temp_dir.h"

namespace {
using platform::Mesh;

// Feeds small mesh texts to Mesh::Parse and a folder path to Mesh::Load, and checks that both
// refuse with a usable message. A parse error is compared whole, so its wording and its line
// number, counted from 1, are part of what is held fixed here. For the folder only a fragment is
// looked for, as the rest of the message is left open.
TEST(MeshFile, BadRecordsAreRefusedWithTheirLine) {
  struct Case {
    const char* what;
    const char* text;
    const char* error;
  };
  // Face indices count from 1 and are checked against the positions read so far, so "f 1 2 3"
  // after two v records fails on 3.
  const Case cases[] = {
      {"an index past the positions", "v 0 0 0\nv 1 0 0\nf 1 2 3\n",
       "line 3: position 3 does not exist (2 so far)"},
      {"an index of 0", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 2\n",
       "line 4: position 0 does not exist (3 so far)"},
      {"a negative index", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 -3\n",
       "line 4: position -3 does not exist (3 so far)"},
      {"an index too large for a number", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 99999999999999999999\n",
       "line 4: a face needs three or four position numbers"},
      {"a fractional index", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3.5\n",
       "line 4: a face needs three or four position numbers"},
      {"a position far beyond any model", "v 0 0 3e38\n",
       "line 1: a coordinate is beyond +-100000"},
      {"a position with a fourth number", "v 0 0 0 1\n", "line 1: a position needs three numbers"},
      {"a colour beyond 0 … 1", "c 0 2 0\n", "line 1: colour channels are between 0 and 1"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Mesh::Parse(c.text, error)) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
  }
}

TEST(MeshFile, AFolderIsNotAMeshFile) {
  testsupport::TempDir dir;
  std::string error;
  EXPECT_FALSE(Mesh::Load(dir.Path().string(), error));
  EXPECT_NE(error.find("is a folder"), std::string::npos) << error;
}

}  // namespace
