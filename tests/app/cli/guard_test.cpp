// Tests of the output guard of every command: an output that names a file the run reads
// (the document, the template, the profile) or another output of the same run is refused
// with exit 2 before anything runs, whatever the spelling (another path, a link, a hard
// link, a linked directory) and wherever the option stands; nothing on disk changes.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "app/cli/cli.h"
#include "docx_fixture.h"
#include "fake_engines.h"

namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

// Every file under `dir` with its bytes; links are listed as their target.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
  // The map is ordered by path, so two snapshots can be compared directly whatever order the
  // directory is read in.
  std::map<std::string, std::string> files;
  // By default this iterator does not descend into linked directories, so files under `sub` are
  // listed once and `sublink` appears as a link.
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    // Must come before the regular-file test, which follows links: a link to a document would
    // otherwise be recorded as the document's bytes, and replacing the link by a copy would go
    // unnoticed.
    if (e.is_symlink()) {
      files[e.path().string()] = "-> " + fs::read_symlink(e.path()).string();
    } else if (e.is_regular_file()) {
      files[e.path().string()] = fileio::read_file(e.path());
    }
  }
  return files;
}

// Builds a tree in which one document can be reached under several names: its own, a symbolic link
// and a hard link. The template gets a hard link as well, and `sub` can be reached through
// `sublink`.
struct GuardTest : ::testing::Test {
  testsupport::TempDir dir;
  // Only joins names, so it serves equally for files that don't exist, such as `o.docx` or
  // `sub/a.docx`.
  std::string at(const std::string& name) const { return (dir / name).string(); }

  GuardTest() {
    fileio::write_file_atomic(dir / "论文.docx", "THESIS REFS");
    fileio::write_file_atomic(dir / "模板.docx", "TEMPLATE");
    fileio::write_file_atomic(dir / "p.json", "{}");
    fs::create_symlink(dir / "论文.docx", dir / "link.docx");
    // A hard link needs its target to exist already. Resolving the path can't expose it, since
    // both names are equally real; the guard has to compare the identity of the files.
    fs::create_hard_link(dir / "论文.docx", dir / "hard.docx");
    fs::create_hard_link(dir / "模板.docx", dir / "tpl_hard.docx");
    fs::create_directory(dir / "sub");
    // Lets a file that does not exist yet have two spellings: `sub/new.docx` and
    // `sublink/new.docx` would be created in the same place.
    fs::create_directory_symlink(dir / "sub", dir / "sublink");
  }
};

TEST_F(GuardTest, OutputsNamingWhatTheRunReadsOrWritesAreRefused) {
  // The argument right after the command word is always taken as the document, so an option
  // standing there is itself reported as not found. In the linked-directory case the input
  // `sub/a.docx` does not exist, yet the clash is what gets reported, so names are compared before
  // existence. A clash on `--json-out` likewise comes before the complaint about a missing
  // `--out`, because an error payload can be written to that file too.
  const struct { const char* name; Args argv; std::string error_start; } CASES[] = {
      {"check: --json-out before the document", {"check", "--json-out", at("论文.docx")}, "not found: --json-out"},
      {"check: --profile and --json-out before the document",
       {"check", "--profile", at("p.json"), "--json-out", at("论文.docx")}, "not found: --profile"},
      {"check: --json-out is a link to the document", {"check", at("论文.docx"), "--json-out", at("link.docx")},
       "--json-out names the input: "},
      {"check: --json-out is a hard link to the document", {"check", at("论文.docx"), "--json-out", at("hard.docx")},
       "--json-out names the input: "},
      {"check: --json-out is the profile by another spelling",
       {"check", at("论文.docx"), "--json-out", (dir / "sub" / ".." / "p.json").string(), "--profile", at("p.json")},
       "--json-out names the profile: "},
      {"fix: --json-out before the document", {"fix", "--json-out", at("论文.docx"), "--out", at("o.docx")},
       "not found: --json-out"},
      {"fix: --out is the profile", {"fix", at("论文.docx"), "--out", at("p.json"), "--profile", at("p.json")},
       "--out names the profile: "},
      {"fix: --refs-out is the profile",
       {"fix", at("论文.docx"), "--refs-out", at("p.json"), "--out", at("o.docx"), "--profile", at("p.json")},
       "--refs-out names the profile: "},
      {"fix: --out is a hard link to the input", {"fix", at("论文.docx"), "--out", at("hard.docx")},
       "--out names the input: "},
      {"fix: --out is a link to the input", {"fix", at("link.docx"), "--out", at("论文.docx")},
       "--out names the input: "},
      {"fix: --out through a linked directory", {"fix", at("sub/a.docx"), "--out", at("sublink/a.docx")},
       "--out names the input: "},
      {"fix: --json-out is --out", {"fix", at("论文.docx"), "--out", at("o.docx"), "--json-out", at("o.docx")},
       "--json-out names --out: "},
      {"fix: --json-out is the default references copy",
       {"fix", at("论文.docx"), "--json-out", at("o_refs.docx"), "--out", at("o.docx")},
       "--json-out names the references copy: "},
      {"fix: --refs-out is --out through a linked directory",
       {"fix", at("论文.docx"), "--out", at("sub/new.docx"), "--refs-out", at("sublink/new.docx")},
       "--refs-out names --out: "},
      {"fix: --json-out is the input while --out is missing", {"fix", at("论文.docx"), "--json-out", at("论文.docx")},
       "--json-out names the input: "},
      {"fix: --json-out is the profile",
       {"fix", at("论文.docx"), "--json-out", at("p.json"), "--out", at("o.docx"), "--profile", at("p.json")},
       "--json-out names the profile: "},
      {"profile: --out before the template", {"profile", "--out", at("p.json"), at("模板.docx")}, "not found: --out"},
      {"profile: --out is a hard link to the template", {"profile", at("模板.docx"), "--out", at("tpl_hard.docx")},
       "--out names the template: "},
      {"profile: --json-out is --out",
       {"profile", at("模板.docx"), "--out", at("new.json"), "--json-out", at("sub/../new.json")},
       "--json-out names --out: "},
      {"profile: --json-out is the template while --out is missing",
       {"profile", at("模板.docx"), "--json-out", at("模板.docx")}, "--json-out names the template: "},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    // A new record for each case, so a call made in one can't be blamed on another.
    auto calls = std::make_shared<fakes::Calls>();
    const engine::Runner runner(fakes::engines(calls));
    std::ostringstream out, err;
    // Taken again for each case, just before the command, so that the comparison below covers this
    // run alone.
    const auto before = snapshot(dir.path());
    EXPECT_EQ(cli::run(c.argv, {runner, out, err}), 2);
    const Json p = Json::parse(out.str());
    // Just "ok", "cmd" and "error": a refusal carries none of the keys that a started run adds.
    EXPECT_EQ(p.size(), 3u) << p;
    EXPECT_EQ(p["ok"], false);
    EXPECT_EQ(p["cmd"], c.argv[0]);
    EXPECT_EQ(p["error"].get<std::string>().rfind(c.error_start, 0), 0u) << p["error"];
    // This also shows that the refusal was not saved to the `--json-out` file, which in many cases
    // is the very file being protected.
    EXPECT_EQ(snapshot(dir.path()), before) << "nothing written";
    EXPECT_TRUE(calls->fixer.empty() && calls->checker.empty() && calls->reformatter.empty());
  }
}

TEST_F(GuardTest, DistinctFilesStillRun) {
  // The guard looks at outputs the run will really write: with `--no-refs` the `--refs-out` value
  // is unused, so it may even name the input.
  const struct { const char* name; Args argv; } CASES[] = {
      {"check with its payload file", {"check", at("论文.docx"), "--json-out", at("check.json")}},
      {"fix: --refs-out may name the input when no reference pass runs",
       {"fix", at("论文.docx"), "--out", at("o.docx"), "--no-refs", "--refs-out", at("论文.docx")}},
      {"fix: options before --out in any order",
       {"fix", at("论文.docx"), "--json-out", at("fix.json"), "--profile", at("p.json"), "--out", at("o.docx")}},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    const engine::Runner runner(fakes::engines(std::make_shared<fakes::Calls>()));
    std::ostringstream out, err;
    EXPECT_EQ(cli::run(c.argv, {runner, out, err}), 0) << out.str();
    // Read after each case, as a successful run must leave the document as it was.
    EXPECT_EQ(fileio::read_file(dir / "论文.docx"), "THESIS REFS");
  }
}

TEST(Clash, SameFileWhateverTheSpelling) {
  testsupport::TempDir dir;
  fileio::write_file_atomic(dir / "a", "x");
  fs::create_symlink(dir / "a", dir / "l");
  const std::string a = (dir / "a").string();
  // The first list holds what the run reads, the second what it writes. The message names the
  // output option, then the role it collides with, then the path as the user spelled it (here the
  // link, not its target).
  EXPECT_EQ(cli::_clash({{"the input", a}}, {{"--out", (dir / "l").string()}}), "--out names the input: " + (dir / "l").string());
  // An empty output is skipped, and a name that does not exist yet clashes with nothing here.
  EXPECT_EQ(cli::_clash({{"the input", a}}, {{"--out", ""}, {"--json-out", (dir / "b").string()}}), std::nullopt);
  // Outputs are compared with one another too, the later one being reported against the earlier.
  // Neither file has to exist: `n.docx` and `./n.docx` are matched as paths.
  EXPECT_EQ(cli::_clash({}, {{"--out", "n.docx"}, {"--json-out", "./n.docx"}}), "--json-out names --out: ./n.docx");
  // Compared as plain text the two empty paths would be equal, so they have to be left out before
  // any comparison.
  EXPECT_EQ(cli::_clash({{"the profile", ""}}, {{"--out", ""}}), std::nullopt) << "an empty path stands for nothing";
}

}  // namespace
