/*
 * Checks what the renderer and the command line do with input they cannot use. The fixture opens a
 * headless context before each test and gathers report lines in a vector, so tests can check both
 * the wording and the number of reports. One test builds a program from a faulty shader, another
 * draws a mesh of an unknown shape and reads the pixels back. The command line test uses no
 * fixture: it runs the executable through the shell and judges it by its exit status and the file
 * it writes.
 */
#include "platform/render/GlProgram.h"
#include "platform/render/HeadlessContext.h"
#include "platform/render/Picture.h"
#include "platform/render/Renderer.h"

#include <cstdlib>
#include <fstream>
#include <sys/wait.h>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace esc {
namespace {

class RendererFaultTest : public ::testing::Test {
protected:
  void SetUp() override {
    Result<std::unique_ptr<HeadlessContext>> opened = HeadlessContext::open();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without an
    // open context.
    ASSERT_TRUE(opened.ok()) << opened.error();
    context = std::move(*opened);
  }
  // Outlives the programs and renderers, which are locals of the test bodies and so are destroyed
  // before the fixture.
  std::unique_ptr<HeadlessContext> context;
  std::vector<std::string> reports;
  RenderReport report = [this](const std::string& line) { reports.push_back(line); };
};

TEST_F(RendererFaultTest, AShaderThatDoesNotBuildReportsItsNameAndTheDriversLog) {
  const GlProgram broken("wobbly", "void main() { gl_Position = vec4(0.0); }", "void main() { nonsense; }", report);
  EXPECT_FALSE(broken.ok());
  ASSERT_EQ(reports.size(), 1u);
  // rfind with position 0 can match only at the start, so this checks the prefix.
  EXPECT_EQ(reports[0].rfind("shader \"wobbly\" (fragment) does not compile: ", 0), 0u) << reports[0];
  EXPECT_NE(reports[0].find("nonsense"), std::string::npos) << "the driver's log names the fault: " << reports[0];
}

// A mesh of a shape the renderer does not know is drawn, in magenta, and reported once.
TEST_F(RendererFaultTest, AnUnknownShapeIsAMagentaStandInReportedOnce) {
  Renderer renderer(report);
  ASSERT_TRUE(renderer.ok());
  RenderSnapshot snapshot;
  snapshot.width = 64;
  snapshot.height = 64;
  snapshot.view.present = true;
  // The left-handed projection looks along +z, so moving the world by +3 puts the origin inside
  // the 0.3 to 100 depth range.
  snapshot.view.view = glm::translate(glm::mat4(1), glm::vec3(0, 0, 3));  // the cube 3 ahead
  snapshot.view.projection = glm::perspectiveLH_NO(glm::radians(60.0f), 1.0f, 0.3f, 100.0f);
  MeshSnapshot mesh;
  mesh.shape = static_cast<MeshShape>(9);
  snapshot.meshes.push_back(mesh);

  // The second frame meets the same bad mesh again, yet the count after the loop must still be
  // one.
  for (int frame = 0; frame < 2; ++frame) {
    const Texture picture = renderPicture(renderer, snapshot, 64, 64);
    // Four bytes a pixel: (32 * 64 + 32) * 4 = 8320 is the red byte, 8321 green and 8322 blue.
    const std::size_t centre = (32u * 64u + 32u) * 4u;
    EXPECT_GT(picture.rgba[centre], 200);
    EXPECT_LT(picture.rgba[centre + 1], 40);
    EXPECT_GT(picture.rgba[centre + 2], 200);
  }
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], "a MeshRenderer names mesh 9, which is not a built-in shape: drawn as a magenta cube");
}

// The command line: its size option and its refusals.
TEST(ShotCommand, WritesThePictureAtTheSizeAskedForAndRefusesBadInput) {
  const std::filesystem::path out = std::filesystem::temp_directory_path() / "escapade-shot-test.png";
  const std::string shot = std::string("'") + ESCAPADE_EXECUTABLE + "' shot ";
  const std::string scenario = "'" + std::string(ESCAPADE_TEST_DATA) + "/pictures/Shapes.scenario' ";
  const auto run = [](const std::string& command) {
    // std::system returns a wait status, not the exit code; a command that did not exit normally
    // becomes -1, which matches no expected code.
    const int status = std::system((command + " > /dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  // A picture left by an earlier run could otherwise pass for this one's.
  std::filesystem::remove(out);
  ASSERT_EQ(run(shot + scenario + "'" + out.string() + "' --size 64x36"), 0);
  // The PNG's header holds its width and height, big-endian, at bytes 16 to 23.
  std::ifstream in(out, std::ios::binary);
  // Starts as zeros, so a file that is too short fails the size checks instead of being read out
  // of bounds.
  std::vector<unsigned char> head(24);
  in.read(reinterpret_cast<char*>(head.data()), 24);
  EXPECT_EQ((head[16] << 24) | (head[17] << 16) | (head[18] << 8) | head[19], 64);
  EXPECT_EQ((head[20] << 24) | (head[21] << 16) | (head[22] << 8) | head[23], 36);

  const struct {
    const char* name;
    std::string arguments;
  } refused[] = {
      {"a size of nothing", scenario + "out.png --size 0x36"},
      {"a size that is not one", scenario + "out.png --size big"},
      {"no picture named", scenario},
      {"a scenario that is not there", "'/nonexistent/none.scenario' '" + out.string() + "'"},
  };
  for (const auto& c : refused) EXPECT_EQ(run(shot + c.arguments), 2) << c.name;
  std::filesystem::remove(out);
}

}  // namespace
}  // namespace esc
