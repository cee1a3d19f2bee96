// Matching men to the database tables, opening the files, the table set-up of a position and
// the start-up check of the database directory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "base/run_flags.h"
#include "eg_board.h"
#include "eg_front.h"
#include "eg_probe.h"
#include "eg_state.h"
#include "eg_tables.h"
#include "egdb_support.h"
#include "message_catcher.h"
#include "process_driver.h"
#include "program_output.h"
#include "scripted_input.h"

namespace fs = std::filesystem;

namespace {

int reader_sq(const char* name) { return (8 - (name[1] - '0')) * 8 + (name[0] - 'a'); }

class Tables : public testing::Test {
 protected:
  void SetUp() override {
    saved_protocol_ = protocol_mode;
    protocol_mode = 1;  // no prompts
    reset_reader(egdb_dir());
  }
  void TearDown() override {
    eg_reset();
    protocol_mode = saved_protocol_;
  }
  void use_dir(const std::string& dir) { reset_reader(dir); }
  int saved_protocol_ = 0;
};

TEST_F(Tables, QueenAgainstRookIsLookedUpInRowThree) {
  set_reader_fen("8/8/8/3k4/8/8/7r/K1Q5 b - - 0 1");
  EXPECT_EQ(eg_probe(), EG_NOT_IN_TABLE);  // the test file has no four-men entries
  const etab& t = etabs[0];
  EXPECT_EQ(t.piece[2], EG_WQ);
  EXPECT_EQ(t.piece[3], EG_WR);
  EXPECT_EQ(t.piece[4], EG_BR);
  EXPECT_NE(t.huff, nullptr);
  EXPECT_EQ(eg_s3, eg_wk);  // the empty White-rook slot stands on the White king's square
  EXPECT_EQ(eg_s2, reader_sq("c1"));
  EXPECT_EQ(eg_s4, reader_sq("h2"));
}

TEST_F(Tables, TwoEqualMenTakeTheSlotsInSquareOrder) {
  etab t{{EG_WK, EG_BK, EG_WQ, EG_WQ, EG_BQ}, 2, 0, nullptr};
  int pieces[4] = {EG_WQ, EG_BK, EG_WQ, EG_WK}, squares[4] = {5, 12, 40, 60};
  ASSERT_EQ(eg_matchtab(&t, pieces, squares, 4), 1);
  EXPECT_EQ(eg_s2, 5);
  EXPECT_EQ(eg_s3, 40);
  EXPECT_EQ(eg_s4, 60);
  int three[3] = {EG_WQ, EG_WQ, EG_WQ};
  EXPECT_EQ(eg_matchtab(&t, three, squares, 3), 0);
}

TEST_F(Tables, PawnTableNeedsItsPawn) {
  etab t{{EG_WK, EG_BK, EG_WP, EG_WQ, EG_BQ}, 4, 0, nullptr};
  int pieces[3] = {EG_BK, EG_WQ, EG_WK}, squares[3] = {3, 20, 50};
  EXPECT_EQ(eg_matchtab(&t, pieces, squares, 3), 0);
  int with_pawn[3] = {EG_BK, EG_WP, EG_WK};
  EXPECT_EQ(eg_matchtab(&t, with_pawn, squares, 3), 1);
  etab kings{{EG_WK, EG_BK, EG_WQ, EG_WQ, EG_BQ}, 2, 0, nullptr};
  int one_king[2] = {EG_WQ, EG_WK};
  EXPECT_EQ(eg_matchtab(&kings, one_king, squares, 2), 0);  // both kings are needed
}

TEST_F(Tables, MissingFileIsTriedInEveryRowAndTheFirstVolumesAreAskedFor) {
  MessageCatcher c;
  set_reader_fen("8/8/8/3k4/8/8/n7/K1BN4 b - - 0 1");
  EXPECT_EQ(getetabs(), 0);
  EXPECT_EQ(count_of(c.logged(), "could not open BN_N.G"), 3) << c.logged();
  EXPECT_STREQ(eg_msg, "Datei BN_N.G nicht gefunden, Bitte Volume 1 2 einlegen");
  EXPECT_LT(eg_material[11].type, 0);
  EXPECT_LT(eg_material[34].type, 0);
  EXPECT_LT(eg_material[60].type, 0);
  EXPECT_EQ(eg_missing, 3);
  eg_closeall();
  EXPECT_GT(eg_material[11].type, 0);
}

TEST_F(Tables, TheSecondPassFirstFailureIsTheMessage) {
  // Rotated, the men want NN_Q (volume 3); unrotated, Q_NN (volumes 1, then 4).
  MessageCatcher c;
  set_reader_fen("8/8/8/3k4/8/8/n7/K1Qn4 b - - 0 1");
  EXPECT_EQ(getetabs(), 0);
  EXPECT_NE(c.logged().find("could not open NN_Q.G"), std::string::npos);
  EXPECT_STREQ(eg_msg, "Datei Q_NN.G nicht gefunden, Bitte Volume 1 einlegen");
}

TEST_F(Tables, MaterialWithoutARowIsSorry) {
  set_reader_fen("QQQ5/8/8/8/8/8/8/K6k b - - 0 1");
  EXPECT_EQ(getetabs(), 0);
  EXPECT_EQ(eg_matched, 0);
  EXPECT_STREQ(eg_msg, "Sorry, wD wD wD wK sK nicht in Liste!");
  EXPECT_LE(std::strlen(eg_msg), 79u);
}

TEST_F(Tables, SixMenAreNoValue) {
  set_reader_fen("QQ6/8/8/8/8/8/6qq/K6k b - - 0 1");
  EXPECT_EQ(getetabs(), EG_NO_VALUE);
  EXPECT_EQ(eg_probe(), EG_NO_VALUE);
  EXPECT_EQ(etabs[0].type, 0);
}

// A copy of a test file under another name, in a directory of the test.
void copy_as(const std::string& name, const fs::path& to) {
  fs::create_directories(to.parent_path());
  fs::copy_file(egdb_dir() + name, to, fs::copy_options::overwrite_existing);
}

struct CaseCase {
  const char* name;
  const char* real_dir;   // the directory as it is on disk
  const char* given_dir;  // the directory as the reader is told
  const char* file;       // the file's name on disk
};
void PrintTo(const CaseCase& c, std::ostream* out) { *out << c.name; }

const CaseCase case_cases[] = {
    {"ExactName", "db", "db", "QQ_Q.G"},
    {"LowerCaseFile", "db", "db", "qq_q.g"},
    {"LowerCaseFileInAMixedCaseDirectory", "Mixed/DB", "Mixed/DB", "qq_q.g"},
    {"LowerCaseDirectoryAndFile", "lower", "LOWER", "qq_q.g"},
};

class FileNameCase : public Tables, public testing::WithParamInterface<CaseCase> {};

TEST_P(FileNameCase, IsFound) {
  const CaseCase& c = GetParam();
  // A directory whose whole path is in lower case, so that lowering it finds it again.
  fs::path dir = fs::temp_directory_path() / ("mirkol-egdb-" + std::to_string(getpid()));
  fs::remove_all(dir);
  copy_as("QQ_Q.G", dir / c.real_dir / c.file);
  use_dir((dir / c.given_dir).string() + "/");
  set_reader_fen("8/8/8/8/8/2K5/1Q6/k7 b - - 0 1");
  EXPECT_EQ(eg_probe(), 10);  // mated
  EXPECT_EQ(eg_opened, 1);
  eg_reset();
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Names, FileNameCase, testing::ValuesIn(case_cases),
                         [](const testing::TestParamInfo<CaseCase>& p) { return std::string(p.param.name); });

TEST_F(Tables, JoinedPathOverTheLimitIsMissing) {
  TempDir dir;
  // Directories whose path with "QQ_Q.G" is 131 characters, and one more.
  std::string base = dir.path.string() + "/";
  std::string fits = base + std::string(131 - base.size() - 7, 'a') + "/";
  std::string over = base + std::string(131 - base.size() - 6, 'b') + "/";
  ASSERT_EQ((fits + "QQ_Q.G").size(), 131u);
  copy_as("QQ_Q.G", fits + "QQ_Q.G");
  copy_as("QQ_Q.G", over + "QQ_Q.G");
  set_reader_fen("8/8/8/8/8/2K5/1Q6/k7 b - - 0 1");
  use_dir(fits);
  EXPECT_EQ(eg_probe(), 10);
  use_dir(over);
  EXPECT_EQ(eg_probe(), EG_NO_VALUE);
  std::string too_long(200, 'c');
  eg_setdir(too_long.c_str());
  EXPECT_EQ(eg_probe(), EG_NO_VALUE);
}

TEST_F(Tables, DamagedFileGivesNoValue) {
  TempDir dir;
  std::string bytes = std::string(12, '\0');  // nkeys 0: refused
  dir.write("QQ_Q.G", bytes);
  use_dir(dir.path.string() + "/");
  set_reader_fen("8/8/8/8/8/2K5/1Q6/k7 b - - 0 1");
  EXPECT_EQ(eg_probe(), EG_NO_VALUE);
  EXPECT_STREQ(eg_msg, "Datei QQ_Q.G nicht gefunden, Bitte Volume 1 einlegen");
}

TEST_F(Tables, SetUpInIcsModeNeverAsks) {
  MessageCatcher c;
  use_dir("/nonexistent/");
  set_reader_fen("8/8/8/8/8/2K5/1Q6/k7 b - - 0 1");
  EXPECT_EQ(eg_setup_tables(), 0);
  EXPECT_NE(c.logged().find("ICS richtige CD fehlt, returning"), std::string::npos);
  // The rotated pass disabled the rows it tried; the first failure of the second pass is shown.
  EXPECT_EQ(c.shown(), "Datei QR_R.G nicht gefunden, Bitte Volume 1 einlegen|");
  EXPECT_EQ(eg_tables_set, 0);
}

TEST_F(Tables, SetUpAtTheConsoleAsksForTheRightCd) {
  MessageCatcher c;
  protocol_mode = 0;
  use_dir("/nonexistent/");
  set_reader_fen("8/8/8/8/8/2K5/1Q6/k7 b - - 0 1");
  {
    ScriptedInput typed("j\nx\n");  // changed the CD (still missing), then gives up
    EXPECT_EQ(eg_setup_tables(), 0);
  }
  EXPECT_EQ(count_of(c.logged(), "could not open QR_R.G"), 2);
  EXPECT_NE(c.logged().find("Nach getinput, eingabe[0] 0x78"), std::string::npos);
  // With the file there, the set-up opens it.
  use_dir(egdb_dir());
  EXPECT_EQ(eg_setup_tables(), 1);
  EXPECT_EQ(eg_tables_set, 1);
  EXPECT_EQ(filefound, 1);
}

// The start-up check of the directory named by EGDB.
class StartupCheck : public Tables {
 protected:
  void TearDown() override {
    unsetenv("EGDB");
    unsetenv("egdb");
    egdb = 1;
    Tables::TearDown();
  }
};

TEST_F(StartupCheck, ReadmeInAnyCaseKeepsTheDatabasesOn) {
  for (const char* readme : {"readme", "README.", "ReadMe"}) {
    TempDir dir;
    dir.touch(readme);
    setenv("EGDB", dir.path.c_str(), 1);
    egdb = 1;
    MessageCatcher c;
    egdb_startup_check();
    EXPECT_EQ(egdb, 1) << readme;
    EXPECT_EQ(std::string(egdb_path), dir.path.string() + "/");
    EXPECT_EQ(c.shown(), "");
  }
}

TEST_F(StartupCheck, WithoutReadmeTheDatabasesGoOff) {
  TempDir dir;
  dir.touch("readme.txt");
  setenv("egdb", dir.path.c_str(), 1);
  MessageCatcher c;
  egdb_startup_check();
  EXPECT_EQ(egdb, 0);
  EXPECT_EQ(c.shown(), "Endspiel-CD nicht gefunden!|");
}

TEST_F(StartupCheck, WithoutTheVariableTheDatabasesGoOffQuietly) {
  MessageCatcher c;
  egdb_startup_check();
  EXPECT_EQ(egdb, 0);
  EXPECT_EQ(c.shown(), "");
  EXPECT_NE(c.logged().find("getenv EGDB 0"), std::string::npos);
}

TEST_F(StartupCheck, OverlongDirectoryIsRefused) {
  std::string dir(140, 'x');
  setenv("EGDB", dir.c_str(), 1);
  MessageCatcher c;
  egdb_startup_check();
  EXPECT_EQ(egdb, 0);
  EXPECT_NE(c.shown(), "");
  EXPECT_STREQ(egdb_path, "");
}

}  // namespace
