// The profile builder's command line: usage, output to the stream or a file, bad inputs.
#include <gtest/gtest.h>

#include <fstream>

#include "core/common/fileio.h"
#include "core/format_profile/format_profile.h"
#include "engine_run.h"
#include "fixtures.h"

using testsupport::EngineRun;

namespace {

const std::string USAGE = "用法: format-profile 模板.docx [-o profile.json]\n";

// The first argument stands for the program name, as in argv, so the template is the second.
EngineRun run(const std::vector<std::string>& args) { return testsupport::run_engine(format_profile::main, args); }

// dir must stay declared before tpl: members are initialised in declaration order, and the
// template is written into that directory.
struct ProfileCliTest : ::testing::Test {
  testsupport::TempDir dir;
  std::filesystem::path tpl = fpt::write_template(dir / "模板.docx", fpt::para("第一章 绪论", "Heading1"),
                                                  fpt::style("Heading1", "heading 1", R"(<w:sz w:val="32"/>)"));
  // Builds the text through the library calls instead of the command line, so the tests can show
  // that the command line changes nothing but the final line feed.
  std::string expected_text() { return format_profile::profile_text(format_profile::extract(tpl)); }
};

}  // namespace

TEST_F(ProfileCliTest, UsageWithoutTemplateOrOutputPath) {
  // Covers an empty argument list, a missing template, and an "-o" with no path after it. The last
  // must stop with the usage text and not fall back to printing the profile.
  for (const auto& args : std::vector<std::vector<std::string>>{{}, {"format-profile"}, {"format-profile", tpl, "-o"}}) {
    SCOPED_TRACE(args.size());
    EngineRun r = run(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, USAGE);
  }
  // The fixture's template is the one entry allowed in the directory.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "nothing written";
  // Asking for help prints the same text as wrong usage but ends with status 0 instead of 1.
  for (const char* word : {"--help", "-h"}) {
    const EngineRun help = run({"format-profile", word});
    EXPECT_EQ(help.status, 0) << word << " is no template";
    EXPECT_EQ(help.out, USAGE);
    EXPECT_EQ(help.err, "");
  }
}

TEST_F(ProfileCliTest, ProfileOnTheOutputStream) {
  EngineRun r = run({"format-profile", tpl});
  EXPECT_EQ(r.status, 0);
  // The stream gets a closing line feed that the file written with "-o" does not.
  EXPECT_EQ(r.out, expected_text() + "\n");
  // The source is the bare file name, without the directory it was read from.
  EXPECT_NE(r.out.find(R"("source": "模板.docx")"), std::string::npos);
  EXPECT_EQ(r.err, "");
  EngineRun empty_o = run({"format-profile", tpl, "-o", ""});
  EXPECT_EQ(empty_o.status, 0);
  EXPECT_EQ(empty_o.out, r.out) << "an empty output path means the stream";
}

TEST_F(ProfileCliTest, ProfileIntoAFile) {
  // Keeps the template's bytes, to show after the run that building a profile did not alter it.
  const std::string before = fileio::read_file(tpl);
  auto out_path = (dir / "profile.json").string();
  EngineRun r = run({"format-profile", tpl, "-o", out_path});
  EXPECT_EQ(r.status, 0);
  // With "-o" the stream carries only this confirmation, and the profile itself goes to the file.
  EXPECT_EQ(r.out, "已写出格式画像 -> " + out_path + "\n");
  EXPECT_EQ(fileio::read_file(out_path), expected_text()) << "no final line feed in the file";
  EXPECT_EQ(fileio::read_file(tpl), before) << "the template is only read";

  EngineRun first = run({"format-profile", "-o", out_path, tpl});  // "-o" taken for the template
  EXPECT_EQ(first.status, 2);
  EXPECT_NE(first.err, "");
}

TEST_F(ProfileCliTest, TemplateIsNeverTheOutput) {
  const std::string before = fileio::read_file(tpl);
  // The same file under another spelling. A plain comparison of the two path strings would miss it
  // and let the profile overwrite the template.
  std::filesystem::path same = dir.path() / "." / "模板.docx";
  EngineRun r = run({"format-profile", tpl, "-o", same});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err, "");
  EXPECT_EQ(fileio::read_file(tpl), before);
}

TEST_F(ProfileCliTest, OutputThatCannotBeWritten) {
  // The template is good and only the output directory is missing, so the error has to come from
  // the writing step, and the confirmation must not be printed before that step has succeeded.
  EngineRun r = run({"format-profile", tpl, "-o", (dir / "no-such-dir" / "p.json").string()});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "") << "no confirmation line";
  EXPECT_NE(r.err, "");
}

TEST_F(ProfileCliTest, BadInputsGiveAnErrorAndWriteNothing) {
  std::ofstream(dir / "plain.docx") << "this is not a package";
  // The first bytes of a legacy compound document, as a renamed .doc starts.
  std::ofstream(dir / "renamed.docx", std::ios::binary) << std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)
                                                        << std::string(504, '\0');
  // A readable zip package that lacks word/document.xml; the next one has that part, but its XML
  // breaks off with the elements still open.
  testsupport::write_zip(dir / "no-document.docx", {{"word/styles.xml", fpt::styles_part("")}});
  testsupport::write_zip(dir / "broken-xml.docx", {{"word/document.xml", "<w:document><w:body>"}});
  // missing.docx is not created above, so it stands for a path that does not exist.
  for (const char* name : {"plain.docx", "renamed.docx", "no-document.docx", "broken-xml.docx", "missing.docx"}) {
    SCOPED_TRACE(name);
    auto out_path = dir / (std::string(name) + ".json");
    EngineRun r = run({"format-profile", (dir / name).string(), "-o", out_path.string()});
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(r.out, "");
    // The error must name the input, so that a user can tell which file failed.
    EXPECT_NE(r.err.find(name), std::string::npos) << r.err;
    // Not even an empty or partial output file may remain after a failed run.
    EXPECT_FALSE(std::filesystem::exists(out_path));
  }
}
