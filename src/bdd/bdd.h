// The handle on a Boolean function: (manager, link type, node). Handles count
// references on their node and must not outlive their manager. Within one
// manager two handles are equal exactly when they denote the same function.
#pragma once

#include <iosfwd>
#include <string>

#include "bdd/bdd_node.h"

namespace zel {

class bdd {
 public:
  bdd() = default;
  bdd(bddpp_manager* manager, int link_type, bdd_node* node)
      : manager_(manager), link_type_(link_type), node_(node) {
    if (node_) ++node_->refs;
  }
  bdd(const bdd& other)
      : manager_(other.manager_), link_type_(other.link_type_), node_(other.node_) {
    if (node_) ++node_->refs;
  }
  // A moved-from handle is left as a default handle; the count is unchanged.
  bdd(bdd&& other) noexcept
      : manager_(other.manager_), link_type_(other.link_type_), node_(other.node_) {
    other.manager_ = nullptr;
    other.link_type_ = 0;
    other.node_ = nullptr;
  }
  bdd& operator=(const bdd& other) {
    manager_ = other.manager_;
    link_type_ = other.link_type_;
    if (node_ != other.node_) {
      if (node_) --node_->refs;
      node_ = other.node_;
      if (node_) ++node_->refs;
    }
    return *this;
  }
  bdd& operator=(bdd&& other) noexcept {
    if (this == &other) return *this;
    manager_ = other.manager_;
    link_type_ = other.link_type_;
    if (node_ != other.node_) {
      if (node_) --node_->refs;
      node_ = other.node_;
      other.node_ = nullptr;
      other.manager_ = nullptr;
      other.link_type_ = 0;
    }
    return *this;
  }
  ~bdd() {
    if (node_) --node_->refs;
  }

  bddpp_manager* manager_ref() const { return manager_; }
  int link_type() const { return link_type_; }
  bdd_node* node() const { return node_; }

  bool operator==(const bdd& other) const {
    return manager_ == other.manager_ && link_type_ == other.link_type_ && node_ == other.node_;
  }
  bool operator!=(const bdd& other) const { return !(*this == other); }

  // The VHDL signal of this function in the netlist written by
  // Print_node_for_eval_VHDL: "G(global id)", after "not " when complemented.
  std::string vhdl_node_name(const std::string& signal_array) const;

 private:
  bddpp_manager* manager_ = nullptr;
  int link_type_ = 0;
  bdd_node* node_ = nullptr;
};

// "adr manager= <address>, link type =<link>, adr node= <address>, " then,
// for a handle with a node, "node signature: <signature>". No newline.
std::ostream& operator<<(std::ostream& out, const bdd& f);

}  // namespace zel
