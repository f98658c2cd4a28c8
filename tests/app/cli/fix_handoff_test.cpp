// `fix` hands the fixed tree from the fixer to the reference rewrite, the re-check and the
// fingerprint instead of each reading the file again. What it writes and reports must be
// what the engines give when each reads the files: the same payload and, part by part,
// the same packages (comment dates aside).
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "app/cli/cli.h"
#include "app/engine/engine.h"
#include "core/common/fileio.h"
#include "core/doc/package/package.h"
#include "core/doc/records/handoff.h"
#include "core/format_checker/report.h"
#include "core/headings_fix/headings_fix.h"
#include "core/ref_reformat/ref_reformat.h"
#include "docx_fixture.h"

namespace {

// Headings without heading styles, body text in the wrong font with half-width
// punctuation, a bordered table with its caption, and references whose punctuation the
// rewrite changes (so that the references copy carries comments of its own), or
// references already written as the rewrite writes them (`references_right`).
std::string thesis_body(bool references = true, bool references_right = false) {
  auto para = [](const std::string& text, const std::string& rpr = R"(<w:rFonts w:eastAsia="楷体"/><w:sz w:val="21"/>)") {
    return "<w:p><w:r><w:rPr>" + rpr + "</w:rPr><w:t xml:space=\"preserve\">" + text + "</w:t></w:r></w:p>";
  };
  std::string body;
  for (const char* t : {"某某大学", "硕士学位论文", "摘要"}) body += para(t);
  for (int chap = 1; chap <= 2; ++chap) {
    const std::string c = std::to_string(chap);
    body += para("第" + c + "章 研究内容");
    body += para(c + ".1 小节标题");
    for (int i = 0; i < 3; ++i) body += para("本文研究了格式修正的方法,并在多个学校的模板上进行了实验验证。");
    body += para("表" + c + "-1 实验结果");
    body += R"(<w:tbl><w:tblPr><w:tblBorders><w:top w:val="single"/><w:insideV w:val="single"/></w:tblBorders></w:tblPr>)"
            R"(<w:tr><w:tc><w:p><w:r><w:t>1</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>2</w:t></w:r></w:p></w:tc></w:tr>)"
            R"(<w:tr><w:tc><w:p><w:r><w:t>3</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>4</w:t></w:r></w:p></w:tc></w:tr></w:tbl>)";
  }
  if (references && references_right) {
    body += para("参考文献");
    body += para("[1] 张三, 李四. 论文题目[J]. 学报, 2020, 3(2): 1-9.");
    body += para("[2] 王五. 专著题目[M]. 北京: 出版社, 2018.");
  } else if (references) {
    body += para("参考文献");
    body += para("[1] 张三,李四.论文题目[J].学报,2020,3(2):1-9.");
    body += para("[2] Smith J.A study of format[C]//Proc. of Conf.2019:10-20.");
    body += para("[3] 王五. 专著题目[M]. 北京: 出版社, 2018.");
  }
  body += para("致谢");
  body += R"(<w:sectPr><w:pgMar w:top="1440" w:bottom="1440" w:left="1800" w:right="1800"/></w:sectPr>)";
  return body;
}

// The engines as they are built in, or with each reading and writing files only.
std::vector<engine::EngineEntry> engines(bool handoff) {
  std::vector<engine::EngineEntry> table = engine::builtin_engines();
  if (!handoff)
    for (auto& e : table) e.with_handoff = nullptr;
  return table;
}

struct Outcome {
  int status = 0;
  std::string payload;  // the run's folder written "DIR"
  std::map<std::string, std::string> parts;  // "fixed:" / "refs:" + entry name -> data, dates masked
};

std::string masked(std::string text, const std::string& dir) {
  static const std::regex DATE(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}Z)");
  for (std::size_t at; (at = text.find(dir)) != std::string::npos;) text.replace(at, dir.size(), "DIR");
  return std::regex_replace(text, DATE, "DATE");
}

Outcome run_fix(const std::filesystem::path& input, bool handoff, const std::vector<std::string>& extra) {
  static std::vector<std::unique_ptr<testsupport::TempDir>> dirs;
  const auto& dir = *dirs.emplace_back(std::make_unique<testsupport::TempDir>());
  std::ostringstream out, err, engine_err;
  const engine::Runner runner(engines(handoff), &engine_err);
  std::vector<std::string> argv{input.string(), "--out", (dir / "修正.docx").string()};
  argv.insert(argv.end(), extra.begin(), extra.end());
  Outcome o;
  o.status = cli::cmd_fix(argv, {runner, out, err});
  o.payload = masked(out.str(), dir.path().string()) + "\n--- err\n" + masked(engine_err.str(), dir.path().string());
  for (const char* which : {"修正.docx", "修正_refs.docx"}) {
    if (!std::filesystem::exists(dir / which)) continue;
    const docx::Package pkg = docx::Package::open(dir / which);
    for (const auto& e : pkg.entries())
      o.parts[std::string(which) + ":" + e.name] = masked(pkg.read_required(e.name), dir.path().string());
  }
  return o;
}

// A profile file of the run's folder. The fixer diagnoses its copy with the profile as
// written and the check with its heading styles in record form: a bare style id makes
// the two differ, so the check cannot take the fixer's diagnosis.
std::string profile_file(const testsupport::TempDir& dir, const std::string& name, const Json& heading_style) {
  const Json profile{{"source", "模板.docx"},
                     {"headingStyles", {{"1", heading_style}}},
                     {"page", {{"margins_cm", {{"top", 2.5}, {"bottom", 2.5}, {"left", 3.0}, {"right", 3.0}}}}}};
  const auto path = dir / name;
  std::ofstream(path) << js::dump(profile);
  return path.string();
}

TEST(FixHandoff, OutputsAreThoseOfEnginesThatReadTheFiles) {
  testsupport::TempDir dir;
  const auto input = testsupport::docx_with_body(dir / "论文.docx", thesis_body());
  const auto no_refs_input = testsupport::docx_with_body(dir / "无文献.docx", thesis_body(false));
  const auto right_refs_input = testsupport::docx_with_body(dir / "文献无误.docx", thesis_body(true, true));
  const std::string record_profile = profile_file(dir, "record.json", Json{{"styleId", "Heading1"}});
  const std::string bare_profile = profile_file(dir, "bare.json", "Heading1");
  const struct {
    const char* name;
    std::filesystem::path input;
    std::vector<std::string> extra;
    bool refs_copy;
  } CASES[] = {
      {"with references", input, {}, true},
      {"without references", input, {"--no-refs"}, false},
      {"three-line tables", input, {"--three-line"}, true},
      {"a profile", input, {"--no-refs", "--profile", record_profile}, false},
      {"a profile in the older form", input, {"--no-refs", "--profile", bare_profile}, false},
      {"no reference list to rewrite", no_refs_input, {}, false},
      {"no reference list, a profile", no_refs_input, {"--profile", record_profile}, false},
      {"references already right", right_refs_input, {}, false},
      {"references already right, a profile", right_refs_input, {"--profile", record_profile}, false},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    const Outcome kept = run_fix(c.input, true, c.extra);
    const Outcome read = run_fix(c.input, false, c.extra);
    EXPECT_EQ(kept.status, 0);
    EXPECT_EQ(kept.status, read.status);
    EXPECT_EQ(kept.payload, read.payload);
    EXPECT_EQ(kept.parts, read.parts);
    const auto refs_comments = kept.parts.find("修正_refs.docx:word/comments.xml");
    EXPECT_EQ(refs_comments != kept.parts.end() && refs_comments->second.find("GB/T 7714") != std::string::npos,
              c.refs_copy)
        << "the references copy carries the rewrite's comments";
  }
}

// A reference list already written as the rewrite writes it changes nothing: the
// references copy is the fixed copy byte for byte, and the run's payload is the one the
// engines give when each reads the files (OutputsAreThoseOfEnginesThatReadTheFiles).
TEST(FixHandoff, AReferenceListThatNeedsNoRewriteLeavesTheFixedCopyAsItIs) {
  testsupport::TempDir dir;
  const auto input = testsupport::docx_with_body(dir / "论文.docx", thesis_body(true, true));
  const std::string record_profile = profile_file(dir, "record.json", Json{{"styleId", "Heading1"}});
  for (const std::vector<std::string>& extra : {std::vector<std::string>{}, {"--profile", record_profile}}) {
    SCOPED_TRACE(extra.empty() ? "no profile" : "a profile");
    const auto out = dir / "修正.docx", refs = dir / "修正_refs.docx";
    std::filesystem::remove(refs);
    std::ostringstream text, err, engine_err;
    const engine::Runner runner(engines(true), &engine_err);
    std::vector<std::string> argv{input.string(), "--out", out.string()};
    argv.insert(argv.end(), extra.begin(), extra.end());
    ASSERT_EQ(cli::cmd_fix(argv, {runner, text, err}), 0) << err.str();
    const Json payload = Json::parse(text.str());
    ASSERT_EQ(payload.value("final", ""), refs.string()) << "the references copy is written";
    EXPECT_TRUE(fileio::read_file(refs) == fileio::read_file(out));
  }
}

// The fixer diagnoses its copy while it writes it, from the tree and the parts about to
// be written (the styles with the definitions it adds, the new comments and their
// relationship): the diagnosis it keeps is, finding for finding and count for count, the
// one made from the written file, with a profile and without.
TEST(FixHandoff, TheDiagnosisMadeWhileWritingIsThatOfTheWrittenFile) {
  testsupport::TempDir dir;
  // A styles part without heading styles: the fix adds their definitions.
  const auto input = testsupport::docx_with_body(
      dir / "论文.docx", thesis_body(),
      R"(<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/></w:style>)");
  const Json profile = js::read_file(profile_file(dir, "record.json", Json{{"styleId", "Heading1"}}));
  for (const Json& p : {Json(), profile}) {
    SCOPED_TRACE(p.dump());
    const std::string out = (dir / "修正.docx").string();
    docx::Handoff handoff;
    std::ostringstream text, err;
    std::vector<std::string> argv{"headings-fix", input.string(), out};
    if (!p.is_null()) argv.insert(argv.end(), {"--profile", (dir / "record.json").string()});
    ASSERT_EQ(headings_fix::main(argv, text, err, handoff), 0) << err.str();
    const docx::Package written = docx::Package::open(out);
    ASSERT_TRUE(written.has("word/comments.xml"));
    EXPECT_NE(written.read("word/styles.xml"), docx::Package::open(input).read("word/styles.xml"))
        << "the copy's styles carry the definitions the fix adds";
    const auto kept = format_checker::diagnose_kept(out, p, handoff);
    const format_checker::diagnosis from_file = format_checker::_diagnose(out, p);
    EXPECT_EQ(js::dump(format_checker::check_json_result(out, p, *kept)),
              js::dump(format_checker::check_json_result(out, p, from_file)));
    EXPECT_EQ(format_checker::check_report(out, p, *kept), format_checker::check_report(out, p, from_file));
  }
}

// The diagnosis the fixer makes of its copy is the one the check of that copy reports,
// for as long as the copy is the tree the handoff keeps: a reference rewrite that writes
// nothing leaves it there; one that writes its copy takes the tree for its edits.
TEST(FixHandoff, TheFixersDiagnosisServesTheCheckOfTheSameCopy) {
  for (const bool references : {false, true}) {
    SCOPED_TRACE(references ? "a reference list" : "no reference list");
    testsupport::TempDir dir;
    const auto input = testsupport::docx_with_body(dir / "论文.docx", thesis_body(references));
    const std::string out = (dir / "修正.docx").string(), refs = (dir / "修正_refs.docx").string();
    docx::Handoff handoff;
    std::ostringstream text, err;
    ASSERT_EQ(headings_fix::main({"headings-fix", input.string(), out}, text, err, handoff), 0) << err.str();
    const auto made = format_checker::diagnose_kept(out, Json(), handoff);
    EXPECT_EQ(format_checker::diagnose_kept(out, Json(), handoff), made) << "kept beside the copy";
    const format_checker::diagnosis from_file = format_checker::_diagnose(out, Json());
    EXPECT_EQ(made->all_issues, from_file.all_issues);
    EXPECT_EQ(made->struct_issues, from_file.struct_issues);
    const Json profile{{"source", "模板.docx"}};
    const auto with_profile = format_checker::diagnose_kept(out, profile, handoff);
    EXPECT_NE(with_profile, made) << "another profile, another diagnosis";
    EXPECT_EQ(with_profile->all_issues, format_checker::_diagnose(out, profile).all_issues);
    EXPECT_EQ(format_checker::diagnose_kept(out, profile, handoff), with_profile);

    ASSERT_EQ(ref_reformat::main({"ref-reformat", out, "-o", refs}, text, err, handoff), 0) << err.str();
    EXPECT_EQ(std::filesystem::exists(refs), references);
    EXPECT_EQ(format_checker::diagnose_kept(out, profile, handoff) == with_profile, !references);
  }
}

// Asked for by the step after it, the reference rewrite diagnoses its copy while it writes
// it; the check of that copy reads that diagnosis, which is the one made from the written
// file, with a profile and without.
TEST(FixHandoff, TheReferencesCopyIsDiagnosedWhileItIsWritten) {
  testsupport::TempDir dir;
  const auto input = testsupport::docx_with_body(dir / "论文.docx", thesis_body());
  const Json profile = js::read_file(profile_file(dir, "record.json", Json{{"styleId", "Heading1"}}));
  for (const Json& p : {Json(), profile}) {
    SCOPED_TRACE(p.dump());
    const std::string out = (dir / "修正.docx").string(), refs = (dir / "修正_refs.docx").string();
    docx::Handoff handoff;
    std::ostringstream text, err;
    ASSERT_EQ(headings_fix::main({"headings-fix", input.string(), out}, text, err, handoff), 0) << err.str();
    using Kept = std::shared_ptr<const format_checker::diagnosis>;
    Kept made_while_written;
    const docx::Reader diagnose = format_checker::diagnosis_reader(p);
    handoff.read_copies_with({[&](const docx::CopyView& copy) {
      std::optional<docx::Reading> r = diagnose(copy);
      if (r) made_while_written = std::any_cast<Kept>(r->value);
      return r;
    }});
    ASSERT_EQ(ref_reformat::main({"ref-reformat", out, "-o", refs}, text, err, handoff), 0) << err.str();
    ASSERT_TRUE(made_while_written);
    EXPECT_EQ(format_checker::diagnose_kept(refs, p, handoff), made_while_written) << "the check reads it";
    const format_checker::diagnosis from_file = format_checker::_diagnose(refs, p);
    EXPECT_EQ(js::dump(format_checker::check_json_result(refs, p, *made_while_written)),
              js::dump(format_checker::check_json_result(refs, p, from_file)));
    EXPECT_EQ(format_checker::check_report(refs, p, *made_while_written), format_checker::check_report(refs, p, from_file));
  }
}

}  // namespace
