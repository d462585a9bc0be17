#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iostream>

#include "bdd/bddpp_manager.h"
#include "bdd/unique_table.h"
#include "util/platform.h"
#include "util/stringpp.h"

namespace zel {

namespace {

constexpr int kInitialCapacity = 16;
constexpr const char* kVersion = "4.7";

// What a node costs a growing manager, as it was measured when nodes took
// 72 bytes and a support cell (between 135 and 160 bytes). Nodes now take
// 32 bytes and a growing manager about 55 bytes a node (n-queens 10 without
// collection: 954,481 nodes in 56 MB), so the default limit errs low, at
// about a tenth of the memory; it is kept while the memory limits of the
// callers' tests and of vortigen's estimate rest on it.
constexpr double kBytesPerNode = 160.0;
// The share of the process's memory the default node limit leaves a manager:
// a generous one, which still leaves room for the rest of the program and
// for a second manager while one replaces another.
constexpr double kMemoryShare = 0.25;
// No default limit falls below this many nodes, whatever the memory says.
constexpr std::size_t kSmallestDefaultLimit = std::size_t{1} << 16;

// Set by Bdd_set_default_node_limit; 0 while the limit follows the memory.
std::size_t default_node_limit_setting = 0;

}  // namespace

String Bdd_version() { return kVersion; }

const char* bdd_node_limit_reached::what() const noexcept {
  return "BDD manager: node limit reached";
}

// ===================================================================== node limit

void bddpp_manager::Bdd_set_default_node_limit(std::size_t nodes) {
  default_node_limit_setting = nodes;
}

// Asked again for every manager: the memory the process may use changes
// with its limits (a child process may lower them after a fork).
std::size_t bddpp_manager::Bdd_default_node_limit() {
  if (default_node_limit_setting != 0) return default_node_limit_setting;
  const double nodes = platform::usable_memory_bytes() * kMemoryShare / kBytesPerNode;
  if (nodes >= static_cast<double>(SIZE_MAX)) return SIZE_MAX;
  return std::max(kSmallestDefaultLimit, static_cast<std::size_t>(nodes));
}

// ===================================================================== lifecycle

bddpp_manager::bddpp_manager()
    : names(kInitialCapacity),
      var_nodes(kInitialCapacity, nullptr),
      index_of_id(kInitialCapacity, -1),
      id_of_index(kInitialCapacity, -1),
      assoc_nodes(kInitialCapacity, nullptr),
      assoc_link_types(kInitialCapacity, 1),
      Map(new bdd_unique_table(pool_)),
      node_limit_(Bdd_default_node_limit()) {
  one_node = create_terminal_node();
}

bddpp_manager::bddpp_manager(const bddpp_manager& source)
    : var_count(source.var_count),
      capacity(source.capacity),
      names(source.names),
      var_nodes(source.capacity, nullptr),
      index_of_id(source.index_of_id),
      id_of_index(source.id_of_index),
      assoc_nodes(source.capacity, nullptr),
      assoc_link_types(source.capacity, 1),
      Map(new bdd_unique_table(pool_)),
      name_table(source.name_table),
      node_limit_(source.node_limit_) {
  // The index views the keys of this manager's own table.
  for (const auto& entry : name_table) name_index_.insert(entry.first, entry.second);
  one_node = create_terminal_node();
  for (long id = 0; id < var_count; ++id) var_nodes[id] = create_variable_node(id);
  for (long index = 0; index < var_count; ++index)
    assoc_nodes[index] = var_nodes[id_of_index[index]];
}

// Every node lives in the pool, which frees them all at once, including
// nodes that Map_suppress took out of the Map.
bddpp_manager::~bddpp_manager() { Map.reset(); }

// ===================================================================== variables

void bddpp_manager::grow_tables_if_full() {
  if (var_count < capacity) return;
  capacity *= 2;
  names.resize(capacity);
  var_nodes.resize(capacity, nullptr);
  index_of_id.resize(capacity, -1);
  id_of_index.resize(capacity, -1);
  assoc_nodes.resize(capacity, nullptr);
  assoc_link_types.resize(capacity, 1);
}

// The terminal: global id 1, held by the manager itself, never in the Map.
bdd_node* bddpp_manager::create_terminal_node() {
  bdd_node* node = pool_.allocate();
  node->set_global_id(1);
  node->id = -1;
  node->refs = 1;
  node->else_link_type = 1;
  return node;
}

bdd_node* bddpp_manager::create_variable_node(long id) {
  bdd_node* node = pool_.allocate();
  node->id = static_cast<std::int32_t>(id);
  node->set_global_id(next_global_id++);
  node->refs = 0;
  node->else_link_type = -1;
  node->then_node = one_node;
  node->else_node = one_node;
  if (bdd_node* replaced = Map->integrate(node)) {
    replaced->set_off_map(true);
    forget_computed_results();
  }
  return node;
}

// The node of a new variable called name, with the next free id: named and
// in var_nodes, nowhere else yet.
bdd_node* bddpp_manager::name_new_variable(const String& name) {
  grow_tables_if_full();
  long n = var_count;
  names[n] = name;
  auto stored = name_table.emplace(name, n).first;
  name_index_.insert(stored->first, n);
  var_nodes[n] = create_variable_node(n);
  return var_nodes[n];
}

bdd_node* bddpp_manager::New_node_var_last(const String& name) {
  long known = name_index_.find(name);
  if (known >= 0) return var_nodes[known];
  long n = var_count;
  bdd_node* node = name_new_variable(name);
  assoc_nodes[n] = node;
  assoc_link_types[n] = 1;
  index_of_id[n] = n;
  id_of_index[n] = n;
  var_count = static_cast<int>(n + 1);
  return node;
}

bdd bddpp_manager::New_var_last(const String& name) { return handle(1, New_node_var_last(name)); }

bdd_node* bddpp_manager::New_node_var_before(long p, const String& name) {
  if (p < 0 || p >= var_count) {
    std::cerr << "Error in new_node_var_before(): abnormal index ..." << std::endl;
    return nullptr;
  }
  long known = name_index_.find(name);
  if (known >= 0) return var_nodes[known];
  long n = var_count;
  bdd_node* node = name_new_variable(name);
  for (long id = 0; id < n; ++id)
    if (index_of_id[id] >= p) ++index_of_id[id];
  index_of_id[n] = p;
  // Associations are kept by index, so they move with their variables.
  for (long index = n; index > p; --index) {
    id_of_index[index] = id_of_index[index - 1];
    assoc_nodes[index] = assoc_nodes[index - 1];
    assoc_link_types[index] = assoc_link_types[index - 1];
  }
  id_of_index[p] = n;
  assoc_nodes[p] = node;
  assoc_link_types[p] = 1;
  var_count = static_cast<int>(n + 1);
  return node;
}

bdd bddpp_manager::New_var_before(long index, const String& name) {
  return handle(1, New_node_var_before(index, name));
}

bdd bddpp_manager::New_var_before(const bdd& v, const String& name) {
  return New_var_before(top_index(v), name);
}

bdd_node* bddpp_manager::New_node_var_after(long index, const String& name) {
  if (index >= var_count) {
    std::cerr << "Error in new_node_var_after(): abnormal id ..." << std::endl;
    return nullptr;
  }
  if (index == var_count - 1) return New_node_var_last(name);
  return New_node_var_before(index + 1, name);
}

bdd bddpp_manager::New_var_after(long index, const String& name) {
  return handle(1, New_node_var_after(index, name));
}

bdd bddpp_manager::New_var_after(const bdd& v, const String& name) {
  return New_var_after(top_index(v), name);
}

// ===================================================================== lookups

bdd bddpp_manager::Bdd_one() { return handle(1, one_node); }

bdd bddpp_manager::Bdd_zero() { return handle(-1, one_node); }

bdd_node* bddpp_manager::Bdd_node_one() { return one_node; }

bdd bddpp_manager::Bdd_var_by_id(long id) {
  if (id >= 0 && id < var_count) return handle(1, var_nodes[id]);
  std::cerr << "calling bddpp_manager::Bdd_var_by_id() with id= " << id << " :out of range!"
            << std::endl;
  return Bdd_zero();
}

bdd bddpp_manager::Bdd_var_by_index(long index) {
  if (index >= 0 && index < var_count) return handle(1, var_nodes[id_of_index[index]]);
  if (index == -1) return Bdd_one();
  std::cerr << "calling bddpp_manager::Bdd_var_by_index() with index= " << index
            << " :out of range!" << std::endl;
  return bdd();
}

bdd bddpp_manager::Bdd_var_by_name(const String& name) {
  long known = name_index_.find(name);
  if (known < 0) return Bdd_zero();
  return handle(1, var_nodes[known]);
}

long bddpp_manager::Index_var_by_name(const String& name) {
  long known = name_index_.find(name);
  return known < 0 ? -1 : index_of_id[known];
}

long bddpp_manager::Id_var_by_name(const String& name) { return name_index_.find(name); }

long bddpp_manager::Bdd_if_id(const bdd& f) {
  if (!owns(f)) {
    std::cerr << "Error in bddpp_manager::Bdd_if_id(): bad Bdd manager or bdd not initialized!"
              << std::endl;
    return -3;
  }
  return f.node()->id;
}

long bddpp_manager::Id_var_by_bdd(const bdd& f) { return Bdd_if_id(f); }

long bddpp_manager::Bdd_if_index(const bdd& f) {
  if (!owns(f)) {
    std::cerr << "Error in bddpp_manager::Bdd_if_index(): bad Bdd manager or bdd not initialized!"
              << std::endl;
    return -3;
  }
  if (!f.node()->manager()) return -3;
  return top_index(f);
}

long bddpp_manager::Index_var_by_bdd(const bdd& f) { return Bdd_if_index(f); }

long bddpp_manager::top_index(const bdd& f) const {
  const bdd_node* node = f.node();
  if (!node) return -3;
  if (node->id == -1) return -1;
  if (node->id < 0 || node->id >= var_count) return -3;
  return index_of_id[node->id];
}

bool bddpp_manager::is_literal(const bdd& f) const {
  const bdd_node* node = f.node();
  return node && node != one_node && node->then_node == one_node && node->else_node == one_node &&
         node->else_link_type == -1;
}

// ===================================================================== names

String bddpp_manager::Name_var_by_id(long id) {
  if (id >= 0 && id < var_count) return names[id];
  std::cerr << "calling bddpp_manager::Name_var_by_id() with id= " << id << " :out of range!"
            << std::endl;
  return "?";
}

String bddpp_manager::Name_var_by_index(long index) {
  if (index >= 0 && index < var_count) return names[id_of_index[index]];
  std::cerr << "calling bddpp_manager::Name_var_by_index() with index= " << index
            << " :out of range!" << std::endl;
  return "?";
}

String bddpp_manager::Name_var_by_bdd(const bdd& f) {
  bdd_node* node = f.node();
  if (node && node->id == -1) return f.link_type() == 1 ? "1" : "0";
  if (node && node->id >= 0 && node->id < var_count) return names[node->id];
  std::cerr << "error in bddpp_manager::Name_var_by_bdd()" << std::endl;
  std::cerr << "bdd defined by: " << f << ", is not correct ..." << std::endl;
  std::cerr << "(typebdd = " << (node ? node->id : -3) << ")" << std::endl;
  std::exit(1);
}

void bddpp_manager::Rename_var(const String& new_name, const String& old_name) {
  for (long id = 0; id < var_count; ++id) {
    if (names[id] == new_name) {
      std::cerr << "in bdd_manager::Rename_var(): "
                << "WARNING " << new_name << " ALREADY DEFINED !" << std::endl;
      std::cerr << "renaming process aborted ..." << std::endl;
      return;
    }
  }
  for (long id = 0; id < var_count; ++id) {
    if (names[id] == old_name) {
      names[id] = new_name;
      return;
    }
  }
  std::cerr << "in bdd_manager::Rename_var(): "
            << "WARNING " << old_name << " NOT FOUND !" << std::endl;
  std::cerr << "renaming process aborted ..." << std::endl;
}

void bddpp_manager::Change_name_by_id(long id, const String& name) {
  if (id >= 0 && id < var_count) {
    names[id] = name;
    return;
  }
  std::cerr << "calling bddpp_manager::Change_name_by_id() with id= " << id << " :out of range!"
            << std::endl;
}

void bddpp_manager::Change_name_by_index(long index, const String& name) {
  if (index >= 0 && index < var_count) {
    names[id_of_index[index]] = name;
    return;
  }
  std::cerr << "calling bddpp_manager::Change_name_by_index() with index= " << index
            << " :out of range!" << std::endl;
}

void bddpp_manager::Replace_char_in_all_names(char c1, char c2) {
  for (long id = 0; id < var_count; ++id)
    if (!names[id].empty()) names[id] = substitute_char(names[id], c1, c2);
}

void bddpp_manager::No_begin_underscore_name() {
  for (long id = 0; id < var_count; ++id)
    if (!names[id].empty() && names[id][0] == '_') names[id] = "v" + names[id];
}

// ===================================================================== node creation

bdd_node* bddpp_manager::Find_or_create_bdd_node(long i, int t, int e, bdd_node* T, bdd_node* E,
                                                 int& link) {
  link *= t;  // the then edge is kept normal: the complement moves to the incoming edge
  if (i == -1) return one_node;
  if (i < 0) return nullptr;
  if (i >= var_count || !T || !E) {
    std::cerr << "FATAL ERROR: Bad call of bddpp_manager::Find_or_create_bdd_node():" << std::endl;
    if (i >= var_count)
      std::cerr << "  index " << i << " is out of range (" << var_count << " variables)"
                << std::endl;
    else
      std::cerr << "  index " << i << " has a null child node" << std::endl;
    return nullptr;
  }
  int else_link = t * e;
  if (T == one_node && E == one_node) {
    if (else_link == 1) return one_node;
    return var_nodes[id_of_index[i]];
  }
  long j = -1;
  if (T != one_node && (j = index_of(T)) <= i) {
    std::cerr << "FATAL ERROR: Bad call of bddpp_manager::Find_or_create_bdd_node():" << std::endl;
    std::cerr << "  index " << i << " is not less than "
              << " its then node index (" << j << ")" << std::endl;
    return nullptr;
  }
  if (E != one_node && (j = index_of(E)) <= i) {
    std::cerr << "FATAL ERROR: Bad call of bddpp_manager::Find_or_create_bdd_node():" << std::endl;
    std::cerr << "  index " << i << " is not less than "
              << " its else node index (" << j << ")" << std::endl;
    return nullptr;
  }
  return find_or_create(id_of_index[i], else_link, T, E);
}

bdd_node* bddpp_manager::find_or_create(long id, int else_link_type, bdd_node* then_node,
                                        bdd_node* else_node) {
  return Map->find_or_add(id, else_link_type, then_node, else_node,
                          [&] { return create_node(id, else_link_type, then_node, else_node); });
}

bdd_node* bddpp_manager::create_node(long id, int else_link_type, bdd_node* then_node,
                                     bdd_node* else_node) {
  // Before anything changes: the operation that called ends here, and every
  // node it built so far is a complete node of the Map.
  if (Map->size() >= node_limit_ || pool_.exhausted()) throw bdd_node_limit_reached();
  bdd_node* node = pool_.allocate();
  node->id = static_cast<std::int32_t>(id);
  node->set_global_id(next_global_id++);
  node->refs = 0;
  node->else_link_type = static_cast<std::int8_t>(else_link_type);
  node->then_node = then_node;
  node->else_node = else_node;
  ++then_node->refs;
  ++else_node->refs;
  return node;
}

// Keeps the computed table at about an eighth of the Map it serves, checked
// as each conjunction starts (never during one: its steps keep the entries
// they found). Its hits are few on large operations (3 to 7 % on n-queens,
// whatever its size); a larger table mostly costs its first touch and its
// room in the caches: n-queens 7 and the decision list of 100 ran about a
// fifth faster than when it grew at half the Map.
void bddpp_manager::grow_computed_table_if_due() {
  const std::size_t slots = computed_.slot_count();
  if (Map->size() > kNodesPerComputedSlot * slots && slots < bdd_computed_table::kMaxSlots)
    computed_.resize(slots * 4 <= bdd_computed_table::kMaxSlots ? slots * 4
                                                                : bdd_computed_table::kMaxSlots);
}

// ===================================================================== Map

// Only this manager's own nodes may enter its Map: a collection frees the
// nodes of the Map into this manager's pool.
void bddpp_manager::Map_integrate(bdd_node* node) {
  if (!node || !Map) return;
  if (!pool_.holds(node)) {
    std::cerr << "Error in Map_integrate(): the node is not a node of this manager" << std::endl;
    return;
  }
  node->set_off_map(false);
  if (bdd_node* replaced = Map->integrate(node)) replaced->set_off_map(true);
  forget_computed_results();
}

void bddpp_manager::Map_suppress(bdd_node* node) {
  if (!Map) {
    std::cerr << "warning! map does not exist !!!" << std::endl;
    return;
  }
  if (!node) return;
  if (bdd_node* removed = Map->remove_key_of(node)) removed->set_off_map(true);
  forget_computed_results();
}

void bddpp_manager::forget_computed_results() { computed_.clear(); }

void bddpp_manager::Bdd_set_computed_table(bool on) {
  use_computed_table_ = on;
  computed_.clear();
}

// ===================================================================== garbage collection

// Frees every node of the Map that is neither a variable node nor
// referenced, then the nodes that only freed nodes referenced, and so on:
// the fixpoint of the collection passes. Associated functions (which hold no
// reference) are kept alive for the duration of the collection so that no
// association is left pointing at freed memory. A node taken out of the Map
// is freed only as the child of a freed node. The Map drops the freed nodes
// by their positions, without reading them again, and the computed table,
// which holds nodes without references, is emptied: none of its entries may
// name a freed node, whose memory the next node reuses.
void bddpp_manager::Bdd_gc() {
  if (!Map) return;
  for (long index = 0; index < var_count; ++index)
    if (assoc_nodes[index]) ++assoc_nodes[index]->refs;

  auto collectable = [this](const bdd_node* node) {
    if (node->id < 0 || node->refs > 0) return false;
    return !(node->id < var_count && var_nodes[node->id] == node);
  };
  // The scratch list is kept between collections: reallocating it each
  // time would fault its pages in again.
  std::vector<bdd_node*>& unreferenced = gc_unreferenced_;
  unreferenced.clear();
  // A dead node is freed as soon as its children are released, while its
  // memory is still in the cache, and so are the children that it held
  // last, wherever they lie: a node's references reach 0 once, so no node
  // enters the list twice.
  auto release = [&](bdd_node* node) {
    unreferenced.push_back(node);
    while (!unreferenced.empty()) {
      bdd_node* dead = unreferenced.back();
      unreferenced.pop_back();
      for (bdd_node* child : {dead->then_node, dead->else_node})
        if (child && --child->refs == 0 && collectable(child)) unreferenced.push_back(child);
      pool_.recycle(dead);
    }
  };
  // The nodes in the order of the pool, which reads each block from its
  // start to its end: the processor fetches the memory ahead, where a walk
  // of the Map reads the nodes at random (n-queens 9 ran 2 to 5 % and
  // n-queens 10 3 to 13 % faster than with the sweep of the sub-tables, the
  // variables from the top down, that this replaces). A node freed by an
  // earlier release is recycled (id -3) by the time it is met. Then the Map
  // drops the entries of the freed nodes, read from the pool's free slots.
  pool_.for_each_taken([&](bdd_node* node) {
    if (!node->off_map() && collectable(node)) release(node);
  });
  Map->remove_positions([this](std::uint32_t position) { return pool_.is_free(position); });

  for (long index = 0; index < var_count; ++index)
    if (assoc_nodes[index]) --assoc_nodes[index]->refs;
  ++gc_count;
  computed_.clear();
  support_memo_.clear();
}

// The first limit grows with the variables (a manager of many variables
// makes more nodes per operation): 512 nodes per variable ran n-queens 7
// and 8 1 to 5 % and the decision list of 400 7 % faster than 256, n-queens
// 10 the same, n-queens 7 peaking 1 MB higher. After a collection, the
// garbage allowed before the next one is twice the survivors while that
// stays under kCollectionGarbage nodes, then kCollectionGarbage, and half
// the survivors once that is more:
//  - small managers keep the room to hold nodes that die and come back
//    often (the prefixes of a decision list built literal by literal,
//    about as many as the conditions' own nodes): freeing them at every
//    collection made the decision list of 400 three times slower;
//  - large ones keep their tables near the live nodes, so that the lookups
//    hit the caches more often: n-queens 10 peaked at 30 MB instead of 45
//    with as much garbage as survivors against three times, and ran about
//    a sixth faster. Since the collection walks the pool in order, less
//    garbage still pays: kCollectionGarbage at most for n-queens 10 (its
//    survivors stay under 2^18) ran it 2 to 9 % faster than as many as the
//    survivors, peaking at 23 to 25 MB instead of 27. Before that walk,
//    half the survivors had been no faster: the collections, more
//    frequent, cost what the caches saved.
std::size_t bddpp_manager::collection_limit() const {
  std::size_t first = std::max(kFirstCollectionLimit,
                               kCollectionNodesPerVariable * static_cast<std::size_t>(var_count));
  return std::max(collect_above_, first);
}

void bddpp_manager::collect_automatically() {
  Bdd_gc();
  const std::size_t survivors = Bdd_node_count();
  collect_above_ = survivors + std::min(2 * survivors, std::max(survivors / 2, kCollectionGarbage));
}

long bddpp_manager::Bdd_total_size() { return next_global_id; }

std::size_t bddpp_manager::Bdd_node_count() const { return Map ? Map->size() : 0; }

String bddpp_manager::Bdd_version() { return kVersion; }

bdd bddpp_manager::Bdd_dup(const bdd& f) {
  std::cerr << "Warning: bddpp_manager::Bdd_dup() is became useless ..." << std::endl;
  return f;
}

void bddpp_manager::Bdd_free(const bdd& f) {
  std::cerr << "Warning: bddpp_manager::Bdd_free() is now became useless" << std::endl;
  std::cerr << f << std::endl;
}

}  // namespace zel
