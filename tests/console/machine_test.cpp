// The machine description: NODE and PROZESSOR name the machine and processor (cut, control
// bytes made '?'), the system's own calls give the rest; the xboard greeting and the log
// header carry them.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>

#include "console_session.h"
#include "shared/machine_info.h"

namespace {

// "Linux 6.1": the system's name and the first two numbers of its release.
std::string system_text() {
  struct utsname u;
  uname(&u);
  int major = 0, minor = 0;
  // Scanning stops after the second number, so "6.1.0-18-amd64" gives 6 and 1.
  std::sscanf(u.release, "%d.%d", &major, &minor);
  return std::string(u.sysname) + " " + std::to_string(major) + "." + std::to_string(minor);
}

// The zeroed buffer is one byte longer than gethostname may fill, so the name stays terminated.
// The cut to 31 bytes matches the limit that LongNamesAreCut expects for NODE.
std::string host() {
  char name[256] = {};
  gethostname(name, sizeof name - 1);
  return std::string(name).substr(0, 31);
}

// An empty machine stands for this computer's host name, which the test looks up when it runs.
struct MachineCase {
  const char* name;
  std::vector<std::string> env;  // env(1) arguments: "-u NAME" pairs or NAME=VALUE
  std::string machine, processor;
};
// GoogleTest finds this overload by argument lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const MachineCase& c, std::ostream* out) { *out << c.name; }

class Greeting : public ::testing::TestWithParam<MachineCase> {};

TEST_P(Greeting, AndLogHeaderNameTheMachine) {
  const MachineCase& c = GetParam();
  TempDir dir;
  // Must be in the working directory before the engine starts, because the test reads the log
  // header afterwards.
  dir.write("mirkol.rc", "logfile=true\n");
  // env takes its options and assignments first and runs the first argument that is neither, so
  // the engine path has to follow them. Each case sets or unsets both variables, which keeps the
  // tester's own values out.
  std::vector<std::string> args = c.env;
  args.push_back(engine_path());
  args.push_back("ics");
  RunResult r = run_program("/usr/bin/env", args, "quit\n", dir.path.string());
  EXPECT_EQ(r.exit_code, 0);
  std::string expected_machine = c.machine.empty() ? host() : c.machine;
  EXPECT_NE(r.out.find("\ntellics kibitz Mirkol Version 3.61 on " + expected_machine + " " + c.processor + " under " +
                       system_text() + "\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(main_log(dir).find("MIRKOLUCI Version 3.61 laeuft auf " + expected_machine + " \n  " + c.processor +
                               " unter " + system_text() + "\n"),
            std::string::npos)
      << main_log(dir);
}

// In "x\ty\r" the inner tab becomes '?' while the carriage return at the end is dropped, which
// gives "x?y". The literal "\x1b" "c" is split because c is a hex digit and would otherwise join
// the escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, Greeting,
    ::testing::Values(MachineCase{"BothSet", {"NODE=box", "PROZESSOR=Athlon"}, "box", "Athlon"},
                      MachineCase{"NeitherSet", {"-u", "NODE", "-u", "PROZESSOR"}, "", "PC"},
                      MachineCase{"LongNamesAreCut",
                                  {"NODE=" + std::string(40, 'n'), "PROZESSOR=" + std::string(70, 'p')},
                                  std::string(31, 'n'), std::string(63, 'p')},
                      MachineCase{"ControlBytesBecomeMarks", {"NODE=a\nb\x1b" "c", "PROZESSOR=x\ty\r"}, "a?b?c", "x?y"}),
    [](const ::testing::TestParamInfo<MachineCase>& p) { return std::string(p.param.name); });

// A release without two leading numbers gives "0.0" as a whole: "6" does not become "6.0", and a
// negative first number is refused too.
TEST(ReleaseVersion, TakesTheFirstTwoNumbers) {
  struct {
    const char* release;
    const char* version;
  } cases[] = {{"6.1.0-18-amd64", "6.1"}, {"5.10", "5.10"}, {"4.19.0", "4.19"}, {"6", "0.0"}, {"", "0.0"},
               {"x.y", "0.0"}, {"-1.2", "0.0"}};
  for (const auto& c : cases) {
    char out[32];
    release_version(c.release, out, sizeof out);
    EXPECT_STREQ(out, c.version) << c.release;
  }
}

TEST(ProcessorFamily, FollowsTheMachineType) {
  struct {
    const char* machine;
    const char* family;
  } cases[] = {{"i386", "i386"}, {"i486", "i486"}, {"i586", "i586"}, {"i686", "i586"},
               {"x86_64", "i586"}, {"aarch64", "???"}, {"", "???"}};
  for (const auto& c : cases) EXPECT_STREQ(family_of_machine(c.machine), c.family) << c.machine;
}

TEST(Sysinfo, CountsTheProcessorsUnlessProzessorIsSet) {
  // The affinity mask holds the processors this process may run on, which can be fewer than the
  // machine has.
  cpu_set_t set;
  CPU_ZERO(&set);
  ASSERT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
  struct utsname u;
  uname(&u);

  unsetenv("PROZESSOR");
  processor_count = 0;
  sysinfo();
  EXPECT_EQ(processor_count, CPU_COUNT(&set));
  EXPECT_STREQ(processor_family, family_of_machine(u.machine));
  EXPECT_STREQ(processor_name, "PC");
  EXPECT_EQ(nt_family, 1);

  setenv("PROZESSOR", "Athlon", 1);
  // 7 is a marker: it is still there after the call, so sysinfo() leaves the count alone when
  // PROZESSOR is set.
  processor_count = 7;
  sysinfo();
  EXPECT_EQ(processor_count, 7);
  EXPECT_STREQ(processor_family, "386");
  EXPECT_STREQ(processor_name, "Athlon");
  // The environment belongs to the whole test process, so the variable must not stay set for later
  // tests.
  unsetenv("PROZESSOR");
}

}  // namespace
