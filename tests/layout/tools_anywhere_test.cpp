// Every tool finds its data files in its own directory, whatever the working directory is and
// however the tool was named on the command line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "process_driver.h"

namespace {

struct ToolCase {
  const char* name;
  std::vector<std::string> args;
  const char* expected;  // a piece of the output that only a working run prints
};

// Each row keeps the work small and names a text that comes with the result. For perft that is the
// known count of 197281 leaf nodes at depth 4 from the start position.
const ToolCase tool_cases[] = {
    {"perft", {"4"}, "nodes 197281"},
    {"perft_bench", {"3", "2"}, "total"},
    {"search_bench", {"2"}, "(depth 2)"},
    {"eval_bench", {"1"}, "checksum"},
    {"tb_bench", {"2"}, "total"},
};

void PrintTo(const ToolCase& c, std::ostream* out) { *out << c.name; }

class ToolsAnywhere : public testing::TestWithParam<ToolCase> {};

TEST_P(ToolsAnywhere, RunsFromAForeignDirectory) {
  const ToolCase& c = GetParam();
  TempDir dir;
  // The working directory is a new temporary one, so a data file looked up relative to it would
  // not be found.
  RunResult r = run_program(program_path(c.name), c.args, "", dir.path.string(), 60000);
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_NE(r.out.find(c.expected), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("can't open"), std::string::npos) << r.out;
}

TEST_P(ToolsAnywhere, RunsByARelativePath) {
  const ToolCase& c = GetParam();
  std::filesystem::path bin(program_path(c.name));
  // The program is started from the directory above its own. For /x/build/bin/perft the working
  // directory is /x/build and the command is "bin/perft", so the path holds a directory but is not
  // absolute.
  std::string above = bin.parent_path().parent_path().string();
  std::string relative = bin.parent_path().filename().string() + "/" + c.name;
  RunResult r = run_program(relative, c.args, "", above, 60000);
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_NE(r.out.find(c.expected), std::string::npos) << r.out;
}

// The generator makes the tool's name the last part of the test name, so a failure names the tool
// instead of an index.
INSTANTIATE_TEST_SUITE_P(Tools, ToolsAnywhere, testing::ValuesIn(tool_cases),
                         [](const testing::TestParamInfo<ToolCase>& param) { return std::string(param.param.name); });

TEST(ToolsAnywhere, EngineStartsFromAForeignDirectory) {
  TempDir dir;
  // The engine takes its commands from standard input, and the closing "quit" lets it end before
  // the timeout.
  RunResult r = run_program(program_path("MirkolUCI"), {}, "uci\nisready\nquit\n", dir.path.string(), 30000);
  EXPECT_NE(r.out.find("readyok"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("can't open"), std::string::npos) << r.out;
}

}  // namespace
