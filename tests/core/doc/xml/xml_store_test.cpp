// The tree's storage: interned names, bytes and nodes in the tree's arena, and the parser
// that fills them. A small round trip hides most of what this can get wrong, so each test
// builds the case that shows it: names that differ late, a source tree that is gone,
// thousands of edits of one element, text in pieces, nodes on the move.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/doc/xml/names.h"
#include "core/doc/xml/xml.h"
#include "core/doc/xml/xml_detail.h"

using namespace docx;

namespace {

const std::string W_XMLNS = R"( xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")";

std::string document(const std::string& inner, const std::string& more_xmlns = "") {
  return "<w:document" + W_XMLNS + more_xmlns + ">" + inner + "</w:document>";
}

std::size_t reserved(const XmlDoc& d) { return d.root().store()->arena.reserved(); }

}  // namespace

TEST(XmlStore, NamesOutsideNamesHAreKeptPerTreeAndComparedByTheirBytes) {
  const std::string xml =
      document(R"(<a:xa a:k="1"/><b:xa b:k="2"/><w:p/><w:customXml/><w:p/>)", R"( xmlns:a="urn:a" xmlns:b="urn:b")");
  XmlDoc d = XmlDoc::parse(xml);
  Element root = d.root();
  // A names.h name is that very string, so looking it up compares one pointer.
  EXPECT_EQ(&root.name(), &W_DOCUMENT);
  EXPECT_EQ(&root.child(W_P).name(), &W_P);

  const struct {
    const char* name;
    std::string query;
    std::size_t count;
  } CASES[] = {
      {"unknown name", "{urn:a}xa", 1},
      {"same size and last byte, other namespace", "{urn:b}xa", 1},
      {"unknown name in the w namespace", WR + "customXml", 1},
      {"a copy of a known name", std::string(W_P), 2},
      {"a name no element has", "{urn:c}xa", 0},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(root.children(c.query).size(), c.count);
    EXPECT_EQ(root.iter(c.query).size(), c.count);
    std::size_t kids = 0;
    for (Element k : root.kids(c.query)) kids += k.is(c.query) ? 1 : 100;
    EXPECT_EQ(kids, c.count);
    EXPECT_EQ(root.child(c.query).name(), c.count ? c.query : "");
  }
  EXPECT_EQ(root.child("{urn:a}xa").attr("{urn:a}k"), "1");
  EXPECT_EQ(root.child("{urn:b}xa").attr("{urn:a}k"), "");
  EXPECT_EQ(root.child("{urn:b}xa").attr("{urn:b}k"), "2");
  // A view that starts where W_P starts but is shorter names something else.
  EXPECT_FALSE(root.child(std::string_view(W_P).substr(0, W_P.size() - 1)));

  // One tree, one string per name, whether parsed or made.
  EXPECT_EQ(&root.append("{urn:a}xa").name(), &root.child("{urn:a}xa").name());
  root.child(W_P).set("{urn:a}k", "3");
  EXPECT_EQ(&(*root.child(W_P).attrs().begin()).name, &(*root.child("{urn:a}xa").attrs().begin()).name);
  // Another tree keeps its own: nothing shared grows with the files read.
  XmlDoc other = XmlDoc::parse(xml);
  EXPECT_NE(&other.root().child("{urn:a}xa").name(), &root.child("{urn:a}xa").name());
  EXPECT_EQ(&other.root().child(W_P).name(), &W_P);
}

TEST(XmlStore, AnElementClonedIntoAnotherTreeOutlivesItsSource) {
  XmlDoc target(W_DOCUMENT);
  target.declare("x", "urn:x");  // so that both trees write the same prefix
  Element copy;
  std::string written;
  {
    XmlDoc src = XmlDoc::parse(
        document(R"(<w:p x:q="v&amp;1" w:rsidR="00AB"><w:r><w:t xml:space="preserve"> text </w:t></w:r>tail)"
                 R"(<x:z>inner</x:z></w:p>)",
                 R"( xmlns:x="urn:x")"));
    Element p = src.root().child(W_P);
    written = to_fragment_xml(p);
    copy = p.clone_into(target);
    // Edits of the source after the copy, in place where they fit, reach nothing of it.
    p.set_text("changed");
    p.set("{urn:x}q", "v&2");
    p.child(W_R).child(W_T).set_text(" TEXT ");
  }
  // Memory the source held is handed out again before the copy is read.
  std::string many;
  for (int i = 0; i < 2000; ++i) many += "<w:t w:val=\"zzzz\">zzzzzzzz</w:t>";
  XmlDoc filler = XmlDoc::parse(document(many));
  target.root().append(copy);
  EXPECT_EQ(copy.store(), target.root().store());
  EXPECT_EQ(copy.attr("{urn:x}q"), "v&1");
  EXPECT_EQ(copy.child(W_R).child(W_T).text(), " text ");
  EXPECT_EQ(copy.child(W_R).tail(), "tail");
  EXPECT_EQ(copy.child("{urn:x}z").text(), "inner");
  EXPECT_EQ(&copy.child(W_R).name(), &W_R);
  EXPECT_EQ(to_fragment_xml(copy), written);
}

TEST(XmlStore, ACloneInTheSameTreeSharesNoBytesWithItsOriginal) {
  XmlDoc d = XmlDoc::parse(document(R"(<w:p w:val="a"><w:t>one</w:t>two</w:p>)"));
  Element p = d.root().child(W_P);
  Element copy = p.clone();
  copy.set(W_VAL, "b");
  copy.child(W_T).set_text("uno");
  copy.child(W_T).set_tail("dos");
  EXPECT_EQ(p.attr(W_VAL), "a");
  EXPECT_EQ(p.child(W_T).text(), "one");
  EXPECT_EQ(p.child(W_T).tail(), "two");
  EXPECT_EQ(copy.child(W_T).text(), "uno");
}

TEST(XmlStore, ThousandsOfEditsOfOneElementKeepItsMemoryBounded) {
  // Each case ends with a last edit whose result is known; a store that took new room for
  // every edit would take megabytes here.
  const struct {
    const char* name;
    std::function<void(Element, int)> edit;
    std::function<void(Element)> check;
  } CASES[] = {
      {"text alternating short and long",
       [](Element e, int i) { e.set_text(i % 2 ? std::string(1000, 'x') : "y"); },
       [](Element e) { EXPECT_EQ(e.text(), std::string(1000, 'x')); }},
      {"text growing by one",
       [](Element e, int i) { e.set_text(std::string(static_cast<std::size_t>(i % 2000), 'x') + "!"); },
       [](Element e) { EXPECT_EQ(e.text(), std::string(1999, 'x') + "!"); }},
      {"text set from a piece of itself",
       [](Element e, int i) { e.set_text(i % 2 ? std::string_view(e.text()).substr(1) : "abcdefgh"); },
       [](Element e) { EXPECT_EQ(e.text(), "bcdefgh"); }},
      {"tail alternating",
       [](Element e, int i) { e.set_tail(i % 2 ? std::string(700, 't') : ""); },
       [](Element e) { EXPECT_EQ(e.tail(), std::string(700, 't')); }},
      {"attribute value alternating",
       [](Element e, int i) { e.set(W_VAL, i % 2 ? std::string(500, 'v') : std::to_string(i)); },
       [](Element e) { EXPECT_EQ(e.attr(W_VAL), std::string(500, 'v')); }},
      {"attribute added and removed",
       [](Element e, int i) {
         e.set(W_ID, std::to_string(i));
         if (i % 2 == 0) e.remove_attr(W_ID);
       },
       [](Element e) { EXPECT_EQ(e.attr(W_ID), "3999"); }},
      {"child moved between two parents",
       [](Element e, int i) {
         Element t = e.child(W_T) ? e.child(W_T) : e.parent().child(W_T);
         (i % 2 ? e : e.parent()).insert(0, t);
       },
       [](Element e) { EXPECT_EQ(e.child_at(0).name(), W_T); }},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    XmlDoc d = XmlDoc::parse(document(R"(<w:r w:val="0"><w:t>0</w:t></w:r>)"));
    Element r = d.root().child(W_R);
    const std::size_t before = reserved(d);
    for (int i = 0; i < 4000; ++i) c.edit(r, i);
    c.check(r);
    EXPECT_LT(reserved(d) - before, 64u * 1024);
  }
}

TEST(XmlStore, TextThatArrivesInPiecesIsJoined) {
  // The parser hands character data over piece by piece: at references, line ends, CDATA
  // sections and the edges of the chunks it is fed. A long text of three-byte characters
  // after prefixes of 0, 1 and 2 bytes puts a chunk edge inside a character.
  std::string long_text;
  for (int i = 0; i < 120000; ++i) long_text += "字";
  const struct {
    const char* name;
    std::string xml;
    std::string text;
  } CASES[] = {
      {"references", "a&amp;b&#x4E2D;c&lt;&gt;", "a&b中c<>"},
      {"line ends", "one\ntwo\r\nthree\rfour", "one\ntwo\nthree\nfour"},
      {"cdata", "x<![CDATA[<y>&]]>z", "x<y>&z"},
      {"long, edge at byte 0", long_text, long_text},
      {"long, edge at byte 1", "a" + long_text, "a" + long_text},
      {"long, edge at byte 2", "ab" + long_text, "ab" + long_text},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    // Text of the root before a child, then tails after a child and after an empty child.
    XmlDoc d = XmlDoc::parse(document(c.xml + "<w:t>" + c.xml + "</w:t>" + c.xml + "<w:t/>" + c.xml));
    EXPECT_EQ(d.root().text(), c.text);
    EXPECT_EQ(d.root().child_at(0).text(), c.text);
    EXPECT_EQ(d.root().child_at(0).tail(), c.text);
    EXPECT_EQ(d.root().child_at(1).text(), "");
    EXPECT_EQ(d.root().child_at(1).tail(), c.text);
  }
}

TEST(XmlStore, HandlesStayValidWhileNodesMoveAndChildListsGrow) {
  XmlDoc d = XmlDoc::parse(document("<w:body><w:p/><w:p/></w:body><w:sectPr/>"));
  Element body = d.root().child(W_BODY);
  const std::vector<Element> parsed = body.children();

  // Children past the parsed list's size move the list, never the nodes.
  std::vector<Element> added;
  for (int i = 0; i < 100; ++i) added.push_back(body.append(W_P).set(W_ID, std::to_string(i)));
  EXPECT_EQ(body.child_at(0), parsed[0]);
  EXPECT_EQ(parsed[1].parent(), body);
  for (Element p : added) body.insert(0, p);
  ASSERT_EQ(body.child_count(), 102u);
  for (std::size_t i = 0; i < added.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(body.child_at(i).attr(W_ID), std::to_string(99 - i));
    EXPECT_EQ(added[i].index(), 99 - i);
  }
  EXPECT_EQ(parsed[0].index(), 100u);

  // A subtree moves whole, and out of the tree it still knows its tree.
  Element run = parsed[0].append(W_R);
  run.append(W_T).set_text("kept");
  Element sect = d.root().child(W_SECTPR);
  sect.append(run);
  EXPECT_EQ(run.parent(), sect);
  EXPECT_EQ(parsed[0].child_count(), 0u);
  run.remove();
  EXPECT_FALSE(run.parent());
  EXPECT_EQ(run.store(), d.root().store());
  EXPECT_EQ(run.child(W_T).store(), d.root().store());
  run.append(W_TAB);
  body.clear_children();
  for (Element p : parsed) {
    EXPECT_FALSE(p.parent());
    EXPECT_EQ(p.store(), d.root().store());
  }
  body.append(run);
  EXPECT_EQ(to_fragment_xml(body),
            "<w:body" + W_XMLNS + "><w:r><w:t>kept</w:t><w:tab/></w:r></w:body>");
}

TEST(XmlStore, AFragmentParsedIntoATreeUsesItsNamesAndAFailedOneLeavesItAlone) {
  XmlDoc d = XmlDoc::parse(document("<w:body/>"));
  Element p = parse_fragment_into(d, "<w:p" + W_XMLNS + R"( xmlns:v="urn:v" v:mark="1"><v:shape>s</v:shape></w:p>)");
  EXPECT_FALSE(p.parent());
  EXPECT_EQ(p.store(), d.root().store());
  EXPECT_EQ(&p.name(), &W_P);
  EXPECT_EQ(p.attr("{urn:v}mark"), "1");
  EXPECT_EQ(p.child("{urn:v}shape").text(), "s");
  Element body = d.root().child(W_BODY);
  body.append(p);
  EXPECT_EQ(&body.append("{urn:v}shape").name(), &p.child("{urn:v}shape").name());

  const std::string before = to_doc_xml(d.root());
  EXPECT_THROW(parse_fragment_into(d, "<w:p" + W_XMLNS + "><w:r></w:p>"), XmlError);
  EXPECT_EQ(d.root().name(), W_DOCUMENT);
  EXPECT_EQ(to_doc_xml(d.root()), before);
  // The written part declares the fragment's namespace and reads back the same.
  XmlDoc back = XmlDoc::parse(before);
  EXPECT_EQ(back.root().child(W_BODY).child(W_P).child("{urn:v}shape").text(), "s");
  EXPECT_EQ(to_doc_xml(back.root()), before);
}

TEST(XmlStore, DeclarationsAParseNotesAnswerAsThoseAddedOneByOne) {
  // The parse only notes each declaration; the list and its indexes are built when first
  // asked for. Whichever way they came, the answers must be the same: each declaration
  // once, in the order met, a prefix bound to two namespaces listed with both.
  const std::string inner = R"(<w:p xmlns:m="urn:a"/><w:p xmlns:n="urn:b" xmlns:m="urn:a"/>)"
                            R"(<w:p xmlns:m="urn:other"/><w:p xmlns="urn:d"/>)";
  const XmlDoc parsed = XmlDoc::parse(document(inner));
  NsDecls added;
  for (const auto& [p, ns] : std::vector<NsDecl>{{"w", W}, {"m", "urn:a"}, {"n", "urn:b"}, {"m", "urn:a"},
                                                  {"m", "urn:other"}, {"", "urn:d"}})
    added.add(p, ns);
  const NsDecls& noted = parsed.root().store()->decls;
  EXPECT_EQ(noted.list(), added.list());
  EXPECT_EQ(noted.list().size(), 5u);
  const struct { const char* prefix; const char* ns; bool has_prefix, contains; } CASES[] = {
      {"m", "urn:a", true, true},  {"m", "urn:other", true, true}, {"m", "urn:b", true, false},
      {"n", "urn:b", true, true},  {"", "urn:d", true, true},      {"c", "urn:a", false, false},
      {"urn:a", "", false, false},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(std::string(c.prefix) + " " + c.ns);
    EXPECT_EQ(noted.has_prefix(c.prefix), c.has_prefix);
    EXPECT_EQ(added.has_prefix(c.prefix), c.has_prefix);
    EXPECT_EQ(noted.contains(c.prefix, c.ns), c.contains);
    EXPECT_EQ(added.contains(c.prefix, c.ns), c.contains);
  }
  // A declaration added to a parsed tree comes after the noted ones, once; a prefix the
  // part declared keeps its namespace.
  XmlDoc doc = XmlDoc::parse(document(inner));
  doc.declare("c", "urn:c");
  doc.declare("c", "urn:c");
  doc.declare("n", "urn:elsewhere");
  ASSERT_EQ(doc.ns_decls().size(), 6u);
  EXPECT_EQ(doc.ns_decls().back(), (NsDecl{"c", "urn:c"}));
  const std::string out = to_doc_xml(doc.root());
  for (const char* decl : {R"(xmlns:m="urn:a")", R"(xmlns:n="urn:b")", R"(xmlns:c="urn:c")"})
    EXPECT_NE(out.find(decl), std::string::npos) << decl;
}

TEST(XmlStore, ATreeOfManyMegabytesKeepsEveryNodeTextAndList) {
  // A thesis's main part fills many of the arena's largest blocks, and its body's child list
  // and a long text outgrow a block and take room of their own. Every node, edit and list
  // must read back as it was written, through the change from small blocks to large ones.
  constexpr int PARAS = 40000;
  std::string body;
  for (int i = 0; i < PARAS; ++i)
    body += R"(<w:p w:rsidR=")" + std::to_string(i) + R"("><w:r><w:t>段落)" + std::to_string(i) + "</w:t></w:r></w:p>";
  std::string long_text(3u << 20, 'x');
  XmlDoc d = XmlDoc::parse(document("<w:body>" + body + "<w:p><w:r><w:t>" + long_text + "</w:t></w:r></w:p></w:body>"));
  EXPECT_GT(reserved(d), 8u << 20);
  Element b = d.root().child(W_BODY);
  ASSERT_EQ(b.child_count(), static_cast<std::size_t>(PARAS) + 1);
  // Edits made after the parse land in later blocks than the nodes they join.
  for (Element p : b.kids(W_P)) p.append(W_R).append(W_T).set_text("加");
  std::string expected;
  for (int i = 0; i < PARAS; ++i)
    expected += R"(<w:p w:rsidR=")" + std::to_string(i) + R"("><w:r><w:t>段落)" + std::to_string(i) +
                "</w:t></w:r><w:r><w:t>加</w:t></w:r></w:p>";
  expected += "<w:p><w:r><w:t>" + long_text + "</w:t></w:r><w:r><w:t>加</w:t></w:r></w:p>";
  EXPECT_EQ(to_fragment_xml(b), "<w:body" + W_XMLNS + ">" + expected + "</w:body>");
}
