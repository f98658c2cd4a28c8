// xml_detail.h: the node layout shared by the parser, the tree and the serialiser.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "core/docxutils/xml.h"

namespace docx {

struct Node {
  std::string name;
  std::vector<Attr> attrs;
  std::string text, tail;
  std::vector<Node*> kids;
  Node* parent = nullptr;
  TreeStore* owner = nullptr;
};

struct TreeStore {
  std::deque<Node> nodes;  // a deque keeps node addresses stable as it grows
  Node* root = nullptr;
  std::vector<NsDecl> decls;
  Node* make(std::string_view name) {
    nodes.emplace_back();
    Node* n = &nodes.back();
    n->name = std::string(name);
    n->owner = this;
    return n;
  }
};

/// Rank of a child element in its parent's schema sequence; -1 when unknown.
int schema_rank(std::string_view parent, std::string_view child);

}  // namespace docx
