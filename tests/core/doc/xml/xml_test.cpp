/*
 * Pins down how an XML tree is read, edited and written, by comparing exact output strings, error
 * messages and element handles. Most tests parse or build a small tree, change it through Element
 * handles, write it with to_doc_xml or to_fragment_xml and search the result. Many then parse that
 * output again, so a fault on either side shows up as a difference. The later tests check that the
 * piecewise routes, XmlStreamParser for reading and write_doc_xml for writing, agree with the
 * whole-string ones. Each test builds its own documents, so the tests can run in any order.
 */
#include "core/doc/xml/xml.h"

#include <gtest/gtest.h>

#include "core/doc/xml/names.h"

using namespace docx;

// The expected start of to_doc_xml output, including the line feed after the declaration. Tests
// also use its length as the offset at which the root tag begins, so a change to the declaration
// has to be made here too.
static const std::string DECL = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

TEST(Xml, TextTailAndAttributeOrderSurviveARoundTrip) {
  const std::string in =
      R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body> )"
      R"(<w:p><w:r><w:t xml:space="preserve"> a &amp; b &lt;c&gt; "q" </w:t></w:r></w:p>)"
      "\n<w:sectPr w:rsidR=\"00A1\" w:rsidSect=\"00B2\"/></w:body></w:document>";
  XmlDoc d = XmlDoc::parse(in);
  std::string out = to_doc_xml(d.root());
  // Searching backwards from position 0 can match only at position 0, which makes this a
  // starts-with check.
  EXPECT_EQ(out.rfind(DECL, 0), 0u);
  EXPECT_EQ(out.substr(DECL.size(), 11), "<w:document");
  EXPECT_NE(out.find(R"(<w:t xml:space="preserve"> a &amp; b &lt;c&gt; "q" </w:t>)"), std::string::npos);
  // The line feed between the two elements is the tail of the paragraph: text after an element's
  // end tag is kept with that element and written straight after it.
  EXPECT_NE(out.find("</w:p>\n<w:sectPr w:rsidR=\"00A1\" w:rsidSect=\"00B2\"/>"), std::string::npos);
  // Nothing follows the root's end tag, not even a line feed.
  EXPECT_EQ(out.back(), '>');
  // Parsing what we wrote gives the same text again.
  EXPECT_EQ(to_doc_xml(XmlDoc::parse(out).root()), out);
}

TEST(Xml, KeepsEveryDeclaredPrefixIncludingUnusedIgnorableOnes) {
  const std::string in =
      R"(<w:document xmlns:wpc="http://schemas.microsoft.com/office/word/2010/wordprocessingCanvas" )"
      R"(xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006" )"
      R"(xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" )"
      R"(xmlns:w14="http://schemas.microsoft.com/office/word/2010/wordml" )"
      R"(xmlns:wp14="http://schemas.microsoft.com/office/word/2010/wordprocessingDrawing" )"
      R"(mc:Ignorable="w14 wp14"><w:body><w:p w14:paraId="1A2B"/></w:body></w:document>)";
  // The prefix wp14 occurs only inside the value of mc:Ignorable, and wpc is not used at all. A
  // writer that declared just the prefixes found in element and attribute names would lose both,
  // and Ignorable would then name an undeclared prefix.
  std::string out = to_doc_xml(XmlDoc::parse(in).root());
  for (const char* decl : {"xmlns:wpc=", "xmlns:mc=", "xmlns:w=", "xmlns:w14=", "xmlns:wp14="}) {
    SCOPED_TRACE(decl);
    EXPECT_NE(out.find(decl), std::string::npos);
  }
  EXPECT_NE(out.find(R"(mc:Ignorable="w14 wp14")"), std::string::npos);
  EXPECT_NE(out.find(R"(<w:p w14:paraId="1A2B"/>)"), std::string::npos);
}

TEST(Xml, ContentTypesKeepTheirDefaultNamespace) {
  const std::string in =
      R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
      R"(<Default Extension="xml" ContentType="application/xml"/></Types>)";
  std::string out = to_doc_xml(XmlDoc::parse(in).root());
  // Compares the whole output, so an invented prefix, a moved attribute or added white space fails
  // here.
  EXPECT_EQ(out, DECL + in);
  // A relationships part built from nothing also gets its namespace as the default.
  XmlDoc rels("{" + REL_NS + "}Relationships");
  // The child shares the root's namespace, so it needs neither a prefix nor a declaration of its
  // own. Id has no namespace and stays bare.
  rels.root().append("{" + REL_NS + "}Relationship").set("Id", "rId1");
  EXPECT_EQ(to_doc_xml(rels.root()),
            DECL + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                   R"(<Relationship Id="rId1"/></Relationships>)");
}

TEST(Xml, NewNamesGetTheFixedPrefixesDeclaredOnTheRoot) {
  XmlDoc d(W_DOCUMENT);
  // append returns the new child, so the chain goes down a level at each call: body in the root,
  // then the paragraph in body.
  Element p = d.root().append(W_BODY).append(W_P);
  p.append(WPR + "inline");
  std::string out = to_doc_xml(d.root());
  EXPECT_NE(out.find(R"(xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")"), std::string::npos);
  EXPECT_NE(out.find(R"(xmlns:wp=")"), std::string::npos);
  EXPECT_NE(out.find("<wp:inline/>"), std::string::npos);
}

TEST(Xml, AttributesEscapeWhiteSpaceAndForbiddenCharactersAreDropped) {
  XmlDoc d(W_DOCUMENT);
  // Inside an attribute a reader turns a raw line feed or tab into a space, so both must leave as
  // numeric references to come back unchanged.
  d.root().set(W_VAL, "a\"b\nc\td");
  // XML 1.0 forbids these control characters even as references, so dropping them is the only way
  // to keep the output parseable, as the last check confirms.
  d.root().set_text(std::string("x\x01y\x0bz"));
  std::string out = to_doc_xml(d.root());
  EXPECT_NE(out.find(R"(w:val="a&quot;b&#10;c&#09;d")"), std::string::npos);
  EXPECT_NE(out.find(">xyz<"), std::string::npos);
  EXPECT_NO_THROW(XmlDoc::parse(out));
}

TEST(Xml, TextIsWrittenAsItStandsButForReferencesAndCharactersXmlForbids) {
  // Plain stretches go out whole: a fault here shows as a character lost, doubled or
  // kept where XML forbids it, next to a reference or a dropped byte.
  const struct {
    const char* name;
    // The same bytes go in as text and as an attribute value, since the escaping differs. For a
    // tab, line feed and carriage return, text references only the last, while an attribute
    // references all three. A quote is escaped only in the attribute.
    std::string in;
    std::string text_out, attr_out;
  } CASES[] = {
      {"chinese and latin", "正文 text，。", "正文 text，。", "正文 text，。"},
      {"markup between chinese", "甲<乙>&丙\"", "甲&lt;乙&gt;&amp;丙\"", "甲&lt;乙&gt;&amp;丙&quot;"},
      {"white space", "a\tb\nc\rd", "a\tb\nc&#13;d", "a&#09;b&#10;c&#13;d"},
      {"controls dropped", "\x01甲\x0b\x1f", "甲", "甲"},
      {"malformed bytes dropped", "\xFF甲\xE4\xB8", "甲", "甲"},
      {"cut lead before markup", "\xE4<", "&lt;", "&lt;"},
      {"surrogate dropped", "a\xED\xA0\x80" "b", "ab", "ab"},
      {"non-characters dropped", "\xEF\xBF\xBE甲\xEF\xBF\xBF", "甲", "甲"},
      {"replacement character kept", "\xEF\xBF\xBD", "\xEF\xBF\xBD", "\xEF\xBF\xBD"},
      {"two and four bytes kept", "é😀", "é😀", "é😀"},
  };
  // In the cut-lead row, E4 promises two more bytes but a less-than sign follows: only E4 may be
  // dropped, and the sign must still be escaped. The surrogate row splits its literal because the
  // hex escape would otherwise swallow the letter b.
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    XmlDoc d(W_DOCUMENT);
    d.root().set(W_VAL, c.in);
    d.root().set_text(c.in);
    const std::string out = to_doc_xml(d.root());
    // The quotes and brackets around the expected value anchor it at both ends, so one extra or
    // missing byte fails the search. The text check below does the same with the root's tags.
    EXPECT_NE(out.find("w:val=\"" + c.attr_out + "\">"), std::string::npos) << out;
    EXPECT_NE(out.find(">" + c.text_out + "</w:document>"), std::string::npos) << out;
  }
}

TEST(Xml, WhiteSpaceReferencesSurviveWriteAndReparse) {
  // Carriage returns, line feeds and tabs given as references in text, tail and attribute:
  // a reader turns raw ones into line feeds or spaces, so the writer must keep them referenced.
  const std::string in =
      R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
      R"(<w:t w:val="x&#xD;&#xA;&#x9;y">a&#xD;b&#13;&#10;c&#9;</w:t>&#xD;tail</w:document>)";
  XmlDoc d = XmlDoc::parse(in);
  Element t = d.root().child(W_T);
  // The parsed values are checked against literals first. Without this, a parser that lost the
  // carriage returns both times would still pass the comparisons between the two trees.
  ASSERT_EQ(t.text(), "a\rb\r\nc\t");
  ASSERT_EQ(t.attr(W_VAL), "x\r\n\ty");
  const std::string out = to_doc_xml(d.root());
  XmlDoc again = XmlDoc::parse(out);
  Element t2 = again.root().child(W_T);
  EXPECT_EQ(t2.text(), t.text());
  EXPECT_EQ(t2.tail(), t.tail());
  EXPECT_EQ(t2.attr(W_VAL), t.attr(W_VAL));
  EXPECT_EQ(to_doc_xml(again.root()), out);
}

TEST(Xml, RejectsDoctypeDeepNestingBadUtf8AndMalformedText) {
  std::string deep;
  // The 600 levels are closed properly, so the nesting depth is the only reason for this input to
  // be refused.
  for (int i = 0; i < 600; ++i) deep += "<a>";
  for (int i = 0; i < 600; ++i) deep += "</a>";
  // The UTF-16 row passes its length of 8 because the literal holds NUL bytes, and building the
  // string without a length would stop at the first of them.
  const struct { const char* name; std::string in; } CASES[] = {
      {"external entity", R"(<?xml version="1.0"?><!DOCTYPE r [<!ENTITY x SYSTEM "file:///etc/passwd">]><r>&x;</r>)"},
      {"internal entity bomb", R"(<!DOCTYPE r [<!ENTITY a "aaaa"><!ENTITY b "&a;&a;">]><r>&b;</r>)"},
      {"too deep", deep},
      {"utf-16", std::string("<\0r\0/\0>\0", 8)},
      {"latin-1 byte", "<r>caf\xe9</r>"},
      {"unclosed", "<r><a></r>"},
      {"empty", ""},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(XmlDoc::parse(c.in), XmlError);
  }
  EXPECT_NO_THROW(XmlDoc::parse("\xEF\xBB\xBF<r/>"));  // a byte-order mark is fine
}


// A part is read in pieces; characters that straddle a piece's end are read whole, and
// bytes that are not UTF-8 anywhere in the part are reported as such even after an XML
// fault in an earlier piece.
TEST(Xml, LongPartsAreReadWholeAndBadBytesAnywhereAreNamed) {
  std::string text;
  // Seven rounds add one single-byte letter and six three-byte characters, 19 bytes in all. As 19
  // leaves 1 when divided by 3, each group shifts the characters by one byte, so a cut at a fixed
  // distance lands at different places within a character.
  for (int i = 0; i < 200000; ++i) text += i % 7 ? "表" : "a";  // about 1 MB, every offset mod 3
  const XmlDoc doc = XmlDoc::parse("<r><t>" + text + "</t></r>");
  EXPECT_EQ(doc.root().child("t").text(), text);

  const std::string body(600000, 'x');
  // Bad bytes outrank other faults: a mismatched tag or doctype at the start still gives the UTF-8
  // message when a bad byte comes much later. In the last row the column is 3 for the opening tag,
  // 600000 for the body and 2 for the start of the closing tag, 600005 characters before the wrong
  // name.
  const struct { const char* name; std::string in; const char* want; } CASES[] = {
      {"latin-1 byte late", "<r>" + body + "caf\xe9</r>", "the part is not valid UTF-8"},
      {"NUL late", "<r>" + body + std::string("\0", 1) + "</r>", "the part is not valid UTF-8"},
      {"XML fault early, bad byte late", "<r><a></r>" + body + "\xff", "the part is not valid UTF-8"},
      {"doctype early, bad byte late", "<!DOCTYPE r><r>" + body + "\xc0\x80</r>", "the part is not valid UTF-8"},
      {"XML fault late", "<r>" + body + "</a></r>", "malformed XML: mismatched tag at line 1, column 600005"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    try {
      XmlDoc::parse(c.in);
      // Without this, input that parsed without an error would pass unnoticed, as the message is
      // compared only in the catch block.
      ADD_FAILURE() << "parsed";
    } catch (const XmlError& e) {
      EXPECT_EQ(std::string(e.what()), c.want);
    }
  }
}
TEST(Xml, EditingVerbsKeepHandlesStableAndOrderChildren) {
  XmlDoc d = XmlDoc::parse(
      R"(<w:p xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:pPr><w:jc w:val="left"/><w:rPr/></w:pPr><w:r/></w:p>)");
  Element ppr = d.root().child(W_PPR);
  Element run = d.root().child(W_R);
  // ensure returns the child of that name, or creates it at its proper place among its siblings.
  // The calls here run spacing, pStyle, ind, yet the order checked below is pStyle, spacing, ind,
  // followed by the jc and rPr that were already there.
  Element spacing = ppr.ensure(W_SPACING);
  Element style = ppr.ensure(W_PSTYLE);
  ppr.ensure(WR + "ind");
  std::vector<std::string> order;
  for (Element c : ppr.children()) order.emplace_back(c.local());
  EXPECT_EQ(order, (std::vector<std::string>{"pStyle", "spacing", "ind", "jc", "rPr"}));
  // A second ensure finds the existing child and returns an equal handle instead of adding a
  // duplicate.
  EXPECT_EQ(ppr.ensure(W_SPACING), spacing);
  // Moving nodes keeps handles valid.
  d.root().insert(0, run);
  // The run already had this parent, so insert moved it to the front, and the handle taken before
  // the move still refers to it.
  EXPECT_EQ(d.root().child_at(0), run);
  EXPECT_EQ(run.parent(), d.root());
  style.remove();
  EXPECT_FALSE(ppr.child(W_PSTYLE));
  // A clone starts detached, with its own copies of the children, and has to be inserted before it
  // is part of the tree.
  Element copy = ppr.clone();
  EXPECT_FALSE(copy.parent());
  EXPECT_EQ(copy.child_count(), ppr.child_count());
  // Reading through empty handles gives defaults.
  EXPECT_EQ(d.root().child(W_TBL).child(W_TBLPR).attr(W_VAL), "");
  EXPECT_TRUE(d.root().child(W_TBL).iter().empty());
}

TEST(Xml, RemoveAllDetachesEachElementOnceAndKeepsTheOthersInOrder) {
  XmlDoc d = XmlDoc::parse(R"(<r><a>1</a><b>2</b><a>3</a><c><a>4</a><b>5</b></c><b>6</b></r>)");
  std::vector<Element> gone;
  // The handles are gathered first and removed in one call afterwards, so the tree does not change
  // during the walk. One of the three matches lies inside c, which shows that removal is not
  // limited to the root's children.
  d.root().walk("a", [&](Element e) { gone.push_back(e); });
  gone.push_back(gone.front());  // named twice
  gone.push_back(Element());     // an empty handle
  Element::remove_all(gone);
  // Cutting at the root tag leaves the XML declaration out of the comparison.
  EXPECT_EQ(to_doc_xml(d.root()).substr(to_doc_xml(d.root()).find("<r>")), "<r><b>2</b><c><b>5</b></c><b>6</b></r>");
  for (const Element& e : gone) EXPECT_FALSE(e.parent());
  // A removed element may be put back like any detached one.
  d.root().append(gone.front());
  EXPECT_EQ(d.root().child_at(d.root().child_count() - 1).text(), "1");
}

TEST(Xml, FragmentDeclaresWhatItUsesAndParsesAlone) {
  XmlDoc d = XmlDoc::parse(
      R"(<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" xmlns:w14="http://schemas.microsoft.com/office/word/2010/wordml">)"
      R"(<w:style w:styleId="H1" w14:x="1"><w:name w:val="heading 1"/></w:style>
</w:styles>)");
  // Both prefixes are declared on the root, outside the fragment, so the writer has to repeat them
  // on the style element for the fragment to parse alone.
  std::string frag = to_fragment_xml(d.root().child(W_STYLE));
  EXPECT_EQ(frag.rfind("<w:style xmlns:w=", 0), 0u);
  EXPECT_NE(frag.find("xmlns:w14="), std::string::npos);
  EXPECT_EQ(frag.back(), '\n');  // the tail follows
  Element back = parse_fragment_into(d, frag);
  EXPECT_EQ(back.attr(W_STYLEID), "H1");
}

TEST(Xml, InnerDefaultNamespacesNeverCaptureUnqualifiedElements) {
  const std::string in =
      R"(<p:properties xmlns:p="urn:p"><doc><a xmlns="urn:one">0</a><b xmlns="urn:two"/></doc></p:properties>)";
  XmlDoc d = XmlDoc::parse(in);
  // The doc element has no namespace. If the writer moved urn:one or urn:two up to the root as the
  // default, doc would silently join it, so the names are compared after a second parse.
  std::string out = to_doc_xml(d.root());
  XmlDoc back = XmlDoc::parse(out);  // no duplicate declarations
  std::vector<std::string> names;
  // iter starts with the element it is called on, hence the root's name comes first in the
  // expected list.
  for (Element e : back.root().iter()) names.push_back(e.name());
  EXPECT_EQ(names, (std::vector<std::string>{"{urn:p}properties", "doc", "{urn:one}a", "{urn:two}b"}));
}

TEST(Xml, WalksThatBuildNoListVisitWhatTheListsHold) {
  XmlDoc d = XmlDoc::parse(
      R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>)"
      R"(<w:p><w:r/><w:r><w:t/></w:r></w:p><w:tbl><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl><w:p/>)"
      R"(</w:body></w:document>)");
  Element body = d.root().child(W_BODY);
  // The names cover direct children, deeper elements, the starting element itself, the empty name
  // that matches every element, and a name that matches nothing.
  for (std::string_view name : {std::string_view(W_P), std::string_view(W_R), std::string_view(W_BODY),
                                std::string_view(), std::string_view("{urn:none}p")}) {
    SCOPED_TRACE(name);
    std::vector<Element> walked;
    body.walk(name, [&](Element e) { walked.push_back(e); });
    // Compares handles in order, so the walk must visit the same nodes in the same sequence as the
    // list, not merely as many.
    EXPECT_EQ(walked, body.iter(name));
    std::vector<Element> kids;
    for (Element k : name.empty() ? body.kids() : body.kids(name)) kids.push_back(k);
    EXPECT_EQ(kids, name.empty() ? body.children() : body.children(name));
  }
  // Empty handles walk nothing.
  Element none;
  int calls = 0;
  none.walk("", [&](Element) { ++calls; });
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(none.kids().empty());
  EXPECT_TRUE(none.kids(W_P).empty());
  EXPECT_TRUE(body.kids(W_SECTPR).empty());
}

TEST(Xml, AttributesKeepTheirPlaceThroughSetAndRemove) {
  XmlDoc d(W_DOCUMENT);
  Element e = d.root().set(W_VAL, "1").set(W_ID, "2").set(W_TYPE, "3");
  // Setting an existing attribute changes its value in place, while removing and setting again
  // puts it at the end: val, id, type becomes id, type, val.
  e.set(W_ID, "two");
  e.remove_attr(W_VAL);
  e.set(W_VAL, "one");
  std::string seen;
  // Names come as a namespace in braces followed by the local part, and the cut after the closing
  // brace keeps the local part.
  for (const auto& [name, value] : e.attrs()) seen += name.substr(name.find('}') + 1) + "=" + std::string(value) + " ";
  EXPECT_EQ(seen, "id=two type=3 val=one ");
  EXPECT_EQ(e.attrs().size(), 3u);
  EXPECT_TRUE(Element().attrs().empty());
  // Room made ahead, smaller or larger than what the element holds, changes nothing it
  // holds and takes what is added after it in order.
  e.reserve_attrs(1);
  e.reserve_attrs(5);
  e.set(W_NAME, "four").set(W_ID, "2");
  seen.clear();
  for (const auto& [name, value] : e.attrs()) seen += name.substr(name.find('}') + 1) + "=" + std::string(value) + " ";
  EXPECT_EQ(seen, "id=2 type=3 val=one name=four ");
  EXPECT_NE(to_fragment_xml(e).find(R"( w:id="2" w:type="3" w:val="one" w:name="four")"), std::string::npos);
}

TEST(Xml, TextSetInExactRoomReadsAsSetAndGrowsAgain) {
  XmlDoc d = XmlDoc::parse(R"(<w:p xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:r><w:t>ab</w:t></w:r></w:p>)");
  Element t = d.root().child(W_R).child(W_T);
  // The steps run on one element, so each starts from the storage the previous one left. Exact and
  // ordinary setting are mixed to show that text can still shrink and grow after either.
  const struct { const char* name; const char* text; bool exact; } STEPS[] = {
      {"longer, exact", "中文,甲", true},  {"shorter, in place", "x", true},   {"longer again", "abcdefghijklmnop", false},
      {"exact after growth", "一二三四五六七八", true}, {"shorter after growth", "尾", true},
  };
  for (const auto& step : STEPS) {
    SCOPED_TRACE(step.name);
    if (step.exact) t.set_text_exact(step.text);
    else t.set_text(step.text);
    EXPECT_EQ(t.text(), step.text);
    EXPECT_NE(to_fragment_xml(d.root()).find(std::string("<w:t>") + step.text + "</w:t>"), std::string::npos);
  }
  Element fresh = d.root().append(W_R).append(W_T);
  fresh.set_text_exact("新");
  EXPECT_EQ(fresh.text(), "新");
  // Setting text on another element of the same document must leave this one's text alone.
  EXPECT_EQ(t.text(), "尾");
}

// A part fed in pieces of any size, cutting characters and the byte-order mark anywhere,
// gives the tree or the error that the whole part gives.
TEST(Xml, PiecesOfAnySizeReadAsTheWholePart) {
  const std::string CASES[] = {
      "\xEF\xBB\xBF<r a=\"表\"><t>第一章 绪论𠀀</t><t/></r>",
      "<r><t>表\xE8\xA1</t></r>",       // a character cut short
      "<r><t>表</t></r>\xE8\xA1",       // the part ends inside a character
      "<r><t>a\xC0\x80</t></r>",        // an overlong form
      "<r><a></r><t>表</t>\xFF",        // an XML fault, then a bad byte
      "<!DOCTYPE r><r>表</r>",
      "<r><t>表</t></r><r/>",
      "",
  };
  // Turns either result into one string, the written tree or the marked error message, so that
  // success and failure can be compared alike.
  const auto outcome = [](const std::function<XmlDoc()>& parse) {
    try {
      return to_doc_xml(parse().root());
    } catch (const XmlError& e) {
      return std::string("error: ") + e.what();
    }
  };
  for (const std::string& in : CASES) {
    const std::string whole = outcome([&] { return XmlDoc::parse(in); });
    // Size 1 cuts between all bytes, and 7 is longer than any UTF-8 character, which takes at most
    // four bytes.
    for (std::size_t size = 1; size <= 7; ++size) {
      SCOPED_TRACE(in + " in pieces of " + std::to_string(size));
      EXPECT_EQ(outcome([&] {
                  XmlStreamParser p;
                  // substr shortens the last piece to what is left. Empty input feeds nothing, so
                  // finish alone has to report the error. A new parser is made for each run, as a
                  // parser carries the state of one part.
                  for (std::size_t at = 0; at < in.size(); at += size) p.feed(std::string_view(in).substr(at, size));
                  return p.finish();
                }),
                whole);
    }
  }
}

// A part of many pieces, whose later elements use namespaces the part never declared,
// comes out of write_doc_xml as to_doc_xml writes it, the declarations on the root.
TEST(Xml, APartWrittenInPiecesIsThePartWrittenWhole) {
  XmlDoc d = XmlDoc::parse(
      R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body/></w:document>)");
  Element body = d.root().child(W_BODY);
  for (int i = 0; i < 3000; ++i)
    body.append(W_P).append(W_R).append(W_T).set_text("第" + std::to_string(i) + "段 a & b <c> \"q\"\r");
  // These namespaces first appear after 3000 paragraphs, yet their declarations belong in the root
  // tag at the very start. The writer must therefore know them before it hands out the first
  // piece.
  Element late = body.append(W_P);
  late.append(WPR + "inline");
  late.append("{urn:late}mark").set("{urn:late}at", "end");

  const std::string whole = to_doc_xml(d.root());
  std::vector<std::string> pieces;
  // Each piece is copied into a string, so the test does not depend on the view's bytes after the
  // callback returns.
  write_doc_xml(d.root(), [&](std::string_view piece) { pieces.emplace_back(piece); });
  // Guards the test itself: output delivered in one or two pieces would prove little about joining
  // them.
  ASSERT_GT(pieces.size(), 2u);
  std::string joined;
  for (const std::string& p : pieces) joined += p;
  EXPECT_EQ(joined, whole);

  // The search starts after the declaration, whose own closing bracket would otherwise be found
  // first.
  const std::string root_tag = whole.substr(0, whole.find('>', DECL.size()) + 1);
  EXPECT_NE(root_tag.find(R"(xmlns:wp=")"), std::string::npos) << root_tag;
  // A namespace with no fixed prefix gets a generated one, ns0 here, and the element and its
  // attribute share it.
  EXPECT_NE(root_tag.find(R"(xmlns:ns0="urn:late")"), std::string::npos) << root_tag;
  EXPECT_NE(whole.find(R"(<ns0:mark ns0:at="end"/>)"), std::string::npos);
  EXPECT_EQ(to_doc_xml(XmlDoc::parse(whole).root()), whole);
}
