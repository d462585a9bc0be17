// Printing of products and sums of products. Every notation comes from the
// separators and negation marks given, so one routine serves the receptivity
// syntax, the PLA-like "a.b'" form, ESTEREL, VHDL and array indexing.
#include <iostream>
#include <vector>

#include "bdd/bddpp_manager.h"
#include "util/stringpp.h"

namespace zel {

namespace {

// How a variable of a product is written.
struct variable_writer {
  // Both are borrowed pointers that product_text dereferences without a null check whenever
  // array_name is null, so a writer must set either the pair or array_name.
  const String* name_prefix = nullptr;  // with name_suffix: around the display name
  const String* name_suffix = nullptr;
  const String* array_name = nullptr;  // when set: array_name[index] instead
};

// Turns a product into text in index order, leaving out the variables it does not mention. With
// "." as and_sep, "'" as not_suffix and an empty not_prefix, literals {1, 0, 2} over the names a,
// b, c give "a.b'". f must be a single product; a sum has to go through sum_text, which splits it
// first.
String product_text(bddpp_manager& m, const String& and_sep, const String& not_prefix,
                    const String& not_suffix, const bdd& f, const variable_writer& how) {
  // A node of another manager would be read with this manager's tables.
  if (f.manager_ref() != &m || !f.node()) {
    std::cerr << "ERROR in bddpp_manager::Print_product(): bdd of another manager: " << f
              << std::endl;
    // The caller still gets a printable string and the process goes on, whereas Bdd_sop ends it
    // for a handle the manager does not own.
    return "?";
  }
  // Constants have no literals, so they are answered before the loop; the constant one would
  // otherwise come out as an empty string.
  if (m.Bdd_is_zero_tautologic(f)) return "0";
  if (m.Bdd_is_one_tautologic(f)) return "1";
  // A 2 means the variable is absent from the product, 0 that it is negated, and other values are
  // written as the plain variable.
  std::vector<int> literals(m.var_count, 2);
  m.Bdd_to_literals(f, literals.data());
  String text;
  bool first = true;
  for (long index = 0; index < m.var_count; ++index) {
    if (literals[index] == 2) continue;
    // The separator goes before each literal but the first one written. Testing index > 0 instead
    // would put a stray separator in front when variable 0 is absent.
    if (!first) text += and_sep;
    first = false;
    bool negative = literals[index] == 0;
    if (negative) text += not_prefix;
    // The negation marks enclose the whole operand, brackets and name affixes included: index 3 of
    // array "x" negated with suffix "'" reads "x[3]'".
    if (how.array_name) {
      text += *how.array_name;
      text += '[';
      text += long2S(index);
      text += ']';
    } else {
      text += *how.name_prefix;
      text += m.Name_var_by_index(index);
      text += *how.name_suffix;
    }
    if (negative) text += not_suffix;
  }
  return text;
}

// Splits f into products with Bdd_sop at the requested level, then writes them in list order. No
// parentheses are added here, so a notation that needs them must carry them in or_sep, as the VHDL
// form does. A level other than 1, 2 or 3 gives the path cubes of level 0.
String sum_text(bddpp_manager& m, const String& or_sep, const String& and_sep,
                const String& not_prefix, const String& not_suffix, const bdd& f,
                const variable_writer& how, int level) {
  list_bdd products;
  m.Bdd_sop(f, products, level);
  // The constant zero has no products at all, so it needs its own text. The constant one arrives
  // as a single product and product_text writes it as "1".
  if (products.empty()) return "0";
  String text;
  for (std::size_t i = 0; i < products.size(); ++i) {
    if (i > 0) text += or_sep;
    text += product_text(m, and_sep, not_prefix, not_suffix, products[i], how);
  }
  return text;
}

// Stands for "no prefix" and "no suffix" in the plain variants, which can then share the code of
// the _pref_suff ones.
const String kEmpty;

}  // namespace

// ===================================================================== products

String bddpp_manager::Print_product_to_String_pref_suff(const String& and_sep,
                                                        const String& not_prefix,
                                                        const String& not_suffix, const bdd& f,
                                                        const String& name_prefix,
                                                        const String& name_suffix) {
  // The writer only points at the caller's strings. It is a local that ends with this call, so the
  // pointers do not outlive the arguments.
  variable_writer how;
  how.name_prefix = &name_prefix;
  how.name_suffix = &name_suffix;
  return product_text(*this, and_sep, not_prefix, not_suffix, f, how);
}

String bddpp_manager::Print_product_to_String(const String& and_sep, const String& not_prefix,
                                              const String& not_suffix, const bdd& f) {
  return Print_product_to_String_pref_suff(and_sep, not_prefix, not_suffix, f, kEmpty, kEmpty);
}

void bddpp_manager::Print_product(const String& and_sep, const String& not_prefix,
                                  const String& not_suffix, std::ostream& out, const bdd& f) {
  // The text is complete before anything is written, so a handle of another manager puts just "?"
  // on the stream and the message on std::cerr.
  out << Print_product_to_String(and_sep, not_prefix, not_suffix, f);
}

void bddpp_manager::Print_product_pref_suff(const String& and_sep, const String& not_prefix,
                                            const String& not_suffix, std::ostream& out,
                                            const bdd& f, const String& name_prefix,
                                            const String& name_suffix) {
  out << Print_product_to_String_pref_suff(and_sep, not_prefix, not_suffix, f, name_prefix,
                                           name_suffix);
}

// ===================================================================== sums

String bddpp_manager::Print_sop_to_String_pref_suff(const String& or_sep, const String& and_sep,
                                                    const String& not_prefix,
                                                    const String& not_suffix, const bdd& f,
                                                    const String& name_prefix,
                                                    const String& name_suffix, int level) {
  variable_writer how;
  how.name_prefix = &name_prefix;
  how.name_suffix = &name_suffix;
  // The level affects which products are chosen, not how they are written; equal functions may
  // therefore print differently at different levels.
  return sum_text(*this, or_sep, and_sep, not_prefix, not_suffix, f, how, level);
}

String bddpp_manager::Print_sop_to_String(const String& or_sep, const String& and_sep,
                                          const String& not_prefix, const String& not_suffix,
                                          const bdd& f, int level) {
  return Print_sop_to_String_pref_suff(or_sep, and_sep, not_prefix, not_suffix, f, kEmpty, kEmpty,
                                       level);
}

void bddpp_manager::Print_sop(const String& or_sep, const String& and_sep, const String& not_prefix,
                              const String& not_suffix, std::ostream& out, const bdd& f,
                              int level) {
  out << Print_sop_to_String(or_sep, and_sep, not_prefix, not_suffix, f, level);
}

void bddpp_manager::Print_sop_pref_suff(const String& or_sep, const String& and_sep,
                                        const String& not_prefix, const String& not_suffix,
                                        std::ostream& out, const bdd& f, const String& name_prefix,
                                        const String& name_suffix, int level) {
  out << Print_sop_to_String_pref_suff(or_sep, and_sep, not_prefix, not_suffix, f, name_prefix,
                                       name_suffix, level);
}

// ===================================================================== fixed notations

String bddpp_manager::Print_sop_to_ESTEREL_String(const bdd& f, int level) {
  // The constants are caught first because sum_text would write them as "0" and "1", which are not
  // signal expressions. tick is the ESTEREL signal present at every instant.
  if (Bdd_is_zero_tautologic(f)) return "not tick";
  if (Bdd_is_one_tautologic(f)) return "tick";
  // No parentheses are needed, as "and" binds tighter than "or" in ESTEREL: the products ab' and c
  // read "a and not b or c".
  return Print_sop_to_String(" or ", " and ", "not ", "", f, level);
}

String bddpp_manager::Print_sop_to_VHDL_String(const bdd& f, int level) {
  // The constants become quoted character literals, the form VHDL uses for bit values.
  if (Bdd_is_zero_tautologic(f)) return "'0'";
  if (Bdd_is_one_tautologic(f)) return "'1'";
  // VHDL does not let "and" and "or" mix without parentheses, so the separator closes one product
  // and opens the next. The products ab' and c first give "a and not b) or (c", and the outer pair
  // added below completes it to "(a and not b) or (c)".
  String text = Print_sop_to_String(") or (", " and ", "not ", "", f, level);
  // Finding the separator shows that there are at least two products. A single product stays bare,
  // as in "a and not b".
  if (text.find(") or (") != String::npos) return "(" + text + ")";
  return text;
}

// ===================================================================== array notation

void bddpp_manager::Print_cat_product(const String& and_sep, const String& not_prefix,
                                      const String& not_suffix, std::ostream& out, const bdd& f,
                                      const String& array_name) {
  variable_writer how;
  // Setting array_name makes product_text write indexes and never consult the variable names, so
  // the affix pointers can stay null.
  how.array_name = &array_name;
  out << product_text(*this, and_sep, not_prefix, not_suffix, f, how);
}

void bddpp_manager::Print_cat_sop(const String& or_sep, const String& and_sep,
                                  const String& not_prefix, const String& not_suffix,
                                  std::ostream& out, const bdd& f, const String& array_name,
                                  int level) {
  variable_writer how;
  how.array_name = &array_name;
  // The number in brackets is the variable's index in this manager, so the array on the reading
  // side must be laid out in that index order.
  out << sum_text(*this, or_sep, and_sep, not_prefix, not_suffix, f, how, level);
}

// ===================================================================== debugging

void Print_debug_bdd(std::ostream& out, const bdd& f) {
  // The manager comes from the handle itself, so the caller need not know it. Without a manager or
  // a node there is nothing to print from, and the stream is left untouched.
  bddpp_manager* m = f.manager_ref();
  if (!m || !f.node()) {
    std::cerr << "ERROR in Print_debug_bdd(): the bdd has no manager" << std::endl;
    return;
  }
  // Level 0 lists path cubes without trying to shorten them, which keeps the work low but may
  // print more products than the other levels. One product reads like "a . !b".
  m->Print_sop(" + ", " . ", "!", "", out, f, 0);
}

}  // namespace zel
