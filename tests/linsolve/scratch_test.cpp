#include <gtest/gtest.h>
#include <iostream>
#include "linsolve/linsolve.h"
#include "linsolve/ln_solv.h"
#include "symbolic/normal_form.h"
#include "symbolic/expand.h"
#include "core/text_util.h"
#include "support/fake_host.h"
namespace qv::testing {
void show(FakeHost& h) { for (auto& f : h.effects) std::cout << f.kind << " [" << f.caption << "] " << f.text << "\n"; }
TEST(S, A) {
  FakeHost h; Engine e(h);
  std::string sel = "1*c*x-5*y+c*z+6*b=0;-b*a*x-a*y-d*c*z=0;-b*d*x+6*y-3*z+2*d=0;";
  std::vector<std::string> names{"x","y","z"};
  std::vector<LinearEquation> eqs;
  split_equations(e, sel, 3, eqs);
  int size = sel.size()+1;
  for (auto& q : eqs) {
    flatseq(e, q.left, q.right, size); std::cout << "flat " << q.left << " = " << q.right << "\n";
    formseq(e, q.left, q.right, names, 3, size); icalcseq(e, q.right, size);
    std::cout << "form " << q.left << " = " << q.right << "\n";
  }
  int cap = element_capacity(eqs, 3);
  StringMatrix a(3, std::vector<std::string>(3));
  for (int k=0;k<3;k++) set_a(e, eqs[k].left, names, 3, a, cap, k);
  for (auto& r : a) { for (auto& c : r) std::cout << c << " | "; std::cout << "\n"; }
  std::string d = "(+1)*$0";
  show(h);
}
}
