// make_egdb DIR: writes the test endgame databases into DIR.
// make_egdb --rules DIR: writes the two rule files into DIR/kqqk/ and DIR/krpkr/.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "egdb_solver.h"
#include "egdb_writer.h"

namespace {

int fail(const std::string& error) {
  std::fprintf(stderr, "make_egdb: %s\n", error.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  bool rules = argc == 3 && std::strcmp(argv[1], "--rules") == 0;
  if (!(argc == 2 || rules) || !*argv[argc - 1]) {
    std::fprintf(stderr, "usage: make_egdb [--rules] DIR\n");
    return 2;
  }
  std::string dir = argv[argc - 1];
  if (dir.back() != '/') dir += '/';
  egdb_fixture::EncodeOptions options;
  options.blocksize = 4096;
  std::string error;
  std::error_code ec;
  if (rules) {
    for (const char* sub : {"kqqk/", "krpkr/"}) std::filesystem::create_directories(dir + sub, ec);
    egdb_fixture::EncodeOptions frequent = options;
    frequent.frequent = 3;  // the rule's most frequent values as special values too
    if (!egdb_fixture::write_kqqk_rule_file(dir + "kqqk/", frequent, error)) return fail(error);
    if (!egdb_fixture::write_krpkr_rule_file(dir + "krpkr/", options, error)) return fail(error);
    std::printf("make_egdb: kqqk/QQ_Q.G krpkr/PR_R.G\n");
    return 0;
  }
  std::filesystem::create_directories(dir, ec);
  egdb_fixture::SolvedEndgames solved = egdb_fixture::solve_endgames();
  for (const std::string& name : egdb_fixture::fixture_files())
    if (!egdb_fixture::write_fixture_file(dir, name, solved, options, error)) return fail(error);
  std::printf("make_egdb: %zu files\n", egdb_fixture::fixture_files().size());
  return 0;
}
